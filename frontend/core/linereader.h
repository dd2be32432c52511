// The one reader of every settings file the front-end reads back (option
// files, the model file, AXISF.INP, EXEC.INP and the files of the later
// commands). It reads a file the way the engines read the same lines, so the
// front-end and the engines never disagree about a file:
//
//  - Lines are read whole, whatever their length, and a trailing CR is
//    dropped first, so files written on Windows read alike.
//  - A value is the first number of its line; the rest of the line is
//    comment. A blank line before a value passes on to the next line.
//  - A line whose first word is not a number leaves its member unchanged and
//    is used up (the reading goes on with the next line).
//  - An integer member takes the integer part of a real ("12.0" is 12).
//  - A row of several values takes them in order from its first line on; a
//    line that runs short goes on on the next one. The first word that is
//    not a number stops the row: that member and the ones after it keep
//    their values and the line is used up.
//  - Numbers are separated by blanks, tabs or commas and parsed in the C
//    conventions (cformat.h).
//  - Names: `fixedName` is the first 32 characters of the line less
//    trailing blanks (the engines' fixed-field names); `firstWord` is the
//    first word, ended by a blank, tab, comma or slash and cut to 32
//    characters, quotes allowed (the engines' free names); `wholeLine` is the
//    line less trailing blanks; `line` is the line as it stands.
//
// A file that ends where a line is needed throws SettingsEnd, carrying the
// message the caller set for that place ("Invalid parameters file" unless
// told otherwise) and the number of the missing line. The commands turn it
// into the program's fatal end (endOnShortFile in ui.h).
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace orv::fe {

inline constexpr int kNameLength = 32;  // what the engines read of a file name

struct SettingsEnd {
  std::string message;  // first line of the fatal message
  std::string file;     // the file's name as it was opened
  int line = 0;         // the line that is missing
};

class LineReader {
 public:
  LineReader() = default;
  ~LineReader();
  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;

  // False when the file cannot be opened for reading.
  bool open(const std::filesystem::path& p);

  // The message of a SettingsEnd thrown from here on.
  void onEnd(std::string message) { endMessage_ = std::move(message); }

  // Consumes one line, whatever it holds (titles, blank lines).
  void skip();

  // One value line; false when its first word is not a number (member
  // unchanged).
  bool value(int& v);
  bool value(float& v);

  // One place of a row: an int, a float, or a number that is read and not
  // kept (a layer or row number).
  struct Slot {
    int* i = nullptr;
    float* f = nullptr;
    Slot(int& v) : i(&v) {}
    Slot(float& v) : f(&v) {}
    static Slot number() { return Slot(); }

   private:
    Slot() = default;
  };
  // A row of values; false when a word that is not a number stopped it.
  bool row(const std::vector<Slot>& slots);
  bool row(float* v, int n);
  bool row(int* v, int n);
  // A row led by a number that is not kept (a layer or row number), then n
  // values.
  bool numberedRow(float* v, int n);
  bool numberedRow(int* v, int n);
  // A row that stands on one line: false, and no member changed, when the
  // line does not begin with as many numbers as there are slots.
  bool lineRow(const std::vector<Slot>& slots);

  std::string fixedName();
  std::string firstWord();
  std::string wholeLine();
  std::string line();

  // Whether another line follows (a file that ends here throws at the next
  // read).
  bool hasLine();

  // "%2u" on a line of its own: the leading digits of the line's first word,
  // at most two; 0 when the line holds no number.
  int twoDigits();

  int linesRead() const { return lineNo_; }

 private:
  template <class T>
  bool take(bool numbered, T* v, int n);
  bool nextLine();  // false at the end of the file
  void needLine();  // nextLine or throw
  bool token(std::string_view& t);  // next token on the current line

  std::FILE* f_ = nullptr;
  std::string name_;
  std::string endMessage_ = "Invalid parameters file";
  std::string line_;
  size_t pos_ = 0;
  int lineNo_ = 0;
};

}  // namespace orv::fe
