// Specular reflectivity of the sublayer stack for the electronic susceptibility
// alone (X-ray or prompt reflectivity), by 2x2 characteristic matrices.
//
// Sublayer j with a_j = sin^2(angle) + CHI(j) has the matrix
// exp(i*HS(j)*[[0, a_j], [1, 0]]) acting on (-i dF/dz, F); the matrices are
// multiplied from the surface down, the repeated period raised to its power by
// squarings, and the stack closed by the vacuum and the substrate (the last
// sublayer, whose thickness is not used). Thicknesses are in units of 1/k0.
//
// Nothing is checked: a sublayer with a_j = 0 exactly or a zero denominator
// gives a non-finite result, which the caller receives unchanged. Re-entrant.
#pragma once

#include "core/records.h"

namespace orv {

// HS[0..NNst-1], CHI[0..NNst-1] are the sublayers from the surface down; the
// period is N1Nst..N2Nst (counted from 1), stacked NRR times (NRR <= 1: once).
float XREFL(double ANGLE, int NNst, int N1Nst, int N2Nst, int NRR, const double* HS,
            const cdouble* CHI);

// The same for the stack record (its thicknesses times k0, HSK).
inline float XREFL(double ANGLE, const SUBLAYERS& sub) {
  return XREFL(ANGLE, sub.NNst, sub.N1Nst, sub.N2Nst, sub.NRR, sub.HSK.data(), sub.CHI.data());
}

}  // namespace orv
