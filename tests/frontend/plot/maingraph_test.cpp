// The main graph on a recording canvas: the layout step, the texts each
// state shows, the curves' colours and styles, the logarithmic axis, the
// work copies, the status panes and the right click. Client size 600 x 400
// unless a test says otherwise; positions are worked out by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "frontend/core/axisfile.h"
#include "frontend/plot/maingraph.h"
#include "frontend/plot/plotter.h"
#include "frontend/plot/recordingcanvas.h"
#include "frontend/support/axis_labels.h"
#include "frontend/support/frontend_fixture.h"

namespace {

using namespace orv::fe;
using orvtest::FrontEnd;

// The size goes in first because the layout is worked out from it; one draw on a fresh canvas then
// gives the recorded calls. The view keeps what that draw computed, so a test can read m_xmin,
// m_ymax or g_nShown from it afterwards. A size set earlier with OnSize is replaced by the
// arguments here, 600 x 400 by default.
RecordingCanvas paint(COrvaneView& v, int cx = 600, int cy = 400) {
  OnSize(v, cx, cy);
  RecordingCanvas dc;
  OnDraw(v, dc);
  return dc;
}

// One text with its recorded position. Ordering goes by text, then x, then y, over the same three
// members that equality compares, so two sorted lists can be matched element by element. A label
// one pixel off counts as a different text.
struct Text {
  std::string text;
  int x, y;
  friend bool operator<(const Text& a, const Text& b) {
    return std::tie(a.text, a.x, a.y) < std::tie(b.text, b.x, b.y);
  }
  friend bool operator==(const Text&, const Text&) = default;
  // GoogleTest finds this operator when a comparison fails and prints the text and position
  // instead of the bytes of the object.
  friend std::ostream& operator<<(std::ostream& o, const Text& t) {
    return o << '"' << t.text << "\" at " << t.x << ',' << t.y;
  }
};

// The graph's own texts (black on white; the tick labels stand on the
// margin colour), sorted.
std::vector<Text> graphTexts(const RecordingCanvas& dc) {
  std::vector<Text> t;
  for (const DrawOp& op : dc.all(DrawOp::Text))
    if (op.background == kWhite) t.push_back({op.text, op.points[0].x, op.points[0].y});
  // Sorting takes the drawing order out of the comparison. Duplicates stay in the list, so a text
  // drawn twice does not match an expectation that names it once.
  std::sort(t.begin(), t.end());
  return t;
}

// Three points of every curve, all above 0.
void fillCurves(COrvaneView& v) {
  // The three abscissas lie inside the -12 .. 12 a new view starts with, and the ordinates differ,
  // so the points do not fall on one flat line.
  const float x[3] = {-6, 0, 6}, y[3] = {0.2f, 0.6f, 0.4f};
  for (size_t i = 0; i < 3; ++i) {
    for (size_t k = 0; k < 4; ++k) {
      // The spectra arrays are indexed by point first and by spectrum second; swapping the two
      // would fill three spectra of four points.
      v.m_SpcExpX[i][k] = v.m_SpcThX[i][k] = x[i];
      v.m_SpcExpY[i][k] = v.m_SpcTh0Y[i][k] = v.m_SpcThY[i][k] = y[i];
    }
    v.m_NuExpX[i] = v.m_XrExpX[i] = v.m_NuTh0X[i] = v.m_NuThX[i] = v.m_XrTh0X[i] = v.m_XrThX[i] = x[i];
    v.m_NuExpY[i] = v.m_XrExpY[i] = v.m_NuTh0Y[i] = v.m_NuThY[i] = v.m_XrTh0Y[i] = v.m_XrThY[i] = y[i];
    v.m_CemX[i] = v.m_CemX0[i] = x[i];
    // The middle value, m_CemExp[1] = 0.6, also makes the CEMS spectrum count as measured in the
    // text cases. Those that want none set this one element back to 0.
    v.m_CemExp[i] = v.m_CemFit[i] = v.m_CemFit0[i] = y[i];
    // Partial spectra are numbered from 1, so index 0 is left as it was.
    for (size_t j = 1; j <= 8; ++j) v.m_CemPart[i][j] = v.m_CemPart0[i][j] = y[i];
  }
  // The counts have to agree with the three points filled above: a smaller count would leave
  // points out of the drawing, and the square counts expected further down (3 a curve) would no
  // longer hold.
  v.m_nSpcExp.fill(3);
  v.m_nSpcTh0.fill(3);
  v.m_nSpcTh.fill(3);
  v.m_nNuExp = v.m_nXrExp = v.m_nNuTh0 = v.m_nNuTh = v.m_nXrTh0 = v.m_nXrTh = 3;
  v.m_nCem = 3;
}

// Names and merits the texts show.
void fillNames(COrvaneView& v) {
  // The values differ wherever two could be mixed up: each file, angle and model has its own text,
  // so a label taken from the wrong member shows as a mismatch. The two CEMS merits are equal and
  // are told apart by their captions and positions.
  v.m_strSpcExp = {"s1.dat", "s2.dat", "s3.dat", "s4.dat"};
  v.g_fAngle = {3, 13, 20, 25};
  v.eps0 = 0.1234f;
  v.epsn = 0.0567f;
  v.m_strSpcModel0 = "m.inf";
  v.m_strSpcModel = "fit.inf";
  v.m_strXrExp = "xr.dat";
  v.m_strNuExp = "nu.dat";
  v.eps0i = 0.25f;
  v.epsni = 0.125f;
  v.m_strNuModel0 = "n0.inf";
  v.m_strNuModel = "n.inf";
  v.eps0p = 0.5f;
  v.epsnp = 0.01f;
  v.m_strXrModel0 = "x0.inf";
  // This is the name that brings up the hint to save the model, so the X-ray cases with a second
  // run expect kHint without setting anything, while the nuclear ones, with n.inf, do not.
  v.m_strXrModel = "LAYSPC.RES";
  v.EpsCEM = 0.1234f;
  v.EpsCEMn = 0.1234f;
  v.m_dlgLoadExp.m_strCemsExpFile = "c.dat";
  v.m_strCemModel0 = "c0.inf";
  v.m_strCemModel = "c.inf";
}

// Both captions start 40 pixels left of the middle and 17 above the lower edge: 600 / 2 - 40 = 260
// and 400 - 17 = 383. They hold for the default client size; StartState works out its own position
// for 449 x 380.
const Text kVelocity{" Velocity (mm/s)", 260, 383};
const Text kAngle{" Glancing angle (mrad)", 260, 383};
// The caption and the name are two separate texts at fixed positions, so each model line adds two
// entries to an expected list.
std::vector<Text> model(const std::string& name) { return {{"MODEL file:             ", 430, 4}, {name, 520, 4}}; }
std::vector<Text> newModel(const std::string& name) {
  return {{"new MODEL file:             ", 400, 19}, {name, 520, 19}};
}
// Expected beside the new model line when the name is LAYSPC.RES in exactly these letters; the
// case with Layspc.res expects the new model line without it.
const Text kHint{"! save it with <New_M> hot-key", 390, 34};

// Puts the parts of an expectation into the order graphTexts returns, so a case can list them as
// they are grouped on the screen. A case that gives a plain list instead has to be sorted already:
// the axis captions begin with a space and therefore come before the file names.
std::vector<Text> join(std::initializer_list<std::vector<Text>> parts) {
  std::vector<Text> all;
  for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  std::sort(all.begin(), all.end());
  return all;
}

// One state of the view and the complete list of texts it should show. The set function runs after
// fillCurves and fillNames, so it needs to name just what differs from them and can override their
// values.
struct TextCase {
  const char* what;
  std::function<void(COrvaneView&)> set;
  std::vector<Text> texts;
};

TEST(MainGraph, TextsOfEachState) {
  // The spectra labels start at y 55 and divide 350 pixels among the spectra shown: two stand 175
  // apart (55, 230), three 116.67 apart (55, 171, 288, with fractions dropped). Angles replace the
  // file names once a run has been made.
  const std::vector<Text> angles2 = {{" 3.00 mrad ", 500, 55}, {" 13.00 mrad", 500, 230}};  // 11 characters
  const std::vector<Text> files2 = {{"s1.dat", 500, 55}, {"s2.dat", 500, 230}};
  const Text eps0{" eps0= 0.1234", 50, 4}, epsn{" epsn= 0.0567", 50, 19};
  const std::vector<Text> xrNu = {{"xr.dat", 510, 55}, {"nu.dat", 510, 75}};
  const Text eps0i{" eps0i= 0.2500", 70, 4}, epsni{" epsni= 0.1250", 70, 19};
  const Text eps0p{" eps0p= 0.5000", 70, 4}, epsnp{" epsnp= 0.0100", 70, 19};
  const Text epsCem{" EpsCEM= 0.1234", 70, 4}, epsCemN{" EpsCEMn=   0.1234", 70, 19};
  const TextCase cases[] = {
      // Graph 1.
      {"spectra, nothing loaded", [](COrvaneView&) {}, {kVelocity}},
      {"spectra measured, no run", [](COrvaneView& v) { v.m_dlgLoadExp.m_nExpSpectra = 2; },
       join({{kVelocity}, files2})},
      {"three measured, a model of two: two shown", [](COrvaneView& v) { v.m_dlgLoadExp.m_nExpSpectra = 3; },
       join({{kVelocity}, files2})},
      {"first run", [](COrvaneView& v) { v.m_dlgLoadExp.m_nExpSpectra = 2, v.g_nSpcRuns = 1; },
       join({{kVelocity, eps0}, angles2, model("m.inf")})},
      {"second run, fitted model only in LAYSPC.RES",
       [](COrvaneView& v) { v.m_dlgLoadExp.m_nExpSpectra = 2, v.g_nSpcRuns = 2, v.m_strSpcModel = "LAYSPC.RES"; },
       join({{kVelocity, eps0, epsn, kHint}, angles2, model("m.inf"), newModel("LAYSPC.RES")})},
      {"second run failed: the first run's curve and merit only",
       [](COrvaneView& v) {
         // The run counter is already 2 here, so the failure message alone has to hold back epsn
         // and the new model; fit.inf and 0.0567 are still stored in the view from fillNames and
         // must not appear.
         v.m_dlgLoadExp.m_nExpSpectra = 2, v.g_nSpcRuns = 2, v.g_failedSpc = "G ended with exit status 1.";
       },
       join({{kVelocity, eps0}, angles2, model("m.inf")})},
      {"second run from the Fitting menu, not yet displayed",
       [](COrvaneView& v) { v.m_dlgLoadExp.m_nExpSpectra = 2, v.g_nSpcRuns = 2, v.m_nPressSpc = 1; },
       join({{kVelocity, eps0, {" !!! press <Gr-SPC> !!! ", 400, 19}}, angles2, model("m.inf")})},
      {"no experiment, two runs, the name in other letters",
       [](COrvaneView& v) { v.g_nSpcRuns = 2, v.m_strSpcModel = "Layspc.res"; },
       join({{kVelocity}, angles2, model("m.inf"), newModel("Layspc.res")})},
      {"three spectra of the model",
       [](COrvaneView& v) { v.m_dlgModel.m_nRefSpectra = 3, v.g_nSpcRuns = 1; },
       join({{kVelocity, {" 3.00 mrad ", 500, 55}, {" 13.00 mrad", 500, 171}, {" 20.00 mrad", 500, 288}},
             model("m.inf")})},
      {"long merits lose their last characters",
       [](COrvaneView& v) {
         // With four decimals these would be 12.5000 and -0.5000, one character longer than
         // 0.1234. The texts keep the length of the usual ones, 13 characters, so the last digit
         // goes: 12.500 and -0.500.
         v.m_dlgLoadExp.m_nExpSpectra = 2, v.g_nSpcRuns = 2, v.eps0 = 12.5f, v.epsn = -0.5f;
       },
       join({{kVelocity, {" eps0= 12.500", 50, 4}, {" epsn= -0.500", 50, 19}}, angles2, model("m.inf"),
             newModel("fit.inf")})},
      // Graph 2.
      {"reflectivity measured, no run", [](COrvaneView& v) { v.m_nGraph = 2, v.IntexpD = 1; },
       join({{kAngle}, xrNu})},
      {"X-ray flag only: no experiment, no merit",
       [](COrvaneView& v) { v.m_nGraph = 2, v.IntexpP = 1, v.g_nNuclRuns = 2; },
       join({{kAngle}, model("n0.inf"), newModel("n.inf")})},
      {"reflectivity, first run", [](COrvaneView& v) { v.m_nGraph = 2, v.IntexpD = 1, v.g_nNuclRuns = 1; },
       join({{kAngle, eps0i}, xrNu, model("n0.inf")})},
      {"reflectivity, second run", [](COrvaneView& v) { v.m_nGraph = 2, v.IntexpD = 1, v.g_nNuclRuns = 2; },
       join({{kAngle, eps0i, epsni}, xrNu, model("n0.inf"), newModel("n.inf")})},
      {"reflectivity, second run, logarithmic scale",
       [](COrvaneView& v) { v.m_nGraph = 2, v.IntexpD = 1, v.g_nNuclRuns = 2, v.Acorr.m_Lscale = 2; },
       join({{kAngle, eps0i, epsni}, xrNu, model("n0.inf"), newModel("n.inf")})},
      {"reflectivity, second run failed",
       [](COrvaneView& v) {
         v.m_nGraph = 2, v.IntexpD = 1, v.g_nNuclRuns = 2, v.g_failedNucl = "P ended with exit status 1.";
       },
       join({{kAngle, eps0i}, xrNu, model("n0.inf")})},
      {"reflectivity, first Fitting-menu run not yet loaded: no merit of it yet",
       [](COrvaneView& v) {
         // Here the pending run is the first one, so there is no earlier merit to fall back on.
         // With kNoMerit in both members the eps0i line has to be left out, whereas the next case,
         // pending on its second run, still shows the first run's 0.2500.
         v.m_nGraph = 2, v.IntexpD = 1, v.g_nNuclRuns = 1, v.m_nPressNucl = 1, v.eps0i = v.epsni = kNoMerit;
       },
       join({{kAngle}, xrNu, model("n0.inf")})},
      {"reflectivity, press Gr-Nucl",
       [](COrvaneView& v) { v.m_nGraph = 2, v.IntexpD = 1, v.g_nNuclRuns = 2, v.m_nPressNucl = 1; },
       join({{kAngle, eps0i, {" !!! press <Gr-Nucl> !!! ", 400, 19}}, xrNu, model("n0.inf")})},
      // Graph 3.
      {"X-ray measured, no run", [](COrvaneView& v) { v.m_nGraph = 3, v.IntexpP = 1; },
       {kAngle, {"xr.dat", 510, 55}}},
      {"X-ray, first run", [](COrvaneView& v) { v.m_nGraph = 3, v.IntexpP = 1, v.g_nXrayRuns = 1; },
       join({{kAngle, {"xr.dat", 510, 55}, eps0p}, model("x0.inf")})},
      {"X-ray, second run", [](COrvaneView& v) { v.m_nGraph = 3, v.IntexpP = 1, v.g_nXrayRuns = 2; },
       join({{kAngle, {"xr.dat", 510, 55}, eps0p, epsnp, kHint}, model("x0.inf"), newModel("LAYSPC.RES")})},
      {"X-ray, second run failed",
       [](COrvaneView& v) { v.m_nGraph = 3, v.IntexpP = 1, v.g_nXrayRuns = 2, v.g_failedXray = "T ended."; },
       join({{kAngle, {"xr.dat", 510, 55}, eps0p}, model("x0.inf")})},
      {"X-ray, press Gr-Xray",
       [](COrvaneView& v) { v.m_nGraph = 3, v.IntexpP = 1, v.g_nXrayRuns = 2, v.m_nPressXray = 1; },
       join({{kAngle, {"xr.dat", 510, 55}, eps0p, {" !!! press <Gr-Xray> !!! ", 400, 19}}, model("x0.inf")})},
      {"X-ray, not measured", [](COrvaneView& v) { v.m_nGraph = 3, v.g_nXrayRuns = 2; },
       join({{kAngle, kHint}, model("x0.inf"), newModel("LAYSPC.RES")})},
      // Graph 4.
      {"CEMS, nothing", [](COrvaneView& v) { v.m_nGraph = 4, v.m_CemExp[1] = 0; }, {kVelocity}},
      {"CEMS measured, no run: no merit", [](COrvaneView& v) { v.m_nGraph = 4; },
       join({{kVelocity, {"c.dat", 510, 55}}})},
      {"CEMS measured, the first run failed: no merit",
       [](COrvaneView& v) { v.m_nGraph = 4, v.g_failedCems = "V ended with exit status 1."; },
       join({{kVelocity, {"c.dat", 510, 55}}})},
      {"CEMS, second run failed: the first run's merit only",
       [](COrvaneView& v) { v.m_nGraph = 4, v.g_nCemsRuns = 2, v.g_failedCems = "V ended with exit status 1."; },
       join({{kVelocity, {"c.dat", 510, 55}, epsCem}, model("c0.inf")})},
      {"CEMS, first run", [](COrvaneView& v) { v.m_nGraph = 4, v.g_nCemsRuns = 1; },
       join({{kVelocity, {"c.dat", 510, 55}, epsCem}, model("c0.inf")})},
      {"CEMS, second run", [](COrvaneView& v) { v.m_nGraph = 4, v.g_nCemsRuns = 2; },
       join({{kVelocity, {"c.dat", 510, 55}, epsCem, epsCemN}, model("c0.inf"), newModel("c.inf")})},
      {"CEMS runs, no measured spectrum", [](COrvaneView& v) { v.m_nGraph = 4, v.m_CemExp[1] = 0, v.g_nCemsRuns = 2; },
       join({{kVelocity}, model("c0.inf"), newModel("c.inf")})},
      // Labels that would run past the window's right edge (600) end 4
      // pixels inside it (7 pixels a character on this canvas).
      {"long spectrum labels: \"spc_2.5mrad.dat\", 105 pixels, at 600 - 4 - 105",
       [](COrvaneView& v) {
         // Starting at 500 the first label would end at 605 and is moved to 491. The second, 6
         // characters or 42 pixels, ends at 542 and keeps its place, which shows that each label
         // is moved on its own.
         v.m_dlgLoadExp.m_nExpSpectra = 2;
         v.m_strSpcExp = {"spc_2.5mrad.dat", "s2.dat", "", ""};
       },
       join({{kVelocity, {"spc_2.5mrad.dat", 491, 55}, {"s2.dat", 500, 230}}})},
      {"a long measured curve's name",
       [](COrvaneView& v) { v.m_nGraph = 3, v.IntexpP = 1, v.m_strXrExp = "prompt_curve_of_may.dat"; },
       {kAngle, {"prompt_curve_of_may.dat", 435, 55}}},
      {"a name longer than the window starts at its left edge",
       [](COrvaneView& v) { v.m_nGraph = 3, v.IntexpP = 1, v.m_strXrExp = std::string(100, 'x'); },
       {kAngle, {std::string(100, 'x'), 0, 55}}},
      // No axes: nothing but the background and the box.
      {"axes without a mapping", [](COrvaneView& v) { v.g_nSpcRuns = 2, v.Acorr.Xfin = v.Acorr.Xini; }, {}},
  };
  // A new front end for each case keeps the flags and names of one state from reaching the next.
  // The trace adds the case's description to a failure, as the line number is the same for all of
  // them.
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.what);
    FrontEnd fe;
    fillCurves(*fe.view);
    fillNames(*fe.view);
    c.set(*fe.view);
    EXPECT_EQ(graphTexts(paint(*fe.view)), c.texts);
  }
}

