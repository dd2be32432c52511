#include "core/layer4.h"

#include <cmath>
#include <cstdio>

#include "core/cmatrix.h"

namespace orv {

namespace {

inline int ix(int i, int j) { return (j - 1) * 4 + (i - 1); }  // 4x4 element (i, j)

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
  //   P1,2 = (A +- q1 I)(A^2 - q2^2 I) = (A^3 - q2^2 A) +- q1 (A^2 - q2^2 I),
  //   P3,4 = (A +- q2 I)(A^2 - q1^2 I) = (A^3 - q1^2 A) +- q2 (A^2 - q1^2 I),
  // and A^2 and A^3 of the coefficient matrix have disjoint patterns of
  // eight elements each, written out below.
  const cdouble q1 = EIG[0], q2 = EIG[2];
  const cdouble a21 = chi[1], a24 = s2 + chi[0], a31 = s2 + chi[3], a34 = chi[2];
  // A^3 rows 2 and 3.
  const cdouble b21 = cmul(a21, a31) + cmul(a24, a21), b24 = cmul(a21, a34) + cmul(a24, a24);
  const cdouble b31 = cmul(a31, a31) + cmul(a34, a21), b34 = cmul(a31, a34) + cmul(a34, a24);

  // exp(+-i t q) share their sine and cosine (sin is odd, cos even).
  cdouble e[4];
  for (int j = 0; j < 4; j += 2) {
    const cdouble z = cmul(EIG[j], t);
    const double c = std::cos(z.real()), sn = std::sin(z.real());
    const double mp = std::exp(-z.imag()), mm = std::exp(z.imag());
    e[j] = {mp * c, mp * sn};
    e[j + 1] = {mm * c, -mm * sn};
  }
  cdouble w[4];
  for (int j = 0; j < 4; ++j) {
    cdouble D = 1.0;
    for (int k = 0; k < 4; ++k)
      if (k != j) D = cmul(D, EIG[j] - EIG[k]);
    if (D.real() == 0 && D.imag() == 0) degenerateMatrix();
    w[j] = cdiv(e[j], D);
  }
  // M = u2 (A^3 - q2^2 A) + v2 (A^2 - q2^2 I) + u1 (A^3 - q1^2 A) + v1 (A^2 - q1^2 I)
  const cdouble u2 = w[0] + w[1], v2 = cmul(w[0] - w[1], q1);
  const cdouble u1 = w[2] + w[3], v1 = cmul(w[2] - w[3], q2);
  const cdouble p1 = cmul(q1, q1), p2 = cmul(q2, q2);
  // Pattern of A^3 (and A): u-terms.
  auto cube = [&](cdouble a3, cdouble a) { return cmul(u2, a3 - cmul(p2, a)) + cmul(u1, a3 - cmul(p1, a)); };
  // Pattern of A^2 (and I): v-terms; `diag` marks the diagonal.
  auto square = [&](cdouble a2, bool diag) {
    return diag ? cmul(v2, a2 - p2) + cmul(v1, a2 - p1) : cmul(v2, a2) + cmul(v1, a2);
  };
  M[ix(1, 2)] = cube(a34, 0.0);
  M[ix(1, 3)] = cube(a31, 1.0);
  M[ix(2, 1)] = cube(b21, a21);
  M[ix(2, 4)] = cube(b24, a24);
  M[ix(3, 1)] = cube(b31, a31);
  M[ix(3, 4)] = cube(b34, a34);
  M[ix(4, 2)] = cube(a24, 1.0);
  M[ix(4, 3)] = cube(a21, 0.0);
  M[ix(1, 1)] = square(a31, true);
  M[ix(1, 4)] = square(a34, false);
  M[ix(2, 2)] = square(a24, true);
  M[ix(2, 3)] = square(a21, false);
  M[ix(3, 2)] = square(a34, false);
  M[ix(3, 3)] = square(a31, true);
  M[ix(4, 1)] = square(a21, false);
  M[ix(4, 4)] = square(a24, true);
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
