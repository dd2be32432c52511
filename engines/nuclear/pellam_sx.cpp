// PellamSx: nuclear resonance reflectivity computed and fitted by the simplex.
//
// The front-end starts it with no arguments in the working directory. The run
// reads the isotope constants, EXEC.INP, the two option files and FILEM.INP,
// builds the angle grid and the hyperfine-field distribution, and ends with
// the calculation time in the protocol PellamSx.RES.
#include "core/records.h"
#include "engines/common/distrib.h"
#include "engines/common/isotope.h"
#include "engines/common/options.h"
#include "engines/common/reader.h"
#include "engines/common/run_frame.h"

namespace {

using namespace orv;

// The records of one run, in fixed storage.
struct PellamSxRun {
  ISOCONST iso;
  RUNOPTS opts;
  EGRID egrid;
  CALCPARAMS calc;
  AGRID agrid;
  DISTRIB dist;
  PARTAB tab;
};

PellamSxRun run;

void clearTables(PARTAB& tab) {
  tab.YV.fill(0.0f);
  tab.YVS.fill(0.0f);
}

// The phases in the order of a run; the run clock started with the frame.
void pellamSx(RunFrame& fr) {
  {
    // Opened before the protocol is created: without the constants the run
    // ends before PellamSx.RES exists.
    InputFile constants(CONST_FILE);
    openProtocol(fr);
    RDCONST(constants, fr.protocol, ConstVariant::Nuclear, run.iso);
  }
  RDEXEC(fr, ExecNames::CalcAndRefl);
  clearTables(run.tab);
  RDOPTS(fr.reflName, fr.protocol, OptsLabels::Simplex, run.opts, run.egrid);
  RDPARAM(fr.FILINP, fr.protocol, ParamVariant::Nuclear, run.calc, &run.egrid);
  RDFILEM(fr);
  makeAngleGrid(run.opts, run.agrid);
  MKDISTR(run.calc, fr.FILINP, fr.protocol, DistLabels::Simplex, run.dist);
  timeReport(fr);
}

}  // namespace

int main() { return runProgram("PellamSx", pellamSx); }
