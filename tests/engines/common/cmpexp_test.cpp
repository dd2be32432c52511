// The comparison of computed with measured curves: footprint, normalisation,
// the angular-shift search, the fit modes and the merits.
#include "engines/common/cmpexp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/curves.h"
#include "core/scalefit.h"
#include "support/test_support.h"

using orvtest::has;

using namespace orv;

namespace {

// A smooth curve with a shoulder and a peak, on a grid of 0.02 mrad from 1 to 7 mrad.
float shape(float x) { return 1.0f / (1.0f + std::exp(8.0f * (x - 3.0f))) + 0.3f * std::exp(-4.0f * (x - 5.0f) * (x - 5.0f)) + 0.05f; }

struct Grid {
  std::vector<float> X, Y;
  explicit Grid(int n = 301, float x0 = 1.0f, float dx = 0.02f) {
    for (int j = 0; j < n; ++j) {
      X.push_back(x0 + dx * j);
      Y.push_back(shape(X.back()));
    }
  }
};

// Measured points at angles 1.5 .. 6.5 mrad whose counts are a*Y(x + d) + b,
// with Y the normalised grid curve, stored divided by their largest count:
// the search must find the shift d, and scale and background times that
// largest count must give a and b.
struct Measured {
  std::vector<float> X, Y, XSH, YTI, YFIT;
  float ymax = 1;
  MeasuredCurve view() {
    XSH.assign(X.size(), 0);
    YTI.assign(X.size(), 0);
    YFIT.assign(X.size(), 0);
    return {X.data(), Y.data(), static_cast<int>(X.size()), ymax, 1, static_cast<int>(X.size())};
  }
};
Measured measured(float a, float b, float d) {
  const Grid raw;
  float top = 0;
  for (float y : raw.Y) top = std::max(top, y);
  Measured m;
  for (int i = 0; i < 51; ++i) {
    const float x = 1.5f + 0.1f * i;
    m.X.push_back(x);
    m.Y.push_back(a * shape(x + d) / top + b);
  }
  m.ymax = 0;
  for (float y : m.Y) m.ymax = std::max(m.ymax, y);
  for (float& y : m.Y) y /= m.ymax;
  return m;
}

}  // namespace

TEST(Footprint, FactorAndRange) {
  // The nearest single-precision value to 1/(2 cos 0.001) = 0.50000025.
  EXPECT_EQ(footprintFactor(1.0f, 2.0f), static_cast<float>(0.50000025));
  EXPECT_EQ(footprintFactor(2.0f, 2.0f), 1.0f);

  // Angles up to ANGBEAM are corrected, those above it are not; no
  // divergence, so only the footprint and the normalisation act.
  std::vector<float> X = {0.5f, 1.0f, 2.0f, 3.0f, 4.0f}, Y = {1, 1, 1, 1, 2};
  int NDIV = 11;
  Protocol none;
  prepareCurve(X.data(), Y.data(), 5, 0.0f, NDIV, 2.0f, none);
  EXPECT_NEAR(Y[0], std::sin(0.0005) / std::sin(0.002) / 2, 1e-7);
  EXPECT_NEAR(Y[1], 0.50000025 / 2, 1e-7);
  EXPECT_FLOAT_EQ(Y[2], 0.5f);
  EXPECT_FLOAT_EQ(Y[3], 0.5f);
  EXPECT_FLOAT_EQ(Y[4], 1.0f);
  EXPECT_EQ(NDIV, 11);

  // ANGBEAM 0 switches the correction off (no division by sin 0).
  std::vector<float> Z = {0.0f, 1.0f, 2.0f};
  std::vector<float> W = {0.0f, 1.0f, 2.0f};
  prepareCurve(Z.data(), W.data(), 3, 0.0f, NDIV, 0.0f, none);
  EXPECT_EQ(W, (std::vector<float>{0.0f, 0.5f, 1.0f}));
}

// A curve that is 0 everywhere (a delayed curve without resonant nuclei) is
// never divided by its zero maximum.
TEST(Footprint, ZeroCurveStaysZero) {
  std::vector<float> Y(10, 0.0f);
  normaliseCurve(Y.data(), 10);
  for (float y : Y) EXPECT_EQ(y, 0.0f);
}

