/*
 * Reads settings files a line at a time and turns each line into numbers or names, noting a value
 * it cannot take instead of throwing. open() resets the per-file state; the value, row and name
 * reads then fetch a fresh line through needLine(), which throws SettingsEnd at the end of the
 * file. Values and rows cut that line into tokens, and takeFloat() and takeWhole() store the
 * number or note a refusal. Refusals, comma warnings and the first unread place stay in the reader
 * until the next open(), so a caller can collect them after its reads.
 */
#include "frontend/core/linereader.h"

#include <utility>

#include "frontend/core/cformat.h"
#include "frontend/core/context.h"
#include "frontend/core/messages.h"

namespace orv::fe {

namespace {

bool isSeparator(char c) { return c == ' ' || c == '\t' || c == ','; }

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Only spaces go, not tabs. A string of nothing but spaces gives npos and is erased from 0, so it
// comes back empty.
std::string trimBlanks(std::string s) {
  const size_t end = s.find_last_not_of(' ');
  s.erase(end == std::string::npos ? 0 : end + 1);
  return s;
}

// What a read names when its caller gave nothing.
std::string_view orDefault(std::string_view what, std::string_view otherwise) {
  return what.empty() ? otherwise : what;
}

}  // namespace

std::string_view withoutByteOrderMark(std::string_view text) {
  if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) text.remove_prefix(kByteOrderMark.size());
  return text;
}

std::optional<std::string> readText(const std::filesystem::path& p) {
  std::error_code ec;
  if (std::filesystem::is_directory(p, ec)) return std::nullopt;
  std::optional<std::string> bytes = readFileBytes(p);
  // The two sizes differ by 3 when a mark was found and by 0 otherwise, so the same erase serves
  // both cases.
  if (bytes) bytes->erase(0, bytes->size() - withoutByteOrderMark(*bytes).size());
  return bytes;
}

std::string shortFileText(const SettingsEnd& e, bool taken) {
  const std::string note = e.note.empty() ? std::string() : " (" + e.note + ")";
  // kEndTaken brings its own colon and full stop, so the plain "." closes the sentence only when
  // `taken` is false.
  return e.message + "\n" +
         cfmt(msg::kFileEndsBefore.data(), e.file.c_str(), e.line, e.expected.c_str(), note.c_str()) +
         std::string(taken ? msg::kEndTaken : msg::Text("."));
}

LineReader::~LineReader() {
  if (f_) std::fclose(f_);
}

// Call nameAs() and refuseFractions() after this, since it puts back the file's own name and
// truncation. The texts of onEnd() and noteAtEnd() carry over from one file to the next.
bool LineReader::open(const std::filesystem::path& p) {
  if (f_) std::fclose(f_);
  f_ = nullptr;
  std::error_code ec;
  // On some platforms fopen succeeds on a folder and only the reads fail, so folders are ruled out
  // first. The error_code overload keeps a failed check from throwing.
  if (!std::filesystem::is_directory(p, ec)) f_ = std::fopen(p.c_str(), "rb");
  name_ = p.filename().string();
  line_.clear();
  pos_ = 0;
  lineNo_ = 0;
  refusals_.clear();
  unread_ = {};
  commas_.clear();
  commaLine_ = 0;
  fractions_ = Fractions::Truncated;
  lastIsWord_ = false;
  return f_ != nullptr;
}

bool LineReader::nextLine() {
  line_.clear();
  pos_ = 0;
  if (!f_) return false;
  int c;
  bool any = false;
  while ((c = std::fgetc(f_)) != EOF) {
    any = true;
    if (c == '\n') break;
    line_.push_back(static_cast<char>(c));
  }
  // A last line without a newline still counts, while a newline that ends the file starts no
  // further line. lineNo_ does not move at the end, so needLine() can report lineNo_ + 1 as the
  // missing line.
  if (!any) return false;
  if (!line_.empty() && line_.back() == '\r') line_.pop_back();
  // Taken off the line, not the stream: the same on a pipe as on a file.
  if (lineNo_ == 0) line_.erase(0, line_.size() - withoutByteOrderMark(line_).size());
  ++lineNo_;
  return true;
}

void LineReader::needLine(std::string_view what) {
  if (!nextLine()) throw SettingsEnd{endMessage_, name_, lineNo_ + 1, std::string(orDefault(what, "a line")), endNote_};
}

void LineReader::refuse(std::string_view format, std::string_view t, std::string_view what, bool word) {
  // A string_view need not end in a null, so each text is copied into a string before its pointer
  // goes to cfmt.
  refusals_.push_back(cfmt(std::string(format).c_str(), name_.c_str(), lineNo_, std::string(t).c_str(),
                           std::string(orDefault(what, "the value")).c_str()));
  lastIsWord_ = word;
}

