/*
 * Takes a parameter table through the model, the sublayer stack, the angle loop and the
 * comparison, and hands back merits. The steps pass their data through run.model, ev.sub and ev.c,
 * so their order is fixed: the table must reach the model before the stack is built, and the stack
 * must stand before the angles are computed. The simplex side calls FUNKAM as often as it needs
 * and finalPass once at the end. The stepwise side calls stepPass repeatedly, keepBestCurves
 * before a further pass overwrites ev.c, and stepResults last.
 */
#include "engines/nuclear/nuclear_eval.h"

#include <limits>

#include "core/errors.h"
#include "engines/common/cmpexp.h"
#include "engines/common/fwdmodel.h"
#include "engines/common/reflfiles.h"

namespace orv {

namespace {

// The merit of a table whose stack cannot be built; it compares greater than any finite merit, so
// a search for the smallest value turns away from it.
constexpr float INF = std::numeric_limits<float>::infinity();

// The stack of a stepwise pass: a variation pass (JREP >= 3) whose stack
// would need more than MAXSUB sublayers is not evaluated; any other pass ends
// the run then.
bool stepStack(NuclearRun& run, ReflEval& ev, const STEPSTATE& st, Protocol& prot) {
  const bool first = st.JREP == 0;
  const bool decided = st.JREP >= 3;
  try {
    LAYSTACK(run.model, ev.sub, run.iso.k0, prot, first ? StackOutput::Echo : StackOutput::None);
  } catch (const RunStop&) {
    // The same RunStop goes on through stepPass for JREP 0 to 2; from 3 on the false return
    // becomes infinite merits there.
    if (!decided) throw;
    prot.put(TOO_MANY_SUBLAYERS);
    return false;
  }
  return true;
}

}  // namespace

float FUNKAM(NuclearRun& run, ReflEval& ev, PTABLE& YVV, Protocol& prot) {
  CURVES& c = ev.c;
  // A failed trial returns before CMPEXP, because the merits in ev.c would not belong to this
  // table.
  if (!forwardTrial(YVV, PARTOMOD_SIMPLEX_NUCLEAR, run.inputs(), run.opts.Nstep, run.model, ev)) {
    prot.put(TOO_MANY_SUBLAYERS);
    putMerits(prot, INF, INF, INF);
    return INF;
  }
  // The flag lives in run and not in ev, so evaluations with different ReflEval records share one
  // note.
  noteNonFinite(c.nonFinite, run.calc.JWAY, run.notedNonFinite, prot);
  prot.ff("end 666 in main !!!");
  CMPEXP(run.agrid, run.opts.Nstep, c, run.ex, run.opts, CompareEcho::None, prot);
  putMerits(prot, c.EPSSP, c.EPSSD, c.EPSSS);
  return c.EPSSS;
}

void finalPass(NuclearRun& run, ReflEval& ev, PTABLE& YVV, Protocol& prot) {
  CURVES& c = ev.c;
  const int Nstep = run.opts.Nstep;
  prot.empty();
  prot.put(" repeat the count with the best parameters");
  PARTOMOD(YVV, run.model, 1, 1, run.calc.SIG, PARTOMOD_SIMPLEX_NUCLEAR, prot);
  echoModel(run.model, " for FIN calculation ", prot);
  // Nothing is caught here, unlike in stepStack: a RunStop from the stack leaves finalPass before
  // any curve is computed.
  LAYSTACK(run.model, ev.sub, run.iso.k0, prot, StackOutput::EchoAndProfiles);

  prot.empty();
  prot.empty();
  prot.ff("START 666 !!!");
  ANGLOOP(run.iso, run.model, run.dist, run.calc.JWAY, run.egrid, run.agrid, Nstep, ev);
  noteNonFinite(c.nonFinite, run.calc.JWAY, run.notedNonFinite, prot);
  writeIntegrals(INT_SIMPLEX_FILE, run.agrid, Nstep, c);
  WRESPCTEST(run.egrid, c);

  echoExtremes(c, Nstep, prot);
  echoFlags(run.opts, prot);
  if (run.opts.NSPCEX == 0) writeComputedCurve(PROMP2_FILE, run.agrid.UTM.data(), c.YTX.data(), Nstep, true, FIELDS_20_10);
  if (run.opts.NSPCEN == 0) {
    writeComputedCurve(NREFL_FILE, run.agrid.UTM.data(), c.YRELAY.data(), Nstep, true, FIELDS_20_10);
    WRRESULTI(NO_MERIT, NO_MERIT, NO_MERIT);  // nothing compared: no merit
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

PassMerits stepPass(NuclearRun& run, ReflEval& ev, StepCurves& kept, const STEPSTATE& st, const PARSET& par,
                    Protocol& prot) {
  CURVES& c = ev.c;
  const int Nstep = run.opts.Nstep;
  const bool first = st.JREP == 0;
  const bool full = st.JREP <= 1;

  PARTOMOD(run.tab.YV, run.model, par.set.ip1, par.ISGN1, run.calc.SIG, PARTOMOD_STEPWISE_NUCLEAR, prot);
  copyInterfaceColumns(run.tab.YV, run.model);
  if (first) echoModel(run.model, " for first calculation ", prot);
  if (!stepStack(run, ev, st, prot)) return {true, INF, INF, INF};
  // This return comes before ANGLOOP, so kept.calculated stays as it was and ev.c gets no new
  // curves.
  if (par.header == 0) {
    // The model alone: the integrals file keeps its heading only.
    if (full) writeIntegrals(INT_STEPWISE_FILE, run.agrid, 0, c);
    return {false, 0, 0, 0};
  }

  if (first) {
    prot.empty();
    prot.empty();
  }
  prot.put(Line().A("START 666 !!!       JREP =").I(st.JREP, 5));
  ANGLOOP(run.iso, run.model, run.dist, run.calc.JWAY, run.egrid, run.agrid, Nstep, ev);
  // Set after ANGLOOP has returned, since stepResults takes it as leave to write curves from ev.c.
  kept.calculated = true;
  noteNonFinite(c.nonFinite, run.calc.JWAY, run.notedNonFinite, prot);
  if (full) {
    writeIntegrals(INT_STEPWISE_FILE, run.agrid, Nstep, c);
    WRESPCTEST(run.egrid, c);
    echoExtremes(c, Nstep, prot);
  }
  echoFlags(run.opts, prot);
  // The curves without experiment, normalised in every pass.
  if (run.opts.NSPCEX == 0)
    writeComputedCurve(PROMP2_FILE, run.agrid.UTM.data(), c.YTX.data(), Nstep, true, FIELDS_20_10);
  // With no delayed curve CMPEXP is skipped; the zeros are placeholders, and stepResults writes
  // NO_MERIT in this case.
  if (run.opts.NSPCEN == 0) {
    writeComputedCurve(NREFL_FILE, run.agrid.UTM.data(), c.YRELAY.data(), Nstep, true, FIELDS_20_9);
    return {true, 0, 0, 0};
  }
  CMPEXP(run.agrid, Nstep, c, run.ex, run.opts, CompareEcho::Pass, prot);
  // The total comes first here, whereas putMerits and WRRESULTI take it last; swapping them would
  // make the fit judge by a partial merit.
  return {true, c.EPSSS, c.EPSSP, c.EPSSD};
}

void keepBestCurves(const ReflEval& ev, StepCurves& kept) {
  kept.bestYFITX = ev.c.YFITX;
  kept.bestYFITD = ev.c.YFITD;
}

void stepResults(const NuclearRun& run, const ReflEval& ev, const StepCurves& kept, const STEPSTATE& st) {
  const CURVES& c = ev.c;
  const EXPDATA& ex = run.ex;
  const int Nstep = run.opts.Nstep;
  if (kept.calculated) {
    if (run.opts.NSPCEN == 0) {
      // With NSPCEX = 0 the passes have already written this file, so just the other case is left
      // to do.
      if (run.opts.NSPCEX != 0)
        writeComputedCurve(PROMP2_FILE, run.agrid.UTM.data(), c.YTX.data(), Nstep, true, FIELDS_20_10);
    } else {
      if (run.opts.NSPCEX != 0)
        writeComparedCurve(PROMP2_FILE, c.XSHX.data(), ex.YEXPX.data(), ex.YEXPMAXX, kept.bestYFITX.data(),
                           ex.JEXPX, FIELDS_20_10);
      writeComparedCurve(NREFL_FILE, c.XSHD.data(), ex.YEXPD.data(), ex.YEXPMAXN, kept.bestYFITD.data(), ex.JEXPN,
                         FIELDS_16_6);
    }
  }
  // No merit without a pass that compared a measured delayed curve.
  if (kept.calculated && run.opts.NSPCEN != 0)
    WRRESULTI(st.bestEPSSP, st.bestEPSSD, st.EPSN);
  else
    WRRESULTI(NO_MERIT, NO_MERIT, NO_MERIT);
}

}  // namespace orv
