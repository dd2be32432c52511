// The joint fits: the model fitted to the reflectivity spectra and to the
// nuclear reflectivity at once. No engine fits both, so the front-end drives
// the fit: every trial writes the model file from YV, runs the spectra
// engine (g_strSpcExe) and then the nuclear engine (g_strNuclExe) as plain
// calculations and adds their merits, epsn (the total of RESULT.res) + epsni
// (the third value of RESULTI.res).
//
//   FIT options > Fitting > Joint_FIT (32821)         OnJointFit, stepwise
//   FIT options > Fitting > AMOEBA JOINT fit (32839)  OnAmoebaJointFit, simplex
//
// The parameters are the sets of NEXT.INP, read as the engines read it (the
// end set or the end of the file ends the list); ISTOP, EPFIN, ICORR and IMAN
// come from the Computation parameters dialog. Every step goes to the log
// Joint.res.
//
// Start, both fits, in this order; whatever stops the start leaves every
// file as it was:
//  1. Refused while an engine started from the Fitting menu runs.
//  2. NEXT.INP is read; a set the fit would use that names a cell outside
//     the table, or does not read as six numbers, refuses the fit (the line is
//     named). A missing NEXT.INP is said ("CAN NOT FIND FILE: NEXT.inp").
//  3. Both engines are looked for ("can not find file: " and the name
//     EXEC.INP gives, with its line of EXEC.INP and the places looked in).
//  4. NEXT.INP is kept as NEXTJ.res and the model file (m_strModelFile) as
//     save.res; Joint.res is created; NEXT.INP becomes the one-set list of a
//     plain calculation; STOP.INP gets 1 (a 0 left from an earlier stop
//     would end the fit after its first trial). m_dlgNewModel.m_name takes the model file's name:
//     the trials write the model there.
//
// A trial: the model file from YV (the stepwise fit's first calculation uses
// the file as it is); BUFFsp1.RES..BUFFsp4.RES and RESULT.res deleted, the
// spectra engine run; N_Refl.res and RESULTI.res deleted, the nuclear
// engine run. RESULT.res is read by its lines: its total is epsn. A trial
// fails when an engine fails as a calculate command's run fails (not
// started, a signal, a status other than 0, its main result missing) or
// leaves no merit (an empty RESULT.res: no measured spectrum compared); the
// nuclear engine is not run after a failed spectra run. A failed trial's
// merit is infinite: it ranks worst, "trial failed: " and the reason go to
// Joint.res, and the fit goes on; the end of the fit says in one message how
// many failed. A failure of the first calculation ends the fit at once, with
// its message; the files are put back. So does a failure after which an
// input that was there at the start is gone (an engine, Tconst.INI, EXEC.INP,
// the option files, FILEM.INP, FIL_exp.INP, a measured spectrum or
// reflectivity curve): every later trial would fail on it. The message names
// the fit, the calculation, the input and where its name comes from
// ("the measured spectrum spc_3.5mrad.dat (named in FIL_exp.INP, line 3)"),
// then the run's own failure; YV keeps the best parameters found.
//
// STOP.INP is read between trials (its first number): 0 ends the fit with the
// best parameters found; in the stepwise fit 2 reloads the spectra graph
// (Gr-SPC) and goes on; any other value goes on. A missing STOP.INP, or one
// without a number, goes on, with one message per fit; the value read last
// stands.
//
// End, both fits: YV holds the best parameters; the model file is written
// from it, and C-SPC and C-Nucl compute, load and draw the final curves
// (NEXT.INP still holds the plain list: no fit query). Then save.res goes
// back over the model file, NEXTJ.res over NEXT.INP, LAYSPC.RES (the fitted
// model as the last engine wrote it) is copied to BUFF.res, STOP.INP becomes
// " 1 \n", and the model names of the spectra, nuclear and X-ray graphs
// become "LAYSPC.RES" (their first-run names too when the final calculation
// was the graphs' first run: its curves are then the initial ones). New_M
// keeps the fitted model under a name of its own.
// The model file, NEXT.INP and STOP.INP come back also when the fit ends on
// an error.
//
// Every fit that reaches its end says it, in one message and (its first
// line) on the status bar: how it ended, "Joint_FIT: stopped by the user
// after N evaluations" on the user's 0, else "ended by itself after N
// evaluations" or, for the simplex, "ended at its limit of 500 iterations
// after N evaluations" (N its calculations; AMOEBA JOINT fit alike); then
// "best merit M", the fitted values ("fitted values:", a line per cell of
// the list, tied cells too: "  (2,1) thickness of layer 2 = 191.84"), and
// that New_M keeps the fitted model (LAYSPC.RES, copied to BUFF.res).
//
// Trial values reach the engines through the model file, whose formats keep
// fixed decimals: a step below a value's resolution (0.001 for ELDRE at
// "%9.3f") changes nothing the engines see.
//
// The fits run on the user-interface thread and return when they have
// ended. The Qt side shows one wait window from the fit's first engine run to
// its end; its "Stop calculations" writes " 0 \n" to STOP.INP, which the fit
// reads after the trial (the stepwise fit) or the iteration (the simplex).
// The progress hook tells the window where the fit stands, and is called
// before every calculation and after it, so that a click made between two
// engine runs has reached STOP.INP when the fit reads it.
#pragma once

