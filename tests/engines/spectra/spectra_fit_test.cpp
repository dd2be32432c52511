// Fits of the two spectra programs, run whole on the small film of
// tests/data/spectra against its two measured spectra (m1.dat at 3 mrad,
// m2.dat at 4 mrad), which GostrinSx made with a field of 33 T before
// counting noise was added.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "spectra_fixture.h"
#include "support/golden.h"
#include "support/input_lines.h"
#include "support/test_support.h"

using namespace orvtest::lines;

using orvtest::has;

using spectratest::SpectraDir;

namespace {

// The value of multiplet 1 on the Bhf line of LAYSPC.RES.
double fittedField(const SpectraDir& d) {
  for (const auto& l : orvtest::readLines(d / "LAYSPC.RES"))
    if (has(l, " Bhf(T)")) return std::atof(l.substr(5, 9).c_str());
  return -1;
}

std::vector<double> fittedAngles(const SpectraDir& d) {
  std::vector<double> a;
  for (const auto& l : orvtest::readLines(d / "ANGLE.RES")) a.push_back(std::atof(l.c_str()));
  return a;
}

TEST(SpectraFit, FieldFrom31TeslaToSpectraMadeAt33EndsWithinATenthOfATesla) {
  for (const std::string program : {"GostrinSx", "Gostrin"}) {
    SpectraDir d;
    d.measured({"m1.dat", "m2.dat"});
    d.row(spectratest::BHF, 4, 31.0);
    orvtest::writeFile(d / "NEXT.INP", "0\n4 1 1.0 0 0 0\n0 0 0 0 0 0\n");
    const orvtest::RunResult r = d.run(program);
    ASSERT_EQ(r.status, 0) << program << ": " << r.output;
    EXPECT_NEAR(fittedField(d), 33.0, 0.1) << program;
    // The result files describe the fitted table: the merit is that of the
    // noise alone, far below the merit of the start.
    const auto res = d.columns("RESULT.res");
    ASSERT_EQ(res.size(), 3u) << program;
    EXPECT_LT(res[0].back(), 0.004) << program;
    if (program == std::string("GostrinSx")) {
      EXPECT_TRUE(has(r.output, " start AMOEBA !")) << r.output;
      EXPECT_TRUE(std::filesystem::exists(d / "EnerTest_main.res"));
      EXPECT_EQ(orvtest::readLines(d / "EnerTest_main.res").size(), 257u);
    } else {
      EXPECT_TRUE(has(r.output, "*")) << r.output;
      EXPECT_TRUE(has(r.output, "  next parameter  4  1  0  0")) << r.output;
      EXPECT_FALSE(std::filesystem::exists(d / "EnerTest_main.res"));
    }
  }
}

TEST(SpectraFit, SimplexFitsAnAngleAndTheFieldTogether) {
  SpectraDir d;
  d.measured({"m1.dat", "m2.dat"});
  d.row(spectratest::BHF, 4, 32.0);
  orvtest::writeLines(d / "FILEM.INP", {"film.inf", "2", "3.0", "4.15"});
  orvtest::writeFile(d / "NEXT.INP", "0\n4 1 0.5 0 0 0\n3 11 0.1 0 0 0\n0 0 0 0 0 0\n");
  const orvtest::RunResult r = d.run("GostrinSx");
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_NEAR(fittedField(d), 33.0, 0.1);
  const auto a = fittedAngles(d);
  ASSERT_EQ(a.size(), 2u);
  EXPECT_EQ(a[0], 3.0);
  EXPECT_NEAR(a[1], 4.0, 0.03);
  // The closing block of LAYSPC.RES and RESULT.res show the fitted angle.
  const std::string lay = orvtest::readFile(d / "LAYSPC.RES");
  char angles[80];
  std::snprintf(angles, sizeof angles, " NSPC,ANGLES (mrad),WEIGHT =     2   3.000%8.3f\n", a[1]);
  EXPECT_TRUE(has(lay, angles)) << angles << lay;
  EXPECT_TRUE(has(lay, "  Names of exper. files:       \n m1.dat ")) << lay;
  const auto res = d.columns("RESULT.res");
  EXPECT_NEAR(res[1][1], a[1], 0.0006);
  EXPECT_EQ(orvtest::readFile(d / "OLD_ANG.RES"), "    3.0000\n    4.1500\n");
}

// Without measured spectra the cost would compare nothing and be 0: the
// simplex has nothing to improve, runs no trial, says so and leaves the
// table as read.
TEST(SpectraFit, SimplexWithoutMeasuredSpectraKeepsTheTable) {
  SpectraDir d;
  orvtest::writeFile(d / "NEXT.INP", "0\n4 1 1.0 0 0 0\n0 0 0 0 0 0\n");
  const orvtest::RunResult r = d.run("GostrinSx");
  ASSERT_EQ(r.status, 0) << r.output;
  const std::string p = orvtest::readFile(d / "GostrinSx.RES");
  const std::string line =
      " no measured spectrum (NEXP = 0, FIL_exp.INP, line 1): nothing to fit, the table as read is computed\n";
  EXPECT_TRUE(has(p, " start AMOEBA !\n" + line)) << p;
  EXPECT_TRUE(has(r.output, line)) << r.output;
  EXPECT_FALSE(has(p, " EPSSS in MAIN=")) << p;
  EXPECT_NEAR(fittedField(d), 33.0, 1e-4);
  EXPECT_EQ(orvtest::readFile(d / "RESULT.res"), "");
}

// The stepwise program in the check mode (no measured spectra): every set's
// step is applied once and each pass writes all files; the steps add up.
TEST(SpectraFit, StepwiseCheckModeAppliesEveryStepOnce) {
  SpectraDir d;
  orvtest::writeFile(d / "NEXT.INP", "0\n4 1 0.5 0 0 0\n4 1 0.25 0 0 0\n0 0 0 0 0 0\n");
  const orvtest::RunResult r = d.run("Gostrin");
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_FALSE(has(r.output, "*"));
  EXPECT_NEAR(fittedField(d), 33.75, 1e-4);
  EXPECT_EQ(orvtest::readFile(d / "RESULT.res"), "");
  const std::string p = orvtest::readFile(d / "Gostrin.RES");
  size_t passes = 0;
  for (size_t at = p.find("START  FIT !!!"); at != std::string::npos; at = p.find("START  FIT !!!", at + 1)) ++passes;
  // Every pass of the check mode has JREP = 1: none is the first pass of a
  // fit, with its model echo and its start line.
  EXPECT_EQ(passes, 0u);
  EXPECT_FALSE(has(p, " for first calculation ")) << p;
  EXPECT_TRUE(has(p, "                        E N D  !!!"));
  EXPECT_EQ(orvtest::readLines(d / "BUFFsp1.RES").size(), 1024u);
}

// STOP.INP answers "go on" twice and then "stop" (before the set, before its
// first variation, before the second): the first
// variation of the set (a step away from the field of the data) is worse and
// undone, then the fit stops. One more pass evaluates the best table, so
// every end result describes it.
TEST(SpectraFit, StepwiseStopAfterARejectedStepEndsWithTheBestTable) {
  SpectraDir d;
  d.measured({"m1.dat", "m2.dat"});
  orvtest::writeFile(d / "NEXT.INP", "0\n4 1 1.0 0 0 0\n0 0 0 0 0 0\n");
  orvtest::StopFeeder stop(d.dir.path(), {1, 1, 0});
  const orvtest::RunResult r = d.run("Gostrin");
  stop.finish();
  EXPECT_EQ(stop.reads(), 3);
  ASSERT_EQ(r.status, 0) << r.output;
  const std::string p = orvtest::readFile(d / "Gostrin.RES");
  const size_t rejected = p.find("return ! YV=YVS");
  ASSERT_NE(rejected, std::string::npos) << p;
  const size_t best = p.find(" repeat the count with the best parameters,JREP=1", rejected);
  ASSERT_NE(best, std::string::npos) << p;
  EXPECT_LT(best, p.find("E N D  !!!"));
  EXPECT_NEAR(fittedField(d), 33.0, 1e-4);
  // RESULT.res is that of the pass with the best table, equal to the first.
  // The closing block of LAYSPC.RES holds the merit of that pass.
  const auto res = d.columns("RESULT.res");
  const auto lay = orvtest::readLines(d / "LAYSPC.RES");
  const std::string last = lay.back();
  EXPECT_NEAR(std::atof(last.substr(last.size() - 25).c_str()), res[0].back(), 6e-9) << last;
}

}  // namespace

