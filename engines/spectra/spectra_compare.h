// From a computed reflectivity spectrum to its comparison with a measured
// one: the spectrum is carried onto the convolution grid, convolved with the
// Lorentzian line of the source and normalised to 0..1, then taken at the
// measured velocities and scaled to a largest value of 1 like the measured
// counts, and finally fitted with a scale and a background over the
// spectrum's comparison window. The total merit of an evaluation is the
// weighted mean of the spectra's merits.
#pragma once

#include "core/textout.h"
#include "engines/spectra/spectra_inputs.h"

namespace orv {

// RP(1..IMM) on the reflectivity grid, interpolated onto the 1024 points of
// the convolution grid (into onGrid(1..1024), work storage of the caller),
// convolved with the source line (half-width GSR, 101 kernel points) into
// YCONV(1..1024) and normalised to 0..1. YEN and YEM are the extremes before
// the normalisation; a flat spectrum (YEM = YEN, e.g. a stack without
// resonant nuclei) is left as it is.
void convolveSpectrum(const SPECTRA& spc, const float* RP, double GSR, float* onGrid, float* YCONV, float& YEN,
                      float& YEM, Protocol& pr);

// YCONV at the NPT(J) measured velocities of spectrum J into YTH(1..NPT(J)),
// divided by its largest value (left as it is when that is not positive).
void theoryAtMeasured(const SPECTRA& spc, const float* YCONV, const SPEXPDATA& exp, int J, float* YTH);

// The weighted contribution of one spectrum to the total merit:
// EPSSS + (EPSS/NSPC)*WEIGHT, in single precision.
float addMerit(float EPSSS, float EPSS, int NSPC, float WEIGHT);

}  // namespace orv
