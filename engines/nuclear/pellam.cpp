// Pellam: nuclear resonance reflectivity computed and fitted by stepwise
// variation of one listed parameter at a time.
//
// The front-end starts it with no arguments in the working directory. The run
// reads the isotope constants, EXEC.INP, the two option files, FILEM.INP and
// the measured curves, opens the parameter list NEXT.INP (which stays open:
// the fit reads one set of it at a time), builds the hyperfine-field
// distribution and reads the model file. The fit evaluates the model once per
// step, each evaluation a pass that computes the curves, compares them with
// the measured ones and rewrites the per-pass files. At the end it writes the
// curves as compared by the best pass, the merits, the depth profiles and the
// fitted model LAYSPC.RES, and the calculation time in the protocol Pellam.RES.
// Without a measured delayed curve the run is a check: each set's step is
// applied once and the curves of every pass are written, nothing is fitted.
#include <iostream>
#include <limits>

#include "core/errors.h"
#include "core/profiles.h"
#include "core/records.h"
#include "engines/common/angloop.h"
#include "engines/common/cmpexp.h"
#include "engines/common/distrib.h"
#include "engines/common/expdata.h"
#include "engines/common/fwdmodel.h"
#include "engines/common/isotope.h"
#include "engines/common/modelfile.h"
#include "engines/common/options.h"
#include "engines/common/parlist.h"
#include "engines/common/reader.h"
#include "engines/common/reflcurves.h"
#include "engines/common/reflfiles.h"
#include "engines/common/run_frame.h"
#include "engines/common/stepfit.h"
#include "engines/nuclear/nuclear_run.h"

