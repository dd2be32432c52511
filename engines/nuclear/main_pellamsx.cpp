// PellamSx: nuclear resonance reflectivity computed and fitted by the simplex.
//
// The front-end starts it with no arguments in the working directory. The run
// reads the isotope constants, EXEC.INP, the two option files, FILEM.INP, the
// measured curves, the hyperfine-field distribution, the model file and the
// parameter list; fits the listed cells of the parameter table by the downhill
// simplex with FUNKAM as cost; computes the curves once more with the best
// table; writes the curve, merit, integral and depth-profile files and the
// fitted model LAYSPC.RES; and ends with the calculation time in the protocol
// PellamSx.RES.
#include "engines/common/simplexfit.h"
#include "engines/nuclear/nuclear_eval.h"
#include "engines/nuclear/nuclear_run.h"

namespace {

using namespace orv;

// The records of one run, in fixed storage. The cost function and the final
// calculation each keep their own stack and curves.
NuclearRun run;
ReflEval costEval, finalEval;
SIMPLEX simplex;

// The simplex over the listed cells with FUNKAM as the merit; the best point
// ends in YVV.
void fit(RunFrame& fr) {
  simplexFit(fr, run.tab, run.par, run.model, PARTOMOD_SIMPLEX_NUCLEAR, run.calc.SIG, run.iso.k0, simplex,
             [&fr](PTABLE& YVV) { return FUNKAM(run, costEval, YVV, fr.protocol); }, AMOEBA_NUCLEAR,
             unmeasuredData(fr, run));
}

// The final calculation computes the merits when a measured delayed curve
// is compared.
bool compared() { return run.opts.NSPCEN != 0; }

// What the closing block of LAYSPC.RES reports: the final calculation.
NuclearClosing closing(const RunFrame& fr) {
  const CURVES& c = finalEval.c;
  if (!compared()) return closingValues(fr, run, {NO_MERIT, NO_MERIT, NO_MERIT, c.AcorS, c.AcorSD});
  return closingValues(fr, run, {c.EPSSP, c.EPSSD, c.EPSSS, c.AcorS, c.AcorSD});
}

// The phases in the order of a run; the run clock started with the frame.
void pellamSx(RunFrame& fr) {
  readNuclearInputs(fr, run);
  MKDISTR(run.calc, fr.FILINP, fr.protocol, fr.id, run.dist);
  RDMODEL(fr.modelName, run.model, run.tab, fr.protocol, fr.id);
  RDNEXT(run.par, fr.id, fr.protocol);
  fit(fr);
  finalPass(run, finalEval, run.tab.YVV, fr.protocol);
  WRLAYSPC(run.model, run.tab.YVV, fr.id, nuclearClosingBlock(closing(fr), fr.protocol));
  timeReport(fr);
  checkFinalCurves(fr, [&fr](const std::string&) { return nuclearCurveInputs(fr, run); });
  if (compared()) checkFinalMerit(fr, finalEval.c.EPSSS, "EPSSS");
}

}  // namespace

int main() { return runProgram(Program::PellamSx, pellamSx); }
