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

// Ends the run on a stack S that needs more than MAXSUB sublayers (S.NNst
// counts them all): a SublayerLimit with that message and the count.
[[noreturn]] void sublayerStop(const SUBLAYERS& S);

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

// The check of a fit's start table before the fit: a start model that needs
// more than MAXSUB sublayers cannot be computed at all and ends the run
// (RunStop). The table and M are left as they are. `interfaceColumns`: the
// program takes the interface columns from the table after the conversion
// (copyInterfaceColumns), as a stepwise pass does.
void checkStartStack(const PTABLE& start, const MODEL& M, const PartomodVariant& variant, float SIG, double k0,
                     bool interfaceColumns = false);

// What LAYSTACK writes besides the stack: nothing (a cost evaluation), the
// sublayer echo (the first pass of a stepwise fit), or the echo, the
// profile-point check and the depth profiles (a final calculation).
enum class StackOutput { None, Echo, EchoAndProfiles };

// FWDMODEL after the conversion of the table: M is the model PARTOMOD made,
// and a program that echoes the model does so between the two steps.
void LAYSTACK(MODEL& M, SUBLAYERS& S, double k0, Protocol& prot, StackOutput out);

// The first part of echoModel: an empty line, the `title` line, an empty
// line and the layer table.
void echoLayers(const MODEL& M, const char* title, Protocol& prot);

// The echo of the model before a calculation: an empty line, the `title`
// line (" for FIN calculation ", " for first calculation "), an empty line,
// the layer table and the multiplet-density table in the layouts of the
// model file (orientation entry N of M in degrees), an empty line, the line
// "   corrected S   " and S(1..NM) six to a line (the spectra programs:
// `perLine` 8).
void echoModel(const MODEL& M, const char* title, Protocol& prot, int perLine = 6);

// The profile-point check and the depth profiles EL_mod.RES and, with
// `multiplets`, MODELN.RES from the stack S: the end of the final
// calculation, for programs that write the profiles at another moment.
// `layout`: the layout of the profile lines (core/profiles.h).
void stackProfiles(const MODEL& M, SUBLAYERS& S, Protocol& prot, const ProfileLayout& layout = PROFILES_STANDARD,
                   bool multiplets = true);

// The electronic part of LAYSTACK: the imaginary part ELDIM (with ZD2,
// KIND2) discretised first, then the sublayer count checked, then the real
// part ELDRE (with ZD1, KIND1), whose sublayer geometry the stack keeps, and
// CHI = (ELre + i ELim)/1e6. False, with the stack unfinished, when it needs
// more than MAXSUB sublayers. The thicknesses HSK are not set.
bool electronicStack(MODEL& M, SUBLAYERS& S);

// The echo of an electronic stack (the X-ray programs): "   !!!! NEW STEPS !!!! ",
// the counts, " new MODEL for electronic reflectivity", the layer title and
// one layer line per sublayer (thickness, susceptibility in 1e-6).
void echoElectronicStack(const SUBLAYERS& S, Protocol& prot);

}  // namespace orv
