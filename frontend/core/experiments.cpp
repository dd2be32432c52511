#include "frontend/core/experiments.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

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
  return writeFileOrSay(c, c.file(kFilemFile), filemText(d));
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
    in.row(read, n);
  } catch (const SettingsEnd&) {
    // the file ends: the angles not found stay
  }
  for (int j = 0; j < n; ++j) *angles[j] = read[j];
  return true;
}

std::optional<MeasuredSpectrum> readMeasuredSpectrum(const std::filesystem::path& p) {
  std::error_code ec;
  if (std::filesystem::is_directory(p, ec)) return std::nullopt;
  std::FILE* f = std::fopen(p.c_str(), "rb");
  if (!f) return std::nullopt;
  MeasuredSpectrum s;
  std::string word;
  bool haveX = false;
  float x = 0;
  // One word at a time; a word that is not a number ends the points.
  auto take = [&]() {
    double d = 0;
    if (!parseReal(word, d)) return false;
    if (haveX) {
      s.x.push_back(x);
      s.y.push_back(static_cast<float>(d));
    } else {
      x = static_cast<float>(d);
    }
    haveX = !haveX;
    word.clear();
    return static_cast<int>(s.x.size()) < kSpcPoints;
  };
  int c;
  bool going = true;
  while (going && (c = std::fgetc(f)) != EOF) {
    if (std::isspace(c)) {
      if (!word.empty()) going = take();
    } else {
      word.push_back(static_cast<char>(c));
    }
  }
  if (going && !word.empty()) take();
  std::fclose(f);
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
  if (n > kSpcCompared) c.ui.message(cfmt(msg::kSpectrumTooLong.data(), name.c_str(), n));
  return true;
}

}  // namespace orv::fe
