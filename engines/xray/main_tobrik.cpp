// Tobrik: X-ray reflectivity computed and fitted by stepwise variation of one
// listed cell of the parameter table at a time.
//
// The front-end starts it with no arguments in the working directory. The run
// reads the photon energy, the option files, the measured curve, opens the
// parameter list NEXT.INP (which stays open: the fit reads one set at a time;
// line 1 is Jcalc) and reads the model. Every step is a calculation pass that
// rewrites RELAY.res, PROMP2.res and RESULTI.res; STOP.INP is read before
// every set. The run ends with EL_mod.RES and the fitted model LAYSPC.RES; its
// protocol is Tobrik.RES. Without a measured curve the run is a check: each
// set's step is applied once and computed, nothing is fitted.
#include <iostream>

#include "engines/common/stepfit.h"
#include "engines/xray/xray_eval.h"
#include "engines/xray/xray_run.h"

namespace {

using namespace orv;

XrayRun run;
XrayEval eval;
STEPSTATE state;
bool computed = false;  // a pass computed the curve

void fit(RunFrame& fr, NextList& list) {
  StepFit f = stepFitOf(STEP_XRAY, run.opts.EPFINP, run.calc, run.model, fr);
  f.lastRow = run.lastRow();
  f.lastCol = run.lastCol();
  f.pass = [&fr](const STEPSTATE& st, const PARSET& par) {
    const PassMerits m = stepPass(run, eval, st, par, fr.protocol);
    computed = computed || m.calculated;
    return m;
  };
  STEPFIT(run.tab.YV, run.tab.YVS, run.par, list, state, f, fr.protocol, std::cout);
}

void tobrik(RunFrame& fr) {
  readXrayOptions(fr, run);
  readXrayCurve(fr, run);
  RDFILEM(fr);
  {
    NextList list;
    RDJCALC(list, run.par, run.calc.ITEST, fr.protocol);
    echoXrayWindow(fr, run);
    readXrayModel(fr, run);
    fit(fr, list);
  }
  if (!computed) sayNothingComputed(fr, "curve", "PROMP2.res is not written and RESULTI.res is left empty");
  writeXrayProfile(run, eval, fr.protocol);  // the stack of the last pass, a pass of YV
  const float merit = eval.compared ? eval.EPSSP : NO_MERIT;  // none without a comparison
  const XrayClosing end = xrayClosing(fr, run, eval.AFON, merit, eval.AcorS, periodOf(run.model));
  WRLAYSPC(run.model, run.tab.YV, fr.id, xrayClosingBlock(end, fr.protocol));
  throwListError(state);
  checkFinalCurves(fr, [&fr](const std::string&) { return xrayCurveInputs(fr); });
  if (eval.compared) checkFinalMerit(fr, eval.EPSSP, "EPSSP", xrayMeritCause(fr, run, eval));
}

}  // namespace

int main() { return runProgram(Program::Tobrik, tobrik); }
