// PellamSx: nuclear resonance reflectivity computed and fitted by the simplex.
//
// The front-end starts it with no arguments in the working directory. The run
// reads the isotope constants, EXEC.INP, the two option files and FILEM.INP,
// builds the angle grid and the hyperfine-field distribution, reads the model
// file and the parameter list, discretises the start model into sublayers,
// writes the depth profiles EL_mod.RES and MODELN.RES and the model LAYSPC.RES,
// and ends with the calculation time in the protocol PellamSx.RES.
#include "core/records.h"
#include "engines/common/distrib.h"
#include "engines/common/fwdmodel.h"
#include "engines/common/isotope.h"
#include "engines/common/modelfile.h"
#include "engines/common/options.h"
#include "engines/common/parlist.h"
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
  MODEL model;
  PARTAB tab;
  PARSET par;
  SUBLAYERS sub;
};

PellamSxRun run;

void clearTables(PARTAB& tab) {
  tab.YV.fill(0.0f);
  tab.YVS.fill(0.0f);
}

// What the closing block of LAYSPC.RES reports about the run; the merits and
// angular shifts of the comparison are 0 until the curves are computed.
NuclearClosing closingValues(const RunFrame& fr) {
  NuclearClosing c;
  c.simplex = true;
  c.modelName = fr.modelName;
  c.xrayName = run.opts.xrayFile;
  c.nuclName = run.opts.nuclFile;
  c.JFITP = run.opts.JFITP;
  c.JFITD = run.opts.JFITD;
  c.FJEPP = run.opts.FJEPP;
  c.FJEPD = run.opts.FJEPD;
  c.ACOMP1 = run.opts.ACOMP1;
  c.ACOMP2 = run.opts.ACOMP2;
  c.ACOMP1D = run.opts.ACOMP1D;
  c.ACOMP2D = run.opts.ACOMP2D;
  return c;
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
  RDMODEL(fr.modelName.trimmed(), run.model, run.tab, fr.protocol, true);
  RDNEXT(run.par, MAXSETS_NUCLEAR, fr.protocol);
  FWDMODEL(run.tab.YVV, run.model, run.sub, PARTOMOD_SIMPLEX_NUCLEAR, run.calc.SIG, run.iso.k0, fr.protocol, true);
  WRLAYSPC(run.model, run.tab.YVV, OrientationSource::Model, nuclearClosingBlock(closingValues(fr), fr.protocol));
  timeReport(fr);
}

}  // namespace

int main() { return runProgram("PellamSx", pellamSx); }
