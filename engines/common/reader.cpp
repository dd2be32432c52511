#include "engines/common/reader.h"

#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace orv {

namespace {

bool isSeparator(char c) { return c == ' ' || c == '\t' || c == ','; }

}  // namespace

FileName::FileName(std::string_view s) : text_(s.substr(0, NAMELEN)) {
  text_.resize(NAMELEN, ' ');
}

std::string FileName::trimmed() const {
  size_t end = text_.find_last_not_of(' ');
  return end == std::string::npos ? std::string() : text_.substr(0, end + 1);
}

namespace {

enum class RealToken { Finite, NotFinite, NotANumber };

// nan, inf and a value beyond the range of a double (which strtod turns into
// an infinity) are numbers to strtod but no value a model or an option can
// hold. A value below the smallest one (1e-999) underflows to 0 and is taken
// as 0.
RealToken classifyReal(std::string_view token, double& value) {
  if (token.empty() || token.size() > 64) return RealToken::NotANumber;
  std::string t(token);
  for (char& c : t) {
    if (c == 'd' || c == 'D') c = 'e';  // Fortran double-precision exponent
    if (c == 'x' || c == 'X' || c == 'p' || c == 'P') return RealToken::NotANumber;  // no hex floats
  }
  errno = 0;
  char* end = nullptr;
  double v = std::strtod(t.c_str(), &end);
  if (end == t.c_str() || *end != '\0') return RealToken::NotANumber;
  if (!std::isfinite(v)) return RealToken::NotFinite;
  value = v;
  return RealToken::Finite;
}

}  // namespace

bool parseReal(std::string_view token, double& value) { return classifyReal(token, value) == RealToken::Finite; }

bool parseInteger(std::string_view token, long long& value) {
  if (token.empty() || token.size() > 64) return false;
  std::string t(token);
  errno = 0;
  char* end = nullptr;
  long long v = std::strtoll(t.c_str(), &end, 10);
  if (end != t.c_str() && *end == '\0' && errno == 0) {
    value = v;
    return true;
  }
  // An integer written as a real: truncated toward zero.
  double r = 0;
  if (!parseReal(token, r)) return false;
  r = std::trunc(r);
  if (r < static_cast<double>(LLONG_MIN) || r > static_cast<double>(LLONG_MAX)) return false;
  value = static_cast<long long>(r);
  return true;
}

InputFile::InputFile(const std::string& name) : name_(name) {
  if (name.empty()) throw InputError("input error: an empty file name where a file to read is expected");
  f_ = std::fopen(name.c_str(), "r");
  if (!f_) throw InputError("input error: cannot open the file '" + name + "' (missing or unreadable)");
}

InputFile::~InputFile() {
  if (f_) std::fclose(f_);
}

bool InputFile::nextLine() {
  line_.clear();
  int c;
  bool any = false;
  while ((c = std::fgetc(f_)) != EOF) {
    any = true;
    if (c == '\n') break;
    line_.push_back(static_cast<char>(c));
  }
  if (!any) return false;
  if (!line_.empty() && line_.back() == '\r') line_.pop_back();  // files from Windows
  ++line_no_;
  return true;
}

void InputFile::fail(std::string_view what, std::string_view message) const {
  failAt(name_, line_no_, what, message);
}

void InputFile::failAt(const std::string& file, int line, std::string_view what, std::string_view message) {
  std::string m = "input error in file '" + file + "', line " + std::to_string(line) + ": " + std::string(message);
  if (!what.empty()) m += " (reading " + std::string(what) + ")";
  throw InputError(m);
}

void InputFile::skip() {
  if (!nextLine()) {
    ++line_no_;
    fail("", "the file ends where a further line is expected");
  }
}

FileName InputFile::fixedName(std::string_view what) {
  if (!nextLine()) {
    ++line_no_;
    fail(what, "the file ends where a file name is expected");
  }
  return FileName(line_);
}

