/*
 * Carries one computed curve from the reflectivity grid to the measured velocities, where
 * theoryAtMeasured needs the YCONV that convolveSpectrum fills, while addMerit accumulates the
 * merits fitted afterwards.
 */
#include "engines/spectra/spectra_compare.h"

#include "core/curves.h"
#include "core/lorconv.h"
#include "engines/spectra/spectra_results.h"

namespace orv {

void convolveSpectrum(const SPECTRA& spc, const float* RP, double GSR, float* onGrid, float* YCONV, float& YEN,
                      float& YEM, Protocol& pr) {
  LININT(spc.XXM.data(), RP, spc.XCONV.data(), onGrid, spc.IMM, NCONV);
  LORCONV(spc.DS, onGrid, NCONV, GSR, NKERN, YCONV, pr);
  MINMAX(YCONV, NCONV, YEN, YEM);
  normalise01(YCONV, NCONV);
}

void theoryAtMeasured(const SPECTRA& spc, const float* YCONV, const SPEXPDATA& exp, int J, float* YTH) {
  const int n = exp.NPT(J);
  LININT(spc.XCONV.data(), YCONV, exp.XEXPJ.column(J), YTH, NCONV, n);
  float lo = 0, hi = 0;
  MINMAX(YTH, n, lo, hi);
  // Written as a negation so that a NaN maximum also returns here.
  if (!(hi > 0)) return;
  for (int i = 0; i < n; ++i) YTH[i] /= hi;
}

float addMerit(float EPSSS, float EPSS, int NSPC, float WEIGHT) {
  // EPSSS = 1, EPSS = 4, NSPC = 2 and WEIGHT = 0.5 give 2.
  return EPSSS + (EPSS / static_cast<float>(NSPC)) * WEIGHT;
}

}  // namespace orv
