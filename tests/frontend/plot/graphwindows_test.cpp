// The energy and depth-profile windows on a recording canvas, from engine
// outputs: what each refresh reads (and, in the multiplet window, writes),
// what each paint draws where, the messages of missing files (once on
// opening, none on a resize), the scale dialogs and the menu commands.
//
// Fixtures: tests/data/spectra_golden/GostrinSx (a spectra run: BUFFEN1.RES,
// BUFFEN2.RES, E_spcN.res) and tests/data/frontend/profiles: MODELN.RES and
// EL_mod.RES written by PellamSx for the inputs of tests/data/pellamsx with
// the model film_nm3.inf (three multiplets in the Fe layer, with different
// interface widths). Client area 600 x 440 (the windows' own): a box of
// 535 x 380 pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "frontend/core/axisfile.h"
#include "frontend/plot/graphwindows.h"
#include "frontend/plot/recordingcanvas.h"
#include "frontend/runs/display.h"
#include "frontend/support/axis_labels.h"
#include "frontend/support/frontend_fixture.h"

namespace {

using namespace orv::fe;
using orvtest::FrontEnd;
namespace fs = std::filesystem;
using Messages = std::vector<std::string>;
using Line = std::vector<Pixel>;

constexpr int kCx = 600, kCy = 440;

const Pen kDottedRed{PenStyle::Dot, 1, kCurveRed}, kDottedBlue{PenStyle::Dot, 1, kCurveBlue};
const Pen kThickRed{PenStyle::Solid, 2, kCurveRed}, kThickBlue{PenStyle::Solid, 2, kCurveBlue};
const Pen kDottedOlive{PenStyle::Dot, 1, kOlive}, kDottedTeal{PenStyle::Dot, 1, kDarkTeal};
const Pen kDottedOrange{PenStyle::Dot, 1, kOrange};

RecordingCanvas paint(const CGraphWindow& w, const COrvaneView& v) {
  RecordingCanvas dc;
  w.Paint(v, dc);
  return dc;
}

// The polylines drawn with a pen, in order.
std::vector<Line> lines(const RecordingCanvas& dc, const Pen& pen) {
  std::vector<Line> l;
  for (const DrawOp& op : dc.all(DrawOp::Polyline))
    if (op.pen == pen) l.push_back(op.points);
  return l;
}

// The pixels of points (x[i], y[i] + offset) on the window's axes.
Line mapped(const PlotFrame& f, const std::vector<double>& x, const std::vector<double>& y, double offset = 0) {
  Line l;
  for (size_t i = 0; i < x.size(); ++i)
    l.push_back(*f.pixel(static_cast<float>(x[i]), static_cast<float>(y[i] + offset)));
  return l;
}

// Column c of a table of numbers.
std::vector<double> column(const orvtest::Table& t, size_t c) {
  std::vector<double> v;
  for (const std::vector<double>& row : t) v.push_back(row.at(c));
  return v;
}

struct Shown {
  std::string text;
  int x, y, count;
  Rgb background;
  friend bool operator==(const Shown&, const Shown&) = default;
  friend std::ostream& operator<<(std::ostream& o, const Shown& s) {
    return o << '"' << s.text << "\" at " << s.x << ',' << s.y << " count " << s.count << " on (" << s.background.r
             << ',' << s.background.g << ',' << s.background.b << ')';
  }
};

// The texts that are not tick labels (which stand on the margin colour at
// the fixed places of the axes), in order.
std::vector<Shown> windowTexts(const RecordingCanvas& dc) {
  std::vector<Shown> t;
  for (const DrawOp& op : dc.all(DrawOp::Text)) {
    const Pixel p = op.points[0];
    const bool tick = p.y == kCy - 32 || (p.x + 8 * static_cast<int>(op.text.size()) == 37);
    if (!tick) t.push_back({op.text, p.x, p.y, op.count, op.background});
  }
  return t;
}

std::vector<std::string> tickLabels(const RecordingCanvas& dc) {
  std::vector<std::string> t;
  for (const DrawOp& op : dc.all(DrawOp::Text)) t.push_back(op.text);
  return t;
}

// A front-end with the windows and a shell that records the windows shown.
struct Windows : FrontEnd {
  GraphWindows w;
  std::vector<std::string> shown;
  std::function<void(CGraphWindow&)> whileShown;
  ShowGraphWindow show = [this](CGraphWindow& g) {
    shown.push_back(g.caption());
    if (whileShown) whileShown(g);
  };

