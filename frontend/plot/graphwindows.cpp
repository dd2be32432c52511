#include "frontend/plot/graphwindows.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "frontend/core/axisfile.h"
#include "frontend/core/cformat.h"
#include "frontend/core/messages.h"
#include "frontend/plot/graphdialogs.h"
#include "frontend/runs/loadreport.h"
#include "frontend/runs/resultfiles.h"
#include "frontend/runs/runfiles.h"

namespace orv::fe {

namespace {

size_t at(int i) { return static_cast<size_t>(i); }

// The axes of one window's graph.
struct Axes {
  float xmin, xmax, ymin, ymax;
};

// Draws on one window's canvas with its client size and axes.
class Plot {
 public:
  Plot(const CGraphPlotter& p, Canvas& dc, int cx, int cy, Axes a) : p_(p), dc_(dc), cx_(cx), cy_(cy), a_(a) {}

  void axes(float xstep, float ystep) { p_.DrawAxes(dc_, cx_, cy_, a_.xmin, a_.xmax, a_.ymin, a_.ymax, xstep, ystep); }
  // A thin curve: dotted (the first run's) or solid (a legend line).
  void thin(std::span<const float> x, std::span<const float> y, Rgb colour, PenStyle style) {
    p_.DrawCurve(dc_, cx_, cy_, a_.xmin, a_.xmax, a_.ymin, a_.ymax, x, y, colour, style);
  }
  // A thick curve (the latest run's): a line two pixels wide.
  void thick(std::span<const float> x, std::span<const float> y, Rgb colour) {
    p_.DrawData(dc_, cx_, cy_, a_.xmin, a_.xmax, a_.ymin, a_.ymax, x, y, colour, 0, PenStyle::Solid);
  }
  void legend(int x, int y, std::span<const LegendEntry> entries) { p_.DrawLegend(dc_, x, y, entries); }
  // The first `count` characters, black on white as in the main graph: on
  // the colour the last curve left (a thick blue, say) they could not be read.
  void text(int x, int y, const std::string& s, int count = -1) {
    dc_.setBackground(kWhite);
    dc_.text(x, y, s, count < 0 ? static_cast<int>(s.size()) : count);
  }

