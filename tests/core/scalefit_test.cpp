#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/scalefit.h"

using namespace orv;

namespace {

// A computed curve with positive values, and E = a*T + b on it.
struct Pair {
  std::vector<float> e, t;
  int n() const { return static_cast<int>(t.size()); }
};

Pair linear(float a, float b, int n = 30) {
  Pair p;
  for (int i = 0; i < n; ++i) {
    const float t = 0.1f + 0.03f * static_cast<float>(i) + 0.02f * std::sin(static_cast<float>(i));
    p.t.push_back(t);
    p.e.push_back(a * t + b);
  }
  return p;
}

}  // namespace

// E = 2T + 0.5 exactly: A = 2, B = 0.5 and Q = 0 whatever the weight power.
TEST(Linfit, ExactLineForAnyWeightPower) {
  const Pair p = linear(2.0f, 0.5f);
  for (float power : {-2.0f, -1.0f, 0.0f, 0.5f, 1.0f, 2.0f, 9.9f}) {
    float a = 0, b = 0, q = 1;
    LINFIT(p.e.data(), p.t.data(), p.n(), 1, p.n(), power, b, a, q);
    EXPECT_NEAR(a, 2.0f, 1e-4f) << power;
    EXPECT_NEAR(b, 0.5f, 1e-4f) << power;
    EXPECT_NEAR(q, 0.0f, 1e-3f) << power;
  }
}

// A negative intercept is clamped to 0 and the scale refitted through the
// origin: A = sum(T E/w)/sum(T^2/w).
TEST(Linfit, NegativeInterceptIsClamped) {
  const Pair p = linear(3.0f, -0.2f);
  for (float power : {0.0f, 1.0f, 2.0f}) {
    double ste = 0, stt = 0;
    for (int i = 0; i < p.n(); ++i) {
      const double w = std::pow(static_cast<double>(p.e[static_cast<size_t>(i)]), power);
      ste += p.t[static_cast<size_t>(i)] * static_cast<double>(p.e[static_cast<size_t>(i)]) / w;
      stt += p.t[static_cast<size_t>(i)] * static_cast<double>(p.t[static_cast<size_t>(i)]) / w;
    }
    float a = 0, b = 1, q = 0;
    LINFIT(p.e.data(), p.t.data(), p.n(), 1, p.n(), power, b, a, q);
    EXPECT_EQ(b, 0.0f) << power;
    EXPECT_NEAR(a, ste / stt, 1e-5) << power;
    EXPECT_GT(q, 0.0f) << power;
  }
}

// Only the window counts, and measured values that are not positive have no
// weight E^P: those points are left out instead of spoiling the sums.
TEST(Linfit, WindowAndNonPositiveMeasuredValues) {
  Pair p = linear(2.0f, 0.5f, 20);
  p.e[0] = 100.0f;    // outside the window 2..19
  p.e[5] = 0.0f;      // no weight
  p.e[9] = -0.7f;     // no weight
  p.e[19] = -50.0f;   // outside the window
  for (float power : {0.5f, 1.0f, 2.0f}) {
    float a = 0, b = 0, q = 1;
    LINFIT(p.e.data(), p.t.data(), p.n(), 2, 19, power, b, a, q);
    EXPECT_NEAR(a, 2.0f, 1e-4f) << power;
    EXPECT_NEAR(b, 0.5f, 1e-4f) << power;
    EXPECT_TRUE(std::isfinite(q)) << power;
    EXPECT_NEAR(q, 0.0f, 1e-3f) << power;
  }
}