  void copyFrom(const fs::path& from, const std::vector<std::string>& names) {
    for (const std::string& n : names) fs::copy_file(from / n, dir / n, fs::copy_options::overwrite_existing);
  }
  // The first spectra run of the golden outputs, loaded as Gr-SPC loads it.
  void spectraRun() {
    copyFrom(orvtest::dataDir() / "spectra_golden" / "GostrinSx",
             {"RESULT.res", "ANGLE.RES", "BUFFsp1.RES", "BUFFsp2.RES", "BUFFEN1.RES", "BUFFEN2.RES", "E_spcN.res"});
    view->g_nSpcRuns = 1;
    OnGrSpc(ctx);
    ASSERT_EQ(ui.messages(), Messages{});
    ASSERT_EQ(view->g_nShown, 2);
    ASSERT_GT(view->g_nAbs, 0);
  }
  PlotFrame energyFrame(float ymax) const { return {kCx, kCy, -view->Emodmax, view->Emodmax, 0, ymax}; }
};

// Absorption.

TEST(AbsorptionWindow, LatestRunOverTheFirstFromTheSpectraEngine) {
  Windows fe;
  fe.spectraRun();
  CAbsorptionDlg& w = fe.w.m_dlgAbsorption;
  w.Refresh(fe.ctx, true);
  EXPECT_EQ(fe.ui.messages(), Messages{});
  const RecordingCanvas dc = paint(w, *fe.view);

  // E_spcN.res holds velocity, p, s: s (red) is the third column, p (blue)
  // the second, both relative to the largest value of the first run, which
  // is this run.
  const orvtest::Table t = orvtest::numbers(fe / "E_spcN.res");
  const size_t n = static_cast<size_t>(fe.view->g_nAbs);
  ASSERT_EQ(n, t.size());
  std::vector<double> v = column(t, 0), p = column(t, 1), s = column(t, 2);
  const double top = std::max(*std::max_element(p.begin(), p.end()), *std::max_element(s.begin(), s.end()));
  for (size_t i = 0; i < n; ++i) p[i] /= top, s[i] /= top;
  const PlotFrame f = fe.energyFrame(1);
  EXPECT_EQ(lines(dc, kThickRed), std::vector<Line>{mapped(f, v, s)});
  EXPECT_EQ(lines(dc, kThickBlue), std::vector<Line>{mapped(f, v, p)});
  // The first run's curves, dotted, are the same run.
  EXPECT_EQ(lines(dc, kDottedRed), lines(dc, kThickRed));
  EXPECT_EQ(lines(dc, kDottedBlue), lines(dc, kThickBlue));

  // The legend: each sample on its own label's middle line, left of it (the
  // recording canvas's lines are 16 pixels high): red beside "s-polarization"
  // from y 40, blue beside "p-polarization" a line below.
  const Pen legendRed{PenStyle::Solid, 1, kCurveRed}, legendBlue{PenStyle::Solid, 1, kCurveBlue};
  EXPECT_EQ(lines(dc, legendRed), (std::vector<Line>{{{474, 48}, {496, 48}}}));
  EXPECT_EQ(lines(dc, legendBlue), (std::vector<Line>{{{474, 64}, {496, 64}}}));
  EXPECT_EQ(windowTexts(dc), (std::vector<Shown>{{"s-polarization", 500, 40, 14, kWhite},
                                                 {"p-polarization", 500, 56, 14, kWhite}}));
  EXPECT_EQ(tickLabels(dc), (std::vector<std::string>{"-12.0", "-6.0", "0.0", "6.0", "12.0", "0.0", "0.5", "1.0",
                                                      "s-polarization", "p-polarization"}));
}

TEST(AbsorptionWindow, LatestIsRelativeToTheFirstRunWithItsOwnVelocities) {
  Windows fe;
  COrvaneView& v = *fe.view;
  v.g_nSpcRuns = 2;
  v.g_nAbs = 3;
  v.g_fAbsMax = 4;
  v.g_AbsV[0] = -5, v.g_AbsV[1] = 0, v.g_AbsV[2] = 5;
  // A latest run on another grid, one point longer than the first.
  orvtest::writeFile(fe / "E_spcN.res", "-1.0 1.0 2.0\n0.0 2.0 4.0\n1.0 3.0 6.0\n2.0 9.0 9.0\n");
  CAbsorptionDlg& w = fe.w.m_dlgAbsorption;
  w.Refresh(fe.ctx, true);
  EXPECT_EQ(w.m_V, (std::vector<float>{-1, 0, 1}));
  EXPECT_EQ(w.m_S, (std::vector<float>{0.5f, 1, 1.5f}));
  EXPECT_EQ(w.m_P, (std::vector<float>{0.25f, 0.5f, 0.75f}));
  EXPECT_EQ(v.g_AbsV[0], -5.0f);  // the first run keeps its velocities
  const RecordingCanvas dc = paint(w, v);
  // 1.5 lies above the axis 0 .. 1: the line ends at the top of the box, at
  // the point of 1.
  EXPECT_EQ(lines(dc, kThickRed), std::vector<Line>{mapped(fe.energyFrame(1), {-1, 0}, {0.5, 1})});
}

// What the window reads and says for each run state: before any run
// nothing; after a nuclear run only there is no first-run absorption, so
// nothing but the axes and the legend.
TEST(AbsorptionWindow, RunStatesAndMissingFile) {
  struct Case {
    const char* name;
    int spcRuns, nuclRuns;
    bool file;
    Messages said;
    size_t curves;  // polylines besides the two legend lines
  };
  const std::vector<Case> cases = {
      {"no run, no file", 0, 0, false, {}, 0},
      {"nuclear run only, file there", 0, 1, true, {}, 0},
      {"nuclear run only, no file", 0, 1, false, {"can not find file: E_spcN.RES"}, 0},
      {"spectra run, no file", 1, 0, false, {"can not find file: E_spcN.RES"}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Windows fe;
    COrvaneView& v = *fe.view;
    if (c.spcRuns) {
      v.g_nAbs = 2;
      v.g_fAbsMax = 1;
      v.g_AbsV[1] = 1;
    }
    v.g_nSpcRuns = c.spcRuns;
    v.g_nNuclRuns = c.nuclRuns;
    if (c.file) orvtest::writeFile(fe / "E_spcN.res", "-1.0 1.0 2.0\n0.0 2.0 4.0\n");
    CAbsorptionDlg& w = fe.w.m_dlgAbsorption;
    OnEnergyAbsorption(fe.ctx, fe.w, fe.show);
    EXPECT_EQ(fe.ui.messages(), c.said);
    EXPECT_EQ(fe.shown, (Messages{"                                    Absorption spectra"}));
    EXPECT_EQ(fe.ui.invalidations, 1);
    w.OnSize(fe.ctx, 500, 300);  // a resize reads again, silently
    EXPECT_EQ(fe.ui.messages(), c.said);
    w.OnSize(fe.ctx, kCx, kCy);
    EXPECT_EQ(paint(w, v).all(DrawOp::Polyline).size(), 2 + c.curves);
  }
}

// Reflectivity spectra.

TEST(ReflSpectraWindow, BandsFromTheTopWithTheirAngles) {
  Windows fe;
  fe.spectraRun();
  COrvaneView& v = *fe.view;
  v.g_fAngle = {3, 13, 0, 0};
  v.g_nSpectra = 7;
  CReflSpectraDlg& w = fe.w.m_dlgReflSpectra;
  w.Refresh(fe.ctx, true);
  EXPECT_EQ(fe.ui.messages(), Messages{});
  EXPECT_EQ(v.g_nSpectra, 2);
  const RecordingCanvas dc = paint(w, v);

  // Spectrum 1 in the band from 1 to 2, spectrum 2 from 0 to 1; s red, p blue.
  const PlotFrame f = fe.energyFrame(2);
  std::vector<Line> red, blue;
  for (int k = 1; k <= 2; ++k) {
    const orvtest::Table t = orvtest::numbers(fe / ("BUFFEN" + std::to_string(k) + ".RES"));
    red.push_back(mapped(f, column(t, 0), column(t, 1), 2 - k));
    blue.push_back(mapped(f, column(t, 0), column(t, 2), 2 - k));
  }
  EXPECT_EQ(lines(dc, kThickRed), red);
  EXPECT_EQ(lines(dc, kThickBlue), blue);
  EXPECT_EQ(lines(dc, kDottedRed), red);  // the first run is this run
  EXPECT_EQ(lines(dc, kDottedBlue), blue);
  for (const Pixel& p : red[0]) ASSERT_TRUE(p.y >= f.pixel(0, 2)->y && p.y <= f.pixel(0, 1)->y) << p.y;

  // The labels whole, at k 380 / 2 + 40, black on white whatever curve
  // was drawn last.
  EXPECT_EQ(windowTexts(dc), (std::vector<Shown>{{" 3.00 mrad ", 510, 40, 11, kWhite},
                                                 {" 13.00 mrad ", 510, 230, 12, kWhite}}));
  const std::vector<std::string> ticks = tickLabels(dc);
  EXPECT_EQ(std::vector<std::string>(ticks.begin() + 5, ticks.begin() + 8), (std::vector<std::string>{"0.0", "1.0", "2.0"}));
}

TEST(ReflSpectraWindow, AMissingSpectrumLeavesItsBandEmptyAndIsSaidOnce) {
  Windows fe;
  fe.spectraRun();
  fs::remove(fe / "BUFFEN1.RES");
  CReflSpectraDlg& w = fe.w.m_dlgReflSpectra;
  OnEnergyReflectivity(fe.ctx, fe.w, fe.show);
  EXPECT_EQ(fe.ui.messages(), Messages{"CAN NOT FIND FILE: BUFFEN1.RES"});
  w.OnSize(fe.ctx, 700, 500);
  w.OnSize(fe.ctx, kCx, kCy);
  EXPECT_EQ(fe.ui.messages(), Messages{"CAN NOT FIND FILE: BUFFEN1.RES"});
  const RecordingCanvas dc = paint(w, *fe.view);
  // Only spectrum 2, in the lower band; both labels, on white.
  const orvtest::Table t = orvtest::numbers(fe / "BUFFEN2.RES");
  EXPECT_EQ(lines(dc, kThickRed), std::vector<Line>{mapped(fe.energyFrame(2), column(t, 0), column(t, 1))});
  EXPECT_EQ(lines(dc, kDottedRed).size(), 1u);
  const std::vector<Shown> texts = windowTexts(dc);
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].background, kWhite);
  EXPECT_EQ(texts[1].background, kWhite);
}

