// Varnel: the conversion-electron Moessbauer (CEMS) spectrum of the layer
// model, one partial spectrum per multiplet, fitted to one measured spectrum
// by stepwise variation of one listed cell of the parameter table at a time.
//
// The front-end starts it with no arguments in the working directory (it is
// the default CEMS engine). The run reads its inputs, keeps NEXT.INP open and
// reads it one set at a time, evaluates the model once per step (rewriting
// the theory file Varnelt.res), and ends with CEMfit.res, CEMorig.res,
// EpsCEM.res, the depth profiles in its own layout and the fitted model
// LAYSPC.RES; its protocol is Varnel.RES. Without a measured spectrum it runs
// in the check mode and ends after the first pass that computes a spectrum.
#include <iostream>
#include <memory>

#include "engines/cems/cems_correl.h"
#include "engines/cems/cems_eval.h"
#include "engines/cems/cems_results.h"
#include "engines/cems/cems_run.h"
#include "engines/common/stepfit.h"

namespace {

using namespace orv;

CemsRun run;
CemsEval eval;
STEPSTATE state;

// The step fit of YV, every pass a CEMS pass; the best table covers the
// model's rows and the columns of its multiplets.
void fit(RunFrame& fr, NextList& list) {
  StepFit fit = stepFitOf(STEP_CEMS, run.calc.EPFIN, run.calc, run.model, fr);
  fit.correlate = varnelCorrelation(run.calc, run.model.NNN, run.model.NM, fr.protocol);
  fit.lastRow = run.model.NNN + ROW_LAST;
  fit.lastCol = colZDV(run.model.NM);
  fit.pass = [&fr](const STEPSTATE& st, const PARSET& par) {
    PassMerits m;
    m.calculated = par.header != 0;
    m.EPSSS = stepPass(run, eval, st.JREP, par.set.ip1, par.ISGN1, par.header, st.EPSN, fr.protocol);
    // Without a measured spectrum the first computed spectrum is the result.
    m.endFit = eval.computed && !run.measured();
    return m;
  };
  STEPFIT(run.tab.YV, run.tab.YVS, run.par, list, state, fit, fr.protocol, std::cout);
}

void varnel(RunFrame& fr) {
  std::unique_ptr<NextList> list;
  readCemsInputs(fr, run, &list);
  fit(fr, *list);
  list.reset();

  // The results describe the last pass, which evaluated YV. A merit only
  // where a pass compared a measured spectrum.
  const bool compared = eval.computed && run.measured();
  const float merit = compared ? state.EPSN : NO_MERIT;
  if (eval.computed)
    writeCemsResults(run, eval);
  else
    sayNothingComputed(fr, "spectrum", "CEMfit.res is not written and EpsCEM.res is left empty");
  WREPSCEM(merit);
  writeCemsProfiles(run, eval, PROFILES_VARNEL, fr.protocol);
  WRLAYSPC(run.model, run.tab.YV, fr.id, cemsClosingBlock(run, fr.id, fr.modelName, eval.AFON, merit));
  throwListError(state);
  checkFinalCurves(fr, [&fr](const std::string&) { return cemsCurveInputs(fr, run); });
  if (compared) checkFinalMerit(fr, state.EPSN, "EPSN");
}

}  // namespace

int main() { return runProgram(Program::Varnel, varnel); }
