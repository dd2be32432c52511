// Line-by-line reading of the engines' input files.
//
// Every read statement consumes whole lines:
//  - a statement that needs values takes them from the start of its line,
//    separated by blanks, tabs or commas, goes on to the following lines while
//    values are missing (a blank line supplies none), and ignores the rest of
//    the line once it has them, so value lines may carry a comment;
//  - a point of a measured curve or spectrum (readPoint) takes all its values
//    from one line: blank lines before it are passed over, and a line that
//    ends after some of them ends the run, saying what the line holds and
//    what a point needs ("holds 1 number (a point needs 2)");
//  - a statement without values skips exactly one line (titles, comments);
//  - an integer may be written as a real (12.0, 1.2E1, 3.7) and is truncated
//    toward zero, because the front-end writes some integers with a point;
//  - a free-form name ends at a blank, comma, tab or slash, may be quoted, and
//    is cut to 32 characters; a fixed-field name is the first 32 characters of
//    its line exactly as they stand;
//  - one UTF-8 byte-order mark at the start of a file is skipped (editors
//    write it, and it would hide the first value);
//  - a comma separates values, so a decimal comma splits a number: a value of
//    digits alone followed directly by a comma and a digit ("2,5") is read as
//    two values and gives a warning naming the file, the line and the text
//    (once per line), on the console and in the protocol set by
//    setWarningProtocol (a measured file holds its warnings until it is
//    judged whole: DataLines); after a value with a point or an exponent
//    ("1.410,65") the comma can only separate values, and nothing is said.
// A file name in a message shows a control byte (a NUL, a tab) as \xNN
// (shownName), so that the message is neither cut nor garbled by it.
// A missing file (saying which file and line named it), a directory, an end
// of file where a value is needed, text where a number is needed, or a
// number that is not finite or lies beyond the range of its field (nan, inf,
// 1e999; 1e39 for a single-precision value, read into a float or into a
// double marked singleField; -2147483649 for an integer) throws an
// InputError that names the file, the line and the text (a text longer than
// about 60 characters is quoted cut). A value too small for its type
// (1e-999) underflows to 0.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/errors.h"
#include "core/limits.h"
#include "core/textout.h"

namespace orv {

// A file name as the input files give it: 32 characters, blank-padded, as
// echoed; opened without its trailing blanks. A name read from an input file
// remembers where it stood ("EXEC.INP, line 3"), for the message when the
// file it names cannot be opened.
class FileName {
 public:
  FileName() : text_(NAMELEN, ' ') {}
  explicit FileName(std::string_view s);
  const std::string& padded() const { return text_; }  // exactly 32 characters
  std::string trimmed() const;                          // trailing blanks removed
  const std::string& origin() const { return origin_; } // "" for a name the program gives itself
  void setOrigin(const std::string& file, int line);
 private:
  std::string text_;
  std::string origin_;
};

// A file name as a message shows it: every control byte (below 32, and 127)
// written as \xNN ("film.i\x00nf"), every other byte as it stands.
std::string shownName(std::string_view name);

// The text of a token or a line as a message quotes it: whole up to about 60
// characters, else its start and "...".
std::string quotedText(std::string_view text);

// Where the reader's warnings go besides the console: the protocol of the
// run (nullptr: the console only). The run frame sets it when it opens the
// protocol and clears it when the run ends.
void setWarningProtocol(Protocol* prot);

// A warning of an input phase: one line on the console and in the protocol.
void inputWarning(const std::string& text);

// A double-precision variable that receives the value of a single-precision
// field: read with every digit, but refused beyond the single-precision
// range like a float, because a single-precision table or value takes it
// over (the model file's layer values go into the parameter table). Passed
// to InputFile::read as singleField(x).
struct SingleField {
  double& value;
};
inline SingleField singleField(double& value) { return {value}; }

class InputFile {
 public:
  // Opens the file for reading; a missing file or a directory is an
  // InputError. `namedBy` says where the name was read ("EXEC.INP, line 3").
  explicit InputFile(const std::string& name, std::string_view namedBy = {});
  // A file named in an input file: opened by its trimmed name.
  explicit InputFile(const FileName& name) : InputFile(name.trimmed(), name.origin()) {}
  ~InputFile();
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  const std::string& name() const { return name_; }
  int lineNumber() const { return line_no_; }  // the last line consumed