// A model with one value over the window (a spectrum without resonant
// absorption, zeros or any constant) fixes no scale: A = 0 and B the weighted
// mean sum(E/w)/sum(1/w), w = E^P, with the merit of that flat line; values
// outside the window and measured values that are not positive do not count.
// One point off the constant and the ordinary fit returns.
TEST(Linfit, ModelWithoutStructureGivesTheWeightedMean) {
  const std::vector<float> e = {9.0f, 0.8f, 1.1f, 0.0f, 0.9f, 1.4f, 0.6f, 3.0f};
  for (float level : {0.0f, 0.7f}) {
    std::vector<float> t(e.size(), level);
    t[0] = 5.0f;  // outside the window 2..7
    for (float power : {0.0f, 1.0f, 2.0f}) {
      double sw = 0, swe = 0;
      for (int i = 1; i <= 6; ++i) {
        if (e[size_t(i)] <= 0) continue;
        const double w = std::pow(double(e[size_t(i)]), -double(power));
        sw += w;
        swe += w * e[size_t(i)];
      }
      const double mean = swe / sw;
      double chi2 = 0;
      for (int i = 1; i <= 6; ++i)
        if (e[size_t(i)] > 0) chi2 += std::pow(double(e[size_t(i)]), -double(power)) * (mean - e[size_t(i)]) * (mean - e[size_t(i)]);
      float a = 1, b = 0, q = 0;
      LINFIT(e.data(), t.data(), int(e.size()), 2, 7, power, b, a, q);
      EXPECT_EQ(a, 0.0f) << level << " " << power;
      EXPECT_NEAR(b, mean, 1e-6) << level << " " << power;
      EXPECT_NEAR(q, std::sqrt(chi2 / std::sqrt(sw)), 1e-6) << level << " " << power;
    }
  }
  std::vector<float> t(6, 0.3f);
  t[4] = 0.9f;
  std::vector<float> line;
  for (float v : t) line.push_back(2.0f * v + 0.5f);
  float a = 0, b = 0, q = 1;
  LINFIT(line.data(), t.data(), 6, 1, 6, 1.0f, b, a, q);
  EXPECT_NEAR(a, 2.0f, 1e-4f);
  EXPECT_NEAR(b, 0.5f, 1e-4f);
}

// Weight powers that a fit cannot use, found from the measured values alone:
// a weight 1/E^P beyond double precision (0.01^-1000 = 1e2000; 1e-35^-9.99 =
// 1e350), a sum of weights whose square is (1e-32^-5 = 1e160, squared 1e320),
// and a large negative power that leaves the weight of the value 1 alone
// (0.5^1e10 is 0). The answer is the point of the smallest value used; values
// of 0 or less take no part. A fit left to one weight (the next below 2.2e-16
// of it) is refused too.
TEST(Linfit, WeightPowersBeyondTheRangeOfTheNumbers) {
  struct WCase {
    const char* name;
    std::vector<float> e;
    float P;
    int expected;
  };
  const WCase cases[] = {
      {"square weights", {1.0f, 0.5f, 0.1f, 0.7f}, 2.0f, 0},
      {"power 1000", {1.0f, 0.5f, 0.01f, 0.7f}, 1000.0f, 3},
      {"power 9.99 on 1e-35", {0.8f, 1e-35f, 1.0f, 0.5f}, 9.99f, 2},
      // One weight of 1e150 beside three near 1: the fit is left to it.
      {"power 9.99 on 1e-15", {0.8f, 1e-15f, 1.0f, 0.5f}, 9.99f, 2},
      {"power 9.99 on 0.1", {0.8f, 0.1f, 1.0f, 0.5f}, 9.99f, 0},
      {"square of the sum beyond", {1.0f, 0.5f, 1e-32f, 0.25f}, 5.0f, 3},
      {"power 1 on 1e-38 (weight 1e38 beside 1 and 2)", {1.0f, 1e-38f, 0.5f}, 1.0f, 2},
      {"power 1 on 1e-10 and 1e-11 (two heavy weights)", {1.0f, 1e-10f, 0.5f, 1e-11f}, 1.0f, 0},
      {"power -1e10", {1.0f, 0.5f, 0.9f, 0.7f}, -1e10f, 2},
      {"power -1000 (next weight 0.9^1000 = 1.7e-46)", {1.0f, 0.5f, 0.9f, 0.7f}, -1000.0f, 2},
      {"power -2", {1.0f, 0.5f, 0.9f, 0.7f}, -2.0f, 0},
      {"a zero and a negative value left out", {1.0f, 0.0f, 0.9f, -0.5f, 0.7f}, 100.0f, 0},
  };
  for (const WCase& c : cases) {
    const int n = static_cast<int>(c.e.size());
    EXPECT_EQ(pointBeyondWeightRange(c.e.data(), 1, n, c.P), c.expected) << c.name;
    if (c.expected == 0) {
      // Where the check passes, the fit of a curve of values up to 1 is finite.
      std::vector<float> t(c.e.size());
      for (int i = 0; i < n; ++i) t[i] = 0.2f + 0.1f * static_cast<float>(i);
      float A = 0, B = 0, Q = 0;
      LINFIT(c.e.data(), t.data(), n, 1, n, c.P, B, A, Q);
      EXPECT_TRUE(std::isfinite(A) && std::isfinite(B) && std::isfinite(Q)) << c.name;
    }
  }
}

