// One evaluation of a trial parameter table: the model and its sublayer
// stack, the reflectivity spectra at the glancing angles (the total
// reflectivity for incidence in polarisation P, RP = PS + PP, is the one
// compared), their convolution with the source line, and the comparison
// with the measured spectra, which gives each spectrum's scale, background
// and merit and the weighted total merit EPSSS.
//
// Three forms run the same steps and differ in what they write:
//   FUNKAMS     the simplex program's cost function: EnerTest_main.res and a
//               few protocol lines per evaluation;
//   finalPass   the simplex program's last pass with the best table: the
//               depth profiles and every result file;
//   stepPass    a pass of the stepwise program: the BUFFEN files always, the
//               other result files in the passes with JREP <= 1.
// All three convolve and compare RP as computed, so a table has one merit in
// either program, in the fit and in its final pass alike; the BUFFEN files
// hold RS and RP normalised to 0..1, copies that take no part in the
// comparison.
#pragma once

#include "core/nuclines.h"
#include "engines/spectra/spectra_run.h"

namespace orv {

// Work storage and results of an evaluation.
struct SpectraEval {
  SUBLAYERS sub;                // the stack
  NucLines lines;               // resonance lines of the stack
  F1<float, MAXSPC> RSn, RPn;   // RS and RP normalised to 0..1, for the BUFFEN files
  F1<float, NCONV> onGrid;      // the spectrum carried onto the convolution grid, before the convolution
  F1<float, NCONV> YCONV;       // convolved spectrum on the convolution grid, 0..1
  F1<float, MAXSPC> YTH;        // computed spectrum at the measured velocities
  F1<float, MAXNSPC> AMAX;      // scale of each spectrum
  F1<float, MAXNSPC> EPSS;      // merit of each spectrum
  float AFON = 0;               // background of the last spectrum fitted
  float EPSSS = 0;              // total merit
  bool compared = false;        // the last pass that writes results compared measured spectra: EPSSS is its merit
  int nonFinite = 0;            // energy points of the evaluation whose intensities were not finite
};

// The cost function of the simplex program: EPSSS of the trial table YVV.
// Without measured spectra nothing is compared and the merit is 0. A trial
// whose stack needs more than MAXSUB sublayers costs an infinite merit.
float FUNKAMS(SpectraRun& run, SpectraEval& ev, PTABLE& YVV, Protocol& pr);

// The simplex program's final pass with the best table YVV: protocol echo,
// depth profiles, RESULT.res, EnerTest.res, E_spcN.res and the BUFFEN and
// BUFFsp files of the NSPC angles. Returns EPSSS.
float finalPass(SpectraRun& run, SpectraEval& ev, PTABLE& YVV, Protocol& pr);

// One pass of the stepwise program over its working table YV. `JREP` is the
// pass counter of the step driver (0 first pass, 1 a pass with the best
// table or of the check mode, 3.. variations), ip1 and ISGN1 the varied
// column and its regularisation switch, Jcalc = 0 stops the pass once the
// stack is built. Returns EPSSS. A variation pass (JREP >= 3) whose stack
// needs more than MAXSUB sublayers gives an infinite merit; any other pass
// ends the run then (RunStop).
float stepPass(SpectraRun& run, SpectraEval& ev, int JREP, int ip1, int ISGN1, int Jcalc, Protocol& pr);

// RESULT.res of the last pass that computed the spectra (ev): with measured
// spectra the merit of each angle and the total EPSSS, as a pass that writes
// results writes them; empty without. The stepwise program writes it at its
// end, since its last pass (a kept variation) need not be one that writes it.
void WRRESULT(const SpectraRun& run, const SpectraEval& ev);

}  // namespace orv