namespace {

// Jcalc = 0 on line 1 of NEXT.INP makes the first pass build the model only;
// ITEST = 2 overrides it.
TEST(SpectraFit, StepwiseJcalcZeroBuildsTheModelOnly) {
  for (const char* itest : {"0", "2"}) {
    SpectraDir d;
    d.measured({"m1.dat", "m2.dat"});
    d.set("Calcul.INP", CALCUL_ITEST, std::string(itest) + "   ITEST");
    orvtest::writeFile(d / "NEXT.INP", "0\n0 0 0 0 0 0\n");
    const orvtest::RunResult r = d.run("Gostrin");
    ASSERT_EQ(r.status, 0) << r.output;
    const std::string p = orvtest::readFile(d / "Gostrin.RES");
    EXPECT_TRUE(has(p, "  Jcalc= 0\n")) << p;
    EXPECT_TRUE(std::filesystem::exists(d / "RESULT.res"));
    EXPECT_TRUE(std::filesystem::exists(d / "LAYSPC.RES"));
    if (std::string(itest) == "0") {
      EXPECT_EQ(orvtest::readFile(d / "RESULT.res"), "");
      EXPECT_FALSE(std::filesystem::exists(d / "BUFFEN1.RES"));
      EXPECT_FALSE(has(p, "START  FIT !!!"));
    } else {
      EXPECT_EQ(orvtest::readLines(d / "RESULT.res").size(), 3u);
      EXPECT_TRUE(has(p, "\n\n\nSTART  FIT !!!\n\n\n")) << p;
      EXPECT_TRUE(has(p, "\n for first calculation \n"));
    }
  }
}

}  // namespace

