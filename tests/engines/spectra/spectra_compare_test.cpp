// The comparison chain of a computed spectrum: convolution grid, source line,
// measured velocities, and the total merit.
#include <gtest/gtest.h>

#include <cmath>

#include "core/curves.h"
#include "engines/spectra/spectra_compare.h"

using namespace orv;

namespace {

TEST(SpectraMerit, WeightedMeanOfTheSpectra) {
  // Two spectra, weights 1 and 3, merits 0.2 and 0.1: (0.2*1 + 0.1*3)/2.
  float total = 0;
  total = addMerit(total, 0.2f, 2, 1.0f);
  total = addMerit(total, 0.1f, 2, 3.0f);
  EXPECT_FLOAT_EQ(total, 0.25f);
  EXPECT_FLOAT_EQ(addMerit(0.0f, 0.4f, 1, 1.0f), 0.4f);
}

struct Grids {
  SPECTRA spc;
  Protocol pr;
  Grids(float emax, int imm) {
    spc.IMM = imm;
    spc.DS = 2.0 * emax / 1023.0;
    for (int k = 1; k <= NCONV; ++k) spc.XCONV(k) = static_cast<float>((k - 1) * spc.DS - emax);
    const float step = 2 * emax / (imm - 1);
    for (int i = 1; i <= imm; ++i) spc.XXM(i) = static_cast<float>(i - 1) * step - emax;
  }
};

// A Lorentzian dip of half-width g at v0 convolved with a source line of
// half-width gs is a Lorentzian dip of half-width g + gs at the same place.
TEST(SpectraConvolution, LorentzianDipKeepsItsPlaceAndWidensByTheSourceWidth) {
  Grids g(10.0f, 1024);
  const double v0 = 0.7, gam = 0.15, gs = 0.1;
  F1<float, MAXSPC> rp;
  for (int i = 1; i <= g.spc.IMM; ++i) {
    const double x = g.spc.XXM(i) - v0;
    rp(i) = static_cast<float>(1.0 - 0.5 * gam * gam / (x * x + gam * gam));
  }
  F1<float, NCONV> y;
  float yen = 0, yem = 0;
  F1<float, NCONV> work;
  convolveSpectrum(g.spc, rp.data(), gs, work.data(), y.data(), yen, yem, g.pr);
  // Extremes before the normalisation: the far wing near 1; the dip is the
  // source line, cut at +-T = 50 grid steps and renormalised, averaged over
  // the dip (closed form by partial fractions); T -> infinity would give
  // 0.5 g/(g + gs).
  EXPECT_NEAR(yem, 1.0, 2e-3);
  const double T = 50 * g.spc.DS;
  const double depth = 0.5 * gs * gam * gam / (gam * gam - gs * gs) *
                       (2 / gs * std::atan(T / gs) - 2 / gam * std::atan(T / gam)) / (2 * std::atan(T / gs));
  EXPECT_NEAR(1.0 - yen, depth, 0.003);
  int kmin = 1;
  for (int k = 1; k <= NCONV; ++k)
    if (y(k) < y(kmin)) kmin = k;
  EXPECT_NEAR(g.spc.XCONV(kmin), v0, g.spc.DS);
  EXPECT_FLOAT_EQ(y(kmin), 0.0f);
  // Half depth at v0 +- (g + gs), within the truncation of the kernel.
  float half[2];
  const float at[2] = {static_cast<float>(v0 - gam - gs), static_cast<float>(v0 + gam + gs)};
  LININT(g.spc.XCONV.data(), y.data(), at, half, NCONV, 2);
  EXPECT_NEAR(half[0], 0.5, 0.05);
  EXPECT_NEAR(half[1], 0.5, 0.05);
}

TEST(SpectraConvolution, FlatSpectrumStaysFlatAndFinite) {
  Grids g(10.0f, 256);
  F1<float, MAXSPC> rp;
  for (int i = 1; i <= g.spc.IMM; ++i) rp(i) = 0.8f;
  F1<float, NCONV> y;
  float yen = 0, yem = 0;
  F1<float, NCONV> work;
  convolveSpectrum(g.spc, rp.data(), 0.1, work.data(), y.data(), yen, yem, g.pr);
  for (int k = 1; k <= NCONV; ++k) {
    ASSERT_TRUE(std::isfinite(y(k)));
    EXPECT_NEAR(y(k), 0.8f, 1e-5);
  }
}

TEST(SpectraConvolution, TheoryAtTheMeasuredVelocitiesHasALargestValueOfOne) {
  Grids g(10.0f, 256);
  F1<float, NCONV> y;
  for (int k = 1; k <= NCONV; ++k) y(k) = 0.5f + 0.25f * std::sin(g.spc.XCONV(k));
  SPEXPDATA exp;
  exp.NPT(2) = 5;
  const float x[5] = {-3, -1.5f, 0, 1.5f, 3};
  for (int i = 1; i <= 5; ++i) exp.XEXPJ(i, 2) = x[i - 1];
  float yth[5];
  theoryAtMeasured(g.spc, y.data(), exp, 2, yth);
  const float top = 0.5f + 0.25f * std::sin(1.5f);
  for (int i = 0; i < 5; ++i) EXPECT_NEAR(yth[i], (0.5f + 0.25f * std::sin(x[i])) / top, 2e-4);
  EXPECT_NEAR(yth[3], 1.0f, 1e-6);
}

}  // namespace
