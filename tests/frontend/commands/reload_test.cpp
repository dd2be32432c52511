// Get previous settings on copies of the example folders: every member
// takes the value in its file, messages name exactly the files that are
// missing, and the reload's own cases (a layer-only model, an angle of 0,
// files that end early).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "frontend/commands/reload.h"
#include "frontend/support/frontend_fixture.h"

namespace {

using orv::fe::COrvaneView;
using orvtest::ExampleFrontEnd;
using orvtest::expectValues;
using Messages = std::vector<std::string>;

// Every member the reload reads, set to what no file holds, so that a value
// that is not read shows.
void unsettle(COrvaneView& v) {
  for (std::string* s : {&v.g_strSpcExe, &v.g_strSpcInp, &v.g_strNuclExe, &v.g_strReflInp, &v.g_strXrayExe,
                         &v.g_strCemsExe, &v.g_strCemsInp})
    *s = "unset";
  // The option files keep their names: the reload finds them through EXEC.INP.
  v.g_strSpcInp = "Calcul.INP";
  v.g_strReflInp = "Refl.INP";
  v.g_strCemsInp = "CEMS.INP";
  v.m_dlgModel = {"unset", -7, -7, -7, -7, -7};
  v.m_dlgLoadExp.m_nExpSpectra = 3;
  v.m_dlgLoadExp.m_strCemsExpFile = "unset";
  v.m_dlgLoadExp.m_nCemsExp = -7;
  v.g_nSpectra = -7;
  v.JMODEL = 7;
  v.UT0p = v.DIV = v.FJEPP = v.EstepI = v.GS = v.Hmms = v.E2lim = -7;
  v.Nstepp = v.IMM = -7;
  v.S1 = {-7, -7, -7, -7, -7, -7, 7};
  v.Xmodmax = v.Emodmax = -7;
  v.m_dlgCompParams.EMAXR = -7;
  v.m_dlgCompParams.Jway = -7;
  v.m_nGraph = 0;
}

TEST(GetPreviousSettings, TheNuclearExample) {
  ExampleFrontEnd fe;
  COrvaneView& v = *fe.view;
  unsettle(v);
  orv::fe::OnGetPreviousSettings(fe.ctx);
  EXPECT_EQ(fe.ui.messages(), Messages{});
  EXPECT_EQ((std::vector<std::string>{v.g_strSpcExe, v.g_strSpcInp, v.g_strNuclExe, v.g_strReflInp, v.g_strXrayExe,
                                      v.g_strCemsExe, v.g_strCemsInp}),
            (std::vector<std::string>{"Gostrin", "Calcul.INP", "Pellam", "Refl.INP", "Tobrik", "Varnel", "CEMS.INP"}));
  EXPECT_EQ(v.m_dlgModel.m_strModelFile, "fefilm.inf");
  EXPECT_EQ(v.m_strXrExp, "xray.dat");
  EXPECT_EQ(v.m_dlgLoadExp.m_strNuclExpFile, "nucl.dat");
  EXPECT_EQ(v.m_dlgLoadExp.m_strCemsExpFile, "xxxC.dat");
  const auto& h = v.m_dlgGeneralDescr;
  const auto& d = v.m_dlgModel;
  expectValues({
      {"g_nSettingsMode", double(v.g_nSettingsMode), 2},
      {"m_nRefSpectra", double(d.m_nRefSpectra), 4},
      {"g_nSpectra", double(v.g_nSpectra), 4},
      {"angle 1", d.m_fAngle1, 2.5},
      {"angle 4", d.m_fAngle4, 4.0},
      {"g_fAngle 2", v.g_fAngle[1], 3.0},
      {"JMODEL", double(v.JMODEL), 0},
      {"NNN", double(h.NNN), 3},
      {"N2N", double(h.N2N), 2},
      {"INORM", double(h.INORM), 3},
      {"NM", double(h.NM), 1},
      {"IBHF", double(h.IBHF), 2},
      {"H1A 2", v.YV[2][1], 200},
      {"HKMAX", v.YV[4][9], 1},
      {"Bhf", v.YV[5][1], 33},
      {"KSTEP 1", double(v.m_IT[1][3]), 4},
      {"IntexpP", double(v.IntexpP), 1},
      {"m_nXrayExp", double(v.m_dlgLoadExp.m_nXrayExp), 1},
      {"m_nNuclExp", double(v.m_dlgLoadExp.m_nNuclExp), 1},
      {"UT0p", v.UT0p, 1.0},
      {"Nstepp", double(v.Nstepp), 176},
      {"DIV", v.DIV, 0.1},
      {"FJEPP", v.FJEPP, 100},
      {"EstepI", v.EstepI, 0.1},
      {"LscaleS1", double(v.S1.Lscale), 1},
      {"XfinS1", v.S1.Xfin, 10},
      {"YstepS1", v.S1.Ystep, 4000},
      {"Xmodmax", v.Xmodmax, 100},
      {"Emodmax", v.Emodmax, 12},
      {"model scale", v.m_dlgModelScale.m_fFinal, 100},
      {"X-axis limit", v.m_dlgXAxis.m_limit, 12},
      {"m_nGraph", double(v.m_nGraph), 1},
      {"Acorr.Xfin", v.Acorr.Xfin, 10},
      {"Acorr.Lscale", double(v.Acorr.m_Lscale), 1},
      {"m_nExpSpectra", double(v.m_dlgLoadExp.m_nExpSpectra), 0},
      {"m_nCemsExp", double(v.m_dlgLoadExp.m_nCemsExp), 0},
      {"GS", v.GS, 0.06},
      {"IMM", double(v.IMM), 512},
      {"Hmms", v.Hmms, 11.5},
      {"E2lim", v.E2lim, 7},
      {"Jway", double(v.m_dlgCompParams.Jway), 2},
      {"EMAXR", v.m_dlgCompParams.EMAXR, 12},
  });
  EXPECT_EQ(orvtest::readFile(fe / "STOP.INP"), " 1 \n");
  EXPECT_EQ(orvtest::readFile(fe / "FIL_exp.INP"), "\t 0 \n");
}

TEST(GetPreviousSettings, TheSpectraExample) {
  ExampleFrontEnd fe("spectra");
  COrvaneView& v = *fe.view;
  unsettle(v);
  orv::fe::OnGetPreviousSettings(fe.ctx);
  EXPECT_EQ(fe.ui.messages(), Messages{});
  const auto& l = v.m_dlgLoadExp;
  EXPECT_EQ(l.m_strExpFile1, "spc_2.5mrad.dat");
  EXPECT_EQ(l.m_strExpFile2, "spc_3.5mrad.dat");
  EXPECT_EQ(v.m_strSpcExp[1], "spc_3.5mrad.dat");
  EXPECT_EQ(v.m_strXrExp, "xxxD.dat");
  expectValues({{"m_nRefSpectra", double(v.m_dlgModel.m_nRefSpectra), 2},
                {"angle 2", v.m_dlgModel.m_fAngle2, 3.6},
                // the lines past the count are the dialog's too
                {"angle 3", v.m_dlgModel.m_fAngle3, 3.5},
                {"angle 4", v.m_dlgModel.m_fAngle4, 4.0},
                {"Bhf", v.YV[5][1], 31},
                {"m_nExpSpectra", double(l.m_nExpSpectra), 2},
                {"IntexpP", double(v.IntexpP), 0},
                {"EMAXR", v.m_dlgCompParams.EMAXR, 10},
                {"XiniS1", v.S1.Xini, -10}});
  // Each spectrum with its own count, normalised with the smallest count of
  // the file (zeros included) at 0 and the largest at 1.
  for (size_t k = 0; k < 2; ++k) {
    const auto points = orvtest::numbers(fe / (k ? "spc_3.5mrad.dat" : "spc_2.5mrad.dat"));
    ASSERT_EQ(v.m_nSpcExp[k], static_cast<int>(points.size()));
    double lo = 1e30, hi = -1e30;
    for (const auto& p : points) lo = std::min(lo, p[1]), hi = std::max(hi, p[1]);
    for (size_t i : {size_t{0}, points.size() / 2, points.size() - 1}) {
      EXPECT_FLOAT_EQ(v.m_SpcExpX[i][k], points[i][0]);
      EXPECT_NEAR(v.m_SpcExpY[i][k], (points[i][1] - lo) / (hi - lo), 1e-6);
    }
  }
  EXPECT_EQ(v.m_nSpcExp[2], 0);
  EXPECT_EQ(orvtest::readFile(fe / "FIL_exp.INP"), "\t 2 \nspc_2.5mrad.dat\nspc_3.5mrad.dat\n");
}

TEST(GetPreviousSettings, MessagesNameTheFilesThatAreMissing) {
  struct Case {
    const char* sub;
    const char* removed;
    Messages messages;
    std::function<void(const orvtest::fs::path&)> damage;  // besides the removal
  };
  // An option file that cannot be read, with the EXEC.INP line that names it.
  const auto option = [](const char* said, const char* file, int line) {
    return std::string(said) + "\n" + file + " (named in EXEC.INP, line " + std::to_string(line) + ") cannot be opened.";
  };
  const std::string noSpectra = "CAN NOT FIND FILES with experimental time spectra\n";
  const Case cases[] = {
      // Every example folder holds the files the window reads.
      {"", "", {}, {}},
      {"spectra", "", {}, {}},
      {"joint", "", {}, {}},
      {"xray", "", {}, {}},
      {"cems", "", {}, {}},
      {"", "EXEC.INP", {"can not find file: EXEC.INP"}, {}},
      {"",
       "Calcul.INP",
       {option("CAN NOT FIND INPUT FILE for spectrum calculations", "Calcul.INP", 3),
        option("CAN NOT FIND FILE: TIMinp", "Calcul.INP", 3), option("CAN NOT FIND FILE:  TIMinp", "Calcul.INP", 3)}, {}},
      {"",
       "Refl.INP",
       {option("CAN NOT FIND INPUT FILE for reflectivity calcultions", "Refl.INP", 5),
        option("CAN NOT FIND FILE: DELinp", "Refl.INP", 5)}, {}},
      {"",
       "CEMS.INP",
       {option("CAN NOT FIND INPUT FILE for CEMS calcultions", "CEMS.INP", 8),
        option("can not find file: CEMinp", "CEMS.INP", 8)}, {}},
      {"xray", "CEMS.INP",
       {option("CAN NOT FIND INPUT FILE for CEMS calcultions", "CEMS.INP", 8),
        option("can not find file: CEMinp", "CEMS.INP", 8)}, {}},
      {"cems", "Refl.INP",
       {option("CAN NOT FIND INPUT FILE for reflectivity calcultions", "Refl.INP", 5),
        option("CAN NOT FIND FILE: DELinp", "Refl.INP", 5)}, {}},
      // EXEC.INP naming another file: that one is said, with its line.
      {"",
       "",
       {option("CAN NOT FIND INPUT FILE for CEMS calcultions", "CEMS2.INP", 8),
        option("can not find file: CEMinp", "CEMS2.INP", 8)},
       [](const orvtest::fs::path& d) { orvtest::setLine(d / "EXEC.INP", 8, "CEMS2.INP "); }},
      // Without EXEC.INP the name is the window's own: no line gave it.
      {"", "EXEC.INP", {"can not find file: EXEC.INP", "CAN NOT FIND FILE: DELinp\nRefl.INP cannot be opened."},
       [](const orvtest::fs::path& d) { orvtest::fs::remove(d / "Refl.INP"); }},
      {"", "Tconst.INI", {"CAN NOT FIND FILE: Tconst.INI"}, {}},
      {"", "NEXT.INP", {"CAN NOT FIND FILE: NEXT.INP"}, {}},
      {"", "STOP.INP", {"CAN NOT FIND FILE: STOP.INP"}, {}},
      // Without the pointer the model file is the view's own name, m.inf,
      // which no file gave.
      {"",
       "FILEM.INP",
       {"CAN NOT FIND FILE: FILEM.INP",
        "CAN NOT FIND theoretical model FILE\nm.inf (FILEM.INP is missing) cannot be opened."}, {}},
      {"",
       "",
       {"Invalid parameters file\nFILEM.INP ends before line 1, where the name of the model file is expected: what "
        "stands before it is taken, the rest keeps its values.",
        "CAN NOT FIND theoretical model FILE\nm.inf (FILEM.INP ends before the line that names it) cannot be opened."},
       [](const orvtest::fs::path& d) { orvtest::writeFile(d / "FILEM.INP", ""); }},
      {"",
       "fefilm.inf",
       {"CAN NOT FIND theoretical model FILE\nfefilm.inf (named in FILEM.INP, line 1) cannot be opened."}, {}},
      {"", "AXISF.INP", {"CAN NOT FIND FILE: AXISF.INP"}, {}},
      {"", "FIL_exp.INP", {"CAN NOT FIND FILE: FIL_exp.INP"}, {}},
      {"spectra", "spc_3.5mrad.dat", {noSpectra + "spc_3.5mrad.dat (named in FIL_exp.INP, line 3) cannot be opened."}, {}},
      {"spectra", "FIL_exp.INP", {"CAN NOT FIND FILE: FIL_exp.INP"}, {}},
      // A list cut after its first name.
      {"spectra", "", {noSpectra + "FIL_exp.INP, line 3: the name of spectrum 2 is missing (the file ends before it)."},
       [](const orvtest::fs::path& d) { orvtest::keepLines(d / "FIL_exp.INP", 2); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.sub) + " without " + c.removed + (c.damage ? ", damaged" : ""));
    ExampleFrontEnd fe(c.sub);
    if (*c.removed) orvtest::fs::remove(fe / c.removed);
    if (c.damage) c.damage(fe.dir.path());
    orv::fe::OnGetPreviousSettings(fe.ctx);
    EXPECT_EQ(fe.ui.messages(), c.messages);
    EXPECT_TRUE(fe.ui.dialogs.empty());
  }
}

TEST(GetPreviousSettings, AStopFileOf0Holds1Afterwards) {
  ExampleFrontEnd fe;
  orvtest::writeFile(fe / "STOP.INP", "0\n");
  orv::fe::OnGetPreviousSettings(fe.ctx);
  EXPECT_EQ(orvtest::readFile(fe / "STOP.INP"), " 1 \n");
}

// A layer-only model (JMODEL 2, for X-ray reflectivity): the multiplet cells
// keep their values, and neither FIL_exp.INP nor the spectra are read.
TEST(GetPreviousSettings, ALayerOnlyModel) {
  ExampleFrontEnd fe("spectra");
  COrvaneView& v = *fe.view;
  auto lines = orvtest::readLines(fe / "fefilm.inf");
  lines.resize(14);
  lines[0] = " 2                    LAYSPC.INF";
  orvtest::writeLines(fe / "fefilm.inf", lines);
  orvtest::keepLines(fe / "Refl.INP", 16);  // as the front-end writes it for such a model
  orvtest::fs::remove(fe / "FIL_exp.INP");
  v.YV[5][1] = -7;  // Bhf of the model as it was
  v.m_dlgLoadExp.m_nExpSpectra = 2;
  orv::fe::OnGetPreviousSettings(fe.ctx);
  EXPECT_EQ(fe.ui.messages(), Messages{});
  EXPECT_EQ(v.JMODEL, 2);
  EXPECT_EQ(v.m_dlgGeneralDescr.NNN, 3);
  EXPECT_EQ(v.YV[3][1], 1000);
  EXPECT_EQ(v.YV[5][1], -7);
  EXPECT_EQ(v.m_nSpcExp, (std::array<int, 4>{0, 0, 0, 0}));
  EXPECT_EQ(v.m_dlgLoadExp.m_nExpSpectra, 2);
  EXPECT_FALSE(orvtest::fs::exists(fe / "FIL_exp.INP"));
}

// An angle of 0: the message and the Model of the sample dialog. OK writes
// FILEM.INP and the reload starts again (Tconst.INI is missing, so its
// message shows each pass); Cancel goes on with the angle as read.
TEST(GetPreviousSettings, AnAngleOf0) {
  for (bool ok : {true, false}) {
    SCOPED_TRACE(ok ? "OK" : "Cancel");
    ExampleFrontEnd fe("spectra");
    COrvaneView& v = *fe.view;
    orvtest::fs::remove(fe / "Tconst.INI");
    orvtest::setLine(fe / "FILEM.INP", 4, "0.0");
    fe.ui.answer(ok, {{1004, "3.6"}});
    orv::fe::OnGetPreviousSettings(fe.ctx);
    EXPECT_EQ(fe.ui.dialogs, Messages{"Model of the sample"});
    const std::string noTconst = "CAN NOT FIND FILE: Tconst.INI", zero = "angle for calculation is 0 !";
    EXPECT_EQ(fe.ui.messages(), ok ? (Messages{noTconst, zero, noTconst}) : (Messages{noTconst, zero}));
    EXPECT_EQ(v.m_dlgModel.m_fAngle2, ok ? 3.6f : 0.0f);
    EXPECT_EQ(v.m_dlgGeneralDescr.NNN, 3);  // the reload went on to the model
    EXPECT_EQ(v.m_nSpcExp[1], 512);
    EXPECT_EQ(orvtest::readLines(fe / "FILEM.INP").at(3), ok ? "\t 3.600000 " : "0.0");
  }
}

TEST(GetPreviousSettings, AnExecFileOfFiveLinesIsSaidAndTheReloadGoesOn) {
  ExampleFrontEnd fe;
  COrvaneView& v = *fe.view;
  orvtest::keepLines(fe / "EXEC.INP", 5);
  v.g_strXrayExe = "unset";
  orv::fe::OnGetPreviousSettings(fe.ctx);
  EXPECT_EQ(fe.ui.messages(),
            Messages{"Invalid parameters file\nEXEC.INP ends before line 6, where the name of the X-ray engine is "
                     "expected: what stands before it is taken, the rest keeps its values."});
  EXPECT_EQ(v.g_strReflInp, "Refl.INP");  // line 5
  EXPECT_EQ(v.g_strXrayExe, "unset");
  EXPECT_EQ(v.m_dlgGeneralDescr.NNN, 3);  // the model, read after it
}

// FIL_exp.INP with more spectra than the view holds: cut to 4, with a
// message; a list whose names end early loads the names it has.
TEST(GetPreviousSettings, ExperimentListsBeyondTheView) {
  struct Case {
    std::string list;
    int count;
    Messages messages;
    std::string written;  // FIL_exp.INP afterwards: the count, every name kept
  };
  const std::string a = "spc_2.5mrad.dat\n", b = "spc_3.5mrad.dat\n";
  const Case cases[] = {
      {"6\n" + a + b + a + b + a, 4, {"FIL_exp.INP names 6 spectra; 4 are read (0 to 4)."},
       "\t 4 \n" + a + b + a + b + a},
      {"2\n" + a, 1,
       {"CAN NOT FIND FILES with experimental time spectra\nFIL_exp.INP, line 3: the name of spectrum 2 is missing (the "
        "file ends before it)."},
       "\t 1 \n" + a},
  };
  for (const Case& c : cases) {
    ExampleFrontEnd fe("spectra");
    orvtest::writeFile(fe / "FIL_exp.INP", c.list);
    orv::fe::OnGetPreviousSettings(fe.ctx);
    EXPECT_EQ(fe.ui.messages(), c.messages);
    EXPECT_EQ(fe.view->m_dlgLoadExp.m_nExpSpectra, c.count);
    EXPECT_EQ(orvtest::readFile(fe / "FIL_exp.INP"), c.written);
  }
}

}  // namespace
