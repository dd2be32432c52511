/*
 * Formats and parses the numbers of the settings files independently of the user's locale, and so
 * that a finite float written through fixedExact reads back unchanged. fixedExact tests its own
 * text with the parser and turns to shortest when the value was lost. On the reading side
 * classifyReal gives one verdict on a token, which parseFloat and parseWhole narrow to their own
 * type and range. Alongside, a per-thread chain of counters tells whoever builds a text that a
 * value in it was not finite.
 */
#include "frontend/core/cformat.h"

#include <locale.h>

#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace orv::fe {

namespace {

// The C locale, made once; held by the calling thread for one call.
class CLocaleScope {
 public:
  // uselocale returns the locale the thread had, and the destructor puts it back, so scopes may
  // nest. The object has to end on the thread that made it.
  CLocaleScope() : old_(uselocale(cLocale())) {}
  ~CLocaleScope() { uselocale(old_); }
  CLocaleScope(const CLocaleScope&) = delete;
  CLocaleScope& operator=(const CLocaleScope&) = delete;

 private:
  static locale_t cLocale() {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return c;
  }
  locale_t old_;
};

// A float read back the way every reader of the files takes it: the text as
// a double, then rounded to float.
bool readsBackAs(const std::string& text, float v) {
  double d = 0;
  return parseReal(text, d) && static_cast<float>(d) == v;
}

}  // namespace

std::string vcfmt(const char* format, std::va_list args) {
  CLocaleScope scope;
  char small[256];
  std::va_list again;
  // The first vsnprintf uses up args, so the copy for a second run must be taken before it. Up to
  // 255 characters fit in small, with one place for the end zero; a text of 256 is formatted again
  // into big.
  va_copy(again, args);
  const int n = std::vsnprintf(small, sizeof small, format, args);
  if (n < 0) {
    va_end(again);
    return std::string();
  }
  if (static_cast<size_t>(n) < sizeof small) {
    va_end(again);
    return std::string(small, static_cast<size_t>(n));
  }
  std::vector<char> big(static_cast<size_t>(n) + 1);
  std::vsnprintf(big.data(), big.size(), format, again);
  va_end(again);
  return std::string(big.data(), static_cast<size_t>(n));
}

std::string cfmt(const char* format, ...) {
  std::va_list args;
  va_start(args, format);
  std::string s = vcfmt(format, args);
  va_end(args);
  return s;
}

std::string shortest(float v) {
  char buf[64];
  // to_chars writes no end zero; r.ptr marks where the text stops.
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  std::string s(buf, r.ptr);
  // The shortest text round-trips as a float; through a double it almost
  // always does too. Nine significant digits always do.
  if (!readsBackAs(s, v)) s = cfmt("%.9g", static_cast<double>(v));
  return s;
}

namespace {
thread_local NonFiniteCount* innermostCount = nullptr;
}  // namespace

// The counters form a stack through outer_, so they must end in the reverse order of their making,
// as locals do. A value noted under an inner counter is not added to the outer one.
NonFiniteCount::NonFiniteCount() : outer_(innermostCount) { innermostCount = this; }
NonFiniteCount::~NonFiniteCount() { innermostCount = outer_; }

void NonFiniteCount::note() {
  if (innermostCount) ++innermostCount->values_;
}

double finiteArg(float v) {
  if (!std::isfinite(v)) NonFiniteCount::note();
  return static_cast<double>(v);
}

std::string fixedExact(const char* format, float v, int width) {
  if (!std::isfinite(v)) NonFiniteCount::note();
  std::string s = cfmt(format, static_cast<double>(v));
  if (std::isfinite(v) && !readsBackAs(s, v)) s = shortest(v);
  if (s.size() < static_cast<size_t>(width)) s.insert(0, static_cast<size_t>(width) - s.size(), ' ');
  return s;
}

namespace {

enum class RealText { Finite, TooLarge, NotANumber };

RealText classifyReal(std::string_view token, double& v) {
  if (token.empty() || token.size() > 64) return RealText::NotANumber;
  std::string t(token);
  size_t start = 0;
  // from_chars accepts no leading '+', so it is stepped over. "+-5" has to be refused here, as the
  // rest would pass as -5.
  if (t[0] == '+') {
    start = 1;
    if (t.size() > 1 && t[1] == '-') return RealText::NotANumber;
  }
  for (char& c : t) {
    if (c == 'd' || c == 'D') c = 'e';  // Fortran double-precision exponent
  }
  const char* first = t.data() + start;
  const char* last = t.data() + t.size();
  if (first == last) return RealText::NotANumber;
  // from_chars takes "inf", "nan" and no hex by default; only plain decimals
  // are numbers of the files.
  for (const char* p = first; p != last; ++p) {
    const char c = *p;
    if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E'))
      return RealText::NotANumber;
  }
  double x = 0;
  const auto r = std::from_chars(first, last, x);
  if (r.ec == std::errc::result_out_of_range && r.ptr == last) {
    // Beyond a double, or below its smallest value: strtod tells which.
    CLocaleScope scope;
    // from_chars reports too large and too small with the same code. strtod follows the thread's
    // locale, hence the scope, and needs an end zero, hence the copy.
    return std::isinf(std::strtod(std::string(first, last).c_str(), nullptr)) ? RealText::TooLarge
                                                                              : RealText::NotANumber;
  }
  if (r.ec != std::errc() || r.ptr != last || !std::isfinite(x)) return RealText::NotANumber;
  v = x;
  return RealText::Finite;
}

}  // namespace

bool parseReal(std::string_view token, double& v) { return classifyReal(token, v) == RealText::Finite; }

FloatText parseFloat(std::string_view token, float& v) {
  double d = 0;
  switch (classifyReal(token, d)) {
    case RealText::NotANumber: return FloatText::NotANumber;
    case RealText::TooLarge: return FloatText::BeyondRange;
    case RealText::Finite: break;
  }
  // The range is tested before the cast, since converting a double outside the range of a float is
  // undefined.
  if (std::fabs(d) > static_cast<double>(FLT_MAX)) return FloatText::BeyondRange;
  v = static_cast<float>(d);
  return FloatText::Value;
}

WholeText parseWhole(std::string_view token, int& v, Fractions fractions) {
  double x = 0;
  switch (classifyReal(token, x)) {
    case RealText::NotANumber: return WholeText::NotANumber;
    case RealText::TooLarge: return WholeText::BeyondRange;
    case RealText::Finite: break;
  }
  // Cutting the fraction first lets 2147483647.9 pass as 2147483647. The range is tested before
  // the fraction, so 3000000000.5 is BeyondRange even where fractions are refused.
  const double whole = std::trunc(x);
  if (whole < static_cast<double>(INT_MIN) || whole > static_cast<double>(INT_MAX)) return WholeText::BeyondRange;
  if (whole != x && fractions == Fractions::Refused) return WholeText::Fraction;
  v = static_cast<int>(whole);
  return WholeText::Value;
}

bool parseInt(std::string_view token, int& v) {
  double x = 0;
  if (!parseReal(token, x)) return false;
  x = std::trunc(x);
  if (x < static_cast<double>(INT_MIN) || x > static_cast<double>(INT_MAX)) return false;
  v = static_cast<int>(x);
  return true;
}

}  // namespace orv::fe