namespace {

// The example of examples/spectra/: both programs find the field and the
// angle with which its measured spectra were made (33 T, 3.5 mrad).
TEST(SpectraFit, TheExampleFitFindsTheFieldAndTheAngle) {
  for (const std::string program : {"GostrinSx", "Gostrin"}) {
    orvtest::TempDir dir;
    orvtest::copyTree(orvtest::sourceDir() / "examples" / "spectra", dir.path());
    const orvtest::RunResult r = orvtest::runEngine(program, dir.path());
    ASSERT_EQ(r.status, 0) << program << ": " << r.output;
    double field = -1;
    for (const auto& l : orvtest::readLines(dir / "LAYSPC.RES"))
      if (has(l, " Bhf(T)")) field = std::atof(l.substr(5, 9).c_str());
    EXPECT_NEAR(field, 33.0, 0.1) << program;
    const auto angles = orvtest::numbers(dir / "ANGLE.RES");
    ASSERT_EQ(angles.size(), 2u);
    EXPECT_EQ(angles[0][0], 2.5);
    EXPECT_NEAR(angles[1][0], 3.5, 0.01) << program;
  }
}

}  // namespace

namespace {

// The interface zone above the substrate has 300 sublayers: with a width of 0
// the stack is small, with any width it needs more than 300 sublayers. A
// trial with a width costs an infinite merit and the fit goes on; it ends
// with the best table, whose width is not positive, and every result file.
TEST(SpectraFit, TrialBeyondTheSublayerLimitIsRejectedAndTheFitGoesOn) {
  for (const std::string program : {"GostrinSx", "Gostrin"}) {
    SpectraDir d;
    d.measured({"m1.dat", "m2.dat"});
    d.set("film.inf", spectratest::LAYER2,
          "    2 1000.0000    -4.674   0.037      0.000     0.000     0.000     1     1   300");
    orvtest::writeFile(d / "NEXT.INP", "1\n2 19 1.0 0 0 0\n4 1 0.5 0 0 0\n0 0 0 0 0 0\n");
    d.set("Calcul.INP", CALCUL_ISTOP, "4   ISTOP");
    const orvtest::RunResult r = d.run(program);
    ASSERT_EQ(r.status, 0) << program << ": " << r.output;
    const std::string p = orvtest::readFile(d / (program + ".RES"));
    EXPECT_TRUE(has(p, "\n Number of sublayers is larger than Nmax!\n")) << program;
    EXPECT_TRUE(has(p, program == "GostrinSx" ? "\n FIN\n" : "E N D  !!!")) << program;  // the fit's end
    for (const char* f : {"RESULT.res", "BUFFEN1.RES", "BUFFsp1.RES", "LAYSPC.RES", "ANGLE.RES"})
      EXPECT_TRUE(std::filesystem::exists(d / f)) << program << ": " << f;
    const orvtest::Table lay = orvtest::numbers(d / "LAYSPC.RES");
    EXPECT_LE(lay[12][6], 0.0) << program;  // the width of the best table
    const auto res = d.columns("RESULT.res");
    EXPECT_TRUE(std::isfinite(res[0].back())) << program;
  }
}

}  // namespace

