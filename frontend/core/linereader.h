// The one reader of every settings file the front-end reads back (option
// files, the model file, AXISF.INP, EXEC.INP and the files of the later
// commands). It reads a file the way the engines read the same lines, so the
// front-end and the engines never disagree about a file:
//
//  - Lines are read whole, whatever their length, and a trailing CR is
//    dropped first, so files written on Windows read alike. One UTF-8
//    byte-order mark at the start of the file is no part of its first line
//    (some editors write one).
//  - A value is the first number of its line; the rest of the line is
//    comment. A blank line before a value passes on to the next line.
//  - A line whose first word is not a number leaves its member unchanged and
//    is used up (the reading goes on with the next line), and the word is
//    noted as a refusal, in a whole-number field (an int member, or the
//    number that leads a numbered row) as in a decimal one: the engines
//    refuse it there too. "nan", "inf" and a value too small for a double
//    (1e-999) are words here.
//  - A whole-number field takes a whole number written with a point or an
//    exponent ("12.0", "1.2E1" are 12), and a number with a fraction by its
//    integer part toward zero ("3.7" is 3), as the engines take the lines
//    they read; a reader of a file that only the front-end reads and writes
//    refuses the fraction instead (refuseFractions). A number whose integer
//    part lies beyond an int (99999999999, 1e39) is refused.
//  - A row of several values takes them in order from its first line on; a
//    line that runs short goes on on the next one. The first word that is
//    not a number stops the row: that member and the ones after it keep
//    their values and the line is used up; it is noted, but where it stands
//    after the values the engines read of that row (its label).
//  - A whole-number field that the front-end writes back without a sign
//    ("%u": a count, a flag, a kind; Slot::unsignedInt, unsignedValue)
//    refuses a number below 0, which it would write as 4294967294.
//  - Numbers are separated by blanks, tabs or commas and parsed in the C
//    conventions (cformat.h). So a decimal comma splits a number ("36,0000"
//    is 36 and 0), as in the engines; where a value taken is followed
//    directly by a comma and a digit, the reader notes it as the engines
//    warn of it, once per line (decimalCommas()).
//  - A number beyond the range of a float member (1e39) is refused as the
//    engines refuse it. A refused value leaves its member as it was and the
//    line (or the row) stops there as at a word, and the refusal is noted
//    with the file, the line, the text and what keeps its value
//    (refusals()), for the caller to say.
//  - A refusal that leaves more than its own value unread (a refused cell
//    stopping a row of several values, a refused count whose list is not
//    read) marks the reading: `leftUnread()` gives the first such line and
//    the refusal's text, for the caller to know that the file holds values
//    the window did not read. A row does it by itself; a caller whose
//    refused count leaves a list unread says it (leaveUnread). A refused
//    value alone on its line does not: only that value keeps its own.
//  - Names: `fixedName` is the first 32 characters of the line less
//    trailing blanks (the engines' fixed-field names); `firstWord` is the
//    first word, ended by a blank, tab, comma or slash and cut to 32
//    characters, quotes allowed (the engines' free names); `wholeLine` is the
//    line less trailing blanks; `line` is the line as it stands.
//
// Every read names what it reads (`what`: "SD", "the line of layer 2"), for
// the messages. A file that ends where a line is needed throws SettingsEnd,
// carrying the message the caller set for that place ("Invalid parameters
// file" unless told otherwise), the number of the missing line and what was
// expected there. The members read before it keep what was read; the caller
// says the end (readSettingsFile in context.h) and the program goes on.
//
// readText gives the text of the other files the front-end reads (results,
// measured curves and spectra) by the same rule for a byte-order mark.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/core/cformat.h"

namespace orv::fe {

inline constexpr int kNameLength = 32;  // what the engines read of a file name

// The UTF-8 byte-order mark, and a text less one at its start.
inline constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
std::string_view withoutByteOrderMark(std::string_view text);

// The text of a file less a leading byte-order mark; nothing for a folder or
// a file that cannot be read.
std::optional<std::string> readText(const std::filesystem::path& p);

struct SettingsEnd {
  std::string message;   // first line of the message ("Invalid parameters file", or a place's own)
  std::string file;      // the file as the messages name it
  int line = 0;          // the line that is missing
  std::string expected;  // what was to be read there
  std::string note;      // why it was expected, when another file decided it (noteAtEnd)
};

// The message of a file that ends early: the message for that place
// ("Invalid parameters file", or a model-file variant), then the file, the
// line that is missing and what was expected there, and (`taken`) that what
// stands before it is taken.
std::string shortFileText(const SettingsEnd& e, bool taken = true);

class LineReader {
 public:
  LineReader() = default;
  ~LineReader();
  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;

  // False when the file cannot be opened for reading.
  bool open(const std::filesystem::path& p);

  // How the messages name the file (its name unless set): "film.inf (named
  // in FILEM.INP, line 1)".
  void nameAs(std::string shown) { name_ = std::move(shown); }
  const std::string& shownName() const { return name_; }

