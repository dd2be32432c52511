// Complex scalars and the 2x2, 4x4 and NxN matrix routines.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>

#include "core/cmatrix.h"
#include "core/layer4.h"
#include "kernel_fixtures.h"

using namespace orv;
using orvtest::kPi;

namespace {

// The tolerance is absolute and applies to the real and imaginary parts separately, so a complex
// error may reach sqrt(2)*tol. A tol of 0 demands equal values. EXPECT rather than ASSERT lets the
// loop go on and report every element that differs.
void expectNear(const cdouble* a, const cdouble* b, int n, double tol) {
  for (int k = 0; k < n; ++k) {
    EXPECT_NEAR(a[k].real(), b[k].real(), tol) << "element " << k;
    EXPECT_NEAR(a[k].imag(), b[k].imag(), tol) << "element " << k;
  }
}

// Real and imaginary parts are drawn in that order, which the braces guarantee, so a fixed seed
// repeats the same sequence. The modulus can reach sqrt(2)*scale.
cdouble rnd(std::mt19937& g, double scale = 1) {
  std::uniform_real_distribution<double> u(-scale, scale);
  return {u(g), u(g)};
}

// exp(i t M) by its Taylor series, for matrices of order n with |t M| of a few.
void taylorExp(const cdouble* M, double t, int n, cdouble* E) {
  // Sixteen elements limit n to 4.
  cdouble term[16], next[16], X[16];
  for (int k = 0; k < n * n; ++k) {
    X[k] = cdouble(0, t) * M[k];
    // Step n + 1 walks the diagonal: k = 0, 3 for n = 2 and k = 0, 5, 10, 15 for n = 4. Both the
    // sum and the running term start as the identity, the p = 0 term.
    term[k] = E[k] = (k % (n + 1) == 0) ? 1.0 : 0.0;
  }
  for (int p = 1; p < 80; ++p) {
    CMMULN(term, X, next, n);
    for (int k = 0; k < n * n; ++k) {
      // Dividing by p at each pass turns the running product into X^p/p! without ever forming the
      // factorial.
      term[k] = next[k] / static_cast<double>(p);
      E[k] += term[k];
    }
  }
}

}  // namespace

TEST(ComplexScalars, AgreeWithTheLibraryForms) {
  std::mt19937 g(11);
  for (int n = 0; n < 200; ++n) {
    // The scale cycles through the 13 decades from 1e-6 to 1e6.
    const double scale = std::pow(10.0, (n % 13) - 6);
    const cdouble a = rnd(g, scale), b = rnd(g, scale * 3);
    // The 1e-300 keeps the bound above zero, since the strict comparison would fail on 0 < 0.
    EXPECT_LT(std::abs(cmul(a, b) - a * b), 1e-15 * std::abs(a) * std::abs(b) + 1e-300);
    EXPECT_LT(std::abs(cdiv(a, b) - a / b), 1e-15 * std::abs(a / b));
    EXPECT_LT(std::abs(csqrtp(a) - std::sqrt(a)), 1e-15 * std::abs(std::sqrt(a)));
    // With |Im z| up to 30 the values can grow to about e^30/2 = 5e12, so the bounds below are
    // relative to the modulus.
    const cdouble z = rnd(g, 30);
    cdouble c, s;
    ccossin(z, c, s);
    EXPECT_LT(std::abs(c - std::cos(z)), 1e-14 * std::abs(std::cos(z)));
    EXPECT_LT(std::abs(s - std::sin(z)), 1e-14 * std::abs(std::sin(z)));
    EXPECT_LT(std::abs(cexpi(z) - std::exp(cdouble(0, 1) * z)), 1e-14 * std::abs(cexpi(z)));
  }
  // Small imaginary parts keep their relative precision in sin and cos.
  cdouble c, s;
  // Im cos(x + iy) is -sin(x)*sinh(y). Taking sinh(1e-12) as a difference of two exponentials near
  // 1 would leave only about four correct digits.
  ccossin(cdouble(0.3, 1e-12), c, s);
  EXPECT_NEAR(c.imag() / (-std::sin(0.3) * 1e-12), 1.0, 1e-14);
  // The branch cut of the square root follows the sign of the imaginary part.
  EXPECT_EQ(csqrtp(cdouble(-4, 0.0)), cdouble(0, 2));
  // -0.0 compares equal to 0.0, so only a routine that looks at the sign bit can tell this call
  // from the previous one.
  EXPECT_EQ(csqrtp(cdouble(-4, -0.0)), cdouble(0, -2));
  // Just above the cut the real part is tiny, about 1e-9/(2*3.16e-3) = 1.6e-7, and must not come
  // out negative.
  EXPECT_GE(csqrtp(cdouble(-1e-5, 1e-9)).real(), 0.0);
  // Quotients whose divisor squared would overflow.
  EXPECT_NEAR(std::abs(cdiv(cdouble(1e300, 1e300), cdouble(1e300, -1e300)) - cdouble(0, 1)), 0, 1e-15);
  // Infinity and NaN are both accepted here.
  EXPECT_FALSE(std::isfinite(std::abs(cdiv(cdouble(1, 0), cdouble(0, 0)))));
}

