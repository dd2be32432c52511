// Gostrin: Moessbauer reflectivity spectra at up to four glancing angles,
// with the absorption spectrum at the first, fitted to up to four measured
// spectra by stepwise variation of one listed cell of the parameter table at
// a time.
//
// The front-end starts it with no arguments in the working directory. The run
// reads its inputs, keeps NEXT.INP open and reads it one set at a time during
// the fit, evaluates the model once per step (writing the spectra files in its
// passes), and ends with the depth profiles, the fitted model LAYSPC.RES and
// the final angles ANGLE.RES; its protocol is Gostrin.RES. Without measured
// spectra it runs in the check mode: each set is applied once and evaluated.
#include <iostream>

#include "engines/common/fwdmodel.h"
#include "engines/common/parlist.h"
#include "engines/common/stepfit.h"
#include "engines/spectra/spectra_eval.h"
#include "engines/spectra/spectra_results.h"
#include "engines/spectra/spectra_run.h"

namespace {

using namespace orv;

SpectraRun run;
SpectraEval eval;
STEPSTATE state;
bool computed = false;  // a pass computed the spectra

void gostrin(RunFrame& fr) {
  readRunInputs(fr, run);
  NextList list;
  RDJCALC(list, run.par, run.calc.ITEST, fr.protocol);
  readModelAndSpectra(fr, run);

  StepFit fit = stepFitOf(STEP_SPECTRA, run.calc.EPFIN, run.calc, run.model, fr);
  fit.pass = [&fr](const STEPSTATE& st, const PARSET& par) {
    PassMerits m;
    m.calculated = par.header != 0;
    computed = computed || m.calculated;
    m.EPSSS = stepPass(run, eval, st.JREP, par.set.ip1, par.ISGN1, par.header, fr.protocol);
    return m;
  };
  STEPFIT(run.tab.YV, run.tab.YVS, run.par, list, state, fit, fr.protocol, std::cout);

  // The end results describe the last evaluated pass, which evaluated YV. Its
  // merits go into RESULT.res also when it was a variation, which writes no
  // files (a fit that stops or ends right after a kept step).
  if (!computed) sayNothingComputed(fr, "spectrum", "the spectra files are not written and RESULT.res is left empty");
  if (eval.compared) WRRESULT(run, eval);
  stackProfiles(run.model, eval.sub, fr.protocol);
  const float merit = eval.compared ? eval.EPSSS : NO_MERIT;  // none without measured spectra or a computed pass
  WRLAYSPC(run.model, run.tab.YV, fr.id, spectraClosingBlock(run, fr.id, fr.modelName, merit));
  WRANGLE(run.ang.NSPC, run.model.UT.data());
  throwListError(state);
  timeReport(fr);
  checkFinalCurves(fr, [&fr](const std::string& file) { return spectraCurveInputs(fr, run, file); });
  if (eval.compared) checkFinalMerit(fr, eval.EPSSS, "EPSSS");
}

}  // namespace

int main() { return runProgram(Program::Gostrin, gostrin); }
