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

namespace {

// A joint fit whose trial fails on an input that has gone since the fit
// started (an engine, an option file, a measured spectrum) ends at that
// calculation: every later one would fail the same way. It says what is
// missing and where its name comes from, and the user's files are back.
namespace fs = orvtest::fs;

TEST(JointFitRealEngines, AnInputGoneDuringTheFitEndsItAtOnce) {
  struct Case {
    const char* name;
    bool simplex;
    std::string removed;  // removed before calculation 4
    std::string missing;  // as the message names it
  };
  const Case cases[] = {
      {"a measured spectrum, AMOEBA JOINT fit", true, "spc_3.5mrad.dat",
       "the measured spectrum spc_3.5mrad.dat (named in FIL_exp.INP, line 3)"},
      {"the nuclear engine, Joint_FIT", false, "PellamSx",
       "the engine @PellamSx (named in EXEC.INP, line 4)"},
      {"the computation options, Joint_FIT", false, "Calcul.INP",
       "the computation options Calcul.INP (named in EXEC.INP, line 3)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    orvtest::ExampleFrontEnd fe("joint");
    COrvaneView& v = *fe.view;
    orv::fe::OnGetPreviousSettings(fe.ctx);
    ASSERT_EQ(fe.ui.messages(), Messages{});
    // The engines as copies in the working directory, so that one can go.
    for (const char* e : {"GostrinSx", "PellamSx"}) fs::copy_file(orvtest::binDir() / e, fe / e);
    v.g_strSpcExe = (fe / "GostrinSx").string();
    v.g_strNuclExe = (fe / "PellamSx").string();
    v.m_dlgCompParams.ISTOP = 20;
    const std::string model = orvtest::readFile(fe / "fefilm.inf");
    const std::string next = orvtest::readFile(fe / "NEXT.INP");
    int started = 0;  // calculations begun
    auto progress = [&](const orv::fe::JointProgress& p) {
      if (p.done || p.ended) return;
      if (++started == 4) fs::remove(fe / c.removed);
    };
    if (c.simplex)
      orv::fe::OnAmoebaJointFit(fe.ctx, progress);
    else
      orv::fe::OnJointFit(fe.ctx, progress);

    // Calculation 4 failed; no other was made, not even the final ones.
    EXPECT_EQ(started, 4);
    const Messages said = fe.ui.messages();
    ASSERT_EQ(said.size(), 1u);
    const std::string fit = c.simplex ? "AMOEBA JOINT fit" : "Joint_FIT";
    std::string missing = c.missing;
    if (const auto at = missing.find('@'); at != std::string::npos)
      missing.replace(at, 1, fe.dir.path().string() + "/");
    const Messages lines = orvtest::linesOf(said[0]);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], fit + " ends at calculation 4: " + missing +
                            " is missing, and every later calculation would fail on it. NEXT.INP and the model "
                            "file are as they were; the best parameters found are kept in the tables.");
    // Then the failed run as it ended.
    const std::string engine = c.removed == "PellamSx" ? v.g_strNuclExe : v.g_strSpcExe;
    EXPECT_EQ(lines[1].substr(0, engine.size() + 1), engine + " ") << lines[1];
    const auto log = orvtest::readLines(fe / "Joint.res");
    EXPECT_EQ(orvtest::linesStarting(log, " trial failed: ").size(), 1u);
    EXPECT_EQ(orvtest::linesStarting(log, " missing: "), Messages{" missing: " + missing});
    EXPECT_EQ(orvtest::readFile(fe / "fefilm.inf"), model);
    EXPECT_EQ(orvtest::readFile(fe / "NEXT.INP"), next);
    EXPECT_EQ(orvtest::readFile(fe / "STOP.INP"), " 1 \n");
    EXPECT_FALSE(fs::exists(fe / "BUFF.res"));
  }
}

}  // namespace