// Checks a view that has had nothing loaded or filled. Two spectra are shown even so, which gives
// the Y range 0 to (2 + 0.5) x 1 = 2.5. The draw also copies the current axes into the set of the
// graph shown.
TEST(MainGraph, StartState) {
  FrontEnd fe;
  COrvaneView& v = *fe.view;
  const RecordingCanvas dc = paint(v, 449, 380);
  EXPECT_EQ(v.g_nShown, 2);
  EXPECT_EQ(std::tie(v.m_xmin, v.m_xmax, v.m_xstep), std::make_tuple(-12.0f, 12.0f, 6.0f));
  EXPECT_EQ(std::tie(v.m_ymin, v.m_ymax, v.m_ystep), std::make_tuple(0.0f, 2.5f, 1.0f));
  // The graph-1 set now holds the Axes dialog's defaults, not 0, 10, 2.
  EXPECT_EQ(std::tie(v.S1.Xini, v.S1.Xfin, v.S1.Xstep, v.S1.Yini, v.S1.Yfin, v.S1.Ystep, v.S1.Lscale),
            std::make_tuple(-12.0f, 12.0f, 6.0f, 0.0f, 1.0f, 1.0f, 1));
  EXPECT_EQ(v.S2.Xfin, 15);  // the other sets keep their defaults
  EXPECT_TRUE(dc.all(DrawOp::Polyline).empty());
  EXPECT_TRUE(dc.all(DrawOp::Square).empty());
  EXPECT_EQ(graphTexts(dc), (std::vector<Text>{Text{" Velocity (mm/s)", 449 / 2 - 40, 363}}));
  // The margin labels are kept in drawing order, unlike the texts above: the five of the X axis
  // come first, then those of the Y axis.
  std::vector<std::string> labels;
  for (const DrawOp& op : dc.all(DrawOp::Text))
    if (op.background == kMarginColour) labels.push_back(op.text);
  // Y 0 .. 2.5 by 1: the tick at 3 lies beyond the axis end and has no label.
  EXPECT_EQ(labels, (std::vector<std::string>{"-12.0", "-6.0", "0.0", "6.0", "12.0", "0.0", "1.0", "2.0"}));
}

