// Comparison of computed reflectivity curves with measured ones.
//
// Each computed curve is averaged over the beam divergence, corrected for the
// beam footprint at small angles and normalised to a maximum of 1. Then a
// small shift of the experimental angle scale is searched: at every trial
// shift the computed curve is interpolated at the shifted experimental angles
// and a scale and a background are fitted to the measured points of the
// curve's comparison window (by the fit mode, core/scalefit.h). The best fit
// over the shifts gives the curve's merit.
//
// The building blocks serve every engine that compares a curve against the
// glancing angle; CMPEXP puts them together for the two curves of a nuclear
// resonance reflectivity run. Nothing here allocates or writes a file.
#pragma once

#include "core/textout.h"
#include "engines/common/expdata.h"
#include "engines/common/options.h"
#include "engines/common/reflcurves.h"

namespace orv {

// One measured curve as the comparison reads it; arrays 1-based through
// pointers to their first element.
struct MeasuredCurve {
  const float* X = nullptr;  // angles, mrad
  const float* Y = nullptr;  // intensities divided by ymax
  int n = 0;                 // points
  float ymax = 0;            // largest intensity of the file
  int JZ1 = 0, JZ2 = 0;      // comparison window (point indices)
};
MeasuredCurve promptCurve(const EXPDATA& ex);
MeasuredCurve delayedCurve(const EXPDATA& ex);
MeasuredCurve xrayCurve(const XEXPDATA& ex);

// The footprint factor sin(theta)/sin(ANGBEAM), angles in mrad; applied at
// every angle theta <= ANGBEAM (1 at ANGBEAM itself).
float footprintFactor(float theta, float ANGBEAM);

// Divides Y(1..N) by its maximum. A curve whose maximum is not positive (a
// delayed curve without resonant nuclei is 0 everywhere) is left as it is.
void normaliseCurve(float* Y, int N);

// Makes the computed curve Y(1..N) on the grid X(1..N) (mrad, ascending)
// comparable: averaged over the beam divergence (GAUSS with DIV and NDIV,
// when DIV is not 0; NDIV may be raised for later calls), corrected for the
// footprint at the angles up to ANGBEAM (when ANGBEAM is positive) and, with
// `normalise`, divided by its maximum over the grid.
void prepareCurve(const float* X, float* Y, int N, float DIV, int& NDIV, float ANGBEAM, Protocol& prot,
                  bool normalise = true);

// Result of the shift search of one curve.
struct CurveFit {
  float scale = 0;
  float background0 = 0;  // as fitted
  float background = 0;   // a negative background set to 0
  float shift = 0;        // best angular shift, mrad
  float merit = 0;        // merit of the best trial
  int trials = 0;         // scale and background fits made
};

// The angular-shift search of the prepared curve Y(1..N) on the grid
// X(1..N) against the measured curve m, with fit mode J and first step h0
// (mrad). The first trial is at shift 0; an improving trial walks on by the
// same step, a worse one turns round the best shift with 0.9 of the step.
// The search ends when a trial comes within 0.1 % of the best merit, at the
// hundredth worse trial, or when the step is 0. A merit that is not finite
// counts as worse than any finite one; with no finite merit at all the
// result is an infinite or undefined merit.
// XSH, YTI and YFIT (m.n values each) receive the shifted angles, the
// interpolated curve and the fitted curve (in the units of the measured file)
// of the best trial, the one whose merit and shift are returned.
// With `normaliseTrial` the interpolated curve of every trial is divided by
// its maximum over the m.n measured points before the fit (for a curve that
// was not normalised on its grid).
CurveFit searchShift(const float* X, const float* Y, int N, const MeasuredCurve& m, float J, float h0, float* XSH,
                     float* YTI, float* YFIT, bool normaliseTrial = false);

// The protocol lines of a comparison:
//   None   nothing (the cost function of a fit writes its own merits line);
//   Final  the simplex program's final calculation: "NSPC,DIV,NDIV=", then
//          per compared curve its fit and shift lines, the weights and the
//          merits line;
//   Pass   a pass of the stepwise program: the same, but "NSPC,DIV,NDIV="
//          only when the prompt curve is compared.
enum class CompareEcho { None, Final, Pass };

// Compares the prompt curve YTX (when the prompt experiment is switched on)
// and the delayed curve YRELAY (when the delayed experiment is) of c on the
// first Nstep angles of the grid g with the measured curves of ex. The
// computed curves are replaced by their prepared forms. A curve whose
// experiment is switched off is not compared: its merit is 0 and its results
// stay 0. EPSSS = FJEPP*EPSSP + FJEPD*EPSSD.
void CMPEXP(const AGRID& g, int Nstep, CURVES& c, const EXPDATA& ex, RUNOPTS& o, CompareEcho echo, Protocol& prot);

// The merits line "   EPSSP,EPSSD,EPSSS = " with three fields 15.8, written
// without building strings on the heap (it goes out at every evaluation).
void putMerits(Protocol& prot, float EPSSP, float EPSSD, float EPSSS);

}  // namespace orv
