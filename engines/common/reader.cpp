#include "engines/common/reader.h"

#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace orv {

namespace {

bool isSeparator(char c) { return c == ' ' || c == '\t' || c == ','; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Whether the comma at `at` of line l split what could be one number written
// with a decimal comma: digits follow it, and before it stands a whole value
// of digits alone, with or without a sign ("3,5", "-9,96"). After a value
// with a point or an exponent ("1.410,65", "2E3,4") a comma can only
// separate two values.
bool commaSplitsNumber(std::string_view l, size_t at) {
  if (at >= l.size() || l[at] != ',' || at + 1 >= l.size() || !isDigit(l[at + 1])) return false;
  size_t i = at;
  while (i > 0 && isDigit(l[i - 1])) --i;
  if (i == at) return false;
  if (i > 0 && (l[i - 1] == '+' || l[i - 1] == '-')) --i;
  return i == 0 || isSeparator(l[i - 1]);
}

Protocol* warningProtocol = nullptr;

}  // namespace

std::string shownName(std::string_view name) {
  std::string s;
  for (const char c : name) {
    const auto b = static_cast<unsigned char>(c);
    if (b >= 0x20 && b != 0x7f) {
      s.push_back(c);
      continue;
    }
    char hex[5];
    std::snprintf(hex, sizeof hex, "\\x%02x", b);
    s += hex;
  }
  return s;
}

std::string quotedText(std::string_view text) {
  constexpr size_t LIMIT = 60;
  if (text.size() <= LIMIT) return "'" + std::string(text) + "'";
  return "'" + std::string(text.substr(0, LIMIT - 3)) + "...' (" + std::to_string(text.size()) + " characters)";
}

void setWarningProtocol(Protocol* prot) { warningProtocol = prot; }

void inputWarning(const std::string& text) {
  std::printf("%s\n", text.c_str());
  std::fflush(stdout);
  if (warningProtocol) warningProtocol->put(text);
}

void FileName::setOrigin(const std::string& file, int line) { origin_ = file + ", line " + std::to_string(line); }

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
  // 2^63 itself is no long long, but LLONG_MAX converts to it: the bounds as
  // exact powers of two.
  if (r < -9223372036854775808.0 || r >= 9223372036854775808.0) return false;
  value = static_cast<long long>(r);
  return true;
}

InputFile::InputFile(const std::string& name, std::string_view namedBy) : name_(name) {
  const std::string by = namedBy.empty() ? std::string() : ", named in " + std::string(namedBy);
  if (name.empty()) throw InputError("input error: an empty file name where a file to read is expected" + by);
  std::error_code ec;
  if (std::filesystem::is_directory(name, ec))
    throw InputError("input error: '" + shownName(name) + "' is a directory, where a file to read is expected" + by);
  f_ = std::fopen(name.c_str(), "r");
  if (!f_)
    throw InputError("input error: cannot open the file '" + shownName(name) + "' (missing or unreadable)" + by);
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
  // A UTF-8 byte-order mark is no part of the first line. (Taken off the
  // line, not the stream: the stop file may be a pipe, which cannot rewind.)
  if (line_no_ == 0 && line_.compare(0, 3, "\xEF\xBB\xBF") == 0) line_.erase(0, 3);
  ++line_no_;
  return true;
}

void InputFile::fail(std::string_view what, std::string_view message) const {
  failAt(name_, line_no_, what, message);
}

void InputFile::failAt(const std::string& file, int line, std::string_view what, std::string_view message) {
  std::string m =
      "input error in file '" + shownName(file) + "', line " + std::to_string(line) + ": " + std::string(message);
  if (!what.empty()) m += " (reading " + std::string(what) + ")";
  throw InputError(m);
}

void InputFile::failAtEnd(std::string_view what, const std::string& expected) {
  ++line_no_;
  std::string m = "the file ends where " + expected + " is expected";
  if (!endNote_.empty()) m += "; " + endNote_;
  fail(what, m);
}

void InputFile::skip() {
  if (!nextLine()) failAtEnd("", "a further line");
}

FileName InputFile::fixedName(std::string_view what) {
  if (!nextLine()) failAtEnd(what, "a file name");
  FileName n(line_);
  n.setOrigin(name_, line_no_);
  return n;
}