// Electron density.

TEST(ElDensityWindow, BeforeGetPreviousSettingsTheWindowsScaleIsSaved) {
  Windows fe;
  COrvaneView& v = *fe.view;
  ASSERT_EQ(v.g_nSettingsMode, 1);
  OnElDensity(fe.ctx, fe.w, fe.show);
  EXPECT_EQ(fe.ui.messages(), Messages{"can not find file: EL_MOD.RES"});  // read before any run, too
  EXPECT_EQ(fe.shown.size(), 1u);
  EXPECT_EQ(fe.ui.invalidations, 1);
  orvtest::expectValues({{"Xmodmin", v.Xmodmin, 40}, {"Xmodmax", v.Xmodmax, 100}, {"Xmodstep", v.Xmodstep, 10},
                         {"Yhfi", v.Yhfi, 1}});
  const std::vector<std::string> axisf = orvtest::readLines(fe / "AXISF.INP");
  ASSERT_EQ(axisf.size(), 33u);
  EXPECT_EQ(axisf[21], " 40.000000             Xmodmin");
  EXPECT_EQ(axisf[23], " 10.000000             Xmodstep");
  EXPECT_EQ(axisf[24], " 1.000000             Yhfi");
}

TEST(ElDensityWindow, AfterGetPreviousSettingsTheSavedScaleIsShown) {
  Windows fe;
  COrvaneView& v = *fe.view;
  v.g_nSettingsMode = 2;
  v.Xmodmin = 0, v.Xmodmax = 50, v.Xmodstep = 5, v.Yhfi = 2;
  fe.copyFrom(orvtest::dataDir() / "frontend" / "profiles", {"EL_mod.RES"});
  CElDensityDlg& w = fe.w.m_dlgElDensity;
  w.Refresh(fe.ctx, true);
  EXPECT_EQ(w.m_dlgModelScale.m_fFinal, 50.0f);
  EXPECT_EQ(w.m_dlgModelScale.m_fAmplitude, 2.0f);
  const RecordingCanvas dc = paint(w, v);
  // Y 0 .. 2 by 1, depth 0 .. 50 by 5.
  const std::vector<std::string> ticks = tickLabels(dc);
  EXPECT_EQ(std::vector<std::string>(ticks.end() - 4, ticks.end()),
            (std::vector<std::string>{"0.0", "1.0", "2.0", "Depth (nm)"}));
  EXPECT_EQ(ticks[10], "50.0");
}