// The number shown is the smaller of the measured and the model's spectra, or the model's alone
// when none are measured: 3 and 2 give 2, 1 and 4 give 1, 0 and 3 give 3. With Yfin at 1 the axis
// ends half a band above that number, so 3 spectra end at 3.5, a value a float holds exactly.
TEST(MainGraph, SpectraShown) {
  struct Case {
    int measured, model, shown;
  };
  for (const Case c : {Case{3, 2, 2}, Case{0, 3, 3}, Case{1, 4, 1}, Case{4, 4, 4}}) {
    FrontEnd fe;
    fe.view->m_dlgLoadExp.m_nExpSpectra = c.measured;
    fe.view->m_dlgModel.m_nRefSpectra = c.model;
    paint(*fe.view);
    EXPECT_EQ(fe.view->g_nShown, c.shown);
    EXPECT_EQ(fe.view->m_ymax, c.shown + 0.5f);
  }
}

// Lines and squares are compared as two separate lists. Each list fixes its own order, and so
// which line lies on top of another, but the order of squares relative to lines is not checked.
struct StyleCase {
  const char* what;
  std::function<void(COrvaneView&)> set;
  std::vector<Pen> lines;          // the pens of the lines, in drawing order
  std::vector<Rgb> squares;        // the colours of the squares, in order
};