FileName InputFile::freeName(std::string_view what) {
  // Like every value statement, a blank line supplies nothing and reading
  // goes on with the next one.
  for (;;) {
    if (!nextLine()) failAtEnd(what, "a file name");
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
    FileName n(name);
    n.setOrigin(name_, line_no_);
    return n;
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
      // line is looked for on the next one, unless it belongs to a point
      // begun on this line.
      if (pointValues_ > 0 && taken_ > 0)
        f_.fail(what_, "the line " + f_.quotedLine() + " holds " + std::to_string(taken_) +
                           (taken_ == 1 ? " number" : " numbers") + " (a point needs " +
                           std::to_string(pointValues_) + "): write each point's numbers on one line");
      if (!f_.nextLine()) {
        if (quietEnd_) {
          ended_ = true;
          return std::string();
        }
        f_.failAtEnd(what_, kind);
      }
      started_ = true;
      pos_ = 0;
    }
    const std::string& l = f_.line_;
    while (pos_ < l.size() && isSeparator(l[pos_])) ++pos_;
    if (pos_ >= l.size()) continue;
    size_t start = pos_;
    while (pos_ < l.size() && !isSeparator(l[pos_])) ++pos_;
    f_.noteDecimalComma(start, pos_);
    ++taken_;
    f_.lastValue_ = l.substr(start, pos_ - start);
    return f_.lastValue_;
  }
}

void InputFile::noteDecimalComma(size_t start, size_t at) {
  const std::string& l = line_;
  if (at == start || warnedLine_ == line_no_) return;
  if (!commaSplitsNumber(l, at)) return;  // a value with a point, or a word
  size_t end = at + 1;
  while (end < l.size() && isDigit(l[end])) ++end;
  warnedLine_ = line_no_;
  const std::string text = l.substr(start, end - start);
  const std::string w = " warning: file '" + shownName(name_) + "', line " + std::to_string(line_no_) + ": " +
                        quotedText(text) +
                        " is read as two values, because a comma separates values; a decimal fraction is written "
                        "with a point";
  if (heldWarnings_) heldWarnings_->push_back(w);
  else inputWarning(w);
}

int InputFile::valuesOnLine() const {
  int n = 0;
  size_t p = 0;
  for (;;) {
    while (p < line_.size() && isSeparator(line_[p])) ++p;
    if (p >= line_.size()) return n;
    const size_t start = p;
    while (p < line_.size() && !isSeparator(line_[p])) ++p;
    double v = 0;
    if (classifyReal(std::string_view(line_).substr(start, p - start), v) == RealToken::NotANumber) return n;
    ++n;
  }
}

int InputFile::valuesToEnd() {
  int n = 0;
  while (nextLine()) n += valuesOnLine();
  return n;
}

int InputFile::dataLinesToEnd(int minValues, int& first, int from) {
  int n = 0;
  first = 0;
  while (nextLine()) {
    if (valuesOnLine() < minValues) continue;
    if (++n == from) first = line_no_;
  }
  return n;
}

namespace {

// A number written with a decimal comma and no point among the blank- or
// tab-separated words of a line: a sign, digits, a comma, digits and an
// exponent ("1,5", "-9,9609", "2034,7E2"). Values separated by commas
// without blanks ("0.98,1234", "12,13,14") are not taken for one.
bool holdsDecimalComma(const std::string& l) {
  size_t p = 0;
  while (p < l.size()) {
    while (p < l.size() && (l[p] == ' ' || l[p] == '\t')) ++p;
    size_t q = p;
    while (q < l.size() && l[q] != ' ' && l[q] != '\t') ++q;
    size_t i = p;
    if (i < q && (l[i] == '+' || l[i] == '-')) ++i;
    const size_t intStart = i;
    while (i < q && isDigit(l[i])) ++i;
    if (i > intStart && i < q && l[i] == ',') {
      const size_t fracStart = ++i;
      while (i < q && isDigit(l[i])) ++i;
      if (i > fracStart && i < q && (l[i] == 'e' || l[i] == 'E' || l[i] == 'd' || l[i] == 'D')) {
        ++i;
        if (i < q && (l[i] == '+' || l[i] == '-')) ++i;
        const size_t expStart = i;
        while (i < q && isDigit(l[i])) ++i;
        if (i == expStart) i = fracStart;  // no exponent after all: not a number
      }
      if (i > fracStart && i == q) return true;
    }
    p = q;
  }
  return false;
}

// A comma of the line that split what could be one number ("3,5"; not
// "1.410,65", a number with a point already).
bool commaSplitsANumber(const std::string& l) {
  for (size_t i = 0; i < l.size(); ++i)
    if (commaSplitsNumber(l, i)) return true;
  return false;
}

}  // namespace

DataLines::DataLines(InputFile& f, int pointValues) : file_(f), pointValues_(pointValues) {
  f.heldWarnings_ = &held_;
}

DataLines::~DataLines() { release(); }