// The latest profile is divided by the first run's largest real part; when
// no first run's profile was kept (before any run, after a first run from
// the Fitting menu, a scale that is not finite) by its own largest real part,
// 14.85 (Fe) in EL_mod.RES, so it fits the axis 0 .. 1. The first run's
// profile shows after any run. The axes hold every point (-0.3 .. 121 nm).
TEST(ElDensityWindow, LatestProfileScaledByTheFirstRunOrByItself) {
  constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* name;
    int cemsRuns, nuclRuns;
    float elMax;
    int firstRunPoints;
    double divisor;
    size_t firstRunCurves;
  };
  for (const Case& c : std::vector<Case>{{"before any run", 0, 0, 0, 2, 14.85, 0},
                                         {"after a CEMS run", 1, 0, 29.7f, 2, 29.7, 2},
                                         {"after a first run from the Fitting menu", 0, 1, 0, 0, 14.85, 0},
                                         {"a first-run scale that is not finite", 1, 0, kNaN, 2, 14.85, 2}}) {
    SCOPED_TRACE(c.name);
    Windows fe;
    COrvaneView& v = *fe.view;
    v.g_nSettingsMode = 2;
    v.Xmodmin = -1, v.Xmodmax = 130, v.Xmodstep = 10, v.Yhfi = 1;
    v.g_nCemsRuns = c.cemsRuns;
    v.g_nNuclRuns = c.nuclRuns;
    v.g_fElMax = c.elMax;
    v.g_nEl = c.firstRunPoints;
    v.g_ElDepth[1] = 10;
    v.g_ElRe[0] = v.g_ElRe[1] = 0.5f;
    fe.copyFrom(orvtest::dataDir() / "frontend" / "profiles", {"EL_mod.RES"});
    CElDensityDlg& w = fe.w.m_dlgElDensity;
    w.Refresh(fe.ctx, true);
    EXPECT_EQ(fe.ui.messages(), Messages{});
    EXPECT_FLOAT_EQ(*std::max_element(w.m_re.begin(), w.m_re.end()), static_cast<float>(14.85 / c.divisor));
    const RecordingCanvas dc = paint(w, v);
    // EL_mod.RES: two depths, the count, then depth, real, imaginary.
    const orvtest::Table t = orvtest::numbers(fe / "EL_mod.RES");
    const orvtest::Table points(t.begin() + 2, t.end());
    std::vector<double> re = column(points, 1), im = column(points, 2);
    for (size_t i = 0; i < re.size(); ++i) re[i] /= c.divisor, im[i] /= c.divisor;
    const PlotFrame f{kCx, kCy, -1, 130, 0, 1};
    EXPECT_EQ(lines(dc, kThickRed), std::vector<Line>{mapped(f, column(points, 0), re)});
    EXPECT_EQ(lines(dc, kThickBlue), std::vector<Line>{mapped(f, column(points, 0), im)});
    EXPECT_EQ(lines(dc, kDottedOlive).size() + lines(dc, kDottedTeal).size(), c.firstRunCurves);
    EXPECT_EQ(windowTexts(dc), (std::vector<Shown>{{"Depth (nm)", 280, 425, 10, kWhite}}));
  }
}