// Thin dashed pens stand for the initial curves and solid pens of width 2 for the latest and the
// measured ones. The dotted pen comes twice wherever it appears, once for each edge of the
// comparison window, and each measured curve adds three squares, one a point.
TEST(MainGraph, CurveColoursAndStyles) {
  const Rgb blue{0, 0, 255}, red{255, 0, 0}, darkRed{155, 0, 0}, teal{0, 155, 155};
  const Pen dotted{PenStyle::Dot, 1, kBlack};
  auto thick = [](Rgb c) { return Pen{PenStyle::Solid, 2, c}; };
  auto dashed = [](Rgb c) { return Pen{PenStyle::Dash, 1, c}; };
  auto times = [](Rgb c, int n) { return std::vector<Rgb>(static_cast<size_t>(n), c); };
  // The first list is taken by value because it is extended and returned; the caller's list stays
  // as it was.
  auto cat = [](std::vector<Rgb> a, const std::vector<Rgb>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  const StyleCase cases[] = {
      {"graph 1: measured, dotted window, initial dashed and latest thick per spectrum",
       [](COrvaneView& v) { v.m_dlgLoadExp.m_nExpSpectra = 2, v.g_nSpcRuns = 1; },
       {thick(blue), thick(blue), dotted, dotted, dashed(teal), thick(red), dashed(teal), thick(red)},
       times(blue, 6)},
      {"graph 2: nuclear and X-ray experiments, window, nuclear then X-ray curves",
       [](COrvaneView& v) { v.m_nGraph = 2, v.IntexpD = 1, v.g_nNuclRuns = 1; },
       {thick(kBlack), thick(darkRed), dotted, dotted, dashed(blue), thick(blue), dashed(red), thick(red)},
       cat(times(kBlack, 3), times(darkRed, 3))},
      {"graph 3: X-ray experiment, window, curves",
       [](COrvaneView& v) { v.m_nGraph = 3, v.IntexpP = 1, v.g_nXrayRuns = 1; },
       {thick(darkRed), dotted, dotted, dashed(red), thick(red)}, times(darkRed, 3)},
      {"graph 4: fits, partial spectra, then the experiment and its window",
       [](COrvaneView& v) { v.m_nGraph = 4, v.m_dlgGeneralDescr.NM = 2, v.g_nCemsRuns = 1; },
       {dashed(darkRed), thick(red), dashed({0, 155, 255}), thick({185, 155, 255}), dashed({0, 155, 185}),
        thick({185, 155, 185}), thick(blue), dotted, dotted},
       times(blue, 3)},
      {"graph 4 before any run: the experiment alone, no computed curve",
       [](COrvaneView& v) { v.m_nGraph = 4, v.m_dlgGeneralDescr.NM = 2; },
       {thick(blue), dotted, dotted},
       times(blue, 3)},
      {"graph 4, the second run failed: the first run's curves only",
       [](COrvaneView& v) {
         // After a failed second run the dashed curves stay and the thick computed ones go,
         // partial spectra included. The curve arrays still hold points from fillCurves, so the
         // message must suppress the drawing, not a lack of data.
         v.m_nGraph = 4, v.m_dlgGeneralDescr.NM = 2, v.g_nCemsRuns = 2, v.g_failedCems = "V ended.";
       },
       {dashed(darkRed), dashed({0, 155, 255}), dashed({0, 155, 185}), thick(blue), dotted, dotted},
       times(blue, 3)},
      {"graph 2, the second run failed: measured and first-run curves",
       [](COrvaneView& v) { v.m_nGraph = 2, v.IntexpD = 1, v.g_nNuclRuns = 2, v.g_failedNucl = "P ended."; },
       {thick(kBlack), thick(darkRed), dotted, dotted, dashed(blue), dashed(red)},
       cat(times(kBlack, 3), times(darkRed, 3))},
  };
  for (const StyleCase& c : cases) {
    SCOPED_TRACE(c.what);
    FrontEnd fe;
    fillCurves(*fe.view);
    c.set(*fe.view);
    const RecordingCanvas dc = paint(*fe.view);
    std::vector<Pen> lines;
    for (const DrawOp& op : dc.all(DrawOp::Polyline)) lines.push_back(op.pen);
    std::vector<Rgb> squares;
    for (const DrawOp& op : dc.all(DrawOp::Square)) squares.push_back(op.fill);
    EXPECT_EQ(lines, c.lines);
    EXPECT_EQ(squares, c.squares);
  }
}

// No experiment is loaded, so no measured curve comes before the two window edges and they are the
// first two lines. The box runs from x 45 and from y 20 to 360: -8 falls at 45 + 4 / 24 x 535 =
// 134.17 and 8 at 45 + 20 / 24 x 535 = 490.83, both cut to whole pixels.
TEST(MainGraph, ComparisonWindowSpansTheAxes) {
  FrontEnd fe;
  fillCurves(*fe.view);
  fe.view->g_nSpcRuns = 1;
  const RecordingCanvas dc = paint(*fe.view);
  const std::vector<DrawOp> lines = dc.all(DrawOp::Polyline);
  // An assertion rather than an expectation, because the next checks index the first two lines and
  // would read past the end of a shorter list.
  ASSERT_GE(lines.size(), 2u);
  // XEXP1 -8 and XEXP2 8 on -12..12 over 535 pixels, from y 0 to 2.5.
  EXPECT_EQ(lines[0].points, (std::vector<Pixel>{{134, 360}, {134, 20}}));
  EXPECT_EQ(lines[1].points, (std::vector<Pixel>{{490, 360}, {490, 20}}));
}

// The partial values are 0.5, drawn at 0.3: 360 - (0.3 + 0.5) x 170 = 224. All three pairs are
// expected at this same height, so the 0.2 is taken off once for each spectrum and does not add up
// from one to the next.
TEST(MainGraph, CemsPartialSpectraInBluesEachLoweredBy02) {
  FrontEnd fe;
  COrvaneView& v = *fe.view;
  v.m_nGraph = 4;
  v.g_nCemsRuns = 1;
  v.m_dlgGeneralDescr.NM = 3;
  v.m_nCem = 2;
  v.m_CemX = v.m_CemX0 = {};
  v.m_CemX[0] = v.m_CemX0[0] = -5;
  v.m_CemX[1] = v.m_CemX0[1] = 5;
  for (size_t i = 0; i < 2; ++i)
    for (size_t j = 1; j <= 3; ++j) v.m_CemPart[i][j] = v.m_CemPart0[i][j] = 0.5f;
  // Graph 4 takes the Y limits as they are, without the half band the spectra graph adds, so the
  // box height of 340 pixels covers exactly 2 units.
  v.Acorr.Yini = -0.5f;
  v.Acorr.Yfin = 1.5f;
  // 545 x 400: 20 pixels per mm/s from -12, 170 per unit from -0.5; 0.3 at py 224.
  const RecordingCanvas dc = paint(v, 545, 400);
  const std::vector<DrawOp> lines = dc.all(DrawOp::Polyline);
  ASSERT_EQ(lines.size(), 2u + 6u);  // the two fits (zeros here), then three pairs
  // The blue part falls by 70 from one partial spectrum to the next; the red and green parts tell
  // the initial curve from the latest one.
  const int blues[3] = {255, 185, 115};
  // Two lines come before the pairs, so pair j lies at 2 + 2j and 3 + 2j: the last one, j = 2, at
  // 6 and 7, the end of the eight lines asserted above.
  for (size_t j = 0; j < 3; ++j) {
    const DrawOp& initial = lines[2 + 2 * j];
    const DrawOp& latest = lines[3 + 2 * j];
    EXPECT_EQ(initial.pen, (Pen{PenStyle::Dash, 1, {0, 155, blues[j]}}));
    EXPECT_EQ(latest.pen, (Pen{PenStyle::Solid, 2, {185, 155, blues[j]}}));
    EXPECT_EQ(initial.points, (std::vector<Pixel>{{185, 224}, {385, 224}}));
    EXPECT_EQ(latest.points, initial.points);
  }
  // The draw must leave the stored value alone; if it were lowered in place, each repaint would
  // move the curve another 0.2 down.
  EXPECT_EQ(v.m_CemPart[0][1], 0.5f);  // lowered in a work copy
}

TEST(MainGraph, LogarithmicAxes) {
  struct Case {
    const char* what;
    int graph;
    float Yini, Yfin, Ystep;
    float ymin, ymax, ystep;
  };
  const Case cases[] = {
      {"spectra, dialog defaults: -1 to 0 by 1", 1, 0, 1, 1, -1, 0, 1},
      {"spectra: Yini 0 stands for 0.1; bands of log10(Yfin)", 1, 0, 10, 0.1f, -1, 2.5f, 1},
      {"reflectivity: Yini 0 stands for 0.01", 2, 0, 1, 100, -2, 0, 2},
      {"X-ray", 3, 1e-4f, 1, 10, -4, 0, 1},
      {"CEMS", 4, 0, 100, 1, -2, 2, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FrontEnd fe;
    COrvaneView& v = *fe.view;
    v.m_nGraph = c.graph;
    v.Acorr = {-12, 12, 6, c.Yini, c.Yfin, c.Ystep, 2};
    paint(v);
    EXPECT_FLOAT_EQ(v.m_ymin, c.ymin);
    EXPECT_FLOAT_EQ(v.m_ymax, c.ymax);
    EXPECT_FLOAT_EQ(v.m_ystep, c.ystep);
    // The draw also stores the scale in the set of the graph being shown, so it is still there
    // when the user returns to that graph.
    EXPECT_EQ(v.savedAxes(c.graph).Lscale, 2);
  }
}

// With Yfin at 1 the height of a band is log10(1) = 0, so the spectra are not stacked and equal
// curves coincide. Both measured spectra are set to 1 to make that visible as identical points on
// the upper edge.
TEST(MainGraph, LogarithmicSpectraDefaultsTickAtMinusOneAndZeroWithEverySpectrumAtOneHeight) {
  FrontEnd fe;
  COrvaneView& v = *fe.view;
  fillCurves(v);
  for (size_t i = 0; i < 3; ++i) v.m_SpcExpY[i][0] = v.m_SpcExpY[i][1] = 1;
  v.m_dlgLoadExp.m_nExpSpectra = 2;
  v.Acorr.m_Lscale = 2;
  const RecordingCanvas dc = paint(v);
  std::vector<std::string> yLabels;
  for (const DrawOp& op : dc.all(DrawOp::Text))
    if (op.background == kMarginColour && op.points[0].y != 400 - 32) yLabels.push_back(op.text);
  EXPECT_EQ(yLabels, (std::vector<std::string>{"-1.0", "0.0"}));
  const std::vector<DrawOp> lines = dc.all(DrawOp::Polyline);
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0].points, lines[1].points);  // log10(1) = 0, and the offsets are 0
  EXPECT_EQ(lines[0].points[0].y, 20);          // at the top of the box
}

