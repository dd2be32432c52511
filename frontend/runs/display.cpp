#include "frontend/runs/display.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include "frontend/core/cformat.h"
#include "frontend/core/experiments.h"
#include "frontend/core/fitrun.h"
#include "frontend/core/messages.h"
#include "frontend/core/optionfiles.h"
#include "frontend/runs/enginerun.h"
#include "frontend/runs/loadreport.h"
#include "frontend/runs/resultfiles.h"
#include "frontend/runs/runfiles.h"

namespace orv::fe {

namespace fs = std::filesystem;

namespace {

size_t at(int i) { return static_cast<size_t>(i); }

float largest(const std::vector<float>& v) {
  float m = 0;
  for (float x : v) m = std::max(m, x);
  return m;
}

// Divides the first n values by d; a divisor of 0 leaves them as read.
template <class Array>
void divide(Array& a, int n, float d) {
  if (d == 0) return;
  for (int i = 0; i < n; ++i) a[at(i)] /= d;
}

// After a Fitting-menu run of this kind whose results have not been shown
// yet: true, with the message, when its main result file is still the one
// that was there when the run started.
bool notRewritten(Context& c, const COrvaneView::FitStart& s, int press, const std::string& name) {
  if (press != 1 || !s.started || !s.existed) return false;
  std::error_code ec;
  const fs::file_time_type t = fs::last_write_time(c.file(name), ec);
  if (ec || t != s.time) return false;  // rewritten, or gone (the loading says so)
  c.ui.message(cfmt(msg::kResultNotRewritten.data(), name.c_str()));
  return true;
}

// The start of the display command of a graph a Fitting-menu run may leave
// waiting: false when nothing may be loaded now. Else the graph is put on
// screen and no longer waits.
bool beginDisplay(Context& c, int graph, const COrvaneView::FitStart& s, int& press, const std::string& mainResult) {
  if (refuseWhileFitting(c) || notRewritten(c, s, press, mainResult)) return false;
  press = 0;
  c.view.showGraph(graph);
  return true;
}

// One spectra result file, k = 0..3, into the initial or the latest
// spectrum (with the measured one when spectra are measured), normalised.
void loadSpectrum(Context& c, LoadReport& r, int k, bool initial) {
  COrvaneView& v = c.view;
  const std::string& name = v.m_strBuffSp[at(k)];
  const std::optional<CurveFile> file = readCurveFile(c.file(name), kSpcPoints);
  if (!file) {
    r.missingResult(c, msg::kNoBuffSp, name);  // the same text for every spectrum
    // No curve and no label of an earlier run in its place.
    (initial ? v.m_nSpcTh0 : v.m_nSpcTh)[at(k)] = 0;
    v.g_spcLabel[at(k)] = false;
    return;
  }
  const std::vector<Point3>* pts = &file->points;
  r.curve(name, file->unread, static_cast<int>(pts->size()));
  const bool measured = v.m_dlgLoadExp.m_nExpSpectra != 0;
  const int n = static_cast<int>(pts->size());
  const size_t col = at(k);
  auto& th = initial ? v.m_SpcTh0Y : v.m_SpcThY;
  float top = 0, bottom = std::numeric_limits<float>::max();
  for (int i = 0; i < n; ++i) {
    const Point3& p = (*pts)[at(i)];
    if (initial) {
      v.m_SpcThX[at(i)][col] = p[0];
    } else {
      v.m_SpcReadX[at(i)][col] = p[0];
      v.m_SpcThX[at(i)][col] = p[0];
    }
    if (measured) {
      v.m_SpcExpX[at(i)][col] = p[0];
      v.m_SpcExpY[at(i)][col] = p[1];
    }
    th[at(i)][col] = p[2];
    const float ref = measured ? p[1] : p[2];
    top = std::max(top, ref);
    bottom = std::min(bottom, ref);
  }
  (initial ? v.m_nSpcTh0 : v.m_nSpcTh)[col] = n;
  if (measured) v.m_nSpcExp[col] = n;
  if (top == 0 || top == bottom) return;
  for (int i = 0; i < n; ++i) {
    if (measured) v.m_SpcExpY[at(i)][col] = (v.m_SpcExpY[at(i)][col] - bottom) / (top - bottom);
    th[at(i)][col] = (th[at(i)][col] - bottom) / (top - bottom);
  }
}

// The energy-domain spectra and the absorption of the spectra run in the
// directory.
void readEnergySpectra(Context& c, LoadReport& r) {
  COrvaneView& v = c.view;
  for (int k = 0; k < std::clamp(v.g_nShown, 0, kSpectra); ++k) {
    const std::string name = cfmt("BUFFEN%d.RES", k + 1);
    const std::optional<CurveFile> file = readCurveFile(c.file(name), kEnerPoints);
    if (!file) {
      r.missing(msg::kNoBuffEn[at(k)]);
      continue;
    }
    const std::vector<Point3>* pts = &file->points;
    r.curve(name, file->unread, static_cast<int>(pts->size()));
    for (size_t i = 0; i < pts->size(); ++i) {
      v.g_EnerV[i] = (*pts)[i][0];
      v.g_EnerRS[i][at(k)] = (*pts)[i][1];
      v.g_EnerRP[i][at(k)] = (*pts)[i][2];
    }
    v.g_nEner = static_cast<int>(pts->size());
  }
  const std::optional<CurveFile> absFile = readCurveFile(c.file(kAbsorptionFile), kEnerPoints);
  if (!absFile) {
    r.missing(msg::kNoESpcN);
    return;
  }
  const std::vector<Point3>* abs = &absFile->points;
  r.curve(kAbsorptionFile, absFile->unread, static_cast<int>(abs->size()));
  // The engines write the p absorption before the s absorption.
  float top = 0;
  for (size_t i = 0; i < abs->size(); ++i) {
    v.g_AbsV[i] = (*abs)[i][0];
    v.g_AbsP[i] = (*abs)[i][1];
    v.g_AbsS[i] = (*abs)[i][2];
    top = std::max({top, v.g_AbsP[i], v.g_AbsS[i]});
  }
  v.g_fAbsMax = top;
  v.g_nAbs = static_cast<int>(abs->size());
  divide(v.g_AbsS, v.g_nAbs, top);
  divide(v.g_AbsP, v.g_nAbs, top);
}

// A measured reflectivity curve before the first run: its points and their
// largest intensity; nothing when the file is missing or invalid (said).
struct Measured {
  int n = 0;
  float top = 0;
};
std::optional<Measured> loadMeasured(Context& c, LoadReport& r, bool nuclear, int capacity, std::span<float> x,
                                     std::span<float> y) {
  const std::string& name = nuclear ? c.view.m_strNuExp : c.view.m_strXrExp;
  const std::optional<MeasuredCurve> m = readMeasuredCurve(c.file(name), capacity);
  if (!m) {
    r.missing(missingReflExperiment(c, nuclear));
    return std::nullopt;
  }
  if (!m->valid) {
    r.missing(std::string(msg::kInvalidParametersFile) + "\n" + cfmt(msg::kMeasuredCurveInvalid.data(), name.c_str()));
    return std::nullopt;
  }
  r.curve(name, m->unread, static_cast<int>(m->x.size()));
  std::copy(m->x.begin(), m->x.end(), x.begin());
  std::copy(m->y.begin(), m->y.end(), y.begin());
  return Measured{static_cast<int>(m->x.size()), largest(m->y)};
}

// The count of points of the measured curve `name` as the engines compare
// it (0 when it cannot be read): the length of the curve files they write
// against it.
int measuredCount(Context& c, const std::string& name, int capacity) {
  const std::optional<MeasuredCurve> m = readMeasuredCurve(c.file(name), capacity);
  return m && m->valid ? static_cast<int>(m->x.size()) : 0;
}

// PROMP2.res into the X-ray curves: the angles into `x` and m_XrExpX, the
// measured column into m_XrExpY and the computed one into `y`; the counts
// m_nXrExp and `n`; the largest measured and computed values. False (said)
// when the file is missing. `compared`: the file holds the curve compared
// with the measured X-ray curve, one line per measured point.
bool readPrompt(Context& c, LoadReport& r, msg::Text missing, bool compared, std::span<float> x, std::span<float> y,
                int& n, float& expMax, float& thMax) {
  COrvaneView& v = c.view;
  const std::optional<CurveFile> file = readCurveFile(c.file(v.g_strXrayRes), kXrayPoints);
  if (!file) {
    r.missingResult(c, missing, v.g_strXrayRes);
    return false;
  }
  const std::vector<Point3>* pts = &file->points;
  const int read = static_cast<int>(pts->size());
  if (compared)
    r.againstMeasured(v.g_strXrayRes, file->unread, read, measuredCount(c, v.m_strXrExp, kXrayPoints), v.m_strXrExp);
  else
    r.curve(v.g_strXrayRes, file->unread, read);
  expMax = thMax = 0;
  for (size_t i = 0; i < pts->size(); ++i) {
    x[i] = v.m_XrExpX[i] = (*pts)[i][0];
    v.m_XrExpY[i] = (*pts)[i][1];
    y[i] = (*pts)[i][2];
    expMax = std::max(expMax, v.m_XrExpY[i]);
    thMax = std::max(thMax, y[i]);
  }
  n = v.m_nXrExp = read;
  return true;
}

// A merit that could not be read: not shown.
constexpr float kNoValue = std::numeric_limits<float>::quiet_NaN();

// The numbers of RESULTI.res (prompt, delayed, total merit) as far as they
// can be read; nothing (said with `missing`) when the file is missing.
std::optional<Numbers> readMeritsI(Context& c, LoadReport& r, msg::Text missing) {
  std::optional<Numbers> m = readNumbers(c.file(kResultIFile), 3);
  if (!m) r.missing(missing);
  return m;
}

// Whether the merit file `file` was written by the run the graph follows
// (`start`); when it was not, that is said and the merit `name` is not shown.
bool meritOfTheRun(Context& c, LoadReport& r, const COrvaneView::MeritStart& start, const char* file,
                   const char* name) {
  if (meritWrittenByRun(c, start, file)) return true;
  r.staleMerit(file, name);
  return false;
}

// RESULT.res for a spectra pass: nothing (said) when it is missing; with
// measured spectra its total is the merit `name`, which is not shown when
// the file holds none or the last spectra run did not write it.
std::optional<SpectraMerits> readSpectraResult(Context& c, LoadReport& r, msg::Text missing, bool measured,
                                               float& merit, const char* name) {
  std::optional<SpectraMerits> m = readSpectraMerits(c.file(kResultFile));
  if (!m) {
    r.missing(missing);
    return m;
  }
  if (measured && !meritOfTheRun(c, r, c.view.g_meritSpc, kResultFile, name)) {
    merit = kNoValue;
    return m;
  }
  // An empty file: the engine compared no spectrum. Nothing to say then,
  // but no merit of another run stays on screen.
  const bool empty = m->unread.lastLine == 0;
  if (measured && !m->total && !empty)
    r.merit(kResultFile, m->unread, 0, 1, name);
  else if (m->unread.any())  // lines that are neither a spectrum's merit nor the total
    r.curve(kResultFile, m->unread, static_cast<int>(m->spectra.size()) + (m->total ? 1 : 0));
  if (measured) merit = m->total ? *m->total : kNoValue;
  return m;
}

// After a run of graph `graph` that failed: nothing of that run to load, and
// no curve or merit of an earlier run in its place; why is said on the
// status bar (the run's end said it in full).
bool latestRunFailed(Context& c, LoadReport& r, int graph) {
  const std::string& failure = c.view.runFailure(graph);
  if (failure.empty()) return false;
  r.note(cfmt(msg::kRunLeftNoResult.data(), failure.c_str()));
  return true;
}

// After the latest pass: the angles ANGLE.RES holds for the labels of the
// spectra loaded. A spectrum whose angle the file ends before keeps its
// angle in the model dialog but shows no label (the angle would not be this
// run's), and that is said. A word that is not a number was said by the
// reading, and its rule stands.
void angleLabels(Context& c, LoadReport& r) {
  COrvaneView& v = c.view;
  const int shown = std::clamp(v.g_nShown, 0, kSpectra);
  const std::optional<Numbers> angles = readNumbers(c.file(kAngleFile), shown);
  if (!angles || angles->unread.any()) return;
  const int read = static_cast<int>(angles->values.size());
  int first = 0, last = 0;  // the spectra left without a label, counted from 1
  for (int k = read; k < shown; ++k) {
    if (!v.g_spcLabel[at(k)]) continue;  // its curve file is missing: said already
    v.g_spcLabel[at(k)] = false;
    if (first == 0) first = k + 1;
    last = k + 1;
  }
  if (first == 0) return;
  const std::string which = first == last ? cfmt("spectrum %d", first) : cfmt("spectra %d to %d", first, last);
  r.refused(cfmt(msg::kAnglesShort.data(), kAngleFile, read, shown, which.c_str()));
}

}  // namespace

namespace {

void grSpc(Context& c, LoadReport& r) {
  COrvaneView& v = c.view;
  const CModelDlg& d = v.m_dlgModel;
  int shown = v.m_dlgLoadExp.m_nExpSpectra;
  if (shown > d.m_nRefSpectra || shown == 0) shown = d.m_nRefSpectra;
  v.g_nShown = std::clamp(shown, 0, kSpectra);
  v.m_strBuffSp = {v.g_strBuffSp1, v.g_strBuffSp2, v.g_strBuffSp3, v.g_strBuffSp4};
  const bool measured = v.m_dlgLoadExp.m_nExpSpectra != 0;
  if (!latestRunFailed(c, r, 1)) {
    v.g_spcLabel = {true, true, true, true};
    // A pass that cannot read RESULT.res loads no spectrum: those of an
    // earlier run are not drawn in their place.
    auto noSpectra = [&v](std::array<int, kSpectra>& counts, float& merit) {
      counts = {};
      merit = kNoValue;
      v.g_spcLabel = {false, false, false, false};
    };
    if (v.g_nSpcRuns == 1) {
      if (readSpectraResult(c, r, msg::kNoResultFirst, measured, v.eps0, "eps0"))
        for (int k = 0; k < v.g_nShown; ++k) loadSpectrum(c, r, k, true);
      else
        noSpectra(v.m_nSpcTh0, v.eps0);
    }
    if (v.g_nSpcRuns > 0) {
      std::vector<std::string> refused;
      const bool angles = ReadAngleFile(c, refused);
      if (!angles) {
        r.missing(msg::kNoAngleRes);
        v.g_spcLabel = {false, false, false, false};
      }
      for (std::string& t : refused) r.refused(std::move(t));
      if (readSpectraResult(c, r, msg::kNoResultLatest, measured, v.epsn, "epsn"))
        for (int k = 0; k < v.g_nShown; ++k) loadSpectrum(c, r, k, false);
      else
        noSpectra(v.m_nSpcTh, v.epsn);
      if (angles) angleLabels(c, r);
    }
    if (v.g_nSpcRuns == 1) readEnergySpectra(c, r);
  }
  // The labels: the angles of the run just loaded (ANGLE.RES is read above),
  // never those of the display before.
  v.g_fAngle = {d.m_fAngle1, d.m_fAngle2, d.m_fAngle3, d.m_fAngle4};
  c.ui.invalidate();
}

void grNucl(Context& c, LoadReport& r) {
  COrvaneView& v = c.view;
  const int runs = v.g_nNuclRuns;
  // Before the first run the measured curves from their files; after a run
  // that failed they stay as the last load left them.
  const bool failed = latestRunFailed(c, r, 2);
  if (runs == 0 || failed) {
    if (runs == 0 && v.IntexpP != 0) {
      if (auto m = loadMeasured(c, r, false, kXrayPoints, v.m_XrExpX, v.m_XrExpY)) {
        v.m_nXrExp = m->n;
        divide(v.m_XrExpY, m->n, m->top);
      }
    }
    if (runs == 0 && v.IntexpD != 0) {
      if (auto m = loadMeasured(c, r, true, kNuclPoints, v.m_NuExpX, v.m_NuExpY)) {
        v.m_nNuExp = m->n;
        divide(v.m_NuExpY, m->n, m->top);
        divide(v.m_NuExpY, m->n, 100);
      }
    }
    c.ui.invalidate();
    return;
  }

  // The delayed curve, scaled to a largest value of 0.01.
  const bool measuredD = v.IntexpD != 0;
  if (const std::optional<CurveFile> file = readCurveFile(c.file(v.g_strNuclRes), kNuclPoints)) {
    const std::vector<Point3>* pts = &file->points;
    const int read = static_cast<int>(pts->size());
    if (measuredD)
      r.againstMeasured(v.g_strNuclRes, file->unread, read, measuredCount(c, v.m_strNuExp, kNuclPoints), v.m_strNuExp);
    else
      r.curve(v.g_strNuclRes, file->unread, read);
    v.m_fNuExpMax = v.m_fNuThMax = 0;
    for (size_t i = 0; i < pts->size(); ++i) {
      v.m_NuThX[i] = (*pts)[i][0];
      if (measuredD) {
        v.m_NuExpX[i] = (*pts)[i][0];
        v.m_NuExpY[i] = (*pts)[i][1];
        v.m_fNuExpMax = std::max(v.m_fNuExpMax, v.m_NuExpY[i]);
      }
      v.m_NuThY[i] = (*pts)[i][2];
      v.m_fNuThMax = std::max(v.m_fNuThMax, v.m_NuThY[i]);
    }
    v.m_nNuTh = v.m_nNuExp = read;
    if (runs == 1) {
      v.m_fNuThMax0 = v.m_fNuThMax;
      v.m_fNuExpMax0 = v.m_fNuExpMax;
    }
    float d = measuredD ? v.m_fNuExpMax : v.m_fNuThMax0;
    if (v.m_fNuExpMax0 != 0) d = v.m_fNuExpMax0;
    if (d != 0) {
      for (int i = 0; i < v.m_nNuExp; ++i) {
        if (measuredD) v.m_NuExpY[at(i)] = v.m_NuExpY[at(i)] / d / 100;
        v.m_NuThY[at(i)] = v.m_NuThY[at(i)] / d / 100;
      }
    }
  } else {
    r.missingResult(c, msg::kNoNuclGraph, v.g_strNuclRes);
    v.m_nNuTh = 0;  // the curve of an earlier run is not drawn in its place
  }

  if (measuredD) {
    // Both merits are shown: the prompt one is the first value, the delayed
    // one the third.
    const std::optional<Numbers> m = readMeritsI(c, r, msg::kNoResultiGrNucl);
    const bool ours = m && meritOfTheRun(c, r, v.g_meritNucl, kResultIFile, "epsnp and epsni");
    const std::vector<float> none, &e = ours ? m->values : none;
    if (ours) r.merit(kResultIFile, m->unread, static_cast<int>(e.size()), 3, e.empty() ? "epsnp and epsni" : "epsni");
    v.epsnp = e.empty() ? kNoValue : e[0];
    if (e.size() < 3)
      v.epsni = kNoValue;
    else if (e[2] != e[0])  // an X-ray engine writes its prompt merit as the total: no delayed merit
      v.epsni = e[2];
  }

  // The prompt curve, scaled to 1.
  int n = 0;
  const bool promptRead = readPrompt(c, r, msg::kNoXrayGraphGrNucl, v.IntexpP != 0 && measuredD, v.m_XrThX,
                                     v.m_XrThY, n, v.m_fXrExpMax, v.m_fXrThMax);
  if (!promptRead) v.m_nXrTh = 0;
  if (promptRead) {
    v.m_nXrTh = n;
    if (runs == 1) {
      v.m_fXrThMax0 = v.m_fXrThMax;
      v.m_fXrExpMax0 = v.m_fXrExpMax;
    }
    float d = v.IntexpP == 0 ? v.m_fXrThMax0 : v.m_fXrExpMax;
    if (v.m_fXrExpMax0 != 0) d = v.m_fXrExpMax0;
    divide(v.m_XrExpY, v.m_nXrExp, d);
    divide(v.m_XrThY, v.m_nXrExp, d);
  }

  if (runs == 1) {
    // The first run's curves, or none when its file could not be read.
    std::copy_n(v.m_NuThX.begin(), v.m_nNuTh, v.m_NuTh0X.begin());
    std::copy_n(v.m_NuThY.begin(), v.m_nNuTh, v.m_NuTh0Y.begin());
    v.m_nNuTh0 = v.m_nNuTh;
    if (v.g_nXrayRuns <= 1) {
      std::copy_n(v.m_XrThX.begin(), v.m_nXrTh, v.m_XrTh0X.begin());
      std::copy_n(v.m_XrThY.begin(), v.m_nXrTh, v.m_XrTh0Y.begin());
      v.m_nXrTh0 = v.m_nXrTh;
    }
    v.eps0i = v.epsni;
    v.eps0p = v.epsnp;
  }
  c.ui.invalidate();
}

void grXray(Context& c, LoadReport& r) {
  COrvaneView& v = c.view;
  const int runs = v.g_nXrayRuns;
  const bool measured = v.IntexpP != 0;
  if (runs == 0 && measured) {
    if (auto m = loadMeasured(c, r, false, kXrayPoints, v.m_XrExpX, v.m_XrExpY)) {
      v.m_nXrExp = m->n;
      v.m_fXrExpMax0 = m->top;
      divide(v.m_XrExpY, m->n, m->top);
    }
  }
  // The prompt merit, the first value of RESULTI.res; not shown when it
  // cannot be read.
  if (latestRunFailed(c, r, 3)) {
    c.ui.invalidate();
    return;
  }
  auto promptMerit = [&](float& merit, const char* name) {
    const std::optional<Numbers> m = readMeritsI(c, r, msg::kNoResultiGrXray);
    const bool ours = m && meritOfTheRun(c, r, v.g_meritXray, kResultIFile, name);
    if (ours) r.merit(kResultIFile, m->unread, static_cast<int>(m->values.size()), 1, name);
    merit = ours && !m->values.empty() ? m->values[0] : kNoValue;
  };
  if (runs == 1) {
    if (readPrompt(c, r, msg::kNoXrayGraphGrXray, measured, v.m_XrTh0X, v.m_XrTh0Y, v.m_nXrTh0, v.m_fXrExpMax0,
                   v.m_fXrThMax0)) {
      if (!measured) v.m_fXrExpMax0 = v.m_fXrThMax0;
      divide(v.m_XrExpY, v.m_nXrExp, v.m_fXrExpMax0);
      divide(v.m_XrTh0Y, v.m_nXrTh0, v.m_fXrExpMax0);
    } else {
      v.m_nXrTh0 = 0;
    }
    if (measured) promptMerit(v.eps0p, "eps0p");
  }
  if (runs >= 1) {
    if (readPrompt(c, r, msg::kNoXrayGraphGrXray, measured, v.m_XrThX, v.m_XrThY, v.m_nXrTh, v.m_fXrExpMax,
                   v.m_fXrThMax)) {
      float d = measured ? v.m_fXrExpMax : v.m_fXrThMax;
      if (v.m_fXrExpMax0 != 0) d = v.m_fXrExpMax0;
      divide(v.m_XrExpY, v.m_nXrExp, d);
      divide(v.m_XrThY, v.m_nXrTh, d);
    } else {
      v.m_nXrTh = 0;
    }
    if (measured) promptMerit(v.epsnp, "epsnp");
  }
  c.ui.invalidate();
}

void grCem(Context& c, LoadReport& r) {
  COrvaneView& v = c.view;
  v.showGraph(4);
  const CLoadExpDlg& d = v.m_dlgLoadExp;
  if (d.m_nCemsExp != 0) {
    if (const auto counts = readNumbers(c.file(d.m_strCemsExpFile), kCemsPoints)) {
      // Channels are counted from 1, as the engines count them.
      const std::vector<float>& y = counts->values;
      const int n = static_cast<int>(y.size());
      float top = 0, bottom = std::numeric_limits<float>::max();
      for (float count : y) {
        top = std::max(top, count);
        if (count != 0) bottom = std::min(bottom, count);
      }
      const bool scale = top != 0 && top != bottom;
      for (int i = 0; i < n; ++i) {
        v.m_CemX[at(i)] = (static_cast<float>(i + 1) - v.chan0) * v.Hmms / v.Hchan;
        v.m_CemExp[at(i)] = scale ? (y[at(i)] - bottom) / (top - bottom) : y[at(i)];
      }
      v.m_nCem = n;
    } else {
      r.missing(missingCemsExperiment(c));
    }
  }
  const bool failed = latestRunFailed(c, r, 4);
  if (v.g_nCemsRuns > 0 && !failed) {
    const bool first = v.g_nCemsRuns == 1;
    if (const auto file = readCemsFit(c.file(v.g_strCemsRes), kCemsPoints)) {
      const std::vector<CemsPoint>& pts = file->points;
      r.curve(v.g_strCemsRes, file->unread, static_cast<int>(pts.size()));
      if (first) v.m_strCemModel0 = v.m_strCemModel;
      for (size_t i = 0; i < pts.size(); ++i) {
        const CemsPoint& p = pts[i];
        v.m_CemX[i] = p.x;
        v.m_CemExp[i] = p.exp;
        v.m_CemFit[i] = p.fit;
        for (size_t k = 1; k <= kMaxMultiplets; ++k) v.m_CemPart[i][k] = p.part[k - 1];
        if (first) {
          v.m_CemX0[i] = p.x;
          v.m_CemFit0[i] = p.fit;
          v.m_CemPart0[i] = v.m_CemPart[i];
        }
      }
      v.m_nCem = static_cast<int>(pts.size());
      v.g_cemFitRead = true;
      if (first) v.g_cemFit0Read = true;
    } else {
      r.missingResult(c, msg::kNoCemsGr, v.g_strCemsRes);
      // The fits of an earlier run are not drawn in its place.
      v.g_cemFitRead = false;
      if (first) v.g_cemFit0Read = false;
    }
    const std::optional<Numbers> eps = readNumbers(c.file(kEpsCemFile), 1);
    const char* name = first ? "EpsCEM" : "EpsCEMn";
    const bool ours = eps && meritOfTheRun(c, r, v.g_meritCems, kEpsCemFile, name);
    const bool read = ours && !eps->values.empty();
    if (ours) r.merit(kEpsCemFile, eps->unread, static_cast<int>(eps->values.size()), 1, name);
    if (first) {
      if (!eps) r.missing(msg::kNoEpsCem);
      v.EpsCEM = read ? eps->values.front() : kNoValue;
    }
    if (!eps) r.missingResult(c, msg::kNoCemsGr, kEpsCemFile);
    v.EpsCEMn = read ? eps->values.front() : kNoValue;
  }
  c.ui.invalidate();
}

void readElModel(Context& c, LoadReport& r) {
  COrvaneView& v = c.view;
  const std::optional<ElProfile> e = readElProfile(c.file(kElProfileFile), kProfilePoints);
  if (!e) {
    r.missing(msg::kNoElModRes);
    return;
  }
  v.g_ElZ1 = e->z1;
  v.g_ElZ2 = e->z2;
  if (e->declared > kProfilePoints) r.missing(msg::kProfileTooLong);
  const int n = static_cast<int>(e->depth.size());
  r.profile(kElProfileFile, e->unread, n, e->declared);
  std::copy(e->depth.begin(), e->depth.end(), v.g_ElDepth.begin());
  std::copy(e->re.begin(), e->re.end(), v.g_ElRe.begin());
  std::copy(e->im.begin(), e->im.end(), v.g_ElIm.begin());
  v.g_nEl = n;
  v.g_fElMax = largest(e->re);
  divide(v.g_ElRe, n, v.g_fElMax);
  divide(v.g_ElIm, n, v.g_fElMax);
}

void readNuclModel(Context& c, LoadReport& r) {
  COrvaneView& v = c.view;
  const std::optional<HfProfile> h = readHfProfile(c.file(kHfProfileFile), kProfilePoints);
  if (!h) {
    r.missing(msg::kNoModelnRes);
    return;
  }
  v.g_nHfMult = h->multiplets;
  if (h->declared > kProfilePoints) r.missing(msg::kProfileTooLong);
  const int n = static_cast<int>(h->depth.size());
  r.profile(kHfProfileFile, h->unread, n, h->declared);
  for (int i = 0; i < n; ++i) {
    v.g_HfDepth[at(i)] = h->depth[at(i)];
    float sum = 0;
    for (int k = 0; k < h->multiplets; ++k) {
      v.g_HfDens[at(i)][at(k)] = h->dens[at(i)][at(k)];
      sum += h->dens[at(i)][at(k)];
    }
    v.g_HfDens[at(i)][at(h->multiplets)] = sum;
  }
  v.g_nHf = n;
}

// A command of its own: what it could not load is said at its end.
template <class F>
void saying(Context& c, F load) {
  LoadReport r;
  load(r);
  r.say(c.ui);
}

}  // namespace

void OnGrSpc(Context& c) {
  COrvaneView& v = c.view;
  if (!beginDisplay(c, 1, v.g_fitSpc, v.m_nPressSpc, v.g_strBuffSp1)) return;
  saying(c, [&c](LoadReport& r) { grSpc(c, r); });
}

void OnGrNucl(Context& c) {
  COrvaneView& v = c.view;
  if (!beginDisplay(c, 2, v.g_fitNucl, v.m_nPressNucl, v.g_strNuclRes)) return;
  saying(c, [&c](LoadReport& r) { grNucl(c, r); });
}

void OnGrXray(Context& c) {
  COrvaneView& v = c.view;
  if (!beginDisplay(c, 3, v.g_fitXray, v.m_nPressXray, v.g_strXrayRes)) return;
  saying(c, [&c](LoadReport& r) { grXray(c, r); });
}

void OnGrCem(Context& c) {
  if (refuseWhileFitting(c)) return;
  saying(c, [&c](LoadReport& r) { grCem(c, r); });
}

void OnSGr(Context& c) {
  if (refuseWhileFitting(c)) return;
  COrvaneView& v = c.view;
  v.m_nSpcTh0 = v.m_nSpcTh;
  v.eps0 = v.epsn;
  v.eps0p = v.epsnp;
  v.m_strSpcModel0 = v.m_strSpcModel;
  v.m_strCemModel0 = v.m_strCemModel;
  v.m_strNuModel0 = v.m_strNuModel;
  v.m_strXrModel0 = v.m_strXrModel;
  LoadReport r;
  if (v.g_nCemsRuns >= 1) {
    const int n = std::clamp(v.m_nCem, 0, kCemsPoints);
    std::copy_n(v.m_CemX.begin(), n, v.m_CemX0.begin());
    std::copy_n(v.m_CemFit.begin(), n, v.m_CemFit0.begin());
    std::copy_n(v.m_CemPart.begin(), n, v.m_CemPart0.begin());
    v.g_nCemsRuns = 1;
    grCem(c, r);
  }
  if (v.g_nSpcRuns >= 1) {
    for (int k = 0; k < std::clamp(v.g_nShown, 0, kSpectra); ++k) {
      for (int i = 0; i < std::clamp(v.m_nSpcTh0[at(k)], 0, kSpcPoints); ++i) {
        v.m_SpcThX[at(i)][at(k)] = v.m_SpcReadX[at(i)][at(k)];
        v.m_SpcTh0Y[at(i)][at(k)] = v.m_SpcThY[at(i)][at(k)];
      }
    }
    readEnergySpectra(c, r);
  }
  readElModel(c, r);
  // Every engine but the X-ray ones writes the multiplet profiles.
  if (v.g_nNuclRuns + v.g_nSpcRuns + v.g_nCemsRuns >= 1) readNuclModel(c, r);
  // The display commands as they run alone (a Fitting-menu run's results
  // not yet written are said and not loaded), their losses said here.
  if (v.g_nXrayRuns >= 1) {
    v.g_nXrayRuns = 1;
    if (beginDisplay(c, 3, v.g_fitXray, v.m_nPressXray, v.g_strXrayRes)) grXray(c, r);
  }
  if (v.g_nNuclRuns >= 1) {
    v.g_nNuclRuns = 1;
    if (beginDisplay(c, 2, v.g_fitNucl, v.m_nPressNucl, v.g_strNuclRes)) grNucl(c, r);
  }
  if (v.g_nSpcRuns >= 1) {
    v.g_nSpcRuns = 1;
    if (beginDisplay(c, 1, v.g_fitSpc, v.m_nPressSpc, v.g_strBuffSp1)) grSpc(c, r);
  }
  r.say(c.ui);
  c.ui.invalidate();
}

void ReadElModel(Context& c) {
  saying(c, [&c](LoadReport& r) { readElModel(c, r); });
}

void ReadNuclModel(Context& c) {
  saying(c, [&c](LoadReport& r) { readNuclModel(c, r); });
}

}  // namespace orv::fe
