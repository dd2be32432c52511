// The project's example working directories read as the engines read them,
// and the engines as independent readers of what the front-end writes: the
// files rewritten by the front-end from what it read drive the real programs
// to the same results, byte for byte.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/core/axisfile.h"
#include "frontend/core/calcoptions.h"
#include "frontend/core/experiments.h"
#include "frontend/core/linereader.h"
#include "frontend/core/modelfile.h"
#include "frontend/core/optionfiles.h"
#include "frontend/support/frontend_fixture.h"

namespace {

using orv::fe::COrvaneView;
using orvtest::ExampleFrontEnd;
using orvtest::expectValues;


TEST(Examples, ComputationOptions) {
  // examples/spectra/Calcul.INP has a 113-character line 13: read whole, its
  // JFIT is 2 and XEXP1 comes from line 14.
  struct Folder {
    const char* sub;
    double EMAXR, IMMR, GSR, XEXP1, XEXP2, EPFIN;
  };
  for (const Folder& f : {Folder{"", 12, 241, 0.1, -12, 12, 0.001}, Folder{"spectra", 10, 1024, 0.1, -9, 9, 0.0001}}) {
    SCOPED_TRACE(f.sub);
    ExampleFrontEnd fe(f.sub);
    orv::fe::OnReadSpectraInput(fe.ctx);
    EXPECT_TRUE(fe.ui.shown.empty());
    const orv::fe::CCompParamsDlg& c = fe.view->m_dlgCompParams;
    expectValues({{"Jway", double(c.Jway), 2},
                  {"EMAXR", c.EMAXR, f.EMAXR},
                  {"IMMR", double(c.IMMR), f.IMMR},
                  {"GSR", c.GSR, f.GSR},
                  {"JAV1", double(c.JAV1), 10},
                  {"SD", c.SD, 0.1},
                  {"IDIST", double(c.IDIST), 1},
                  {"SIG", c.SIG, 0},
                  {"KP", double(c.KP), 0},
                  {"JFIT", c.JFIT, 2},
                  {"XEXP1", c.XEXP1, f.XEXP1},
                  {"XEXP2", c.XEXP2, f.XEXP2},
                  {"WEIGHT1", c.WEIGHT[0], 1},
                  {"WEIGHT4", c.WEIGHT[3], 1},
                  {"EPFIN", c.EPFIN, f.EPFIN},
                  {"AF", c.AF, 0},
                  {"ITEST", double(c.ITEST), 0},
                  {"ISTOP", double(c.ISTOP), 10},
                  {"ICORR1", double(c.ICORR[0]), 0},
                  {"IMAN1", double(c.IMAN[0]), 0}});
  }
}

TEST(Examples, ReflectivityOptions) {
  ExampleFrontEnd fe;
  COrvaneView& v = *fe.view;
  orv::fe::LineReader in;
  ASSERT_TRUE(in.open(fe / "Refl.INP"));
  orv::fe::readReflInput(in, v);
  // Lines 3 and 5 carry a comment after the name, beyond its 32 characters.
  EXPECT_EQ(v.m_strXrExp, "xray.dat");
  EXPECT_EQ(v.m_strNuExp, "nucl.dat");
  EXPECT_EQ(v.m_dlgLoadExp.m_strXrayExpFile, "xray.dat");
  EXPECT_EQ(v.m_dlgLoadExp.m_nNuclExp, 1);
  expectValues({{"IntexpP", double(v.IntexpP), 1}, {"IntexpD", double(v.IntexpD), 1}, {"UT0p", v.UT0p, 1.0},
                {"Ustepp", v.Ustepp, 0.04},       {"Nstepp", double(v.Nstepp), 176},  {"DIV", v.DIV, 0.1},
                {"ANGBEAM", v.ANGBEAM, 2.0},      {"JFITP", v.JFITP, 1.0},            {"ACOMP1", v.ACOMP1, 1.0},
                {"ACOMP2", v.ACOMP2, 8.0},        {"EPFINP", v.EPFINP, 0.001},        {"DcorrIniP", v.DcorrIniP, 0.01},
                {"UT0", v.UT0, 1.0},              {"Ustep", v.Ustep, 0.04},           {"Nstep", double(v.Nstep), 176},
                {"JFITD", v.JFITD, 1.0},          {"ACOMP1D", v.ACOMP1D, 1.0},        {"ACOMP2D", v.ACOMP2D, 8.0},
                {"EPFIND", v.EPFIND, 0.001},      {"DcorrIniD", v.DcorrIniD, 0.01},   {"FJEPP", v.FJEPP, 100},
                {"FJEPD", v.FJEPD, 100},          {"EminI", v.EminI, -12},            {"EmaxI", v.EmaxI, 12},
                {"EstepI", v.EstepI, 0.1}});
}

TEST(Examples, ModelFile) {
  ExampleFrontEnd fe;
  COrvaneView& v = *fe.view;
  v.JMODEL = 2;  // the previous model's kind: line 1 of the example holds no number
  ASSERT_EQ(orv::fe::ReadModelFile(fe.ctx, "fefilm.inf"), orv::fe::ModelRead::Whole);
  EXPECT_TRUE(fe.ui.shown.empty());
  const auto& h = v.m_dlgGeneralDescr;
  const auto& YV = v.YV;
  expectValues({{"JMODEL", double(v.JMODEL), 0},  {"NNN", double(h.NNN), 3},     {"N1N", double(h.N1N), 1},
                {"N2N", double(h.N2N), 2},        {"NRN", double(h.NRN), 1},     {"INORM", double(h.INORM), 3},
                {"ISQ", double(h.ISQ), 1},        {"HKMAX", YV[4][9], 1.0},      {"NM", double(h.NM), 1},
                {"IBHF", double(h.IBHF), 2},      {"H1A 1", YV[1][1], 30},       {"ELDRE 1", YV[1][2], -5.23},
                {"ELDIM 1", YV[1][3], 0.033},     {"ZD1 1", YV[1][17], 0},       {"WIDTH 1", YV[1][19], 4},
                {"KIND1 1", double(v.m_IT[1][1]), 1}, {"KSTEP 1", double(v.m_IT[1][3]), 4},
                {"H1A 2", YV[2][1], 200},         {"ELDRE 2", YV[2][2], -14.85}, {"V1 2", YV[2][4], 1},
                {"V1 1", YV[1][4], 0},            {"H1A 3", YV[3][1], 1000},     {"WIDTH 3", YV[3][19], 3},
                {"S1", YV[4][1], 1},              {"S2", YV[4][2], 0},           {"Bhf", YV[5][1], 33},
                {"dBhf", YV[6][1], 0.5},          {"GRd", YV[9][1], 0},          {"BE", YV[11][1], 90},
                {"GA", YV[12][1], 90},            {"RAND", YV[13][1], 0},        {"KINDV 3,8", double(v.m_IT[3][11]), 1},
                {"ZDV 2,1", YV[2][20], 0},        {"A_eta", YV[16][1], 0},       {"A_gama", YV[20][8], 0}});
}

// The front-end's files of the examples are what its writers make of a fresh
// start, but for the axes: the delayed reflectivity's logarithmic axis steps
// by decades (Ystep 10), the spectra folder's graph shows the spectra's
// -10..10 mm/s, the X-ray folder's the curve's 0..20 mrad down to 1e-5 in
// decades, and the CEMS folder's the spectrum's -10..10 mm/s.
TEST(Examples, TheFrontEndsFilesAreItsWritersOwn) {
  orvtest::FrontEnd fe;
  COrvaneView& v = *fe.view;
  const orvtest::fs::path ex = orvtest::sourceDir() / "examples";
  v.S2.Ystep = 10;
  EXPECT_EQ(orvtest::readFile(ex / "AXISF.INP"), orv::fe::axisFileText(v));
  EXPECT_EQ(orvtest::readFile(ex / "CEMS.INP"), orv::fe::cemsInputText(v));
  EXPECT_EQ(orvtest::readFile(ex / "FIL_exp.INP"), orv::fe::filExpText(0, v.m_strSpcExp));
  EXPECT_EQ(orvtest::readFile(ex / "spectra" / "CEMS.INP"), orv::fe::cemsInputText(v));
  EXPECT_EQ(orvtest::readFile(ex / "spectra" / "Refl.INP"), orv::fe::reflInputText(v));
  EXPECT_EQ(orvtest::readFile(ex / "xray" / "CEMS.INP"), orv::fe::cemsInputText(v));
  EXPECT_EQ(orvtest::readFile(ex / "cems" / "Refl.INP"), orv::fe::reflInputText(v));
  EXPECT_EQ(orvtest::readFile(ex / "cems" / "FIL_exp.INP"), orv::fe::filExpText(0, v.m_strSpcExp));
  const orv::fe::SavedAxes s3 = v.S3, s4 = v.S4;
  v.S3 = {0, 20, 5, 0.00001f, 1.1f, 10, 2};
  EXPECT_EQ(orvtest::readFile(ex / "xray" / "AXISF.INP"), orv::fe::axisFileText(v));
  v.S3 = s3;
  v.S4 = {-10, 10, 5, -0.2f, 1.1f, 0.2f, 1};
  EXPECT_EQ(orvtest::readFile(ex / "cems" / "AXISF.INP"), orv::fe::axisFileText(v));
  v.S4 = s4;
  v.S1.Xini = -10;
  v.S1.Xfin = 10;
  v.S1.Xstep = 5;
  EXPECT_EQ(orvtest::readFile(ex / "spectra" / "AXISF.INP"), orv::fe::axisFileText(v));
  EXPECT_EQ(orvtest::readFile(ex / "joint" / "AXISF.INP"), orv::fe::axisFileText(v));
}

// Reads the options and the model of an example folder with the front-end,
// writes them again with the front-end, and runs the engine on both sets.
struct EngineCase {
  const char* sub;
  const char* program;
  bool reflOptions;
  std::vector<std::string> results;
};

TEST(Examples, TheEnginesReadWhatTheFrontEndWrites) {
  const std::string plainList = " 1 \n 0  0  0.00000  0 0  0.00 \n";
  const EngineCase cases[] = {{"", "PellamSx", true, {"N_Refl.res", "PROMP2.res", "RESULTI.res"}},
                              {"spectra", "GostrinSx", false, {"BUFFsp1.RES", "BUFFsp2.RES", "RESULT.res", "E_spcN.res"}}};
  for (const EngineCase& k : cases) {
    SCOPED_TRACE(k.program);
    ExampleFrontEnd original(k.sub);
    ExampleFrontEnd rewritten(k.sub);
    orvtest::writeFile(original / "NEXT.INP", plainList);
    orvtest::writeFile(rewritten / "NEXT.INP", plainList);

    COrvaneView& v = *rewritten.view;
    ASSERT_EQ(orv::fe::ReadModelFile(rewritten.ctx, "fefilm.inf"), orv::fe::ModelRead::Whole);
    orv::fe::OnReadSpectraInput(rewritten.ctx);
    if (k.reflOptions) {
      orv::fe::LineReader in;
      ASSERT_TRUE(in.open(rewritten / "Refl.INP"));
      orv::fe::readReflInput(in, v);
      orv::fe::markHeld(rewritten.ctx, "Refl.INP");  // read whole
      orv::fe::WriteReflInput(rewritten.ctx);
    }
    orv::fe::WriteCalcInput(rewritten.ctx);
    v.m_dlgNewModel.m_name = "fefilm.inf";
    ASSERT_TRUE(orv::fe::WriteModelFile(rewritten.ctx));
    EXPECT_TRUE(rewritten.ui.shown.empty());
    for (const char* f : {"Calcul.INP", "fefilm.inf"})
      EXPECT_NE(orvtest::readFile(rewritten / f), orvtest::readFile(original / f)) << f << " was not rewritten";

    const orvtest::RunResult a = orvtest::runEngine(k.program, original.dir.path());
    const orvtest::RunResult b = orvtest::runEngine(k.program, rewritten.dir.path());
    ASSERT_EQ(a.status, 0) << a.output;
    ASSERT_EQ(b.status, 0) << b.output;
    for (const std::string& r : k.results) {
      SCOPED_TRACE(r);
      const std::string expected = orvtest::readFile(original / r);
      EXPECT_FALSE(expected.empty());
      EXPECT_EQ(orvtest::readFile(rewritten / r), expected);
    }
  }
}

}  // namespace
