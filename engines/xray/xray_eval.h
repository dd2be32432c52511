// The one evaluation of the X-ray programs: a parameter table becomes a
// sublayer stack, its specular reflectivity R at every calculation angle is
// averaged over the beam divergence, corrected for the beam footprint and
// compared with the measured curve, with a small angular shift searched and a
// scale and a background fitted at every trial shift. The merit EPSSP is what
// every X-ray fit minimises (EPSSS = EPSSP).
//
// Steps of one evaluation of table T (rows 1..NNN, columns H1A, ELDRE, ELDIM,
// ZD1, ZD2, WIDTH only; nothing else of the table matters):
//   1. sign rules, written back into T: a negative H1A becomes 0, a positive
//      ELDRE and a negative ELDIM change sign (the simplex cost also makes
//      ZD1, ZD2 and WIDTH non-negative); 0 stays 0;
//   2. the electronic stack (electronicStack): the imaginary part, the
//      sublayer limit, the real part; thicknesses times k0;
//   3. R(k) = XREFL at every angle of the grid;
//   4. GAUSS over the divergence (DIV not 0), the footprint factor up to
//      ANGBEAM, and R divided by its maximum over the grid (or, the simplex
//      form, the interpolated theory divided by its maximum over the measured
//      points in every trial);
//   5. the shift search (searchShift): AMAX, AFON, AcorS, the fitted curve
//      and the merit, all of the best shift.
//
// The forms differ as this table says (XrayVariant):
//
//   form                        sign rules   normalisation          protocol line
//   gridTrial (TobrikGr)        three        R over the grid        "   JFITP,AMAX,AFON,AcorS,EPSSP = "
//   FUNKAMX (TobrikSx)          six          T per trial            "in MAIN: EPSSPm,AcorS="
//   stepPass (Tobrik)           three        R over the grid        the final lines, every pass
//   finalCalc TobrikGr          three        R over the grid        the final lines
//   finalCalc TobrikSx, fit     six          T per trial            the final lines
//   finalCalc TobrikSx, plain   three        T per trial            the final lines
//
// TobrikSx's final calculation after a fit takes the rules of its cost, so
// that it computes the table whose merit the simplex found and LAYSPC.RES
// holds the values that were evaluated (a simplex coordinate of -3 in a WIDTH
// cell was evaluated as 3, not as a sharp interface); a plain calculation
// takes the model file as the other programs do (a negative WIDTH makes a
// sharp interface).
//
// A trial whose stack needs more than MAXSUB sublayers costs an infinite
// merit and one protocol line; a final calculation, a first pass or a pass
// that is not judged ends the run then (RunStop). The trial forms allocate
// nothing.
#pragma once

#include "core/records.h"
#include "engines/common/gridfit.h"
#include "engines/common/stepfit.h"
#include "engines/xray/xray_run.h"

namespace orv {

// Work storage and results of an evaluation.
struct XrayEval {
  SUBLAYERS sub;
  F1<float, MAXXRAY> R;     // reflectivity per calculation angle, then as compared
  F1<float, MAXXRAY> XSH;   // per measured point: shifted angle,
  F1<float, MAXXRAY> YTI;   //   theory interpolated there (normalised),
  F1<float, MAXXRAY> YFIT;  //   fitted curve in the units of the measured file
  float EPSSP = 0;          // merit of the best shift
  float AMAX = 0, AFON = 0; // its scale and background (AFON >= 0)
  float AFON0 = 0;          // the background as fitted
  float AcorS = 0;          // its shift, mrad
  int nonFinite = 0;        // angles of the last evaluation whose reflectivity was not finite
  bool compared = false;    // the last calculation compared a measured curve: EPSSP is its merit
};

// Where the forms differ.
enum class SignRules { Three, Six };           // Six: also ZD1, ZD2, WIDTH made non-negative
enum class TheoryNorm { OnGrid, EachTrial };    // R over the grid once, or T over the measured points per trial
struct XrayVariant {
  SignRules signs;
  TheoryNorm norm;
};
inline constexpr XrayVariant XRAY_GRID{SignRules::Three, TheoryNorm::OnGrid};        // TobrikGr, Tobrik
inline constexpr XrayVariant XRAY_FUNKAMX{SignRules::Six, TheoryNorm::EachTrial};     // TobrikSx's cost

// The cost of TobrikGr's grid search: the evaluation of YVV with the line
// "   JFITP,AMAX,AFON,AcorS,EPSSP = " (F8.3,4F11.6). Needs a measured curve.
GridMerit gridTrial(XrayRun& run, XrayEval& ev, PTABLE& YVV, Protocol& prot);

// The cost of TobrikSx's simplex: EPSSP of YVV with the free-form line
// "in MAIN: EPSSPm,AcorS=". Needs a measured curve.
float FUNKAMX(XrayRun& run, XrayEval& ev, PTABLE& YVV, Protocol& prot);

// A start table that needs more than MAXSUB sublayers cannot be computed:
// the run ends (RunStop) before any result file. T and the model are left
// as they are.
void checkStartTable(const XrayRun& run, const PTABLE& T, SignRules signs);

// The final calculation of TobrikGr (and, with `simplexFinal`, of TobrikSx,
// whose curveSwitch = 0 computes no curve) on the table YV: the sign rules
// `signs` in YV (TobrikGr: three; TobrikSx: its cost's six after a fit), the
// layer echo, the stack with its echo, the raw curve file
// (RELAY_N.res; TobrikSx RELAY.res), and PROMP2.res and RESULTI.res as
// compared (or, without a measured curve, the computed curve). ev holds the
// merit, scale, background and shift for the closing block, the model the
// final layer values.
void finalCalc(RunFrame& fr, XrayRun& run, XrayEval& ev, PTABLE& YV, bool simplexFinal, SignRules signs,
               int curveSwitch);

// One pass of Tobrik's step fit over its working table YV (st.JREP: 0 the
// first pass, with the layer and stack echoes; par.header = Jcalc, 0 builds
// the stack only). Every pass that calculates rewrites RELAY.res, PROMP2.res
// and, with a measured curve, RESULTI.res. A variation pass (JREP >= 3) of a
// fit whose stack needs more than MAXSUB sublayers costs an infinite merit;
// any other pass ends the run then.
PassMerits stepPass(XrayRun& run, XrayEval& ev, const STEPSTATE& st, const PARSET& par, Protocol& prot);

// The likely input behind a final EPSSP that is not finite, for
// checkFinalMerit: the fit mode JFITP of the reflectivity option file when
// the last computed curve was finite (fitModeCause); else empty.
std::string xrayMeritCause(const RunFrame& fr, const XrayRun& run, const XrayEval& ev);

// The depth profile EL_mod.RES of the last evaluated stack (the model holds
// its layer values).
void writeXrayProfile(XrayRun& run, XrayEval& ev, Protocol& prot);

}  // namespace orv
