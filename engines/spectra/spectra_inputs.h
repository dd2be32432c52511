// What the two reflectivity-spectra programs read beyond the shared frame:
// the list of measured spectrum files (FIL_exp.INP), the glancing angles of
// FILEM.INP with their echo file OLD_ANG.RES, the measured spectra with their
// normalisation and comparison windows, and the two velocity grids on which
// the spectra are computed and convolved with the source line.
#pragma once

#include "core/farray.h"
#include "core/limits.h"
#include "core/records.h"
#include "core/textout.h"
#include "engines/common/angles.h"
#include "engines/common/options.h"
#include "engines/common/reader.h"

namespace orv {

inline constexpr const char* EXPLIST_FILE = "FIL_exp.INP";
inline constexpr const char* OLDANG_FILE = "OLD_ANG.RES";

inline constexpr int NCONV = 1024;   // points of the convolution grid, whatever IMM is
inline constexpr int NKERN = 101;    // points of the source-line kernel

// The velocity grids and the spectra computed on them (velocities in mm/s).
struct SPECTRA {
  int IMM = 0;                 // points of the reflectivity grid
  F1<float, MAXSPC> XXM;       // reflectivity grid, -EMAXR..+EMAXR
  double DS = 0;               // step of the convolution grid, 2 EMAXR/1023
  F1<float, NCONV> XCONV;      // convolution grid, -EMAXR..+EMAXR in 1023 steps
  // The four intensities of the 2x2 reflection matrix at the current angle
  // (first letter the incidence, second the reflection).
  F1<float, MAXSPC> YTSS, YTSP, YTPS, YTPP;
  F1<float, MAXSPC> A1, A2;    // resonant absorption of the stack: channel P, channel S
  F1<float, MAXSPC> RS, RP;    // total reflectivity for incidence S and for incidence P
};

// The measured spectra. Each keeps its own point count and its own
// comparison window, found from its own velocities.
struct SPEXPDATA {
  int NEXP = 0;                       // files named in FIL_exp.INP; 0 = none
  int lineNEXP = 0;                   // the line of FIL_exp.INP that gives NEXP
  F1<FileName, MAXNSPC> names;
  F2<float, MAXSPC, MAXNSPC> XEXPJ;   // velocity of point i of spectrum J, increasing
  F2<float, MAXSPC, MAXNSPC> YEXPJ;   // count / YMAX(J)
  F1<float, MAXNSPC> YMAX;            // largest count of spectrum J
  F1<int, MAXNSPC> NPT;               // points of spectrum J
  F1<int, MAXNSPC> JZ1, JZ2;          // comparison window of spectrum J, 1 <= JZ1 <= JZ2 <= NPT
  int JEXP = 0;                       // points of the last file read (0 without spectra)
};

// FIL_exp.INP: NEXP (0..4) and the names of the measured spectrum files.
void RDEXPLIST(Protocol& pr, SPEXPDATA& exp);

// OLD_ANG.RES: the angles as read, in mrad, one per line.
void WROLDANG(const SPANGLES& ang);

// Right after the calculation option file: checks EMAXR (> 0) and IMMR
// (2..1024) and builds the convolution grid (DS and XCONV). A value outside
// ends the run with an InputError naming the calculation option file.
void makeConvGrid(const CALCPARAMS& calc, const FileName& FILINP, Protocol& pr, SPECTRA& spc);

// After the model file: the reflectivity grid XXM of IMM = IMMR points.
void makeReflGrid(const CALCPARAMS& calc, Protocol& pr, SPECTRA& spc);

// The comparison window of a spectrum of n points with increasing
// velocities x(1..n): JZ1 the last point below XEXP1 (1 when none is), JZ2
// the last point below XEXP2 (0 when none is). A window of limits the wrong
// way round, or off the data, holds fewer points than it needs
// (JZ2 - JZ1 + 1 < 3): RDSPECTRA refuses it.
void findWindow(const float* x, int n, float XEXP1, float XEXP2, int& JZ1, int& JZ2);

// The measured spectra of the files named in FIL_exp.INP: up to 1024 points
// of velocity and count per file, one point to a line (more: a console
// line, the first 1024 are used), sorted by increasing velocity when the
// file runs the other way (with one protocol line), normalised to a largest
// count of 1. A file that holds fewer than 2 points, a line that holds a
// velocity without its count, a line with more values than the file's other
// lines (a decimal comma), or a largest count that is not positive ends the
// run with an InputError naming it; a comparison window XEXP1..XEXP2 that
// holds fewer than 3 of its points with one naming FILINP (the calculation
// option file), the lines and the limits, the spectrum file and its velocity
// range. A window far wider than the spectrum, and counts of 0 or less in
// the window that the fit of mode JFIT leaves out, give a warning naming the
// file (checkWindow, warnCountsLeftOut).
void RDSPECTRA(const CALCPARAMS& calc, const FileName& FILINP, Protocol& pr, SPEXPDATA& exp);

}  // namespace orv
