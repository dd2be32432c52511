#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "core/curves.h"
#include "support/test_support.h"

using namespace orv;

namespace {

std::vector<float> grid(float x0, float step, int n) {
  std::vector<float> x(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) x[static_cast<size_t>(i)] = x0 + static_cast<float>(i) * step;
  return x;
}

// Mean square offset of the sampled Gaussian that GAUSS uses: ndiv points of
// step `step` (in units of DIV) centred on 0.
double sampledVariance(int ndiv, double step) {
  const int half = (ndiv - 1) / 2;
  double sw = 0, sxx = 0;
  for (int i = -half; i <= half; ++i) {
    const double x = i * step;
    const double w = std::exp(-x * x / 2);
    sw += w;
    sxx += x * x * w;
  }
  return sxx / sw;
}

}  // namespace

// A constant curve is unchanged whatever the sampling: coarse curve (NDIV kept),
// fine curve (NDIV grows), odd and even NDIV.
TEST(Gauss, ConstantCurveIsUnchanged) {
  struct Case {
    float span;
    float div;
    int ndiv;
  };
  for (const Case c : {Case{1.0f, 2.5f, 11}, Case{0.05f, 0.3f, 11}, Case{1.0f, 3.0f, 12},
                       Case{0.5f, 2.0f, 8}}) {
    auto x = grid(2.0f, c.span, 200);
    std::vector<float> y(x.size(), 0.75f);
    int ndiv = c.ndiv;
    Protocol prot;
    GAUSS(x.data(), y.data(), 200, c.div, ndiv, prot);
    for (float v : y) ASSERT_NEAR(v, 0.75f, 2e-6f) << "span " << c.span << " ndiv " << c.ndiv;
  }
}

// Symmetric weights reproduce a straight line exactly (odd point counts), on a
// coarse curve (NDIV kept) and on a fine one (NDIV grown to 25).
TEST(Gauss, LinearCurveIsUnchangedForOddPointCount) {
  struct Case {
    float span;
    int ndiv, ndivAfter;
  };
  for (const Case c : {Case{2.0f, 5, 5}, Case{2.0f, 11, 11}, Case{2.0f, 21, 21},
                       Case{0.25f, 11, 25}}) {
    auto x = grid(1.0f, c.span, 120);
    std::vector<float> y(x.size());
    for (size_t i = 0; i < x.size(); ++i) y[i] = 3.0f * x[i] - 1.0f;
    const auto y0 = y;
    int nd = c.ndiv;
    Protocol prot;
    GAUSS(x.data(), y.data(), 120, 1.5f, nd, prot);
    EXPECT_EQ(nd, c.ndivAfter);
    for (size_t i = 0; i < y.size(); ++i) ASSERT_NEAR(y[i], y0[i], 2e-4f) << i;
  }
}

// x^2 averaged over the sampled Gaussian gains its mean square offset,
// 0.8416 DIV^2 for 11 points over +-2 DIV; the ends keep their values.
TEST(Gauss, ParabolaGainsTheMeanSquareOffsetInside) {
  const float div = 2.5f;  // sampling step 4*DIV/10 = 1 = the curve step
  const int n = 41;
  auto x = grid(0.0f, 1.0f, n);
  std::vector<float> y(x.size());
  for (int i = 0; i < n; ++i) y[static_cast<size_t>(i)] = x[static_cast<size_t>(i)] * x[static_cast<size_t>(i)];
  const auto y0 = y;
  int ndiv = 11;
  Protocol prot;
  GAUSS(x.data(), y.data(), n, div, ndiv, prot);
  EXPECT_EQ(ndiv, 11);
  const double var = sampledVariance(11, 0.4);
  EXPECT_NEAR(var, 0.8416, 1e-4);
  for (int i = 0; i < n; ++i) {
    const auto k = static_cast<size_t>(i);
    if (i < 5 || i > n - 6) {
      EXPECT_FLOAT_EQ(y[k], y0[k]) << "end point " << i << " must not be averaged";
    } else {
      EXPECT_NEAR(y[k] - y0[k], var * div * div, 2e-3) << i;
    }
  }
}