// The examples' axes, read as Get previous settings reads them: every
// logarithmic graph steps by whole decades, so each decade of its box
// carries a label (the last tick, one step beyond the box, has none).
TEST(MainGraph, TheExamplesLogarithmicAxesLabelEveryDecade) {
  struct Case {
    const char* folder;
    int graph;
    std::vector<std::string> labels;
  };
  const std::vector<std::string> fromE5 = {"-5.0", "-4.0", "-3.0", "-2.0", "-1.0", "0.0"};
  const std::vector<std::string> fromE4 = {"-4.0", "-3.0", "-2.0", "-1.0", "0.0"};
  const Case cases[] = {{"", 2, fromE5},        {"", 3, fromE4},      {"spectra", 2, fromE5},
                        {"spectra", 3, fromE4}, {"joint", 2, fromE5}, {"joint", 3, fromE4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.folder) + " graph " + std::to_string(c.graph));
    orvtest::ExampleFrontEnd fe(c.folder);
    COrvaneView& v = *fe.view;
    // The reading has to come first: it fills the saved sets of the graphs, and showGraph then
    // brings the one for this graph into Acorr, which the draw uses.
    ASSERT_TRUE(ReadAxisFile(fe.ctx));
    v.m_nGraph = c.graph;
    v.showGraph(c.graph);
    ASSERT_EQ(v.Acorr.m_Lscale, 2);
    const RecordingCanvas dc = paint(v);
    // The Y labels (on the margin, left of the box) of the ticks on the box's
    // height: label y = tick y - 8.
    std::vector<std::string> labels;
    for (const DrawOp& op : dc.all(DrawOp::Text)) {
      // Working back from the label to its tick lets the test keep those on the box, y 20 to 360.
      // The condition on x leaves out the X labels, which stand on the same margin colour.
      const int tick = op.points[0].y + 8;
      if (op.background == kMarginColour && op.points[0].x < 45 && tick >= 20 && tick <= 400 - 40)
        labels.push_back(op.text);
    }
    EXPECT_EQ(labels, c.labels);
  }
}

