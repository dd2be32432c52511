// VarnelSx: the conversion-electron Moessbauer (CEMS) spectrum of the layer
// model, one partial spectrum per multiplet, fitted to one measured spectrum
// by the downhill simplex over the cells named in NEXT.INP.
//
// The front-end starts it with no arguments in the working directory. The run
// reads its inputs, fits, recomputes the spectra with the best table and
// writes the theory file VarnelSxt.res, CEMfit.res, CEMorig.res, EpsCEM.res,
// the depth profiles and the fitted model LAYSPC.RES; its protocol is
// VarnelSx.RES. Without a measured spectrum it computes the theory of the
// model as read.
#include "engines/cems/cems_eval.h"
#include "engines/cems/cems_results.h"
#include "engines/cems/cems_run.h"
#include "engines/common/amoeba.h"
#include "engines/common/parlist.h"
#include "engines/common/simplexfit.h"

namespace {

using namespace orv;

CemsRun run;
CemsEval eval;
SIMPLEX simplex;

// The simplex over the listed cells with FUNKAMC as the merit; every trial
// starts from the start table YVS, and the best point ends in YV.
void fit(RunFrame& fr) {
  if (run.par.ITFIN == 0) return;
  simplexFit(fr, run.tab, run.par, run.model, PARTOMOD_SIMPLEX_CEMS, run.calc.SIG, run.iso.k0, simplex,
             [&fr](PTABLE& YVV) { return FUNKAMC(run, eval, YVV, fr.protocol); }, AMOEBA_CEMS,
             unmeasuredData(fr, run));
  fr.protocol.ff(" no Amoeba");
  copyCells(run.tab.YV, run.tab.YVV, run.model.NNN + ROW_LAST, colZDV(run.model.NM));
}

void varnelSx(RunFrame& fr) {
  readCemsInputs(fr, run);
  RDNEXT(run.par, fr.id, fr.protocol);
  announceAmoeba(fr.protocol, false);
  fr.protocol.ff(" ITFIN= ", run.par.ITFIN);
  fit(fr);

  fr.protocol.empty();
  fr.protocol.ff(" repeat the count with the best parameters !");
  const float EPSbest = finalPass(run, eval, run.tab.YV, fr.protocol);
  fr.protocol.put("                        E N D  !!!");
  writeCemsResults(run, eval);
  const float merit = run.measured() ? EPSbest : NO_MERIT;  // none without a measured spectrum
  WREPSCEM(merit);
  writeCemsProfiles(run, eval, PROFILES_STANDARD, fr.protocol);
  WRLAYSPC(run.model, run.tab.YV, fr.id, cemsClosingBlock(run, fr.id, fr.modelName, eval.AFON, merit));
  checkFinalCurves(fr, [&fr](const std::string&) { return cemsCurveInputs(fr, run); });
  if (run.measured()) checkFinalMerit(fr, EPSbest, "EPSS");
}

}  // namespace

int main() { return runProgram(Program::VarnelSx, varnelSx); }