// v is written only for a value in range. `single` picks the message: one value keeps its value, a
// row keeps its values from there on.
bool LineReader::takeFloat(std::string_view t, float& v, std::string_view what, bool single) {
  float f = 0;
  switch (parseFloat(t, f)) {
    case FloatText::Value:
      v = f;
      return true;
    case FloatText::BeyondRange:
      refuse(single ? msg::kBeyondSingle : msg::kBeyondSingleRow, t, what, false);
      return false;
    case FloatText::NotANumber:
      refuse(single ? msg::kNotANumber : msg::kNotANumberRow, t, what, true);
      return false;
  }
  return false;
}

bool LineReader::takeWhole(std::string_view t, int& v, std::string_view what, bool single, bool notBelowZero) {
  int w = 0;
  switch (parseWhole(t, w, fractions_)) {
    case WholeText::Value:
      // The test is on the number parseWhole() gives, before v is touched, so a refused negative
      // leaves the member as it was.
      if (notBelowZero && w < 0) {
        refuse(single ? msg::kBelowZero : msg::kBelowZeroRow, t, what, false);
        return false;
      }
      v = w;
      return true;
    case WholeText::Fraction:
      refuse(single ? msg::kNotWhole : msg::kNotWholeRow, t, what, false);
      return false;
    case WholeText::BeyondRange:
      refuse(single ? msg::kBeyondInteger : msg::kBeyondIntegerRow, t, what, false);
      return false;
    case WholeText::NotANumber:
      refuse(single ? msg::kNotANumber : msg::kNotANumberRow, t, what, true);
      return false;
  }
  return false;
}

void LineReader::noteDecimalComma(size_t start) {
  // The engines' rule: a value followed directly by a comma and a digit,
  // where the value ends in a digit or a point (not a word).
  const std::string& l = line_;
  const size_t at = pos_;
  // An empty token is turned away here, which is what lets l[at - 1] be read below.
  if (at == start || commaLine_ == lineNo_) return;
  if (!(at + 1 < l.size() && l[at] == ',' && isDigit(l[at + 1]))) return;
  if (!(isDigit(l[at - 1]) || l[at - 1] == '.')) return;
  // For "36,0000" the token ends at 2 and `end` runs from 3 to 7, so the text quoted is the whole
  // "36,0000".
  size_t end = at + 1;
  while (end < l.size() && isDigit(l[end])) ++end;
  commaLine_ = lineNo_;
  commas_.push_back(cfmt(msg::kDecimalComma.data(), name_.c_str(), lineNo_, l.substr(start, end - start).c_str()));
  // The values of the line are shifted: the window does not hold what the
  // user wrote there, and a rewrite would drop the comma unasked.
  leaveUnread(commas_.back());
}

// The token is a view into line_ and holds only until the next line is read. Separators in a run
// count as one, so "1,,2" gives 1 and 2 with no empty value between.
bool LineReader::token(std::string_view& t) {
  while (pos_ < line_.size() && isSeparator(line_[pos_])) ++pos_;
  if (pos_ >= line_.size()) return false;
  const size_t start = pos_;
  while (pos_ < line_.size() && !isSeparator(line_[pos_])) ++pos_;
  t = std::string_view(line_).substr(start, pos_ - start);
  noteDecimalComma(start);
  return true;
}

void LineReader::skip(std::string_view what) { needLine(what); }

bool LineReader::row(const std::vector<Slot>& slots, std::string_view what, size_t needed) {
  // A row starts on a fresh line; what is left of the line it ends on is
  // comment.
  needLine(what);
  // k advances only when a slot is filled, so a row of three finds "1 2" on one line and its third
  // value on the next. If the file ends in between, needLine() throws and the slots already filled
  // keep their new values.
  for (size_t k = 0; k < slots.size();) {
    std::string_view t;
    if (!token(t)) {
      needLine(what);  // the line ran short, or was blank: the row goes on on the next one
      continue;
    }
    // A refused word leaves its member, and the ones after it, as they are.
    const Slot& s = slots[k];
    float unused = 0;
    // Only a word counts as the label; a number beyond the range of a float goes on to be refused
    // and noted.
    if (k >= needed && parseFloat(t, unused) == FloatText::NotANumber) return true;  // the label
    const bool single = slots.size() == 1;
    int number = 0;  // a leading number that is not kept
    // The count is compared after the failure, so that leaveUnread() cannot pick up an older
    // refusal.
    const size_t noted = refusals_.size();
    if (s.f ? !takeFloat(t, *s.f, what, single)
            : !takeWhole(t, s.i ? *s.i : number, what, single, s.notBelowZero)) {
      // A refused cell of a row of several leaves the row unread.
      if (!single && refusals_.size() > noted) leaveUnread();
      return false;
    }
    ++k;
  }
  return true;
}

