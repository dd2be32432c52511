/*
 * Writes the list of measured curves and the model-file pointer with its angles, reads the angles
 * back, and loads measured spectra into the view. Both writers build the whole text first and pass
 * it to writeHeldSettingsOrSay, which may ask the user before replacing a file. A spectrum is
 * split into lines and words, paired into points, scaled to the range 0 to 1 and stored in one
 * column of the view's tables. Reading a spectrum only records what was skipped or refused; the
 * loader tells the user after the points are stored.
 */
#include "frontend/core/experiments.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "frontend/core/cformat.h"
#include "frontend/core/linereader.h"
#include "frontend/core/messages.h"

namespace orv::fe {

namespace {

// The lines of a text, each with its line end (the last one may have none).
std::vector<std::string_view> linesOf(std::string_view text) {
  std::vector<std::string_view> lines;
  for (size_t pos = 0; pos < text.size();) {
    // Without a further line end, find gives npos and the minimum picks the last character: "a\nb"
    // yields "a\n" and "b". An empty text never enters the loop, so size() - 1 cannot wrap.
    const size_t end = std::min(text.find('\n', pos), text.size() - 1);
    lines.push_back(text.substr(pos, end + 1 - pos));
    pos = end + 1;
  }
  return lines;
}

bool isBlankLine(std::string_view line) { return line.find_first_not_of(" \t\r\n") == std::string_view::npos; }

}  // namespace

std::string filExpText(int count, const std::array<std::string, kSpectra>& names, std::string_view old,
                       FilExpNames kept) {
  std::string t = cfmt("\t %u \n", static_cast<unsigned>(count));
  const std::vector<std::string_view> lines = linesOf(old);
  // The count is the first value of the file: blank lines before it are read
  // over with it.
  size_t first = 0;
  while (first < lines.size() && isBlankLine(lines[first])) ++first;
  // Steps over the count line as well. With an empty old text this gives 1 with no lines to match,
  // so the names passed in are used.
  ++first;  // the first name line
  for (int i = 0; i < count && i < kSpectra; ++i) {
    const size_t at = first + static_cast<size_t>(i);
    if (kept == FilExpNames::AsTheyStand && at < lines.size()) {
      t += lines[at];
      // The last line of the old text may lack its line end; without one the next name would join
      // it.
      if (t.back() != '\n') t += '\n';
    } else {
      t += names[static_cast<size_t>(i)] + "\n";
    }
  }
  // Whatever follows the names in use is carried over. With the count lowered from 3 to 1 and no
  // blank lines in front, the old lines from index 2 on stay, so the second and third names are
  // still in the file. The clamp keeps a negative count from wrapping in the cast.
  for (size_t at = first + static_cast<size_t>(std::clamp(count, 0, kSpectra)); at < lines.size(); ++at) t += lines[at];
  return t;
}

std::string filemText(const CModelDlg& d) {
  std::string t = d.m_strModelFile + "\n";
  t += cfmt(" \t %u \n", static_cast<unsigned>(d.m_nRefSpectra));
  // All four angles are written, whatever the number of spectra, so the file has the same number
  // of lines each time.
  for (float a : {d.m_fAngle1, d.m_fAngle2, d.m_fAngle3, d.m_fAngle4}) t += "\t " + fixedExact("%f", a) + " \n";
  return t;
}

bool WriteFilExp(Context& c, int count, FilExpNames kept) {
  // A list that cannot be read counts as empty, and the text is then built from the view's names
  // alone.
  const std::string old = readText(c.file(kExpListFile)).value_or(std::string());
  const std::string text = filExpText(std::clamp(count, 0, kSpectra), c.view.m_strSpcExp, old, kept);
  return writeHeldSettingsOrSay(c, kExpListFile, [&text] { return text; });
}

bool WriteFilem(Context& c) {
  COrvaneView& v = c.view;
  const CModelDlg& d = v.m_dlgModel;
  // The view takes the dialog's values before the write, so they hold even when the user keeps the
  // old file.
  v.g_nSpectra = d.m_nRefSpectra;
  v.g_fAngle = {d.m_fAngle1, d.m_fAngle2, d.m_fAngle3, d.m_fAngle4};
  return writeHeldSettingsOrSay(c, kFilemFile, [&d] { return filemText(d); });
}

namespace {

// ANGLE.RES read; the refusals said, or added to `refused` when given.
bool readAngles(Context& c, std::vector<std::string>* refused) {
  COrvaneView& v = c.view;
  LineReader in;
  if (!in.open(c.file(kAngleFile))) {
    // With a `refused` list the caller gets only false and no message.
    if (!refused) c.ui.message(msg::kNoAngleRes);
    return false;
  }
  CModelDlg& d = v.m_dlgModel;
  float* angles[kSpectra] = {&d.m_fAngle1, &d.m_fAngle2, &d.m_fAngle3, &d.m_fAngle4};
  // Starts from the present angles, so those that an early end leaves unread are copied back
  // unchanged.
  float read[kSpectra] = {d.m_fAngle1, d.m_fAngle2, d.m_fAngle3, d.m_fAngle4};
  // g_nShown counts from 0: 0 reads one angle, 3 reads all four, and values outside that range are
  // clamped to stay within the arrays.
  const int n = 1 + std::clamp(v.g_nShown, 0, kSpectra - 1);
  try {
    in.row(read, n, "the glancing angles");
  } catch (const SettingsEnd&) {
    // the file ends: the angles not found stay
  }
  for (int j = 0; j < n; ++j) *angles[j] = read[j];
  if (refused)
    refused->insert(refused->end(), in.refusals().begin(), in.refusals().end());
  else
    sayReading(c, in, nullptr);
  return true;
}

}  // namespace

bool ReadAngleFile(Context& c) { return readAngles(c, nullptr); }

bool ReadAngleFile(Context& c, std::vector<std::string>& refused) { return readAngles(c, &refused); }

namespace {

// The cast is needed because std::isspace is undefined for negative char values other than EOF.
bool isSpace(char ch) { return std::isspace(static_cast<unsigned char>(ch)) != 0; }

// The words of a line.
std::vector<std::string_view> wordsOf(std::string_view line) {
  std::vector<std::string_view> w;
  size_t i = 0;
  while (true) {
    while (i < line.size() && isSpace(line[i])) ++i;
    if (i == line.size()) return w;
    const size_t start = i;
    while (i < line.size() && !isSpace(line[i])) ++i;
    w.push_back(line.substr(start, i - start));
  }
}

// Whether the lines that hold anything mostly hold one point each: two
// numbers and nothing else.
bool onePointPerLine(const std::vector<std::string_view>& lines) {
  int filled = 0, points = 0;
  for (const std::string_view l : lines) {
    const std::vector<std::string_view> w = wordsOf(l);
    if (w.empty()) continue;
    ++filled;
    float v = 0;
    points += w.size() == 2 && parseFloat(w[0], v) == FloatText::Value && parseFloat(w[1], v) == FloatText::Value;
  }
  // A strict majority: 2 points in 3 filled lines pass, 2 in 4 do not, and a text with no filled
  // line gives false.
  return 2 * points > filled;
}

}  // namespace

std::optional<MeasuredSpectrum> readMeasuredSpectrum(const std::filesystem::path& p) {
  const std::optional<std::string> text = readText(p);
  if (!text) return std::nullopt;
  std::vector<std::string_view> lines;
  // The condition includes the end of the text, so a final line end adds one empty line, which
  // holds no words and changes nothing.
  for (size_t pos = 0; pos <= text->size();) {
    const size_t end = std::min(text->find('\n', pos), text->size());
    lines.push_back(std::string_view(*text).substr(pos, end - pos));
    pos = end + 1;
  }
  const bool byLine = onePointPerLine(lines);
  MeasuredSpectrum s;
  float x = 0;
  // The flag outlives the line, so an x at the end of one line pairs with the first number of the
  // next.
  bool haveX = false;
  // One word at a time; a word that is not a number ends the points.
  for (size_t n = 0; n < lines.size() && static_cast<int>(s.x.size()) < kSpcPoints; ++n) {
    const int line = static_cast<int>(n) + 1;
    const std::vector<std::string_view> words = wordsOf(lines[n]);
    float alone = 0;
    // In a file of one point per line, a lone number would shift all later pairs: after "1 5",
    // "2", "3 7" the 2 would pair with 3 and leave 7 as an x. Such a line is passed over, but not
    // while an x is waiting for its y.
    if (byLine && !haveX && words.size() == 1 && parseFloat(words[0], alone) == FloatText::Value) {
      // The first such line fixes the number and text to report; later ones only raise the count.
      if (s.damaged.lines++ == 0) s.damaged = {1, line, std::string(words[0])};
      continue;
    }
    for (const std::string_view word : words) {
      if (static_cast<int>(s.x.size()) >= kSpcPoints) break;
      float v = 0;
      const FloatText read = parseFloat(word, v);
      if (read == FloatText::BeyondRange) s.refused = {line, std::string(word)};
      // The points already paired are returned, and an x still waiting for its y is dropped.
      if (read != FloatText::Value) return s;
      if (haveX) {
        s.x.push_back(x);
        s.y.push_back(v);
      } else {
        x = v;
      }
      haveX = !haveX;
    }
  }
  return s;
}

// Maps the smallest count to 0 and the largest to 1, so 100, 200, 300 become 0, 0.5, 1. Unless the
// rule is Any, zeros are left out of the search for the smallest.
void normaliseCounts(std::vector<float>& y, SmallestCount rule) {
  float largest = 0, smallest = 100000000.0f;
  for (float v : y) {
    largest = std::max(largest, v);
    if (rule == SmallestCount::Any || v != 0) smallest = std::min(smallest, v);
  }
  // Equal counts would divide by zero, so they stay as they are; so does an empty list, for which
  // largest is still 0.
  if (largest == 0 || largest == smallest) return;
  for (float& v : y) v = (v - smallest) / (largest - smallest);
}

// Spectrum k counts from 1 and fills column k - 1. False means the file could not be read; the
// view is then untouched and nothing is said here. A file without points still gives true, with a
// count of 0.
bool loadMeasuredSpectrum(Context& c, int k, const std::string& name, SmallestCount rule) {
  std::optional<MeasuredSpectrum> s = readMeasuredSpectrum(c.file(name));
  if (!s) return false;
  normaliseCounts(s->y, rule);
  COrvaneView& v = c.view;
  const size_t col = static_cast<size_t>(k - 1);
  const int n = static_cast<int>(s->x.size());
  for (size_t i = 0; i < s->x.size(); ++i) {
    v.m_SpcExpX[i][col] = s->x[i];
    v.m_SpcExpY[i][col] = s->y[i];
  }
  // Rows past n keep what an earlier, longer spectrum left there, so this count marks where the
  // column ends.
  v.m_nSpcExp[col] = n;
  if (s->damaged.lines > 0) {
    const int passed = s->damaged.lines;
    c.ui.message(cfmt(msg::kUnreadPartLine.data(), name.c_str(), s->damaged.firstLine, s->damaged.firstText.c_str(),
                      "1 number", "a point needs 2", passed, passed == 1 ? "line" : "lines", n));
  }
  if (s->refused.line > 0)
    c.ui.message(cfmt(msg::kSpectrumBeyondSingle.data(), name.c_str(), s->refused.line, s->refused.text.c_str(), n));
  // Only a notice: the points beyond kSpcCompared are stored and counted too.
  if (n > kSpcCompared) c.ui.message(cfmt(msg::kSpectrumTooLong.data(), name.c_str(), n));
  return true;
}

}  // namespace orv::fe
