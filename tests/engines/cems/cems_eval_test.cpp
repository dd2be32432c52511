// The CEMS evaluation in process: the convolution with the source line, the
// multiplet weights of the start table, the merit of the simplex's first
// vertex against the final calculation, and the work of an evaluation.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "cems_fixture.h"
#include "core/parallel.h"
#include "engines/cems/cems_eval.h"
#include "engines/cems/cems_run.h"
#include "support/allocations.h"
#include "support/test_support.h"

using namespace orv;
using namespace orvtest::lines;
using cemstest::FILM;

namespace {

// The inputs of a program read in a fixture directory.
struct Inputs : cemstest::CemsDir {
  std::unique_ptr<CemsRun> run = std::make_unique<CemsRun>();
  std::unique_ptr<CemsEval> ev = std::make_unique<CemsEval>();
  void read(Program p = Program::VarnelSx) {
    orvtest::CwdGuard cwd(dir.path());
    RunFrame fr;
    fr.id = p;
    fr.program = programName(p);
    readCemsInputs(fr, *run);
  }
  template <class F>
  auto inDir(F f) {
    orvtest::CwdGuard cwd(dir.path());
    Protocol pr;
    return f(pr);
  }
};

// The half width of the peak of y(1..n) on the grid x at half its maximum
// (1), by linear interpolation.
double fwhm(const float* x, const float* y, int n) {
  int top = 0;
  for (int i = 1; i < n; ++i)
    if (y[i] > y[top]) top = i;
  auto cross = [&](int from, int step) {
    int i = from;
    while (y[i + step] >= 0.5f) i += step;
    const int j = i + step;
    return x[i] + (x[j] - x[i]) * (y[i] - 0.5) / (y[i] - y[j]);
  };
  return cross(top, 1) - cross(top, -1);
}

// A single line (no field, no quadrupole splitting) convolved with a source
// line of half-width GS = 0.1 is a Lorentzian of half-width GAMMA0/2 + GS,
// with the area of the unconvolved line; the parameter file's GSR plays no
// part.
TEST(CemsEvaluation, ASingletConvolvedWithTheSourceKeepsItsAreaAndAddsTheWidths) {
  Inputs d;
  d.set("CEMS.INP", CEMS_GS, "0.1  GS");
  d.set("CEMS.INP", CEMS_IMM, "1024  IMM");
  d.set("Calcul.INP", 5, "0.5       GSR");
  d.theoryOnly();
  d.row(FILM.hyperfine(0), 6, 0.0, 0.0);   // Bhf
  d.row(FILM.hyperfine(1), 7, 0.0, 0.0);   // dBhf
  d.row(FILM.hyperfine(3), 9, 0.0, 0.0);   // EFG
  d.row(FILM.hyperfine(2), 8, 0.0, 0.0);   // IS
  d.read();
  CemsRun& run = *d.run;
  CemsEval& ev = *d.ev;
  ASSERT_EQ(run.grid.LS, 51);
  d.inDir([&](Protocol& pr) { return finalPass(run, ev, run.tab.YV, pr); });
  double before = 0, after = 0;
  for (int i = 1; i <= 1024; ++i) {
    before += ev.SP(i, SPTABLE::POL1) + ev.SP(i, SPTABLE::POL2);
    after += static_cast<double>(ev.total(i)) * ev.peak;
  }
  EXPECT_NEAR(after / before, 1.0, 1e-5);
  const double expected = 2 * (run.iso.GAMMA0 / 2 + 0.1);
  EXPECT_NEAR(expected, 0.297, 5e-4);
  EXPECT_NEAR(fwhm(run.grid.XXM.data(), ev.total.data(), 1024), expected, 0.02 * expected);
}

// IBHF 2 with ISQ 1: the weights S(K) follow the areas of the densities once
// (200 A and 20 A of density 1: 10:1), the tables keep them, ISQ becomes 0,
// and the first vertex of a fit costs what the final calculation of the same
// table gives.
TEST(CemsEvaluation, WeightsAreSettledOnceSoTheFirstVertexCostsTheFinalMerit) {
  Inputs d;
  d.read();
  CemsRun& run = *d.run;
  const int NNN = run.model.NNN;
  EXPECT_EQ(run.model.ISQ, 0);
  EXPECT_EQ(run.model.ISQS, 1);
  EXPECT_NEAR(run.tab.YV(NNN + ROW_S, 1) / run.tab.YV(NNN + ROW_S, 2), 10.0, 1e-4);
  EXPECT_EQ(run.tab.YVV(NNN + ROW_S, 2), run.tab.YV(NNN + ROW_S, 2));
  EXPECT_EQ(run.tab.YVS(NNN + ROW_S, 2), run.tab.YV(NNN + ROW_S, 2));
  PTABLE first = run.tab.YVS;
  const float cost = d.inDir([&](Protocol& pr) { return FUNKAMC(run, *d.ev, first, pr); });
  const float merit = d.inDir([&](Protocol& pr) { return finalPass(run, *d.ev, run.tab.YV, pr); });
  EXPECT_GT(cost, 0.0f);
  EXPECT_EQ(cost, merit);
}

// A fit evaluates its cost thousands of times, and an evaluation must not
// allocate.
// What sets the scale of a CEMS yield that is not finite, as the programs say
// it, from inputs read in the fixture: the stack without JWAY (the yield has
// no reflectivity method), the field distribution that spreads multiplet 1's
// field, and CEMS.INP's source line and velocity grid.
TEST(CemsEvaluation, WhatSetsTheScaleOfTheYieldNamesNoJway) {
  for (Program p : {Program::VarnelSx, Program::Varnel}) {
    Inputs d;
    orvtest::CwdGuard cwd(d.dir.path());
    RunFrame fr;
    fr.id = p;
    fr.program = programName(p);
    readCemsInputs(fr, *d.run);
    EXPECT_EQ(cemsCurveInputs(fr, *d.run),
              "the model file 'film.inf', the isotope constants of Tconst.INI and the field distribution IDIST = 1, "
              "JAV1 = 10 ('Calcul.INP', lines 7 to 9), with the source-line half-width GS = 0.06 mm/s and the "
              "velocity grid EMAX = 10 mm/s, IMM = 512 of 'CEMS.INP' (lines 3 to 5)")
        << fr.program;
  }
}

TEST(CemsEvaluation, AnEvaluationAllocatesNothing) {
  Inputs d;
  d.read();
  PTABLE trial = d.run->tab.YVS;
  orvtest::CwdGuard cwd(d.dir.path());
  cemsCost(*d.run, *d.ev, trial, nullptr);
  orv::startWorkers();  // the worker threads are made once per process
  const long before = orvtest::allocations();
  const float merit = cemsCost(*d.run, *d.ev, trial, nullptr);
  EXPECT_EQ(orvtest::allocations() - before, 0);
  EXPECT_GT(merit, 0.0f);
}

// A start model of more than 300 sublayers cannot be computed; a trial that
// grows past it costs an infinite merit, and the fit goes on.
TEST(CemsEvaluation, ATrialBeyondTheSublayerLimitCostsInfinity) {
  Inputs d;
  d.read();
  PTABLE trial = d.run->tab.YVS;
  const float normal = d.inDir([&](Protocol&) { return cemsCost(*d.run, *d.ev, trial, nullptr); });
  EXPECT_TRUE(std::isfinite(normal));
  d.run->model.KSTEP(4) = 600;
  const float deep = d.inDir([&](Protocol&) { return cemsCost(*d.run, *d.ev, trial, nullptr); });
  EXPECT_TRUE(std::isinf(deep));
}

}  // namespace
