// The 4x4 transfer-matrix method of the nuclear reflectivity.
//
// Depth is measured in units of 1/k0. The field at one depth is
// F = (F1, F2, F3, F4): channel a is (F1, F3) and channel b is (F4, F2), the
// second component of each pair being -i times the depth derivative of the
// first. Inside a sublayer dF/dz = i*A*F with the coefficient matrix
//   A(1,3) = 1, A(4,2) = 1, A(2,1) = chi21, A(2,4) = s2 + chi11,
//   A(3,1) = s2 + chi22, A(3,4) = chi12          (s2 = sin^2 theta),
// so channel b carries susceptibility index 1 and channel a index 2. The layer
// matrix exp(i*d*A) maps F at the top of a sublayer to F at its bottom; the
// stack matrix T is the product of the layer matrices, deeper ones on the left.
//
// All matrices are column-major complex doubles (see core/cmatrix.h).
#pragma once

#include "core/records.h"

namespace orv {

// Layer matrix of a sublayer whose two channels share the squared wave number
// A(2,4): only that element of A is read.
void LAYM4ISO(const cdouble* A, double d, cdouble* M);

// M = exp(i*t*A) by Sylvester's formula from the four eigenvalues EIG of A.
// Two equal eigenvalues write " DEGENERATED MATRIX!" and give non-finite M.
void CMEXP4S(const cdouble* A, const cdouble* EIG, double t, cdouble* M);

// The same for a coefficient matrix of the form above, given by its four
// susceptibility elements (chi11, chi21, chi12, chi22 in matrix order) and s2,
// with EIG = (q1, -q1, q2, -q2): the same matrix up to rounding, the
// Sylvester products sharing their common factors A^2 - q^2 I.
void LAYEXP4(const cdouble* chi, double s2, const cdouble* EIG, double t, cdouble* M);

// Reflection matrix of the stack with transfer matrix T between the vacuum
// (medium matrix G1) and the substrate (medium matrix G3):
//   R = [(TC - TD G1) - G3 (TA - TB G1)]^-1 [(TC + TD G1) - G3 (TA + TB G1)],
// TA..TD the 2x2 blocks of T. R is the negative of the matrix that maps the
// incident to the reflected amplitudes; only |R(i,j)|^2 is used.
void REFMAT2(const cdouble* G1, const cdouble* T, const cdouble* G3, cdouble* R);

}  // namespace orv
