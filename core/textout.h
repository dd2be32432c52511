// Fixed-width text output in the manner of Fortran edit descriptors, used for
// every result file and for the fixed pictures of the protocol, and the
// protocol file itself with its free-form echo lines.
//
//   Fw.d  right-justified fixed point; the leading zero of |x| < 1 is dropped
//         when the field is too narrow for it; a value that still does not fit
//         fills the field with asterisks.
//   Iw    right-justified integer, asterisks when too wide.
//
// A result file must stay readable whatever the values (a corrected count of
// 1e10, a substrate of a million Angstrom), so a line written to a result
// file (`TextOut`) takes the exponent form of the same width (fmtE) for a
// value that overflows its Fw.d field, and for one that fills its field
// exactly right after a number, where the two would run together. A value
// that is not finite is left out of a result file: its field is blank (a
// curve file leaves out the whole point, a merit file the whole line). The
// protocol and the console keep the Fortran pictures, asterisks, NaN and
// Infinity included.
#pragma once

#include <cstdio>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace orv {

std::string fmtF(double v, int w, int d);
std::string fmtI(long long v, int w);
// The exponent form of a field of width w, as Fortran's 1PEw.d writes it
// ("1.2346E+10"), with as many digits as the field holds after one leading
// blank; "1E+300" when only that fits, with or without the blank; asterisks
// when not even that does. Right-justified; non-finite values as fmtF writes them.
std::string fmtE(double v, int w);
// A value as the free-form echo writes it: at least 7 significant digits for
// single precision, 15 for double precision, integers as they are.
std::string fmtG(float v);
std::string fmtG(double v);
std::string fmtG(long long v);

// A free-form line: a blank, the label, then each value after a blank.
template <class V>
std::string freeValue(const V& v) {
  if constexpr (std::is_same_v<V, float>) return fmtG(v);
  else if constexpr (std::is_floating_point_v<V>) return fmtG(static_cast<double>(v));
  else if constexpr (std::is_integral_v<V>) return fmtG(static_cast<long long>(v));
  else return std::string(v);
}
// An empty label gives a line of values alone: " v1 v2".
template <class... Vs>
std::string freeForm(std::string_view label, const Vs&... values) {
  std::string s = " ";
  s += label;
  bool first = label.empty();
  ((s += first ? "" : " ", first = false, s += freeValue(values)), ...);
  return s;
}

// One output line built field by field. It keeps the line as the protocol
// writes it (str) and, once a field needs it, the line as a result file
// writes it (resultText: the exponent form for a field that overflows or
// would run into the number before it, blanks for a value that is not
// finite).
class Line {
 public:
  Line& F(double v, int w, int d);
  Line& I(long long v, int w) { return A(fmtI(v, w)); }
  Line& A(std::string_view text) {
    s_ += text;
    if (differs_) r_ += text;
    return *this;
  }
  // A line built before, in both its forms.
  Line& A(const Line& part);
  Line& X(int n = 1) {
    s_.append(static_cast<size_t>(n), ' ');
    if (differs_) r_.append(static_cast<size_t>(n), ' ');
    return *this;
  }
  // Repeat an Fw.d field over a run of values.
  template <class It>
  Line& Fs(It first, It last, int w, int d) {
    for (; first != last; ++first) F(static_cast<double>(*first), w, d);
    return *this;
  }
  const std::string& str() const { return s_; }
  const std::string& resultText() const { return differs_ ? r_ : s_; }
  // Every Fw.d field holds a finite value.
  bool finite() const { return finite_; }
  // The value of the first Fw.d field (0 when there is none).
  double lead() const { return lead_; }

 private:
  Line& field(double v, const std::string& f);
  std::string s_;
  std::string r_;          // the result-file form, kept once a field differs
  bool differs_ = false;   // the result-file form differs: a field in exponent form, or left blank
  bool finite_ = true;
  bool fields_ = false;    // an Fw.d field was written
  double lead_ = 0;
};

// A line built in fixed storage, for the lines a fit writes at every
// evaluation: nothing is allocated as long as every field is at most 15
// characters wide (the fields then live in the strings' own storage). Text
// beyond its capacity is cut.
class FixedLine {
 public:
  FixedLine& A(std::string_view text);
  FixedLine& F(double v, int w, int d) { return A(fmtF(v, w, d)); }
  FixedLine& G(float v) { return A(" ").A(fmtG(v)); }  // a free-form value after a blank
  std::string_view view() const { return std::string_view(buf_, n_); }

 private:
  static constexpr size_t CAP = 200;
  char buf_[CAP];
  size_t n_ = 0;
};

// A text file opened for writing, created or rewritten from its start.
// Opening fails with an OutputError naming the file.
class TextOut {
 public:
  TextOut() = default;
  explicit TextOut(const std::string& name) { open(name); }
  ~TextOut() {
    if (f_) std::fclose(f_);
  }
  TextOut(const TextOut&) = delete;
  TextOut& operator=(const TextOut&) = delete;

  void open(const std::string& name);
  void close();
  bool isOpen() const { return f_ != nullptr; }
  const std::string& name() const { return name_; }

  void put(std::string_view text);       // text and a new line
  void put(const Line& line) { put(line.resultText()); }
  // A point of a computed or measured curve, one per line: a line holding a
  // value that is not finite is left out, and counted (leftOutPoints).
  void putPoint(const Line& line);
  // A line of a file whose reader takes the values by their order (the
  // merits of RESULTI.res, RESULT.res, EpsCEM.res): a line holding a value
  // that is not finite is left out whole, so that no later value is taken
  // for the one left out and the file holds no merit instead of a wrong one.
  void putFiniteLine(const Line& line);
  void empty() { put(std::string_view()); }
  // What was put so far reaches the file now (the bytes are the same).
  void flush();

 private:
  std::FILE* f_ = nullptr;
  std::string name_;
  int entry_ = -1;  // this file's entry of leftOutPoints, once it has one
  int lines_ = 0;   // lines written
};

// The points that curve files (TextOut::putPoint) left out because a value was
// not finite, one entry per file in the order of their first point, each
// describing the file's latest writing (a file written again starts afresh).
// Written outside the parallel loops only, as every file is.
struct LeftOutPoints {
  std::string file;
  int points = 0;    // points of the latest writing
  int leftOut = 0;   // of them left out
  int firstLine = 0; // the line the first one left out would have had
  double lead = 0;   // the value of its first field (its abscissa)
};
const std::vector<LeftOutPoints>& leftOutPoints();

// The protocol of a run. Free-form lines: a blank, the label, then each value
// after a blank. A protocol that was never opened swallows its lines, so
// routines can be exercised on their own.
class Protocol {
 public:
  void open(const std::string& name) { out_.open(name); }
  void close() { out_.close(); }
  bool isOpen() const { return out_.isOpen(); }

  void put(std::string_view text) {
    if (out_.isOpen()) out_.put(text);
  }
  void put(const Line& line) { put(line.str()); }
  void empty() { put(std::string_view()); }
  // The lines put so far reach the file at once, for a window that follows
  // the run by its protocol; the fit drivers call it after each evaluation.
  void flush() {
    if (out_.isOpen()) out_.flush();
  }

  template <class... Vs>
  void ff(std::string_view label, const Vs&... values) {
    put(freeForm(label, values...));
  }

 private:
  TextOut out_;
};

}  // namespace orv
