#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "core/scalesearch.h"
#include "support/test_support.h"

using namespace orv;

namespace {

struct Curves {
  std::vector<float> e, t;
  int n() const { return static_cast<int>(t.size()); }
};

// E = 2T on a positive curve.
Curves doubled() {
  Curves c;
  for (int i = 0; i < 40; ++i) {
    const float t = 1.0f + 0.5f * std::sin(0.3f * static_cast<float>(i)) + 0.02f * static_cast<float>(i);
    c.t.push_back(t);
    c.e.push_back(2.0f * t);
  }
  return c;
}

}  // namespace

// Every search finds the scale of E = 2T.
TEST(ScaleSearch, AllSearchesReachScaleTwo) {
  const Curves c = doubled();
  const float* e = c.e.data();
  const float* t = c.t.data();
  const int n = c.n();
  struct Search {
    const char* name;
    std::function<float()> run;  // the fitted scale
  };
  // start 1 with step 0: logarithmic start; start 1.3 with step 0.2: a search
  // that has to walk.
  const auto grid = [&](int mode, float dbkg, float start, float step) {
    return [=]() {
      float ds = step, db = dbkg, s = start, b = 0, m = -1;
      SCALGRID(e, t, n, 1, n, ds, db, s, b, 1e-7f, m, mode);
      EXPECT_NEAR(b, 0.0f, 1e-3f);
      EXPECT_LT(m, 1e-3f);
      return s;
    };
  };
  const Search searches[] = {
      {"SCALGRID mode 1", grid(1, 0.0f, 1.0f, 0.0f)},
      {"SCALGRID mode 2", grid(2, 0.0f, 1.0f, 0.0f)},
      {"SCALGRID mode 3", grid(3, 0.0f, 1.0f, 0.0f)},
      {"SCALGRID mode 2, background", grid(2, 0.1f, 1.0f, 0.0f)},
      {"SCALGRID mode 1 from 1.3", grid(1, 0.0f, 1.3f, 0.2f)},
      {"SCALGRID mode 3 from 1.3", grid(3, 0.0f, 1.3f, 0.2f)},
      {"SCALGRDC",
       [&]() {
         float ds = 0, db = 0.1f, s = 1, b = 0, m = -1;
         SCALGRDC(e, t, n, 1, n, ds, db, s, b, 1e-7f, m);
         return s;
       }},
      {"SCALGRDC mode 3",
       [&]() {
         float ds = 0, db = 0, s = 1, b = 0, m = -1;
         SCALGRDC(e, t, n, 1, n, ds, db, s, b, 1e-7f, m, 3);
         return s;
       }},
      {"SCALGRDA",
       [&]() {
         float ds = 0, db = 0, s = 1, b = 0, m = -1;
         SCALGRDA(e, t, n, 1, n, ds, db, s, b, 1e-7f, m);
         EXPECT_NEAR(b, 0.0f, 1e-2f);
         return s;
       }},
      {"SCALGRDB",
       [&]() {
         float ds = 0.2f, db = 0, s = 1.3f, b = 0, m = -1;
         SCALGRDB(e, t, n, 1, n, ds, db, s, b, 1e-7f, m);
         EXPECT_NEAR(b, 0.0f, 1e-2f);
         return s;
       }},
      {"SCALGRID3",
       [&]() {
         float s = 1, b = 0, m = -1;
         GridSteps steps;
         SCALGRID3(e, t, n, 1, n, s, b, 1e-6f, m, 2, steps);
         EXPECT_EQ(b, 0.0f);
         return s;
       }},
      {"SCALFIT2",
       [&]() {
         std::vector<float> out(c.t.size());
         int passes = 0;
         float m = -1, off = 1, s = 0;
         SCALFIT2(e, t, n, 0.1f, 1e-6f, out.data(), passes, m, off, s);
         EXPECT_NEAR(off, 0.0f, 0.02f);
         return s;
       }},
      {"SCALFIT1",
       [&]() {
         std::vector<float> out(c.t.size());
         int passes = 0;
         float m = -1;
         SCALFIT1(e, t, n, 0.1f, 1e-6f, out.data(), passes, m);
         // The scale itself is not returned: OUT = scale*T - offset.
         for (int i = 0; i < n; ++i) EXPECT_NEAR(out[static_cast<size_t>(i)], c.e[static_cast<size_t>(i)], 0.02f) << i;
         return (out[5] - out[0]) / (c.t[5] - c.t[0]);
       }},
  };
  for (const Search& s : searches) {
    EXPECT_NEAR(s.run(), 2.0f, 0.01f) << s.name;
  }
}

