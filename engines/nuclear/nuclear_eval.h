// One evaluation of a trial parameter table in the nuclear resonance
// reflectivity programs: the model and its sublayer stack, the delayed and the
// prompt reflectivity at every angle of the grid, and the comparison with the
// measured curves, which gives the merits EPSSP, EPSSD and their weighted
// total EPSSS.
//
// The forms run the same steps and differ in what they write:
//   FUNKAM       the simplex program's cost function: the merits line per
//                evaluation;
//   finalPass    the simplex program's last calculation with the best table:
//                the model echo, the depth profiles and every result file;
//   stepPass     a pass of the stepwise program over its working table YV:
//                the per-pass curve files always, the integrals and the test
//                spectra in the passes with JREP <= 1;
//   stepResults  the stepwise program's curve and merit files after its fit,
//                from the best pass.
#pragma once

#include "engines/common/angloop.h"
#include "engines/common/stepfit.h"
#include "engines/nuclear/nuclear_run.h"

namespace orv {

// The cost function of the simplex program: EPSSS of the trial table YVV. A
// trial whose stack needs more than MAXSUB sublayers costs an infinite merit.
float FUNKAM(NuclearRun& run, ReflEval& ev, PTABLE& YVV, Protocol& prot);

// The simplex program's final calculation with the best table YVV; ev.c holds
// its curves and merits for the closing block.
void finalPass(NuclearRun& run, ReflEval& ev, PTABLE& YVV, Protocol& prot);

// What the stepwise program keeps between its passes.
struct StepCurves {
  F1<float, MAXANG> bestYFITX, bestYFITD;  // the fitted curves of the best pass
  bool calculated = false;                 // a pass has computed the curves
};

// One pass of the stepwise program over its working table YV (the varied
// column and regularisation switch of the current set, par.header = Jcalc;
// st.JREP tells which files it writes). The start model must fit the
// sublayer limit, and so must every pass that is not followed by a decision;
// a variation pass that grows the stack past it gives infinite merits.
PassMerits stepPass(NuclearRun& run, ReflEval& ev, StepCurves& kept, const STEPSTATE& st, const PARSET& par,
                    Protocol& prot);

// The fitted curves of the pass just evaluated become the best ones.
void keepBestCurves(const ReflEval& ev, StepCurves& kept);

// The curve and merit files after the fit: the measured curves with the
// fitted curves of the best pass, and the best merits. Without a measured
// delayed curve nothing was compared, and the curves of the last pass stand
// as computed.
void stepResults(const NuclearRun& run, const ReflEval& ev, const StepCurves& kept, const STEPSTATE& st);

}  // namespace orv