// Multiplet densities.

TEST(HfiWindow, ThreeMultipletsOverAFirstRunOfTwo) {
  Windows fe;
  COrvaneView& v = *fe.view;
  v.g_nSettingsMode = 2;
  v.Xmodmin = -10, v.Xmodmax = 130, v.Xmodstep = 20, v.Yhfi = 1;  // every point of MODELN.RES
  v.g_nNuclRuns = 2;
  v.g_nHfMult = 2;
  v.g_nHf = 2;
  v.g_HfDepth[1] = 20;
  v.g_HfDens[0] = v.g_HfDens[1] = {0.3f, 0.2f, 0.5f};
  fe.copyFrom(orvtest::dataDir() / "frontend" / "profiles", {"MODELN.RES"});
  CHfiDistDlg& w = fe.w.m_dlgHfiDist;
  OnHfiGraph(fe.ctx, fe.w, fe.show);
  EXPECT_EQ(fe.ui.messages(), Messages{});
  // Depth, the three densities, their sum. The golden file was made from
  // MODELN.RES apart from this code: each value as a single-precision float,
  // as the window reads it, the sum added in single precision.
  EXPECT_EQ(orvtest::readFile(fe / "INMOD.RES"),
            orvtest::readFile(orvtest::goldenDir() / "inmod_nm3.RES"));
  EXPECT_TRUE(fs::exists(fe / "AXISF.INP"));

  const RecordingCanvas dc = paint(w, v);
  // Three bands: Y 0 .. 3 by 1.
  const std::vector<std::string> ticks = tickLabels(dc);
  EXPECT_EQ(std::vector<std::string>(ticks.begin() + 8, ticks.begin() + 12),
            (std::vector<std::string>{"0.0", "1.0", "2.0", "3.0"}));
  const PlotFrame f{kCx, kCy, -10, 130, 0, 3};
  // The first run: multiplets 1 and 2 in bands 1 and 2, their sum over
  // multiplet 2.
  EXPECT_EQ(lines(dc, kDottedOlive), (std::vector<Line>{mapped(f, {0, 20}, {2.3, 2.3}), mapped(f, {0, 20}, {1.2, 1.2})}));
  EXPECT_EQ(lines(dc, kDottedOrange), (std::vector<Line>{mapped(f, {0, 20}, {1.5, 1.5})}));
  // The latest: multiplet k lifted by 3 - k, the sum by 0.
  const orvtest::Table t = orvtest::numbers(fe / "MODELN.RES");
  const orvtest::Table points(t.begin() + 2, t.end());
  ASSERT_EQ(points.size(), 32u);
  const std::vector<double> z = column(points, 0);
  std::vector<Line> red;
  std::vector<double> sum(points.size());
  for (size_t k = 1; k <= 3; ++k) {
    red.push_back(mapped(f, z, column(points, k), 3.0 - static_cast<double>(k)));
    for (size_t i = 0; i < points.size(); ++i) sum[i] += points[i][k];
  }
  EXPECT_EQ(lines(dc, kThickRed), red);
  EXPECT_EQ(lines(dc, kThickBlue), std::vector<Line>{mapped(f, z, sum)});
  // The band labels at (k - 1) 380 / 3 + 40, their first 8 characters.
  EXPECT_EQ(windowTexts(dc), (std::vector<Shown>{{"Depth (nm)", 280, 425, 10, kWhite},
                                                 {" Multiplets:", 505, 20, 12, kWhite},
                                                 {" No. 1  ", 535, 40, 8, kWhite},
                                                 {" No. 2  ", 535, 166, 8, kWhite},
                                                 {" No. 3  ", 535, 293, 8, kWhite}}));
}

