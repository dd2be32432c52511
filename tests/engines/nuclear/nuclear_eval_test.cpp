// The evaluation forms of the nuclear programs in process, on the records the
// input phases make from tests/data/pellamsx with both measured curves: the
// simplex cost, the final calculation and a stepwise pass of the same table
// give the same merits.
#include "engines/nuclear/nuclear_eval.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "support/input_lines.h"
#include "support/test_support.h"

using namespace orvtest::lines;

using namespace orv;

namespace {

// A run's records read by the program's own input phases.
struct Records {
  orvtest::TempDir dir;
  orvtest::CwdGuard cwd;
  RunFrame fr;
  NuclearRun run;
  explicit Records(Program p) : cwd((orvtest::copyTree(orvtest::dataDir() / "pellamsx", dir.path()), dir.path())) {
    orvtest::setLine(dir / "Refl.INP", REFL_NSPCEX, "1 NSPCEX");
    orvtest::setLine(dir / "Refl.INP", REFL_NSPCEN, "1 NSPCEN");
    fr.id = p;
    fr.program = programName(p);
    readNuclearInputs(fr, run);
    MKDISTR(run.calc, fr.FILINP, fr.protocol, fr.id, run.dist);
    RDMODEL(fr.modelName.trimmed(), run.model, run.tab, fr.protocol, fr.id);
  }
};

}  // namespace

TEST(NuclearEvaluation, CostFinalCalculationAndStepwisePassAgree) {
  auto sx = std::make_unique<Records>(Program::PellamSx);
  auto cost = std::make_unique<ReflEval>();
  auto last = std::make_unique<ReflEval>();
  Protocol none;
  PTABLE trial = sx->run.tab.YVV;
  const float EPSSS = FUNKAM(sx->run, *cost, trial, none);
  ASSERT_TRUE(std::isfinite(EPSSS));
  EXPECT_GT(EPSSS, 0.0f);
  trial = sx->run.tab.YVV;
  finalPass(sx->run, *last, trial, none);
  EXPECT_EQ(last->c.EPSSS, EPSSS);
  EXPECT_EQ(last->c.EPSSP, cost->c.EPSSP);
  EXPECT_EQ(last->c.EPSSD, cost->c.EPSSD);

  // Pellam converts its table without the interface columns and copies them
  // itself: the same model, the same merits.
  auto step = std::make_unique<Records>(Program::Pellam);
  auto ev = std::make_unique<ReflEval>();
  StepCurves kept;
  STEPSTATE st;
  PARSET par = step->run.par;
  par.header = 1;
  par.set.ip1 = 1;
  const PassMerits m = stepPass(step->run, *ev, kept, st, par, none);
  EXPECT_TRUE(m.calculated);
  EXPECT_TRUE(kept.calculated);
  EXPECT_EQ(m.EPSSS, EPSSS);
  EXPECT_EQ(m.EPSSP, cost->c.EPSSP);
  EXPECT_EQ(m.EPSSD, cost->c.EPSSD);
}
