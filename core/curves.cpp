#include "core/curves.h"

#include <cmath>

#include "core/farray.h"

namespace orv {

namespace {

// Work storage of GAUSS: the weights, and the regular grid with the curve
// interpolated onto it and its average.
F1<float, GAUSS_MAXW> gWeight;
F1<float, GAUSS_MAXG> gGridX;
F1<float, GAUSS_MAXG> gGridY;
F1<float, GAUSS_MAXG> gGridAvg;

}  // namespace

void GAUSS(const float* X, float* Y, int N, float DIV, int& NDIV, Protocol& prot) {
  if (N < 2) return;
  DIV = std::fabs(DIV);
  if (!(DIV > 0.0f)) return;  // no divergence (or not a number): nothing to average
  const float span = X[1] - X[0];
  if (!(span > 0.0f)) return;  // abscissae must ascend

  // Sampling step of the Gaussian: NDIV points over +-2 DIV, but never coarser
  // than the curve itself (a coarse sampling would skip curve points).
  float step = NDIV > 1 ? 4.0f * DIV / static_cast<float>(NDIV - 1) : INFINITY;
  if (step > span) {
    step = span;
    const float r = 4.0f * DIV / span;
    NDIV = r < 1.0e6f ? static_cast<int>(r) + 1 : 1000001;
  }
  if (NDIV > GAUSS_MAXW) {
    prot.put(" !!!!  overflow points in GAUSS averaging!");
    NDIV = GAUSS_MAXW;
    step = 4.0f * DIV / static_cast<float>(GAUSS_MAXW - 1);
  }

  // The regular grid runs from X(1) to X(N). When GAUSS_MAXG points of this
  // step end before X(N), the step widens to the finest that covers the curve
  // with a whole number of steps over 4 DIV, so the weights still span +-2 DIV
  // (a divergence narrower than that step leaves one weight).
  const float xLast = X[N - 1];
  const float reach = static_cast<float>(GAUSS_MAXG - 1) * step + X[0];
  if (reach < xLast) {
    prot.ff(" Gauss aaveraging over the beam div                     JFIN,XL(JFIN)<X(MM) !", GAUSS_MAXG,
            reach, xLast);
    const float finest = (xLast - X[0]) / static_cast<float>(GAUSS_MAXG - 1);
    // Fewer intervals than NDIV - 1, since the step grows; one fewer where
    // rounding leaves the grid a hair short of X(N).
    int intervals = static_cast<int>(4.0f * DIV / finest);
    while (intervals >= 1 &&
           static_cast<float>(GAUSS_MAXG - 1) * (4.0f * DIV / static_cast<float>(intervals)) + X[0] < xLast)
      --intervals;
    if (intervals >= 1) {
      NDIV = intervals + 1;
      step = 4.0f * DIV / static_cast<float>(intervals);
    } else {
      NDIV = 1;
      step = finest;
    }
  }
  const int half = (NDIV - 1) / 2;

  float sum = 0.0f;
  for (int m = 1; m <= NDIV; ++m) {
    const float x = static_cast<float>(m - 1 - half) * step;
    gWeight(m) = std::exp(-(x * x) / (2.0f * (DIV * DIV)));
    sum += gWeight(m);
  }

  int G = 0;
  for (int j = 1; j <= GAUSS_MAXG; ++j) {
    const float g = static_cast<float>(j - 1) * step + X[0];
    if (g > xLast) break;
    gGridX(j) = g;
    G = j;
  }
  if (G < 2) return;

  LININT(X, Y, gGridX.data(), gGridY.data(), N, G);

  // A point is averaged only when its whole window lies on the grid; the
  // points near the ends keep their interpolated values.
  const float* c = gGridY.data();
  for (int j = 1; j <= G; ++j) {
    const int first = j - half;  // grid index of weight 1
    if (first >= 1 && first + NDIV - 1 <= G) {
      float a = 0.0f;
      const float* cw = c + (first - 1);
      for (int m = 1; m <= NDIV; ++m) a += cw[m - 1] * gWeight(m) / sum;
      gGridAvg(j) = a;
    } else {
      gGridAvg(j) = c[j - 1];
    }
  }

  LININT(gGridX.data(), gGridAvg.data(), X, Y, G, N);
}

void LININT(const float* XT, const float* YT, const float* X, float* Y, int NT, int N) {
  if (NT < 2) {
    const float v = NT == 1 ? YT[0] : 0.0f;
    for (int i = 0; i < N; ++i) Y[i] = v;
    return;
  }
  int k1 = 1, k2 = 2;
  for (int i = 0; i < N; ++i) {
    const float x = X[i];
    do {
      if (XT[k2 - 1] < x) k1 = k2;
      if (k1 == NT) k1 = NT - 1;
      k2 = k1 + 1;
    } while (k2 != NT && XT[k2 - 1] < x);
    const float x1 = XT[k1 - 1], y1 = YT[k1 - 1];
    Y[i] = y1 + (YT[k2 - 1] - y1) * (x - x1) / (XT[k2 - 1] - x1);
  }
}

void MINMAX(const float* A, int N, float& VMIN, float& VMAX) {
  VMIN = A[0];
  VMAX = A[0];
  for (int i = 0; i < N; ++i) {
    if (A[i] < VMIN) VMIN = A[i];
    if (A[i] > VMAX) VMAX = A[i];
  }
}

}  // namespace orv
