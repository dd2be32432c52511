#include "frontend/plot/maingraph.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>
#include <vector>

#include "frontend/core/axisfile.h"
#include "frontend/core/cformat.h"
#include "frontend/plot/graphdialogs.h"
#include "frontend/plot/plotter.h"
#include "frontend/runs/runfiles.h"

namespace orv::fe {

namespace {

constexpr Rgb kBlue{0, 0, 255};
constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kDarkRed{155, 0, 0};
constexpr Rgb kTeal{0, 155, 155};

const char* const kModelFile = "MODEL file:             ";
const char* const kNewModelFile = "new MODEL file:             ";
const char* const kSaveHint = "! save it with <New_M> hot-key";

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// The pixels a label keeps free at the window's right edge.
constexpr int kLabelRoom = 4;

// A count of points within the array it indexes (the plotter draws as many
// points as the shorter of abscissae and ordinates holds).
int within(int n, size_t capacity) { return std::clamp(n, 0, static_cast<int>(capacity)); }

std::vector<float> first(std::span<const float> a, int n) {
  return std::vector<float>(a.begin(), a.begin() + within(n, a.size()));
}

// Column k of a [point][column] table, its first n points.
template <class T>
std::vector<float> column(const T& table, int n, int k) {
  std::vector<float> c(static_cast<size_t>(within(n, table.size())));
  for (size_t i = 0; i < c.size(); ++i) c[i] = table[i][static_cast<size_t>(k)];
  return c;
}

// Partial spectrum j of graph 4: c = |255 - 70 (j - 1)|, 0 above 255.
int partialBlue(int j) {
  const int c = std::abs(255 - 70 * (j - 1));
  return c > 255 ? 0 : c;
}

// Draws the graph of the view as laid out, in the order the graph has always
// been drawn: the experiment before the computed curves in graphs 1 to 3,
// after them in graph 4; the texts where they fall.
class Painter {
 public:
  Painter(const COrvaneView& v, Canvas& dc) : v_(v), dc_(dc), log_(v.Acorr.m_Lscale == 2) {}

  void paint() {
    p_.DrawAxes(dc_, v_.m_cx, v_.m_cy, v_.m_xmin, v_.m_xmax, v_.m_ymin, v_.m_ymax, v_.m_xstep, v_.m_ystep);
    if (!PlotFrame{v_.m_cx, v_.m_cy, v_.m_xmin, v_.m_xmax, v_.m_ymin, v_.m_ymax}.valid()) return;
    switch (v_.m_nGraph) {
      case 1: xLabel(" Velocity (mm/s)"); spectra(); break;
      case 2: xLabel(" Glancing angle (mrad)"); reflectivity(); break;
      case 3: xLabel(" Glancing angle (mrad)"); xray(); break;
      case 4: xLabel(" Velocity (mm/s)"); cems(); break;
      default: break;
    }
  }

 private:
  // Graph 1: the measured spectra, the comparison window, the computed
  // spectra, stacked with spectrum 0 on top.
  void spectra() {
    const int nExp = v_.m_dlgLoadExp.m_nExpSpectra;
    const int runs = v_.g_nSpcRuns;
    const int shown = std::clamp(v_.g_nShown, 0, kSpectra);
    if (nExp != 0) {
      for (int k = 0; k < shown; ++k) {
        const int n = v_.m_nSpcExp[static_cast<size_t>(k)];  // each measured spectrum with its own count
        data(column(v_.m_SpcExpX, n, k), spectrumY(column(v_.m_SpcExpY, n, k), k), kBlue, 2);
        if (runs == 0) label(v_.m_cx - 100, spectrumLabelY(k), v_.m_strSpcExp[static_cast<size_t>(k)]);
      }
    }
    if (runs >= 1) {
      limit(v_.m_dlgCompParams.XEXP1, v_.m_ymin, v_.m_ymax);
      limit(v_.m_dlgCompParams.XEXP2, v_.m_ymin, v_.m_ymax);
    }
    for (int k = 0; k < shown; ++k) {
      const int n0 = v_.m_nSpcTh0[static_cast<size_t>(k)], n = v_.m_nSpcTh[static_cast<size_t>(k)];
      curve(column(v_.m_SpcThX, n0, k), spectrumY(column(v_.m_SpcTh0Y, n0, k), k), kTeal, PenStyle::Dash);
      if (latest(1)) data(column(v_.m_SpcThX, n, k), spectrumY(column(v_.m_SpcThY, n, k), k), kRed, 0);
      if (runs != 0 && v_.g_spcLabel[static_cast<size_t>(k)])
        label(v_.m_cx - 100, spectrumLabelY(k), cfmt(" %.2f mrad ", v_.g_fAngle[static_cast<size_t>(k)]), 11);
    }
    if (runs != 0 && shown > 0) modelFile(v_.m_strSpcModel0);
    if (nExp != 0 && runs != 0) merit(50, 4, " eps0= %6.4f", v_.eps0, 13);
    if (runs >= 2 && latest(1)) {
      if (v_.m_nPressSpc == 1) {
        text(v_.m_cx - 200, 19, " !!! press <Gr-SPC> !!! ");
      } else {
        if (nExp != 0) merit(50, 19, " epsn= %6.4f ", v_.epsn, 13);
        newModelFile(v_.m_strSpcModel);
      }
    }
  }

