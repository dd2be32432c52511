/*
 * Finds the four energies and unit eigenvectors of a 4x4 Hermitian matrix that combines a magnetic
 * and a quadrupole term for the sublevels m = 3/2 to -3/2. HAMEIG answers the case without a
 * magnetic term in closed form; otherwise it takes the matrix from HAMMAT, its characteristic
 * polynomial from CHARPOLY and the roots from a biquadratic start that QUARTIC and NEWTQ refine.
 * Each vector then comes from a 3x3 minor inverted by CINV3. Numerical trouble is only printed to
 * the console, and the results are still returned.
 */
#include "core/hameig.h"

#include <cmath>
#include <cstdio>

#include "core/cmatrix.h"

namespace orv {

namespace {

// The tolerances of the root finder and of the minor test are single-precision
// values.
constexpr double kRootTol = 1e-7;
constexpr double kMinorTol = static_cast<double>(1e-6f);
constexpr float kNewtonTol = 1e-10f;
constexpr int kNewtonIter = 100000;

// Horner's rule, with Q[k] the coefficient of x^k. A cubic is passed with Q[4] = 0, as QUARTIC
// does after deflation.
cdouble polyval(const cdouble Q[5], cdouble x) {
  cdouble p = Q[4];
  for (int k = 3; k >= 0; --k) p = cmul(p, x) + Q[k];
  return p;
}

cdouble polyder(const cdouble Q[5], cdouble x) {
  cdouble p = 4.0 * Q[4];
  p = cmul(p, x) + 3.0 * Q[3];
  p = cmul(p, x) + 2.0 * Q[2];
  p = cmul(p, x) + Q[1];
  return p;
}

inline cdouble& at(cdouble* M, int i, int j) { return M[(j - 1) * 4 + (i - 1)]; }

}  // namespace

// Row r stands for m = 2.5 - r. The elements below the diagonal are the complex conjugates of
// those above it, so a change to one bracket or phase must be mirrored in its partner or the
// eigenvalues stop being real.
void HAMMAT(double MAGC, double EFGR, float A_beta, float A_eta, float A_alfa, float A_gama,
            cdouble H[16]) {
  const double c = std::cos(static_cast<double>(A_beta));
  const double s = std::sin(static_cast<double>(A_beta));
  const double eta = A_eta;
  const double al = A_alfa, ga = A_gama;
  const double A = EFGR / 6.0;
  const cdouble e2a = std::polar(1.0, 2 * al), em2a = std::polar(1.0, -2 * al);
  const cdouble eg = std::polar(1.0, ga), emg = std::polar(1.0, -ga);
  const cdouble e2g = std::polar(1.0, 2 * ga), em2g = std::polar(1.0, -2 * ga);
  const double h6 = eta / 6.0;

  for (int k = 0; k < 16; ++k) H[k] = 0;
  for (int r = 1; r <= 4; ++r) {
    const double m = 2.5 - r;
    at(H, r, r) = (A / 2) * (3 * m * m - 3.75) * (3 * c * c - 1 + eta * s * s * std::cos(2 * al)) - m * MAGC;
    if (r + 1 <= 4) {
      const cdouble br = c + h6 * ((1 - c) * e2a - (1 + c) * em2a);
      // The factor is 2*sqrt(3) for m = 3/2, 0 for m = 1/2 and -2*sqrt(3) for m = -1/2, so the two
      // middle sublevels are not coupled directly.
      at(H, r, r + 1) = cmul(1.5 * A * s * br, emg) * ((2 * m - 1) * std::sqrt((2.5 - m) * (1.5 + m)));
    }
    if (r - 1 >= 1) {
      const cdouble br = c - h6 * ((1 + c) * e2a - (1 - c) * em2a);
      at(H, r, r - 1) = cmul(1.5 * A * s * br, eg) * ((2 * m + 1) * std::sqrt((2.5 + m) * (1.5 - m)));
    }
    if (r + 2 <= 4) {
      const cdouble br = s * s + h6 * ((1 - c) * (1 - c) * e2a + (1 + c) * (1 + c) * em2a);
      at(H, r, r + 2) =
          cmul(0.75 * A * br, em2g) * std::sqrt((3.5 - m) * (1.5 + m) * (0.5 + m) * (2.5 - m));
    }
    if (r - 2 >= 1) {
      const cdouble br = s * s + h6 * ((1 + c) * (1 + c) * e2a + (1 - c) * (1 - c) * em2a);
      at(H, r, r - 2) =
          cmul(0.75 * A * br, e2g) * std::sqrt((3.5 + m) * (1.5 - m) * (0.5 - m) * (2.5 + m));
    }
  }
}

// Faddeev-LeVerrier recursion: gives c with lambda^N = c[0]*lambda^(N-1) + ... + c[N-1]. For
// diag(1, 2) the first trace gives 3, W becomes diag(-2, -2) and c[1] = -4/2 = -2, that is
// lambda^2 - 3*lambda + 2. N may be at most 4, the size of the work arrays.
void CHARPOLY(const cdouble* A, cdouble* c, int N) {
  cdouble W[16], B[16];
  for (int k = 0; k < N * N; ++k) W[k] = A[k];
  for (int k = 1; k <= N; ++k) {
    cdouble tr = 0;
    for (int i = 0; i < N; ++i) tr += W[i * N + i];
    c[k - 1] = tr / static_cast<double>(k);
    for (int i = 0; i < N * N; ++i) B[i] = W[i];
    for (int i = 0; i < N; ++i) B[i * N + i] -= c[k - 1];
    if (k < N) CMMULN(A, B, W, N);
  }
}

// Newton iteration from the start value in x, which is overwritten. Reaching maxit is not
// reported; the caller has to check the residual.
void NEWTQ(const cdouble Q[5], cdouble& x, float tol, int maxit) {
  const double t = tol;
  for (int it = 0; it < maxit; ++it) {
    const cdouble d1 = polyder(Q, x);
    const cdouble dx = cdiv(polyval(Q, x), d1);
    x -= dx;
    if (std::abs(cdiv(dx, d1)) < t) break;
  }
}

// Only X[0] and X[1] serve as starts; X[2] and X[3] are pure output, and Q[4] is set to 1 in the
// caller's array. For lambda^4 - 10*lambda^2 + 9 and x1 = 3 the deflated cubic has b3 = 3, b2 =
// -1, b1 = -3; x2 = 1 then leaves d1 = 4, d0 = 3 and the roots -1 and -3.
void QUARTIC(cdouble Q[5], cdouble X[4], float tol, int maxit) {
  Q[4] = 1.0;
  cdouble x1 = X[0];
  NEWTQ(Q, x1, tol, maxit);
  // Deflate by (lambda - x1); the remainder is dropped.
  const cdouble b3 = x1 + Q[3];
  const cdouble b2 = cmul(x1, b3) + Q[2];
  const cdouble b1 = cmul(x1, b2) + Q[1];
  const cdouble C[5] = {b1, b2, b3, 1.0, 0.0};
  cdouble x2 = X[1];
  NEWTQ(C, x2, tol, maxit);
  const cdouble d1 = b3 + x2;
  const cdouble d0 = cmul(x2, d1) + b2;
  const cdouble p = -0.5 * d1;
  const cdouble r = csqrtp(cmul(p, p) - d0);
  X[0] = x1;
  X[1] = x2;
  X[2] = p + r;
  X[3] = p - r;
}

// A singular S gives non-finite elements in Sinv, but det is still returned, and HAMEIG ranks the
// minors by it.
void CINV3(const cdouble S[9], cdouble Sinv[9], cdouble& det) {
  auto s = [&](int i, int j) { return S[(j - 1) * 3 + (i - 1)]; };
  cdouble C[9];  // cofactor (i, j), column-major
  auto cof = [&](int i, int j) -> cdouble& { return C[(j - 1) * 3 + (i - 1)]; };
  cof(1, 1) = cmul(s(2, 2), s(3, 3)) - cmul(s(2, 3), s(3, 2));
  cof(1, 2) = -(cmul(s(2, 1), s(3, 3)) - cmul(s(2, 3), s(3, 1)));
  cof(1, 3) = cmul(s(2, 1), s(3, 2)) - cmul(s(2, 2), s(3, 1));
  cof(2, 1) = -(cmul(s(1, 2), s(3, 3)) - cmul(s(1, 3), s(3, 2)));
  cof(2, 2) = cmul(s(1, 1), s(3, 3)) - cmul(s(1, 3), s(3, 1));
  cof(2, 3) = -(cmul(s(1, 1), s(3, 2)) - cmul(s(1, 2), s(3, 1)));
  cof(3, 1) = cmul(s(1, 2), s(2, 3)) - cmul(s(1, 3), s(2, 2));
  cof(3, 2) = -(cmul(s(1, 1), s(2, 3)) - cmul(s(1, 3), s(2, 1)));
  cof(3, 3) = cmul(s(1, 1), s(2, 2)) - cmul(s(1, 2), s(2, 1));
  det = cmul(s(1, 1), cof(1, 1)) + cmul(s(1, 2), cof(1, 2)) + cmul(s(1, 3), cof(1, 3));
  // inverse = adjugate / det, adjugate(i, j) = cofactor(j, i)
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) Sinv[(j - 1) * 3 + (i - 1)] = cdiv(cof(j, i), det);
}

