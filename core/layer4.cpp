#include "core/layer4.h"

#include <cstdio>

#include "core/cmatrix.h"

namespace orv {

namespace {

inline int ix(int i, int j) { return (j - 1) * 4 + (i - 1); }  // 4x4 element (i, j)

// C = A * X for the coefficient matrix A of a sublayer (chi in matrix order),
// X dense: rows 1 and 4 of A are unit rows, rows 2 and 3 have two elements.
void mulA(const cdouble* chi, double s2, const cdouble* X, cdouble* C) {
  const cdouble a21 = chi[1], a24 = s2 + chi[0], a31 = s2 + chi[3], a34 = chi[2];
  cdouble T[16];
  for (int j = 1; j <= 4; ++j) {
    const cdouble x1 = X[ix(1, j)], x2 = X[ix(2, j)], x4 = X[ix(4, j)];
    T[ix(1, j)] = X[ix(3, j)];
    T[ix(2, j)] = cmul(a21, x1) + cmul(a24, x4);
    T[ix(3, j)] = cmul(a31, x1) + cmul(a34, x4);
    T[ix(4, j)] = x2;
  }
  for (int k = 0; k < 16; ++k) C[k] = T[k];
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
    if (D.real() == 0 && D.imag() == 0) degenerateMatrix();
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
  // With EIG = (q1, -q1, q2, -q2) the Sylvester products share factors:
  //   P1,2 = (A +- q1 I)(A^2 - q2^2 I) = A V2 +- q1 V2,
  //   P3,4 = (A +- q2 I)(A^2 - q1^2 I) = A V1 +- q2 V1,
  // formed from A^2 with the sparse rows of A.
  const cdouble q1 = EIG[0], q2 = EIG[2];
  cdouble A2[16], V1[16], V2[16], AV[16];
  {
    cdouble A[16] = {};
    A[ix(1, 3)] = 1;
    A[ix(4, 2)] = 1;
    A[ix(2, 1)] = chi[1];
    A[ix(2, 4)] = s2 + chi[0];
    A[ix(3, 1)] = s2 + chi[3];
    A[ix(3, 4)] = chi[2];
    mulA(chi, s2, A, A2);
  }
  const cdouble q1s = cmul(q1, q1), q2s = cmul(q2, q2);
  for (int k = 0; k < 16; ++k) V1[k] = V2[k] = A2[k];
  for (int i = 1; i <= 4; ++i) {
    V1[ix(i, i)] -= q1s;
    V2[ix(i, i)] -= q2s;
  }
  // M = w1 P1 + w2 P2 + w3 P3 + w4 P4, w_j = exp(i t lam_j) / D_j.
  cdouble w[4];
  for (int j = 0; j < 4; ++j) {
    cdouble D = 1.0;
    for (int k = 0; k < 4; ++k)
      if (k != j) D = cmul(D, EIG[j] - EIG[k]);
    if (D.real() == 0 && D.imag() == 0) degenerateMatrix();
    w[j] = cdiv(cexpi(cmul(EIG[j], t)), D);
  }
  const cdouble a2 = w[0] + w[1], b2 = cmul(w[0] - w[1], q1);
  const cdouble a1 = w[2] + w[3], b1 = cmul(w[2] - w[3], q2);
  cdouble AV1[16];
  mulA(chi, s2, V2, AV);
  mulA(chi, s2, V1, AV1);
  for (int m = 0; m < 16; ++m)
    M[m] = cmul(a2, AV[m]) + cmul(b2, V2[m]) + cmul(a1, AV1[m]) + cmul(b1, V1[m]);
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
