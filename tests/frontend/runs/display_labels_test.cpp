// The labels a graph takes from result files (the glancing angles of the
// spectra, the merits) after ONE display of a second result set that differs
// from the first: each is the value just read, never that of the display
// before. The fake engine writes the engines' own result files (the first
// set) and then a copy of them with other angles and merits (the second).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "frontend/core/cformat.h"
#include "frontend/core/fitrun.h"
#include "frontend/plot/maingraph.h"
#include "frontend/plot/recordingcanvas.h"
#include "frontend/runs/calculate.h"
#include "frontend/runs/display.h"
#include "frontend/runs/fitting.h"
#include "frontend/runs/runs_fixture.h"

namespace {

namespace fs = std::filesystem;
using orv::fe::COrvaneView;
using orv::fe::Context;
using orvtest::RunFrontEnd;
using Messages = std::vector<std::string>;
using Command = void (*)(Context&);

using orvtest::kPlain;

struct ResultSet {
  fs::path from;
  std::vector<std::string> names;
};

// The engines' files of each kind of run.
ResultSet spectraSet() {
  return {orvtest::spectraGolden(),
          {"BUFFsp1.RES", "BUFFsp2.RES", "BUFFEN1.RES", "BUFFEN2.RES", "E_spcN.res", "ANGLE.RES", "RESULT.res",
           "EL_mod.RES", "MODELN.RES"}};
}
ResultSet nuclearSet() {
  return {orvtest::nuclearGolden(), {"N_Refl.res", "PROMP2.res", "RESULTI.res", "EL_mod.RES", "MODELN.RES"}};
}
ResultSet xraySet() { return {orvtest::xrayGolden(), {"PROMP2.res", "RESULTI.res", "EL_mod.RES"}}; }
ResultSet cemsSet() { return {orvtest::cemsGolden(), {"CEMfit.res", "EpsCEM.res", "EL_mod.RES", "MODELN.RES"}}; }

// The second set: the first with other angles and merits (the first set:
// angles 3.0 and 4.0, spectra total 0.00253171; nuclear merits 0.0946,
// 0.0671, 0.1617; X-ray 0.00000362; CEMS 0.0965).
void writeSecondSet(const ResultSet& first, const fs::path& to) {
  fs::create_directories(to);
  for (const std::string& n : first.names) fs::copy_file(first.from / n, to / n, fs::copy_options::overwrite_existing);
  const auto has = [&first](const char* n) {
    return std::find(first.names.begin(), first.names.end(), n) != first.names.end();
  };
  if (has("ANGLE.RES")) orvtest::writeFile(to / "ANGLE.RES", "    3.0000\n    3.4957\n");
  if (has("RESULT.res"))
    orvtest::writeFile(to / "RESULT.res", "    1     3.000     0.01100000\n    2     3.496     0.01369120\n"
                                          "     0.01234560\n");
  if (has("N_Refl.res"))
    orvtest::writeFile(to / "RESULTI.res", "     0.25000000     0.50000000     0.75000000\n");
  else if (has("RESULTI.res"))  // an X-ray engine's: the prompt merit as the total
    orvtest::writeFile(to / "RESULTI.res", "     0.25000000     0.00000000     0.25000000\n");
  if (has("EpsCEM.res")) orvtest::writeFile(to / "EpsCEM.res", "    0.0456\n");
}

// A measured curve with the points of a result file's first two columns.
void measuredFrom(const fs::path& result, const fs::path& to) {
  const orvtest::Table t = orvtest::numbers(result);
  std::string text = std::to_string(t.size()) + "   points\n";
  for (const auto& row : t) text += orv::fe::cfmt("%.3f %.6f\n", row[0], row[1]);
  orvtest::writeFile(to, text);
}

// A working directory for two runs of `set`: a plain list, measured curves
// and spectra (so that every merit is shown), the dialog's angles 2.5 and
// 3.6 (not those of the runs), and the engine planned to leave the first set,
// then the second.
void planTwoRuns(RunFrontEnd& fe, const ResultSet& set) {
  COrvaneView& v = *fe.view;
  orvtest::writeFile(fe / "NEXT.INP", kPlain);
  orvtest::writeFile(fe / "STOP.INP", " 1 \n");
  measuredFrom(orvtest::nuclearGolden() / "N_Refl.res", fe / "nu.dat");
  const fs::path prompt = set.from / "PROMP2.res";
  measuredFrom(fs::exists(prompt) ? prompt : orvtest::nuclearGolden() / "PROMP2.res", fe / "xr.dat");
  v.IntexpD = v.IntexpP = 1;
  v.m_strNuExp = "nu.dat";
  v.m_strXrExp = "xr.dat";
  v.m_dlgLoadExp.m_nExpSpectra = 2;
  v.m_dlgModel.m_nRefSpectra = 2;
  v.m_dlgModel.m_fAngle1 = 2.5f;
  v.m_dlgModel.m_fAngle2 = 3.6f;
  const fs::path second = fe.dir / "second";
  writeSecondSet(set, second);
  fe.plan(orvtest::copies("1", set.from, set.names) + orvtest::copies("2", second, set.names));
}

std::vector<std::string> paintedTexts(COrvaneView& v) {
  orv::fe::RecordingCanvas dc;
  orv::fe::OnSize(v, 700, 500);
  orv::fe::OnDraw(v, dc);
  return dc.texts();
}

TEST(DisplayLabels, AreThoseOfTheResultsJustRead) {
  struct Case {
    const char* name;
    ResultSet set;
    std::vector<Command> steps;  // the runs (call 1 writes the first set, call 2 the second) and displays
    std::vector<std::string> shown;  // labels of the graph after the last step
    std::vector<std::string> gone;   // labels of the first set it must not show
  };
  const Case cases[] = {
      // The dialog's angles (2.5 and 3.6) are not those of the run.
      {"C-SPC in a fresh window", spectraSet(), {orv::fe::OnCSpc},
       {" 3.00 mrad ", " 4.00 mrad ", " eps0= 0.0025"}, {" 2.50 mrad ", " 3.60 mrad "}},
      {"C-SPC, C-SPC", spectraSet(), {orv::fe::OnCSpc, orv::fe::OnCSpc},
       {" 3.00 mrad ", " 3.50 mrad ", " eps0= 0.0025", " epsn= 0.0123"}, {" 4.00 mrad "}},
      {"C-SPC, a fit of the angles from the Fitting menu, Gr-SPC", spectraSet(),
       {orv::fe::OnCSpc, orv::fe::OnFitSpectra, orv::fe::OnGrSpc},
       {" 3.00 mrad ", " 3.50 mrad ", " eps0= 0.0025", " epsn= 0.0123"}, {" 4.00 mrad "}},
      {"C-SPC, a fit from the Fitting menu, S-Gr", spectraSet(),
       {orv::fe::OnCSpc, orv::fe::OnFitSpectra, orv::fe::OnSGr},
       {" 3.00 mrad ", " 3.50 mrad ", " eps0= 0.0123"}, {" 4.00 mrad ", " eps0= 0.0025"}},
      {"C-Nucl, C-Nucl", nuclearSet(), {orv::fe::OnCNucl, orv::fe::OnCNucl},
       {" eps0i= 0.1617", " epsni= 0.7500"}, {" epsni= 0.1617"}},
      {"C-Nucl, a fit from the Fitting menu, Gr-Nucl", nuclearSet(),
       {orv::fe::OnCNucl, orv::fe::OnFitNuclXray, orv::fe::OnGrNucl},
       {" eps0i= 0.1617", " epsni= 0.7500"}, {" epsni= 0.1617"}},
      {"C-Nucl, a fit from the Fitting menu, S-Gr", nuclearSet(),
       {orv::fe::OnCNucl, orv::fe::OnFitNuclXray, orv::fe::OnSGr},
       {" eps0i= 0.7500"}, {" eps0i= 0.1617"}},
      {"C-Xray, C-Xray", xraySet(), {orv::fe::OnCXray, orv::fe::OnCXray},
       {" eps0p= 0.0000", " epsnp= 0.2500"}, {" epsnp= 0.0000"}},
      {"C-Xray, a fit from the Fitting menu, Gr-Xray", xraySet(),
       {orv::fe::OnCXray, orv::fe::OnFitXray, orv::fe::OnGrXray},
       {" eps0p= 0.0000", " epsnp= 0.2500"}, {" epsnp= 0.0000"}},
      {"C-CEM, C-CEM", cemsSet(), {orv::fe::OnCCem, orv::fe::OnCCem},
       {" EpsCEM= 0.0965", " EpsCEMn=   0.0456"}, {" EpsCEMn=   0.0965"}},
      {"C-CEM, C-CEM, S-Gr", cemsSet(), {orv::fe::OnCCem, orv::fe::OnCCem, orv::fe::OnSGr},
       {" EpsCEM= 0.0456"}, {" EpsCEM= 0.0965"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RunFrontEnd fe;
    COrvaneView& v = *fe.view;
    planTwoRuns(fe, c.set);

    for (const Command step : c.steps) {
      step(fe.ctx);
      ASSERT_TRUE(orvtest::waitUntil([&v] { return !orv::fe::fitEngineRuns(v); }));
    }
    EXPECT_EQ(fe.ui.messages(), Messages{});
    const std::vector<std::string> texts = paintedTexts(v);
    const auto painted = [&texts](const std::string& t) { return std::find(texts.begin(), texts.end(), t) != texts.end(); };
    for (const std::string& t : c.shown) EXPECT_TRUE(painted(t)) << "\"" << t << "\" is not drawn";
    for (const std::string& t : c.gone) EXPECT_FALSE(painted(t)) << "\"" << t << "\" is still drawn";
  }
}

// An angle of ANGLE.RES beyond the range of a float is refused as the
// settings readers refuse it, said with the display's other losses: its
// label keeps the dialog's angle.
TEST(DisplayLabels, AnAngleBeyondAFloatIsSaidAndNotTaken) {
  orvtest::FrontEnd fe;
  COrvaneView& v = *fe.view;
  for (const std::string& n : spectraSet().names)
    fs::copy_file(orvtest::spectraGolden() / n, fe / n);
  orvtest::writeFile(fe / "ANGLE.RES", "    3.4000\n    1e39\n");
  v.m_dlgLoadExp.m_nExpSpectra = v.m_dlgModel.m_nRefSpectra = 2;
  v.m_dlgModel.m_fAngle2 = 3.6f;
  v.g_nSpcRuns = 2;
  orv::fe::OnGrSpc(fe.ctx);
  EXPECT_EQ(fe.ui.messages(), Messages{"ANGLE.RES, line 2: \"1e39\" is beyond the range of a single-precision number "
                                       "(about 3.4e38); the glancing angles keeps its values from there on."});
  const std::vector<std::string> texts = paintedTexts(v);
  for (const char* label : {" 3.40 mrad ", " 3.60 mrad "})
    EXPECT_NE(std::find(texts.begin(), texts.end(), label), texts.end()) << label;
}

// The thick lines of the graph on screen, by colour.
std::vector<orv::fe::Rgb> thickLines(COrvaneView& v) {
  orv::fe::RecordingCanvas dc;
  orv::fe::OnSize(v, 700, 500);
  orv::fe::OnDraw(v, dc);
  std::vector<orv::fe::Rgb> out;
  for (const orv::fe::DrawOp& op : dc.all(orv::fe::DrawOp::Polyline))
    if (op.pen.style == orv::fe::PenStyle::Solid && op.pen.width == 2) out.push_back(op.pen.colour);
  return out;
}

// After two runs, a result file that a display cannot read (removed, cut
// short, or deleted by Settings > Clean previous result): no curve and no
// label of the earlier run is drawn in its place. The latest curves are the
// thick ones of the run's colours (spectra and X-ray red, nuclear blue, the
// CEMS fit red and its partial spectra 185,155,x); the initial ones (dashed)
// stay.
TEST(DisplayCurves, NoCurveOrLabelOfAnEarlierRunStandsForAFileNotRead) {
  const orv::fe::Rgb red{255, 0, 0}, blue{0, 0, 255};
  auto latestOf = [red, blue](int graph, const std::vector<orv::fe::Rgb>& thick) {
    int n = 0;
    for (const orv::fe::Rgb& c : thick)
      n += graph == 2 ? (c == red || c == blue) : graph == 4 ? (c == red || (c.r == 185 && c.g == 155)) : c == red;
    return n;
  };
  struct Case {
    const char* name;
    ResultSet set;
    Command run;                                  // made twice: the first set, then the second
    std::function<void(RunFrontEnd&)> change;     // what happens to the files then
    Command display;                              // the display the user presses (none: the change alone)
    Messages said;
    int graph, latestBefore, latestAfter;         // thick latest curves drawn before and after
    std::vector<std::string> shown, gone;         // labels after
  };
  const auto remove = [](const char* f) { return [f](RunFrontEnd& fe) { fs::remove(fe / f); }; };
  const auto clean = [](RunFrontEnd& fe) { orv::fe::OnCleanPreviousResult(fe.ctx); };
  const Case cases[] = {
      {"CEMfit.res removed, Gr-CEM", cemsSet(), orv::fe::OnCCem, remove("CEMfit.res"), orv::fe::OnGrCem,
       {"CAN NOT FIND FILE: CEMSgr\nCEMfit.res cannot be opened."}, 4, 3, 0, {" EpsCEM= 0.0965"},
       {" EpsCEMn=   0.0456"}},
      {"BUFFsp2.RES removed, Gr-SPC", spectraSet(), orv::fe::OnCSpc, remove("BUFFsp2.RES"), orv::fe::OnGrSpc,
       {"can not find file: BUFFsp1.res\nBUFFsp2.RES cannot be opened."}, 1, 2, 1, {" 3.00 mrad "},
       {" 3.50 mrad ", " 4.00 mrad ", " 3.60 mrad "}},
      {"ANGLE.RES cut to one line, Gr-SPC", spectraSet(), orv::fe::OnCSpc,
       [](RunFrontEnd& fe) { orvtest::writeFile(fe / "ANGLE.RES", "    3.0000\n"); }, orv::fe::OnGrSpc,
       {"ANGLE.RES holds 1 of the 2 angles of the spectra shown: no angle is shown for spectrum 2."}, 1, 2, 2,
       {" 3.00 mrad "}, {" 3.50 mrad ", " 4.00 mrad ", " 3.60 mrad "}},
      {"RESULT.res removed, Gr-SPC", spectraSet(), orv::fe::OnCSpc, remove("RESULT.res"), orv::fe::OnGrSpc,
       {"Can not find file: RESULT.res"}, 1, 2, 0, {}, {" 3.50 mrad ", " epsn= 0.0123"}},
      {"N_Refl.res removed, Gr-Nucl", nuclearSet(), orv::fe::OnCNucl, remove("N_Refl.res"), orv::fe::OnGrNucl,
       {"CAN NOT FIND FILE:  NuclGraph\nN_Refl.res cannot be opened."}, 2, 2, 1, {}, {}},
      {"PROMP2.res removed, Gr-Xray", xraySet(), orv::fe::OnCXray, remove("PROMP2.res"), orv::fe::OnGrXray,
       {"CAN NOT FIND FILE: XrayGraph\nPROMP2.res cannot be opened."}, 3, 1, 0, {}, {}},
      {"Clean previous result, spectra", spectraSet(), orv::fe::OnCSpc, clean, nullptr, {}, 1, 2, 0, {}, {}},
      {"Clean previous result, nuclear and X-ray", nuclearSet(), orv::fe::OnCNucl, clean, nullptr, {}, 2, 2, 0, {},
       {}},
      {"Clean previous result, CEMS", cemsSet(), orv::fe::OnCCem, clean, nullptr, {}, 4, 3, 0, {},
       {" EpsCEMn=   0.0456"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RunFrontEnd fe;
    COrvaneView& v = *fe.view;
    planTwoRuns(fe, c.set);
    v.m_dlgGeneralDescr.NM = 2;
    c.run(fe.ctx);
    c.run(fe.ctx);
    ASSERT_EQ(fe.ui.messages(), Messages{});
    EXPECT_EQ(v.m_nGraph, c.graph);
    EXPECT_EQ(latestOf(c.graph, thickLines(v)), c.latestBefore);

    c.change(fe);
    if (c.display) c.display(fe.ctx);
    EXPECT_EQ(fe.ui.messages(), c.said);
    EXPECT_EQ(latestOf(c.graph, thickLines(v)), c.latestAfter);
    const std::vector<std::string> texts = paintedTexts(v);
    const auto painted = [&texts](const std::string& t) {
      return std::find(texts.begin(), texts.end(), t) != texts.end();
    };
    for (const std::string& t : c.shown) EXPECT_TRUE(painted(t)) << "\"" << t << "\" is not drawn";
    for (const std::string& t : c.gone) EXPECT_FALSE(painted(t)) << "\"" << t << "\" is still drawn";
  }
}

}  // namespace