// A curve finer than the sampling sets the sampling step to the curve step and
// NDIV = trunc(4 DIV/step) + 1, written back; a second call keeps it. A coarse
// curve keeps NDIV.
TEST(Gauss, PointCountIsWrittenBackAndKept) {
  auto x = grid(0.0f, 0.03125f, 400);
  std::vector<float> y(x.size(), 1.0f);
  int ndiv = 11;
  Protocol prot;
  GAUSS(x.data(), y.data(), 400, 0.25f, ndiv, prot);
  EXPECT_EQ(ndiv, 33);
  GAUSS(x.data(), y.data(), 400, 0.25f, ndiv, prot);
  EXPECT_EQ(ndiv, 33);

  auto xc = grid(0.0f, 1.0f, 50);
  std::vector<float> yc(xc.size(), 1.0f);
  int nc = 11;
  GAUSS(xc.data(), yc.data(), 50, 0.25f, nc, prot);
  EXPECT_EQ(nc, 11);
}

// An even point count reaches one grid point further up; the window must stay
// on the grid. A longer curve first leaves large values in the work grid beyond
// the short curve's end, which a read past the end would pick up.
TEST(Gauss, EvenPointCountStaysInsideTheCurve) {
  Protocol prot;
  {
    auto x = grid(0.0f, 1.0f, 300);
    std::vector<float> y(x.size(), 1.0e6f);
    int nd = 12;
    GAUSS(x.data(), y.data(), 300, 2.75f, nd, prot);
  }
  auto x = grid(0.0f, 1.0f, 60);
  std::vector<float> y(x.size(), 1.0f);
  int nd = 12;
  GAUSS(x.data(), y.data(), 60, 2.75f, nd, prot);
  EXPECT_EQ(nd, 12);
  for (size_t i = 0; i < y.size(); ++i) ASSERT_NEAR(y[i], 1.0f, 1e-6f) << i;
}

// NDIV beyond the weight table: one protocol line, NDIV limited to the table
// and the weights still spanning +-2 DIV.
TEST(Gauss, PointCountAboveTheTableIsLimited) {
  orvtest::TempDir d;
  Protocol prot;
  prot.open((d / "p.res").string());
  const float div = 1.0f;
  auto x = grid(-10.0f, 0.01f, 2001);  // 4 DIV/step = 400
  std::vector<float> y(x.size());
  for (size_t i = 0; i < x.size(); ++i) y[i] = x[i] * x[i];
  const auto y0 = y;
  int ndiv = 11;
  GAUSS(x.data(), y.data(), 2001, div, ndiv, prot);
  prot.close();
  EXPECT_EQ(ndiv, GAUSS_MAXW);
  const auto lines = orvtest::readLines(d / "p.res");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], " !!!!  overflow points in GAUSS averaging!");
  const double var = sampledVariance(GAUSS_MAXW, 0.04);
  for (size_t i = 500; i <= 1500; i += 100) EXPECT_NEAR(y[i] - y0[i], var, 2e-3) << i;
}

// More regular grid points than the work grid holds: the protocol line, and
// the step widens to the finest that reaches the last point with a whole
// number of steps over +-2 DIV (0.4/(1000/19999) = 7.9996: 7 steps, NDIV 8),
// written back, so a second call says nothing; a constant stays constant.
TEST(Gauss, TooManyGridPointsWidenTheStep) {
  orvtest::TempDir d;
  Protocol prot;
  prot.open((d / "p.res").string());
  auto x = grid(0.0f, 100.0f, 11);  // sampling step 0.04 over 1000 units
  std::vector<float> y(x.size(), 2.0f);
  int ndiv = 11;
  GAUSS(x.data(), y.data(), 11, 0.1f, ndiv, prot);
  EXPECT_EQ(ndiv, 8);
  GAUSS(x.data(), y.data(), 11, 0.1f, ndiv, prot);
  EXPECT_EQ(ndiv, 8);
  prot.close();
  const auto lines = orvtest::readLines(d / "p.res");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "  Gauss aaveraging over the beam div                     JFIN,XL(JFIN)<X(MM) ! 20000 799.96 1000");
  for (float v : y) EXPECT_NEAR(v, 2.0f, 1e-6f);
}

