// The glancing angles of FILEM.INP (lines 2 on) and their place in the
// parameter table: the spectra programs compute a spectrum at each; the CEMS
// programs only carry them through the table into LAYSPC.RES.
#pragma once

#include "core/farray.h"
#include "core/records.h"
#include "core/textout.h"

namespace orv {

inline constexpr int MAXNSPC = 4;  // glancing angles, and measured spectra of the spectra programs

// A glancing angle lies below 90 degrees: this many mrad. Larger angles (a
// slip of the exponent, a column of counts read as angles) are refused on
// input wherever angles are read; the result files could not write them in
// their angle fields either.
inline constexpr double RIGHT_ANGLE_MRAD = 1570.7963267948966;

// The text that says so after a value: ": a glancing angle lies below 90
// degrees (1570.8 mrad)".
inline constexpr const char* BELOW_RIGHT_ANGLE = ": a glancing angle lies below 90 degrees (1570.8 mrad)";

// The glancing angles of a run.
struct SPANGLES {
  int NSPC = 0;                   // angles read, 0..4
  F1<double, MAXNSPC> UT;         // radians, as read
};

// What a program does with the angles: computes a spectrum at each (every
// angle must be positive: the reflectivity at 0 divides by sin 0), or only
// carries them into LAYSPC.RES (any value stands).
enum class AngleUse { Computed, Carried };

// FILEM.INP from line 2: the number of angles (`fewest`..4), reduced to NEXP
// when 0 < NEXP < the number read, and that many angles in mrad, one per
// line. A count outside the range, or with AngleUse::Computed an angle that
// is not positive or not below 90 degrees, ends the run with an InputError
// naming FILEM.INP, the line and the value.
void RDANGLES(Protocol& pr, int NEXP, SPANGLES& ang, int fewest = 1, AngleUse use = AngleUse::Computed);

// Row NNN + ROW_S, columns colAngle(1..NSPC) of the table receive the angles
// in mrad.
void anglesIntoTable(const SPANGLES& ang, int NNN, PTABLE& YV);

}  // namespace orv
