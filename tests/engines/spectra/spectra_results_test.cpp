// The layouts of the spectra result files, byte for byte.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engines/spectra/spectra_results.h"
#include "support/test_support.h"

using namespace orv;
using orvtest::CwdGuard;
using orvtest::TempDir;

namespace {

// The index of resultFileName runs through the BUFFEN files first, so 4 is still BUFFEN4.RES and 5
// is already BUFFsp1.RES; buffspName and buffenName take the number within their own kind.
TEST(SpectraResults, NameTable) {
  EXPECT_EQ(resultFileName(1), "BUFFEN1.RES");
  EXPECT_EQ(resultFileName(4), "BUFFEN4.RES");
  EXPECT_EQ(resultFileName(5), "BUFFsp1.RES");
  EXPECT_EQ(buffspName(4), "BUFFsp4.RES");
  EXPECT_EQ(buffenName(2), "BUFFEN2.RES");
}

TEST(SpectraResults, FixedWidthLayouts) {
  TempDir dir;
  // The writers below are given no directory, so their files land in the working directory and are
  // read back by bare name. Declared after dir, the guard is destroyed before it.
  CwdGuard cwd(dir.path());
  const float x[2] = {-12.0f, 0.5f};
  const float a[2] = {0.25f, 1.0f};
  const float b[2] = {0.0f, 0.125f};
  // 1e-3f has no exact binary form: the 12 decimals of E_spcN.res show it as 0.001000000047, the 9
  // of EnerTest.res as 0.001000000.
  const float c[2] = {1e-3f, 2.0f};
  const float d[2] = {3.5f, 0.0f};

  WRBUFFEN(2, 2, x, a, b);
  EXPECT_EQ(orvtest::readFile("BUFFEN2.RES"),
            "       -12.000000000         0.250000000         0.000000000\n"
            "         0.500000000         1.000000000         0.125000000\n");

  // Without a scale and a second curve the middle column is zero and the spectrum goes into the
  // third.
  WRBUFFSP(3, 2, x, a);
  EXPECT_EQ(orvtest::readFile("BUFFsp3.RES"),
            "       -12.000000000         0.000000000         0.250000000\n"
            "         0.500000000         0.000000000         1.000000000\n");

  // The scale multiplies both curves: 0.25 becomes 250 counts in the middle column and 0.125
  // becomes 125 in the third.
  WRBUFFSP(1, 2, x, a, 1000.0f, b);  // measured and fitted, in counts
  EXPECT_EQ(orvtest::readFile("BUFFsp1.RES"),
            "       -12.000000000       250.000000000         0.000000000\n"
            "         0.500000000      1000.000000000       125.000000000\n");

  WRESPCN(2, x, c, d);
  EXPECT_EQ(orvtest::readFile("E_spcN.res"),
            "    -12.000    0.001000000047    3.500000000000\n"
            "      0.500    2.000000000000    0.000000000000\n");

  WRENERTEST(ENERTEST_FILE, 2, x, a, b, c, d);
  EXPECT_EQ(orvtest::readFile("EnerTest.res"),
            "  Energy,    YTSS(I),    YTSP(I),   YTPS(I),   YTPP(I)\n"
            "   -12.00000         0.250000000         0.000000000         0.001000000         3.500000000\n"
            "     0.50000         1.000000000         0.125000000         2.000000000         0.000000000\n");

  // An angle of 3.5 mrad: 3 decimals in 10 characters in RESULT.res, 4 in ANGLE.RES.
  EXPECT_EQ(resultLine(1, 3.5, 0.12345678f).str(), "    1     3.500     0.12345678");
  EXPECT_EQ(resultLine(12, 3.5, 0.5f).str(), "   12     3.500     0.50000000");
  EXPECT_EQ(resultTotal(0.25f).str(), "     0.25000000");
  // Angles are passed in radians and written in mrad, 0.0035 as 3.5000.
  const double ut[2] = {0.0035, 0.0025};
  WRANGLE(2, ut);
  EXPECT_EQ(orvtest::readFile("ANGLE.RES"), "    3.5000\n    2.5000\n");
}

TEST(SpectraResults, NormalisationToZeroOneAndFlatSpectra) {
  float y[4] = {2, 4, 3, 6};
  // The minimum 2 goes to 0 and the maximum 6 to 1, so 4 becomes (4 - 2) / 4 = 0.5.
  normalise01(y, 4);
  EXPECT_FLOAT_EQ(y[0], 0.0f);
  EXPECT_FLOAT_EQ(y[1], 0.5f);
  EXPECT_FLOAT_EQ(y[2], 0.25f);
  EXPECT_FLOAT_EQ(y[3], 1.0f);

  // A flat spectrum (a stack without resonant nuclei) is written as it is.
  float flat[3] = {0.7f, 0.7f, 0.7f};
  normalise01(flat, 3);
  for (float v : flat) EXPECT_FLOAT_EQ(v, 0.7f);
  // ... also with the rounding ripple a convolution leaves on a constant.
  float ripple[3] = {0.7f, std::nextafter(0.7f, 1.0f), 0.7f};
  // One float step above 0.7 is about 6e-8; stretching it would send ripple[0] to 0.
  normalise01(ripple, 3);
  EXPECT_FLOAT_EQ(ripple[0], 0.7f);
  // A shallow but real line is stretched.
  float shallow[3] = {0.7f, 0.7001f, 0.7f};
  // A rise of 1e-4 must still count as a line, so the limit for flatness lies between these two
  // cases.
  normalise01(shallow, 3);
  EXPECT_FLOAT_EQ(shallow[1], 1.0f);
}

}  // namespace
