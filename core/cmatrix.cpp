#include "core/cmatrix.h"

#include <cstdio>

namespace orv {

void degenerateMatrix() { std::puts(" DEGENERATED MATRIX!"); }

void CMEXP2(const cdouble* M, double t, cdouble* E) {
  const cdouble d = 0.5 * (M[0] - M[3]);
  CMEXP2Q(M, csqrtp(cmul(d, d) + cmul(M[2], M[1])), t, E);
}

void CMEXP2Q(const cdouble* M, cdouble q, double t, cdouble* E) {
  const cdouble m11 = M[0], m21 = M[1], m12 = M[2], m22 = M[3];
  const cdouble tau = 0.5 * (m11 + m22);
  const cdouble d = 0.5 * (m11 - m22);
  const cdouble qt = cmul(q, t);
  cdouble ec, es;  // exp(i t tau) * cos(q t) and exp(i t tau) * i sin(q t)/q
  if (std::fabs(qt.imag()) <= 300) {
    const cdouble e0 = cexpi(cmul(tau, t));
    cdouble c, sn;
    ccossin(qt, c, sn);
    ec = cmul(e0, c);
    es = cmul(e0, cmulI(cdiv(sn, q)));
  } else {
    // cos(q t) and sin(q t) alone would overflow (a thick layer whose two
    // modes differ strongly in absorption); the exponentials of the two
    // eigenvalues tau +- q stay in range and there is no cancellation here.
    const cdouble e1 = cexpi(cmul(tau + q, t)), e2 = cexpi(cmul(tau - q, t));
    ec = 0.5 * (e1 + e2);
    es = cdiv(e1 - e2, 2.0 * q);
  }
  const cdouble ds = cmul(d, es);
  E[0] = ec + ds;
  E[3] = ec - ds;
  E[2] = cmul(m12, es);
  E[1] = cmul(m21, es);
}

void CMMUL4(const cdouble* A, const cdouble* B, cdouble* C) {
  cdouble T[16];
  for (int j = 0; j < 4; ++j) {
    for (int i = 0; i < 4; ++i) {
      cdouble s = cmul(A[i], B[4 * j]);
      for (int k = 1; k < 4; ++k) s += cmul(A[4 * k + i], B[4 * j + k]);
      T[4 * j + i] = s;
    }
  }
  for (int k = 0; k < 16; ++k) C[k] = T[k];
}

void CMMULN(const cdouble* A, const cdouble* B, cdouble* C, int N) {
  for (int j = 0; j < N; ++j) {
    for (int i = 0; i < N; ++i) {
      cdouble& c = C[j * N + i];
      c = 0;
      for (int k = 0; k < N; ++k) c += cmul(A[k * N + i], B[j * N + k]);
    }
  }
}

}  // namespace orv