// The shift search recovers scale, background and shift of a measured curve
// made from the computed one.
TEST(ShiftSearch, RecoversScaleBackgroundAndShift) {
  for (float d : {0.0f, 0.037f, -0.052f}) {
    for (float J : {1.0f, 11.0f}) {
      Grid g;
      normaliseCurve(g.Y.data(), static_cast<int>(g.Y.size()));
      Measured m = measured(3.0f, 0.1f, d);
      const MeasuredCurve v = m.view();
      const CurveFit f = searchShift(g.X.data(), g.Y.data(), static_cast<int>(g.X.size()), v, J, 0.01f,
                                     m.XSH.data(), m.YTI.data(), m.YFIT.data());
      EXPECT_NEAR(f.shift, d, 0.003) << "d " << d << " J " << J;
      EXPECT_NEAR(f.scale * m.ymax, 3.0f, 0.03f) << "d " << d << " J " << J;
      EXPECT_NEAR(f.background * m.ymax, 0.1f, 0.01f) << "d " << d << " J " << J;
      EXPECT_LT(f.merit, 0.01f) << "d " << d << " J " << J;

      // The arrays belong to the best trial: the same fit made afresh at the
      // reported shift gives the reported merit, scale and fitted curve.
      std::vector<float> xs(v.n), yi(v.n);
      for (int i = 0; i < v.n; ++i) xs[i] = v.X[i] + f.shift;
      LININT(g.X.data(), g.Y.data(), xs.data(), yi.data(), static_cast<int>(g.X.size()), v.n);
      float s = 0, b = 0, q = 0;
      FITSCALE(J, v.Y, yi.data(), v.n, v.JZ1, v.JZ2, s, b, q);
      EXPECT_EQ(q, f.merit);
      EXPECT_EQ(s, f.scale);
      for (int i = 0; i < v.n; ++i) {
        EXPECT_EQ(m.XSH[i], xs[i]);
        EXPECT_EQ(m.YTI[i], yi[i]);
        EXPECT_FLOAT_EQ(m.YFIT[i], (s * yi[i] + std::max(b, 0.0f)) * m.ymax);
      }
    }
  }
}

// The simplex X-ray programs compare a curve that is not normalised on its
// grid and normalise the theory at the measured points in every trial: a
// constant factor on the curve then changes nothing, and the theory of the
// best trial has its maximum 1.
TEST(ShiftSearch, NormalisedInEveryTrial) {
  Grid g;
  std::vector<float> prepared = g.Y;
  int NDIV = 11;
  Protocol none;
  prepareCurve(g.X.data(), prepared.data(), static_cast<int>(g.X.size()), 0.0f, NDIV, 0.0f, none, false);
  EXPECT_EQ(prepared, g.Y) << "no footprint, no divergence, no normalisation: the curve as it was";
  Measured m = measured(3.0f, 0.1f, 0.037f);
  const MeasuredCurve v = m.view();
  const int N = static_cast<int>(g.X.size());
  const CurveFit once = searchShift(g.X.data(), g.Y.data(), N, v, 1.0f, 0.01f, m.XSH.data(), m.YTI.data(),
                                    m.YFIT.data(), true);
  float top = 0;
  for (float y : m.YTI) top = std::max(top, y);
  EXPECT_EQ(top, 1.0f);
  for (float& y : g.Y) y *= 250.0f;
  const CurveFit scaled = searchShift(g.X.data(), g.Y.data(), N, v, 1.0f, 0.01f, m.XSH.data(), m.YTI.data(),
                                      m.YFIT.data(), true);
  EXPECT_EQ(scaled.shift, once.shift);
  EXPECT_NEAR(scaled.merit, once.merit, 1e-4f * once.merit);
  EXPECT_NEAR(scaled.scale, once.scale, 1e-4f * once.scale);
  EXPECT_NEAR(once.shift, 0.037f, 0.003f);
}

TEST(ShiftSearch, StepZeroMakesOneTrialAtShiftZero) {
  Grid g;
  Measured m = measured(2.0f, 0.0f, 0.05f);
  const MeasuredCurve v = m.view();
  const CurveFit f =
      searchShift(g.X.data(), g.Y.data(), 301, v, 2.0f, 0.0f, m.XSH.data(), m.YTI.data(), m.YFIT.data());
  EXPECT_EQ(f.trials, 1);
  EXPECT_EQ(f.shift, 0.0f);
  float s = 0, b = 0, q = 0;
  LININT(g.X.data(), g.Y.data(), v.X, m.YTI.data(), 301, v.n);
  LINFIT(v.Y, m.YTI.data(), v.n, 1, v.n, 2.0f, b, s, q);
  EXPECT_EQ(f.merit, q);
}

