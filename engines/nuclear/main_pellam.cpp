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

#include "engines/common/fwdmodel.h"
#include "engines/common/stepfit.h"
#include "engines/nuclear/nuclear_eval.h"
#include "engines/nuclear/nuclear_run.h"

namespace {

using namespace orv;

// The records of one run, in fixed storage.
NuclearRun run;
ReflEval eval;
StepCurves kept;
STEPSTATE state;

void fit(RunFrame& fr, NextList& list) {
  StepFit f = stepFitOf(STEP_REFLECTIVITY, run.opts.EPFIND, run.calc, run.model, fr);
  f.pass = [&fr](const STEPSTATE& st, const PARSET& par) { return stepPass(run, eval, kept, st, par, fr.protocol); };
  f.keepBest = [] { keepBestCurves(eval, kept); };
  STEPFIT(run.tab.YV, run.tab.YVS, run.par, list, state, f, fr.protocol, std::cout);
}

// The fit has merits when a pass compared a measured delayed curve.
bool compared() { return kept.calculated && run.opts.NSPCEN != 0; }

// What the closing block of LAYSPC.RES reports: the best pass.
NuclearClosing closing(const RunFrame& fr) {
  if (!compared()) return closingValues(fr, run, {NO_MERIT, NO_MERIT, NO_MERIT, eval.c.AcorS, eval.c.AcorSD});
  return closingValues(fr, run, {state.bestEPSSP, state.bestEPSSD, state.EPSN, eval.c.AcorS, eval.c.AcorSD});
}

// The phases in the order of a run; the run clock started with the frame.
void pellam(RunFrame& fr) {
  readNuclearInputs(fr, run);
  {
    NextList list;
    RDJCALC(list, run.par, run.calc.ITEST, fr.protocol);
    MKDISTR(run.calc, fr.FILINP, fr.protocol, fr.id, run.dist);
    RDMODEL(fr.modelName, run.model, run.tab, fr.protocol, fr.id);
    fit(fr, list);
  }
  if (!kept.calculated)
    sayNothingComputed(fr, "curve", "PROMP2.res and N_Refl.res are not written and RESULTI.res is left empty");
  stepResults(run, eval, kept, state);
  stackProfiles(run.model, eval.sub, fr.protocol);  // the stack of the last pass
  WRLAYSPC(run.model, run.tab.YV, fr.id, nuclearClosingBlock(closing(fr), fr.protocol));
  throwListError(state);
  timeReport(fr);
  checkFinalCurves(fr, [&fr](const std::string&) { return nuclearCurveInputs(fr, run); });
  if (compared()) checkFinalMerit(fr, state.EPSN, "EPSN");
}

}  // namespace

int main() { return runProgram(Program::Pellam, pellam); }
