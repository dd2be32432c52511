// The calculate commands with the real engines on copies of the examples,
// after Get previous settings, as a user starts them: the engine reads the
// plain list, and the graphs get the curves and merits of its files.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "frontend/commands/reload.h"
#include "frontend/runs/calculate.h"
#include "frontend/support/engine_protocol.h"
#include "frontend/support/frontend_fixture.h"

namespace {

using orv::fe::COrvaneView;
using Messages = std::vector<std::string>;

TEST(RealEngines, NuclearPlainCalculationOfTheExample) {
  orvtest::ExampleFrontEnd fe;
  COrvaneView& v = *fe.view;
  orv::fe::OnGetPreviousSettings(fe.ctx);
  ASSERT_EQ(fe.ui.messages(), Messages{});
  v.g_strNuclExe = (orvtest::binDir() / "PellamSx").string();
  const std::string next = orvtest::readFile(fe / "NEXT.INP");
  fe.ui.answer(true, {{1035, "0"}});  // the list names parameters: Run without the box, a plain calculation
  orv::fe::OnCNucl(fe.ctx);
  EXPECT_EQ(fe.ui.messages(), Messages{});
  EXPECT_EQ(fe.ui.dialogs, Messages{""});
  EXPECT_EQ(orvtest::readFile(fe / "NEXT.INP"), next);
  EXPECT_EQ(orvtest::echoedSets(fe / "PellamSx.RES"), (std::vector<orv::fe::ParamSet>{{0, 0, 0, 0, 0, 0}}));

  EXPECT_EQ(v.g_nNuclRuns, 1);
  EXPECT_EQ(v.g_nXrayRuns, 1);
  EXPECT_EQ(v.m_nGraph, 2);
  EXPECT_EQ(v.m_nNuTh, 176);
  EXPECT_EQ(v.m_nNuTh0, 176);
  EXPECT_EQ(*std::max_element(v.m_NuExpY.begin(), v.m_NuExpY.begin() + v.m_nNuExp), 0.01f);
  const orvtest::Table merits = orvtest::numbers(fe / "RESULTI.res");
  ASSERT_EQ(merits.size(), 1u);
  ASSERT_EQ(merits[0].size(), 3u);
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
    EXPECT_EQ(n, static_cast<int>(orvtest::readLines(fe / ("BUFFsp" + std::to_string(k + 1) + ".RES")).size()));
    EXPECT_EQ(v.m_nSpcTh0[k], n);
    std::vector<float> y;
    for (int i = 0; i < n; ++i) y.push_back(v.m_SpcExpY[static_cast<size_t>(i)][k]);
    EXPECT_EQ(*std::min_element(y.begin(), y.end()), 0.0f);
    EXPECT_EQ(*std::max_element(y.begin(), y.end()), 1.0f);
  }
  const orvtest::Table merits = orvtest::numbers(fe / "RESULT.res");
  ASSERT_EQ(merits.size(), 3u);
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

}  // namespace
