// First phase of the reflectivity forward model: a trial parameter table
// becomes MODEL and the sublayer stack the kernels work on.
#pragma once

#include "core/partomod.h"
#include "core/profiles.h"
#include "core/records.h"
#include "core/textout.h"

namespace orv {

// The console line with which a run ends when the stack is too deep.
inline constexpr const char* TOO_MANY_SUBLAYERS = " Number of sublayers is larger than Nmax!";

// Builds M from the trial table YVV (PARTOMOD with `variant`, column ip1 and
// switch ISGN1, regularisation width SIG), discretises the multiplet densities
// and the electronic susceptibility into S (densities normalised on the
// sublayer grid, CHI, an orientation set per sublayer) and finally gives the
// kernels their thicknesses in units of 1/k0 (HSK = HS*k0).
// More than MAXSUB sublayers end the run with a RunStop.
// `finalCalc`: the sublayer echo and the profile-point check go to the
// protocol, and the depth profiles EL_mod.RES and MODELN.RES are written.
void FWDMODEL(PTABLE& YVV, MODEL& M, SUBLAYERS& S, const PartomodVariant& variant, float SIG, double k0,
              Protocol& prot, bool finalCalc, int ip1 = 1, int ISGN1 = 1);

// FWDMODEL for a trial table of a fit, without output: false, with the stack
// left unfinished, when it would need more than MAXSUB sublayers. A fit rates
// such a trial infinitely bad and goes on (an hour's fit must not end on one
// trial).
bool trialStack(PTABLE& YVV, MODEL& M, SUBLAYERS& S, const PartomodVariant& variant, float SIG, double k0,
                int ip1 = 1, int ISGN1 = 1);

// The check of a simplex fit's start table before the fit: a start model
// that needs more than MAXSUB sublayers cannot be computed at all and ends
// the run (RunStop). The table and M are left as they are.
void checkStartStack(const PTABLE& start, const MODEL& M, const PartomodVariant& variant, float SIG, double k0);

// What LAYSTACK writes besides the stack: nothing (a cost evaluation), the
// sublayer echo (the first pass of a stepwise fit), or the echo, the
// profile-point check and the depth profiles (a final calculation).
enum class StackOutput { None, Echo, EchoAndProfiles };

// FWDMODEL after the conversion of the table: M is the model PARTOMOD made,
// and a program that echoes the model does so between the two steps.
void LAYSTACK(MODEL& M, SUBLAYERS& S, double k0, Protocol& prot, StackOutput out);

// The echo of the model before a calculation: an empty line, the `title`
// line (" for FIN calculation ", " for first calculation "), an empty line,
// the layer table and the multiplet-density table in the layouts of the
// model file (orientation entry N of M in degrees), an empty line, the line
// "   corrected S   " and S(1..NM) six to a line (the spectra programs:
// `perLine` 8).
void echoModel(const MODEL& M, const char* title, Protocol& prot, int perLine = 6);

// The profile-point check and the depth profiles EL_mod.RES and MODELN.RES
// from the stack S: the end of the final calculation, for programs that write
// the profiles at another moment.
// `layout`: the layout of the profile lines (core/profiles.h).
void stackProfiles(const MODEL& M, SUBLAYERS& S, Protocol& prot, const ProfileLayout& layout = PROFILES_STANDARD);

}  // namespace orv
