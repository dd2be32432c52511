// Comparison of a result file with its golden copy under tests/data: the
// same lines, each of the same length with its fields ending at the same
// columns; numbers equal to the last printed decimal (one unit of it is
// allowed, for the rounding of a last digit), text equal.
// With ORVANE_UPDATE_GOLDEN=1 in the environment the golden copy is
// rewritten from the result instead.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace spectratest {

struct Token {
  std::string text;
  size_t end;
};

inline std::vector<Token> tokens(const std::string& l) {
  std::vector<Token> t;
  size_t i = 0;
  while (i < l.size()) {
    while (i < l.size() && l[i] == ' ') ++i;
    const size_t s = i;
    while (i < l.size() && l[i] != ' ') ++i;
    if (i > s) t.push_back({l.substr(s, i - s), i});
  }
  return t;
}

inline bool number(const std::string& s, double& v, double& unit) {
  char* end = nullptr;
  v = std::strtod(s.c_str(), &end);
  if (end == s.c_str() || *end != '\0') return false;
  const size_t dot = s.find('.');
  unit = dot == std::string::npos ? 1.0 : std::pow(10.0, -static_cast<double>(s.size() - dot - 1));
  return true;
}

inline void expectGolden(const std::filesystem::path& result, const std::filesystem::path& golden) {
  if (const char* u = std::getenv("ORVANE_UPDATE_GOLDEN"); u && std::string(u) == "1") {
    std::filesystem::create_directories(golden.parent_path());
    std::filesystem::copy_file(result, golden, std::filesystem::copy_options::overwrite_existing);
    return;
  }
  ASSERT_TRUE(std::filesystem::exists(result)) << result;
  const auto got = orvtest::readLines(result);
  const auto want = orvtest::readLines(golden);
  ASSERT_EQ(got.size(), want.size()) << result.filename();
  int reported = 0;
  for (size_t i = 0; i < got.size() && reported < 5; ++i) {
    const std::string where = result.filename().string() + " line " + std::to_string(i + 1);
    bool ok = got[i].size() == want[i].size();
    const auto a = tokens(got[i]), b = tokens(want[i]);
    ok = ok && a.size() == b.size();
    for (size_t k = 0; ok && k < a.size(); ++k) {
      double x, y, ux, uy;
      if (a[k].end != b[k].end) ok = false;
      else if (number(a[k].text, x, ux) && number(b[k].text, y, uy))
        ok = std::fabs(x - y) <= 1.01 * std::max(ux, uy) + 1e-9 * std::fabs(y);
      else
        ok = a[k].text == b[k].text;
    }
    if (!ok) {
      ADD_FAILURE() << where << "\n  got:  \"" << got[i] << "\"\n  want: \"" << want[i] << "\"";
      ++reported;
    }
  }
}

}  // namespace spectratest
