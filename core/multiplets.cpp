/*
 * Scales multiplet densities to layer and area totals, checks beforehand that the sums fit in
 * single precision, and smooths density profiles over depth. NORMV changes V and S in place in a
 * fixed order: clamp, optional layer or area rescaling, weights, then scaling against HKMAX.
 * densitySumBeyondSingle repeats the clamping and summing on a private copy, sharing areas() with
 * NORMV so that both round alike. The two smoothing entry points differ only in the column range
 * they hand to smoothColumns.
 */
#include "core/multiplets.h"

#include <algorithm>
#include <cmath>

namespace orv {

namespace {

// Thickness-weighted areas of multiplets 1..NM, the repeated block counted NR
// times; sums in single precision.
template <int NMAX>
void areas(int NL, int NM, int N1, int N2, int NR, const F1<double, NMAX>& D,
           const F2<float, MAXMULT, NMAX>& V, F1<float, MAXMULT>& A) {
  for (int K = 1; K <= NM; ++K) {
    float a = 0;
    for (int N = 1; N <= NL; ++N) {
      const double weight = (N >= N1 && N <= N2) ? NR : 1;
      // The product is formed in double, but the running sum is rounded to float at each layer, so
      // the layer order affects the result.
      a = static_cast<float>(a + V(K, N) * D(N) * weight);
    }
    A(K) = a;
  }
}

// S(K) = A(K)/total when the total is not 0.
void weightsFromAreas(int NM, const F1<float, MAXMULT>& A, F1<float, MAXMULT>& S) {
  float total = 0;
  for (int K = 1; K <= NM; ++K) total += A(K);
  if (total != 0)
    for (int K = 1; K <= NM; ++K) S(K) = A(K) / total;
}

}  // namespace

template <int NMAX>
void NORMV(int ISQ, int INORM, float HKMAX, int NNN, int NL, int NM, int N1, int N2, int NR,
           const F1<double, NMAX>& D, F1<float, MAXMULT>& S, F2<float, MAXMULT, NMAX>& V,
           const F1<float, MAXLAY>& HKS) {
  for (int N = 1; N <= NL; ++N)
    for (int K = 1; K <= NM; ++K)
      if (V(K, N) < 0) V(K, N) = 0;

  bool nuclei = false;
  for (int N = 1; N <= NNN; ++N) nuclei = nuclei || HKS(N) > 0;
  if (!nuclei) return;

  auto layerTotal = [&](int N) {
    float t = 0;
    for (int K = 1; K <= NM; ++K) t += V(K, N);
    return t;
  };

  // A layer whose total is 0 has no proportions to scale and stays at 0.
  if (ISQ >= 2) {
    for (int N = 1; N <= NL; ++N) {
      const float t = layerTotal(N);
      if (t > 0) {
        const float f = HKS(N) / t;
        for (int K = 1; K <= NM; ++K) V(K, N) *= f;
      }
    }
  }

  if (ISQ == 0) {
    float first = 0;
    for (int N = 1; N <= NL; ++N) first += V(1, N);
    // Multiplet 1 is the reference for the targets below; without density in it, S and the HKMAX
    // scaling are skipped too.
    if (first == 0) return;
  }

  F1<float, MAXMULT> A;
  areas(NL, NM, N1, N2, NR, D, V, A);
  if (ISQ == 0 && S(1) != 0) {
    const float A1 = A(1);
    for (int K = 1; K <= NM; ++K) {
      // With S = 0.5, 0.25 and A = 10, 20 the second target is 5, so its densities are multiplied
      // by 0.25; multiplet 1 keeps its area.
      const float target = S(K) / S(1) * A1;
      if (A(K) != 0) {
        const float f = target / A(K);
        for (int N = 1; N <= NL; ++N) V(K, N) *= f;
      }
      // Stored even when A(K) was 0, so a multiplet without density keeps its requested share in
      // S.
      A(K) = target;
    }
  }
  // Uniform scaling further down leaves area ratios unchanged, so S is final here except for INORM
  // 4, which scales layers unequally.
  weightsFromAreas(NM, A, S);

  float Tmax = 0;
  for (int N = 1; N <= NL; ++N) Tmax = std::max(Tmax, layerTotal(N));

  if (INORM == 3) return;
  if (INORM == 2 && Tmax < HKMAX) return;
  if (INORM == 4) {
    for (int N = 1; N <= NL; ++N) {
      const float t = layerTotal(N);
      if (t > HKMAX) {
        const float f = HKMAX / t;
        for (int K = 1; K <= NM; ++K) V(K, N) *= f;
      }
    }
    areas(NL, NM, N1, N2, NR, D, V, A);
    weightsFromAreas(NM, A, S);
    return;
  }
  if (Tmax > 0) {
    const float f = HKMAX / Tmax;
    for (int N = 1; N <= NL; ++N)
      for (int K = 1; K <= NM; ++K) V(K, N) *= f;
  }
}

// The template body is visible only here, so a further array size needs its own instantiation.
template void NORMV<MAXLAY>(int, int, float, int, int, int, int, int, int, const F1<double, MAXLAY>&,
                            F1<float, MAXMULT>&, F2<float, MAXMULT, MAXLAY>&, const F1<float, MAXLAY>&);
template void NORMV<MAXSUB>(int, int, float, int, int, int, int, int, int, const F1<double, MAXSUB>&,
                            F1<float, MAXMULT>&, F2<float, MAXMULT, MAXSUB>&, const F1<float, MAXLAY>&);

DensitySum densitySumBeyondSingle(int NL, int NM, int N1, int N2, int NR, const F1<double, MAXLAY>& D,
                                  const F2<float, MAXMULT, MAXLAY>& V) {
  F2<float, MAXMULT, MAXLAY> W;
  // The argument order matters: std::max returns its first argument when that is NaN, so a NaN
  // density survives and is caught as a non-finite layer total.
  for (int N = 1; N <= NL; ++N)
    for (int K = 1; K <= NM; ++K) W(K, N) = std::max(V(K, N), 0.0f);

  for (int N = 1; N <= NL; ++N) {
    float t = 0;
    for (int K = 1; K <= NM; ++K) t += W(K, N);
    if (!std::isfinite(t)) return {DensitySum::LayerTotal, 0, N};
  }

  // The layer with the largest term of multiplets K1..K2.
  auto largestTerm = [&](int K1, int K2) {
    int at = 1;
    // Starting below zero lets a zero term win; ties keep the first layer found.
    double largest = -1;
    for (int K = K1; K <= K2; ++K)
      for (int N = 1; N <= NL; ++N)
        if (W(K, N) * D(N) > largest) {
          largest = W(K, N) * D(N);
          at = N;
        }
    return at;
  };
  F1<float, MAXMULT> A;
  areas(NL, NM, N1, N2, NR, D, W, A);
  float total = 0;
  for (int K = 1; K <= NM; ++K) {
    // Checked before adding, so a non-finite total further down can only come from adding finite
    // areas.
    if (!std::isfinite(A(K))) return {DensitySum::Area, K, largestTerm(K, K)};
    total += A(K);
  }
  if (!std::isfinite(total)) return {DensitySum::AllAreas, 0, largestTerm(1, NM)};
  return {};
}

namespace {

// Gaussian regularisation of columns kFirst..kLast (see IFSMOOTH1).
void smoothColumns(int NL, int N1, int N2, int M, int kFirst, int kLast, const F1<double, MAXLAY>& D,
                   F2<float, MAXMULT, MAXLAY>& V, float SIG) {
  const float twoSig2 = 2.0f * SIG * SIG;
  auto g = [&](float x) { return std::exp(-x * x / twoSig2); };

  // Mid-depths of the layers.
  F1<float, MAXLAY> z, W;
  z(1) = static_cast<float>(D(1) / 2);
  for (int i = 1; i < NL; ++i) z(i + 1) = static_cast<float>(z(i) + D(i) / 2 + D(i + 1) / 2);
  for (int i = 1; i <= NL; ++i) {
    // The j = i term contributes 1, so W(i) cannot be 0, and dividing by it keeps a constant
    // profile constant.
    float w = 0;
    for (int j = 1; j <= NL; ++j) w += g(z(i) - z(j));
    W(i) = w;
  }

  // Results go to U because each layer must read its neighbours' unsmoothed densities; V is
  // overwritten only at the end.
  F2<float, MAXMULT, MAXLAY> U;
  for (int k = kFirst; k <= kLast; ++k)
    for (int i = 1; i <= NL; ++i) {
      float s = 0;
      for (int j = 1; j <= NL; ++j) s += g(z(j) - z(i)) * V(k, j);
      U(k, i) = s / W(i);
    }

  // The repeated block, periodically: the block extended by its last M layers
  // above and its first M layers below, each block layer averaged over the
  // window of 2M+1 points around it.
  const int L = N2 - N1;
  // Replaces the plain smoothing of the block layers computed above.
  if (N1 >= 1 && N2 <= NL && L >= 0) {
    // At most one block length is added per side, which keeps indices inside the block and npts
    // within 3 * MAXLAY.
    const int m = std::clamp(M, 0, L + 1);
    const int npts = 2 * m + L + 1;
    F1<int, 3 * MAXLAY> lay;
    // For N1 = 3, N2 = 5, m = 1 the sequence is 5, 3, 4, 5, 3.
    for (int t = 1; t <= npts; ++t) {
      if (t <= m) lay(t) = N2 - m + t;
      else if (t <= m + L + 1) lay(t) = N1 + t - m - 1;
      else lay(t) = N1 + t - m - L - 2;
    }
    F1<float, 3 * MAXLAY> zp;
    zp(1) = static_cast<float>(D(lay(1)) / 2);
    for (int t = 2; t <= npts; ++t)
      zp(t) = static_cast<float>(zp(t - 1) + D(lay(t - 1)) / 2 + D(lay(t)) / 2);
    for (int k = kFirst; k <= kLast; ++k)
      for (int i = 1; i <= L + 1; ++i) {
        float num = 0, den = 0;
        // Block layer i sits at position m + i, the window's centre at s = m, where the weight is
        // 1, so den is never 0.
        for (int s = 0; s <= 2 * m; ++s) {
          const float gw = g(zp(m + i) - zp(i + s));
          num += gw * V(k, lay(i + s));
          den += gw;
        }
        U(k, N1 + i - 1) = num / den;
      }
  }

  for (int k = kFirst; k <= kLast; ++k)
    for (int i = 1; i <= NL; ++i) V(k, i) = U(k, i);
}

}  // namespace

void IFSMOOTH1(int NL, int N1, int N2, int M, int K, const F1<double, MAXLAY>& D,
               F2<float, MAXMULT, MAXLAY>& V, float SIG) {
  smoothColumns(NL, N1, N2, M, K, K, D, V, SIG);
}

void IFSMOOTH(int NL, int N1, int N2, int M, int NM, const F1<double, MAXLAY>& D,
              F2<float, MAXMULT, MAXLAY>& V, float SIG) {
  smoothColumns(NL, N1, N2, M, 1, NM, D, V, SIG);
}

}  // namespace orv
