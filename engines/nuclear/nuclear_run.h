// What the two nuclear resonance reflectivity programs share: the records
// their input phases fill, the input phases themselves (the same files in the
// same order, with each program's own echo labels), and the values that the
// closing block of LAYSPC.RES reports.
#pragma once

#include "core/records.h"
#include "engines/common/distrib.h"
#include "engines/common/expdata.h"
#include "engines/common/modelfile.h"
#include "engines/common/options.h"
#include "engines/common/parlist.h"
#include "engines/common/run_frame.h"

namespace orv {

// The records of a nuclear reflectivity run that the input phases fill.
struct NuclearInputs {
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
};

// The input phases up to the measured curves: the isotope constants (opened
// before the protocol is created, so that without them the run ends before
// its protocol exists), EXEC.INP, the cleared parameter tables, the
// reflectivity and calculation options with the energy grid, FILEM.INP, the
// angle grid and the measured curves with their comparison windows.
void readNuclearInputs(RunFrame& fr, NuclearInputs& in);

// The merits and angular shifts that end a run, for the closing block.
struct NuclearOutcome {
  float EPSSP = 0, EPSSD = 0, EPSSS = 0;
  float AcorS = 0, AcorSD = 0;
};

NuclearClosing closingValues(const RunFrame& fr, const NuclearInputs& in, const NuclearOutcome& out);

}  // namespace orv
