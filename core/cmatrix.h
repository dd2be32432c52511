// Complex arithmetic and the small complex matrices of the reflectivity
// calculations.
//
// A matrix of order n is an array of n*n complex doubles stored column by
// column: element (i, j), counted from 1, is entry (j-1)*n + (i-1). The 2x2
// routines therefore see the order (1,1), (2,1), (1,2), (2,2).
//
// Every routine keeps its temporaries on the stack, so all of them are
// re-entrant. Unless a routine says otherwise its result may overwrite one of
// its inputs.
//
// The hot arithmetic is written out explicitly (products, quotients, square
// roots, exponentials of complex numbers) instead of relying on the library's
// complex operators: those guard every product with a NaN/infinity recovery
// path that costs more than the product itself. The explicit forms give the
// same values for finite operands and still let IEEE infinities and NaNs
// propagate (no flag that relaxes floating-point semantics is used).
#pragma once

#include <cmath>
#include <complex>

#include "core/records.h"

namespace orv {

// The small helpers below sit in the innermost loops; they are always inlined.
#define ORV_INLINE [[gnu::always_inline]] inline

// ---------------------------------------------------------------- scalars

ORV_INLINE cdouble cmul(cdouble a, cdouble b) {
  return {a.real() * b.real() - a.imag() * b.imag(), a.real() * b.imag() + a.imag() * b.real()};
}
ORV_INLINE cdouble cmul(cdouble a, double r) { return {a.real() * r, a.imag() * r}; }
ORV_INLINE double cabs2(cdouble a) { return a.real() * a.real() + a.imag() * a.imag(); }
ORV_INLINE cdouble cmulI(cdouble a) { return {-a.imag(), a.real()}; }  // i*a

// a/b. For a divisor of ordinary size by one real division; otherwise by
// Smith's scaling, which avoids overflow of |b|^2. A zero divisor gives
// infinities or NaNs, as IEEE division does.
inline cdouble cdivSmith(cdouble a, cdouble b) {
  const double br = b.real(), bi = b.imag();
  if (br == 0 && bi == 0) return {a.real() / br, a.imag() / br};
  if (std::fabs(br) >= std::fabs(bi)) {
    const double r = bi / br, den = br + bi * r;
    return {(a.real() + a.imag() * r) / den, (a.imag() - a.real() * r) / den};
  }
  const double r = br / bi, den = bi + br * r;
  return {(a.real() * r + a.imag()) / den, (a.imag() * r - a.real()) / den};
}
ORV_INLINE cdouble cdiv(cdouble a, cdouble b) {
  const double br = b.real(), bi = b.imag();
  const double m = std::fabs(br) + std::fabs(bi);
  if (!(m > 1e-150 && m < 1e150)) return cdivSmith(a, b);
  const double r = 1.0 / (br * br + bi * bi);
  return {(a.real() * br + a.imag() * bi) * r, (a.imag() * br - a.real() * bi) * r};
}
ORV_INLINE cdouble crecip(cdouble b) { return cdiv(cdouble(1.0, 0.0), b); }

// Principal square root (non-negative real part; the cut along the negative
// real axis follows the sign of the imaginary part, as csqrt does).
ORV_INLINE cdouble csqrtp(cdouble z) {
  const double x = z.real(), y = z.imag();
  const double ax = std::fabs(x), ay = std::fabs(y);
  const double big = ax > ay ? ax : ay;
  if (!(big < 1e150 && big > 1e-150)) return std::sqrt(z);  // zero, extremes, non-finite
  const double r = std::sqrt(x * x + y * y);
  if (x >= 0) {
    const double t = std::sqrt(0.5 * (r + x));
    return {t, y / (2 * t)};
  }
  const double t = std::sqrt(0.5 * (r - x));
  return {ay / (2 * t), std::copysign(t, y)};
}

// exp(i*z).
ORV_INLINE cdouble cexpi(cdouble z) {
  const double m = std::exp(-z.imag());
  return {m * std::cos(z.real()), m * std::sin(z.real())};
}

// cos(z) and sin(z) together, from one sine/cosine pair and one exponential.
ORV_INLINE void ccossin(cdouble z, cdouble& c, cdouble& s) {
  const double x = z.real(), y = z.imag();
  const double cx = std::cos(x), sx = std::sin(x);
  double ch, sh;
  if (std::fabs(y) < 20) {
    const double em1 = std::expm1(std::fabs(y)), ep = 1 + em1, inv = 1 / ep;
    sh = std::copysign(0.5 * em1 * (em1 + 2) * inv, y);
    ch = 0.5 * (ep + inv);
  } else {  // e^-|y| is below the rounding of e^|y| here
    const double h = 0.5 * std::exp(std::fabs(y));
    ch = h;
    sh = std::copysign(h, y);
  }
  c = {cx * ch, -sx * sh};
  s = {sx * ch, cx * sh};
}

// ------------------------------------------------------------ 2x2 matrices
// Indices: [0] = (1,1), [1] = (2,1), [2] = (1,2), [3] = (2,2).

// C = A*B; C may be A or B.
ORV_INLINE void CMMUL2(const cdouble* A, const cdouble* B, cdouble* C) {
  const cdouble c0 = cmul(A[0], B[0]) + cmul(A[2], B[1]);
  const cdouble c1 = cmul(A[1], B[0]) + cmul(A[3], B[1]);
  const cdouble c2 = cmul(A[0], B[2]) + cmul(A[2], B[3]);
  const cdouble c3 = cmul(A[1], B[2]) + cmul(A[3], B[3]);
  C[0] = c0;
  C[1] = c1;
  C[2] = c2;
  C[3] = c3;
}

ORV_INLINE void CMADD2(const cdouble* A, const cdouble* B, cdouble* C) {
  for (int k = 0; k < 4; ++k) C[k] = A[k] + B[k];
}

ORV_INLINE void CMSUB2(const cdouble* A, const cdouble* B, cdouble* C) {
  for (int k = 0; k < 4; ++k) C[k] = A[k] - B[k];
}

ORV_INLINE void CMCOPY2(const cdouble* A, cdouble* B) {
  for (int k = 0; k < 4; ++k) B[k] = A[k];
}

// C = A + s*(B*D). C may be B or D, never A.
ORV_INLINE void CMMAD2(const cdouble* A, const cdouble* B, const cdouble* D, cdouble s, cdouble* C) {
  CMMUL2(B, D, C);
  for (int k = 0; k < 4; ++k) C[k] = A[k] + cmul(s, C[k]);
}

// Writes " DEGENERATED MATRIX!" to the console.
[[gnu::cold]] void degenerateMatrix();

// B = A^-1 through the determinant; B may be A. An exactly singular matrix
// writes " DEGENERATED MATRIX!" to the console and gives non-finite elements.
ORV_INLINE void CMINV2(const cdouble* A, cdouble* B) {
  const cdouble a11 = A[0], a21 = A[1], a12 = A[2], a22 = A[3];
  const cdouble det = cmul(a11, a22) - cmul(a12, a21);
  if (det.real() == 0 && det.imag() == 0) [[unlikely]]
    degenerateMatrix();
  const cdouble r = crecip(det);
  B[0] = cmul(a22, r);
  B[1] = -cmul(a21, r);
  B[2] = -cmul(a12, r);
  B[3] = cmul(a11, r);
}

// E = exp(i*t*M) in closed form (Cayley-Hamilton); E may be M. A matrix with
// two equal eigenvalues (q = 0) is outside the domain and gives NaNs.
void CMEXP2(const cdouble* M, double t, cdouble* E);

// The same with q, half the difference of the eigenvalues of M (either sign),
// given by a caller that knows the eigenvalues.
void CMEXP2Q(const cdouble* M, cdouble q, double t, cdouble* E);

// ------------------------------------------------------------ 4x4 and NxN

// C = A*B for 4x4 matrices; C may be A or B.
void CMMUL4(const cdouble* A, const cdouble* B, cdouble* C);

// C = A*B for N x N matrices, each element accumulated in place from 0; C
// must differ from A and B.
void CMMULN(const cdouble* A, const cdouble* B, cdouble* C, int N);

}  // namespace orv
