// One evaluation of a parameter table: the model and its sublayer stack, the
// conversion-electron yield of the two polarisations of a beam along the
// normal (CEMScal), their sum convolved with the source line and divided by
// its maximum, and, with a measured spectrum, the theory at the channel
// velocities fitted with a scale AMAX and a background AFON (LINFIT with the
// weight power JFITC over the comparison window), whose quality EPSS is the
// merit.
//
// Three forms run the same steps and differ in what they keep and write:
//   FUNKAMC     the simplex program's cost function: the merit alone, with a
//               few protocol lines per evaluation;
//   finalPass   the simplex program's last calculation with the best table:
//               the protocol echo, the partial spectra, the theory file and
//               the fitted curves at the channels;
//   stepPass    a pass of the stepwise program over its working table: the
//               same as finalPass, the theory file rewritten by every pass.
//
// A spectrum without resonant absorption (its maximum not positive) stays
// unscaled (zeros); the fit then gives the scale 0 and the weighted mean as
// background. Nothing is allocated per evaluation.
#pragma once

#include "core/cemscal.h"
#include "core/nuclines.h"
#include "core/profiles.h"
#include "engines/cems/cems_results.h"
#include "engines/cems/cems_run.h"

namespace orv {

// Work storage and results of an evaluation.
struct CemsEval {
  SUBLAYERS sub;                 // the stack
  NucLines lines;                // resonance lines of the stack (normal incidence)
  SPTABLE SP;                    // yield of the two polarisations
  F1<float, MAXSPC> T;           // a spectrum before its convolution
  F1<float, MAXSPC> total;       // convolved total on the grid, divided by its maximum
  PARTIALS partial;              // convolved partials on the grid, divided by the total's maximum
  F1<float, MAXSPC> theoryR;     // the total at the channels, by rising velocity
  F1<float, MAXSPC> work;        // a partial at the channels, by rising velocity
  F1<float, MAXSPC> fitted;      // AMAX*theory + AFON, channel order
  PARTIALS partialAt;            // AMAX*partial + AFON, channel order
  float peak = 0;                // maximum of the convolved total
  float AMAX = 0, AFON = 0, EPSS = 0;
  bool computed = false;         // the last pass computed a spectrum
};

// The cost function of VarnelSx: EPSS of the trial table YVV. Without a
// measured spectrum the cost is 0. A trial whose stack needs more than MAXSUB
// sublayers costs an infinite merit.
float FUNKAMC(CemsRun& run, CemsEval& ev, PTABLE& YVV, Protocol& pr);

// FUNKAMC without its protocol lines: the merit, and the distribution
// listing of CEMScal into `listing` when one is given. Without a listing it
// allocates nothing.
float cemsCost(CemsRun& run, CemsEval& ev, PTABLE& YVV, Protocol* listing);

// VarnelSx's final calculation with the best table YV: protocol echo, stack,
// spectra, the theory file and, with a measured spectrum, the fit. Returns
// EPSbest (0 without a measured spectrum). More than MAXSUB sublayers end the
// run (RunStop).
float finalPass(CemsRun& run, CemsEval& ev, PTABLE& YV, Protocol& pr);

// One pass of Varnel over its working table YV. `JREP` is the pass counter
// of the step driver (0 first pass, 1 a pass with the best table, 3..
// variations), ip1 and ISGN1 the varied column and its regularisation
// switch, Jcalc = 0 stops the pass once the stack is built, EPSN the best
// merit so far (for the protocol). Returns EPSS (0 without a measured
// spectrum; ev.computed tells whether a spectrum was computed). A variation
// pass of a fit whose stack needs more than MAXSUB sublayers gives an
// infinite merit; any other pass (in the check mode, ITEST = 1, every pass)
// ends the run then (RunStop).
float stepPass(CemsRun& run, CemsEval& ev, int JREP, int ip1, int ISGN1, int Jcalc, float EPSN, Protocol& pr);

// The result files of the last computed pass: CEMfit.res and, with a
// measured spectrum, CEMorig.res (without the dead channels).
void writeCemsResults(const CemsRun& run, const CemsEval& ev);

// The depth profiles EL_mod.RES and MODELN.RES of the last stack, after the
// protocol line " Npr=" (and the profile-point check): in the standard layout
// (VarnelSx) or in Varnel's (core/profiles.h), which also echoes the depths
// of the repeated block and its period.
void writeCemsProfiles(const CemsRun& run, CemsEval& ev, const ProfileLayout& layout, Protocol& pr);

}  // namespace orv