// Every graph of every example, as Get previous settings reads its axes, in
// a wide window, one 440 pixels wide and a narrower one: each tick label
// names a tick on its axis and stands at it. The nuclear graph of examples/
// (0 .. 15 mrad by 2) ends its X labels at 14.0 at every width: the tick at
// 16, beyond the axis end, has none, neither where it falls nor moved in.
TEST(MainGraph, TheExamplesLabelOnlyTicksOnTheirAxesAtEveryWidth) {
  for (const char* folder : {"", "spectra", "joint", "cems", "xray"}) {
    for (int graph = 1; graph <= 4; ++graph) {
      for (const int cx : {1000, 440, 300}) {
        SCOPED_TRACE(std::string(folder) + " graph " + std::to_string(graph) + " " + std::to_string(cx) + " wide");
        orvtest::ExampleFrontEnd fe(folder);
        COrvaneView& v = *fe.view;
        ASSERT_TRUE(ReadAxisFile(fe.ctx));
        v.m_nGraph = graph;
        v.showGraph(graph);
        const RecordingCanvas dc = paint(v, cx, 540);
        // The view keeps the step as it was saved, so the step really used for labels is obtained
        // through labelStep with the same limits before the labels are compared with their ticks.
        const orvtest::AxisLabels shown = orvtest::expectLabelsAtTheirTicks(
            dc, cx, 540, {v.m_xmin, v.m_xmax, labelStep(v.m_xmin, v.m_xmax, v.m_xstep)},
            {v.m_ymin, v.m_ymax, labelStep(v.m_ymin, v.m_ymax, v.m_ystep)});
        // A graph without any labels would leave nothing to compare with the ticks, so both lists
        // must hold something.
        EXPECT_FALSE(shown.x.empty());
        EXPECT_FALSE(shown.y.empty());
        // The full list is compared from 440 pixels up. At 300 just the general check applies,
        // that the labels present stand at their ticks.
        if (std::string(folder).empty() && graph == 2 && cx >= 440) {
          EXPECT_EQ(std::tie(v.m_xmin, v.m_xmax, v.m_xstep), std::make_tuple(0.0f, 15.0f, 2.0f));
          EXPECT_EQ(shown.x, (std::vector<std::string>{"0.0", "2.0", "4.0", "6.0", "8.0", "10.0", "12.0", "14.0"}));
        }
      }
    }
  }
}