  // Graph 2: the nuclear (delayed) and X-ray (prompt) reflectivity.
  void reflectivity() {
    const bool measured = v_.IntexpD != 0;
    const int runs = v_.g_nNuclRuns;
    if (measured) {
      data(first(v_.m_NuExpX, v_.m_nNuExp), reflY(first(v_.m_NuExpY, v_.m_nNuExp), 1e-5f), kBlack, 2);
      data(first(v_.m_XrExpX, v_.m_nXrExp), reflY(first(v_.m_XrExpY, v_.m_nXrExp), 1e-5f), kDarkRed, 2);
      label(v_.m_cx - 90, 55, v_.m_strXrExp);
      label(v_.m_cx - 90, 75, v_.m_strNuExp);
    }
    if (runs >= 1) {
      limit(v_.ACOMP1D, v_.m_ymin, v_.m_ymax);
      limit(v_.ACOMP2D, v_.m_ymin, v_.m_ymax);
      modelFile(v_.m_strNuModel0);
      if (runs >= 2 && latest(2)) {
        if (v_.m_nPressNucl == 1) {
          text(v_.m_cx - 200, 19, " !!! press <Gr-Nucl> !!! ");
        } else {
          if (measured) merit(70, 19, " epsni= %6.4f ", v_.epsni, 14);
          newModelFile(v_.m_strNuModel);
        }
      }
      curve(first(v_.m_NuTh0X, v_.m_nNuTh0), reflY(first(v_.m_NuTh0Y, v_.m_nNuTh0), 1e-5f), kBlue, PenStyle::Dash);
      if (latest(2)) data(first(v_.m_NuThX, v_.m_nNuTh), reflY(first(v_.m_NuThY, v_.m_nNuTh), 1e-5f), kBlue, 0);
      curve(first(v_.m_XrTh0X, v_.m_nXrTh0), reflY(first(v_.m_XrTh0Y, v_.m_nXrTh0), 1e-5f), kRed, PenStyle::Dash);
      if (latest(2)) data(first(v_.m_XrThX, v_.m_nXrTh), reflY(first(v_.m_XrThY, v_.m_nXrTh), 1e-5f), kRed, 0);
      if (measured) merit(70, 4, " eps0i= %6.4f", v_.eps0i, 14);
    }
  }

  // Graph 3: the X-ray reflectivity alone.
  void xray() {
    const bool measured = v_.IntexpP != 0;
    const int runs = v_.g_nXrayRuns;
    if (measured) {
      data(first(v_.m_XrExpX, v_.m_nXrExp), reflY(first(v_.m_XrExpY, v_.m_nXrExp), 1e-6f), kDarkRed, 2);
      label(v_.m_cx - 90, 55, v_.m_strXrExp);
    }
    if (runs >= 1) {
      limit(v_.ACOMP1, v_.m_ymin, v_.m_ymax);
      limit(v_.ACOMP2, v_.m_ymin, v_.m_ymax);
      modelFile(v_.m_strXrModel0);
      curve(first(v_.m_XrTh0X, v_.m_nXrTh0), reflY(first(v_.m_XrTh0Y, v_.m_nXrTh0), 1e-6f), kRed, PenStyle::Dash);
      if (latest(3)) data(first(v_.m_XrThX, v_.m_nXrTh), reflY(first(v_.m_XrThY, v_.m_nXrTh), 1e-6f), kRed, 0);
      if (measured) merit(70, 4, " eps0p= %6.4f", v_.eps0p, 14);
      if (runs >= 2 && latest(3)) {
        if (v_.m_nPressXray == 1) {
          text(v_.m_cx - 200, 19, " !!! press <Gr-Xray> !!! ");
        } else {
          newModelFile(v_.m_strXrModel);
          if (measured) merit(70, 19, " epsnp= %6.4f ", v_.epsnp, 14);
        }
      }
    }
  }