TEST(HfiWindow, MissingProfileShowsTheFirstRunAndWritesNothing) {
  Windows fe;
  COrvaneView& v = *fe.view;
  v.g_nSettingsMode = 2;
  v.Xmodmin = 0, v.Xmodmax = 40, v.Xmodstep = 10, v.Yhfi = 1;
  v.g_nSpcRuns = 1;
  v.g_nHfMult = 2;
  v.g_nHf = 2;
  v.g_HfDepth[1] = 20;
  v.g_HfDens[0] = v.g_HfDens[1] = {0.3f, 0.2f, 0.5f};
  orvtest::writeFile(fe / "INMOD.RES", "earlier\n");
  CHfiDistDlg& w = fe.w.m_dlgHfiDist;
  OnHfiGraph(fe.ctx, fe.w, fe.show);
  EXPECT_EQ(fe.ui.messages(), Messages{"can not find file: MODELN.RES"});
  w.OnSize(fe.ctx, 800, 600);
  EXPECT_EQ(fe.ui.messages(), Messages{"can not find file: MODELN.RES"});
  w.OnSize(fe.ctx, kCx, kCy);
  EXPECT_EQ(orvtest::readFile(fe / "INMOD.RES"), "earlier\n");
  const RecordingCanvas dc = paint(w, v);
  // The first run's two bands fill the axis, 0 .. 2.
  const PlotFrame f{kCx, kCy, 0, 40, 0, 2};
  EXPECT_EQ(lines(dc, kDottedOlive), (std::vector<Line>{mapped(f, {0, 20}, {1.3, 1.3}), mapped(f, {0, 20}, {0.2, 0.2})}));
  EXPECT_EQ(lines(dc, kDottedOrange), (std::vector<Line>{mapped(f, {0, 20}, {0.5, 0.5})}));
  EXPECT_TRUE(lines(dc, kThickRed).empty());
  EXPECT_TRUE(windowTexts(dc).empty());
}

TEST(HfiWindow, NoRunReadsNothing) {
  Windows fe;
  fe.copyFrom(orvtest::dataDir() / "frontend" / "profiles", {"MODELN.RES"});
  fe.view->g_nXrayRuns = 3;  // the X-ray engines write no multiplet profile
  CHfiDistDlg& w = fe.w.m_dlgHfiDist;
  w.Refresh(fe.ctx, true);
  EXPECT_EQ(fe.ui.messages(), Messages{});
  EXPECT_FALSE(fs::exists(fe / "INMOD.RES"));
  const RecordingCanvas dc = paint(w, *fe.view);
  EXPECT_TRUE(dc.all(DrawOp::Polyline).empty());
  EXPECT_EQ(tickLabels(dc).back(), "1.0");  // Y 0 .. the amplitude
}