// Draws the same three points on a logarithmic and then on a linear axis. The order matters: a
// value raised in the stored array by the first draw would show up in the second.
TEST(MainGraph, ZerosAreRaisedInWorkCopiesOnly) {
  FrontEnd fe;
  COrvaneView& v = *fe.view;
  v.m_nGraph = 2;
  v.IntexpD = 1;
  v.m_nNuExp = 3;
  v.m_NuExpX[0] = 3, v.m_NuExpX[1] = 6, v.m_NuExpX[2] = 9;
  v.m_NuExpY[0] = 0.5f, v.m_NuExpY[1] = 0, v.m_NuExpY[2] = -0.1f;
  // 365 x 360: 20 pixels per mrad from 0, a box 300 high.
  v.Acorr = {0, 15, 5, 1e-6f, 1, 10, 2};  // -6..0: 50 pixels a decade
  const RecordingCanvas logDc = paint(v, 365, 360);
  ASSERT_FALSE(logDc.all(DrawOp::Polyline).empty());
  // On the logarithmic axis 0.5 lies 0.301 decades below the top, 20 + 15.05, cut to 35. The zero
  // and the negative value are both raised to 1e-5, five decades down: 20 + 5 x 50 = 270, still 50
  // pixels above the bottom of the box.
  EXPECT_EQ(logDc.all(DrawOp::Polyline)[0].points, (std::vector<Pixel>{{105, 35}, {165, 270}, {225, 270}}));

  v.Acorr = {0, 15, 5, 0, 1, 0.5f, 1};  // then linear, 0..1
  const RecordingCanvas linDc = paint(v, 365, 360);
  // 0 and below show at 0, the bottom of the box (not at 1e-5 as a stored
  // clamp would leave them).
  EXPECT_EQ(linDc.all(DrawOp::Polyline)[0].points, (std::vector<Pixel>{{105, 170}, {165, 320}, {225, 320}}));
  EXPECT_EQ(v.m_NuExpY[1], 0);
  EXPECT_EQ(v.m_NuExpY[2], -0.1f);
}