  // Graph 4: the CEMS fits and partial spectra as they are (no clamping, no
  // logarithm), then the experiment.
  void cems() {
    const int n = v_.m_nCem;
    const int runs = v_.g_nCemsRuns;
    const std::vector<float> x0 = first(v_.m_CemX0, n), x = first(v_.m_CemX, n);
    // Computed curves from the first run on; the latest ones unless that run
    // failed; neither when the display could not read them (CEMfit.res).
    const bool computed = runs >= 1, initial = computed && v_.g_cemFit0Read;
    const bool last = computed && latest(4) && v_.g_cemFitRead;
    if (initial) curve(x0, first(v_.m_CemFit0, n), kDarkRed, PenStyle::Dash);
    if (last) data(x, first(v_.m_CemFit, n), kRed, 0);
    const int nm = computed ? std::clamp(v_.m_dlgGeneralDescr.NM, 0, kMaxMultiplets) : 0;
    for (int j = 1; j <= nm; ++j) {
      const int c = partialBlue(j);
      if (initial) curve(x0, lowered(column(v_.m_CemPart0, n, j)), {0, 155, c}, PenStyle::Dash);
      if (last) data(x, lowered(column(v_.m_CemPart, n, j)), {185, 155, c}, 0);
    }
    if (v_.m_CemExp[1] != 0) {
      data(x, first(v_.m_CemExp, n), kBlue, 2);
      limit(v_.E1lim, -0.1f, 1.1f);
      limit(v_.E2lim, -0.1f, 1.1f);
      label(v_.m_cx - 90, 55, v_.m_dlgLoadExp.m_strCemsExpFile);
      if (computed) merit(70, 4, " EpsCEM= %6.4f", v_.EpsCEM, 15);
      if (runs >= 2 && last) merit(70, 19, " EpsCEMn= %8.4f ", v_.EpsCEMn, 18);
    }
    if (runs >= 2 && last) newModelFile(v_.m_strCemModel);
    if (runs != 0) modelFile(v_.m_strCemModel0);
  }

  // Ordinates of spectrum k of graph 1 as plotted: raised to 0 (0.5 on a
  // logarithmic axis) where at or below 0, and lifted by the stack offset.
  std::vector<float> spectrumY(std::vector<float> y, int k) const {
    const float yfin = v_.Acorr.Yfin;
    const float offset = static_cast<float>(v_.g_nShown - 1 - k) * (log_ ? std::log10(yfin) : yfin);
    for (float& w : y) {
      if (log_)
        w = std::log10(w <= 0 ? 0.5f : w) + offset;
      else
        w = (w <= 0 ? 0.0f : w) + offset;
    }
    return y;
  }

  // Reflectivities as plotted: raised to 0 where at or below 0; on a
  // logarithmic axis raised to `floor` and their logarithms.
  std::vector<float> reflY(std::vector<float> y, float floor) const {
    for (float& w : y) {
      if (log_)
        w = std::log10(w <= 0 ? floor : w);
      else if (w <= 0)
        w = 0;
    }
    return y;
  }

  static std::vector<float> lowered(std::vector<float> y) {
    for (float& w : y) w = static_cast<float>(w - 0.2);
    return y;
  }

  // Whether graph g's latest run left results (it did not fail).
  bool latest(int g) const { return v_.runFailure(g).empty(); }

  int spectrumLabelY(int k) const { return (v_.m_cy - 50) * k / v_.g_nShown + 55; }

  void curve(const std::vector<float>& x, const std::vector<float>& y, Rgb colour, PenStyle style) {
    p_.DrawCurve(dc_, v_.m_cx, v_.m_cy, v_.m_xmin, v_.m_xmax, v_.m_ymin, v_.m_ymax, x, y, colour, style);
  }
  void data(const std::vector<float>& x, const std::vector<float>& y, Rgb colour, int mode) {
    p_.DrawData(dc_, v_.m_cx, v_.m_cy, v_.m_xmin, v_.m_xmax, v_.m_ymin, v_.m_ymax, x, y, colour, mode,
                PenStyle::Solid);
  }
  // A dotted limit of the comparison window, at abscissa x from y0 to y1.
  void limit(float x, float y0, float y1) { curve({x, x}, {y0, y1}, kBlack, PenStyle::Dot); }

