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
#include <limits>

#include "core/errors.h"
#include "core/records.h"
#include "engines/common/amoeba.h"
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
#include "engines/nuclear/nuclear_run.h"

namespace {

using namespace orv;

// The records of one run, in fixed storage. The cost function and the final
// calculation each keep their own stack and curves.
struct PellamSxRun : NuclearInputs {
  SIMPLEX simplex;
  SUBLAYERS costSub, finalSub;
  CURVES costCurves, finalCurves;
  bool notedNonFinite = false;
};

PellamSxRun run;

ReflInputs inputs() { return {run.iso, run.calc, run.dist, run.egrid, run.agrid}; }

// The cost of a trial table: the total merit of the forward model and the
// comparison. A trial whose stack needs more than 300 sublayers costs an
// infinite merit, and the fit goes on.
float FUNKAM(PTABLE& YVV, Protocol& prot) {
  CURVES& c = run.costCurves;
  if (!forwardTrial(YVV, PARTOMOD_SIMPLEX_NUCLEAR, inputs(), run.opts.Nstep, run.model, run.costSub, c)) {
    const float inf = std::numeric_limits<float>::infinity();
    prot.put(TOO_MANY_SUBLAYERS);
    putMerits(prot, inf, inf, inf);
    return inf;
  }
  noteNonFinite(c.nonFinite, run.calc.JWAY, run.notedNonFinite, prot);
  prot.ff("end 666 in main !!!");
  CMPEXP(run.agrid, run.opts.Nstep, c, run.ex, run.opts, CompareEcho::None, prot);
  putMerits(prot, c.EPSSP, c.EPSSD, c.EPSSS);
  return c.EPSSS;
}

// The simplex over the listed cells; the best vertex ends in YVV. The start
// model must fit the sublayer limit, or the run ends here.
void fit(RunFrame& fr) {
  if (run.par.ITFIN == 0) return;
  checkStartStack(run.tab.YVV, run.model, PARTOMOD_SIMPLEX_NUCLEAR, run.calc.SIG, run.iso.k0);
  AMOEBA(
      run.par, run.tab.YV, run.tab.YVS, run.tab.YVV, run.simplex,
      [&](PTABLE& YVV) { return FUNKAM(YVV, fr.protocol); }, [&] { return RDSTOP(fr) == 0; }, AMOEBA_NUCLEAR,
      fr.protocol);
}

// The best table once more, with every echo and result file.
void finalCalculation(RunFrame& fr) {
  Protocol& prot = fr.protocol;
  CURVES& c = run.finalCurves;
  const int Nstep = run.opts.Nstep;
  prot.empty();
  prot.put(" repeat the count with the best parameters");
  PARTOMOD(run.tab.YVV, run.model, 1, 1, run.calc.SIG, PARTOMOD_SIMPLEX_NUCLEAR, prot);
  echoModel(run.model, " for FIN calculation ", prot);
  LAYSTACK(run.model, run.finalSub, run.iso.k0, prot, StackOutput::EchoAndProfiles);

  prot.empty();
  prot.empty();
  prot.ff("START 666 !!!");
  ANGLOOP(run.iso, run.model, run.dist, run.finalSub, run.calc.JWAY, run.egrid, run.agrid, Nstep, c);
  noteNonFinite(c.nonFinite, run.calc.JWAY, run.notedNonFinite, prot);
  writeIntegrals(INT_SIMPLEX_FILE, run.agrid, Nstep, c);
  WRESPCTEST(run.egrid, c);

  echoExtremes(c, Nstep, prot);
  echoFlags(run.opts, prot);
  if (run.opts.NSPCEX == 0) writeComputedCurve(PROMP2_FILE, run.agrid.UTM.data(), c.YTX.data(), Nstep, true, FIELDS_20_10);
  if (run.opts.NSPCEN == 0) {
    writeComputedCurve(NREFL_FILE, run.agrid.UTM.data(), c.YRELAY.data(), Nstep, true, FIELDS_20_10);
  } else {
    CMPEXP(run.agrid, Nstep, c, run.ex, run.opts, CompareEcho::Final, prot);
    if (run.opts.NSPCEX != 0)
      writeComparedCurve(PROMP2_FILE, c.XSHX.data(), run.ex.YEXPX.data(), run.ex.YEXPMAXX, c.YFITX.data(),
                         run.ex.JEXPX, FIELDS_20_10);
    writeComparedCurve(NREFL_FILE, c.XSHD.data(), run.ex.YEXPD.data(), run.ex.YEXPMAXN, c.YFITD.data(), run.ex.JEXPN,
                       FIELDS_20_10);
    WRRESULTI(c.EPSSP, c.EPSSD, c.EPSSS);
  }
  prot.put("                        E N D  !!!");
}

// What the closing block of LAYSPC.RES reports: the final calculation.
NuclearClosing closing(const RunFrame& fr) {
  const CURVES& c = run.finalCurves;
  return closingValues(fr, run, {c.EPSSP, c.EPSSD, c.EPSSS, c.AcorS, c.AcorSD});
}

// The phases in the order of a run; the run clock started with the frame.
void pellamSx(RunFrame& fr) {
  readNuclearInputs(fr, run);
  MKDISTR(run.calc, fr.FILINP, fr.protocol, fr.id, run.dist);
  RDMODEL(fr.modelName.trimmed(), run.model, run.tab, fr.protocol, fr.id);
  RDNEXT(run.par, fr.id, fr.protocol);
  fit(fr);
  finalCalculation(fr);
  WRLAYSPC(run.model, run.tab.YVV, fr.id, nuclearClosingBlock(closing(fr), fr.protocol));
  timeReport(fr);
}

}  // namespace

int main() { return runProgram(Program::PellamSx, pellamSx); }
