// Multiplet densities: normalisation against the model's bookkeeping, and the
// Gaussian depth regularisation of a density profile.
#pragma once

#include "core/farray.h"
#include "core/limits.h"

namespace orv {

// Normalises the multiplet densities V(K,N) of NL layers or sublayers
// (NL <= NMAX) and updates the relative weights S:
//  - negative densities become 0; with no positive layer total HKS(1..NNN)
//    (no layer carries nuclei) nothing else happens;
//  - ISQ >= 2 keeps each layer's total at HKS(N);
//  - ISQ = 0 makes the areas follow the weights S, otherwise S follows the
//    areas (thickness D times density, the block N1..N2 counted NR times);
//  - INORM scales against HKMAX: 1 (and any other value) the densest layer to
//    HKMAX, 2 the same only when it reaches HKMAX, 3 not at all, 4 only the
//    layers above HKMAX, with S recomputed.
// A zero reference weight S(1) with ISQ = 0, or a zero maximum layer total,
// leaves the densities as they are instead of dividing by zero.
// HKS holds one total per layer of the model, NNN entries, whatever NL is.
template <int NMAX>
void NORMV(int ISQ, int INORM, float HKMAX, int NNN, int NL, int NM, int N1, int N2, int NR,
           const F1<double, NMAX>& D, F1<float, MAXMULT>& S, F2<float, MAXMULT, NMAX>& V,
           const F1<float, MAXLAY>& HKS);

// The first sum of the density normalisation that single precision cannot
// hold, for the densities V(K,N) of the NL layers of thickness D (negative
// densities counting as 0, as NORMV takes them), summed in the order NORMV
// sums them: a layer total over the NM multiplets (`LayerTotal`, layer N),
// the area of multiplet K over the layers (`Area`, the block N1..N2 counted
// NR times), or the sum of the NM areas (`AllAreas`). For an area, N is the
// layer with the largest term (density times thickness). `Held`: every sum
// is finite.
struct DensitySum {
  enum Kind { Held, LayerTotal, Area, AllAreas };
  Kind kind = Held;
  int K = 0;
  int N = 0;
};
DensitySum densitySumBeyondSingle(int NL, int NM, int N1, int N2, int NR, const F1<double, MAXLAY>& D,
                                  const F2<float, MAXMULT, MAXLAY>& V);

// Gaussian regularisation of density column K over the layer depths, width
// SIG (Angstrom, > 0); the repeated block N1..N2 is treated periodically,
// extended by M layers on each side (M = 0: each block layer keeps its own
// density).
void IFSMOOTH1(int NL, int N1, int N2, int M, int K, const F1<double, MAXLAY>& D,
               F2<float, MAXMULT, MAXLAY>& V, float SIG);

// The same for columns 1..NM.
void IFSMOOTH(int NL, int N1, int N2, int M, int NM, const F1<double, MAXLAY>& D,
              F2<float, MAXMULT, MAXLAY>& V, float SIG);

}  // namespace orv
