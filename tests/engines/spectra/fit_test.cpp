// Fits of the two spectra programs, run whole on the small film of
// tests/data/spectra against its two measured spectra (m1.dat at 3 mrad,
// m2.dat at 4 mrad), which GostrinSx made with a field of 33 T before
// counting noise was added.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "spectra_fixture.h"

using spectratest::SpectraDir;

namespace {

bool has(const std::string& s, const std::string& part) { return s.find(part) != std::string::npos; }

bool built(const std::string& program) { return std::filesystem::exists(orvtest::binDir() / program); }

// The value of multiplet 1 on the Bhf line of LAYSPC.RES.
double fittedField(const SpectraDir& d) {
  for (const auto& l : orvtest::readLines(d / "LAYSPC.RES"))
    if (has(l, "Bhf(T)")) return std::atof(l.substr(5, 9).c_str());
  return -1;
}

std::vector<double> fittedAngles(const SpectraDir& d) {
  std::vector<double> a;
  for (const auto& l : orvtest::readLines(d / "ANGLE.RES")) a.push_back(std::atof(l.c_str()));
  return a;
}

TEST(SpectraFit, FieldFrom31TeslaToSpectraMadeAt33EndsWithinATenthOfATesla) {
  for (const std::string program : {"GostrinSx", "Gostrin"}) {
    if (!built(program)) continue;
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
  if (!built("GostrinSx")) GTEST_SKIP();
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

// Without measured spectra the cost compares nothing and is 0: the simplex
// has nothing to improve and leaves the table as read.
TEST(SpectraFit, SimplexWithoutMeasuredSpectraKeepsTheTable) {
  if (!built("GostrinSx")) GTEST_SKIP();
  SpectraDir d;
  orvtest::writeFile(d / "NEXT.INP", "0\n4 1 1.0 0 0 0\n0 0 0 0 0 0\n");
  const orvtest::RunResult r = d.run("GostrinSx");
  ASSERT_EQ(r.status, 0) << r.output;
  const std::string p = orvtest::readFile(d / "GostrinSx.RES");
  EXPECT_TRUE(has(p, " EPSSS in MAIN= 0\n")) << p;
  EXPECT_FALSE(has(p, " EPSSS in MAIN= 0.")) << p;
  EXPECT_NEAR(fittedField(d), 33.0, 1e-4);
  EXPECT_EQ(orvtest::readFile(d / "RESULT.res"), "");
}

// The stepwise program in the check mode (no measured spectra): every set's
// step is applied once and each pass writes all files; the steps add up.
TEST(SpectraFit, StepwiseCheckModeAppliesEveryStepOnce) {
  if (!built("Gostrin")) GTEST_SKIP();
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

// STOP.INP as a pipe that answers "go on" twice and then "stop": the first
// variation of the set (a step away from the field of the data) is worse and
// undone, then the fit stops. One more pass evaluates the best table, so
// every end result describes it.
TEST(SpectraFit, StepwiseStopAfterARejectedStepEndsWithTheBestTable) {
  if (!built("Gostrin")) GTEST_SKIP();
  SpectraDir d;
  d.measured({"m1.dat", "m2.dat"});
  orvtest::writeFile(d / "NEXT.INP", "0\n4 1 1.0 0 0 0\n0 0 0 0 0 0\n");
  const std::string stop = (d / "STOP.INP").string();
  std::filesystem::remove(stop);
  ASSERT_EQ(::mkfifo(stop.c_str(), 0600), 0);
  std::atomic<bool> done{false};
  std::thread answer([&] {
    int n = 0;
    while (!done) {
      const int fd = ::open(stop.c_str(), O_WRONLY | O_NONBLOCK);
      if (fd < 0) {  // no reader yet
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        continue;
      }
      const char* v = n < 2 ? "1\n" : "0\n";
      [[maybe_unused]] const ssize_t w = ::write(fd, v, 2);
      ::close(fd);
      ++n;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  });
  const orvtest::RunResult r = d.run("Gostrin");
  done = true;
  answer.join();
  ASSERT_EQ(r.status, 0) << r.output;
  const std::string p = orvtest::readFile(d / "Gostrin.RES");
  const size_t rejected = p.find("return ! YV=YVS");
  ASSERT_NE(rejected, std::string::npos) << p;
  const size_t best = p.find(" repeat the count with the best parameters,JREP=1", rejected);
  ASSERT_NE(best, std::string::npos) << p;
  EXPECT_LT(best, p.find("E N D  !!!"));
  EXPECT_NEAR(fittedField(d), 33.0, 1e-4);
  // RESULT.res is that of the pass with the best table, equal to the first.
  const auto res = d.columns("RESULT.res");
  const std::string lay = orvtest::readFile(d / "LAYSPC.RES");
  char total[32];
  std::snprintf(total, sizeof total, "%25.9f", res[0].back());
  EXPECT_TRUE(has(lay, total)) << total << "\n" << lay;
}

}  // namespace