// The logarithmic start on E = 2T is scale 2 with the step 0.5: the first
// pass tries 1, 1.5, 2, 2.5, 3, and a tolerance that ends the search after one
// pass returns that pass's best, with the steps untouched.
TEST(ScaleSearch, LogarithmicStartAndFirstPass) {
  const Curves c = doubled();
  float ds = 0, db = 0, s = 1, b = 7, m = -1;
  SCALGRID(c.e.data(), c.t.data(), c.n(), 1, c.n(), ds, db, s, b, 1e9f, m, 2);
  EXPECT_NEAR(s, 2.0f, 1e-5f);
  EXPECT_NEAR(ds, 0.5f, 1e-5f);
  EXPECT_EQ(db, 0.0f);
  EXPECT_EQ(b, 0.0f);  // no background step: only the background 0 is tried
  EXPECT_NEAR(m, 0.0f, 1e-6f);

  // A start scale of 1.4 with step 0.3: the pass covers 0.8 .. 2.0 and its best
  // is its upper edge.
  ds = 0.3f;
  s = 1.4f;
  SCALGRID(c.e.data(), c.t.data(), c.n(), 1, c.n(), ds, db, s, b, 1e9f, m, 2);
  EXPECT_NEAR(s, 2.0f, 1e-5f);
}

// The merit modes, on a hand-worked two-point window: E = (1, 3), T = (1, 1),
// scale 2 and no background: M = 2, 2; S1 = 2, S2 = 10, S3 = (1/3)^2 + (1/5)^2.
TEST(ScaleSearch, MeritModesOfOnePoint) {
  const float e[] = {1.0f, 3.0f};
  const float t[] = {1.0f, 1.0f};
  const double m2 = std::sqrt(0.2), m3 = std::sqrt((1.0 / 9 + 1.0 / 25) / 2);
  struct Case {
    int mode;
    double merit;
  };
  for (const Case c : {Case{1, m2 + m3}, Case{2, m2}, Case{3, m3}, Case{7, m2 + m3}}) {
    // One pass (tolerance too large to go on) with a step of 0: all five
    // scale points are 2.
    float ds = 0, db = 0, s = 2, b = 0, m = -1;
    SCALGRID(e, t, 2, 1, 2, ds, db, s, b, 1e9f, m, c.mode);
    EXPECT_FLOAT_EQ(s, 2.0f);
    EXPECT_NEAR(m, c.merit, 1e-6) << c.mode;
  }
}

TEST(ScaleSearch, OneDimensionalFitSteps) {
  const Curves c = doubled();
  std::vector<float> out(c.t.size());
  int passes = 0;
  float m = 0, off = 0, s = 0;
  // The first trial scale is 1 - D; a tolerance that is always met ends there.
  SCALFIT2(c.e.data(), c.t.data(), c.n(), 0.1f, 1e9f, out.data(), passes, m, off, s);
  EXPECT_FLOAT_EQ(s, 0.9f);
  EXPECT_EQ(passes, 1);
  double mean = 0;
  for (int i = 0; i < c.n(); ++i) mean += 0.9 * c.t[static_cast<size_t>(i)] - c.e[static_cast<size_t>(i)];
  EXPECT_NEAR(off, mean / c.n(), 1e-5);
  for (int i = 0; i < c.n(); ++i)
    EXPECT_NEAR(out[static_cast<size_t>(i)], 0.9f * c.t[static_cast<size_t>(i)] - off, 1e-5f);
}

