#include "core/layer4.h"

#include <cstdio>

#include "core/cmatrix.h"

namespace orv {

namespace {

inline int ix(int i, int j) { return (j - 1) * 4 + (i - 1); }  // 4x4 element (i, j)

// C = X * (A - lam*I) for the coefficient matrix A of a sublayer; X dense.
// The terms skipped are the products with the zero elements of A - lam*I, and
// the remaining ones are added in the order of the full product, so the result
// is the one CMMUL4 would give.
void mulShifted(const cdouble* X, const cdouble* chi, double s2, cdouble lam, cdouble* C) {
  const cdouble a21 = chi[1], a24 = s2 + chi[0], a31 = s2 + chi[3], a34 = chi[2];
  const cdouble ml = -lam;
  cdouble T[16];
  for (int i = 1; i <= 4; ++i) {
    const cdouble x1 = X[ix(i, 1)], x2 = X[ix(i, 2)], x3 = X[ix(i, 3)], x4 = X[ix(i, 4)];
    T[ix(i, 1)] = cmul(x1, ml) + cmul(x2, a21) + cmul(x3, a31);
    T[ix(i, 2)] = cmul(x2, ml) + x4;
    T[ix(i, 3)] = x1 + cmul(x3, ml);
    T[ix(i, 4)] = cmul(x2, a24) + cmul(x3, a34) + cmul(x4, ml);
  }
  for (int k = 0; k < 16; ++k) C[k] = T[k];
}

void shifted(const cdouble* chi, double s2, cdouble lam, cdouble* B) {
  for (int k = 0; k < 16; ++k) B[k] = 0;
  B[ix(1, 3)] = 1;
  B[ix(4, 2)] = 1;
  B[ix(2, 1)] = chi[1];
  B[ix(2, 4)] = s2 + chi[0];
  B[ix(3, 1)] = s2 + chi[3];
  B[ix(3, 4)] = chi[2];
  for (int i = 1; i <= 4; ++i) B[ix(i, i)] -= lam;
}

// Sylvester's sum M = sum_j exp(i t lam_j) P_j / D_j, with P_j the product of
// (A - lam_k I) over k != j in increasing k, formed by `product`.
template <class Product>
void sylvester(const cdouble* EIG, double t, cdouble* M, Product&& product) {
  cdouble acc[16] = {};
  for (int j = 0; j < 4; ++j) {
    int k[3], n = 0;
    for (int m = 0; m < 4; ++m)
      if (m != j) k[n++] = m;
    const cdouble D = cmul(cmul(EIG[j] - EIG[k[0]], EIG[j] - EIG[k[1]]), EIG[j] - EIG[k[2]]);
    if (D.real() == 0 && D.imag() == 0) std::puts(" DEGENERATED MATRIX!");
    cdouble P[16];
    product(EIG[k[0]], EIG[k[1]], EIG[k[2]], P);
    const cdouble w = cdiv(cexpi(cmul(EIG[j], t)), D);
    for (int m = 0; m < 16; ++m) acc[m] += cmul(w, P[m]);
  }
  for (int m = 0; m < 16; ++m) M[m] = acc[m];
}

}  // namespace

void LAYM4ISO(const cdouble* A, double d, cdouble* M) {
  const cdouble q = csqrtp(A[ix(2, 4)]);
  cdouble c, s;
  ccossin(cmul(q, d), c, s);
  for (int k = 0; k < 16; ++k) M[k] = 0;
  for (int k = 1; k <= 4; ++k) M[ix(k, k)] = c;
  const cdouble sq = cmulI(cdiv(s, q)), sm = cmulI(cmul(s, q));
  M[ix(1, 3)] = sq;
  M[ix(4, 2)] = sq;
  M[ix(3, 1)] = sm;
  M[ix(2, 4)] = sm;
}

void CMEXP4S(const cdouble* A, const cdouble* EIG, double t, cdouble* M) {
  sylvester(EIG, t, M, [&](cdouble l1, cdouble l2, cdouble l3, cdouble* P) {
    cdouble B1[16], B2[16], B3[16];
    for (int m = 0; m < 16; ++m) B1[m] = B2[m] = B3[m] = A[m];
    for (int i = 1; i <= 4; ++i) {
      B1[ix(i, i)] -= l1;
      B2[ix(i, i)] -= l2;
      B3[ix(i, i)] -= l3;
    }
    CMMUL4(B1, B2, P);
    CMMUL4(P, B3, P);
  });
}

void LAYEXP4(const cdouble* chi, double s2, const cdouble* EIG, double t, cdouble* M) {
  sylvester(EIG, t, M, [&](cdouble l1, cdouble l2, cdouble l3, cdouble* P) {
    cdouble B1[16];
    shifted(chi, s2, l1, B1);
    mulShifted(B1, chi, s2, l2, P);
    mulShifted(P, chi, s2, l3, P);
  });
}

void REFMAT2(const cdouble* G1, const cdouble* T, const cdouble* G3, cdouble* R) {
  const cdouble TA[4] = {T[ix(1, 1)], T[ix(2, 1)], T[ix(1, 2)], T[ix(2, 2)]};
  const cdouble TB[4] = {T[ix(1, 3)], T[ix(2, 3)], T[ix(1, 4)], T[ix(2, 4)]};
  const cdouble TC[4] = {T[ix(3, 1)], T[ix(4, 1)], T[ix(3, 2)], T[ix(4, 2)]};
  const cdouble TD[4] = {T[ix(3, 3)], T[ix(4, 3)], T[ix(3, 4)], T[ix(4, 4)]};
  const cdouble m1(-1.0, 0.0), p1(1.0, 0.0);
  cdouble W1[4], W2[4], W3[4], V1[4], V2[4], V3[4];
  CMMAD2(TA, TB, G1, m1, W1);
  CMMAD2(TC, TD, G1, m1, W2);
  CMMAD2(W2, G3, W1, m1, W3);
  CMINV2(W3, W3);
  CMMAD2(TA, TB, G1, p1, V1);
  CMMAD2(TC, TD, G1, p1, V2);
  CMMAD2(V2, G3, V1, m1, V3);
  CMMUL2(W3, V3, R);
}

}  // namespace orv
