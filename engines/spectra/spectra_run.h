// The records of a reflectivity-spectra run and the input phases that the
// simplex program GostrinSx and the stepwise program Gostrin share, with the
// closing block each appends to LAYSPC.RES.
#pragma once

#include "core/records.h"
#include "engines/common/modelfile.h"
#include "engines/common/options.h"
#include "engines/common/parlist.h"
#include "engines/common/run_frame.h"
#include "engines/spectra/spectra_inputs.h"

namespace orv {

// One run's records, in fixed storage.
struct SpectraRun {
  ISOCONST iso;
  CALCPARAMS calc;
  DISTRIB dist;
  MODEL model;
  PARTAB tab;
  PARSET par;
  SPECTRA spc;
  SPEXPDATA exp;
  SPANGLES ang;
  bool notedNonFinite = false;  // the protocol has its note of values that were not finite
};

// The first phases of both programs (fr.id: GostrinSx or Gostrin): run clock
// and protocol (<program>.RES),
// the isotope constants, the parameter tables cleared, EXEC.INP line 3, the
// calculation options with the convolution grid, FIL_exp.INP, FILEM.INP with
// the angles, and OLD_ANG.RES. The stepwise program runs in the check mode
// (ITEST = 1) when no measured spectrum is named.
void readRunInputs(RunFrame& fr, SpectraRun& run);

// The phases after them: the hyperfine-field distribution, the model file
// (the simplex program also fills its trial and start tables), the angles
// into the parameter tables, the reflectivity grid and the measured spectra.
void readModelAndSpectra(RunFrame& fr, SpectraRun& run);

// What sets the scale of the spectra that the result file `file` holds: the
// stack (stackInputs) at the glancing angles for every file, and for the
// convolved spectra of BUFFsp1.RES to BUFFsp4.RES also the source line GSR on
// the velocity grid and, with measured spectra, the fitted scale and
// background (for checkFinalCurves).
std::string spectraCurveInputs(const RunFrame& fr, const SpectraRun& run, const std::string& file);

// Without measured spectra (NEXP = 0) the simplex compares nothing: the data
// and the count that left them out, for sayNothingToFit ("spectrum (NEXP = 0,
// FIL_exp.INP, line 1)"); empty with measured spectra.
std::string unmeasuredData(const SpectraRun& run);

// The closing block of LAYSPC.RES: the model and measured files, the angles
// (the model's, in mrad), the weights, the comparison window, AF, JFIT and
// the total merit EPSSS.
ClosingBlock spectraClosingBlock(const SpectraRun& run, Program program, const FileName& modelName, float EPSSS);

}  // namespace orv