// The margins take 65 pixels of the width and 60 of the height, so those sizes leave a box of zero
// width or height, while 66 x 61 leaves one pixel each way and is drawn. A zero step spoils just
// the logarithmic axis, where its logarithm is needed; on the linear one it merely means no ticks.
// Likewise a negative Yini is refused on the logarithmic axis alone.
TEST(MainGraph, AxesWithoutAMapping) {
  struct Case {
    const char* what;
    std::function<void(COrvaneView&)> set;
    bool drawn;
  };
  const Case cases[] = {
      {"xmax = xmin", [](COrvaneView& v) { v.Acorr.Xfin = v.Acorr.Xini; }, false},
      {"graph 2, ymax = ymin", [](COrvaneView& v) { v.m_nGraph = 2, v.Acorr.Yini = v.Acorr.Yfin = 1; }, false},
      {"log, Yfin 0", [](COrvaneView& v) { v.Acorr.m_Lscale = 2, v.Acorr.Yfin = 0; }, false},
      {"log, Ystep 0", [](COrvaneView& v) { v.Acorr.m_Lscale = 2, v.Acorr.Ystep = 0; }, false},
      {"log, Ystep -1", [](COrvaneView& v) { v.Acorr.m_Lscale = 2, v.Acorr.Ystep = -1; }, false},
      {"log, Yini -1", [](COrvaneView& v) { v.Acorr.m_Lscale = 2, v.Acorr.Yini = -1; }, false},
      {"NaN Xini", [](COrvaneView& v) { v.Acorr.Xini = std::nanf(""); }, false},
      {"65 pixels wide", [](COrvaneView& v) { OnSize(v, 65, 400); }, false},
      {"60 pixels high", [](COrvaneView& v) { OnSize(v, 600, 60); }, false},
      {"66 x 61", [](COrvaneView& v) { OnSize(v, 66, 61); }, true},
      {"log, Yini 0", [](COrvaneView& v) { v.Acorr.m_Lscale = 2; }, true},
      {"linear, Ystep 0: no y ticks", [](COrvaneView& v) { v.Acorr.Ystep = 0; }, true},
      {"linear, Yini -1", [](COrvaneView& v) { v.Acorr.Yini = -1; }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FrontEnd fe;
    COrvaneView& v = *fe.view;
    fillCurves(v);
    v.m_dlgLoadExp.m_nExpSpectra = 2;
    v.g_nSpcRuns = 2;
    // The size is set before the case so that a case can change it. For the same reason the draw
    // is called directly: paint would put 600 x 400 back.
    OnSize(v, 600, 400);
    c.set(v);
    RecordingCanvas dc;
    OnDraw(v, dc);
    // Without a click the panes would be empty in any case; with one, empty panes show that there
    // is no mapping to turn the pixel into values.
    OnLButtonDown(v, 100, 100);
    if (c.drawn) {
      EXPECT_FALSE(dc.all(DrawOp::Polyline).empty());
      EXPECT_FALSE(OnUpdateXPane(v).empty());
      EXPECT_FALSE(OnUpdateYPane(v).empty());
    } else {
      // Curves, runs and names of spectra are present, so any text or line that slipped through
      // would make the two counts differ.
      EXPECT_EQ(dc.ops.size(), dc.all(DrawOp::Rect).size());  // the background and the box, nothing else
      EXPECT_LE(dc.ops.size(), 2u);
      EXPECT_EQ(OnUpdateXPane(v), "");
      EXPECT_EQ(OnUpdateYPane(v), "");
    }
  }
}

TEST(StatusPanes, FollowTheAxesOfEachRedraw) {
  FrontEnd fe;
  COrvaneView& v = *fe.view;
  EXPECT_EQ(OnUpdateXPane(v), "");  // nothing drawn yet
  // 449 x 380: 16 pixels per mm/s on -12..12, 128 per unit on 0..2.5.
  OnSize(v, 449, 380);
  // The click comes before the first draw, when there are no axes yet. The pixel is remembered and
  // turned into values later: (237 - 45) / 16 - 12 = 0 and (340 - 212) / 128 = 1.
  OnLButtonDown(v, 237, 212);
  RecordingCanvas dc;
  OnDraw(v, dc);
  EXPECT_EQ(OnUpdateXPane(v), "x = 0.00");
  EXPECT_EQ(OnUpdateYPane(v), "y = 1.00");

  // The same click after the axes change.
  v.Acorr.Xini = 0;
  v.Acorr.Xfin = 24;
  v.Acorr.Yfin = 2;  // two spectra: 0..5
  // No new click: the remembered pixel is read again with the new axes. Along x it is 192 / 16 + 0
  // = 12, and with 320 / 5 = 64 pixels a unit along y it is 128 / 64 = 2.
  OnDraw(v, dc);
  EXPECT_EQ(OnUpdateXPane(v), "x = 12.00");
  EXPECT_EQ(OnUpdateYPane(v), "y = 2.00");

  // A logarithmic axis shows the logarithm: -4..0, 80 pixels a decade.
  v.m_nGraph = 2;
  v.Acorr = {0, 24, 6, 1e-4f, 1, 10, 2};
  // The left edge of the box is x 0, and 160 pixels above the bottom are two decades up from -4.
  OnLButtonDown(v, 45, 180);
  OnDraw(v, dc);
  EXPECT_EQ(OnUpdateXPane(v), "x = 0.00");
  EXPECT_EQ(OnUpdateYPane(v), "y = -2.00");
  // There is no redraw after this click, so the panes must follow the click by itself: -45 / 16 =
  // -2.8125 and -4 - 39 / 80 = -4.4875, both shown with two decimals.
  OnLButtonDown(v, 0, 379);  // outside the box: extrapolated
  EXPECT_EQ(OnUpdateXPane(v), "x = -2.81");
  EXPECT_EQ(OnUpdateYPane(v), "y = -4.49");
}

TEST(RightClick, CancelWritesNoAxisfAndRedraws) {
  FrontEnd fe;
  COrvaneView& v = *fe.view;
  paint(v);
  // The answer types -3 into field 1000, which the OK half of the test shows to be Xini, and then
  // cancels. The typed value must not reach the axes, though the graph is still redrawn once.
  fe.ui.answer(false, {{1000, "-3"}});
  OnRButtonDown(fe.ctx);
  EXPECT_EQ(fe.ui.dialogs, std::vector<std::string>{std::string(29, ' ') + "Axes"});
  EXPECT_EQ(v.Acorr.Xini, -12);
  EXPECT_FALSE(orvtest::fs::exists(fe / "AXISF.INP"));
  EXPECT_EQ(fe.ui.invalidations, 1);
  EXPECT_TRUE(fe.ui.shown.empty());
  // OK writes it.
  fe.ui.answer(true, {{1000, "-3"}});
  OnRButtonDown(fe.ctx);
  EXPECT_EQ(v.Acorr.Xini, -3);
  // The expected text is built from the view after the click, so this checks that file and view
  // agree; the literal lines are checked by the test that sets graph 3.
  EXPECT_EQ(orvtest::readFile(fe / "AXISF.INP"), axisFileText(v));
}

TEST(RightClick, LogScaleThenCancelSwitchesToTheLogScale) {
  FrontEnd fe;
  COrvaneView& v = *fe.view;
  paint(v);
  // A function as the answer can act on the open form. Pressing 1031 changes the scale at once, so
  // returning false afterwards does not take it back.
  fe.ui.answer(orvtest::ScriptedUi::Answer([](FormSpec& f) {
    f.find(1031)->press();
    return false;  // Cancel
  }));
  OnRButtonDown(fe.ctx);
  EXPECT_EQ(v.Acorr.m_Lscale, 2);
  EXPECT_EQ(fe.ui.invalidations, 1);
  paint(v);  // the repaint
  // Before this repaint the new scale is in Acorr alone; the draw carries it into graph 1's set
  // and turns the limits 0 and 1 into -1 and 0.
  EXPECT_EQ(v.S1.Lscale, 2);
  EXPECT_FLOAT_EQ(v.m_ymin, -1);
  EXPECT_FLOAT_EQ(v.m_ymax, 0);
}

TEST(RightClick, OkTakesTheAxesIntoTheGraphAndTheFile) {
  FrontEnd fe;
  COrvaneView& v = *fe.view;
  v.m_nGraph = 3;
  paint(v);
  // The three fields are the start, end and step of the X axis, given values that differ so that a
  // swap would show.
  fe.ui.answer(true, {{1000, "1"}, {1001, "9"}, {1002, "2"}});
  OnRButtonDown(fe.ctx);
  paint(v);
  EXPECT_EQ(std::tie(v.S3.Xini, v.S3.Xfin, v.S3.Xstep), std::make_tuple(1.0f, 9.0f, 2.0f));
  EXPECT_EQ(v.m_xmin, 1);
  // The file holds the dialog's axes already: graph 3 took them before it
  // was written, not at the repaint after it.
  const std::vector<std::string> lines = orvtest::readLines(fe / "AXISF.INP");
  // The count is asserted before lines are picked by index. The X lines of graph 3 start at index
  // 15, which fits seven values a graph after one first line: 1 + 2 x 7.
  ASSERT_EQ(lines.size(), 33u);
  EXPECT_EQ(lines[15], " 1.000000                  XiniS3");
  EXPECT_EQ(lines[16], " 9.000000                  XfinS3");
  EXPECT_EQ(lines[17], " 2.000000                  XstepS3");
}

// The spectra graph of the examples saves Y 1e-4 .. 1.1 by 4000: one tick
// would be drawn. It is labelled by 0.2 instead (line depths can be read),
// and AXISF.INP keeps the 4000.
TEST(MainGraph, ASavedYStepBeyondTheRangeIsLabelledByOneThatFitsAndKeptInTheFile) {
  FrontEnd fe;
  COrvaneView& v = *fe.view;
  v.m_nGraph = 1;
  v.m_dlgLoadExp.m_nExpSpectra = 1;
  v.m_dlgModel.m_nRefSpectra = 1;
  v.Acorr = {-10, 10, 5, 0.0001f, 1.1f, 4000, 1};
  const RecordingCanvas dc = paint(v);
  // The ticks start at 1e-4 and are printed with one decimal, so the first reads 0.0 and the last,
  // 1.6001, reads 1.6.
  std::vector<std::string> y;
  for (const DrawOp& op : dc.all(DrawOp::Text))
    if (op.background == kMarginColour && op.points[0].y != 400 - 32) y.push_back(op.text);
  // One spectrum: Y 1e-4 .. 1.5 x 1.1 = 1.65 (1.8 lies beyond it).
  EXPECT_EQ(y, (std::vector<std::string>{"0.0", "0.2", "0.4", "0.6", "0.8", "1.0", "1.2", "1.4", "1.6"}));
  // The replacement step is used for the labels alone. If it were stored in m_ystep or the saved
  // set, the next save would overwrite the user's 4000.
  EXPECT_FLOAT_EQ(v.m_ystep, 4000);
  OnSAxis(fe.ctx);
  EXPECT_EQ(orvtest::readLines(fe / "AXISF.INP")[6], " 4000.000000                  YstepS1");
}

}  // namespace
