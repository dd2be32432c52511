// Energies and sublevel mixtures of the excited nuclear level of spin 3/2 under
// a magnetic hyperfine field combined with an electric field gradient of any
// orientation and asymmetry.
//
// Sublevel basis: index 1..4 for m = +3/2, +1/2, -1/2, -3/2. The Hamiltonian is
// -m*MAGC on the diagonal plus the quadrupole interaction with the constant
// A = EFGR/6, the gradient's principal axis at the polar angle A_beta, its
// asymmetry A_eta and the phases A_alfa, A_gama (radians). The eigenvalues
// come from the characteristic polynomial (biquadratic start, Newton with
// deflation), the eigenvectors from 3x3 minors of H - lambda*I. A zero MAGC
// takes the closed form of the pure quadrupole interaction.
//
// Numerical trouble is reported on the console (" wrong roots,J,F  !",
// " wrong  new eigen function!") and the results stand. Everything works on
// the caller's stack, so the routines are re-entrant.
#pragma once

#include "core/farray.h"
#include "core/records.h"

namespace orv {

// EIG(k), k = 1..4, in descending order of real part; row k of VEC, VEC(k, j),
// is the unit eigenvector of EIG(k), component j the amplitude of sublevel j.
void HAMEIG(double MAGC, double EFGR, float A_beta, float A_eta, float A_alfa, float A_gama,
            F1<cdouble, 4>& EIG, F2<cdouble, 4, 4>& VEC);

// The Hamiltonian matrix itself (column by column), for checks.
void HAMMAT(double MAGC, double EFGR, float A_beta, float A_eta, float A_alfa, float A_gama,
            cdouble H[16]);

// Faddeev-LeVerrier: det(lambda*I - A) = lambda^N - c1*lambda^(N-1) - ... - cN,
// for a column-major N x N matrix, N <= 4.
void CHARPOLY(const cdouble* A, cdouble* c, int N);

// Roots of Q(1) + Q(2)*x + ... + Q(5)*x^4 (Q(5) is set to 1); X(1), X(2) on
// entry start the two Newton searches.
void QUARTIC(cdouble Q[5], cdouble X[4], float tol, int maxit);

// Newton refinement of x towards a root of the quartic Q (Q(5) may be 0).
void NEWTQ(const cdouble Q[5], cdouble& x, float tol, int maxit);

// Inverse of a 3x3 matrix by cofactors, and its determinant (no test).
void CINV3(const cdouble S[9], cdouble Sinv[9], cdouble& det);

}  // namespace orv
