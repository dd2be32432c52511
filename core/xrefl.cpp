#include "core/xrefl.h"

#include <cmath>

#include "core/cmatrix.h"

namespace orv {

namespace {

// The reflection coefficient is a ratio of linear forms in T, so any common
// factor of T, or of the period's matrices, drops out. Matrices that grow
// large (thick layers below the critical angle) are brought back by an exact
// power of two before they can overflow.
inline void rescale(cdouble* M) {
  double m = 0;
  for (int k = 0; k < 4; ++k) m += std::fabs(M[k].real()) + std::fabs(M[k].imag());
  if (m > 0x1p100 && std::isfinite(m)) {
    int e;
    std::frexp(m, &e);
    const double f = std::ldexp(1.0, -e);
    for (int k = 0; k < 4; ++k) M[k] *= f;
  }
}

}  // namespace

float XREFL(double ANGLE, int NNst, int N1Nst, int N2Nst, int NRR, const double* HS,
            const cdouble* CHI) {
  const double s = std::sin(ANGLE);
  const double s2 = s * s;
  // A period that is not inside the stack above the substrate is not repeated.
  const bool periodic = NRR >= 2 && N1Nst >= 1 && N1Nst <= N2Nst && N2Nst <= NNst - 1;

  cdouble T[4] = {1.0, 0.0, 0.0, 1.0};
  cdouble P[4] = {1.0, 0.0, 0.0, 1.0};
  for (int j = 1; j <= NNst - 1; ++j) {
    // exp(i*d*[[0, a], [1, 0]]) = [[cos, i*a*sin/q], [i*sin/q, cos]], q = sqrt(a):
    // the closed form of CMEXP2 for a matrix with zero diagonal.
    const cdouble a = s2 + CHI[j - 1];
    const cdouble q = csqrtp(a);
    const cdouble qd = cmul(q, HS[j - 1]);
    cdouble c, sn;
    if (std::fabs(qd.imag()) <= 300) {
      ccossin(qd, c, sn);
    } else {
      // cos and sin times exp(-|Im q d|), which keeps them in range.
      const double x = qd.real(), y = qd.imag(), r = std::exp(-2 * std::fabs(y));
      const double ch = 0.5 * (1 + r), sh = std::copysign(0.5 * (1 - r), y);
      c = {std::cos(x) * ch, -std::sin(x) * sh};
      sn = {std::sin(x) * ch, std::cos(x) * sh};
    }
    const cdouble si = cmulI(cdiv(sn, q));
    const cdouble E[4] = {c, si, cmul(a, si), c};
    CMMUL2(E, T, T);
    rescale(T);
    if (periodic && j >= N1Nst && j <= N2Nst) {
      CMMUL2(E, P, P);
      rescale(P);
      if (j == N2Nst) {
        // T holds the period once; add the remaining NRR - 1 copies.
        if (NRR == 2) {
          CMMUL2(P, T, T);
          rescale(T);
        } else {
          int K = 0;
          while ((2LL << K) <= NRR - 1) ++K;  // K = floor(log2(NRR - 1))
          const long long rest = NRR - 1 - (1LL << K);
          cdouble B[4];
          CMCOPY2(P, B);
          for (int k = 0; k < K; ++k) {
            CMMUL2(P, P, P);
            rescale(P);
          }
          for (long long k = 0; k < rest; ++k) {
            CMMUL2(B, T, T);
            rescale(T);
          }
          CMMUL2(P, T, T);
        }
      }
    }
  }
  const cdouble k = csqrtp(s2 + CHI[NNst - 1]);
  const cdouble t11 = T[0], t21 = T[1], t12 = T[2], t22 = T[3];
  const cdouble skt21 = cmul(cmul(k, t21), s);
  const cdouble kt22 = cmul(k, t22);
  const cdouble st11 = cmul(t11, s);
  const cdouble r = cdiv(skt21 + kt22 - st11 - t12, skt21 - kt22 - st11 + t12);
  return static_cast<float>(cabs2(r));
}

}  // namespace orv