TEST(CMEXP2, DiagonalAtHalfPiGivesPlusMinusI) {
  const cdouble M[4] = {1.0, 0.0, 0.0, -1.0};
  cdouble E[4];
  CMEXP2(M, kPi / 2, E);
  const cdouble want[4] = {cdouble(0, 1), 0.0, 0.0, cdouble(0, -1)};
  expectNear(E, want, 4, 1e-15);
}

// Since M*M is the identity, the even powers in the series collect into cos(t) and the odd ones
// into i*sin(t)*M. The t = 0 case must therefore return the identity.
TEST(CMEXP2, TracelessWithUnitRootIsCosPlusISin) {
  // M = [[0.6, 0.8], [0.8, -0.6]]: trace 0, q^2 = 0.36 + 0.64 = 1.
  const cdouble M[4] = {0.6, 0.8, 0.8, -0.6};
  for (double t : {0.0, 0.3, 1.7, -2.5}) {
    cdouble E[4], want[4];
    CMEXP2(M, t, E);
    for (int k = 0; k < 4; ++k)
      want[k] = ((k == 0 || k == 3) ? std::cos(t) : 0.0) + cdouble(0, std::sin(t)) * M[k];
    expectNear(E, want, 4, 1e-15);
  }
}

TEST(CMEXP2, MatchesTheTaylorSeriesOnRandomMatrices) {
  std::mt19937 g(5);
  for (int n = 0; n < 50; ++n) {
    cdouble M[4];
    for (auto& m : M) m = rnd(g, 1.5);
    // The elements of M have modulus up to 2.12, so |t M| stays below about 8.5, where 79 series
    // terms are ample.
    const double t = std::uniform_real_distribution<double>(-2, 2)(g);
    cdouble E[4], T[4];
    CMEXP2(M, t, E);
    taylorExp(M, t, 2, T);
    expectNear(E, T, 4, 1e-12);
  }
}

TEST(CMEXP2, ThickLayersStayFiniteAndObeyTheGroupLaw) {
  // Two modes of very different absorption: cos and sin of q*t alone would
  // overflow at t, not at t/2. exp(i t M) = exp(i t/2 M)^2.
  const cdouble M[4] = {cdouble(3e-3, 2e-3), cdouble(1e-3, 0), cdouble(2e-3, 1e-4), cdouble(1e-3, 1e-5)};
  for (double t : {2e5, 4e5, 8e5}) {
    cdouble E[4], H[4], H2[4];
    CMEXP2(M, t, E);
    CMEXP2(M, t / 2, H);
    CMMUL2(H, H, H2);
    double scale = 0;
    // Absorption makes the whole matrix tiny, about e^-270 at t = 8e5. An absolute tolerance would
    // accept a result that had underflowed to zero, so the error is measured against the largest
    // element of the squared half step.
    for (const cdouble& h : H2) scale = std::max(scale, std::abs(h));
    for (int k = 0; k < 4; ++k) {
      EXPECT_TRUE(std::isfinite(E[k].real()) && std::isfinite(E[k].imag()));
      EXPECT_LE(std::abs(E[k] - H2[k]), 1e-9 * scale) << "t " << t << " element " << k;
    }
  }
}

TEST(CMEXP4S, MatchesTheTaylorSeriesAndTheStructuredForm) {
  // Coefficient matrices of anisotropic sublayers with their four eigenvalues
  // +-q1, +-q2 (scaled so that the series converges quickly).
  std::mt19937 g(7);
  for (int n = 0; n < 20; ++n) {
    cdouble chi[4];
    for (auto& c : chi) c = rnd(g, 0.4);
    const double s2 = 0.3;
    cdouble A[16] = {};
    // Storage is column-major: element (r,c) sits at (r-1) + 4*(c-1), so (1,3) is index 8.
    A[8] = 1;           // (1,3)
    A[7] = 1;           // (4,2)
    A[1] = chi[1];      // (2,1)
    A[13] = s2 + chi[0];  // (2,4)
    A[2] = s2 + chi[3];   // (3,1)
    A[14] = chi[2];       // (3,4)
    const cdouble t = 0.5 * (chi[0] + chi[3]);
    // A squared acts on components 1 and 4 as a 2x2 block made of chi with s2 added on its
    // diagonal. Its eigenvalues are s2 + t +- R0, and their roots come in +- pairs. Without
    // coupling they reduce to s2 + chi[0] and s2 + chi[3].
    const cdouble R0 = std::sqrt(t * t + chi[1] * chi[2] - chi[0] * chi[3]);
    const cdouble q1 = std::sqrt(s2 + t + R0), q2 = std::sqrt(s2 + t - R0);
    const cdouble EIG[4] = {q1, -q1, q2, -q2};
    const double d = 1.3;
    cdouble M[16], S[16], T[16];
    CMEXP4S(A, EIG, d, M);
    LAYEXP4(chi, s2, EIG, d, S);
    taylorExp(A, d, 4, T);
    expectNear(M, T, 16, 1e-11);
    expectNear(S, M, 16, 1e-14);
  }
}

