// TobrikGr: X-ray reflectivity computed and fitted by a shrinking grid search
// over up to ten cells of the parameter table.
//
// The front-end starts it with no arguments in the working directory. The run
// reads the photon energy, the option files, the measured curve, the model
// and the parameter list (line 1: the grid points per parameter), searches the
// listed cells NET by NET until the merit hardly changes or STOP.INP holds 0,
// computes the curve once more with the best table and writes RELAY_N.res,
// PROMP2.res, RESULTI.res, EL_mod.RES and the fitted model LAYSPC.RES; its
// protocol is TobrikGr.RES.
#include <iostream>
#include <string>

#include "engines/common/gridfit.h"
#include "engines/xray/xray_eval.h"
#include "engines/xray/xray_run.h"

namespace {

using namespace orv;

XrayRun run;
XrayEval eval;
NETSTATE net;

// The grid search over the listed cells, when there are any and a measured
// curve to compare with; it ends with YV = the best table.
void search(RunFrame& fr) {
  netSlots(run.par, net);
  if (net.JNET == 0 || !run.measured()) return;
  checkStartTable(run, run.tab.YV, SignRules::Three);
  // No NET ends a search whose end threshold is below 0 (|EPSD| is never
  // below it): a sign slip would keep the search going until the user stops
  // it, so the user is told so before it starts.
  if (net.NNET >= 1 && run.opts.EPFINP < 0)
    inputWarning(" warning: EPFINP = " + fmtG(run.opts.EPFINP) + " (" + fr.reflName.trimmed() + ", line " +
                 std::to_string(run.opts.lines.EPFINP) +
                 ") is negative, so no change of the merit ends the grid search: only a 0 in STOP.INP ends it");
  GRIDFIT(
      net, run.tab.YV, run.tab.YVV, run.tab.YVS, run.opts.EPFINP,
      [&fr](PTABLE& YVV) { return gridTrial(run, eval, YVV, fr.protocol); }, stopFileCheck(fr),
      gridCorrelationOf(run.calc, run.model.NNN, run.model.NM, fr.protocol), fr.protocol, std::cout);
}

void tobrikGr(RunFrame& fr) {
  readXrayOptions(fr, run);
  readXrayCurve(fr, run);
  RDFILEM(fr);
  if (run.measured()) echoXrayWindow(fr, run);
  readXrayModel(fr, run);
  copyCells(run.tab.YVV, run.tab.YV, run.lastRow(), run.lastCol());
  copyCells(run.tab.YVS, run.tab.YV, run.lastRow(), run.lastCol());
  RDNEXTGRID(run.par, fr.protocol);
  search(fr);

  fr.protocol.ff(" repeat the count with the best parameters,JREP=1");
  finalCalc(fr, run, eval, run.tab.YV, false, SignRules::Three, 1);
  writeXrayProfile(run, eval, fr.protocol);
  const float merit = eval.compared ? eval.EPSSP : NO_MERIT;  // none without a comparison
  const XrayClosing end = xrayClosing(fr, run, eval.AFON, merit, eval.AcorS, periodOf(run.model));
  WRLAYSPC(run.model, run.tab.YV, fr.id, xrayClosingBlock(end, fr.protocol));
  checkFinalCurves(fr, [&fr](const std::string&) { return xrayCurveInputs(fr); });
  if (eval.compared) checkFinalMerit(fr, eval.EPSSP, "EPSSP", xrayMeritCause(fr, run, eval));
}

}  // namespace

int main() { return runProgram(Program::TobrikGr, tobrikGr); }
