// The records of a nuclear resonance reflectivity run and what the simplex
// program PellamSx and the stepwise program Pellam share of their phases: the
// input phases (the same files in the same order, each program with its own
// echo labels) and the values that the closing block of LAYSPC.RES reports.
#pragma once

#include "core/records.h"
#include "engines/common/angloop.h"
#include "engines/common/distrib.h"
#include "engines/common/expdata.h"
#include "engines/common/modelfile.h"
#include "engines/common/options.h"
#include "engines/common/parlist.h"
#include "engines/common/run_frame.h"

namespace orv {

// One run's records, in fixed storage. The evaluations keep their work
// storage apart (ReflEval), one per kind of evaluation.
struct NuclearRun {
  ISOCONST iso;
  RUNOPTS opts;
  EGRID egrid;
  CALCPARAMS calc;
  AGRID agrid;
  EXPDATA ex;
  DISTRIB dist;
  MODEL model;
  PARTAB tab;
  PARSET par;
  bool notedNonFinite = false;  // the protocol has its note of values that were not finite

  ReflInputs inputs() const { return {iso, calc, dist, egrid, agrid}; }
};

// The input phases up to the measured curves (fr.id: PellamSx or Pellam): the
// isotope constants (opened before the protocol is created, so that without
// them the run ends before its protocol exists), EXEC.INP, the cleared
// parameter tables, the reflectivity and calculation options with the energy
// grid, FILEM.INP, the angle grid and the measured curves with their
// comparison windows. Without a measured delayed curve the stepwise program
// has nothing to fit and runs in the check mode (ITEST = 1).
void readNuclearInputs(RunFrame& fr, NuclearRun& run);

// The merits and angular shifts that end a run, for the closing block.
struct NuclearOutcome {
  float EPSSP = 0, EPSSD = 0, EPSSS = 0;
  float AcorS = 0, AcorSD = 0;
};

NuclearClosing closingValues(const RunFrame& fr, const NuclearRun& run, const NuclearOutcome& out);

// What sets the scale of the computed curves (for checkFinalCurves): the stack
// (stackInputs) on the angle grid of the reflectivity option file.
std::string nuclearCurveInputs(const RunFrame& fr, const NuclearRun& run);

// Without a measured curve (NSPCEX and NSPCEN both 0) the simplex compares
// nothing: the data and the flags that switched them off, for
// sayNothingToFit ("curve (NSPCEX = 0 and NSPCEN = 0, 'Refl.INP', lines 2 and
// 4)"); empty with a measured curve.
std::string unmeasuredData(const RunFrame& fr, const NuclearRun& run);

}  // namespace orv