void DataLines::release() {
  if (file_.heldWarnings_ == &held_) file_.heldWarnings_ = nullptr;
  for (const std::string& w : held_) inputWarning(w);
  held_.clear();
}

void DataLines::note(const InputFile& f) {
  const int v = f.valuesOnLine();
  const int c = v > MAXCOUNT ? MAXCOUNT : v;
  const bool comma = commaSplitsANumber(f.line_);
  if (lines_[c]++ == 0) first_[c] = {f.lineNumber(), v, f.quotedLine(), comma};
  if (holdsDecimalComma(f.line_) && commaLines_++ == 0) firstComma_ = {f.lineNumber(), v, f.quotedLine(), comma};
}

void DataLines::check(const std::string& file) {
  int total = 0;
  for (int n : lines_) total += n;
  if (2 * commaLines_ > total) {
    held_.clear();  // the one message says it all
    release();
    InputFile::failAt(file, firstComma_.line, "",
                      std::to_string(commaLines_) + " of the " + std::to_string(total) +
                          " data lines hold a decimal comma, the first " + firstComma_.text +
                          ": numbers must be written with a decimal point (a comma separates values)");
  }
  release();
  int usual = 1;
  for (int c = 2; c <= MAXCOUNT; ++c)
    if (lines_[c] > lines_[usual]) usual = c;
  // Two lines at least show what a line holds.
  if (lines_[usual] < 2) return;
  const Seen* more = nullptr;  // the first line with more values than usual
  for (int c = usual + 1; c <= MAXCOUNT; ++c)
    if (lines_[c] > 0 && (!more || first_[c].line < more->line)) more = &first_[c];
  if (!more) return;
  // A decimal comma is suggested only where a comma split what could be one
  // number.
  const std::string decimalComma = "a decimal comma? A comma separates values; write decimal fractions with a point";
  if (pointValues_ == 0)
    InputFile::failAt(file, more->line, "",
                      "the line " + more->text + " holds " + std::to_string(more->values) +
                          " values, the file's other lines " + std::to_string(usual) + ": " +
                          (more->comma ? decimalComma
                                       : std::string("write it as the other lines (a number split by a blank, or "
                                                     "one too many?)")));
  InputFile::failAt(file, more->line, "",
                    "the line " + more->text + " holds " + std::to_string(more->values) + " numbers (a point needs " +
                        std::to_string(pointValues_) + "), the file's other lines " + std::to_string(usual) + ": " +
                        (more->comma ? decimalComma
                                     : std::string("write it as the other lines; a comment after a point's numbers "
                                                   "starts with a word")));
}

void InputFile::Statement::take(long long& v) {
  std::string t = token("an integer");
  if (ended_) return;
  if (!parseInteger(t, v)) f_.fail(what_, quotedText(t) + " where an integer is expected");
}

void InputFile::Statement::take(int& v) {
  long long x = 0;
  std::string t = token("an integer");
  if (ended_) return;
  if (!parseInteger(t, x)) f_.fail(what_, quotedText(t) + " where an integer is expected");
  if (x < INT_MIN || x > INT_MAX)
    f_.fail(what_, quotedText(t) + " is beyond the range of an integer (" + std::to_string(INT_MIN) + ".." +
                       std::to_string(INT_MAX) + ")");
  v = static_cast<int>(x);
}

void InputFile::Statement::take(short& v) {
  long long x = 0;
  std::string t = token("an integer");
  if (ended_) return;
  if (!parseInteger(t, x)) f_.fail(what_, quotedText(t) + " where a 16-bit integer is expected");
  if (x < SHRT_MIN || x > SHRT_MAX)
    f_.fail(what_, quotedText(t) + " is beyond the range of a 16-bit integer (" + std::to_string(SHRT_MIN) + ".." +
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
    case RealToken::NotFinite: f_.fail(what_, quotedText(t) + " is not a finite number");
    case RealToken::NotANumber: f_.fail(what_, quotedText(t) + " where a number is expected");
  }
}

void InputFile::Statement::single(const std::string& t, double& v) {
  real(t, v);
  if (std::fabs(v) > FLT_MAX)
    f_.fail(what_, quotedText(t) + " is beyond the range of a single-precision number (about 3.4e38)");
}

void InputFile::Statement::take(float& v) {
  double x = 0;
  std::string t = token("a number");
  if (ended_) return;
  single(t, x);
  v = static_cast<float>(x);
}

void InputFile::Statement::take(SingleField v) {
  std::string t = token("a number");
  if (ended_) return;
  single(t, v.value);
}

}  // namespace orv