  // A statement without values: skips exactly one line.
  void skip();

  // A statement with values: integers, floats and doubles in order.
  // `what` names the values for the error message (e.g. "NNN" or "the angle grid").
  template <class... Ts>
  void read(std::string_view what, Ts&&... values) {
    Statement st(*this, what);
    (st.take(std::forward<Ts>(values)), ...);
  }

  // A statement with values that meets the end of the file quietly: false
  // when the file ends before all its values are found (the values taken
  // before the end are assigned, the statement as a whole is not complete);
  // text where a number is needed still ends the run.
  template <class... Ts>
  bool readUnlessEnd(std::string_view what, Ts&... values) {
    return readUpToEnd(what, values...) == static_cast<int>(sizeof...(Ts));
  }

  // The same, telling how many of the values were found before the end of
  // the file: 0 when none was left, all of them when the statement is
  // complete.
  template <class... Ts>
  int readUpToEnd(std::string_view what, Ts&... values) {
    Statement st(*this, what, true);
    int taken = 0;
    ((st.take(values), taken += st.ended() ? 0 : 1), ...);
    return taken;
  }

  // A statement reading one point of a measured curve or spectrum: its
  // values stand on one line (the first line after the last one consumed
  // that is not blank), and the rest of the line is a comment. A line that
  // ends after some of them, or a file that ends before them, ends the run.
  template <class... Ts>
  void readPoint(std::string_view what, Ts&... values) {
    Statement st(*this, what, false, sizeof...(Ts));
    (st.take(values), ...);
  }

  // The same, meeting the end of the file quietly: false when the file ends
  // before the point's line (a line that ends after some of its values
  // still ends the run).
  template <class... Ts>
  bool readPointUnlessEnd(std::string_view what, Ts&... values) {
    Statement st(*this, what, true, sizeof...(Ts));
    (st.take(values), ...);
    return !st.ended();
  }

  // A statement reading n values into p[0..n-1].
  template <class T>
  void readArray(std::string_view what, T* p, int n) {
    Statement st(*this, what);
    for (int i = 0; i < n; ++i) st.take(p[i]);
  }

  // Up to n values into p[0..n-1], as many to a line as stand there, until
  // the end of the file: the number read. Each line the values come from is
  // reported to `onLine` (a measured-data check) once, as it is begun.
  template <class T, class OnLine>
  int readSequence(std::string_view what, T* p, int n, OnLine onLine) {
    Statement st(*this, what, true);
    int found = 0, lastLine = 0;
    while (found < n) {
      st.take(p[found]);
      if (st.ended()) break;
      if (line_no_ != lastLine) onLine(*this);
      lastLine = line_no_;
      ++found;
    }
    return found;
  }

  // The numbers at the start of the line last consumed, up to the first
  // token that is not one: what a measured-data line holds.
  int valuesOnLine() const;
  // The numbers at the start of every line after the one last consumed, to
  // the end of the file, which this consumes.
  int valuesToEnd();
  // The lines after the one last consumed, to the end of the file, which
  // this consumes, that begin with at least `minValues` numbers (data lines
  // of a measured file): their count, and in `first` the number of the
  // from-th of them (0 when there are fewer).
  int dataLinesToEnd(int minValues, int& first, int from = 1);
  // The line last consumed, as a message quotes it.
  std::string quotedLine() const { return quotedText(line_); }
  // The last value read, as the file writes it ("1.0000001"): for a message
  // about a value whose printed form would hide why it is refused.
  const std::string& lastValue() const { return lastValue_; }

  FileName fixedName(std::string_view what);  // the first 32 characters of the next line
  FileName freeName(std::string_view what);   // the first word of the next line

  // A statement reading one integer that also reports a missing or empty
  // file end instead of throwing: true and the value, or false.
  bool tryReadInt(int& value);

  // A text added to the message of an end of file met where a value or a
  // line is needed: what made the reader expect more (a count given in
  // another file, the kind of model line 1 gave). Empty: none.
  void noteAtEnd(std::string text) { endNote_ = std::move(text); }

  // Ends the run with an InputError naming this file and the line last
  // consumed: for a value that was read but cannot be used (past a fixed
  // limit, or one a formula divides by).
  [[noreturn]] void fail(std::string_view what, std::string_view message) const;