bool LineReader::lineRow(const std::vector<Slot>& slots, std::string_view what) {
  needLine(what);
  // Everything is parsed before anything is stored.
  struct Parsed {
    int i = 0;
    float f = 0;
  };
  std::vector<Parsed> parsed(slots.size());
  for (size_t k = 0; k < slots.size(); ++k) {
    std::string_view t;
    // A line that runs short fails here without a note, where row() would go on to the next line.
    if (!token(t)) return false;
    Parsed& p = parsed[k];
    const size_t noted = refusals_.size();
    if (slots[k].f ? !takeFloat(t, p.f, what, false) : !takeWhole(t, p.i, what, false, slots[k].notBelowZero)) {
      if (refusals_.size() > noted) leaveUnread();  // nothing of the line is taken
      return false;
    }
  }
  // Reached only when every slot has parsed: "1 2 abc" for three slots changes none of them. A
  // slot made by Slot::number() has neither pointer, so its number is dropped.
  for (size_t k = 0; k < slots.size(); ++k) {
    if (slots[k].i) *slots[k].i = parsed[k].i;
    if (slots[k].f) *slots[k].f = parsed[k].f;
  }
  return true;
}

template <class T>
bool LineReader::take(bool numbered, T* v, int n, std::string_view what) {
  std::vector<Slot> slots;
  if (numbered) slots.push_back(Slot::number());
  // The type of v[k] picks the int or float constructor of Slot, which keeps a pointer into the
  // caller's array for row() to fill.
  for (int k = 0; k < n; ++k) slots.emplace_back(v[k]);
  return row(slots, what);
}

void LineReader::leaveUnread() {
  if (!refusals_.empty()) leaveUnread(refusals_.back());
}

void LineReader::leaveUnread(std::string why) {
  if (unread_.line == 0) unread_ = {lineNo_, std::move(why)};
}

bool LineReader::value(int& v, std::string_view what) { return row({Slot(v)}, what); }
bool LineReader::value(float& v, std::string_view what) { return row({Slot(v)}, what); }
bool LineReader::unsignedValue(int& v, std::string_view what) { return row({Slot::unsignedInt(v)}, what); }
bool LineReader::row(float* v, int n, std::string_view what) { return take(false, v, n, what); }
bool LineReader::row(int* v, int n, std::string_view what) { return take(false, v, n, what); }
bool LineReader::numberedRow(float* v, int n, std::string_view what) { return take(true, v, n, what); }
bool LineReader::numberedRow(int* v, int n, std::string_view what) { return take(true, v, n, what); }

std::string LineReader::fixedName(std::string_view what) {
  needLine(what);
  // The cut comes before the trim, so the 32 characters include any leading blanks, which stay in
  // the name.
  return trimBlanks(line_.substr(0, kNameLength));
}

std::string LineReader::firstWord(std::string_view what) {
  for (;;) {
    needLine(what);
    size_t i = 0;
    while (i < line_.size() && isSeparator(line_[i])) ++i;
    if (i == line_.size()) continue;  // a blank line supplies no name
    std::string name;
    const char q = line_[i];
    // Inside quotes, blanks, commas and slashes belong to the name, which runs to the same quote
    // mark or the end of the line.
    if (q == '\'' || q == '"') {
      ++i;
      while (i < line_.size() && line_[i] != q) name.push_back(line_[i++]);
    } else {
      while (i < line_.size() && !isSeparator(line_[i]) && line_[i] != '/') name.push_back(line_[i++]);
    }
    if (name.size() > static_cast<size_t>(kNameLength)) name.resize(kNameLength);
    return name;
  }
}

std::string LineReader::wholeLine(std::string_view what) {
  needLine(what);
  return trimBlanks(line_);
}

std::string LineReader::line(std::string_view what) {
  needLine(what);
  return line_;
}

bool LineReader::hasLine() {
  if (!f_) return false;
  const int c = std::fgetc(f_);
  if (c == EOF) return false;
  // The byte goes back so that the next read sees the line whole, and lineNo_ stays as it is.
  std::ungetc(c, f_);
  return true;
}

int LineReader::twoDigits(std::string_view what) {
  needLine(what);
  size_t i = 0;
  while (i < line_.size() && isSeparator(line_[i])) ++i;
  int v = 0;
  // "123" gives 12, "7x" gives 7 and "abc" gives 0. A blank line also gives 0 and is used up,
  // unlike in firstWord(), which reads on.
  for (int d = 0; d < 2 && i < line_.size() && line_[i] >= '0' && line_[i] <= '9'; ++d, ++i) v = v * 10 + (line_[i] - '0');
  return v;
}

}  // namespace orv::fe