// Every trial worse than the one at shift 0 and none within 0.1 % of it: the
// search turns round shift 0 with shrinking steps and ends at the hundredth
// worse trial.
TEST(ShiftSearch, EveryTrialWorseEndsAtTheHundredthWorseTrial) {
  Grid g;
  Measured m = measured(1.0f, 0.0f, 0.0f);
  for (float& y : m.Y) y = y * 3.0f;  // a scale alone: exact at shift 0
  const MeasuredCurve v = m.view();
  const CurveFit f =
      searchShift(g.X.data(), g.Y.data(), 301, v, 0.0f, 0.5f, m.XSH.data(), m.YTI.data(), m.YFIT.data());
  EXPECT_EQ(f.shift, 0.0f);
  // 101 trials (the first and 100 worse ones), and the best one made again
  // because the last trial was not at shift 0.
  EXPECT_EQ(f.trials, 102);
  EXPECT_EQ(m.XSH[0], v.X[0]);
}

// A trial whose merit equals the best merit ends the search; a computed curve
// that is constant over the measured angles gives the same merit at every
// shift.
TEST(ShiftSearch, EqualMeritEndsTheSearch) {
  std::vector<float> X = {0, 10}, Y = {0.5f, 0.5f};
  Measured m;
  m.X = {2, 3, 4, 5};
  m.Y = {0.2f, 0.4f, 0.3f, 0.25f};
  const MeasuredCurve v = m.view();
  const CurveFit f = searchShift(X.data(), Y.data(), 2, v, 0.0f, 0.1f, m.XSH.data(), m.YTI.data(), m.YFIT.data());
  EXPECT_EQ(f.trials, 3);  // 0, 0.1 (equal: the end), shift 0 made again
  EXPECT_EQ(f.shift, 0.0f);
  EXPECT_TRUE(std::isfinite(f.merit));
}

// A curve that gives no finite merit at any shift (all zero: the logarithmic
// fit has no point) still ends its search; the merit is infinite, worse than
// any finite one. The linear fit of a zero curve is the flat background (the
// weighted mean of the measured values) with its finite merit.
TEST(ShiftSearch, NoFiniteMeritEndsWithInfinity) {
  Grid g;
  std::vector<float> zero(g.Y.size(), 0.0f);
  Measured m = measured(1.0f, 0.0f, 0.0f);
  const MeasuredCurve v = m.view();
  for (float J : {0.0f, 2.0f}) {
    const CurveFit f =
        searchShift(g.X.data(), zero.data(), 301, v, J, 0.01f, m.XSH.data(), m.YTI.data(), m.YFIT.data());
    EXPECT_EQ(std::isinf(f.merit), J == 0.0f) << J;
    EXPECT_EQ(f.shift, 0.0f);
    EXPECT_LE(f.trials, 102);
    if (J != 0.0f) {
      EXPECT_EQ(f.scale, 0.0f);
      EXPECT_GT(f.background, 0.0f);
      EXPECT_TRUE(std::isfinite(f.merit));
    }
  }
}

// The fit mode selects the scale and background fit; with a step of 0 the
// merit is that of the selected routine at shift 0.
TEST(ShiftSearch, FitModeTable) {
  Grid g;
  Measured m = measured(2.0f, 0.05f, 0.0f);
  const MeasuredCurve v = m.view();
  std::vector<float> T(v.n);
  LININT(g.X.data(), g.Y.data(), v.X, T.data(), 301, v.n);
  struct Case {
    float J;
    int kind;  // 0 LOGSCALE, 1 LINFIT, 2 AMOEBA2
    float arg;  // weight power or merit mode
  } cases[] = {{10.0f, 2, 0}, {10.99f, 2, 0}, {11.0f, 2, 1}, {12.7f, 2, 2}, {0.0f, 0, 0},
               {0.5f, 1, 0.5f}, {2.0f, 1, 2.0f}, {-1.0f, 1, -1.0f}, {9.9f, 1, 9.9f}};
  for (const Case& c : cases) {
    const CurveFit f =
        searchShift(g.X.data(), g.Y.data(), 301, v, c.J, 0.0f, m.XSH.data(), m.YTI.data(), m.YFIT.data());
    float s = 0, b = 0, q = 0;
    if (c.kind == 0) {
      LOGSCALE(v.Y, T.data(), v.n, 1, v.n, s, q);
    } else if (c.kind == 1) {
      LINFIT(v.Y, T.data(), v.n, 1, v.n, c.arg, b, s, q);
    } else {
      AMOEBA2(v.Y, T.data(), v.n, 1, v.n, static_cast<int>(c.arg), s, b, q);
    }
    EXPECT_EQ(f.merit, q) << c.J;
    EXPECT_EQ(f.scale, s) << c.J;
    EXPECT_EQ(f.background, b) << c.J;
  }
}

