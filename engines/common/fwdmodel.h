// First phase of the reflectivity forward model: a trial parameter table
// becomes MODEL and the sublayer stack the kernels work on.
#pragma once

#include <string>

#include "core/partomod.h"
#include "core/records.h"
#include "core/textout.h"

namespace orv {

// The console line with which a run ends when the stack is too deep.
inline constexpr const char* TOO_MANY_SUBLAYERS = " Number of sublayers is larger than Nmax!";

// Builds M from the trial table YVV (PARTOMOD with `variant`, column ip1 and
// switch ISGN1, regularisation width SIG), discretises the multiplet densities
// and the electronic susceptibility into S (densities normalised on the
// sublayer grid, CHI, an orientation set per sublayer) and finally multiplies
// the sublayer thicknesses by the wave number k0.
// More than MAXSUB sublayers end the run with a RunStop.
// `finalCalc`: before the thicknesses are scaled, the sublayer echo and the
// profile-point check go to the protocol and the depth profiles EL_mod.RES
// and MODELN.RES are written in directory `dir` (empty: the working one).
// The variants that do not take the interface columns from the table in
// PARTOMOD (the stepwise programs) get them copied from the table right after
// it (copyInterfaceColumns), before the discretisation uses them.
void FWDMODEL(PTABLE& YVV, MODEL& M, SUBLAYERS& S, const PartomodVariant& variant, float SIG, double k0,
              Protocol& prot, bool finalCalc, const std::string& dir = "", int ip1 = 1, int ISGN1 = 1);

// The pieces of the final calculation, for programs that write them at other
// moments, from a stack S whose thicknesses HS are in Angstrom: the sublayer
// echo; and the profile-point check with the depth profiles EL_mod.RES and
// MODELN.RES in directory `dir`.
void sublayerEcho(const SUBLAYERS& S, Protocol& prot);
void stackProfiles(const MODEL& M, SUBLAYERS& S, Protocol& prot, const std::string& dir = "");

}  // namespace orv