  // Texts stand black on white.
  void text(int x, int y, const std::string& s, int count = -1) {
    dc_.setBackground(kWhite);
    dc_.text(x, y, s, count < 0 ? static_cast<int>(s.size()) : count);
  }
  // A label of a spectrum or a measured curve at the right of the graph:
  // moved left as far as it needs to end inside the window.
  void label(int x, int y, const std::string& s, int count = -1) {
    const int n = count < 0 ? static_cast<int>(s.size()) : count;
    text(std::max(0, std::min(x, v_.m_cx - kLabelRoom - dc_.textWidth(s, n))), y, s, n);
  }
  // A merit, when it could be read (a merit not read is NaN: nothing shown).
  void merit(int x, int y, const char* format, float value, int count) {
    if (std::isfinite(value)) text(x, y, cfmt(format, static_cast<double>(value)), count);
  }
  void xLabel(const char* s) { text(v_.m_cx / 2 - 40, v_.m_cy - 17, s); }
  void modelFile(const std::string& name) {
    text(v_.m_cx - 170, 4, kModelFile);
    text(v_.m_cx - 80, 4, name);
  }
  void newModelFile(const std::string& name) {
    text(v_.m_cx - 200, 19, kNewModelFile);
    text(v_.m_cx - 80, 19, name);
    if (name == kFittedModelFile) text(v_.m_cx - 210, 34, kSaveHint);
  }

  const COrvaneView& v_;
  Canvas& dc_;
  const bool log_;
  CGraphPlotter p_;
};

}  // namespace

void LayoutGraph(COrvaneView& v) {
  const CAxesDlg& a = v.Acorr;
  const int g = v.m_nGraph;
  if (g == 1) {
    int n = v.m_dlgLoadExp.m_nExpSpectra;
    if (n > v.m_dlgModel.m_nRefSpectra || n == 0) n = v.m_dlgModel.m_nRefSpectra;
    v.g_nShown = n;
  }
  v.takeAxes();

  // Graph 1 stacks its spectra, one Yfin each, half a band above the last.
  const float bands = g == 1 ? static_cast<float>(v.g_nShown) + 0.5f : 1.0f;
  v.m_xmin = a.Xini;
  v.m_xmax = a.Xfin;
  v.m_xstep = a.Xstep;
  v.m_ymin = a.Yini;
  v.m_ymax = bands * a.Yfin;
  v.m_ystep = a.Ystep;
  if (a.m_Lscale == 2) {
    if (!(a.Yfin > 0 && a.Ystep > 0 && a.Yini >= 0)) {
      v.m_ymin = v.m_ymax = v.m_ystep = kNaN;  // no logarithm: no axes
      return;
    }
    v.m_ymax = bands * static_cast<float>(std::log10(static_cast<double>(a.Yfin)));
    const double lowest = a.Yini != 0 ? a.Yini : (g == 1 ? 0.1 : 0.01);
    v.m_ymin = static_cast<float>(std::log10(lowest));
    float step = static_cast<float>(std::log10(static_cast<double>(a.Ystep)));
    if (step < 0) step = -step;
    if (step == 0) step = 1;
    v.m_ystep = step;
  }
}

void PaintGraph(const COrvaneView& v, Canvas& dc) { Painter(v, dc).paint(); }

void OnDraw(COrvaneView& v, Canvas& dc) {
  LayoutGraph(v);
  PaintGraph(v, dc);
}

void OnSize(COrvaneView& v, int cx, int cy) {
  v.m_cx = cx;
  v.m_cy = cy;
}

void OnLButtonDown(COrvaneView& v, int x, int y) { v.m_point = {x, y}; }

std::string OnUpdateXPane(const COrvaneView& v) {
  if (!PlotFrame{v.m_cx, v.m_cy, v.m_xmin, v.m_xmax, v.m_ymin, v.m_ymax}.valid()) return std::string();
  const float scale = (v.m_xmax - v.m_xmin) / static_cast<float>(v.m_cx - 65);
  return cfmt("x = %.2f", v.m_xmin + static_cast<float>(v.m_point.x - 45) * scale);
}

std::string OnUpdateYPane(const COrvaneView& v) {
  if (!PlotFrame{v.m_cx, v.m_cy, v.m_xmin, v.m_xmax, v.m_ymin, v.m_ymax}.valid()) return std::string();
  const float scale = (v.m_ymax - v.m_ymin) / static_cast<float>(v.m_cy - 60);
  return cfmt("y = %.2f", v.m_ymin + static_cast<float>(v.m_cy - 40 - v.m_point.y) * scale);
}

void OnRButtonDown(Context& c) {
  FormSpec form = axesForm(c.view.Acorr);
  // The scale buttons have acted already, OK or not; AXISF.INP is written
  // on OK only.
  if (c.ui.showDialog(form)) OnSAxis(c);
  c.ui.invalidate();
}

}  // namespace orv::fe