namespace {

// Both curves of a run against measured curves made from them.
struct TwoCurves {
  AGRID g;
  int Nstep = 301;
  CURVES c;
  EXPDATA ex;
  RUNOPTS o;
  TwoCurves() {
    o.UT0 = 1.0f;
    o.Ustep = 0.02f;
    o.Nstep = Nstep;
    makeAngleGrid(o, g);
    o.DcorrIniP = o.DcorrIniD = 0.01f;
    o.JFITP = o.JFITD = 1.0f;
    o.FJEPP = 1;
    o.FJEPD = 2;
    o.ANGBEAM = 0;
    Grid gr;
    for (int j = 1; j <= Nstep; ++j) {
      c.YTX(j) = 5 * gr.Y[j - 1];
      c.YRELAY(j) = 0.01f * gr.Y[j - 1] * gr.Y[j - 1];
    }
  }
  void measure(bool prompt, float a, float b) {
    std::vector<float> Y(Nstep);
    for (int j = 1; j <= Nstep; ++j) Y[j - 1] = prompt ? c.YTX(j) : c.YRELAY(j);
    normaliseCurve(Y.data(), Nstep);
    int& n = prompt ? ex.JEXPX : ex.JEXPN;
    n = 40;
    for (int i = 1; i <= n; ++i) {
      const float x = 1.5f + 0.12f * i;
      float y = 0;
      LININT(g.UTM.data(), Y.data(), &x, &y, Nstep, 1);
      (prompt ? ex.XEXPX : ex.XEXPN)(i) = x;
      (prompt ? ex.YEXPX : ex.YEXPD)(i) = (a * y + b) / (a + b);
    }
    (prompt ? ex.YEXPMAXX : ex.YEXPMAXN) = 1000 * (a + b);
    (prompt ? ex.JZ1 : ex.JZ1D) = 1;
    (prompt ? ex.JZ2 : ex.JZ2D) = n;
    (prompt ? o.NSPCEX : o.NSPCEN) = 1;
  }
};

}  // namespace

TEST(Compare, BothCurvesAndTheWeightedTotal) {
  TwoCurves r;
  r.measure(true, 2.0f, 0.1f);
  r.measure(false, 4.0f, 0.2f);
  Protocol none;
  CMPEXP(r.g, r.Nstep, r.c, r.ex, r.o, CompareEcho::None, none);
  EXPECT_NEAR(r.c.AMAXP, 2.0f / 2.1f, 1e-3);
  EXPECT_NEAR(r.c.AFONP, 0.1f / 2.1f, 1e-3);
  EXPECT_NEAR(r.c.AMAXD, 4.0f / 4.2f, 1e-3);
  EXPECT_NEAR(r.c.AFOND, 0.2f / 4.2f, 1e-3);
  EXPECT_NEAR(r.c.AcorS, 0.0f, 1e-3);
  EXPECT_LT(r.c.EPSSP, 1e-3);
  EXPECT_LT(r.c.EPSSD, 1e-3);
  EXPECT_EQ(r.c.EPSSS, 1 * r.c.EPSSP + 2 * r.c.EPSSD);
  // The fitted curves come back in the units of the measured files.
  EXPECT_NEAR(r.c.YFITX(10), r.ex.YEXPX(10) * r.ex.YEXPMAXX, 1e-3 * r.ex.YEXPMAXX);
  EXPECT_NEAR(r.c.YFITD(10), r.ex.YEXPD(10) * r.ex.YEXPMAXN, 1e-3 * r.ex.YEXPMAXN);
  // The computed curves were replaced by their normalised forms.
  float lo = 0, hi = 0;
  MINMAX(r.c.YTX.data(), r.Nstep, lo, hi);
  EXPECT_EQ(hi, 1.0f);
}

