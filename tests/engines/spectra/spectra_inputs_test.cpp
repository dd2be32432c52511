// The inputs of the spectra programs: the list of measured files, the
// glancing angles, the measured spectra with their windows, and the grids.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "engines/spectra/spectra_inputs.h"
#include "support/test_support.h"

using orvtest::has;
using orvtest::inputError;

using namespace orv;
using orvtest::CwdGuard;
using orvtest::TempDir;

namespace {

// A spectrum file: velocities from x0 in steps of dx, counts from a rule.
std::string spectrumText(int n, double x0, double dx, double (*count)(int)) {
  std::string t;
  char buf[80];
  for (int i = 1; i <= n; ++i) {
    std::snprintf(buf, sizeof buf, "%10.4f %12.3f\n", x0 + (i - 1) * dx, count(i));
    t += buf;
  }
  return t;
}

double rising(int i) { return 1000.0 + i; }

// A working directory with FIL_exp.INP, FILEM.INP and a protocol.
struct Dir {
  TempDir dir;
  CwdGuard cwd{dir.path()};
  Protocol pr;
  SPEXPDATA exp;
  SPANGLES ang;
  CALCPARAMS calc;
  Dir() {
    pr.open("T.RES");
    calc.XEXP1 = -8;
    calc.XEXP2 = 8;
  }
  void list(const std::vector<std::string>& names) {
    std::string t = std::to_string(names.size()) + "    number of measured spectra\n";
    for (const auto& n : names) t += n + "\n";
    orvtest::writeFile("FIL_exp.INP", t);
  }
  void filem(int nspc, const std::vector<double>& mrad) {
    std::string t = "model.inf\n" + std::to_string(nspc) + "\n";
    for (double a : mrad) t += std::to_string(a) + "\n";
    orvtest::writeFile("FILEM.INP", t);
  }
  void readAll() {
    RDEXPLIST(pr, exp);
    RDANGLES(pr, exp.NEXP, ang);
    WROLDANG(ang);
    RDSPECTRA(calc, FileName("Calcul.INP"), pr, exp);
  }
  std::string protocol() {
    pr.close();
    return orvtest::readFile("T.RES");
  }
};

TEST(SpectraAngles, FourAnglesWithTwoMeasuredSpectraGiveTwo) {
  Dir d;
  orvtest::writeFile("a.dat", spectrumText(41, -10, 0.5, rising));
  orvtest::writeFile("b.dat", spectrumText(41, -10, 0.5, rising));
  d.list({"a.dat", "b.dat"});
  d.filem(4, {2.5, 3.0, 3.5, 4.0});
  d.readAll();
  EXPECT_EQ(d.exp.NEXP, 2);
  EXPECT_EQ(d.ang.NSPC, 2);
  EXPECT_DOUBLE_EQ(d.ang.UT(1), 0.0025);
  EXPECT_DOUBLE_EQ(d.ang.UT(2), 0.003);
  EXPECT_EQ(orvtest::readFile("OLD_ANG.RES"), "    2.5000\n    3.0000\n");
  const std::string p = d.protocol();
  EXPECT_TRUE(has(p, "  number of experimental files 2\n a.dat                           \n b.dat       "));
  EXPECT_TRUE(has(p, "  number of calc. relectivity spectra    4\n"));
}

TEST(SpectraAngles, WithoutMeasuredSpectraTheAnglesStayAsRead) {
  Dir d;
  d.list({});
  d.filem(3, {2.5, 3.0, 3.5, 4.0});
  d.readAll();
  EXPECT_EQ(d.exp.NEXP, 0);
  EXPECT_EQ(d.exp.JEXP, 0);
  EXPECT_EQ(d.ang.NSPC, 3);
  EXPECT_EQ(orvtest::readLines("OLD_ANG.RES").size(), 3u);
  EXPECT_FALSE(has(d.protocol(), "Open exp.file"));
}

TEST(SpectraAngles, MoreMeasuredFilesThanAnglesAreAllRead) {
  Dir d;
  orvtest::writeFile("a.dat", spectrumText(41, -10, 0.5, rising));
  orvtest::writeFile("b.dat", spectrumText(30, -10, 0.5, rising));
  orvtest::writeFile("c.dat", spectrumText(20, -10, 0.5, rising));
  d.list({"a.dat", "b.dat", "c.dat"});
  d.filem(2, {2.5, 3.0, 3.5, 4.0});
  d.readAll();
  EXPECT_EQ(d.ang.NSPC, 2);
  EXPECT_EQ(d.exp.JEXP, 20);  // the last file's count
  EXPECT_EQ(d.exp.NPT(1), 41);
  EXPECT_EQ(d.exp.NPT(2), 30);
  EXPECT_EQ(d.exp.NPT(3), 20);
}

TEST(SpectraAngles, CountsBeyondTheLimitsAreRefusedBeforeAnythingIsWritten) {
  struct Case {
    int nexp;
    int nspc;
    std::vector<double> mrad;
    const char* part;
  } cases[] = {{5, 2, {1, 2}, "NEXP = 5"},
               {-1, 2, {1, 2}, "NEXP = -1"},
               {0, 5, {1, 2, 3, 4, 5}, "NSPC = 5"},
               {0, 0, {}, "NSPC = 0"},
               // A spectrum is computed at every angle: sin 0 divides.
               {0, 2, {3, 0}, "line 4: glancing angle 2 = 0 mrad"},
               {0, 1, {-2.5}, "line 3: glancing angle 1 = -2.5 mrad"}};
  for (const Case& c : cases) {
    Dir d;
    orvtest::writeFile("FIL_exp.INP", std::to_string(c.nexp) + "\na\nb\nc\nd\ne\n");
    d.filem(c.nspc, c.mrad);
    const std::string e = inputError([&] {
      RDEXPLIST(d.pr, d.exp);
      RDANGLES(d.pr, d.exp.NEXP, d.ang);
      WROLDANG(d.ang);
    });
    EXPECT_TRUE(has(e, c.part)) << e;
    EXPECT_FALSE(std::filesystem::exists("OLD_ANG.RES"));
  }
  // The CEMS programs only carry the angles into LAYSPC.RES: any value stands.
  Dir d;
  d.filem(2, {0, -1});
  RDANGLES(d.pr, 0, d.ang, 0, AngleUse::Carried);
  EXPECT_EQ(d.ang.NSPC, 2);
  EXPECT_DOUBLE_EQ(d.ang.UT(2), -0.001);
}

TEST(SpectraWindow, LimitsEightOnAHalfMillimetreScaleGivePointsFourTo36) {
  Dir d;
  orvtest::writeFile("a.dat", spectrumText(41, -10, 0.5, rising));
  d.list({"a.dat"});
  d.filem(1, {3.0});
  d.readAll();
  EXPECT_EQ(d.exp.NPT(1), 41);
  EXPECT_EQ(d.exp.JZ1(1), 4);   // -8.5, the last point below -8
  EXPECT_EQ(d.exp.JZ2(1), 36);  // 7.5, the last point below 8
  EXPECT_FLOAT_EQ(d.exp.YMAX(1), 1041.0f);
  EXPECT_FLOAT_EQ(d.exp.YEXPJ(41, 1), 1.0f);
  EXPECT_FLOAT_EQ(d.exp.YEXPJ(1, 1), 1001.0f / 1041.0f);
  const std::string p = d.protocol();
  EXPECT_TRUE(has(p, "  Open exp.file a.dat      "));
  EXPECT_TRUE(has(p, " JSPC= 1\n JEXP,XEXPJ(JEXP,JSPC),YEXP(JEXP)= 41 10 1041\n")) << p;
  EXPECT_TRUE(has(p, "\n JZ1,JZ2 - points for comparison exp. with theor.    4   36\n"));
}

TEST(SpectraWindow, DecreasingVelocitiesAreSortedWithTheirCounts) {
  Dir d;
  orvtest::writeFile("a.dat", spectrumText(41, 10, -0.5, rising));  // 10 .. -10
  d.list({"a.dat"});
  d.filem(1, {3.0});
  d.readAll();
  EXPECT_FLOAT_EQ(d.exp.XEXPJ(1, 1), -10.0f);
  EXPECT_FLOAT_EQ(d.exp.XEXPJ(41, 1), 10.0f);
  // The count of +10 (the first line, 1001) stays with +10.
  EXPECT_FLOAT_EQ(d.exp.YEXPJ(41, 1) * d.exp.YMAX(1), 1001.0f);
  EXPECT_FLOAT_EQ(d.exp.YEXPJ(1, 1) * d.exp.YMAX(1), 1041.0f);
  EXPECT_EQ(d.exp.JZ1(1), 4);
  EXPECT_EQ(d.exp.JZ2(1), 36);
  EXPECT_TRUE(has(d.protocol(), "\n a.dat: the points do not rise in velocity; sorted by rising velocity\n"));
}

TEST(SpectraWindow, IndicesOfOpenEmptyAndInvertedWindows) {
  std::vector<float> x;
  for (int i = 0; i < 41; ++i) x.push_back(-10.0f + 0.5f * i);
  struct Case {
    float lo, hi;
    int jz1, jz2;
  } cases[] = {
      {-12, 8, 1, 36},    // starts below the first point
      {-12, 12, 1, 41},   // the whole spectrum
      {-20, -15, 1, 0},   // nothing below the upper limit: empty
      {5, -5, 30, 10},    // limits the wrong way round: "negative"
      {3, 3, 26, 26},     // one point
  };
  for (const Case& c : cases) {
    int a = -1, b = -1;
    findWindow(x.data(), 41, c.lo, c.hi, a, b);
    EXPECT_EQ(a, c.jz1) << c.lo << " " << c.hi;
    EXPECT_EQ(b, c.jz2) << c.lo << " " << c.hi;
  }
}

// A window of fewer than 3 points leaves nothing to fit a scale and a
// background to; each is refused naming the option file, the lines, the
// limits, the spectrum and its velocity range (-10 .. 10 mm/s).
TEST(SpectraWindow, WindowsOfFewerThanThreePointsAreRefused) {
  struct Case {
    float lo, hi;
    const char* held;  // "... holds N measured points"
  } cases[] = {
      {5, -5, "holds 0 measured points"},    // the wrong way round (was: the whole spectrum)
      {-20, -15, "holds 0 measured points"}, // below the data
      {30, 40, "holds 1 measured points"},   // above the data: the last point alone
      {3, 3.4f, "holds 2 measured points"},
  };
  for (const Case& c : cases) {
    Dir d;
    orvtest::writeFile("a.dat", spectrumText(41, -10, 0.5, rising));
    d.list({"a.dat"});
    d.filem(1, {3.0});
    d.calc.XEXP1 = c.lo;
    d.calc.XEXP2 = c.hi;
    d.calc.lines.XEXP1 = 19;
    d.calc.lines.XEXP2 = 20;
    const std::string e = inputError([&] { d.readAll(); });
    for (const std::string& part : {std::string("Calcul.INP', line 19"), "XEXP1 = " + fmtG(c.lo),
                                    "XEXP2 = " + fmtG(c.hi), std::string("line 20 for XEXP2"), std::string(c.held),
                                    std::string("'a.dat' (measured from -10 to 10 mm/s)"), std::string("at least 3")})
      EXPECT_TRUE(has(e, part)) << part << "\n" << e;
  }
}

TEST(SpectraFiles, EachSpectrumKeepsItsOwnPointCountAndWindow) {
  Dir d;
  orvtest::writeFile("a.dat", spectrumText(400, -10, 0.05, rising));
  orvtest::writeFile("b.dat", spectrumText(512, -12.8, 0.05, rising));
  d.list({"a.dat", "b.dat"});
  d.filem(2, {3.0, 4.0});
  d.readAll();
  EXPECT_EQ(d.exp.NPT(1), 400);
  EXPECT_EQ(d.exp.NPT(2), 512);
  EXPECT_EQ(d.exp.JEXP, 512);
  // -8 lies 40 steps above -10 and 96 steps above -12.8.
  EXPECT_EQ(d.exp.JZ1(1), 40);
  EXPECT_EQ(d.exp.JZ1(2), 96);
  EXPECT_EQ(d.exp.JZ2(1), 360);
  EXPECT_EQ(d.exp.JZ2(2), 416);
  // Nothing of the longer file leaks into the shorter one.
  EXPECT_FLOAT_EQ(d.exp.XEXPJ(401, 1), 0.0f);
}

TEST(SpectraFiles, ReadingStopsAt1024PointsAndPassesOverBlankLines) {
  Dir d;
  orvtest::writeFile("long.dat", spectrumText(1030, -10, 0.01, rising));
  // Blank lines are passed over, and what follows a point's two numbers on
  // its line is a comment; a point split over two lines, or a velocity
  // without its count at the end, is refused (UnusableSpectra... below).
  orvtest::writeFile("short.dat", "-1.0 10\n\n0.0 20 a comment\n \n1.0, 30\n\n");
  d.list({"long.dat", "short.dat"});
  d.filem(2, {3.0, 4.0});
  d.readAll();
  EXPECT_EQ(d.exp.NPT(1), 1024);
  EXPECT_EQ(d.exp.NPT(2), 3);
  EXPECT_FLOAT_EQ(d.exp.XEXPJ(2, 2), 0.0f);
  EXPECT_FLOAT_EQ(d.exp.YEXPJ(2, 2), 20.0f / 30.0f);
}

TEST(SpectraFiles, UnusableSpectraEndTheRunNamingTheFile) {
  struct Case {
    const char* text;
    const char* part;
  } cases[] = {
      {"", "holds no point"},
      {"-1 5\n", "line 1: the measured spectrum holds 1 point: a measured curve or spectrum needs at least 2"},
      {"-1 0\n0 0\n1 0\n", "largest count"},
      {"-1 5\nx 6\n", "'x' where a number is expected"},
      // A point's numbers stand on one line.
      {"-1.0 10\n\n0.0\n 20 a comment\n1.0, 30\n", "line 3: the line '0.0' holds 1 number (a point needs 2)"},
      {"-1.0 10\n0.0 20\n1.0, 30\n2.0\n", "line 4: the line '2.0' holds 1 number (a point needs 2)"},
  };
  for (const Case& c : cases) {
    Dir d;
    orvtest::writeFile("bad.dat", c.text);
    d.list({"bad.dat"});
    d.filem(1, {3.0});
    const std::string e = inputError([&] { d.readAll(); });
    EXPECT_TRUE(has(e, "bad.dat")) << e;
    EXPECT_TRUE(has(e, c.part)) << e;
  }
  Dir d;
  d.list({"missing.dat"});
  d.filem(1, {3.0});
  EXPECT_TRUE(has(inputError([&] { d.readAll(); }), "missing.dat"));
}

TEST(SpectraGrids, BothGridsRunFromMinusToPlusEmaxr) {
  Dir d;
  d.calc.EMAXR = 10;
  d.calc.IMMR = 1024;
  SPECTRA spc;
  makeConvGrid(d.calc, FileName("Calcul.INP"), d.pr, spc);
  makeReflGrid(d.calc, d.pr, spc);
  EXPECT_DOUBLE_EQ(spc.DS, 20.0 / 1023.0);
  EXPECT_FLOAT_EQ(spc.XCONV(1), -10.0f);
  EXPECT_NEAR(spc.XCONV(NCONV), 10.0f, 1e-5);
  EXPECT_EQ(spc.IMM, 1024);
  EXPECT_FLOAT_EQ(spc.XXM(1), -10.0f);
  EXPECT_NEAR(spc.XXM(1024), 10.0f, 1e-5);
  EXPECT_NEAR(spc.XXM(513) - spc.XXM(512), 20.0 / 1023.0, 1e-6);

  d.calc.EMAXR = 12;
  d.calc.IMMR = 241;
  makeReflGrid(d.calc, d.pr, spc);
  EXPECT_FLOAT_EQ(spc.XXM(1), -12.0f);
  EXPECT_NEAR(spc.XXM(121), 0.0f, 1e-6);
  EXPECT_NEAR(spc.XXM(241), 12.0f, 1e-5);
  const std::string p = d.protocol();
  EXPECT_TRUE(has(p, " DS= 0.0195503421309873\n")) << p;
  EXPECT_TRUE(has(p, " IMM,XXM(1),XXM(IMM)= 241 -12 12\n")) << p;
}

TEST(SpectraGrids, PointCountsTheArraysCannotHoldAreRefused) {
  for (int immr : {0, 1, 1025}) {
    Dir d;
    d.calc.EMAXR = 10;
    d.calc.IMMR = immr;
    SPECTRA spc;
    const std::string e = inputError([&] { makeConvGrid(d.calc, FileName("Calcul.INP"), d.pr, spc); });
    EXPECT_TRUE(has(e, "Calcul.INP")) << e;
    EXPECT_TRUE(has(e, "IMMR = " + std::to_string(immr))) << e;
  }
  Dir d;
  d.calc.EMAXR = 0;
  d.calc.IMMR = 100;
  SPECTRA spc;
  EXPECT_TRUE(has(inputError([&] { makeConvGrid(d.calc, FileName("Calcul.INP"), d.pr, spc); }), "EMAXR = 0"));
}

// The grids are checked after the option file is read; the message names the
// line of the value.
TEST(SpectraGrids, RefusedCountsNameTheirLineOfTheOptionFile) {
  for (auto [line, text, message] : {std::tuple{3, "0.0   EMAXR", "Calcul.INP', line 3: EMAXR = 0"},
                                     std::tuple{4, "1025  IMMR", "Calcul.INP', line 4: IMMR = 1025"}}) {
    Dir d;
    orvtest::copyTree(orvtest::dataDir() / "spectra", d.dir.path());
    orvtest::setLine(d.dir / "Calcul.INP", line, text);
    CALCPARAMS calc;
    RDPARAM(FileName("Calcul.INP"), d.pr, ParamVariant::Spectra, calc, nullptr);
    SPECTRA spc;
    const std::string e = inputError([&] { makeConvGrid(calc, FileName("Calcul.INP"), d.pr, spc); });
    EXPECT_TRUE(has(e, message)) << e;
  }
}

TEST(SpectraAngles, AnglesGoIntoTheWeightRowOfTheTable) {
  SPANGLES ang;
  ang.NSPC = 2;
  ang.UT(1) = 0.0025;
  ang.UT(2) = 0.0035;
  PTABLE YV;
  YV(4, 9) = 1.0f;  // HKMAX of a three-layer model
  anglesIntoTable(ang, 3, YV);
  EXPECT_FLOAT_EQ(YV(4, 10), 2.5f);
  EXPECT_FLOAT_EQ(YV(4, 11), 3.5f);
  EXPECT_FLOAT_EQ(YV(4, 12), 0.0f);
  EXPECT_FLOAT_EQ(YV(4, 9), 1.0f);
}

}  // namespace
