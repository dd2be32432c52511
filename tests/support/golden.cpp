/*
 * Holds a result file against its stored copy at the strictness the caller picks, or overwrites
 * the copy when the environment asks for an update. Exact comparison works on the whole text; the
 * other two modes go line by line, through either a numeric field comparison or a text comparison
 * that ignores the time value. Mismatches become gtest failures, not return values, so the calling
 * test carries on.
 */
#include "support/golden.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace orvtest {

namespace {

struct Token {
  std::string text;
  // Column just past the token's last character, which stays put when a right-aligned number gains
  // or loses a leading digit.
  size_t end;
};

std::vector<Token> tokens(const std::string& l) {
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

// A number with the size of one unit of its last printed decimal.
bool number(const std::string& s, double& v, double& unit) {
  char* end = nullptr;
  v = std::strtod(s.c_str(), &end);
  if (end == s.c_str() || *end != '\0') return false;
  const size_t dot = s.find('.');
  // "12.34" has two characters after the point, so its unit is 0.01; without a point the unit is
  // 1.
  unit = dot == std::string::npos ? 1.0 : std::pow(10.0, -static_cast<double>(s.size() - dot - 1));
  return true;
}

bool sameToTheLastDigit(const std::string& got, const std::string& want) {
  if (got.size() != want.size()) return false;
  const auto a = tokens(got), b = tokens(want);
  if (a.size() != b.size()) return false;
  for (size_t k = 0; k < a.size(); ++k) {
    double x, y, ux, uy;
    if (a[k].end != b[k].end) return false;
    if (number(a[k].text, x, ux) && number(b[k].text, y, uy)) {
      // The factor 1.01 and the relative term absorb binary rounding: 0.123 against 0.124 passes
      // (0.001 within about 0.00101), 0.125 fails.
      if (std::fabs(x - y) > 1.01 * std::max(ux, uy) + 1e-9 * std::fabs(y)) return false;
    } else if (a[k].text != b[k].text) {
      return false;
    }
  }
  return true;
}

// The time report with its value cut off.
std::string withoutTime(const std::string& line) {
  static const std::string label = "     Time of calculations  =";
  // Searching backwards from position 0 can match only at the line's start.
  return line.rfind(label, 0) == 0 ? label : line;
}

}  // namespace

bool updatingGolden() {
  const char* u = std::getenv("ORVANE_UPDATE_GOLDEN");
  return u && std::string(u) == "1";
}

void expectGolden(const std::filesystem::path& made, const std::filesystem::path& stored, Golden how) {
  ASSERT_TRUE(std::filesystem::exists(made)) << made;
  if (updatingGolden()) {
    std::filesystem::create_directories(stored.parent_path());
    std::filesystem::copy_file(made, stored, std::filesystem::copy_options::overwrite_existing);
    return;
  }
  ASSERT_TRUE(std::filesystem::exists(stored)) << stored << " (ORVANE_UPDATE_GOLDEN=1 writes it)";
  if (how == Golden::Exact) {
    EXPECT_EQ(readFile(made), readFile(stored)) << made.filename();
    return;
  }
  const std::string text = readFile(made);
  const auto got = readLines(made);
  const auto want = readLines(stored);
  // Must stop here on a mismatch, because the loop below indexes both vectors by the size of got.
  ASSERT_EQ(got.size(), want.size()) << made.filename();
  // readLines drops the final line end: the files must agree on it too.
  EXPECT_EQ(text.empty() || text.back() == '\n', readFile(stored).empty() || readFile(stored).back() == '\n')
      << made.filename();
  int reported = 0;
  for (size_t i = 0; i < got.size() && reported < 5; ++i) {
    const bool ok = how == Golden::LastDigit ? sameToTheLastDigit(got[i], want[i])
                                             : withoutTime(got[i]) == withoutTime(want[i]);
    if (!ok) {
      ADD_FAILURE() << made.filename().string() << " line " << i + 1 << "\n  got:  \"" << got[i] << "\"\n  want: \""
                    << want[i] << "\"";
      ++reported;
    }
  }
}

}  // namespace orvtest