namespace {

using namespace orv;

// The records of one run, in fixed storage.
struct PellamRun : NuclearInputs {
  STEPSTATE st;
  SUBLAYERS sub;
  CURVES curves;
  F1<float, MAXANG> bestYFITX, bestYFITD;  // the fitted curves of the best pass
  bool calculated = false;                 // a pass has computed the curves
  bool notedNonFinite = false;
};

PellamRun run;

// The stack of a pass. The start model must fit the sublayer limit, and so
// must every pass that is not followed by a decision; a trial step that grows
// the stack past it cannot be evaluated and is rejected like a worse one.
bool buildStack(const STEPSTATE& st, Protocol& prot) {
  const bool first = st.JREP == 0;
  const bool decided = st.JREP >= 3;
  try {
    LAYSTACK(run.model, run.sub, run.iso.k0, prot, first ? StackOutput::Echo : StackOutput::None);
  } catch (const RunStop&) {
    if (!decided) throw;
    prot.put(TOO_MANY_SUBLAYERS);
    return false;
  }
  return true;
}

// One evaluation of the working table YV: the model, the curves at every
// angle, the per-pass files and the comparison. JREP <= 1 marks the passes
// that also write the integrals and the test spectra.
PassMerits evaluationPass(const STEPSTATE& st, const PARSET& par, Protocol& prot) {
  CURVES& c = run.curves;
  const int Nstep = run.opts.Nstep;
  const bool first = st.JREP == 0;
  const bool full = st.JREP <= 1;

  PARTOMOD(run.tab.YV, run.model, par.set.ip1, par.ISGN1, run.calc.SIG, PARTOMOD_STEPWISE_NUCLEAR, prot);
  copyInterfaceColumns(run.tab.YV, run.model);
  if (first) echoModel(run.model, " for first calculation ", prot);
  if (!buildStack(st, prot)) {
    const float inf = std::numeric_limits<float>::infinity();
    return {true, inf, inf, inf};
  }
  if (par.header == 0) {
    // The model alone: the integrals file keeps its heading only.
    if (full) writeIntegrals(INT_STEPWISE_FILE, run.agrid, 0, c);
    return {false, 0, 0, 0};
  }

  if (first) {
    prot.empty();
    prot.empty();
  }
  prot.put(Line().A("START 666 !!!       JREP =").I(st.JREP, 5));
  ANGLOOP(run.iso, run.model, run.dist, run.sub, run.calc.JWAY, run.egrid, run.agrid, Nstep, c);
  run.calculated = true;
  noteNonFinite(c.nonFinite, run.calc.JWAY, run.notedNonFinite, prot);
  if (full) {
    writeIntegrals(INT_STEPWISE_FILE, run.agrid, Nstep, c);
    WRESPCTEST(run.egrid, c);
    echoExtremes(c, Nstep, prot);
  }
  echoFlags(run.opts, prot);
  // The curves without experiment, normalised in every pass.
  if (run.opts.NSPCEX == 0)
    writeComputedCurve(PROMP2_FILE, run.agrid.UTM.data(), c.YTX.data(), Nstep, true, FIELDS_20_10);
  if (run.opts.NSPCEN == 0) {
    writeComputedCurve(NREFL_FILE, run.agrid.UTM.data(), c.YRELAY.data(), Nstep, true, FIELDS_20_9);
    return {true, 0, 0, 0};
  }
  CMPEXP(run.agrid, Nstep, c, run.ex, run.opts, CompareEcho::Pass, prot);
  return {true, c.EPSSS, c.EPSSP, c.EPSSD};
}

void keepBestCurves() {
  run.bestYFITX = run.curves.YFITX;
  run.bestYFITD = run.curves.YFITD;
}

void fit(RunFrame& fr, NextList& list) {
  StepFit f = stepFitOf(STEP_REFLECTIVITY, run.opts.EPFIND, run.calc, run.model, fr);
  f.pass = [&fr](const STEPSTATE& st, const PARSET& par) { return evaluationPass(st, par, fr.protocol); };
  f.keepBest = keepBestCurves;
  STEPFIT(run.tab.YV, run.tab.YVS, run.par, list, run.st, f, fr.protocol, std::cout);
}

// The curve and merit files after the fit: the measured curves with the
// fitted curves of the best pass, and the best merits. Without a measured
// delayed curve nothing was compared, and the curves of the last pass stand
// as computed.
void curveResults() {
  const CURVES& c = run.curves;
  const EXPDATA& ex = run.ex;
  const int Nstep = run.opts.Nstep;
  if (run.calculated) {
    if (run.opts.NSPCEN == 0) {
      if (run.opts.NSPCEX != 0)
        writeComputedCurve(PROMP2_FILE, run.agrid.UTM.data(), c.YTX.data(), Nstep, true, FIELDS_20_10);
    } else {
      if (run.opts.NSPCEX != 0)
        writeComparedCurve(PROMP2_FILE, c.XSHX.data(), ex.YEXPX.data(), ex.YEXPMAXX, run.bestYFITX.data(),
                           ex.JEXPX, FIELDS_20_10);
      writeComparedCurve(NREFL_FILE, c.XSHD.data(), ex.YEXPD.data(), ex.YEXPMAXN, run.bestYFITD.data(), ex.JEXPN,
                         FIELDS_16_6);
    }
  }
  WRRESULTI(run.st.bestEPSSP, run.st.bestEPSSD, run.st.EPSN);
}

// What the closing block of LAYSPC.RES reports: the best pass.
NuclearClosing closing(const RunFrame& fr) {
  const STEPSTATE& st = run.st;
  return closingValues(fr, run, {st.bestEPSSP, st.bestEPSSD, st.EPSN, run.curves.AcorS, run.curves.AcorSD});
}

// The phases in the order of a run; the run clock started with the frame.
void pellam(RunFrame& fr) {
  readNuclearInputs(fr, run);
  if (run.opts.NSPCEN == 0) run.calc.ITEST = 1;  // nothing to fit: the check mode
  {
    NextList list;
    RDJCALC(list, run.par, run.calc.ITEST, fr.protocol);
    MKDISTR(run.calc, fr.FILINP, fr.protocol, fr.id, run.dist);
    RDMODEL(fr.modelName.trimmed(), run.model, run.tab, fr.protocol, fr.id);
    fit(fr, list);
  }
  curveResults();
  stackProfiles(run.model, run.sub, fr.protocol);  // the stack of the last pass
  WRLAYSPC(run.model, run.tab.YV, fr.id, nuclearClosingBlock(closing(fr), fr.protocol));
  throwListError(run.st);
  timeReport(fr);
}

}  // namespace

int main() { return runProgram(Program::Pellam, pellam); }
