// Write, then read back into a front-end whose members hold other values:
// every value comes back exactly (a value its field's decimals would change
// is written in its shortest exact text), names come back without the blank
// the writer puts after them. The same under the German locale and with the
// file turned into CRLF line ends.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <tuple>

#include "frontend/core/axisfile.h"
#include "frontend/core/calcoptions.h"
#include "frontend/core/linereader.h"
#include "frontend/core/modelfile.h"
#include "frontend/core/optionfiles.h"
#include "frontend/support/frontend_fixture.h"
#include "sample_model.h"

namespace {

using orv::fe::COrvaneView;
using orvtest::FrontEnd;

// The parameter is a pair: the locale's name, and whether the file gets CRLF line ends before it
// is read. The German locale matters because it writes a decimal comma, and the reader takes a
// comma as a separator: "36,0000" would come back as 36, then 0. The tests write from a view,
// spoil that same view, then read the file back into it, so a member the reader skips shows up as
// a wrong value.
class RoundTrip : public testing::TestWithParam<std::tuple<const char*, bool>> {
 protected:
  // The check stands here because a fatal failure in SetUp keeps the test body from running;
  // without the locale, the German runs would prove nothing about it.
  void SetUp() override {
    ASSERT_TRUE(locale_.ok()) << "the locale " << std::get<0>(GetParam()) << " is missing: scripts/deps.sh makes it";
  }
  // The file as the reader gets it.
  void asUserSaved(const orvtest::fs::path& p) const {
    // Must be called between the writer and the reader. It rewrites the file in place for the CRLF
    // runs and leaves it alone for the others.
    if (std::get<1>(GetParam())) orvtest::writeFile(p, orvtest::crlf(orvtest::readFile(p)));
  }