FileName InputFile::freeName(std::string_view what) {
  // Like every value statement, a blank line supplies nothing and reading
  // goes on with the next one.
  for (;;) {
    if (!nextLine()) {
      ++line_no_;
      fail(what, "the file ends where a file name is expected");
    }
    size_t i = 0;
    while (i < line_.size() && isSeparator(line_[i])) ++i;
    if (i == line_.size()) continue;
    std::string name;
    char q = line_[i];
    if (q == '\'' || q == '"') {
      ++i;
      while (i < line_.size() && line_[i] != q) name.push_back(line_[i++]);
    } else {
      while (i < line_.size() && !isSeparator(line_[i]) && line_[i] != '/') name.push_back(line_[i++]);
    }
    return FileName(name);
  }
}

bool InputFile::tryReadInt(int& value) {
  for (;;) {
    if (!nextLine()) return false;
    size_t i = 0;
    while (i < line_.size() && isSeparator(line_[i])) ++i;
    if (i == line_.size()) continue;
    size_t j = i;
    while (j < line_.size() && !isSeparator(line_[j])) ++j;
    long long v = 0;
    if (!parseInteger(std::string_view(line_).substr(i, j - i), v) || v < INT_MIN || v > INT_MAX) return false;
    value = static_cast<int>(v);
    return true;
  }
}

std::string InputFile::Statement::token(const char* kind) {
  if (ended_) return std::string();
  for (;;) {
    if (!started_ || pos_ >= f_.line_.size()) {
      // A statement begins on a fresh line; a value missing from the current
      // line is looked for on the next one.
      if (!f_.nextLine()) {
        if (quietEnd_) {
          ended_ = true;
          return std::string();
        }
        ++f_.line_no_;
        f_.fail(what_, std::string("the file ends where ") + kind + " is expected");
      }
      started_ = true;
      pos_ = 0;
    }
    const std::string& l = f_.line_;
    while (pos_ < l.size() && isSeparator(l[pos_])) ++pos_;
    if (pos_ >= l.size()) continue;
    size_t start = pos_;
    while (pos_ < l.size() && !isSeparator(l[pos_])) ++pos_;
    return l.substr(start, pos_ - start);
  }
}

void InputFile::Statement::take(long long& v) {
  std::string t = token("an integer");
  if (ended_) return;
  if (!parseInteger(t, v)) f_.fail(what_, "'" + t + "' where an integer is expected");
}

void InputFile::Statement::take(int& v) {
  long long x = 0;
  std::string t = token("an integer");
  if (ended_) return;
  if (!parseInteger(t, x)) f_.fail(what_, "'" + t + "' where an integer is expected");
  if (x < INT_MIN || x > INT_MAX)
    f_.fail(what_, "'" + t + "' is beyond the range of an integer (" + std::to_string(INT_MIN) + ".." +
                       std::to_string(INT_MAX) + ")");
  v = static_cast<int>(x);
}

void InputFile::Statement::take(short& v) {
  long long x = 0;
  std::string t = token("an integer");
  if (ended_) return;
  if (!parseInteger(t, x)) f_.fail(what_, "'" + t + "' where a 16-bit integer is expected");
  if (x < SHRT_MIN || x > SHRT_MAX)
    f_.fail(what_, "'" + t + "' is beyond the range of a 16-bit integer (" + std::to_string(SHRT_MIN) + ".." +
                       std::to_string(SHRT_MAX) + ")");
  v = static_cast<short>(x);
}

void InputFile::Statement::take(double& v) {
  std::string t = token("a number");
  if (ended_) return;
  real(t, v);
}

void InputFile::Statement::real(const std::string& t, double& v) {
  switch (classifyReal(t, v)) {
    case RealToken::Finite: return;
    case RealToken::NotFinite: f_.fail(what_, "'" + t + "' is not a finite number");
    case RealToken::NotANumber: f_.fail(what_, "'" + t + "' where a number is expected");
  }
}

void InputFile::Statement::take(float& v) {
  double x = 0;
  std::string t = token("a number");
  if (ended_) return;
  real(t, x);
  if (std::fabs(x) > FLT_MAX)
    f_.fail(what_, "'" + t + "' is beyond the range of a single-precision number (about 3.4e38)");
  v = static_cast<float>(x);
}

}  // namespace orv
