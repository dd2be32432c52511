// Whole runs of the two spectra programs in small working directories.
#include <gtest/gtest.h>

#include <cmath>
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

const char* const PROGRAMS[] = {"GostrinSx", "Gostrin"};

TEST(SpectraPrograms, WithoutMeasuredSpectraEveryAngleGetsItsFilesAndResultStaysEmpty) {
  for (const std::string program : PROGRAMS) {
    SpectraDir d;
    // Files of an angle the run does not compute keep what they hold.
    orvtest::writeFile(d / "BUFFEN3.RES", "earlier run\n");
    orvtest::writeFile(d / "BUFFsp3.RES", "earlier run\n");
    const orvtest::RunResult r = d.run(program);
    ASSERT_EQ(r.status, 0) << program << ": " << r.output;
    EXPECT_EQ(r.output, "") << program;

    EXPECT_EQ(orvtest::readFile(d / "RESULT.res"), "") << program;
    EXPECT_EQ(orvtest::readFile(d / "BUFFEN3.RES"), "earlier run\n");
    EXPECT_EQ(orvtest::readFile(d / "BUFFsp3.RES"), "earlier run\n");
    for (int J = 1; J <= 2; ++J) {
      const auto lines = orvtest::readLines(d / ("BUFFsp" + std::to_string(J) + ".RES"));
      ASSERT_EQ(lines.size(), 1024u) << program;
      EXPECT_EQ(lines.front().substr(0, 40), "       -10.000000000         0.000000000");
      EXPECT_EQ(lines.back().substr(0, 40), "        10.000000000         0.000000000");
      const auto c = d.columns("BUFFsp" + std::to_string(J) + ".RES");
      double lo = 1, hi = 0;
      for (double v : c[2]) lo = std::min(lo, v), hi = std::max(hi, v);
      EXPECT_EQ(lo, 0.0);
      EXPECT_EQ(hi, 1.0);
      EXPECT_EQ(orvtest::readLines(d / ("BUFFEN" + std::to_string(J) + ".RES")).size(), 256u);
    }
    EXPECT_EQ(orvtest::readLines(d / "E_spcN.res").size(), 256u);
    EXPECT_EQ(orvtest::readLines(d / "EnerTest.res").size(), 257u);
    EXPECT_FALSE(std::filesystem::exists(d / "EnerTest_main.res"));
    EXPECT_EQ(orvtest::readFile(d / "ANGLE.RES"), "    3.0000\n    4.0000\n");
    const std::string lay = orvtest::readFile(d / "LAYSPC.RES");
    EXPECT_FALSE(has(lay, "Names of exper. files"));
    // No merit: its field is blank.
    EXPECT_TRUE(has(lay, "\n    -8.000     8.000     0.000   2.000                         \n")) << lay;
  }
}

// A stack without resonant nuclei reflects the same at every velocity: the
// spectra are flat and written as they are, the electronic reflectivity.
TEST(SpectraPrograms, FlatSpectraOfAStackWithoutNucleiAreWrittenAsTheyAre) {
  SpectraDir d;
  d.film(100.0, 0.0);
  const orvtest::RunResult r = d.run("GostrinSx");
  ASSERT_EQ(r.status, 0) << r.output;
  const auto en = d.columns("BUFFEN1.RES");
  const auto sp = d.columns("BUFFsp1.RES");
  for (size_t i = 0; i < en[0].size(); ++i) {
    ASSERT_TRUE(std::isfinite(en[2][i]));
    EXPECT_EQ(en[1][i], en[1][0]);
    EXPECT_EQ(en[2][i], en[2][0]);
  }
  EXPECT_GT(en[2][0], 0.5);  // below the critical angle of Fe
  EXPECT_LT(en[2][0], 1.0);
  for (size_t i = 0; i < sp[0].size(); ++i) EXPECT_NEAR(sp[2][i], en[2][0], 1e-6);
  const auto absorption = d.columns("E_spcN.res");
  for (double a : absorption[1]) EXPECT_EQ(a, 0.0);
}

// A plain calculation of two angles with two measured spectra (of 256 and
// 205 points): every result file as it stands in tests/data/spectra_golden.
TEST(SpectraPrograms, GoldenFilesOfATwoAngleRun) {
  for (const std::string program : PROGRAMS) {
    SpectraDir d;
    d.measured({"m1.dat", "m2.dat"});
    const orvtest::RunResult r = d.run(program);
    ASSERT_EQ(r.status, 0) << program << ": " << r.output;
    const auto golden = orvtest::dataDir() / "spectra_golden" / program;
    for (const std::string& f : spectratest::TWO_ANGLE_RESULTS)
      orvtest::expectGolden(d / f, golden / f, orvtest::Golden::LastDigit);
    orvtest::expectGolden(d / "OLD_ANG.RES", golden / "OLD_ANG.RES", orvtest::Golden::LastDigit);
    orvtest::expectGolden(d / (program + ".RES"), golden / (program + ".RES"), orvtest::Golden::Protocol);
    EXPECT_EQ(orvtest::readLines(d / "BUFFsp1.RES").size(), 256u);
    EXPECT_EQ(orvtest::readLines(d / "BUFFsp2.RES").size(), 205u);
    // The measured counts come back as read.
    const auto m = d.columns("m2.dat");
    const auto sp = d.columns("BUFFsp2.RES");
    for (size_t i = 0; i < m[0].size(); ++i) {
      EXPECT_NEAR(sp[0][i], m[0][i], 1e-4);
      EXPECT_NEAR(sp[1][i], m[1][i], 2.5e-7 * m[1][i]);  // counts in single precision
    }
  }
}

}  // namespace