namespace {

// A list whose file ends without the end set ends there as at the end set:
// the same result files, exit 0, and a line saying that the end set was
// missing; a set that cannot be read ends the run with the input error once
// the results of the passes made are written.
TEST(SpectraFit, StepwiseListWithoutItsEndSetIsFinished) {
  const char* set = "0\n4 1 1.0 0 0 0\n";
  SpectraDir marked;
  marked.measured({"m1.dat", "m2.dat"});
  orvtest::writeFile(marked / "NEXT.INP", std::string(set) + "0 0 0 0 0 0\n");
  ASSERT_EQ(marked.run("Gostrin").status, 0);
  struct Case {
    const char* ending;
    int status;
    const char* says;
  } cases[] = {{"", 0, " NEXT.INP ends without its end set (in1 = 0): the fit ends after the sets read\n"},
               {"4 1 1.0 0 0\n", 1, "input error in file 'NEXT.INP', line 3: the file ends inside a parameter set"}};
  for (const Case& c : cases) {
    SpectraDir d;
    d.measured({"m1.dat", "m2.dat"});
    orvtest::writeFile(d / "NEXT.INP", std::string(set) + c.ending);
    const orvtest::RunResult r = d.run("Gostrin");
    EXPECT_EQ(r.status, c.status) << r.output;
    EXPECT_TRUE(has(r.output, c.says)) << r.output;
    EXPECT_EQ(has(orvtest::readFile(d / "Gostrin.RES"), " NEXT.INP ends without its end set"), c.status == 0);
    // A set that cannot be read is met when the run starts, before any pass.
    for (const std::string& f : spectratest::TWO_ANGLE_RESULTS) {
      if (c.status == 0) EXPECT_EQ(orvtest::readFile(d / f), orvtest::readFile(marked / f)) << c.ending << f;
      else EXPECT_FALSE(std::filesystem::exists(d / f)) << c.ending << f;
    }
  }
}

}  // namespace

namespace {

// A fit of the field from 31 T to the spectra made at 33 T: every result file
// and the protocol of each program, as they stand in
// tests/data/spectra_golden/<program>_fit.
TEST(SpectraFit, GoldenFilesOfAFit) {
  for (const std::string program : {"GostrinSx", "Gostrin"}) {
    SpectraDir d;
    d.measured({"m1.dat", "m2.dat"});
    d.row(spectratest::BHF, 4, 31.0);
    d.set("Calcul.INP", CALCUL_ISTOP, "6   ISTOP");
    orvtest::writeFile(d / "NEXT.INP", "1\n4 1 1.0 0 0 0\n0 0 0 0 0 0\n");
    orvtest::writeFile(d / "STOP.INP", "1\n");
    const orvtest::RunResult r = d.run(program);
    ASSERT_EQ(r.status, 0) << program << ": " << r.output;
    const auto golden = orvtest::dataDir() / "spectra_golden" / (program + "_fit");
    for (const std::string& f : spectratest::TWO_ANGLE_RESULTS)
      orvtest::expectGolden(d / f, golden / f, orvtest::Golden::LastDigit);
    orvtest::expectGolden(d / (program + ".RES"), golden / (program + ".RES"), orvtest::Golden::Protocol);
  }
}

}  // namespace