// INMOD.RES: the depth, then four columns: the densities, their sum, zeros.
TEST(HfiWindow, InmodColumnsByMultipletCount) {
  struct Case {
    int nm;
    std::array<float, kMaxMultiplets + 1> row;  // the densities, the sum at [nm]
    const char* line;
  };
  const std::vector<Case> cases = {
      {0, {0}, " 12.500000 0.000000 0.000000 0.000000 0.000000 \n"},
      {1, {0.1f, 0.1f}, " 12.500000 0.100000 0.100000 0.000000 0.000000 \n"},
      {2, {0.1f, 0.2f, 0.3f}, " 12.500000 0.100000 0.200000 0.300000 0.000000 \n"},
      {4, {0.1f, 0.2f, 0.3f, 0.4f, 1.0f}, " 12.500000 0.100000 0.200000 0.300000 0.400000 \n"},
      {5, {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 1.5f}, " 12.500000 0.100000 0.200000 0.300000 0.400000 \n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nm);
    EXPECT_EQ(inmodText({12.5f}, {c.row}, c.nm), c.line);
  }
  EXPECT_EQ(inmodText({1, 2}, {{0.25f, 0.25f}, {0.5f, 0.5f}}, 1),
            " 1.000000 0.250000 0.250000 0.000000 0.000000 \n 2.000000 0.500000 0.500000 0.000000 0.000000 \n");
}

// Tick labels: each window, wide and narrowed, labels only ticks on its axes
// and each at its tick. Velocities -12 .. 12 by 5 and depths 0 .. 100 nm by
// 30 leave the last tick (13, 120) beyond the axis end: no label.
TEST(GraphWindows, EveryLabelNamesATickOnItsAxisAndStandsAtIt) {
  struct Case {
    const char* name;
    CGraphWindow& (*window)(GraphWindows&);
    bool energy;
    float ymax, ystep;  // the Y axis from 0
  };
  const Case cases[] = {
      {"absorption", [](GraphWindows& w) -> CGraphWindow& { return w.m_dlgAbsorption; }, true, 1, 0.5f},
      {"reflectivity", [](GraphWindows& w) -> CGraphWindow& { return w.m_dlgReflSpectra; }, true, 2, 1},
      {"el density", [](GraphWindows& w) -> CGraphWindow& { return w.m_dlgElDensity; }, false, 1.3f, 0.65f},
      {"HFI", [](GraphWindows& w) -> CGraphWindow& { return w.m_dlgHfiDist; }, false, 1.3f, 1.3f},
  };
  for (const Case& c : cases) {
    for (const int cx : {600, 440, 300, 200}) {
      SCOPED_TRACE(std::string(c.name) + " " + std::to_string(cx) + " wide");
      Windows fe;
      COrvaneView& v = *fe.view;
      v.g_nSettingsMode = 2;  // the depth scale as AXISF.INP gave it
      v.Emodmax = 12, v.Emodstep = 5;
      v.Xmodmin = 0, v.Xmodmax = 100, v.Xmodstep = 30, v.Yhfi = 1.3f;
      v.g_nShown = 2;  // two spectra: the reflectivity window's Y axis 0 .. 2
      CGraphWindow& w = c.window(fe.w);
      w.OnSize(fe.ctx, cx, kCy);
      const RecordingCanvas dc = paint(w, v);
      const orvtest::LabelledAxis x = c.energy ? orvtest::LabelledAxis{-12, 12, 5} : orvtest::LabelledAxis{0, 100, 30};
      const orvtest::AxisLabels shown = orvtest::expectLabelsAtTheirTicks(dc, cx, kCy, x, {0, c.ymax, c.ystep});
      ASSERT_FALSE(shown.x.empty());
      EXPECT_EQ(shown.x.back(), c.energy ? "8.0" : "90.0");
      EXPECT_FALSE(shown.y.empty());
    }
  }
}

// Right clicks.

TEST(GraphWindows, EnergyScaleDialogSetsTheVelocityAxisOnOk) {
  struct Case {
    const char* name;
    bool ok;
    float emax, estep;
  };
  for (const Case& c : std::vector<Case>{{"OK", true, 8, 4}, {"Cancel", false, 12, 6}}) {
    SCOPED_TRACE(c.name);
    Windows fe;
    COrvaneView& v = *fe.view;
    v.g_nSpcRuns = 1;  // E_spcN.res is missing
    CAbsorptionDlg& w = fe.w.m_dlgAbsorption;
    w.m_dlgXAxis = {99, 99};
    std::map<int, std::string> shownFields;
    fe.ui.answer([&](FormSpec& form) {
      shownFields = fieldTexts(form);
      EXPECT_EQ(form.caption, "X-axis correction");
      return c.ok && !exchange(form, {{1000, "8"}, {1002, "4"}});
    });
    w.OnRButtonDown(fe.ctx);
    EXPECT_EQ(shownFields, (std::map<int, std::string>{{1000, "12"}, {1002, "6"}}));
    EXPECT_EQ(v.Emodmax, c.emax);
    EXPECT_EQ(v.Emodstep, c.estep);
    EXPECT_EQ(fe.ui.messages(), Messages{"can not find file: E_spcN.RES"});  // the refresh after it tells
    const RecordingCanvas dc = paint(w, v);
    EXPECT_EQ(tickLabels(dc)[0], c.ok ? "-8.0" : "-12.0");
  }
}

TEST(GraphWindows, DepthScaleDialogSetsTheDepthAxis) {
  struct Case {
    const char* name;
    bool ok;
    float min, max, step, amp;
  };
  for (const Case& c : std::vector<Case>{{"OK", true, 10, 60, 5, 2}, {"Cancel", false, 0, 100, 20, 1.3f}}) {
    SCOPED_TRACE(c.name);
    Windows fe;
    COrvaneView& v = *fe.view;
    v.g_nSettingsMode = 2;
    v.Xmodmin = 0, v.Xmodmax = 100, v.Xmodstep = 20, v.Yhfi = 1.3f;
    CHfiDistDlg& w = fe.w.m_dlgHfiDist;
    w.Refresh(fe.ctx, true);
    fe.ui.answer(c.ok, {{1000, "10"}, {1002, "60"}, {1001, "5"}, {1003, "2"}});
    w.OnRButtonDown(fe.ctx);
    EXPECT_EQ(fe.ui.dialogs, Messages{"Model graph scale"});
    orvtest::expectValues({{"Xmodmin", v.Xmodmin, c.min}, {"Xmodmax", v.Xmodmax, c.max},
                           {"Xmodstep", v.Xmodstep, c.step}, {"Yhfi", v.Yhfi, c.amp}});
    EXPECT_EQ(tickLabels(paint(w, v))[0], c.ok ? "10.0" : "0.0");
  }
}

// The commands: the window refreshed, shown, the view redrawn; the depth
// windows write AXISF.INP after the window is closed.
TEST(GraphWindows, CommandsShowTheirWindowThenRedraw) {
  struct Case {
    void (*command)(Context&, GraphWindows&, const ShowGraphWindow&);
    const char* caption;
    bool savesAxes;
  };
  const std::vector<Case> cases = {
      {OnEnergyAbsorption, "Absorption spectra", false},
      {OnEnergyReflectivity, "Reflectivity spectra", false},
      {OnElDensity, "Depth profile for electronic density and absorption", true},
      {OnHfiGraph, "HFI depth distribution", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    Windows fe;
    bool axesWhileShown = true;
    fe.whileShown = [&](CGraphWindow&) {
      axesWhileShown = fs::exists(fe / "AXISF.INP");
      EXPECT_EQ(fe.ui.invalidations, 0);
    };
    c.command(fe.ctx, fe.w, fe.show);
    ASSERT_EQ(fe.shown.size(), 1u);
    EXPECT_EQ(fe.shown[0].substr(fe.shown[0].find_first_not_of(' ')), c.caption);
    EXPECT_FALSE(axesWhileShown);
    EXPECT_EQ(fs::exists(fe / "AXISF.INP"), c.savesAxes);
    EXPECT_EQ(fe.ui.invalidations, 1);
  }
}

}  // namespace

namespace {

// The file with line `n` (from 1) replaced by `text`.
void replaceLine(const fs::path& p, size_t n, const std::string& text) {
  std::string t = orvtest::readFile(p);
  size_t start = 0;
  for (size_t i = 1; i < n; ++i) start = t.find('\n', start) + 1;
  t.replace(start, t.find('\n', start) - start, text);
  orvtest::writeFile(p, t);
}

}  // namespace

// A result file with a line that is not numbers: the window draws the other
// points and says the loss once on opening (a message and the status bar),
// not on a resize.
TEST(GraphWindows, ADamagedFileIsDrawnAsReadAndSaidOnce) {
  struct Case {
    const char* name;
    const char* file;
    std::string damage;
    void (*command)(Context&, GraphWindows&, const ShowGraphWindow&);
    std::string said;
  };
  const Case cases[] = {
      {"absorption", "E_spcN.res", "  -9.843    ********    0.000009", OnEnergyAbsorption,
       "E_spcN.res, line 3: \"-9.843    ********    0.000009\" holds 1 number, then \"********\", which is not a "
       "number (a point needs 3); 1 line passed over, 255 points are drawn."},
      {"reflectivity", "BUFFEN2.RES", "-9.84 +- 1", OnEnergyReflectivity,
       "BUFFEN2.RES, line 3: \"-9.84 +- 1\" holds 1 number, then \"+-\", which is not a number (a point needs 3); 1 "
       "line passed over, 255 points are drawn."},
      {"electron density", "EL_mod.RES", "  0.5 0.7 NaN", OnElDensity,
       "EL_mod.RES, line 3: \"NaN\" is not a number; 0 of its 32 points are drawn."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Windows fe;
    fe.spectraRun();
    fe.copyFrom(orvtest::dataDir() / "frontend" / "profiles", {"EL_mod.RES"});
    replaceLine(fe / c.file, 3, c.damage);
    c.command(fe.ctx, fe.w, fe.show);
    EXPECT_EQ(fe.ui.messages(), Messages{c.said});
    EXPECT_EQ(fe.ui.statuses.back(), c.said);
    fe.w.m_dlgAbsorption.OnSize(fe.ctx, 500, 300);
    fe.w.m_dlgReflSpectra.OnSize(fe.ctx, 500, 300);
    fe.w.m_dlgElDensity.OnSize(fe.ctx, 500, 300);
    EXPECT_EQ(fe.ui.messages().size(), 1u);
  }
}
