// The records of a CEMS run and the input phases that the simplex program
// VarnelSx and the stepwise program Varnel share, with the closing block each
// appends to LAYSPC.RES.
#pragma once

#include <memory>

#include "core/records.h"
#include "engines/cems/cems_inputs.h"
#include "engines/common/angles.h"
#include "engines/common/modelfile.h"
#include "engines/common/options.h"
#include "engines/common/parlist.h"
#include "engines/common/run_frame.h"

namespace orv {

// One run's records, in fixed storage.
struct CemsRun {
  ISOCONST iso;
  CALCPARAMS calc;
  CEMSOPTS opts;
  CEMSEXP exp;
  CEMSGRID grid;
  DISTRIB dist;
  MODEL model;
  PARTAB tab;
  PARSET par;
  SPANGLES ang;

  bool measured() const { return opts.NSPCE != 0; }
};

// The input phases of both programs (fr.id: VarnelSx or Varnel), in order:
// protocol (<program>.RES) and isotope constants, the parameter tables
// cleared, EXEC.INP (lines 3, 5 and 8), the calculation options, CEMS.INP,
// FILEM.INP with its angles, the parameter list opened into *list with its
// line 1 read as Jcalc (Varnel; VarnelSx passes none and reads the list whole
// later), the measured spectrum, the field distribution, the model file, the
// angles into the tables, the multiplet weights settled, and the velocity
// grid. Varnel then checks that the stack of its first pass fits the
// sublayer limit and, once every input has passed, writes exper.res (the
// normalised measured spectrum): a refused input leaves no file behind.
// Varnel without a measured spectrum runs in the check mode (ITEST = 1).
//
// The multiplet weights: a model with IBHF = 2 and ISQ = 1 gets its weights
// S(K) from the areas of its densities once, by a conversion of the start
// table with the file's ISQ; the weights go into row NNN + ROW_S of the
// tables and ISQ becomes 0, so every trial of a fit is normalised the same
// way (LAYSPC.RES shows ISQ = 0). The switches of the sublayer grid (ISQS,
// INORMS) stay as read.
void readCemsInputs(RunFrame& fr, CemsRun& run, std::unique_ptr<NextList>* list = nullptr);

// The closing block of LAYSPC.RES: VarnelSx's (JFITC, AFON, the merit, the
// model and the measured file) or Varnel's (JFITC, AFON, EPSN).
ClosingBlock cemsClosingBlock(const CemsRun& run, Program program, const FileName& modelName, float AFON,
                              float merit);

// What sets the scale of the computed spectra (for checkFinalCurves): the
// stack (stackInputs) with the source line and the velocity grid of CEMS.INP.
std::string cemsCurveInputs(const RunFrame& fr, const CemsRun& run);

// Without a measured spectrum (NSPCE = 0) the simplex compares nothing: the
// data and the flag that switched them off, for sayNothingToFit ("spectrum
// (NSPCE = 0, 'CEMS.INP', line 2)"); empty with a measured spectrum.
std::string unmeasuredData(const RunFrame& fr, const CemsRun& run);

}  // namespace orv
