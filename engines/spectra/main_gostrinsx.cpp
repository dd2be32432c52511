// GostrinSx: Moessbauer reflectivity spectra at up to four glancing angles,
// with the absorption spectrum at the first, fitted to up to four measured
// spectra by the downhill simplex over the cells named in NEXT.INP.
//
// The front-end starts it with no arguments in the working directory. The run
// reads its inputs, fits, recomputes the spectra with the best table and
// writes the result files, the depth profiles, the fitted model LAYSPC.RES and
// the final angles ANGLE.RES; its protocol is GostrinSx.RES.
#include "engines/common/simplexfit.h"
#include "engines/common/parlist.h"
#include "engines/spectra/spectra_eval.h"
#include "engines/spectra/spectra_results.h"
#include "engines/spectra/spectra_run.h"

namespace {

using namespace orv;

SpectraRun run;
SpectraEval eval;
SIMPLEX simplex;

// The simplex over the listed cells with FUNKAMS as the merit; every trial
// starts from the start table YVS, and the best point ends in YVV.
void fit(RunFrame& fr) {
  simplexFit(fr, run.tab, run.par, run.model, PARTOMOD_SIMPLEX_SPECTRA, run.calc.SIG, run.iso.k0, simplex,
             [&fr](PTABLE& YVV) { return FUNKAMS(run, eval, YVV, fr.protocol); }, AMOEBA_SPECTRA,
             unmeasuredData(run));
}

void gostrinSx(RunFrame& fr) {
  readRunInputs(fr, run);
  readModelAndSpectra(fr, run);
  RDNEXT(run.par, fr.id, fr.protocol);
  fit(fr);

  fr.protocol.empty();
  fr.protocol.ff(" repeat the count with the best parameters !");
  const float EPSSS = finalPass(run, eval, run.tab.YVV, fr.protocol);
  const float merit = eval.compared ? EPSSS : NO_MERIT;  // none without measured spectra
  WRLAYSPC(run.model, run.tab.YVV, fr.id, spectraClosingBlock(run, fr.id, fr.modelName, merit));
  WRANGLE(run.ang.NSPC, run.model.UT.data());
  timeReport(fr);
  checkFinalCurves(fr, [&fr](const std::string& file) { return spectraCurveInputs(fr, run, file); });
  if (eval.compared) checkFinalMerit(fr, EPSSS, "EPSSS");
}

}  // namespace

int main() { return runProgram(Program::GostrinSx, gostrinSx); }
