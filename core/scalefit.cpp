#include "core/scalefit.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <limits>

namespace orv {

namespace {

// Points of a fit whose weights are kept (the longest measured curve).
constexpr int MAXFITPOINTS = 3500;

// The weighted least squares of LINFIT with the weights E^P and the
// chi-square in the type W; the other sums are double in both.
template <class W>
void linfitIn(const float* E, const float* T, int I1, int I2, float P, float& B, float& A, float& Q) {
  // The weights of the points used, kept for the chi-square: E^P is the
  // dearest part of a fit that runs at every trial shift of every evaluation.
  W weight[MAXFITPOINTS];
  const bool keep = I2 - I1 + 1 <= MAXFITPOINTS;
  double s0 = 0, se = 0, st = 0, stt = 0, ste = 0;
  int used = 0;
  bool flat = true;  // the model has one value at every point used
  float t1 = 0;
  for (int i = I1; i <= I2; ++i) {
    const float e = E[i - 1];
    if (!(e > 0.0f)) continue;  // the weight E^P needs a positive measured value
    const float t = T[i - 1];
    if (used++ == 0) t1 = t;
    flat = flat && t == t1;
    const W w = std::pow(static_cast<W>(e), static_cast<W>(P));
    if (keep) weight[i - I1] = w;
    s0 += 1.0 / w;
    se += e / w;
    st += t / w;
    stt += static_cast<double>(t) * t / w;
    ste += static_cast<double>(t) * e / w;
  }
  const double det = s0 * stt - st * st;
  A = static_cast<float>((s0 * ste - se * st) / det);
  B = static_cast<float>((stt * se - ste * st) / det);
  if (flat && used > 0) {
    // A model without structure (no resonant absorption) fixes no scale: the
    // background alone, the weighted mean of the measured values.
    A = 0.0f;
    B = static_cast<float>(se / s0);
  } else if (B < 0.0f) {
    B = 0.0f;
    A = static_cast<float>(ste / stt);
  }
  W chi2 = 0;
  for (int i = I1; i <= I2; ++i) {
    const float e = E[i - 1];
    if (!(e > 0.0f)) continue;
    const W w = keep ? weight[i - I1] : std::pow(static_cast<W>(e), static_cast<W>(P));
    const float r = A * T[i - 1] + B - e;
    chi2 += static_cast<W>(r) * r / w;
  }
  Q = static_cast<float>(std::sqrt(chi2 / static_cast<W>(std::sqrt(s0))));
}

}  // namespace

void LINFIT(const float* E, const float* T, int /*N*/, int I1, int I2, float P, float& B, float& A,
            float& Q) {
  linfitIn<float>(E, T, I1, I2, P, B, A, Q);
  // A large weight power on small measured values (E^9.99 of a count 1e-5 of
  // the maximum) takes the weights or the chi-square beyond single
  // precision: the same fit in double precision then.
  if (!(std::isfinite(A) && std::isfinite(B) && std::isfinite(Q))) linfitIn<double>(E, T, I1, I2, P, B, A, Q);
}

int pointBeyondWeightRange(const float* E, int I1, int I2, float P) {
  double s0 = 0;  // the sum of the weights; an E^P of 0 makes it infinite
  double w1 = 0, w2 = 0;  // the largest weight and the next
  int smallest = 0;
  for (int i = I1; i <= I2; ++i) {
    const float e = E[i - 1];
    if (!(e > 0.0f)) continue;  // left out of the fit
    if (smallest == 0 || e < E[smallest - 1]) smallest = i;
    // A power below 0 may make E^P infinite: that point's weight is 0.
    const double w = 1.0 / std::pow(static_cast<double>(e), static_cast<double>(P));
    s0 += w;
    if (w > w1) {
      w2 = w1;
      w1 = w;
    } else if (w > w2) {
      w2 = w;
    }
  }
  if (smallest == 0) return 0;
  return std::isfinite(s0 * s0) && w2 >= DBL_EPSILON * w1 ? 0 : smallest;
}

namespace {

// Decimal logarithm of the ratio E/T at one point.
inline double logRatio(float e, float t) {
  return std::log10(static_cast<double>(e)) - static_cast<double>(std::log10(t));
}

}  // namespace

void LOGSCALE(const float* E, const float* T, int /*N*/, int I1, int I2, float& SCALE,
              float& VAR) {
  int n = 0;
  double sum = 0;
  for (int i = I1; i <= I2; ++i) {
    const float e = E[i - 1], t = T[i - 1];
    if (!(e > 0.0f) || !(t > 0.0f)) continue;  // a logarithm needs positive values
    sum += logRatio(e, t);
    ++n;
  }
  const double mu = sum / n;
  float var = 0.0f;
  for (int i = I1; i <= I2; ++i) {
    const float e = E[i - 1], t = T[i - 1];
    if (!(e > 0.0f) || !(t > 0.0f)) continue;
    const float d = static_cast<float>(logRatio(e, t) - mu);
    var += d * d;
  }
  VAR = var / static_cast<float>(n);
  // 10^mu with ln 10 as the single-precision constant.
  SCALE = static_cast<float>(std::exp(mu * static_cast<double>(2.3025851f)));
}

namespace {
bool meritModeNoticed = false;  // the undefined-mode notice has been given
}  // namespace

void resetMeritModeNotice() { meritModeNoticed = false; }

void MERIT2(const float* E, const float* T, int /*N*/, int I1, int I2, int MODE,
            const double PV[2], double& F) {
  if (MODE < 1 || MODE > 3) {
    if (!meritModeNoticed) {
      meritModeNoticed = true;
      std::printf(" Merit mode %d is not defined; the merit of mode 1 is used.\n", MODE);
      std::fflush(stdout);
    }
    MODE = 1;
  }
  const double s = PV[0];
  const double b = PV[1] < 0 ? 0.0 : PV[1];
  float s1 = 0.0f, s2 = 0.0f, s3 = 0.0f;
  for (int i = I1; i <= I2; ++i) {
    const float e = E[i - 1];
    const float m = static_cast<float>(s * T[i - 1] + b);
    const float d = m - e;
    const float r = 1.0f - 2.0f * m / (e + m);
    s1 += d * d;
    s2 += e * e;
    s3 += r * r;
  }
  const float rootN = std::sqrt(static_cast<float>(I2 - I1 + 1));
  float f = 0.0f;
  switch (MODE) {
    case 1: f = std::sqrt(s1 / s2) + std::sqrt(s3) / rootN; break;
    case 2: f = std::sqrt(s1 / s2); break;
    default: f = std::sqrt(s3) / rootN; break;
  }
  F = f;
}

namespace {

// True when every vertex lies within single-precision resolution of the best
// one, measured on the size of the best vertex.
inline bool collapsed(const double (*v)[2], int ilo) {
  const double tol = FLT_EPSILON * (std::fabs(v[ilo][0]) + std::fabs(v[ilo][1]));
  for (int i = 0; i < 3; ++i)
    if (std::fabs(v[i][0] - v[ilo][0]) > tol || std::fabs(v[i][1] - v[ilo][1]) > tol) return false;
  return true;
}

}  // namespace

void SIMPLEX2(const std::function<float(const double*)>& merit, double PV[2], double& F) {
  constexpr int ITMAX = 500;
  constexpr float FTOL = 1.0e-4f;
  double V[3][2];  // vertices (scale, background)
  double Y[3];     // their merits

  V[0][0] = 1.0;
  V[0][1] = 0.0;
  V[1][0] = 0.5;
  V[1][1] = 0.5;
  V[2][0] = 1.1f;
  V[2][1] = -0.1f;
  // The best point evaluated: the search may pass over a point better than
  // the vertices it keeps (a reflection dropped for an expansion).
  double best[2] = {0, 0};
  double ybest = std::numeric_limits<double>::infinity();
  auto evaluate = [&](const double* p) {
    const float y = merit(p);
    if (y < ybest) {
      ybest = y;
      best[0] = p[0];
      best[1] = p[1];
    }
    return y;
  };
  for (int k = 0; k < 3; ++k) Y[k] = evaluate(V[k]);

  int ilo = 0, ihi = 0, inhi = 0;
  for (int iter = 0;; ++iter) {
    if (Y[0] > Y[1]) {
      ihi = 0;
      inhi = 1;
    } else {
      ihi = 1;
      inhi = 0;
    }
    ilo = 0;
    for (int i = 0; i < 3; ++i) {
      if (Y[i] < Y[ilo]) ilo = i;
      if (Y[i] > Y[ihi]) {
        inhi = ihi;
        ihi = i;
      } else if (Y[i] > Y[inhi] && i != ihi) {
        inhi = i;
      }
    }
    const float yhi = static_cast<float>(Y[ihi]), ylo = static_cast<float>(Y[ilo]);
    if (2.0f * std::fabs(yhi - ylo) / (std::fabs(yhi) + std::fabs(ylo)) < FTOL) break;
    // Vertices that agree to single precision give the result already. Near a
    // perfect fit (best merit 0) the relative spread of the merits never
    // becomes small, as the other merits stay at the rounding level or are 0
    // as well (0/0).
    if (collapsed(V, ilo)) break;
    if (iter >= ITMAX) {
      // "ITER_iteramations" is the message as users know it; spelt so on purpose.
      std::printf("Amoeba exceeding maximum ITER_iteramations.\n");
      std::fflush(stdout);
      break;
    }

    double c[2];
    for (int d = 0; d < 2; ++d) {
      double s = 0;
      for (int i = 0; i < 3; ++i)
        if (i != ihi) s += V[i][d];
      c[d] = s / 2;
    }
    double r[2] = {2 * c[0] - V[ihi][0], 2 * c[1] - V[ihi][1]};
    const float yr = evaluate(r);
    if (yr <= static_cast<float>(Y[ilo])) {
      double x[2] = {2 * r[0] - c[0], 2 * r[1] - c[1]};
      const float yx = evaluate(x);
      const double* take = yx < static_cast<float>(Y[ilo]) ? x : r;
      V[ihi][0] = take[0];
      V[ihi][1] = take[1];
      Y[ihi] = take == x ? yx : yr;
    } else if (yr < static_cast<float>(Y[inhi])) {
      V[ihi][0] = r[0];
      V[ihi][1] = r[1];
      Y[ihi] = yr;
    } else {
      if (yr < static_cast<float>(Y[ihi])) {
        V[ihi][0] = r[0];
        V[ihi][1] = r[1];
        Y[ihi] = yr;
      }
      double cc[2] = {(V[ihi][0] + c[0]) / 2, (V[ihi][1] + c[1]) / 2};
      const float yc = evaluate(cc);
      if (yc >= static_cast<float>(Y[ihi])) {
        for (int i = 0; i < 3; ++i) {
          if (i == ilo) continue;
          V[i][0] = (V[i][0] + V[ilo][0]) / 2;
          V[i][1] = (V[i][1] + V[ilo][1]) / 2;
          Y[i] = evaluate(V[i]);
        }
      } else {
        V[ihi][0] = cc[0];
        V[ihi][1] = cc[1];
        Y[ihi] = yc;
      }
    }
  }
  const bool better = ybest < Y[ilo];
  PV[0] = better ? best[0] : V[ilo][0];
  PV[1] = better ? best[1] : V[ilo][1];
  F = better ? ybest : Y[ilo];
}

void AMOEBA2(const float* E, const float* T, int N, int I1, int I2, int MODE, float& SCALE,
             float& BKG, float& MERIT) {
  // One reference in the merit keeps it within the function object, with no
  // allocation in a search that runs at every trial shift.
  const struct {
    const float *E, *T;
    int N, I1, I2, MODE;
  } curve{E, T, N, I1, I2, MODE};
  double PV[2], F;
  SIMPLEX2(
      [&curve](const double* p) {
        double f;
        MERIT2(curve.E, curve.T, curve.N, curve.I1, curve.I2, curve.MODE, p, f);
        return static_cast<float>(f);
      },
      PV, F);
  SCALE = static_cast<float>(PV[0]);
  const float b = static_cast<float>(PV[1]);
  BKG = b < 0.0f ? 0.0f : b;
  MERIT = static_cast<float>(F);
}

FitKind fitKind(float J) {
  if (J >= 10.0f) return FitKind::Simplex;
  if (J == 0.0f) return FitKind::Log;
  return FitKind::Linear;
}

int simplexMode(float J) {
  const float m = J - 10.0f;
  // Truncation toward zero; a value beyond any defined mode stays beyond them.
  return m < 1.0e6f ? static_cast<int>(m) : 1000000;
}

void FITSCALE(float J, const float* E, const float* T, int N, int I1, int I2, float& SCALE,
              float& BKG, float& MERIT) {
  switch (fitKind(J)) {
    case FitKind::Simplex:
      AMOEBA2(E, T, N, I1, I2, simplexMode(J), SCALE, BKG, MERIT);
      break;
    case FitKind::Log:
      BKG = 0.0f;
      LOGSCALE(E, T, N, I1, I2, SCALE, MERIT);
      break;
    case FitKind::Linear:
      LINFIT(E, T, N, I1, I2, J, BKG, SCALE, MERIT);
      break;
  }
}

}  // namespace orv