TEST(LayerMatrices, IdentityAtZeroThicknessAndDecoupledChannels) {
  const cdouble I4[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  cdouble A[16] = {};
  A[13] = cdouble(2e-5, 1e-6);
  cdouble M[16];
  LAYM4ISO(A, 0.0, M);
  expectNear(M, I4, 16, 0);

  // Zero coupling, different wave numbers in the two channels: each channel
  // is the isotropic matrix of its own wave number.
  const double s2 = 4e-6;
  const cdouble chi[4] = {cdouble(-1e-5, 2e-6), 0.0, 0.0, cdouble(-3e-5, 1e-6)};
  const cdouble qa = std::sqrt(s2 + chi[0]), qb = std::sqrt(s2 + chi[3]);
  // Components 1 and 3 are linked by B[8] and B[2] and give +-qb; components 2 and 4 are linked by
  // B[7] and B[13] and give +-qa.
  const cdouble EIG[4] = {qb, -qb, qa, -qa};
  cdouble B[16] = {};
  B[8] = 1;
  B[7] = 1;
  B[13] = s2 + chi[0];
  B[2] = s2 + chi[3];
  CMEXP4S(B, EIG, 0.0, M);
  expectNear(M, I4, 16, 1e-12);
  const double d = 3000;
  CMEXP4S(B, EIG, d, M);
  const cdouble i(0, 1);
  cdouble want[16] = {};
  want[0] = want[10] = std::cos(d * qb);   // (1,1), (3,3)
  want[8] = i * std::sin(d * qb) / qb;     // (1,3)
  want[2] = i * qb * std::sin(d * qb);     // (3,1)
  want[5] = want[15] = std::cos(d * qa);   // (2,2), (4,4)
  want[7] = i * std::sin(d * qa) / qa;     // (4,2)
  want[13] = i * qa * std::sin(d * qa);    // (2,4)
  // At this depth the elements of the first channel grow to about 4e8, so large ones are compared
  // relatively, while those that should be zero are held to 1e-9.
  for (int k = 0; k < 16; ++k) EXPECT_LT(std::abs(M[k] - want[k]), 1e-9 * (1 + std::abs(want[k]))) << k;
}

TEST(REFMAT2, BareSubstrateGivesTheFresnelCoefficients) {
  const double s = 0.003;
  const cdouble q = std::sqrt(s * s + cdouble(-1.5e-5, 7e-7));
  const cdouble G1[4] = {s, 0.0, 0.0, 1 / s}, G3[4] = {q, 0.0, 0.0, 1.0 / q};
  const cdouble I4[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  cdouble R[4];
  REFMAT2(G1, I4, G3, R);
  // R = (G1 + G3)^-1 (G3 - G1).
  EXPECT_LT(std::abs(R[0] - (q - s) / (q + s)), 1e-13);
  // The second channel holds the reciprocals 1/s and 1/q, which gives the same coefficient with
  // the opposite sign.
  EXPECT_LT(std::abs(R[3] - (s - q) / (s + q)), 1e-13);
  EXPECT_EQ(std::abs(R[1]), 0.0);
  EXPECT_EQ(std::abs(R[2]), 0.0);
}

TEST(Matrices, ProductsAllowTheResultOverAnInput) {
  std::mt19937 g(3);
  cdouble A[16], B[16], C[16], ref[16];
  for (auto& a : A) a = rnd(g);
  for (auto& b : B) b = rnd(g);

  // The first four elements of A and B serve as 2x2 matrices. The reference goes to separate
  // storage. In place, an early write to C[0] would destroy A[0], which C[2] still needs.
  CMMULN(A, B, ref, 2);
  CMCOPY2(A, C);
  CMMUL2(C, B, C);
  expectNear(C, ref, 4, 1e-15);
  CMCOPY2(B, C);
  CMMUL2(A, C, C);
  expectNear(C, ref, 4, 1e-15);

  CMMULN(A, B, ref, 4);
  for (int k = 0; k < 16; ++k) C[k] = A[k];
  CMMUL4(C, B, C);
  expectNear(C, ref, 16, 1e-15);
  for (int k = 0; k < 16; ++k) C[k] = B[k];
  CMMUL4(A, C, C);
  expectNear(C, ref, 16, 1e-15);

  // CMMAD2: C = A + s*(B*D), written over B or over D.
  const cdouble s = rnd(g);
  cdouble D[4], BD[4], want[4];
  for (auto& d : D) d = rnd(g);
  CMMULN(B, D, BD, 2);
  for (int k = 0; k < 4; ++k) want[k] = A[k] + s * BD[k];
  CMCOPY2(B, C);
  CMMAD2(A, C, D, s, C);
  expectNear(C, want, 4, 1e-15);
  CMCOPY2(D, C);
  CMMAD2(A, B, C, s, C);
  expectNear(C, want, 4, 1e-15);

  // Sums, differences, inverse and exponential in place.
  CMCOPY2(A, C);
  CMADD2(C, B, C);
  for (int k = 0; k < 4; ++k) EXPECT_EQ(C[k], A[k] + B[k]);
  CMCOPY2(A, C);
  CMSUB2(C, B, C);
  for (int k = 0; k < 4; ++k) EXPECT_EQ(C[k], A[k] - B[k]);
  cdouble inv[4];
  CMINV2(A, inv);
  CMCOPY2(A, C);
  CMINV2(C, C);
  // Zero tolerance: working in place must not change the result at all. The product with A below
  // then shows that the inverse itself is right.
  expectNear(C, inv, 4, 0);
  cdouble prod[4];
  CMMUL2(A, inv, prod);
  const cdouble I2[4] = {1.0, 0.0, 0.0, 1.0};
  expectNear(prod, I2, 4, 1e-14);
  cdouble E[4];
  CMEXP2(A, 0.7, E);
  CMCOPY2(A, C);
  CMEXP2(C, 0.7, C);
  expectNear(C, E, 4, 0);
}

TEST(CMMULN, ThreeByThreeProduct) {
  // Column-major 3x3: A = [[1,2,0],[0,1,i],[1,0,1]], B = identity shifted.
  const cdouble i(0, 1);
  const cdouble A[9] = {1, 0, 1, 2, 1, 0, 0, i, 1};
  // B only permutes columns. Swapped operands would permute the rows of A instead, so the test
  // also fixes the order of the factors. Factors of 0 and 1 make exact comparison possible.
  const cdouble B[9] = {0, 1, 0, 0, 0, 1, 1, 0, 0};  // columns e2, e3, e1
  cdouble C[9];
  CMMULN(A, B, C, 3);
  // A*B takes the columns of A in the order 2, 3, 1.
  for (int r = 0; r < 3; ++r) {
    EXPECT_EQ(C[r], A[3 + r]);
    EXPECT_EQ(C[3 + r], A[6 + r]);
    EXPECT_EQ(C[6 + r], A[r]);
  }
}

TEST(CMINV2, SingularMatrixWarnsOnceAndGivesNonFiniteValues) {
  // The determinant is 1*(1+i) - 2*(0.5+0.5i), which is exactly zero in floating point, not merely
  // small.
  const cdouble A[4] = {1.0, 2.0, cdouble(0.5, 0.5), cdouble(1.0, 1.0)};  // columns parallel
  cdouble B[4];
  testing::internal::CaptureStdout();
  CMINV2(A, B);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), " DEGENERATED MATRIX!\n");
  // Each element needs at least one non-finite part, so no entry can pass for a usable inverse.
  for (const cdouble& b : B) EXPECT_FALSE(std::isfinite(b.real()) && std::isfinite(b.imag()));
}

TEST(CMEXP4S, EqualEigenvaluesWarnAndGiveNonFiniteValues) {
  cdouble A[16] = {};
  A[8] = 1;
  A[7] = 1;
  A[13] = 1e-5;
  A[2] = 1e-5;
  const cdouble q = std::sqrt(1e-5);
  const cdouble EIG[4] = {q, -q, q, -q};  // both channels alike: degenerate
  cdouble M[16];
  testing::internal::CaptureStdout();
  CMEXP4S(A, EIG, 100.0, M);
  const std::string out = testing::internal::GetCapturedStdout();
  // Exactly four warnings are expected from the one call, and nothing else on standard output.
  EXPECT_EQ(out, std::string(" DEGENERATED MATRIX!\n") + " DEGENERATED MATRIX!\n" +
                     " DEGENERATED MATRIX!\n" + " DEGENERATED MATRIX!\n");
  // One non-finite element is enough here, a weaker demand than in the CMINV2 test above.
  bool nonFinite = false;
  for (const cdouble& m : M) nonFinite |= !(std::isfinite(m.real()) && std::isfinite(m.imag()));
  EXPECT_TRUE(nonFinite);
}
