// The calculate commands with the real engines on copies of the examples,
// after Get previous settings, as a user starts them: the engine reads the
// plain list, and the graphs get the curves and merits of its files. One
// engine per kind: PellamSx, GostrinSx, TobrikGr, VarnelSx.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "frontend/commands/reload.h"
#include "frontend/runs/calculate.h"
#include "frontend/support/engine_protocol.h"
#include "frontend/support/frontend_fixture.h"

namespace {

using orv::fe::COrvaneView;
using Messages = std::vector<std::string>;

// Runs PellamSx through the calculate command and compares the view with the files the engine left
// in the folder. The command comes back only once the run is over and its results are loaded, so
// the checks below read files and fields without waiting.
TEST(RealEngines, NuclearPlainCalculationOfTheExample) {
  orvtest::ExampleFrontEnd fe;
  COrvaneView& v = *fe.view;
  orv::fe::OnGetPreviousSettings(fe.ctx);
  ASSERT_EQ(fe.ui.messages(), Messages{});
  v.g_strNuclExe = (orvtest::binDir() / "PellamSx").string();
  // Kept to show that a plain calculation leaves the parameter list byte for byte as it was.
  const std::string next = orvtest::readFile(fe / "NEXT.INP");
  fe.ui.answer(true, {{1035, "0"}});  // the list names parameters: Run without the box, a plain calculation
  orv::fe::OnCNucl(fe.ctx);
  EXPECT_EQ(fe.ui.messages(), Messages{});
  EXPECT_EQ(fe.ui.dialogs, Messages{""});
  EXPECT_EQ(orvtest::readFile(fe / "NEXT.INP"), next);
  // The protocol echoes one parameter set, all six values zero: the engine calculated once and
  // tried no other set.
  EXPECT_EQ(orvtest::echoedSets(fe / "PellamSx.RES"), (std::vector<orv::fe::ParamSet>{{0, 0, 0, 0, 0, 0}}));

  EXPECT_EQ(v.g_nNuclRuns, 1);
  // A nuclear calculation counts as an X-ray run too, since it also brings a prompt curve; the
  // X-ray command below leaves the nuclear counter at 0.
  EXPECT_EQ(v.g_nXrayRuns, 1);
  EXPECT_EQ(v.m_nGraph, 2);
  EXPECT_EQ(v.m_nNuTh, 176);
  EXPECT_EQ(v.m_nNuTh0, 176);
  // Only the first m_nNuExp elements belong to the measured curve, so the search must stop there.
  EXPECT_EQ(*std::max_element(v.m_NuExpY.begin(), v.m_NuExpY.begin() + v.m_nNuExp), 0.01f);
  const orvtest::Table merits = orvtest::numbers(fe / "RESULTI.res");
  ASSERT_EQ(merits.size(), 1u);
  ASSERT_EQ(merits[0].size(), 3u);
  // The one line of RESULTI.res holds three numbers: the third goes to eps0i, the first to eps0p.
  // The view holds floats, so the parsed double is narrowed before the exact comparison.
  EXPECT_EQ(v.eps0i, static_cast<float>(merits[0][2]));
  EXPECT_EQ(v.eps0p, static_cast<float>(merits[0][0]));
  EXPECT_EQ(v.m_strNuModel0, "fefilm.inf");
  EXPECT_GT(v.g_nEl, 0);
  EXPECT_GT(v.g_nHf, 0);
}

TEST(RealEngines, SpectraPlainCalculationOfTheExample) {
  orvtest::ExampleFrontEnd fe("spectra");
  COrvaneView& v = *fe.view;
  orv::fe::OnGetPreviousSettings(fe.ctx);
  ASSERT_EQ(fe.ui.messages(), Messages{});
  // The loop over k below and its two BUFFsp files rest on this count.
  ASSERT_EQ(v.m_dlgLoadExp.m_nExpSpectra, 2);
  v.g_strSpcExe = (orvtest::binDir() / "GostrinSx").string();
  const std::string next = orvtest::readFile(fe / "NEXT.INP");
  fe.ui.answer(true, {{1035, "0"}});
  orv::fe::OnCSpc(fe.ctx);
  EXPECT_EQ(fe.ui.messages(), Messages{});
  EXPECT_EQ(orvtest::readFile(fe / "NEXT.INP"), next);
  EXPECT_EQ(orvtest::echoedSets(fe / "GostrinSx.RES"), (std::vector<orv::fe::ParamSet>{{0, 0, 0, 0, 0, 0}}));

  EXPECT_EQ(v.g_nSpcRuns, 1);
  EXPECT_EQ(v.m_nGraph, 1);
  ASSERT_EQ(v.g_nShown, 2);
  for (size_t k = 0; k < 2; ++k) {
    SCOPED_TRACE(k + 1);
    const int n = v.m_nSpcExp[k];
    // The files are numbered from 1 and the arrays from 0: k = 0 is checked against BUFFsp1.RES,
    // with one point per line.
    EXPECT_EQ(n, static_cast<int>(orvtest::readLines(fe / ("BUFFsp" + std::to_string(k + 1) + ".RES")).size()));
    EXPECT_EQ(v.m_nSpcTh0[k], n);
    std::vector<float> y;
    // The array is indexed by point first and spectrum second, so one spectrum is not contiguous
    // and is gathered before its extremes are sought.
    for (int i = 0; i < n; ++i) y.push_back(v.m_SpcExpY[static_cast<size_t>(i)][k]);
    EXPECT_EQ(*std::min_element(y.begin(), y.end()), 0.0f);
    EXPECT_EQ(*std::max_element(y.begin(), y.end()), 1.0f);
  }
  const orvtest::Table merits = orvtest::numbers(fe / "RESULT.res");
  ASSERT_EQ(merits.size(), 3u);
  // The merit stands alone on the third line of RESULT.res; the size checks guard the indexing.
  ASSERT_EQ(merits[2].size(), 1u);
  EXPECT_EQ(v.eps0, static_cast<float>(merits[2][0]));
  const orvtest::Table angles = orvtest::numbers(fe / "ANGLE.RES");
  ASSERT_EQ(angles.size(), 2u);
  EXPECT_EQ(v.m_dlgModel.m_fAngle1, static_cast<float>(angles[0][0]));
  EXPECT_EQ(v.m_dlgModel.m_fAngle2, static_cast<float>(angles[1][0]));
  EXPECT_EQ(v.m_dlgModel.m_fAngle2, 3.6f);
  // The engine's energy grid of 1024 points.
  EXPECT_EQ(v.g_nEner, 1024);
  EXPECT_EQ(v.g_nAbs, 1024);
}

TEST(RealEngines, XrayPlainCalculationOfTheExample) {
  orvtest::ExampleFrontEnd fe("xray");
  COrvaneView& v = *fe.view;
  orv::fe::OnGetPreviousSettings(fe.ctx);
  // The X-ray folder holds every file the window reads.
  EXPECT_EQ(fe.ui.messages(), Messages{});
  // From here on the messages are those of the calculation alone.
  fe.ui.shown.clear();
  ASSERT_EQ(v.IntexpP, 1);
  v.g_strXrayExe = (orvtest::binDir() / "TobrikGr").string();
  const std::string next = orvtest::readFile(fe / "NEXT.INP");
  fe.ui.answer(true, {{1035, "0"}});
  orv::fe::OnCXray(fe.ctx);
  EXPECT_EQ(fe.ui.messages(), Messages{});
  EXPECT_EQ(orvtest::readFile(fe / "NEXT.INP"), next);
  EXPECT_EQ(orvtest::echoedSets(fe / "TobrikGr.RES"), (std::vector<orv::fe::ParamSet>{{0, 0, 0, 0, 0, 0}}));

  EXPECT_EQ(v.g_nXrayRuns, 1);
  EXPECT_EQ(v.g_nNuclRuns, 0);
  EXPECT_EQ(v.m_nGraph, 3);
  // One point per measured point, the measured curve scaled to exactly 1,
  // the computed one by the same divisor.
  const orvtest::Table prompt = orvtest::numbers(fe / "PROMP2.res");
  const int n = static_cast<int>(prompt.size());
  // xray.dat has one line more than it has measured points.
  EXPECT_EQ(n, static_cast<int>(orvtest::readLines(fe / "xray.dat").size()) - 1);
  EXPECT_EQ(v.m_nXrTh0, n);
  EXPECT_EQ(v.m_nXrTh, n);
  EXPECT_EQ(v.m_nXrExp, n);
  EXPECT_EQ(*std::max_element(v.m_XrExpY.begin(), v.m_XrExpY.begin() + n), 1.0f);
  double top = 0;
  // Column 1 is the measured curve, and its maximum divides both curves. With a measured peak of
  // 4, a computed value of 3 becomes 0.75, so the computed curve need not peak at 1.
  for (const auto& p : prompt) top = std::max(top, p[1]);
  for (int i : {0, n / 2, n - 1}) {
    const size_t u = static_cast<size_t>(i);
    EXPECT_EQ(v.m_XrThX[u], static_cast<float>(prompt[u][0]));
    // The quotient is rounded, hence the comparison within a few units in the last place; the
    // abscissa above is only narrowed and must match exactly.
    EXPECT_FLOAT_EQ(v.m_XrThY[u], static_cast<float>(prompt[u][2] / top));
    // A plain calculation leaves the same curve in both computed arrays, and likewise the same
    // merit in eps0p and epsnp below.
    EXPECT_EQ(v.m_XrTh0Y[u], v.m_XrThY[u]);
  }
  const orvtest::Table merits = orvtest::numbers(fe / "RESULTI.res");
  ASSERT_EQ(merits.size(), 1u);
  ASSERT_EQ(merits[0].size(), 3u);
  EXPECT_EQ(v.eps0p, static_cast<float>(merits[0][0]));
  EXPECT_EQ(v.epsnp, v.eps0p);
  EXPECT_EQ(v.m_strXrModel0, "film.inf");
  EXPECT_GT(v.g_nEl, 0);
  EXPECT_EQ(v.g_nHf, 0);  // the X-ray engines write no multiplet profile
}

TEST(RealEngines, CemsPlainCalculationOfTheExample) {
  orvtest::ExampleFrontEnd fe("cems");
  COrvaneView& v = *fe.view;
  orv::fe::OnGetPreviousSettings(fe.ctx);
  // The CEMS folder holds every file the window reads.
  EXPECT_EQ(fe.ui.messages(), Messages{});
  fe.ui.shown.clear();
  ASSERT_EQ(v.m_dlgLoadExp.m_nCemsExp, 1);
  v.g_strCemsExe = (orvtest::binDir() / "VarnelSx").string();
  const std::string next = orvtest::readFile(fe / "NEXT.INP");
  fe.ui.answer(true, {{1035, "0"}});
  orv::fe::OnCCem(fe.ctx);
  EXPECT_EQ(fe.ui.messages(), Messages{});
  EXPECT_EQ(orvtest::readFile(fe / "NEXT.INP"), next);
  EXPECT_EQ(orvtest::echoedSets(fe / "VarnelSx.RES"), (std::vector<orv::fe::ParamSet>{{0, 0, 0, 0, 0, 0}}));

  EXPECT_EQ(v.g_nCemsRuns, 1);
  EXPECT_EQ(v.m_nGraph, 4);
  // The engine's channel velocities are those of the measured spectrum as
  // the front-end places its channels, (i - chan0) Hmms / Hchan from i = 1.
  const orvtest::Table fit = orvtest::numbers(fe / "CEMfit.res");
  ASSERT_EQ(fit.size(), 512u);
  ASSERT_EQ(v.m_nCem, 512);
  // Velocity, measured and fitted spectrum, then one column for each of the NM multiplets: NM = 2
  // gives 5 columns.
  const size_t columns = 3 + static_cast<size_t>(v.m_dlgGeneralDescr.NM);
  for (size_t i = 0; i < fit.size(); ++i) {
    ASSERT_EQ(fit[i].size(), columns) << "line " << i + 1;
    // The index i starts at 0 and channels at 1, hence the + 1. The tolerance is half a unit of
    // the third decimal and a little more.
    EXPECT_NEAR(fit[i][0], (static_cast<double>(i) + 1 - v.chan0) * v.Hmms / v.Hchan, 5.01e-4) << "channel " << i + 1;
    EXPECT_EQ(v.m_CemX[i], static_cast<float>(fit[i][0]));
    EXPECT_EQ(v.m_CemExp[i], static_cast<float>(fit[i][1]));
    EXPECT_EQ(v.m_CemFit0[i], static_cast<float>(fit[i][2]));
    // Partial spectra are stored from index 1: file column 3 goes to k = 1, and the last column,
    // NM + 2, to k = NM.
    for (size_t k = 1; k + 2 < columns; ++k) EXPECT_EQ(v.m_CemPart0[i][k], static_cast<float>(fit[i][k + 2]));
  }
  const auto exp = std::minmax_element(v.m_CemExp.begin(), v.m_CemExp.begin() + 512);
  // Minimum and maximum are scaled to 0 and 1 only within rounding here, unlike the exact limits
  // of the reflectivity spectra.
  EXPECT_NEAR(*exp.first, 0.0f, 1e-6);
  EXPECT_NEAR(*exp.second, 1.0f, 1e-6);
  // The checked at() makes an empty file fail the test with an exception instead of reading past
  // the end.
  EXPECT_EQ(v.EpsCEM, static_cast<float>(orvtest::numbers(fe / "EpsCEM.res").at(0).at(0)));
  EXPECT_GT(v.EpsCEM, 0.0f);
  EXPECT_EQ(v.m_strCemModel0, "cemsfilm.inf");
  EXPECT_GT(v.g_nEl, 0);
  EXPECT_EQ(v.g_nHfMult, v.m_dlgGeneralDescr.NM);
  EXPECT_GT(v.g_nHf, 0);
}

}  // namespace