// A 3500-point X-ray curve over 0.5-60 mrad with a divergence of 0.01 mrad
// (0.005 stored): 20000 points of the sampling step 0.002 reach 40.5 mrad
// only; the widened step (6 steps over +-2 DIV) averages the whole curve, so
// a positive curve stays positive and, the divergence being tiny, almost
// unchanged up to its last point.
TEST(Gauss, WholeXrayCurveIsAveraged) {
  const int n = 3500;
  const float step = 59.5f / 3499.0f;
  auto x = grid(0.5f, step, n);
  const float thc = 2.1619f;  // critical angle of Si at 14.4 keV, mrad
  const auto fresnel = [thc](float t) {
    if (t <= thc) return 1.0f;
    const double q = std::sqrt(double(t) * t - double(thc) * thc);
    const double r = (t - q) / (t + q);
    return static_cast<float>(r * r);
  };
  struct Case {
    const char* name;
    std::function<float(float)> f;
    float from;  // relative closeness checked from this angle on (the Fresnel edge is rounded)
  };
  const Case cases[] = {{"exp(-x/10)", [](float t) { return std::exp(-t / 10.0f); }, 0.0f},
                        {"Fresnel", fresnel, 4.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<float> y(x.size());
    for (size_t i = 0; i < x.size(); ++i) y[i] = c.f(x[i]);
    const auto y0 = y;
    int ndiv = 11;
    orvtest::TempDir d;
    Protocol prot;
    prot.open((d / "p.res").string());
    GAUSS(x.data(), y.data(), n, 0.005f, ndiv, prot);
    prot.close();
    EXPECT_EQ(ndiv, 7);
    ASSERT_EQ(orvtest::readLines(d / "p.res").size(), 1u);
    int negative = 0;
    for (size_t i = 0; i < x.size(); ++i) {
      negative += !(y[i] > 0.0f);
      if (x[i] >= c.from) {
        ASSERT_NEAR(y[i] / y0[i], 1.0f, 1e-4f) << "at " << x[i] << " mrad";
      }
    }
    EXPECT_EQ(negative, 0);
  }
}

// A negative divergence is its absolute value; no divergence leaves the curve.
TEST(Gauss, DivergenceSignAndZero) {
  auto x = grid(0.0f, 0.5f, 80);
  std::vector<float> a(x.size()), b(x.size()), c(x.size());
  for (size_t i = 0; i < x.size(); ++i) a[i] = b[i] = c[i] = std::sin(0.3f * x[i]);
  int na = 11, nb = 11, nc = 11;
  Protocol prot;
  GAUSS(x.data(), a.data(), 80, 1.25f, na, prot);
  GAUSS(x.data(), b.data(), 80, -1.25f, nb, prot);
  EXPECT_EQ(na, nb);
  for (size_t i = 0; i < x.size(); ++i) EXPECT_EQ(a[i], b[i]);
  const auto c0 = c;
  GAUSS(x.data(), c.data(), 80, 0.0f, nc, prot);
  EXPECT_EQ(c, c0);
}

TEST(Linint, InterpolatesAndExtrapolatesBothEnds) {
  const float xt[] = {1.0f, 2.0f, 4.0f, 5.0f};
  const float yt[] = {10.0f, 20.0f, 0.0f, 5.0f};
  struct Case {
    float x, y;
  };
  const Case cases[] = {
      {-1.0f, -10.0f},  // below the table: first interval extended
      {1.0f, 10.0f},    // table abscissae give the table values
      {1.5f, 15.0f}, {2.0f, 20.0f}, {3.0f, 10.0f}, {4.0f, 0.0f}, {4.5f, 2.5f},
      {5.0f, 5.0f},
      {7.0f, 15.0f},    // above the table: last interval extended
  };
  std::vector<float> x, y(std::size(cases));
  for (const auto& c : cases) x.push_back(c.x);
  LININT(xt, yt, x.data(), y.data(), 4, static_cast<int>(x.size()));
  for (size_t i = 0; i < x.size(); ++i) EXPECT_NEAR(y[i], cases[i].y, 1e-5f) << "x = " << x[i];
}

// The bracket only moves forward: a query below an earlier one is evaluated on
// the current interval.
TEST(Linint, BracketOnlyMovesForward) {
  const float xt[] = {0.0f, 1.0f, 2.0f, 3.0f};
  const float yt[] = {0.0f, 1.0f, 4.0f, 9.0f};
  const float x[] = {2.5f, 0.5f};
  float y[2];
  LININT(xt, yt, x, y, 4, 2);
  EXPECT_FLOAT_EQ(y[0], 6.5f);
  EXPECT_FLOAT_EQ(y[1], -3.5f);
}

TEST(Minmax, OneElementAndMixedValues) {
  const float one[] = {-3.5f};
  float lo = 0, hi = 0;
  MINMAX(one, 1, lo, hi);
  EXPECT_EQ(lo, -3.5f);
  EXPECT_EQ(hi, -3.5f);
  const float many[] = {2.0f, -1.0f, 7.0f, 7.0f, -4.0f, 0.0f};
  MINMAX(many, 6, lo, hi);
  EXPECT_EQ(lo, -4.0f);
  EXPECT_EQ(hi, 7.0f);
}
