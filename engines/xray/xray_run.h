// The records of an X-ray reflectivity run and the input phases that the
// grid program TobrikGr, the simplex program TobrikSx and the stepwise
// program Tobrik share. Each program calls the phases in its own order (its
// main file reads as that list); they read the same files:
//
//   Tconst.INI       the photon energy alone (line 2)
//   EXEC.INP         line 3 the calculation options, line 5 the reflectivity options
//   Refl.INP         lines 1 to 16: the measured curve, the angle grid (at most
//                    3500 angles), divergence, footprint, fit mode, comparison
//                    limits, end threshold, first shift step
//   Calcul.INP       read whole; the correlation list (grid and step fits) and
//                    ITEST, ISTOP (step fit) are used
//   the measured curve (at most 3500 points), FILEM.INP line 1, the model file
//   (line 1 JMODEL: 2 or more is a file of layer lines only) and NEXT.INP.
#pragma once

#include "core/records.h"
#include "engines/common/expdata.h"
#include "engines/common/modelfile.h"
#include "engines/common/options.h"
#include "engines/common/parlist.h"
#include "engines/common/run_frame.h"

namespace orv {

// One run's records, in fixed storage.
struct XrayRun {
  ISOCONST iso;
  RUNOPTS opts;
  CALCPARAMS calc;
  XGRID grid;
  XEXPDATA ex;
  MODEL model;
  PARTAB tab;
  PARSET par;
  bool notedNonFinite = false;  // the protocol has its note of values that were not finite

  bool measured() const { return opts.NSPCEX != 0; }
  // The cells the copies between the tables cover: rows 1..NNN+12, columns
  // 1..NM+19 (the layer columns and the multiplet columns in use).
  int lastRow() const { return model.NNN + ROW_WID; }
  int lastCol() const { return model.NM + COL_WIDTH; }
};

// The protocol (<program>.RES, created before any input is read), the photon
// energy, EXEC.INP lines 3 and 5, the reflectivity options (lines 1..16), the
// calculation options and the calculation grid; the tables cleared. Without
// a measured curve the stepwise and simplex programs' ITEST becomes 1.
void readXrayOptions(RunFrame& fr, XrayRun& run);

// The measured curve when NSPCE is not 0, with its comparison window
// (RDEXPERX); nothing otherwise.
void readXrayCurve(RunFrame& fr, XrayRun& run);

// The comparison window lines "ACOMP1,JZ1=", "ACOMP2,JZ2=": with a measured
// curve as RDEXPERX found it; without one (the stepwise program) the limits
// are first clamped to the grid.
void echoXrayWindow(RunFrame& fr, XrayRun& run);

// The model file named in FILEM.INP (its X-ray form: JMODEL, layer-only
// models).
void readXrayModel(RunFrame& fr, XrayRun& run);

// The closing block of LAYSPC.RES from the run's files and limits with the
// final calculation's background, merit and shift, and the period the
// protocol's last line reports.
XrayClosing xrayClosing(const RunFrame& fr, const XrayRun& run, float AFON, float EPSSS, float AcorS, float period);

// What sets the scale of the computed curve (for checkFinalCurves): the model
// file, the photon energy and the angle grid.
std::string xrayCurveInputs(const RunFrame& fr);

// Without a measured curve (NSPCE = 0) the simplex compares nothing: the data
// and the flag that switched them off, for sayNothingToFit ("curve (NSPCE = 0,
// 'Refl.INP', line 2)"); empty with a measured curve.
std::string unmeasuredData(const RunFrame& fr, const XrayRun& run);

}  // namespace orv