  // The message of a SettingsEnd thrown from here on.
  void onEnd(std::string message) { endMessage_ = std::move(message); }
  // A text that a SettingsEnd thrown from here on carries as its note.
  void noteAtEnd(std::string note) { endNote_ = std::move(note); }
  // From here on a number with a fraction in a whole-number field ("1.5")
  // is refused and noted, for a file that only the front-end reads and
  // writes (it writes its whole numbers with "%u"): no engine's convention
  // gives the fraction a meaning there. A whole number written with a point
  // ("1.0") is still taken.
  void refuseFractions() { fractions_ = Fractions::Refused; }

  // Consumes one line, whatever it holds (titles, blank lines).
  void skip(std::string_view what = {});

  // One value line; false, the member unchanged, when its first word is not
  // taken: not a number, a number beyond the range of the member, or a
  // fraction refused in a whole-number field (noted as the rules above say).
  bool value(int& v, std::string_view what = {});
  bool value(float& v, std::string_view what = {});
  // One value line of a whole number that the front-end writes with "%u":
  // a number below 0 is refused too.
  bool unsignedValue(int& v, std::string_view what = {});

  // One place of a row: an int, a float, or a number that is read and not
  // kept (a layer or row number).
  struct Slot {
    int* i = nullptr;
    float* f = nullptr;
    bool notBelowZero = false;  // a whole number written back with "%u"
    Slot(int& v) : i(&v) {}
    Slot(float& v) : f(&v) {}
    static Slot number() { return Slot(); }
    static Slot unsignedInt(int& v) {
      Slot s(v);
      s.notBelowZero = true;
      return s;
    }

   private:
    Slot() = default;
  };
  // A row of values; false when a refused word stopped it. Of a row whose
  // engines read only its first `needed` slots (the weights and hyperfine
  // lines of the model file, NM values), a word after them is the line's
  // label: it ends the row as comment, without a note, and the members after
  // it keep their values.
  bool row(const std::vector<Slot>& slots, std::string_view what = {}, size_t needed = SIZE_MAX);
  bool row(float* v, int n, std::string_view what = {});
  bool row(int* v, int n, std::string_view what = {});
  // A row led by a number that is not kept (a layer or row number), then n
  // values.
  bool numberedRow(float* v, int n, std::string_view what = {});
  bool numberedRow(int* v, int n, std::string_view what = {});
  // A row that stands on one line: false, and no member changed, when the
  // line does not begin with as many numbers as there are slots.
  bool lineRow(const std::vector<Slot>& slots, std::string_view what = {});

  std::string fixedName(std::string_view what = {});
  std::string firstWord(std::string_view what = {});
  std::string wholeLine(std::string_view what = {});
  std::string line(std::string_view what = {});

  // Whether another line follows (a file that ends here throws at the next
  // read).
  bool hasLine();

  // "%2u" on a line of its own: the leading digits of the line's first word,
  // at most two; 0 when the line holds no number.
  int twoDigits(std::string_view what = {});

  int linesRead() const { return lineNo_; }

  // The values refused so far, one text each: the file, the line, the text
  // of the value and what it was read for.
  const std::vector<std::string>& refusals() const { return refusals_; }
  // Where the reading first left values unread past a refusal (line 0:
  // nowhere), and the refusal's text.
  struct Unread {
    int line = 0;
    std::string why;
  };
  const Unread& leftUnread() const { return unread_; }
  // The last refusal noted left more than its own value unread (a refused
  // count whose list is not read); nothing when no refusal was noted.
  void leaveUnread();
  // The same for a value the caller refused by its own rule (`why`: its
  // message), on the line just read.
  void leaveUnread(std::string why);

  // The decimal commas met so far, one text each: the file, the line and
  // the text that is read as two values (the engines' warning).
  const std::vector<std::string>& decimalCommas() const { return commas_; }
  // Whether the last refusal noted was of a word that is no number ("abc",
  // "nan", "1e-999"), not of a number the field cannot hold: for the readers
  // whose own message tells what their line needs.
  bool lastRefusalIsWord() const { return lastIsWord_; }

 private:
  template <class T>
  bool take(bool numbered, T* v, int n, std::string_view what);
  bool nextLine();                      // false at the end of the file
  void needLine(std::string_view what);  // nextLine or throw
  bool token(std::string_view& t);       // next token on the current line
  // A float of a row: false at a word or at a number beyond a float (noted).
  bool takeFloat(std::string_view t, float& v, std::string_view what, bool single);
  // A whole number of a row: false, noted, at anything but a whole number
  // within an int (a fraction taken or refused as `fractions_` says), and
  // below 0 where `notBelowZero`.
  bool takeWhole(std::string_view t, int& v, std::string_view what, bool single, bool notBelowZero = false);
  // Notes a comma right after the token that ends at pos_ and before a
  // digit, once per line.
  void noteDecimalComma(size_t start);
  // Notes a refusal (cfmt with `format`: the file, the line, the text, what).
  void refuse(std::string_view format, std::string_view t, std::string_view what, bool word);

  std::FILE* f_ = nullptr;
  std::string name_;
  std::string endMessage_ = "Invalid parameters file";
  std::string endNote_;
  Fractions fractions_ = Fractions::Truncated;
  bool lastIsWord_ = false;
  std::string line_;
  size_t pos_ = 0;
  int lineNo_ = 0;
  std::vector<std::string> refusals_;
  Unread unread_;
  std::vector<std::string> commas_;
  int commaLine_ = 0;  // the last line with a decimal comma noted
};

}  // namespace orv::fe
