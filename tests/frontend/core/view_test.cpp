// The view's initial update: every default, and what a repeated update (New,
// Open) restores and what it keeps.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "frontend/core/view.h"

namespace {

using orv::fe::COrvaneView;

// One numeric default. The getter turns int and float members alike into double, so that a single
// table and a single comparison serve both.
struct Default {
  const char* name;
  std::function<double(const COrvaneView&)> get;
  // Compared exactly, with no tolerance. Widening a float to double keeps its value, so a fraction
  // held in a float needs the f suffix here: 0.0001f matches a member set to 0.0001f, while plain
  // 0.0001 is a different double and would fail.
  double value;
};

// The member's path serves twice: as text for the failure message, such as "S1.Xini", and as code
// in the getter. A nested member or an array element therefore works as well as a plain one, and a
// renamed member stops the build instead of leaving a stale entry.
#define D(member, value) \
  Default { #member, [](const COrvaneView& v) { return static_cast<double>(v.member); }, value }

// Transcribed from the table of defaults of the initial update.
const std::vector<Default> kDefaults = {
    D(g_nSettingsMode, 1), D(g_nSpcRuns, 0), D(g_nNuclRuns, 0), D(g_nXrayRuns, 0), D(g_nCemsRuns, 0),
    D(m_nPressSpc, 0), D(m_nPressNucl, 0), D(m_nPressXray, 0), D(m_nGraph, 1), D(m_nMultSlots, 8), D(JMODEL, 0),
    // saved axes
    D(S1.Xini, 0), D(S1.Xfin, 10), D(S1.Xstep, 2), D(S1.Yini, 0.0001f), D(S1.Yfin, 1.1f), D(S1.Ystep, 4000),
    D(S1.Lscale, 1), D(S2.Xini, 0), D(S2.Xfin, 15), D(S2.Xstep, 2), D(S2.Yini, 0.00001f), D(S2.Yfin, 1.1f),
    D(S2.Ystep, 4000), D(S2.Lscale, 2), D(S3.Xini, 0), D(S3.Xfin, 15), D(S3.Xstep, 2), D(S3.Yini, 0.0001f),
    D(S3.Yfin, 1.1f), D(S3.Ystep, 0.1f), D(S3.Lscale, 2), D(S4.Xini, -12), D(S4.Xfin, 12), D(S4.Xstep, 2),
    D(S4.Yini, -0.2f), D(S4.Yfin, 1.1f), D(S4.Ystep, 0.2f), D(S4.Lscale, 1),
    // model and energy graphs
    D(Xmodmin, 0), D(Xmodmax, 100), D(Xmodstep, 20), D(Yhfi, 1.3f), D(Emodmax, 12), D(Emodstep, 6),
    // reflectivity options
    D(UT0p, 1.0f), D(Ustepp, 0.02f), D(Nstepp, 400), D(DIV, 0), D(ANGBEAM, 0.5f), D(JFITP, 11.0f), D(ACOMP1, 2.0f),
    D(ACOMP2, 8.0f), D(EPFINP, 0.001f), D(DcorrIniP, 0.2f), D(UT0, 2.0f), D(Ustep, 0.5f), D(Nstep, 15),
    D(JFITD, 1.0f), D(ACOMP1D, 2.0f), D(ACOMP2D, 8.0f), D(EPFIND, 0.001f), D(DcorrIniD, 0.2f), D(FJEPP, 1.0f),
    D(FJEPD, 1.0f), D(EminI, -10), D(EmaxI, 10), D(EstepI, 0.1f),
    // CEMS options
    D(GS, 0.06f), D(EMAX, 12), D(IMM, 512), D(JEXPC, 512), D(Hmms, 11.5f), D(Hchan, 320), D(chan0, 260),
    D(E1lim, -7), D(E2lim, 7), D(JFITC, 1.0f),
    // computation parameters
    D(m_dlgCompParams.JFIT, 12), D(m_dlgCompParams.Jway, 1), D(m_dlgCompParams.AF, 0),
    D(m_dlgCompParams.EPFIN, 0.001f), D(m_dlgCompParams.ITEST, 2), D(m_dlgCompParams.SIG, 0),
    D(m_dlgCompParams.XEXP1, -8), D(m_dlgCompParams.XEXP2, 8), D(m_dlgCompParams.ICORR[0], 0),
    D(m_dlgCompParams.ICORR[4], 0), D(m_dlgCompParams.IMAN[0], 0), D(m_dlgCompParams.IMAN[4], 0),
    D(m_dlgCompParams.WEIGHT[0], 1), D(m_dlgCompParams.WEIGHT[3], 1), D(m_dlgCompParams.ISTOP, 15),
    D(m_dlgCompParams.KP, 3), D(m_dlgCompParams.JAV1, 10), D(m_dlgCompParams.SD, 0.1f), D(m_dlgCompParams.IDIST, 1),
    D(m_dlgCompParams.EMAXR, 12), D(m_dlgCompParams.IMMR, 256), D(m_dlgCompParams.GSR, 0.06f),
    // multiplet slots: Bhf 33 in all eight, the other rows 0
    D(m_Mult[0][0], 33), D(m_Mult[0][7], 33), D(m_Mult[1][0], 0), D(m_Mult[14][7], 0)};

#undef D

// The counterpart of Default for text. The getter hands back a std::string, so the comparison with
// value is by content and not by pointer.
struct Name {
  const char* name;
  std::function<std::string(const COrvaneView&)> get;
  const char* value;
};

// Works as D does, but without the cast to double; the getter returns a copy of the string.
#define N(member, value) \
  Name { #member, [](const COrvaneView& v) { return v.member; }, value }

// The last two entries hold the directory given to OnInitialUpdate, so a test that uses this table
// must pass "/work dir/a" in its latest update.
const std::vector<Name> kNames = {
    N(m_dlgLoadExp.m_strExpFile1, "xxx1.dat"), N(m_dlgLoadExp.m_strExpFile2, "xxx2.dat"),
    N(m_dlgLoadExp.m_strExpFile3, "xxx3.dat"), N(m_dlgLoadExp.m_strExpFile4, "xxx4.dat"),
    N(m_dlgLoadExp.m_strCemsExpFile, "xxxC.dat"), N(m_dlgLoadExp.m_strNuclExpFile, "xxxD.dat"),
    N(m_dlgLoadExp.m_strXrayExpFile, "xxxD.dat"),
    // engines without an extension, found by Platform::findEngine
    N(g_strSpcExe, "Gostrin"), N(g_strSpcInp, "Calcul.INP"), N(g_strNuclExe, "Pellam"), N(g_strReflInp, "Refl.INP"),
    N(g_strXrayExe, "Tobrik"), N(g_strCemsExe, "Varnel"), N(g_strCemsInp, "CEMS.INP"), N(g_strBuffSp1, "BUFFsp1.RES"),
    N(g_strBuffSp2, "BUFFsp2.RES"), N(g_strBuffSp3, "BUFFsp3.RES"), N(g_strBuffSp4, "BUFFsp4.RES"),
    N(g_strNuclRes, "N_Refl.res"), N(g_strXrayRes, "PROMP2.res"), N(g_strCemsRes, "CEMfit.res"),
    N(m_dlgDirectory.m_dir, "/work dir/a"), N(g_strWorkDir, "/work dir/a")};

#undef N

// Uses EXPECT and not ASSERT, so that one run reports every default that is off, each with its
// member's name.
void expectDefaults(const COrvaneView& v) {
  for (const Default& d : kDefaults) EXPECT_EQ(d.get(v), d.value) << d.name;
  for (const Name& n : kNames) EXPECT_EQ(n.get(v), n.value) << n.name;
}

// A single update on a new view must give both tables in full.
TEST(InitialUpdate, SetsEveryDefault) {
  auto v = std::make_unique<COrvaneView>();
  v->OnInitialUpdate("/work dir/a");
  expectDefaults(*v);
  // The dialog's own defaults the update does not touch.
  EXPECT_EQ(v->Acorr.Xini, -12);
  EXPECT_EQ(v->Acorr.m_Lscale, 1);
  EXPECT_EQ(v->m_dlgModel.m_strModelFile, "m.inf");
  EXPECT_EQ(v->m_dlgStop.m_go, 1);
}

// Two updates of the same view with changes between them: what the tables list must be back at its
// default, what is compared one by one at the end must be as it was set.
TEST(InitialUpdate, ARepeatRestoresTheDefaultsAndKeepsTheCurves) {
  auto v = std::make_unique<COrvaneView>();
  // Another directory than in the second update, so the two directory entries of kNames match only
  // if the repeat takes the new path.
  v->OnInitialUpdate("/elsewhere");
  // Commands have changed settings, made runs and loaded curves.
  v->g_nSpcRuns = 3;
  v->g_nNuclRuns = 2;
  v->g_nXrayRuns = 2;
  v->g_nCemsRuns = 1;
  v->g_nSettingsMode = 2;
  v->m_nGraph = 3;
  v->JMODEL = 2;
  // Replaces the whole axis set at once; kDefaults has an entry for seven S2 members, so a repeat
  // that restored only some of them would fail.
  v->S2 = {1, 2, 3, 4, 5, 6, 1};
  v->UT0p = 7;
  v->JFITC = 3;
  v->m_dlgCompParams.SD = 0.5f;
  v->m_dlgCompParams.ICORR[2] = 4;
  v->m_Mult[3][2] = 1.5f;
  v->m_dlgLoadExp.m_strExpFile2 = "mine.dat";
  v->g_strNuclExe = "PellamSx";
  // From here on the members set are in neither table: expectDefaults says nothing about them, and
  // each needs its own comparison after the second update. A new member that must survive a repeat
  // needs both lines.
  v->m_SpcThY[10][1] = 0.75f;
  v->m_nSpcTh[1] = 512;
  v->m_NuThY[5] = 0.01f;
  v->eps0 = 0.25f;
  v->epsni = 1.5f;
  v->m_strSpcModel0 = "first.inf";
  v->m_strNuModel = "Layspc.res";
  v->g_ElDepth[3] = 12.5f;
  v->m_dlgModel.m_strModelFile = "mine.inf";
  // Shares a dialog with m_strExpFile2, changed above: the repeat resets the file name but must
  // keep this number, so the dialog cannot simply be replaced by a new one.
  v->m_dlgLoadExp.m_nExpSpectra = 2;

  v->OnInitialUpdate("/work dir/a");
  expectDefaults(*v);
  // Exact equality is right for the floats too: they are only stored and read back, never computed
  // with.
  EXPECT_EQ(v->m_SpcThY[10][1], 0.75f);
  EXPECT_EQ(v->m_nSpcTh[1], 512);
  EXPECT_EQ(v->m_NuThY[5], 0.01f);
  EXPECT_EQ(v->eps0, 0.25f);
  EXPECT_EQ(v->epsni, 1.5f);
  EXPECT_EQ(v->m_strSpcModel0, "first.inf");
  EXPECT_EQ(v->m_strNuModel, "Layspc.res");
  EXPECT_EQ(v->g_ElDepth[3], 12.5f);
  // The first test finds "m.inf" here after a single update; a repeat must not bring that name
  // back over the one in use.
  EXPECT_EQ(v->m_dlgModel.m_strModelFile, "mine.inf");
  EXPECT_EQ(v->m_dlgLoadExp.m_nExpSpectra, 2);
}

}  // namespace