// E = 10 T: scale 10, no scatter of the log ratio; points with E or T not
// positive have no logarithm and are left out.
TEST(Logscale, TenfoldCurve) {
  Pair p = linear(10.0f, 0.0f, 25);
  float scale = 0, var = 1;
  LOGSCALE(p.e.data(), p.t.data(), p.n(), 1, p.n(), scale, var);
  EXPECT_NEAR(scale, 10.0f, 1e-4f);
  EXPECT_NEAR(var, 0.0f, 1e-10f);

  p.e[3] = 0.0f;
  p.t[7] = 0.0f;
  p.e[11] = -1.0f;
  p.t[12] = -2.0f;
  LOGSCALE(p.e.data(), p.t.data(), p.n(), 1, p.n(), scale, var);
  EXPECT_NEAR(scale, 10.0f, 1e-4f);
  EXPECT_NEAR(var, 0.0f, 1e-10f);
}

// A ratio that alternates between 1 and 100: geometric mean 10, and the mean
// squared deviation of log10 of the ratio is 1.
TEST(Logscale, ScatterOfTheRatio) {
  const float t[] = {1.0f, 2.0f, 3.0f, 4.0f};
  const float e[] = {1.0f, 200.0f, 3.0f, 400.0f};
  float scale = 0, var = 0;
  LOGSCALE(e, t, 4, 1, 4, scale, var);
  EXPECT_NEAR(scale, 10.0f, 1e-4f);
  EXPECT_NEAR(var, 1.0f, 1e-6f);
}

// Two points, E = (1, 2), T = (1, 1), worked by hand:
//   s = 1, b = 0.5: M = 1.5, 1.5; S1 = 0.5, S2 = 5, S3 = 0.2^2 + (1/7)^2
//   s = 1, b = -0.5 (counts as 0): M = 1, 1; S1 = 1, S2 = 5, S3 = (1/3)^2
TEST(Merit2, ModesOnATwoPointCase) {
  const float e[] = {1.0f, 2.0f};
  const float t[] = {1.0f, 1.0f};
  struct Case {
    double b;
    int mode;
    double f;
  };
  const double m2a = std::sqrt(0.1), m3a = std::sqrt((0.04 + 1.0 / 49) / 2);
  const double m2b = std::sqrt(0.2), m3b = std::sqrt((1.0 / 9) / 2);
  for (const Case c : {Case{0.5, 1, m2a + m3a}, Case{0.5, 2, m2a}, Case{0.5, 3, m3a},
                       Case{-0.5, 1, m2b + m3b}, Case{-0.5, 2, m2b}, Case{-0.5, 3, m3b}}) {
    const double pv[2] = {1.0, c.b};
    double f = -1;
    MERIT2(e, t, 2, 1, 2, c.mode, pv, f);
    EXPECT_NEAR(f, c.f, 1e-6) << "b " << c.b << " mode " << c.mode;
    EXPECT_EQ(pv[1], c.b);
  }
}