namespace {

// The protocol lines of the scale and background fit follow the fit mode.
TEST(SpectraPrograms, FinalPassProtocolFollowsTheFitMode) {
  struct Case {
    const char* jfit;
    const char* line;
  } cases[] = {
      {"0.", " JFIT=0\n Adjust_LOG: JSPC,AMAX(JSPC),EPSS 1 "},
      {"2.", " MEANSQUAREc: JFIT,JSPC,AMAX(JSPC),EPSS 2 1 "},
      {"-2.", " MEANSQUAREc: JFIT,JSPC,AMAX(JSPC),EPSS -2 1 "},
      {"12.7", " ADJUST_Am: JFIT1,JSPC,AMAX(JSPC),AFON,EPSS=    2   1"},
  };
  for (const Case& c : cases) {
    SpectraDir d;
    d.measured({"m1.dat", "m2.dat"});
    d.set("Calcul.INP", CALCUL_JFIT, std::string(c.jfit) + "   JFIT");
    const orvtest::RunResult r = d.run("GostrinSx");
    ASSERT_EQ(r.status, 0) << r.output;
    const std::string p = orvtest::readFile(d / "GostrinSx.RES");
    size_t at = 0;
    for (const char* part : {"  repeat the count with the best parameters !\n", "\n for fin calculation \n",
                             "\n\n\nSTART fin calculations JSPC=1,NSPC \n\n\n", "\n JSPC,UT(JSPC)= 1 0.003\n", c.line,
                             "\n JSPC,UT(JSPC)= 2 0.004\n", "\n\n                            EPSSS = "}) {
      const size_t found = p.find(part, at);
      ASSERT_NE(found, std::string::npos) << c.jfit << ": \"" << part << "\"\n" << p.substr(p.find("repeat the count"));
      at = found + 1;
    }
  }
}

}  // namespace

namespace {

// Runs that cannot go on end with a console message and write no result file.
TEST(SpectraPrograms, LimitsEndTheRunWithoutResultFiles) {
  struct Case {
    const char* file;
    int line;
    const char* text;
    const char* message;
  } cases[] = {
      {"film.inf", 13, "    2 1000.0000    -4.674   0.037      0.000     0.000    20.000     1     1   300",
       " Number of sublayers is larger than Nmax!"},
      {"Calcul.INP", 4, "2000   IMMR", "IMMR = 2000"},
      {"FILEM.INP", 2, "5", "NSPC = 5"},
      {"FIL_exp.INP", 1, "6", "NEXP = 6"},
  };
  for (const std::string program : PROGRAMS) {
    for (const Case& c : cases) {
      SpectraDir d;
      d.set(c.file, c.line, c.text);
      const orvtest::RunResult r = d.run(program);
      EXPECT_NE(r.status, 0) << program << " " << c.file;
      EXPECT_TRUE(has(r.output, c.message)) << program << ": " << r.output;
      for (const char* f : {"RESULT.res", "BUFFEN1.RES", "BUFFsp1.RES", "E_spcN.res", "LAYSPC.RES", "ANGLE.RES"})
        EXPECT_FALSE(std::filesystem::exists(d / f)) << program << " " << c.file << ": " << f;
      EXPECT_TRUE(std::filesystem::exists(d / (program + ".RES")));
    }
  }
}

}  // namespace

namespace {

// The 4x4 transfer matrices overflow for a film of 90000 A: the run goes on,
// the protocol says so once, and the run ends non-zero once its files are
// written, the spectra files without the points that are not finite.
TEST(SpectraPrograms, NonFiniteSpectraAreNotedInTheProtocol) {
  for (const std::string program : PROGRAMS) {
    SpectraDir d;
    d.film(90000.0, 1.0);
    d.set("Calcul.INP", CALCUL_JWAY, "1   JWAY");
    d.set("FILEM.INP", FILEM_ANGLE1, "0.5");
    const orvtest::RunResult r = d.run(program);
    ASSERT_EQ(r.status, 1) << program << ": " << r.output;
    EXPECT_TRUE(has(r.output, " " + program + ": the computed curve of ")) << r.output;
    EXPECT_TRUE(has(r.output, "JWAY = 1 ('Calcul.INP', line 1)")) << r.output;
    EXPECT_TRUE(has(r.output, "; the file leaves these points out")) << r.output;
    const std::string p = orvtest::readFile(d / (program + ".RES"));
    const std::string note = " Reflectivity not finite at some energies: the 4x4 transfer matrices (JWAY=1)";
    const size_t first = p.find(note);
    ASSERT_NE(first, std::string::npos) << program << "\n" << p;
    EXPECT_EQ(p.find(note, first + 1), std::string::npos) << program;
    EXPECT_FALSE(has(orvtest::readFile(d / "BUFFEN1.RES"), "NaN")) << program;
    EXPECT_TRUE(std::filesystem::exists(d / "LAYSPC.RES")) << program;
  }
}

}  // namespace