// A curve whose experiment is switched off is not compared: merit 0, and it
// does not enter the total.
TEST(Compare, SwitchedOffExperimentIsNotCompared) {
  for (bool prompt : {true, false}) {
    TwoCurves r;
    r.measure(prompt, 2.0f, 0.1f);
    r.c.AcorS = r.c.AcorSD = 5;  // left from an earlier evaluation
    Protocol none;
    CMPEXP(r.g, r.Nstep, r.c, r.ex, r.o, CompareEcho::None, none);
    const float other = prompt ? r.c.EPSSD : r.c.EPSSP;
    EXPECT_EQ(other, 0.0f);
    EXPECT_EQ(prompt ? r.c.AcorSD : r.c.AcorS, 0.0f);
    EXPECT_EQ(r.c.EPSSS, prompt ? r.c.EPSSP : 2 * r.c.EPSSD);
    EXPECT_GT(prompt ? r.c.EPSSP : r.c.EPSSD, 0.0f);
  }
  // FJEPD = 0: the total is the weighted prompt merit alone.
  TwoCurves r;
  r.measure(true, 2.0f, 0.1f);
  r.measure(false, 1.0f, 0.5f);
  r.ex.YEXPD(3) *= 1.5f;
  r.o.FJEPP = 3;
  r.o.FJEPD = 0;
  Protocol none;
  CMPEXP(r.g, r.Nstep, r.c, r.ex, r.o, CompareEcho::None, none);
  EXPECT_GT(r.c.EPSSD, 0.0f);
  EXPECT_EQ(r.c.EPSSS, 3 * r.c.EPSSP);
}

TEST(Compare, ProtocolOfTheFinalCalculation) {
  orvtest::TempDir dir;
  for (CompareEcho e : {CompareEcho::Final, CompareEcho::Pass}) {
    for (bool prompt : {true, false}) {
      TwoCurves r;
      if (prompt) r.measure(true, 2.0f, 0.1f);
      r.measure(false, 4.0f, 0.2f);
      r.o.DIV = 0.05f;
      Protocol pr;
      pr.open((dir / "T.RES").string());
      CMPEXP(r.g, r.Nstep, r.c, r.ex, r.o, e, pr);
      pr.close();
      const std::string p = orvtest::readFile(dir / "T.RES");
      const std::string div = " NSPC,DIV,NDIV=   301 0.05 " + std::to_string(r.o.NDIV) + "\n";
      const bool divLine = e == CompareEcho::Final || prompt;
      EXPECT_EQ(has(p, div), divLine) << p;
      const std::string promptLines = "\n" + Line()
                                                 .A(" JFITP,AMAXP,AFONP,EPSSP= ")
                                                 .F(1.0, 12, 5)
                                                 .F(r.c.AMAXP, 12, 5)
                                                 .F(r.c.AFONP0, 12, 5)
                                                 .F(r.c.EPSSP, 12, 5)
                                                 .str() +
                                      "\n  AcorS= " + fmtG(r.c.AcorS) + "\n";
      EXPECT_EQ(has(p, promptLines), prompt) << p;
      const std::string delayedLines = "\n" + Line()
                                                  .A(" JFITD,AMAXD,AFOND,EPSSD= ")
                                                  .F(1.0, 12, 5)
                                                  .F(r.c.AMAXD, 12, 5)
                                                  .F(r.c.AFOND0, 12, 5)
                                                  .F(r.c.EPSSD, 12, 5)
                                                  .str() +
                                       "\n  AcorSD= " + fmtG(r.c.AcorSD) + "\n\n";
      EXPECT_TRUE(has(p, delayedLines)) << p;
      const std::string tail = "\n  koeff: FJEPP,FJEPD=   1 2\n   EPSSP,EPSSD,EPSSS = " + fmtF(r.c.EPSSP, 15, 8) +
                               fmtF(r.c.EPSSD, 15, 8) + fmtF(r.c.EPSSS, 15, 8) + "\n";
      EXPECT_EQ(p.size() - p.rfind(tail), tail.size()) << p;
    }
  }
}

TEST(Compare, MeritsLine) {
  orvtest::TempDir dir;
  Protocol pr;
  pr.open((dir / "T.RES").string());
  putMerits(pr, 0.125f, 12.5f, std::numeric_limits<float>::infinity());
  putMerits(pr, 1e9f, -0.5f, 0);
  pr.close();
  EXPECT_EQ(orvtest::readFile(dir / "T.RES"),
            "   EPSSP,EPSSD,EPSSS =      0.12500000    12.50000000       Infinity\n"
            "   EPSSP,EPSSD,EPSSS = ***************    -0.50000000     0.00000000\n");
}
