// The measured reflectivity curves of a nuclear resonance reflectivity run:
// the prompt (X-ray) curve, counted without time gating, and the delayed
// (nuclear) curve, counted after the prompt pulse. Each is a user file named
// in the reflectivity option file and switched on by its flag:
//
//   line 1        the number of points
//   then          one point per line: glancing angle (mrad), intensity (counts)
//
// Lines after the counted points are not read. A point's values stand on one
// line: a line that holds an angle alone is refused (a blank line is passed
// over).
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
  F1<float, MAXANG> XEXPX;    // angles, mrad, rising
  F1<float, MAXANG> YEXPX;    // intensity / YEXPMAXX
  float YEXPMAXX = 0;         // largest intensity of the file, counts
  int JZ1 = 0, JZ2 = 0;       // comparison window: first and last point index

  int JEXPN = 0;              // points of the delayed curve
  F1<float, MAXANG> XEXPN;
  F1<float, MAXANG> YEXPD;
  float YEXPMAXN = 0;
  int JZ1D = 0, JZ2D = 0;
};

// Reads the curves that are switched on (NSPCEX, NSPCEN of opts), puts the
// points of each in rising angle order (one protocol line when a file runs
// the other way), divides each by its maximum, clamps the comparison limits
// ACOMP1, ACOMP2 (prompt) and ACOMP1D, ACOMP2D (delayed) of opts to the
// measured angles and to the calculation grid, and finds each comparison
// window: JZ1 the last point at or below the lower limit (1 when none is),
// JZ2 the last point at or below the upper limit (0 when none is).
//
// More than MAXANG points: a console message naming the file and the line
// of the count, the first MAXANG points are used. A missing file, a file
// ending before its counted points, a count below 2, a point line that holds
// fewer values than a point, a point line with more values than the other
// point lines (a decimal comma), a largest intensity that is not positive
// end the run with an InputError naming the file; a window of fewer than 3
// measured points (the limits the wrong way round, off the data, an end at
// -1) with one naming reflName, the option file that holds the limits, their
// lines and values, and the measured range. The echo is that of `program` (the stepwise
// program echoes minimum and maximum).
//
// Each curve read may give warnings (inputWarning), once, naming the file: a
// count below the points the file holds (both counts and the first line not
// read; the counted points are read, up to MAXANG); measured angles more than one grid
// step beyond the calculated angles, where the comparison extrapolates the
// computed curve (the number beyond, how far, and the lines of the grid in
// reflName); a window far wider than the data and counts of 0 or less left
// out of the fit of scale and background (checkWindow, warnCountsLeftOut).
void RDEXPER(const FileName& reflName, RUNOPTS& opts, const AGRID& grid, Protocol& prot, Program program,
             EXPDATA& ex);

// The measured curve of an X-ray run, in the same file layout, up to
// MAXXRAY points; intensities divided by their maximum.
struct XEXPDATA {
  int JEXP = 0;                // points
  F1<float, MAXXRAY> XEXP;     // angles, mrad, rising
  F1<float, MAXXRAY> YEXP;     // intensity / YEXPMAX
  float YEXPMAX = 0;           // largest intensity of the file
  int JZ1 = 0, JZ2 = 0;        // comparison window: first and last point index
};

// Reads the X-ray curve named in opts (call it when NSPCEX is not 0), echoes
// its maximum (" YEXPMAX"), sorts it, clamps ACOMP1, ACOMP2 and finds the
// window as RDEXPER does. A count outside 2..MAXXRAY (beyond it, after the
// console lines " JEXP should not be larger 3500 !!!" and "STOP!!!"), a largest intensity
// that is not positive, or a window of fewer than 3 measured points (reflName: the
// option file that holds the limits) ends the run with an InputError. It
// gives the warnings of RDEXPER.
void RDEXPERX(const FileName& reflName, RUNOPTS& opts, const XGRID& grid, Protocol& prot, XEXPDATA& ex);

// The window of a run without a measured curve: the limits clamped to the
// grid, JZ1 = 1 (JZ2 stays as it is).
void gridWindow(RUNOPTS& opts, const XGRID& grid, XEXPDATA& ex);

// The protocol lines "ACOMP1,JZ1=" and "ACOMP2,JZ2=".
void echoWindow(const RUNOPTS& opts, const XEXPDATA& ex, Protocol& prot);

}  // namespace orv
