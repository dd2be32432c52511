// Joint_FIT with the real engines on a copy of examples/joint/, after Get
// previous settings, as a user starts it: GostrinSx and PellamSx calculate
// every trial of the film thickness.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/commands/reload.h"
#include "frontend/jointfit/joint_fixture.h"
#include "frontend/jointfit/jointfit.h"
#include "frontend/jointfit/jointrules.h"
#include "frontend/support/engine_protocol.h"

namespace {

using orv::fe::COrvaneView;
using Messages = std::vector<std::string>;

TEST(JointFitRealEngines, FilmThicknessOfTheJointExample) {
  orvtest::ExampleFrontEnd fe("joint");
  COrvaneView& v = *fe.view;
  orv::fe::OnGetPreviousSettings(fe.ctx);
  ASSERT_EQ(fe.ui.messages(), Messages{});
  ASSERT_EQ(v.m_dlgLoadExp.m_nExpSpectra, 2);
  ASSERT_EQ(v.IntexpD, 1);
  v.g_strSpcExe = (orvtest::binDir() / "GostrinSx").string();
  v.g_strNuclExe = (orvtest::binDir() / "PellamSx").string();
  v.m_dlgCompParams.ISTOP = 3;
  orvtest::writeFile(fe / "NEXT.INP", "1\n2 1 2. 0 0 0   the film, from 188 A\n0 0 0 0 0 0\n");
  const std::string model = orvtest::readFile(fe / "fefilm.inf");
  const std::string next = orvtest::readFile(fe / "NEXT.INP");
  ASSERT_EQ(orv::fe::cell(v.YV, 2, 1), 188.0f);

  orv::fe::OnJointFit(fe.ctx);
  EXPECT_EQ(orvtest::firstLines(fe.ui.messages()), Messages{"Joint_FIT: ended by itself after 4 evaluations"});
  // Trials 190, 192 and 194 A: 192 is the sample's own thickness and the
  // best of them.
  const auto trials = orvtest::trialLines(orvtest::readLines(fe / "Joint.res"));
  ASSERT_EQ(trials.size(), 3u);
  EXPECT_EQ(trials[0][6], 190);
  EXPECT_EQ(trials[1][6], 192);
  EXPECT_LT(trials[1][11], trials[0][11]);
  EXPECT_GT(trials[2][11], trials[1][11]);
  EXPECT_EQ(orv::fe::cell(v.YV, 2, 1), 192.0f);
  // Both engines calculated plain: the one-set list, every time.
  for (const char* protocol : {"GostrinSx.RES", "PellamSx.RES"})
    EXPECT_EQ(orvtest::echoedSets(fe / protocol), (std::vector<orv::fe::ParamSet>{{0, 0, 0, 0, 0, 0}})) << protocol;
  // The final calculation with the best model gives the best trial's merits.
  EXPECT_NEAR(v.epsn + v.epsni, trials[1][11], 1e-5);
  EXPECT_EQ(v.g_nSpcRuns, 1);
  EXPECT_EQ(v.g_nNuclRuns, 1);

  EXPECT_EQ(orvtest::readFile(fe / "fefilm.inf"), model);
  EXPECT_EQ(orvtest::readFile(fe / "NEXT.INP"), next);
  EXPECT_EQ(orvtest::readFile(fe / "STOP.INP"), " 1 \n");
  EXPECT_EQ(orvtest::readFile(fe / "BUFF.res"), orvtest::readFile(fe / "LAYSPC.RES"));
  const auto fitted = orvtest::readLines(fe / "BUFF.res");
  EXPECT_TRUE(orvtest::has(fitted.at(12), " 192.0000 ")) << fitted.at(12);
  EXPECT_EQ(v.m_strSpcModel, "LAYSPC.RES");
}

}  // namespace