  // The same error for a value a later phase finds unusable, after its file
  // is closed: the file's name and the line the value was read from.
  [[noreturn]] static void failAt(const std::string& file, int line, std::string_view what,
                                  std::string_view message);

 private:
  class Statement {
   public:
    // `pointValues`: the values of a point, which stand on one line (0: the
    // values may run on to the next lines).
    Statement(InputFile& f, std::string_view what, bool quietEnd = false, int pointValues = 0)
        : f_(f), what_(what), quietEnd_(quietEnd), pointValues_(pointValues) {}
    bool ended() const { return ended_; }
    void take(int& v);
    void take(short& v);
    void take(long long& v);
    void take(float& v);
    void take(double& v);
    void take(SingleField v);

   private:
    std::string token(const char* kind);
    void real(const std::string& t, double& v);  // a finite real, or the run ends
    void single(const std::string& t, double& v);  // a real within the single-precision range, or the run ends
    InputFile& f_;
    std::string_view what_;
    bool started_ = false;
    size_t pos_ = 0;
    bool quietEnd_ = false;  // the end of the file ends the statement instead of the run
    bool ended_ = false;
    int pointValues_ = 0;
    int taken_ = 0;  // the values taken so far
  };

  friend class DataLines;

  bool nextLine();  // false at end of file
  // The error of an end of file where `expected` is needed (the line past
  // the last one), with the note of noteAtEnd.
  [[noreturn]] void failAtEnd(std::string_view what, const std::string& expected);
  // The warning of a value of digits alone followed directly by a comma and
  // a digit, once per line; `at` is where the value ends in the line.
  void noteDecimalComma(size_t start, size_t at);

  std::FILE* f_ = nullptr;
  std::string name_;
  std::string line_;
  int line_no_ = 0;
  int warnedLine_ = 0;  // the last line that gave a decimal-comma warning
  std::vector<std::string>* heldWarnings_ = nullptr;  // set by a DataLines: the warnings wait for its verdict
  std::string endNote_;
  std::string lastValue_;
};

// The check of a measured curve or spectrum that a decimal comma split no
// value, made once the file's data lines are read:
//  - when most of them hold a decimal comma (a digit, a comma and a digit
//    within one number written without a point: "1,5", "2034,7"), the whole
//    file was written with decimal commas: the run ends with one message
//    naming the file and its first such line, and none of the per-line
//    warnings, which the file holds until then, is given;
//  - otherwise the held warnings are given, and the number of values most of
//    the data lines hold (at least two of them) is what a line holds; a line
//    with more (the values "7,420 109" are three) ends the run with a message
//    naming the file and the line. Lines with fewer values (a last line of
//    counts) are not judged.
// A file of points (`pointValues` numbers each, readPoint) says first what the
// line holds and what a point needs ("the line '0.680 347480 7' holds 3
// numbers (a point needs 2), the file's other lines 2"), then suggests a
// decimal comma when a comma of the line split what could be one number (a
// value of digits alone, a comma and digits: "3,5", not "1.410,65"), and
// otherwise to write the line as the others. A file of counts (0) does the
// same.
// Declared after the file, which it must not outlive; a run that ends while
// the file is read gives the held warnings before its message.
class DataLines {
 public:
  explicit DataLines(InputFile& f, int pointValues = 0);
  ~DataLines();
  DataLines(const DataLines&) = delete;
  DataLines& operator=(const DataLines&) = delete;

  void note(const InputFile& f);  // the line f consumed last
  void check(const std::string& file);

 private:
  struct Seen {
    int line;
    int values;
    std::string text;
    bool comma;  // a comma of the line split what could be one number
  };
  void release();  // gives the held warnings and stops holding them

  InputFile& file_;
  int pointValues_ = 0;
  std::vector<std::string> held_;
  static constexpr int MAXCOUNT = 64;
  int lines_[MAXCOUNT + 1] = {};  // data lines by their number of values
  Seen first_[MAXCOUNT + 1] = {}; // the first line with each number of values
  int commaLines_ = 0;            // data lines holding a decimal comma
  Seen firstComma_ = {};
};

// Number parsing shared with the reader: a whole token as a finite real
// (decimal or exponent notation, Fortran D exponents accepted) or as an
// integer truncated toward zero. False when the token is not a number or not
// a finite one (nan, inf, a value beyond the range of a double).
bool parseReal(std::string_view token, double& value);
bool parseInteger(std::string_view token, long long& value);

}  // namespace orv
