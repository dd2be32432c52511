// Layouts of the reflectivity result files, byte for byte.
#include "engines/common/reflfiles.h"

#include <gtest/gtest.h>

#include <string>

#include "support/test_support.h"

using namespace orv;

TEST(ReflFiles, ComputedCurveNormalisedOrZero) {
  // The order of these two matters: cwd takes its path from dir, and because locals are destroyed
  // in reverse order the guard ends before dir does.
  orvtest::TempDir dir;
  orvtest::CwdGuard cwd{dir.path()};  // the phases work in the working directory
  const float UTM[] = {1.0f, 1.5f, 2.25f};
  const float Y[] = {2.0f, 8.0f, 4.0f};
  // The largest value, 8, is scaled to 1, so 2 is written as 2/8 = 0.25 and 4 as 4/8 = 0.5. The
  // middle column, which writeComparedCurve fills with the measured curve, is 0 here.
  writeComputedCurve(PROMP2_FILE, UTM, Y, 3, true, FIELDS_20_10);
  EXPECT_EQ(orvtest::readFile(dir / "PROMP2.res"),
            "      1.000        0.0000000000        0.2500000000\n"
            "      1.500        0.0000000000        1.0000000000\n"
            "      2.250        0.0000000000        0.5000000000\n");

  // A curve that is 0 everywhere is written as zeros, not divided by 0.
  const float Z[] = {0, 0, 0};
  writeComputedCurve(NREFL_FILE, UTM, Z, 3, true, FIELDS_20_9);
  EXPECT_EQ(orvtest::readFile(dir / "N_Refl.res"),
            "      1.000         0.000000000         0.000000000\n"
            "      1.500         0.000000000         0.000000000\n"
            "      2.250         0.000000000         0.000000000\n");

  // Without normalisation the curve stands as it is.
  writeComputedCurve(NREFL_FILE, UTM, Y, 1, false, FIELDS_20_9);
  // With a count of 1 the file holds a single line: the three lines the previous call left in
  // N_Refl.res are replaced, not appended to.
  EXPECT_EQ(orvtest::readFile(dir / "N_Refl.res"), "      1.000         0.000000000         2.000000000\n");
}

TEST(ReflFiles, ComparedCurveInTheUnitsOfTheMeasuredFile) {
  orvtest::TempDir dir;
  orvtest::CwdGuard cwd{dir.path()};  // the phases work in the working directory
  const float XSH[] = {1.01f, 2.01f};
  const float Yn[] = {0.5f, 1.0f};
  const float YFIT[] = {251.25f, 498.5f};
  // Yn is scaled by the factor 500 before it is written, 0.5 * 500 = 250, while YFIT is already in
  // those units and is written unchanged.
  writeComparedCurve(NREFL_FILE, XSH, Yn, 500.0f, YFIT, 2, FIELDS_16_6);
  EXPECT_EQ(orvtest::readFile(dir / "N_Refl.res"),
            "      1.010      250.000000      251.250000\n"
            "      2.010      500.000000      498.500000\n");
  writeComparedCurve(PROMP2_FILE, XSH, Yn, 500.0f, YFIT, 2, FIELDS_20_10);
  EXPECT_EQ(orvtest::readLines(dir / "PROMP2.res")[0], "      1.010      250.0000000000      251.2500000000");
}

TEST(ReflFiles, MeritsIntegralsAndSpectra) {
  orvtest::TempDir dir;
  orvtest::CwdGuard cwd{dir.path()};  // the phases work in the working directory
  WRRESULTI(0.125f, 2.5f, 5.125f);
  EXPECT_EQ(orvtest::readFile(dir / "RESULTI.res"), "     0.12500000     2.50000000     5.12500000\n");

  AGRID g;
  CURVES c;
  g.UTM(1) = 2.5f;
  g.UTM(2) = 3.0f;
  // Each sum gets its own factor, so two columns written in the wrong order would change the
  // expected text.
  for (int j = 1; j <= 2; ++j) {
    c.SUMeSs(j) = 0.001f * j;
    c.SUMeSp(j) = 0.002f * j;
    c.SUMePs(j) = 0.003f * j;
    c.SUMePp(j) = 0.004f * j;
    c.YRELAY(j) = c.SUMePs(j) + c.SUMePp(j);
    c.RE1(j) = 0.5f * j;
    c.YTX(j) = 0.25f * j;
  }
  // The heading names six columns but a row has eight: RE1 and YTX follow YRELAY without a title,
  // 0.5 and 0.25 in the first row.
  writeIntegrals(INT_SIMPLEX_FILE, g, 2, c);
  EXPECT_EQ(orvtest::readFile(dir / "INT_NuclAm.res"),
            " UTM(JSPC),SUMeSs(JSPC),SUMeSp(JSPC),SUMePs(JSPC),SUMePp(JSPC),   YRELAY(JSPC)\n"
            "    2.50000000    0.00100000    0.00200000    0.00300000    0.00400000    0.00700000    0.50000000    0.25000000\n"
            "    3.00000000    0.00200000    0.00400000    0.00600000    0.00800000    0.01400000    1.00000000    0.50000000\n");

  EGRID e;
  e.IMM = 2;
  e.XXM(1) = -1.5f;
  e.XXM(2) = 1.5f;
  c.RS1(1) = 0.75f;
  c.RP1(1) = 0.5f;
  c.RS1(2) = 0.125f;
  c.RP1(2) = 1;
  // IMM = 2 gives two lines, each with XXM, RS1 and RP1 in that order. The values set in c for the
  // integrals do not appear here.
  WRESPCTEST(e, c);
  EXPECT_EQ(orvtest::readFile(dir / "EspcTest.res"),
            "    -1.50000         0.750000000         0.500000000\n"
            "     1.50000         0.125000000         1.000000000\n");
}