 private:
  // As a member, the scope is entered before SetUp runs and ends after the test body, so writing
  // and reading both happen inside it. GetParam() can already be used while the fixture is being
  // constructed.
  orvtest::LocaleScope locale_{std::get<0>(GetParam())};
};

// Three records of the computation options: the defaults, extremes, and
// values the coarse formats cannot hold.
orv::fe::CCompParamsDlg calcRecord(int which) {
  orv::fe::CCompParamsDlg c;
  // Set for each record; record 1 replaces both further down, records 0 and 2 keep 15 and 3.
  c.ISTOP = 15;
  c.KP = 3;
  if (which == 1) {
    c.Jway = 2;
    c.EMAXR = 1e6f;
    c.IMMR = 1024;
    // Six decimals alone would turn this into 0.000000, so it comes back only if the writer
    // changes to an exact text.
    c.GSR = 1e-7f;
    c.JAV1 = 50;
    c.SD = -0.75f;
    c.IDIST = 3;
    c.SIG = 123456.5f;
    c.KP = -1;
    c.JFIT = 13.0f;
    c.XEXP1 = -1e5f;
    c.XEXP2 = 99999.9f;
    c.WEIGHT = {0.0f, 2.5f, -1.0f, 1e-3f};
    c.EPFIN = 0.5f;
    c.AF = 3.0f;
    c.ITEST = 1;
    c.ISTOP = 0;
    // No entry is 0, so nothing ends the list early and the five pairs must all come back.
    c.ICORR = {2, -3, 4, 19, 13};
    c.IMAN = {1, 2, 3, 4, 6};
  } else if (which == 2) {
    c.SD = 0.04f;
    c.SIG = 2.55f;
    c.JFIT = 11.95f;
    c.XEXP1 = -8.123f;
    c.WEIGHT = {0.333f, 1.0f, 1.0f, 0.25f};
    c.EPFIN = 1e-6f;
    c.AF = 0.05f;
    // The 0 in second place ends the list: the first two pairs come back, the last three are not
    // read.
    c.ICORR = {1, 0, 0, 0, 0};
    c.IMAN = {2, 0, 0, 0, 0};
  }
  return c;
}

// Floats are compared exactly, not within a tolerance, since the written text has to give back the
// same float. ICORR and IMAN are left to the caller, because how many of their pairs come back
// depends on where the first 0 stands.
void expectSameCalc(const orv::fe::CCompParamsDlg& a, const orv::fe::CCompParamsDlg& b) {
  EXPECT_EQ(a.Jway, b.Jway);
  EXPECT_EQ(a.EMAXR, b.EMAXR);
  EXPECT_EQ(a.IMMR, b.IMMR);
  EXPECT_EQ(a.GSR, b.GSR);
  EXPECT_EQ(a.JAV1, b.JAV1);
  EXPECT_EQ(a.SD, b.SD);
  EXPECT_EQ(a.IDIST, b.IDIST);
  EXPECT_EQ(a.SIG, b.SIG);
  EXPECT_EQ(a.KP, b.KP);
  EXPECT_EQ(a.JFIT, b.JFIT);
  EXPECT_EQ(a.XEXP1, b.XEXP1);
  EXPECT_EQ(a.XEXP2, b.XEXP2);
  EXPECT_EQ(a.WEIGHT, b.WEIGHT);
  EXPECT_EQ(a.EPFIN, b.EPFIN);
  EXPECT_EQ(a.AF, b.AF);
  EXPECT_EQ(a.ITEST, b.ITEST);
  EXPECT_EQ(a.ISTOP, b.ISTOP);
}

TEST_P(RoundTrip, ComputationOptions) {
  for (int which = 0; which < 3; ++which) {
    SCOPED_TRACE(which);
    FrontEnd fe;
    // Kept apart from the view, whose own record is overwritten before the read.
    const orv::fe::CCompParamsDlg written = calcRecord(which);
    fe.view->m_dlgCompParams = written;
    orv::fe::WriteCalcInput(fe.ctx);
    asUserSaved(fe / "Calcul.INP");

    // Read into a record that differs in every member.
    orv::fe::CCompParamsDlg& back = fe.view->m_dlgCompParams;
    // Takes the next record in turn: 0 is read over 1, 1 over 2, and 2 over 0.
    back = calcRecord((which + 1) % 3);
    back.Jway = 7;
    // The 9 here and the 8 below are in none of the lists calcRecord fills in, so a pair the
    // reader left alone can be told from one it read.
    back.ICORR = {9, 9, 9, 9, 9};
    back.IMAN = {8, 8, 8, 8, 8};
    orv::fe::OnReadSpectraInput(fe.ctx);
    EXPECT_TRUE(fe.ui.shown.empty());
    expectSameCalc(back, written);
    // The pairs up to the first ICORR 0 come back; the ones after it keep
    // what they held.
    for (size_t k = 0; k < 5; ++k) {
      // A pair is read if no ICORR before it is 0, so the 0 that ends the list is itself read,
      // with its IMAN. For record 2, {1, 0, 0, 0, 0}: k = 1 expects the written 0, while k = 2
      // finds ICORR[1] to be 0 and expects 9 and 8.
      bool read = true;
      for (size_t j = 0; j < k; ++j) read = read && written.ICORR[j] != 0;
      EXPECT_EQ(back.ICORR[k], read ? written.ICORR[k] : 9) << k;
      EXPECT_EQ(back.IMAN[k], read ? written.IMAN[k] : 8) << k;
    }
  }
}

struct ReflRecord {
  int flagP, flagD;
  std::string xray, nucl;
  // Matched to members by position alone: the list in setRefl, the one in expectRefl and the rows
  // of kRefl must keep the same order. The two step counts are ints and so stand outside the
  // array.
  float values[23];  // UT0p Ustepp (Nstepp) DIV ... as listed in setRefl
  int Nstepp, Nstep;
};

// Flags and names go into the dialog's members only. expectRefl looks for them in the view's own
// members as well, since the reader has to fill both.
void setRefl(COrvaneView& v, const ReflRecord& r) {
  v.m_dlgLoadExp.m_nXrayExp = r.flagP;
  v.m_dlgLoadExp.m_nNuclExp = r.flagD;
  v.m_dlgLoadExp.m_strXrayExpFile = r.xray;
  v.m_dlgLoadExp.m_strNuclExpFile = r.nucl;
  float* f[] = {&v.UT0p,   &v.Ustepp,    &v.DIV,   &v.ANGBEAM, &v.JFITP, &v.ACOMP1,  &v.ACOMP2,  &v.EPFINP,
                &v.DcorrIniP, &v.UT0,    &v.Ustep, &v.JFITD,   &v.ACOMP1D, &v.ACOMP2D, &v.EPFIND, &v.DcorrIniD,
                &v.FJEPP,  &v.FJEPD,     &v.EminI, &v.EmaxI,   &v.EstepI};
  for (size_t k = 0; k < std::size(f); ++k) *f[k] = r.values[k];
  v.Nstepp = r.Nstepp;
  v.Nstep = r.Nstep;
}

// Without the nuclear block, the floats after the X-ray ones and Nstep must still hold the -77
// that the test put there before reading.
void expectRefl(const COrvaneView& v, const ReflRecord& r, bool nuclearBlock) {
  EXPECT_EQ(v.IntexpP, r.flagP);
  EXPECT_EQ(v.IntexpD, r.flagD);
  EXPECT_EQ(v.m_dlgLoadExp.m_nXrayExp, r.flagP);
  EXPECT_EQ(v.m_dlgLoadExp.m_nNuclExp, r.flagD);
  EXPECT_EQ(v.m_strXrExp, r.xray);
  EXPECT_EQ(v.m_strNuExp, r.nucl);
  EXPECT_EQ(v.m_dlgLoadExp.m_strXrayExpFile, r.xray);
  EXPECT_EQ(v.m_dlgLoadExp.m_strNuclExpFile, r.nucl);
  const float f[] = {v.UT0p,     v.Ustepp, v.DIV,   v.ANGBEAM, v.JFITP,   v.ACOMP1,  v.ACOMP2,    v.EPFINP,
                     v.DcorrIniP, v.UT0,   v.Ustep, v.JFITD,   v.ACOMP1D, v.ACOMP2D, v.EPFIND,    v.DcorrIniD,
                     v.FJEPP,    v.FJEPD,  v.EminI, v.EmaxI,   v.EstepI};
  // Indexes 0 to 8, UT0p to DcorrIniP, are expected back in either case. A float added to that
  // block moves this bound.
  const size_t xray = 9;  // the X-ray block's floats
  for (size_t k = 0; k < std::size(f); ++k)
    if (k < xray || nuclearBlock) EXPECT_EQ(f[k], r.values[k]) << k;
    else EXPECT_EQ(f[k], -77.0f) << k;
  EXPECT_EQ(v.Nstepp, r.Nstepp);
  EXPECT_EQ(v.Nstep, nuclearBlock ? r.Nstep : -77);
}

const ReflRecord kRefl[] = {
    {0, 0, "xxxD.dat", "xxxD.dat",
     {1.0f, 0.02f, 0, 0.5f, 11.0f, 2.0f, 8.0f, 0.001f, 0.2f, 2.0f, 0.5f, 1.0f, 2.0f, 8.0f, 0.001f, 0.2f, 1.0f, 1.0f,
      -10, 10, 0.1f},
     400, 15},
    // Names with inner blanks, one of the 32 characters the engines read;
    // values the six and two decimals cannot hold.
    {1, 2, "my x ray data.dat", "a name of exactly thirty-two ch.",
     {1e-7f, 1234.5678f, -0.0000005f, 1e6f, 12.0f, 0.333333f, 7.75f, 1e-9f, 0.01f, 0.75f, 0.05f, 12.0f, 1.25f, 6.5f,
      0.0025f, 0.02f, 100.125f, 0.005f, -12.0f, 11.5f, 0.25f},
     3500, 900},
};

TEST_P(RoundTrip, ReflectivityOptions) {
  // One value on each side of the limit: 0 expects the nuclear block back, 2 expects it untouched.
  for (int jmodel : {0, 2}) {
    for (const ReflRecord& r : kRefl) {
      SCOPED_TRACE(r.xray + " JMODEL " + std::to_string(jmodel));
      FrontEnd fe;
      fe.view->JMODEL = jmodel;
      setRefl(*fe.view, r);
      orv::fe::WriteReflInput(fe.ctx);
      asUserSaved(fe / "Refl.INP");
      // Neither 7 nor -77 occurs as a flag or value in kRefl. expectRefl relies on this same -77.
      ReflRecord other{7, 7, "other", "other", {}, -77, -77};
      for (float& x : other.values) x = -77.0f;
      setRefl(*fe.view, other);
      // setRefl does not reach these two, so they are spoiled separately.
      fe.view->IntexpP = fe.view->IntexpD = 7;
      orv::fe::LineReader in;
      ASSERT_TRUE(in.open(fe / "Refl.INP"));
      orv::fe::readReflInput(in, *fe.view);
      expectRefl(*fe.view, r, jmodel <= 1);
    }
  }
}

TEST_P(RoundTrip, CemsOptions) {
  struct Cems {
    int flag;
    std::string name;
    float GS, EMAX, Hmms, Hchan, chan0, E1lim, E2lim, JFITC;
    int IMM, JEXPC;
  };
  // The double blank in the second name must survive, so a name cannot be read word by word.
  const Cems records[] = {{0, "xxxC.dat", 0.06f, 12, 11.5f, 320, 260, -7, 7, 1.0f, 512, 512},
                          {1, "cems  spectrum 1.dat", 1e-7f, 1e6f, 10.123456f, 300.5f, -0.5f, -6.5f, 8.25f, 9.5f, 1024, 1}};
  for (const Cems& r : records) {
    SCOPED_TRACE(r.name);
    FrontEnd fe;
    COrvaneView& v = *fe.view;
    // Used twice: with the record before writing, then with values found in neither record before
    // reading.
    auto set = [&v](const Cems& c) {
      v.m_dlgLoadExp.m_nCemsExp = c.flag;
      v.m_dlgLoadExp.m_strCemsExpFile = c.name;
      v.GS = c.GS;
      v.EMAX = c.EMAX;
      v.Hmms = c.Hmms;
      v.Hchan = c.Hchan;
      v.chan0 = c.chan0;
      v.E1lim = c.E1lim;
      v.E2lim = c.E2lim;
      v.JFITC = c.JFITC;
      v.IMM = c.IMM;
      v.JEXPC = c.JEXPC;
    };
    set(r);
    orv::fe::WriteCemsInput(fe.ctx);
    asUserSaved(fe / "CEMS.INP");
    set({5, "other", -3, -3, -3, -3, -3, -3, -3, 4.0f, -3, -3});
    orv::fe::LineReader in;
    ASSERT_TRUE(in.open(fe / "CEMS.INP"));
    orv::fe::readCemsInput(in, v);
    EXPECT_EQ(v.m_dlgLoadExp.m_nCemsExp, r.flag);
    EXPECT_EQ(v.m_dlgLoadExp.m_strCemsExpFile, r.name);
    EXPECT_EQ(v.GS, r.GS);
    EXPECT_EQ(v.EMAX, r.EMAX);
    EXPECT_EQ(v.IMM, r.IMM);
    EXPECT_EQ(v.JEXPC, r.JEXPC);
    EXPECT_EQ(v.Hmms, r.Hmms);
    EXPECT_EQ(v.Hchan, r.Hchan);
    EXPECT_EQ(v.chan0, r.chan0);
    EXPECT_EQ(v.E1lim, r.E1lim);
    EXPECT_EQ(v.E2lim, r.E2lim);
    EXPECT_EQ(v.JFITC, r.JFITC);
  }
}

TEST_P(RoundTrip, GraphAxes) {
  FrontEnd fe;
  COrvaneView& v = *fe.view;
  const orv::fe::SavedAxes sets[4] = {{-12, 12, 6, 0, 1, 1, 2},
                                      {0.5f, 15.25f, 2, 1e-7f, 1.1f, 4000, 1},
                                      {-1e5f, 1e5f, 0.001f, 0.0001f, 1.5f, 0.1f, 2},
                                      {-12, 12, 2, -0.2f, 1.1f, 0.2f, 2}};
  // Graphs count from 1, the array from 0.
  for (int g = 1; g <= 4; ++g) v.savedAxes(g) = sets[g - 1];
  v.showGraph(1);  // graph 1 on screen with its axes
  v.Xmodmin = 40;
  v.Xmodmax = 100.5f;
  v.Xmodstep = 10;
  v.Yhfi = 1.3f;
  v.Emodmax = 10.125f;
  v.Emodstep = 0.0000001f;
  orv::fe::OnSAxis(fe.ctx);
  asUserSaved(fe / "AXISF.INP");
  // No set holds -5, and no scale kind is 7, so whatever the file does not restore stays visible.
  for (int g = 1; g <= 4; ++g) v.savedAxes(g) = {-5, -5, -5, -5, -5, -5, 7};
  v.Xmodmin = v.Xmodmax = v.Xmodstep = v.Yhfi = v.Emodmax = v.Emodstep = -5;
  ASSERT_TRUE(orv::fe::ReadAxisFile(fe.ctx));
  for (int g = 1; g <= 4; ++g) {
    SCOPED_TRACE(g);
    const orv::fe::SavedAxes& a = v.savedAxes(g);
    const orv::fe::SavedAxes& e = sets[g - 1];
    EXPECT_EQ(a.Xini, e.Xini);
    EXPECT_EQ(a.Xfin, e.Xfin);
    EXPECT_EQ(a.Xstep, e.Xstep);
    EXPECT_EQ(a.Yini, e.Yini);
    EXPECT_EQ(a.Yfin, e.Yfin);
    EXPECT_EQ(a.Ystep, e.Ystep);
    EXPECT_EQ(a.Lscale, g == 4 ? 7 : e.Lscale);  // graph 4's scale kind is not in the file
  }
  EXPECT_EQ(v.Xmodmin, 40);
  EXPECT_EQ(v.Xmodmax, 100.5f);
  EXPECT_EQ(v.Xmodstep, 10);
  EXPECT_EQ(v.Yhfi, 1.3f);
  EXPECT_EQ(v.Emodmax, 10.125f);
  EXPECT_EQ(v.Emodstep, 0.0000001f);
}

// The model file keeps the decimals of its fields where they hold the value;
// a value with more decimals than its field is written exactly: every value
// comes back as it was.
TEST_P(RoundTrip, ModelFile) {
  for (int jmodel : {1, 2}) {
    SCOPED_TRACE(jmodel);
    FrontEnd fe;
    COrvaneView& v = *fe.view;
    orvtest::fillSampleModel(v, jmodel);
    // Values with more decimals than their fields hold.
    v.YV[1][1] = 36.123456f;
    v.YV[2][2] = -14.85049f;
    // Row 5 lies below the three layer rows, so this value is in the file for JMODEL 1 but not for
    // 2.
    v.YV[5][1] = 33.12345f;
    // Taken after the three edits above and before the tables are filled with -9.
    const auto written = v.YV;
    const auto writtenIT = v.m_IT;
    const auto header = v.m_dlgGeneralDescr;
    v.m_dlgNewModel.m_name = "m.inf";
    ASSERT_TRUE(orv::fe::WriteModelFile(fe.ctx));
    asUserSaved(fe / "m.inf");

    // -9 marks a cell as not read. The checks below also require it to remain in cells the file
    // does not hold, so the reader must not clear them.
    for (auto& row : v.YV) row.fill(-9);
    for (auto& row : v.m_IT) row.fill(-9);
    v.m_dlgGeneralDescr = orv::fe::CGeneralDescrDlg{};
    // Neither model under test, so the right number afterwards can only come from the file.
    v.JMODEL = 5;
    ASSERT_EQ(orv::fe::ReadModelFile(fe.ctx, "m.inf"), orv::fe::ModelRead::Whole);
    EXPECT_TRUE(fe.ui.shown.empty());
    EXPECT_EQ(v.JMODEL, jmodel);
    EXPECT_EQ(v.m_dlgGeneralDescr.NNN, header.NNN);
    EXPECT_EQ(v.m_dlgGeneralDescr.N1N, header.N1N);
    EXPECT_EQ(v.m_dlgGeneralDescr.N2N, header.N2N);
    EXPECT_EQ(v.m_dlgGeneralDescr.NRN, header.NRN);
    EXPECT_EQ(v.m_dlgGeneralDescr.INORM, header.INORM);
    EXPECT_EQ(v.m_dlgGeneralDescr.ISQ, header.ISQ);
    EXPECT_EQ(v.m_dlgGeneralDescr.NM, header.NM);
    EXPECT_EQ(v.m_dlgGeneralDescr.IBHF, header.IBHF);
    for (int N = 1; N <= 3; ++N)
      for (int col = 1; col <= 27; ++col) {
        // Columns 1 to 3 and 17 to 19 are in the file for both models, the others only for JMODEL
        // 1. With JMODEL 2, column 18 must match what was written and column 4 must still be -9.
        const bool layerLine = col <= 3 || (col >= 17 && col <= 19);
        if (jmodel >= 2 && !layerLine) {
          EXPECT_EQ(v.YV[N][col], -9) << N << "," << col;
          continue;
        }
        EXPECT_EQ(v.YV[N][col], written[N][col]) << N << "," << col;
      }
    // The first three columns come back for both models, columns 4 to 11 only for JMODEL 1.
    for (int N = 1; N <= 3; ++N)
      for (int col = 1; col <= 11; ++col)
        EXPECT_EQ(v.m_IT[N][col], jmodel >= 2 && col >= 4 ? -9 : writtenIT[N][col]) << N << "," << col;
    EXPECT_EQ(v.YV[4][9], written[4][9]);  // HKMAX, also in a layer-only model
    // The rows below the layers, NNN+1 to NNN+17 with NNN = 3. Columns stop at 8 because cells 9
    // and 10 of row 4 follow rules of their own and are checked separately.
    for (int r = 4; r <= 20; ++r) {
      if (r == 10) continue;  // row NNN+7 is not in the file
      for (int k = 1; k <= 8; ++k) {
        if (jmodel >= 2) {
          EXPECT_EQ(v.YV[r][k], -9) << r << "," << k;
          continue;
        }
        EXPECT_EQ(v.YV[r][k], written[r][k]) << r << "," << k;
      }
    }
    EXPECT_EQ(v.YV[10][1], -9);
    EXPECT_EQ(v.YV[4][10], -9);  // the angle cells are not in the file
  }
}

// Two locales times two line ends give four runs of each test.
INSTANTIATE_TEST_SUITE_P(LocalesAndLineEnds, RoundTrip,
                         testing::Combine(testing::Values("C", orvtest::kGermanLocale), testing::Bool()),
                         [](const testing::TestParamInfo<RoundTrip::ParamType>& i) {
                           // Test names may hold only letters, digits and underscores, so the
                           // locale's own name is not used. Any name not starting with C becomes
                           // "German"; a third locale would need its own label, as names must be
                           // unique.
                           return std::string(std::get<0>(i.param)[0] == 'C' ? "C" : "German") +
                                  (std::get<1>(i.param) ? "_CRLF" : "_LF");
                         });

}  // namespace