// The start simplex lies on scale + background = 1 and every later vertex is
// an affine combination of it: a curve on that line is found exactly, and off
// it the result is the best point of the line.
TEST(Amoeba2, StaysOnScalePlusBackgroundOne) {
  const Pair on = linear(0.5f, 0.5f);
  for (int mode : {1, 2, 3}) {
    float s = 0, b = 0, m = 1;
    AMOEBA2(on.e.data(), on.t.data(), on.n(), 1, on.n(), mode, s, b, m);
    EXPECT_NEAR(s, 0.5f, 2e-3f) << mode;
    EXPECT_NEAR(b, 0.5f, 2e-3f) << mode;
    EXPECT_NEAR(s + b, 1.0f, 1e-6f) << mode;
    EXPECT_LT(m, 5e-3f) << mode;
  }
  // Off the line (E = 2T has a minimum of the line at each side of s = 1):
  // wherever the search ends, the result is a point (s, 1 - s), with a
  // negative background returned as 0, which MERIT2 counts as 0 as well.
  for (const Pair& off : {linear(2.0f, 0.0f), linear(0.3f, 2.0f)}) {
    for (int mode : {1, 2, 3}) {
      float s = 0, b = 0, m = 0;
      AMOEBA2(off.e.data(), off.t.data(), off.n(), 1, off.n(), mode, s, b, m);
      if (b > 0.0f) {
        EXPECT_NEAR(s + b, 1.0f, 1e-6f) << mode;
      }
      const double pv[2] = {s, 1.0 - s};
      double f = 0;
      MERIT2(off.e.data(), off.t.data(), off.n(), 1, off.n(), mode, pv, f);
      EXPECT_NEAR(m, f, 1e-5 * f) << mode;
    }
  }
}

// The search on an injected merit: from the start vertices (1, 0) 0.20001,
// (0.5, 0.5) 1 and (1.1, -0.1) 0.2, the reflection of the worst vertex,
// (1.6, -0.6), has the merit 0.001; the expansion (2.15, -1.15), 0.199995,
// beats the old best vertex and is kept. The relative spread of the merits,
// 2 (0.20001 - 0.199995) / 0.400005, is then below 1e-4: the search ends
// after these five merits, and its result is the reflection, the best point
// it evaluated, not its best vertex (the expansion).
TEST(Amoeba2, BestPointEvaluatedIsTheResult) {
  struct Known {
    double s, b;
    float merit;
  };
  const Known known[] = {{1, 0, 0.20001f},     {0.5, 0.5, 1.0f},        {1.1, -0.1, 0.2f},
                         {1.6, -0.6, 0.001f},  {2.15, -1.15, 0.199995f}};
  std::vector<std::vector<double>> seen;
  double pv[2] = {0, 0}, f = 0;
  SIMPLEX2(
      [&](const double* p) {
        seen.push_back({p[0], p[1]});
        for (const Known& k : known)
          if (std::fabs(p[0] - k.s) < 1e-6 && std::fabs(p[1] - k.b) < 1e-6) return k.merit;
        ADD_FAILURE() << "unexpected point " << p[0] << " " << p[1];
        return 1.0f;
      },
      pv, f);
  ASSERT_EQ(seen.size(), 5u);
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_NEAR(seen[i][0], known[i].s, 1e-6) << i;
    EXPECT_NEAR(seen[i][1], known[i].b, 1e-6) << i;
  }
  EXPECT_NEAR(pv[0], 1.6, 1e-6);
  EXPECT_NEAR(pv[1], -0.6, 1e-6);
  EXPECT_EQ(f, static_cast<double>(0.001f));
}

// A perfect fit (a start vertex with merit exactly 0) ends without running
// out of iterations.
TEST(Amoeba2, PerfectFitEnds) {
  const Pair same = linear(1.0f, 0.0f);
  for (int mode : {1, 2, 3}) {
    testing::internal::CaptureStdout();
    float s = 0, b = 1, m = 1;
    AMOEBA2(same.e.data(), same.t.data(), same.n(), 1, same.n(), mode, s, b, m);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "") << mode;
    EXPECT_EQ(s, 1.0f) << mode;
    EXPECT_EQ(b, 0.0f) << mode;
    EXPECT_EQ(m, 0.0f) << mode;
  }
}

TEST(FitMode, Selection) {
  struct Case {
    float j;
    FitKind kind;
    int mode;
  };
  for (const Case c : {Case{0.0f, FitKind::Log, 0}, Case{-1.0f, FitKind::Linear, 0},
                       Case{0.5f, FitKind::Linear, 0}, Case{2.0f, FitKind::Linear, 0},
                       Case{9.9f, FitKind::Linear, 0}, Case{10.0f, FitKind::Simplex, 0},
                       Case{10.99f, FitKind::Simplex, 0}, Case{11.0f, FitKind::Simplex, 1},
                       Case{11.9f, FitKind::Simplex, 1}, Case{12.7f, FitKind::Simplex, 2},
                       Case{13.0f, FitKind::Simplex, 3}, Case{1.0e30f, FitKind::Simplex, -1}}) {
    EXPECT_EQ(fitKind(c.j), c.kind) << c.j;
    if (c.kind == FitKind::Simplex && c.mode >= 0) {
      EXPECT_EQ(simplexMode(c.j), c.mode) << c.j;
    }
  }
  EXPECT_GT(simplexMode(1.0e30f), 3);  // far beyond the defined modes, no overflow
}

