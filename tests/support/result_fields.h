// Fields of a result file that no reader can take as a finite number: a
// value that is not finite ("nan", "-Infinity", "1.5-nan" where two fields
// meet) or a Fortran field overflow ("*****"). Header-only, so that the
// mutation campaign, a program of its own, shares it with the tests.
#pragma once

#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace orvtest {

// The first such field of `text` (cut to 40 characters), "" when none.
// `asterisks` false passes over fields of asterisks (a protocol keeps
// Fortran's overflow marks).
inline std::string badField(const std::string& text, bool asterisks = true) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && blank(text[i])) ++i;
    size_t j = i;
    while (j < text.size() && !blank(text[j])) ++j;
    const std::string t = text.substr(i, j - i);
    i = j;
    if (asterisks && t.find("**") != std::string::npos) return t.substr(0, 40);
    std::string low;
    for (char c : t) low += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    bool removed = false;
    for (const char* w : {"infinity", "inf", "nan"})
      for (size_t at; (at = low.find(w)) != std::string::npos;) {
        low.erase(at, std::char_traits<char>::length(w));
        removed = true;
      }
    if (removed && low.find_first_not_of("0123456789.+-e()") == std::string::npos) return t.substr(0, 40);
  }
  return "";
}

// The first such field in the files of directory `dir` ("file: field"), ""
// when none; fields of asterisks pass in the protocol `protocol`.
inline std::string badFieldIn(const std::filesystem::path& dir, const std::string& protocol) {
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    if (!e.is_regular_file()) continue;
    std::ifstream in(e.path(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const std::string name = e.path().filename().string();
    const std::string bad = badField(text.str(), name != protocol);
    if (!bad.empty()) return name + ": " + bad;
  }
  return "";
}

}  // namespace orvtest
