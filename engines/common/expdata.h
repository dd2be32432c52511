// The measured reflectivity curves of a nuclear resonance reflectivity run:
// the prompt (X-ray) curve, counted without time gating, and the delayed
// (nuclear) curve, counted after the prompt pulse. Each is a user file named
// in the reflectivity option file and switched on by its flag:
//
//   line 1        the number of points
//   then          one point per line: glancing angle (mrad), intensity (counts)
//
// Lines after the counted points are not read.
#pragma once

#include <string>

#include "core/farray.h"
#include "core/limits.h"
#include "core/textout.h"
#include "engines/common/options.h"

namespace orv {

// The measured curves of a run; all zero for a curve that is switched off.
// Intensities are stored divided by the largest intensity of their file.
struct EXPDATA {
  int JEXPX = 0;              // points of the prompt curve
  F1<float, MAXANG> XEXPX;    // angles, mrad, in file order
  F1<float, MAXANG> YEXPX;    // intensity / YEXPMAXX
  float YEXPMAXX = 0;         // largest intensity of the file, counts
  int JZ1 = 0, JZ2 = 0;       // comparison window: first and last point index

  int JEXPN = 0;              // points of the delayed curve
  F1<float, MAXANG> XEXPN;
  F1<float, MAXANG> YEXPD;
  float YEXPMAXN = 0;
  int JZ1D = 0, JZ2D = 0;
};

// Reads the curves that are switched on (NSPCEX, NSPCEN of opts), divides each by its
// maximum, clamps the comparison limits ACOMP1, ACOMP2 (prompt) and ACOMP1D,
// ACOMP2D (delayed) of opts to the measured angles and to the calculation
// grid, and finds each comparison window: JZ1 the last point at or below the
// lower limit (1 when none is), JZ2 the last point at or below the upper
// limit (0 when none is).
//
// More than MAXANG points: a console message, the first MAXANG points are
// used. A missing file, a file ending before its counted points, a count
// below 1 or a largest intensity that is not positive end the run with an
// InputError naming the file. The echo is that of `program` (the stepwise
// program echoes minimum and maximum).
void RDEXPER(RUNOPTS& opts, const AGRID& grid, Protocol& prot, Program program, EXPDATA& ex);

}  // namespace orv