void HAMEIG(double MAGC, double EFGR, float A_beta, float A_eta, float A_alfa, float A_gama,
            F1<cdouble, 4>& EIG, F2<cdouble, 4, 4>& VEC) {
  if (MAGC == 0) {
    // Pure quadrupole interaction: two Kramers doublets at +-E.
    const double eta = A_eta, g = A_gama;
    const double R = std::sqrt(1 + eta * eta / 3);
    const double E = 3 * (EFGR / 6.0) * R;
    // E takes the sign of EFGR, so with a negative EFGR the lower doublet comes first, unlike the
    // descending order of the general branch.
    EIG(1) = E;
    EIG(2) = E;
    EIG(3) = -E;
    EIG(4) = -E;
    const double a = std::sqrt((R + 1) / (2 * R));
    const double b = std::sqrt((R - 1) / (R + 1));
    const cdouble ab2 = a * b * std::polar(1.0, 2 * g), abm2 = a * b * std::polar(1.0, -2 * g);
    // Each vector mixes two sublevels whose m differs by 2. Its length is 1 because a^2*(1 + b^2)
    // = 1, and for eta = 0 b vanishes and leaves pure sublevels.
    const cdouble rows[4][4] = {{a, 0, ab2, 0}, {0, abm2, 0, a}, {-abm2, 0, a, 0}, {0, a, 0, -ab2}};
    for (int k = 1; k <= 4; ++k)
      for (int j = 1; j <= 4; ++j) VEC(k, j) = rows[k - 1][j - 1];
    return;
  }

  cdouble H[16];
  HAMMAT(MAGC, EFGR, A_beta, A_eta, A_alfa, A_gama, H);

  cdouble c[4];
  CHARPOLY(H, c, 4);
  // CHARPOLY's coefficients belong to the other side of the equation, hence the signs; Q[k] goes
  // with lambda^k.
  cdouble Q[5] = {-c[3], -c[2], -c[1], -c[0], 1.0};

  // Biquadratic start (exact when the odd coefficients vanish).
  const cdouble h = 0.5 * Q[2];
  // Solves for lambda^2 first. With EFGR = 0 and MAGC = 2, Q[2] = -10 and Q[0] = 9 give h = -5 and
  // w = 4, so the roots are 3, 1, -3, -1.
  const cdouble w = csqrtp(cmul(h, h) - Q[0]);
  cdouble X[4];
  X[0] = csqrtp(-h + w);
  X[1] = csqrtp(-h - w);
  X[2] = -X[0];
  X[3] = -X[1];
  if (std::abs(Q[1]) != 0 || std::abs(Q[3]) != 0) QUARTIC(Q, X, kNewtonTol, kNewtonIter);

  for (int k = 0; k < 4; ++k) {
    const cdouble F = polyval(Q, X[k]);
    if (std::abs(F) > kRootTol)
      std::printf(" wrong roots,J,F  ! %d (%.9g,%.9g)\n", k + 1, F.real(), F.imag());
  }

  // Descending order of the real parts (stable).
  for (int i = 1; i < 4; ++i) {
    const cdouble v = X[i];
    int j = i - 1;
    // The strict comparison keeps equal roots in their order. EIG and the rows of VEC take their
    // numbering from this sort.
    while (j >= 0 && X[j].real() < v.real()) {
      X[j + 1] = X[j];
      --j;
    }
    X[j + 1] = v;
  }

  for (int k = 1; k <= 4; ++k) {
    EIG(k) = X[k - 1];
    cdouble M[16];
    for (int i = 0; i < 16; ++i) M[i] = H[i];
    for (int i = 1; i <= 4; ++i) at(M, i, i) -= X[k - 1];

    // Fix one component and solve for the other three from a 3x3 minor; the
    // first minor that is clearly regular is taken, else the most regular one.
    cdouble Sinv[9], bestInv[9], det;
    int p = 0, q[3] = {0, 0, 0}, bp = 0, bq[3] = {0, 0, 0};
    double best = -1;
    for (int t = 0; t <= 3; ++t) {
      // Component p is fixed and q lists the other three in cyclic order: t = 0 gives p = 4 with q
      // = 1, 2, 3; t = 2 gives p = 2 with q = 3, 4, 1.
      p = (t == 0) ? 4 : t;
      for (int i = 1; i <= 3; ++i) q[i - 1] = (t + i - 1) % 4 + 1;
      cdouble S[9];
      for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) S[j * 3 + i] = at(M, q[i], q[j]);
      CINV3(S, Sinv, det);
      const double ad = std::abs(det);
      // A NaN determinant fails this test, so such a minor is never kept; if all four fail, best
      // stays -1 and the fallback below applies.
      if (ad > best) {
        best = ad;
        bp = p;
        for (int i = 0; i < 3; ++i) bq[i] = q[i];
        for (int i = 0; i < 9; ++i) bestInv[i] = Sinv[i];
      }
      if (ad > kMinorTol) break;
    }
    cdouble v[5];
    if (!(best > 0) || !std::isfinite(best)) {
      // No regular minor at all (an eigenvalue of higher multiplicity): keep
      // the sublevel k itself; the residual check below reports it.
      bp = k;
      for (int i = 0; i < 3; ++i) bq[i] = (k + i) % 4 + 1;
      for (int i = 0; i < 9; ++i) bestInv[i] = 0;
    }
    v[bp] = 1.0;
    for (int i = 0; i < 3; ++i) {
      cdouble sum = 0;
      for (int j = 0; j < 3; ++j) sum += cmul(bestInv[j * 3 + i], at(M, bq[j], bp));
      // With v[p] = 1, the rows q of (H - lambda)*v = 0 read S*v_q = -M(q, p). The row p left out
      // is covered by the residual check.
      v[bq[i]] = -sum;
    }
    double nrm = 0;
    for (int j = 1; j <= 4; ++j) nrm += cabs2(v[j]);
    nrm = std::sqrt(nrm);
    for (int j = 1; j <= 4; ++j) {
      v[j] /= nrm;
      // Row k of VEC holds the vector of EIG(k). Its component bp is real and positive, which
      // fixes the otherwise free phase.
      VEC(k, j) = v[j];
    }
    for (int i = 1; i <= 4; ++i) {
      cdouble r = 0;
      for (int j = 1; j <= 4; ++j) r += cmul(at(M, i, j), v[j]);
      const double ar = std::abs(r);
      if (ar > kRootTol) std::printf(" wrong  new eigen function! %.9g\n", ar);
    }
  }
}

}  // namespace orv
