// TobrikSx: X-ray reflectivity computed and fitted by the downhill simplex
// over the cells named in NEXT.INP (at most 50), with FUNKAMX as its cost.
//
// The front-end starts it with no arguments in the working directory. The run
// reads the photon energy, the option files, the model, the measured curve
// and the parameter list (line 1: 0 computes no final curve), fits, computes
// the curve once more with the best point and writes RELAY.res, PROMP2.res,
// RESULTI.res, EL_mod.RES and the fitted model LAYSPC.RES; its protocol is
// TobrikSx.RES. Without a measured curve there is nothing to fit: the table
// as read is computed.
#include "engines/common/amoeba.h"
#include "engines/xray/xray_eval.h"
#include "engines/xray/xray_run.h"

namespace {

using namespace orv;

XrayRun run;
XrayEval eval;
SIMPLEX simplex;

// The simplex over the listed cells; every trial starts from the table as
// read, and the best point ends in YVV. Returns the sign rules of the tables
// it evaluated, which the final calculation takes too: those of the cost
// after a fit, the model file's without one.
SignRules fit(RunFrame& fr) {
  if (run.par.ITFIN == 0 || !run.measured()) {
    announceAmoeba(fr.protocol, true);
    if (run.par.ITFIN != 0) sayNothingToFit(fr.protocol, unmeasuredData(fr, run));
    return SignRules::Three;
  }
  checkStartTable(run, run.tab.YVV, SignRules::Six);
  AMOEBA(
      run.par, run.tab.YV, run.tab.YV, run.tab.YVV, simplex,
      [&fr](PTABLE& YVV) { return FUNKAMX(run, eval, YVV, fr.protocol); }, stopFileCheck(fr), AMOEBA_XRAY,
      fr.protocol);
  return SignRules::Six;
}

void tobrikSx(RunFrame& fr) {
  readXrayOptions(fr, run);
  RDFILEM(fr);
  readXrayModel(fr, run);
  if (run.measured()) {
    readXrayCurve(fr, run);
    echoXrayWindow(fr, run);
    fr.protocol.empty();
  }
  RDNEXT(run.par, fr.id, fr.protocol);
  copyCells(run.tab.YVV, run.tab.YV, run.lastRow(), run.lastCol());
  const SignRules signs = fit(fr);

  fr.protocol.empty();
  copyCells(run.tab.YV, run.tab.YVV, run.lastRow(), run.lastCol());
  finalCalc(fr, run, eval, run.tab.YV, true, signs, run.par.header);
  writeXrayProfile(run, eval, fr.protocol);
  const float merit = eval.compared ? eval.EPSSP : NO_MERIT;  // none without a comparison
  const XrayClosing end = xrayClosing(fr, run, eval.AFON, merit, eval.AcorS, run.model.SHsav);
  WRLAYSPC(run.model, run.tab.YV, fr.id, xrayClosingBlock(end, fr.protocol));
  checkFinalCurves(fr, [&fr](const std::string&) { return xrayCurveInputs(fr); });
  if (eval.compared) checkFinalMerit(fr, eval.EPSSP, "EPSSP", xrayMeritCause(fr, run, eval));
}

}  // namespace

int main() { return runProgram(Program::TobrikSx, tobrikSx); }