// One call per fit mode: LOGSCALE with background 0, LINFIT with J as the
// weight power, AMOEBA2 with the truncated mode.
TEST(FitMode, DispatchGivesTheSelectedFit) {
  const Pair tenfold = linear(10.0f, 0.0f);
  float s = 0, b = 7, m = 1;
  FITSCALE(0.0f, tenfold.e.data(), tenfold.t.data(), tenfold.n(), 1, tenfold.n(), s, b, m);
  EXPECT_NEAR(s, 10.0f, 1e-4f);
  EXPECT_EQ(b, 0.0f);
  EXPECT_NEAR(m, 0.0f, 1e-10f);

  const Pair line = linear(2.0f, 0.5f);
  for (float j : {-1.0f, 0.5f, 2.0f, 9.9f}) {
    FITSCALE(j, line.e.data(), line.t.data(), line.n(), 1, line.n(), s, b, m);
    EXPECT_NEAR(s, 2.0f, 1e-4f) << j;
    EXPECT_NEAR(b, 0.5f, 1e-4f) << j;
  }

  const Pair half = linear(0.5f, 0.5f);
  for (float j : {11.0f, 11.9f, 12.7f, 13.0f}) {
    FITSCALE(j, half.e.data(), half.t.data(), half.n(), 1, half.n(), s, b, m);
    float s2 = 0, b2 = 0, m2 = 0;
    AMOEBA2(half.e.data(), half.t.data(), half.n(), 1, half.n(), simplexMode(j), s2, b2, m2);
    EXPECT_EQ(s, s2) << j;
    EXPECT_EQ(b, b2) << j;
    EXPECT_EQ(m, m2) << j;
    EXPECT_NEAR(s, 0.5f, 2e-3f) << j;
  }
}

// Merit modes that do not exist (fit modes 10 and 14 upward): the merit of
// mode 1, never a perfect 0, and one console line naming the mode, written at
// the first such evaluation of a run only.
TEST(Merit2, UndefinedModeCountsAsModeOneAndIsReportedOnce) {
  const float e[] = {1.0f, 2.0f};
  const float t[] = {1.0f, 1.0f};
  const double pv[2] = {1.0, 0.5};
  double f1 = 0;
  MERIT2(e, t, 2, 1, 2, 1, pv, f1);

  resetMeritModeNotice();
  testing::internal::CaptureStdout();
  double f0 = -1, f4 = -1;
  MERIT2(e, t, 2, 1, 2, 0, pv, f0);
  MERIT2(e, t, 2, 1, 2, 4, pv, f4);
  const Pair off = linear(2.0f, 0.0f);
  float s = 0, b = 0, m0 = 0, m1 = 0, sm = 0, bm = 0, mm = 0;
  FITSCALE(10.0f, off.e.data(), off.t.data(), off.n(), 1, off.n(), s, b, m0);
  AMOEBA2(off.e.data(), off.t.data(), off.n(), 1, off.n(), 1, sm, bm, m1);
  FITSCALE(15.0f, off.e.data(), off.t.data(), off.n(), 1, off.n(), sm, bm, mm);
  const std::string out = testing::internal::GetCapturedStdout();

  EXPECT_EQ(f0, f1);
  EXPECT_EQ(f4, f1);
  EXPECT_GT(m0, 0.0f);
  EXPECT_EQ(m0, m1);
  EXPECT_EQ(mm, m1);
  // One line, naming mode 0; nothing about iterations running out.
  ASSERT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
  EXPECT_NE(out.find(" 0 "), std::string::npos) << out;
  EXPECT_EQ(out.find("Amoeba"), std::string::npos) << out;
}
