/*
 * Collects what a load lost as ready-worded lines and says them together at the end. The methods
 * for curves, profiles and merits choose a message from what the file reader noted in Unread and
 * pass it to add(), which drops repeats. Losses and notes are kept apart because say() puts both
 * on the status bar, but only losses open the message box.
 */
#include "frontend/runs/loadreport.h"

#include "frontend/core/cformat.h"

#include <algorithm>

namespace orv::fe {

void LoadReport::add(std::string line) {
  if (std::find(lines_.begin(), lines_.end(), line) == lines_.end()) lines_.push_back(std::move(line));
}

void LoadReport::missingResult(Context& c, msg::Text text, const std::string& file) {
  add(std::string(text) + "\n" + notOpenedText(c, file, file));
}

void LoadReport::note(std::string text) {
  if (std::find(notes_.begin(), notes_.end(), text) == notes_.end()) notes_.push_back(std::move(text));
}

void LoadReport::curve(const std::string& file, const Unread& u, int drawn) {
  const char* lines = u.lines == 1 ? "line" : "lines";
  // The line began with numbers but had too few. "0.5 1.2 abc" is described as 2 numbers, then
  // "abc", which is not a number; "0.5 1.2" just as 2 numbers, since firstWord is empty when the
  // line simply ended.
  if (u.lines > 0 && u.firstNumbers > 0) {
    // What the line holds: its numbers, and the word that ends them.
    std::string holds = cfmt("%d number%s", u.firstNumbers, u.firstNumbers == 1 ? "" : "s");
    if (!u.firstWord.empty()) {
      float v = 0;
      // Parsed again only to tell the two refusals apart: 1e39 is a number but too large for a
      // float, "abc" is none.
      const bool huge = parseFloat(u.firstWord, v) == FloatText::BeyondRange;
      holds += ", then \"" + u.firstWord + "\", which is " +
               (huge ? "beyond the range of a single-precision number" : "not a number");
    }
    add(cfmt(msg::kUnreadPartLine.data(), file.c_str(), u.firstLine, u.firstText.c_str(), holds.c_str(), u.needs,
             u.lines, lines, drawn));
  } else if (u.lines > 0) {
    add(cfmt(msg::kUnreadLines.data(), file.c_str(), u.firstLine, u.firstText.c_str(), u.lines, lines, drawn));
  } else if (drawn == 0) {
    add(cfmt(msg::kEmptyCurve.data(), file.c_str()));
  }
}

void LoadReport::againstMeasured(const std::string& file, const Unread& u, int drawn, int measured,
                                 const std::string& measuredFile) {
  // Must come first: with no point drawn, curve() has already reported the loss, and the check
  // below adds nothing.
  curve(file, u, drawn);
  // One line per measured point: a file of fewer lines was cut short.
  if (drawn == 0 || u.lastLine >= measured) return;
  // The comparison uses the last line that holds anything, not the points drawn, so an unreadable
  // line in the middle does not count as missing. With 200 measured points and a last line of 150,
  // 50 are said to be missing.
  add(cfmt(msg::kShortCurve.data(), file.c_str(), u.lastLine, measured, measuredFile.c_str(), measured - u.lastLine));
}

void LoadReport::profile(const std::string& file, const Unread& u, int drawn, int given) {
  if (!u.any()) return;
  // With no point drawn and no positive count, reading stopped within the header, so the messages
  // that quote drawn and given points would have nothing to quote.
  const bool header = drawn == 0 && given <= 0;
  if (u.lines > 0) {
    // A word that is a number, beyond a float, is said as the settings
    // readers say it.
    float v = 0;
    const bool huge = parseFloat(u.firstText, v) == FloatText::BeyondRange;
    if (header)
      add(cfmt((huge ? msg::kBeyondSingleHeader : msg::kUnreadHeader).data(), file.c_str(), u.firstLine,
               u.firstText.c_str()));
    else
      add(cfmt((huge ? msg::kBeyondSingleWord : msg::kUnreadWord).data(), file.c_str(), u.firstLine,
               u.firstText.c_str(), drawn, given));
  } else if (header) {
    add(cfmt(msg::kNoHeader.data(), file.c_str()));
  } else {
    add(cfmt(msg::kShortProfile.data(), file.c_str(), u.lastLine, drawn, given));
  }
}

void LoadReport::merit(const std::string& file, const Unread& u, int found, int needed, const char* merit) {
  // Unreadable lines do not matter once enough numbers were found, as the merit can then be shown.
  if (found >= needed) return;
  if (u.lines > 0)
    add(cfmt(msg::kUnreadMerit.data(), file.c_str(), u.firstLine, u.firstText.c_str(), merit));
  else
    add(cfmt(msg::kNoMerit.data(), file.c_str(), merit));
}

void LoadReport::staleMerit(const std::string& file, const char* merit) {
  add(cfmt(msg::kStaleMerit.data(), file.c_str(), merit));
}

std::string LoadReport::text() const {
  std::string t;
  for (const std::string& l : lines_) t += (t.empty() ? "" : "\n") + l;
  return t;
}

void LoadReport::say(Ui& ui) const {
  // One line on the status bar: a loss said on two lines (a text and its
  // file) as two after one another.
  std::string bar;
  for (const std::vector<std::string>* part : {&notes_, &lines_})
    for (const std::string& l : *part) bar += (bar.empty() ? "" : "  ") + l;
  // Each line end becomes two spaces, the same gap as between entries; the search goes on from the
  // replaced place.
  for (size_t at = bar.find('\n'); at != std::string::npos; at = bar.find('\n', at)) bar.replace(at, 1, "  ");
  ui.status(bar);
  if (!lines_.empty()) ui.message(text());
}

}  // namespace orv::fe
