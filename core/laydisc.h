// Layer-to-sublayer discretisation of one depth profile.
//
// Every graded interface (a layer with an interface width and a sublayer
// count) is resolved into KSTEP thin sublayers whose values follow one of
// five interface profiles; a zone takes half its width from the layer above
// and half from the layer itself. One call discretises one quantity given per
// layer (a multiplet density or one part of the electronic susceptibility);
// the sublayer grid depends only on thicknesses, widths, counts and the block.
#pragma once

#include "core/farray.h"
#include "core/limits.h"

namespace orv {

// Interface-profile kinds of KIND1, KIND2 and KINDV.
inline constexpr int KIND_LINEAR = 1;
inline constexpr int KIND_ARCTAN = 2;
inline constexpr int KIND_GAUSS_TAIL = 3;
inline constexpr int KIND_GAUSS_ENDS = 4;
inline constexpr int KIND_FERMI = 5;

// NNN layers (1..80), the repeated block N1N..N2N stacked NRN times.
// NRN is set to 1 in the caller for a degenerate block (N1N = N2N, or a block
// reaching the last layer). The inputs are not changed; every adjustment
// (odd counts, negative widths, width clipping) works on copies.
//
// Out: NNst sublayers with thickness HS (Angstrom), value QS and parent layer
// LPAR; the period N1Nst..N2Nst stacked NRR times. NNst is the full count even
// when it exceeds MAXSUB; sublayers beyond MAXSUB are not stored, and the
// caller ends the run.
void LAYDISC(int NNN, int N1N, int N2N, int& NRN, const F1<double, MAXLAY>& H1A,
             const F1<double, MAXLAY>& Q, const F1<double, MAXLAY>& WIDTH,
             const F1<double, MAXLAY>& ZD, const F1<int, MAXLAY>& KIND,
             const F1<int, MAXLAY>& KSTEP, int& NNst, int& N1Nst, int& N2Nst,
             F1<double, MAXSUB>& HS, F1<double, MAXSUB>& QS, F1<int, MAXSUB>& LPAR, int& NRR);

}  // namespace orv
