#include "frontend/core/experiments.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "frontend/core/cformat.h"
#include "frontend/core/linereader.h"
#include "frontend/core/messages.h"

namespace orv::fe {

std::string filExpText(int count, const std::array<std::string, kSpectra>& names) {
  std::string t = cfmt("\t %u \n", static_cast<unsigned>(count));
  for (int i = 0; i < count && i < kSpectra; ++i) t += names[static_cast<size_t>(i)] + "\n";
  return t;
}

std::string filemText(const CModelDlg& d) {
  std::string t = d.m_strModelFile + "\n";
  t += cfmt(" \t %u \n", static_cast<unsigned>(d.m_nRefSpectra));
  for (float a : {d.m_fAngle1, d.m_fAngle2, d.m_fAngle3, d.m_fAngle4}) t += "\t " + fixedExact("%f", a) + " \n";
  return t;
}

bool WriteFilExp(Context& c, int count) {
  return writeFileOrSay(c, c.file(kExpListFile), filExpText(std::clamp(count, 0, kSpectra), c.view.m_strSpcExp));
}

bool WriteFilem(Context& c) {
  COrvaneView& v = c.view;
  const CModelDlg& d = v.m_dlgModel;
  v.g_nSpectra = d.m_nRefSpectra;
  v.g_fAngle = {d.m_fAngle1, d.m_fAngle2, d.m_fAngle3, d.m_fAngle4};
  return writeSettingsOrSay(c, kFilemFile, [&d] { return filemText(d); });
}

bool ReadAngleFile(Context& c, bool say) {
  COrvaneView& v = c.view;
  LineReader in;
  if (!in.open(c.file(kAngleFile))) {
    if (say) c.ui.message(msg::kNoAngleRes);
    return false;
  }
  CModelDlg& d = v.m_dlgModel;
  float* angles[kSpectra] = {&d.m_fAngle1, &d.m_fAngle2, &d.m_fAngle3, &d.m_fAngle4};
  float read[kSpectra] = {d.m_fAngle1, d.m_fAngle2, d.m_fAngle3, d.m_fAngle4};
  const int n = 1 + std::clamp(v.g_nShown, 0, kSpectra - 1);
  try {
    in.row(read, n, "the glancing angles");
  } catch (const SettingsEnd&) {
    // the file ends: the angles not found stay
  }
  for (int j = 0; j < n; ++j) *angles[j] = read[j];
  if (say) sayReading(c, in, nullptr);
  return true;
}

std::optional<MeasuredSpectrum> readMeasuredSpectrum(const std::filesystem::path& p) {
  const std::optional<std::string> text = readText(p);
  if (!text) return std::nullopt;
  MeasuredSpectrum s;
  float x = 0;
  bool haveX = false;
  int line = 1;
  size_t i = 0;
  // One word at a time; a word that is not a number ends the points.
  while (static_cast<int>(s.x.size()) < kSpcPoints) {
    while (i < text->size() && std::isspace(static_cast<unsigned char>((*text)[i]))) line += (*text)[i++] == '\n';
    if (i == text->size()) break;
    const size_t start = i;
    while (i < text->size() && !std::isspace(static_cast<unsigned char>((*text)[i]))) ++i;
    const std::string_view word = std::string_view(*text).substr(start, i - start);
    float v = 0;
    const FloatText read = parseFloat(word, v);
    if (read == FloatText::BeyondRange) s.refused = {line, std::string(word)};
    if (read != FloatText::Value) break;
    if (haveX) {
      s.x.push_back(x);
      s.y.push_back(v);
    } else {
      x = v;
    }
    haveX = !haveX;
  }
  return s;
}

void normaliseCounts(std::vector<float>& y, SmallestCount rule) {
  float largest = 0, smallest = 100000000.0f;
  for (float v : y) {
    largest = std::max(largest, v);
    if (rule == SmallestCount::Any || v != 0) smallest = std::min(smallest, v);
  }
  if (largest == 0 || largest == smallest) return;
  for (float& v : y) v = (v - smallest) / (largest - smallest);
}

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
  v.m_nSpcExp[col] = n;
  if (s->refused.line > 0)
    c.ui.message(cfmt(msg::kSpectrumBeyondSingle.data(), name.c_str(), s->refused.line, s->refused.text.c_str(), n));
  if (n > kSpcCompared) c.ui.message(cfmt(msg::kSpectrumTooLong.data(), name.c_str(), n));
  return true;
}

}  // namespace orv::fe