TEST(WinAvg, WindowMeans) {
  const float xt[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  const float yt[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
  {  // equal grids, F = 1: each point alone
    float y[11];
    WINAVG(xt, yt, xt, y, 11, 11, 1.0f);
    for (int i = 0; i < 11; ++i) EXPECT_FLOAT_EQ(y[i], yt[i]) << i;
  }
  {  // a grid of step 2, F = 1: half-width 1, three source points per window
     // (two at the ends), and an empty window beyond the source
    const float x[] = {0, 2, 4, 10, 14};
    float y[5];
    WINAVG(xt, yt, x, y, 11, 5, 1.0f);
    EXPECT_FLOAT_EQ(y[0], 1.5f);
    EXPECT_FLOAT_EQ(y[1], 3.0f);
    EXPECT_FLOAT_EQ(y[2], 5.0f);
    EXPECT_FLOAT_EQ(y[3], 10.5f);
    EXPECT_EQ(y[4], 0.0f);
  }
  {  // overlapping windows (F = 3, half-width 1.5) and a window before the source
    const float x[] = {-5, -4, 2, 3};
    float y[4];
    WINAVG(xt, yt, x, y, 11, 4, 3.0f);
    EXPECT_EQ(y[0], 0.0f);
    EXPECT_EQ(y[1], 0.0f);
    EXPECT_FLOAT_EQ(y[2], 3.0f);
    EXPECT_FLOAT_EQ(y[3], 4.0f);
  }
}

TEST(MinMax2D, SliceExtremes) {
  std::vector<float> a(10 * 10 * 3, 0.0f);
  auto at = [&](int i, int j, int k) -> float& {
    return a[static_cast<size_t>((i - 1) + 10 * (j - 1) + 100 * (k - 1))];
  };
  for (int i = 1; i <= 10; ++i)
    for (int j = 1; j <= 10; ++j) at(i, j, 2) = static_cast<float>(i + j);
  at(3, 4, 2) = 0.0f;   // zeros never count as the minimum
  at(2, 3, 2) = 0.5f;   // the smallest non-zero value
  at(4, 1, 2) = 50.0f;  // the largest
  at(9, 9, 2) = 99.0f;  // outside the 4 x 4 corner examined
  at(1, 1, 3) = 0.0f;   // slice 3: zero at (1,1), only negative values besides
  at(2, 2, 3) = -4.0f;
  at(3, 1, 3) = -1.0f;
  float vmin[3], vmax[3];
  int imin[3], jmin[3], imax[3], jmax[3];
  MINMAX2D(a.data(), 2, 4, vmin, imin, jmin, vmax, imax, jmax);
  EXPECT_EQ(vmin[1], 0.5f);
  EXPECT_EQ(imin[1], 2);
  EXPECT_EQ(jmin[1], 3);
  EXPECT_EQ(vmax[1], 50.0f);
  EXPECT_EQ(imax[1], 4);
  EXPECT_EQ(jmax[1], 1);
  MINMAX2D(a.data(), 3, 10, vmin, imin, jmin, vmax, imax, jmax);
  EXPECT_EQ(vmin[2], 0.0f);
  EXPECT_EQ(imin[2], 1);
  EXPECT_EQ(jmin[2], 1);
  EXPECT_EQ(vmax[2], 0.0f);
  EXPECT_EQ(imax[2], 1);
  EXPECT_EQ(jmax[2], 1);
}

// SCALGRID3 keeps its steps from call to call. A call without a background
// (BKG = 0) fits the scale alone, even after a call that left a background
// step; the protocol form reports the steps on entry and on return.
TEST(ScaleSearch, Grid3StepsAndBackgroundFreeCall) {
  const Curves c = doubled();
  std::vector<float> e = c.e;
  for (float& v : e) v += 0.3f;
  float s = 1.5f, b = 0.4f, m = -1;
  GridSteps steps;
  SCALGRID3(e.data(), c.t.data(), c.n(), 1, c.n(), s, b, 1e-6f, m, 2, steps);
  EXPECT_GT(b, 0.0f);  // a background was searched, leaving its step behind

  orvtest::TempDir d;
  Protocol prot;
  prot.open((d / "p.res").string());
  s = 1.0f;
  b = 0.0f;
  SCALGRID3(c.e.data(), c.t.data(), c.n(), 1, c.n(), s, b, 1e-6f, m, 2, steps, &prot);
  prot.close();
  EXPECT_NEAR(s, 2.0f, 0.01f);
  EXPECT_EQ(b, 0.0f);
  const auto lines = orvtest::readLines(d / "p.res");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].substr(0, 10), " DAM,DAF= ");
  EXPECT_EQ(lines[0].substr(10, 9), "  0.50000");  // SCALE/2
  EXPECT_EQ(lines[0].size(), 28u);
}