#include <functional>
#include <string>

#include "frontend/core/context.h"
#include "frontend/runs/runfiles.h"

namespace orv::fe {

inline constexpr const char* kJointLog = "Joint.res";
inline constexpr const char* kJointNextSaved = "NEXTJ.res";  // NEXT.INP during a joint fit
inline constexpr const char* kJointModelSaved = "save.res";  // the model file during a joint fit
inline constexpr const char* kJointFittedModel = "BUFF.res";  // LAYSPC.RES of the final calculation

// Where a joint fit stands, for the wait window. Given twice per
// calculation: before its engines run (done false; the merits are those of
// the calculation before) and after (done true); and once when the fit has
// ended (ended true, nothing else set), before its end is said.
struct JointProgress {
  bool simplex = false;   // AMOEBA JOINT fit (else Joint_FIT)
  // Joint_FIT: the set of the list being varied (1 = the first), 0 for the
  // first calculation. AMOEBA: the iteration, 0 while the start vertices are
  // calculated.
  int set = 0;
  // Joint_FIT: the trial of the set, counted from 0. AMOEBA: the vertex
  // (from 1) while the start vertices are calculated, then the calculation
  // of the iteration (from 1: the reflection, then expansion, contraction or
  // shrink points).
  int trial = 0;
  int calculations = 0;   // calculations so far, this one included
  bool done = false;
  float epsn = 0, epsni = 0;  // the merits of the calculation (infinite: it failed)
  float merit = 0;            // their sum
  float best = 0;             // the best joint merit so far (infinite before the first)
  bool ended = false;         // the fit has ended: no engine runs any more
};
using JointProgressHook = std::function<void(const JointProgress&)>;

// Two lines for the wait window: where the fit stands ("Joint_FIT, set 2,
// trial 3", "AMOEBA JOINT fit, iteration 4, calculation 1", ...), then the
// merits of the calculation before and the best so far ("failed" for an
// infinite merit, "-" before the first).
std::string jointProgressText(const JointProgress& p);

// FIT options > Fitting > Joint_FIT (32821): the stepwise joint fit. For each
// set of the list in turn, up to ISTOP trials t = 0, 1, ...:
//  - the cell gets its best value + step (the step starts at sp1), the tied
//    cell its best value + f2 * step; a value whose sign is opposite to the
//    best one's takes that sign back, except the isomer shift and quadrupole
//    splitting rows (NNN+4, NNN+5) and column 13;
//  - the correlations of the dialog act when ICORR 1 is not 0 (jointrules.h);
//  - the trial is calculated, merit m. From the second trial on, a relative
//    change |m - best| / best below EPFIN leaves the set at once, without
//    taking the trial. A worse m turns the step to -0.7 of itself; a better
//    one becomes the best table YVS (every cell) and the best merit; a tie
//    changes neither;
//  - STOP.INP is read.
// A left set puts YV back to YVS. Stop value 0 ends the fit after its set.
void OnJointFit(Context& c, const JointProgressHook& progress = {});

// FIT options > Fitting > AMOEBA JOINT fit (32839): the downhill simplex over
// the first 30 sets of the list (jointsimplex.h), FTOL 0.002, at most 500
// iterations. Vertex 1 is the model as it is, vertex J+1 differs from it by
// sp1 of set J; a tied cell takes the value of its set's cell. A list
// without sets calculates vertex 1 and ends.
void OnAmoebaJointFit(Context& c, const JointProgressHook& progress = {});

}  // namespace orv::fe
