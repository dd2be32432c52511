/*
 * Reads and writes the settings files in such a way that text the front-end has not taken in is
 * not replaced without a question. readSettingsFile runs the caller's reader, says what went wrong
 * and leaves a mark for the file: held, or unread from some line on. writeHeldSettingsOrSay builds
 * the new text, lets mayOverwrite weigh it against the mark and the file on disk, then writes and
 * marks the file as held. The marks and the running consents live in the view, keyed by path.
 * writeSettingsOrSay checks for finite values but asks nothing.
 */
#include "frontend/core/context.h"

#include <cstdio>
#include <vector>

#include "frontend/core/cformat.h"
#include "frontend/core/linereader.h"
#include "frontend/core/messages.h"

namespace orv::fe {

bool writeFile(const std::filesystem::path& p, std::string_view bytes) {
  std::FILE* f = std::fopen(p.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // fclose writes out what is still buffered, so a full disk may show only here. It stands first
  // in the condition because the file must be closed after a short write too. As "wb" empties the
  // file on opening, a failure can leave it cut short.
  return std::fclose(f) == 0 && ok;
}

bool writeFileOrSay(Context& c, const std::filesystem::path& p, std::string_view bytes) {
  if (writeFile(p, bytes)) return true;
  c.ui.message(cfmt(msg::kCannotWrite.data(), p.string().c_str()));
  return false;
}

bool copyFileOrSay(Context& c, const std::string& from, const std::string& to) {
  if (c.platform.copy(c.file(from), c.file(to))) return true;
  c.ui.message(cfmt(msg::kCannotCopy.data(), from.c_str(), to.c_str()));
  return false;
}

// An empty file gives an empty string; nullopt means that it could not be opened or read to its
// end.
std::optional<std::string> readFileBytes(const std::filesystem::path& p) {
  std::FILE* f = std::fopen(p.c_str(), "rb");
  if (!f) return std::nullopt;
  std::string bytes;
  char buffer[1 << 14];
  size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.append(buffer, n);
  const bool ok = !std::ferror(f);
  std::fclose(f);
  if (!ok) return std::nullopt;
  return bytes;
}

// A file that exists but cannot be read counts as different, so the user is asked about it.
bool mayReplace(Context& c, const std::string& name, std::string_view bytes) {
  const std::filesystem::path p = c.file(name);
  if (!c.platform.exists(p)) return true;
  const std::optional<std::string> held = readFileBytes(p);
  if (held && *held == bytes) return true;
  return c.ui.ask(cfmt(msg::kReplaceFile.data(), name.c_str()));
}

std::string notOpenedText(Context& c, const std::string& name, const std::string& shown) {
  std::error_code ec;
  const msg::Text why = std::filesystem::is_directory(c.file(name), ec) ? msg::kFileIsFolder : msg::kFileNotOpened;
  return cfmt(why.data(), shown.c_str());
}

// An early end, refused values and decimal commas are gathered into one message, in that order;
// with none of them nothing is shown.
void sayReading(Context& c, const LineReader& in, const SettingsEnd* end) {
  std::string text = end ? shortFileText(*end) : std::string();
  for (const std::string& r : in.refusals()) text += (text.empty() ? "" : "\n") + r;
  for (const std::string& r : in.decimalCommas()) text += (text.empty() ? "" : "\n") + r;
  if (!text.empty()) c.ui.message(text);
}

SettingsRead readSettingsFile(Context& c, const std::string& name, std::string_view missing,
                              const std::function<void(LineReader&)>& read) {
  LineReader in;
  if (!in.open(c.file(name))) {
    c.ui.message(missing);
    markUnread(c, name, 0, {});  // nothing of it is read
    return SettingsRead::Missing;
  }
  try {
    // The reader leaves by this exception in the middle of its work, so the values it stored
    // before stay where they are.
    read(in);
  } catch (const SettingsEnd& e) {
    sayReading(c, in, &e);
    markReading(c, name, in, &e);
    return SettingsRead::Ended;
  }
  sayReading(c, in, nullptr);
  markReading(c, name, in, nullptr);
  return SettingsRead::Whole;
}

namespace {

// The normal form gives "./NEXT.INP" and "NEXT.INP" one mark. It works on the text of the path
// alone and follows no links.
std::string markKey(Context& c, const std::string& name) { return c.file(name).lexically_normal().string(); }

// The lines of a text, without their line ends.
std::vector<std::string> linesOf(std::string_view text) {
  // A closing line end makes no extra line: "a\nb\n" and "a\nb" both give two. Dropping the '\r'
  // keeps a mere change of line ends from counting as a changed line.
  std::vector<std::string> lines;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string l(text.substr(pos, end - pos));
    if (!l.empty() && l.back() == '\r') l.pop_back();
    lines.push_back(std::move(l));
    pos = end + 1;
  }
  return lines;
}

// A line as a message shows it, and as two lines are compared: its words,
// one blank between them (the blanks and tabs of a layout hold no value).
std::string shownLine(const std::string& l) {
  // A blank is added only when another word follows, so those at either end vanish: " 1.5 \t Xini
  // " becomes "1.5 Xini".
  std::string t;
  bool blank = false;
  for (const char ch : l) {
    if (ch == ' ' || ch == '\t') {
      blank = !t.empty();
      continue;
    }
    if (blank) t += ' ';
    blank = false;
    t += ch;
  }
  return t;
}

// How a changed line is named: a line that begins with a number by that
// number (its value; the text after it is its comment), any other line by
// its words, at most 40 characters of them.
std::string lineValue(const std::string& words) {
  const std::string first = words.substr(0, words.find(' '));
  float v = 0;
  // A number too large for a float still names its line; only a first word that is no number leads
  // to the text, cut to 37 characters and three dots.
  if (!first.empty() && parseFloat(first, v) != FloatText::NotANumber) return first;
  return words.size() > 40 ? words.substr(0, 37) + "..." : words;
}

// The lines of `held` that `bytes` would change or remove: each whose value
// (or text) changes, named, at most `shown` of them, then how many more;
// then how many keep their value and change only the comment after it.
// Empty when the write changes no word of the file (only its layout, or
// lines added at its end).
std::string changedLines(std::string_view held, std::string_view bytes) {
  // Lines are paired by their position, not searched for. One line put in near the top therefore
  // makes those below it count as changed wherever their values differ from the line now in their
  // place.
  const std::vector<std::string> before = linesOf(held), after = linesOf(bytes);
  constexpr int shown = 24;  // what a message box shows on one screen
  std::string t;
  int named = 0, more = 0, comments = 0;
  for (size_t i = 0; i < before.size(); ++i) {
    const int line = static_cast<int>(i) + 1;
    const std::string was = shownLine(before[i]);
    const std::string becomes = i < after.size() ? shownLine(after[i]) : std::string();
    if (i < after.size() ? was == becomes : was.empty()) continue;  // a blank line removed holds nothing
    const std::string wasValue = lineValue(was), value = lineValue(becomes);
    float a = 0, b = 0;
    // Values are compared as floats, so "1.0" becoming "1.000000" is not listed as a change but
    // counted with the comments.
    const bool sameNumber = parseFloat(wasValue, a) == FloatText::Value && parseFloat(value, b) == FloatText::Value && a == b;
    if (i < after.size() && (wasValue == value || sameNumber)) {
      ++comments;
      continue;
    }
    // The loop goes on past the limit so that `more` ends up as the full number of lines left out.
    if (named == shown) {
      ++more;
      continue;
    }
    ++named;
    t += "\n" + (i < after.size() ? cfmt(msg::kOverwriteLineChanged.data(), line, wasValue.c_str(), value.c_str())
                                   : cfmt(msg::kOverwriteLineRemoved.data(), line, wasValue.c_str()));
  }
  if (more > 0) t += "\n" + cfmt(msg::kOverwriteMoreLines.data(), more);
  if (comments > 0) t += "\n" + cfmt(msg::kOverwriteComments.data(), comments);
  return t;
}

}  // namespace

void markHeld(Context& c, const std::string& name) { c.view.m_fileMarks.marks[markKey(c, name)] = {true, 0, {}}; }

void markUnread(Context& c, const std::string& name, int line, std::string why) {
  c.view.m_fileMarks.marks[markKey(c, name)] = {false, line, std::move(why)};
}

// An unread place recorded by the reader comes first, and it can exist without an early end:
// readCalcInput returns normally after a refused ICORR, yet the pairs after it were not taken, so
// the file must not be marked as held.
void markReading(Context& c, const std::string& name, const LineReader& in, const SettingsEnd* end) {
  const LineReader::Unread& unread = in.leftUnread();
  if (unread.line > 0)
    markUnread(c, name, unread.line, unread.why);
  else if (end)
    markUnread(c, name, end->line, cfmt(msg::kFileEndsBefore.data(), end->file.c_str(), end->line,
                                        end->expected.c_str(), "") + ".");
  else
    markHeld(c, name);
}

// True means that the write may go ahead. The cheap grounds for it come first, and the file is
// read and compared only when neither a consent nor a held mark settles the matter; the user is
// asked last, and only when some word would change.
bool mayOverwrite(Context& c, const std::string& name, std::string_view bytes) {
  const FileMarks& marks = c.view.m_fileMarks;
  const std::string key = markKey(c, name);
  if (marks.consented.count(key) > 0) return true;
  const auto mark = marks.marks.find(key);
  if (mark != marks.marks.end() && mark->second.held) return true;
  const std::filesystem::path p = c.file(name);
  std::error_code ec;
  if (!std::filesystem::is_regular_file(p, ec)) return true;  // nothing of the user's to replace
  const std::optional<std::string> held = readFileBytes(p);
  if (!held) return true;  // it cannot be read: the write says what becomes of it
  const std::string changes = changedLines(*held, bytes);
  if (changes.empty()) return true;  // every word of the file stays
  std::string text;
  if (mark == marks.marks.end() || mark->second.line == 0)
    text = cfmt(msg::kOverwriteNotRead.data(), name.c_str());
  else
    text = cfmt(msg::kOverwriteUnread.data(), name.c_str(), mark->second.line) + "\n" + mark->second.why;
  text += "\n" + cfmt(msg::kOverwriteChanges.data(), name.c_str()) + changes;
  text += "\n" + cfmt(msg::kOverwriteQuestion.data(), name.c_str());
  return c.ui.ask(text);
}

std::optional<FileMark> fileMark(Context& c, const std::string& name) {
  const auto& marks = c.view.m_fileMarks.marks;
  const auto mark = marks.find(markKey(c, name));
  if (mark == marks.end()) return std::nullopt;
  return mark->second;
}

// Takes what fileMark returned earlier. An empty value erases the mark, so a file that had none is
// again without one.
void restoreFileMark(Context& c, const std::string& name, const std::optional<FileMark>& mark) {
  if (mark)
    c.view.m_fileMarks.marks[markKey(c, name)] = *mark;
  else
    c.view.m_fileMarks.marks.erase(markKey(c, name));
}

// insert reports whether the key was new, and only new keys are remembered. A Consent made inside
// another for the same file thus does not withdraw the outer one when it ends.
Consent::Consent(Context& c, const std::vector<std::string>& names) : c_(c) {
  for (const std::string& name : names)
    if (c.view.m_fileMarks.consented.insert(markKey(c, name)).second) keys_.push_back(markKey(c, name));
}

Consent::~Consent() {
  for (const std::string& key : keys_) c_.view.m_fileMarks.consented.erase(key);
}

bool writeHeldSettingsOrSay(Context& c, const std::string& name, const std::function<std::string()>& make) {
  const std::optional<std::string> text = finiteText(c, name, make);
  // The order matters: the text must be finite before the user is asked, and the answer must come
  // before the file is opened, which empties it. The mark is set after a successful write;
  // otherwise the earlier one stays.
  if (!text || !mayOverwrite(c, name, *text) || !writeFileOrSay(c, c.file(name), *text)) return false;
  markHeld(c, name);
  return true;
}

std::optional<std::string> finiteText(Context& c, const std::string& name, const std::function<std::string()>& make) {
  // The counter has to exist before make runs, since it counts only while it lives.
  NonFiniteCount count;
  std::string text = make();
  if (count.values() == 0) return text;
  c.ui.message(cfmt(msg::kNotWrittenNotFinite.data(), name.c_str()));
  return std::nullopt;
}

bool writeSettingsOrSay(Context& c, const std::string& name, const std::function<std::string()>& make) {
  const std::optional<std::string> text = finiteText(c, name, make);
  return text && writeFileOrSay(c, c.file(name), *text);
}

std::string engineNotFoundText(Context& c, const std::string& name, std::string_view first,
                               const std::string& shown) {
  const std::filesystem::path workDir = c.view.m_dlgDirectory.m_dir;
  return std::string(first) + "\n" +
         cfmt(msg::kEngineLookedFor.data(), (shown.empty() ? name : shown).c_str(),
              c.platform.engineSearch(name, workDir).c_str());
}

void makeWorkDirCurrent(Context& c) { c.platform.setCurrentDir(c.view.m_dlgDirectory.m_dir); }

void EditFileAndWait(Context& c, const std::string& name) {
  c.platform.editAndWait(c.file(name));
  // Set again after the edit, so that relative paths start from the working directory whatever
  // happened to the current one meanwhile.
  makeWorkDirCurrent(c);
}

}  // namespace orv::fe