 private:
  const CGraphPlotter& p_;
  Canvas& dc_;
  int cx_, cy_;
  Axes a_;
};

// The first n values of a view array (n within its size), each plus `offset`.
template <class Array>
std::vector<float> firstPlus(const Array& a, int n, float offset = 0) {
  std::vector<float> v(at(std::clamp(n, 0, static_cast<int>(a.size()))));
  for (size_t i = 0; i < v.size(); ++i) v[i] = a[i] + offset;
  return v;
}

// Column k of the first n rows of a view table, each plus `offset`.
template <class Table>
std::vector<float> columnPlus(const Table& t, int n, int k, float offset) {
  std::vector<float> v(at(std::clamp(n, 0, static_cast<int>(t.size()))));
  for (size_t i = 0; i < v.size(); ++i) v[i] = t[i][at(k)] + offset;
  return v;
}

// The first run's scale divides the latest curves; a scale of 0 (or one that
// is not finite) leaves them as read.
void scale(std::vector<float>& v, float by) {
  if (by == 0 || !std::isfinite(by)) return;
  for (float& x : v) x /= by;
}

// The largest finite value, from 0 (as the first run's g_fElMax is taken).
float largestReal(const std::vector<float>& v) {
  float m = 0;
  for (float x : v)
    if (std::isfinite(x)) m = std::max(m, x);
  return m;
}

// A caption centred in the title bar by leading blanks.
std::string centred(const std::string& title, int blanks) { return std::string(at(blanks), ' ') + title; }

// The depth windows' scale: after Get previous settings the dialog shows
// the saved scale; before, the saved scale is the dialog's.
void syncDepthScale(COrvaneView& v, CModelScaleDlg& d) {
  if (v.g_nSettingsMode == 2) {
    d.m_fInitial = v.Xmodmin;
    d.m_fFinal = v.Xmodmax;
    d.m_fStep = v.Xmodstep;
    d.m_fAmplitude = v.Yhfi;
  } else {
    v.Xmodmin = d.m_fInitial;
    v.Xmodmax = d.m_fFinal;
    v.Xmodstep = d.m_fStep;
    v.Yhfi = d.m_fAmplitude;
  }
}

void depthScaleDialog(Context& c, CGraphWindow& w, CModelScaleDlg& d) {
  FormSpec form = modelScaleForm(d);
  c.ui.showDialog(form);  // cancelled: the dialog's values as they were
  COrvaneView& v = c.view;
  v.Xmodmin = d.m_fInitial;
  v.Xmodmax = d.m_fFinal;
  v.Xmodstep = d.m_fStep;
  v.Yhfi = d.m_fAmplitude;
  w.Refresh(c, true);
}

void energyScaleDialog(Context& c, CGraphWindow& w, CXAxisDlg& d) {
  COrvaneView& v = c.view;
  d.m_limit = v.Emodmax;
  d.m_step = v.Emodstep;
  FormSpec form = xAxisForm(d);
  c.ui.showDialog(form);
  v.Emodmax = d.m_limit;
  v.Emodstep = d.m_step;
  w.Refresh(c, true);
}

bool afterSpectraOrNuclearRun(const COrvaneView& v) { return v.g_nSpcRuns + v.g_nNuclRuns >= 1; }

void showWindow(Context& c, CGraphWindow& w, const ShowGraphWindow& show) {
  w.Refresh(c, true);
  show(w);
  c.ui.invalidate();
}

}  // namespace

void CGraphWindow::OnSize(Context& c, int cx, int cy) {
  m_cx = cx;
  m_cy = cy;
  Refresh(c, false);
}

// Absorption.

std::string CAbsorptionDlg::caption() const { return centred("Absorption spectra", 36); }

void CAbsorptionDlg::Refresh(Context& c, bool tell) {
  const COrvaneView& v = c.view;
  m_bLatest = false;
  m_V.clear();
  m_S.clear();
  m_P.clear();
  if (!afterSpectraOrNuclearRun(v)) return;
  const std::optional<CurveFile> file = readCurveFile(c.file(kAbsorptionFile), kEnerPoints);
  LoadReport r;
  if (!file) {
    r.missing(msg::kNoESpcN);
    if (tell && !r.empty()) r.say(c.ui);
    return;
  }
  const std::vector<Point3>* pts = &file->points;
  r.curve(kAbsorptionFile, file->unread, static_cast<int>(pts->size()));
  if (tell && !r.empty()) r.say(c.ui);
  // As many points as the first run has: the engines write p before s.
  const size_t n = std::min(pts->size(), at(std::clamp(v.g_nAbs, 0, kEnerPoints)));
  for (size_t i = 0; i < n; ++i) {
    m_V.push_back((*pts)[i][0]);
    m_P.push_back((*pts)[i][1]);
    m_S.push_back((*pts)[i][2]);
  }
  scale(m_S, v.g_fAbsMax);
  scale(m_P, v.g_fAbsMax);
  m_bLatest = true;
}

void CAbsorptionDlg::Paint(const COrvaneView& v, Canvas& dc) const {
  Plot g(m_plotter, dc, m_cx, m_cy, {-v.Emodmax, v.Emodmax, 0, 1});
  g.axes(v.Emodstep, 0.5f);
  const LegendEntry legend[] = {{kCurveRed, PenStyle::Solid, "s-polarization"},
                                 {kCurveBlue, PenStyle::Solid, "p-polarization"}};
  g.legend(m_cx - 100, 40, legend);
  if (!afterSpectraOrNuclearRun(v)) return;
  const std::vector<float> v0 = firstPlus(v.g_AbsV, v.g_nAbs);
  g.thin(v0, firstPlus(v.g_AbsS, v.g_nAbs), kCurveRed, PenStyle::Dot);
  g.thin(v0, firstPlus(v.g_AbsP, v.g_nAbs), kCurveBlue, PenStyle::Dot);
  if (!m_bLatest) return;
  g.thick(m_V, m_S, kCurveRed);
  g.thick(m_V, m_P, kCurveBlue);
}

void CAbsorptionDlg::OnRButtonDown(Context& c) { energyScaleDialog(c, *this, m_dlgXAxis); }

// Reflectivity spectra.

std::string CReflSpectraDlg::caption() const { return centred("Reflectivity spectra", 35); }

void CReflSpectraDlg::Refresh(Context& c, bool tell) {
  COrvaneView& v = c.view;
  v.g_nSpectra = v.g_nShown;
  for (Spectrum& s : m_spectra) s = {};
  if (!afterSpectraOrNuclearRun(v)) return;
  const int shown = std::clamp(v.g_nShown, 0, kSpectra);
  LoadReport r;
  for (int k = 0; k < shown; ++k) {
    const std::string name = cfmt("BUFFEN%d.RES", k + 1);
    const std::optional<CurveFile> file = readCurveFile(c.file(name), kEnerPoints);
    if (!file) {
      r.missing(msg::kNoBuffEnWindow[at(k)]);
      continue;
    }
    r.curve(name, file->unread, static_cast<int>(file->points.size()));
    Spectrum& s = m_spectra[at(k)];
    const float band = static_cast<float>(v.g_nShown - 1 - k);  // spectrum 1 on top
    for (const Point3& p : file->points) {
      s.v.push_back(p[0]);
      s.s.push_back(band + p[1]);
      s.p.push_back(band + p[2]);
    }
    s.found = true;
  }
  if (tell && !r.empty()) r.say(c.ui);
}

void CReflSpectraDlg::Paint(const COrvaneView& v, Canvas& dc) const {
  const int n = v.g_nSpectra;
  Plot g(m_plotter, dc, m_cx, m_cy, {-v.Emodmax, v.Emodmax, 0, static_cast<float>(n)});
  g.axes(v.Emodstep, 1);
  if (!afterSpectraOrNuclearRun(v) || n <= 0) return;
  const std::vector<float> v0 = firstPlus(v.g_EnerV, v.g_nEner);
  for (int k = 0; k < std::min(n, kSpectra); ++k) {
    const Spectrum& s = m_spectra[at(k)];
    if (s.found) {
      const float band = static_cast<float>(n - 1 - k);
      g.thin(v0, columnPlus(v.g_EnerRS, v.g_nEner, k, band), kCurveRed, PenStyle::Dot);
      g.thin(v0, columnPlus(v.g_EnerRP, v.g_nEner, k, band), kCurveBlue, PenStyle::Dot);
      g.thick(s.v, s.s, kCurveRed);
      g.thick(s.v, s.p, kCurveBlue);
    }
    g.text(m_cx - 90, k * 380 / n + 40, cfmt(" %.2f mrad ", static_cast<double>(v.g_fAngle[at(k)])));
  }
}

void CReflSpectraDlg::OnRButtonDown(Context& c) { energyScaleDialog(c, *this, m_dlgXAxis); }

// Electron density.

std::string CElDensityDlg::caption() const { return centred("Depth profile for electronic density and absorption", 18); }

void CElDensityDlg::Refresh(Context& c, bool tell) {
  COrvaneView& v = c.view;
  syncDepthScale(v, m_dlgModelScale);
  m_bLatest = false;
  const std::optional<ElProfile> e = readElProfile(c.file(kElProfileFile), kProfilePoints);
  LoadReport r;
  if (!e) {
    m_depth.clear();
    m_re.clear();
    m_im.clear();
    r.missing(msg::kNoElModWindow);
    if (tell && !r.empty()) r.say(c.ui);
    return;
  }
  r.profile(kElProfileFile, e->unread, static_cast<int>(e->depth.size()), e->declared);
  if (tell && !r.empty()) r.say(c.ui);
  m_depth = e->depth;
  m_re = e->re;
  m_im = e->im;
  // The first run's largest real part; when none was kept (the first run
  // came from the Fitting menu, which reads no profile) the latest profile's
  // own, so the curve fits its axis.
  float by = v.g_fElMax;
  if (by == 0 || !std::isfinite(by)) by = largestReal(m_re);
  scale(m_re, by);
  scale(m_im, by);
  m_bLatest = true;
}

void CElDensityDlg::Paint(const COrvaneView& v, Canvas& dc) const {
  const CModelScaleDlg& d = m_dlgModelScale;
  Plot g(m_plotter, dc, m_cx, m_cy, {d.m_fInitial, d.m_fFinal, 0, d.m_fAmplitude});
  g.axes(d.m_fStep, d.m_fAmplitude * 0.5f);
  if (v.g_nSpcRuns >= 1 || v.g_nNuclRuns >= 1 || v.g_nXrayRuns >= 1 || v.g_nCemsRuns >= 1) {
    const std::vector<float> z0 = firstPlus(v.g_ElDepth, v.g_nEl);
    g.thin(z0, firstPlus(v.g_ElRe, v.g_nEl), kOlive, PenStyle::Dot);
    g.thin(z0, firstPlus(v.g_ElIm, v.g_nEl), kDarkTeal, PenStyle::Dot);
  }
  if (m_bLatest) {
    g.thick(m_depth, m_re, kCurveRed);
    g.thick(m_depth, m_im, kCurveBlue);
  }
  g.text(m_cx / 2 - 20, m_cy - 15, "Depth (nm)", 10);
}

void CElDensityDlg::OnRButtonDown(Context& c) { depthScaleDialog(c, *this, m_dlgModelScale); }

// Multiplet densities.

std::string CHfiDistDlg::caption() const { return centred("HFI depth distribution", 34); }

std::string inmodText(const std::vector<float>& depth,
                      const std::vector<std::array<float, kMaxMultiplets + 1>>& dens, int nm) {
  std::string text;
  for (size_t i = 0; i < depth.size() && i < dens.size(); ++i) {
    // The densities, then their sum, then zeros: four columns after the depth.
    std::array<double, 4> col{};
    for (int k = 0; k < 4; ++k) {
      if (k < nm)
        col[at(k)] = dens[i][at(k)];
      else if (k == nm)
        col[at(k)] = dens[i][at(nm)];
    }
    text += cfmt(" %f %f %f %f %f \n", static_cast<double>(depth[i]), col[0], col[1], col[2], col[3]);
  }
  return text;
}

void CHfiDistDlg::Refresh(Context& c, bool tell) {
  COrvaneView& v = c.view;
  syncDepthScale(v, m_dlgModelScale);
  m_bLatest = false;
  m_NM = 0;
  m_depth.clear();
  m_dens.clear();
  if (v.g_nSpcRuns + v.g_nNuclRuns + v.g_nCemsRuns < 1) return;
  const std::optional<HfProfile> h = readHfProfile(c.file(kHfProfileFile), kProfilePoints);
  LoadReport r;
  if (!h) {
    r.missing(msg::kNoModelnWindow);
    if (tell && !r.empty()) r.say(c.ui);
    return;
  }
  r.profile(kHfProfileFile, h->unread, static_cast<int>(h->depth.size()), h->declared);
  m_NM = h->multiplets;
  m_depth = h->depth;
  for (const std::array<float, 8>& row : h->dens) {
    std::array<float, kMaxMultiplets + 1> d{};
    float sum = 0;
    for (int k = 0; k < m_NM; ++k) {
      d[at(k)] = row[at(k)];
      sum += row[at(k)];
    }
    d[at(m_NM)] = sum;
    m_dens.push_back(d);
  }
  m_bLatest = true;
  if (tell && !r.empty()) r.say(c.ui);
  if (!writeFile(c.file(kInmodFile), inmodText(m_depth, m_dens, m_NM)) && tell)
    c.ui.message(cfmt(msg::kCannotWrite.data(), kInmodFile));
}

void CHfiDistDlg::Paint(const COrvaneView& v, Canvas& dc) const {
  const CModelScaleDlg& d = m_dlgModelScale;
  const float amp = d.m_fAmplitude;
  const bool runs = v.g_nSpcRuns + v.g_nNuclRuns + v.g_nCemsRuns >= 1;
  const int first = std::clamp(v.g_nHfMult, 0, kMaxMultiplets);
  const int bands = m_bLatest ? std::max(first, m_NM) : first;
  // The bands fill the Y axis; one amplitude when there is none.
  const float top = runs ? static_cast<float>(std::max(bands, 1)) * amp : amp;
  Plot g(m_plotter, dc, m_cx, m_cy, {d.m_fInitial, d.m_fFinal, 0, top});
  g.axes(d.m_fStep, amp);
  if (!runs) return;

  const std::vector<float> z0 = firstPlus(v.g_HfDepth, v.g_nHf);
  for (int k = 1; k <= first; ++k)
    g.thin(z0, columnPlus(v.g_HfDens, v.g_nHf, k - 1, static_cast<float>(bands - k) * amp), kOlive, PenStyle::Dot);
  g.thin(z0, columnPlus(v.g_HfDens, v.g_nHf, first, static_cast<float>(bands - first) * amp), kOrange,
         PenStyle::Dot);
  if (!m_bLatest) return;

  // The latest: multiplets 1 .. NM red, their sum blue in the band below.
  auto latest = [&](int col, int band) {
    std::vector<float> y(m_dens.size());
    for (size_t i = 0; i < y.size(); ++i) y[i] = static_cast<float>(bands - band) * amp + m_dens[i][at(col)];
    return y;
  };
  for (int k = 1; k <= m_NM; ++k) g.thick(m_depth, latest(k - 1, k), kCurveRed);
  g.thick(m_depth, latest(m_NM, m_NM), kCurveBlue);
  g.text(m_cx - m_cx / 2 - 20, m_cy - 15, "Depth (nm)", 10);
  g.text(m_cx - 95, 20, " Multiplets: ", 12);
  for (int k = 1; k <= bands; ++k) g.text(m_cx - 65, (k - 1) * (m_cy - 60) / bands + 40, cfmt(" No. %u  ", static_cast<unsigned>(k)), 8);
}

void CHfiDistDlg::OnRButtonDown(Context& c) { depthScaleDialog(c, *this, m_dlgModelScale); }

// The commands.

void OnEnergyAbsorption(Context& c, GraphWindows& w, const ShowGraphWindow& show) {
  showWindow(c, w.m_dlgAbsorption, show);
}

void OnEnergyReflectivity(Context& c, GraphWindows& w, const ShowGraphWindow& show) {
  showWindow(c, w.m_dlgReflSpectra, show);
}

void OnElDensity(Context& c, GraphWindows& w, const ShowGraphWindow& show) {
  showWindow(c, w.m_dlgElDensity, show);
  OnSAxis(c);
}

void OnHfiGraph(Context& c, GraphWindows& w, const ShowGraphWindow& show) {
  showWindow(c, w.m_dlgHfiDist, show);
  OnSAxis(c);
}

}  // namespace orv::fe
