/*
 * Gathers the inputs of a CEMS run into one record and prepares the text that later closes or
 * explains its results. Control runs through the readers in a fixed order, because later steps use
 * what earlier ones stored: the measured flag comes from the CEMS options, and the row count NNN
 * places the angles and weights in the tables. The simplex and stepwise programs share this path
 * and part near its end.
 */
#include "engines/cems/cems_run.h"

#include <memory>

#include "core/partomod.h"
#include "engines/common/distrib.h"
#include "engines/common/fwdmodel.h"
#include "engines/common/isotope.h"

namespace orv {

namespace {

// The weights of a model with one orientation set per multiplet, fixed once
// from the start table (see readCemsInputs).
void settleWeights(Program program, const CALCPARAMS& calc, MODEL& M, PARTAB& tab) {
  if (M.IBHF != 2) return;
  // The conversion runs on copies with a protocol that is never opened here, so the table and
  // model keep their values as read except for the weights and ISQ. The copy of M must be taken
  // while ISQ still has its value from the file.
  auto t = std::make_unique<PTABLE>(tab.YV);
  auto m = std::make_unique<MODEL>(M);
  Protocol none;
  const PartomodVariant& v = program == Program::VarnelSx ? PARTOMOD_SIMPLEX_CEMS : PARTOMOD_STEPWISE_CEMS;
  PARTOMOD(*t, *m, 1, 1, calc.SIG, v, none);
  for (int K = 1; K <= MAXMULT; ++K) {
    // Columns beyond NM keep their start value: with NM = 3, columns 1 to 3 take converted weights
    // and the rest repeat YV. Writing all three tables keeps them in agreement whichever one a
    // trial starts from.
    const float S = K <= M.NM ? m->S(K) : tab.YV(M.NNN + ROW_S, K);
    tab.YV(M.NNN + ROW_S, K) = S;
    tab.YVV(M.NNN + ROW_S, K) = S;
    tab.YVS(M.NNN + ROW_S, K) = S;
    M.S(K) = S;
  }
  M.ISQ = 0;
}

}  // namespace

void readCemsInputs(RunFrame& fr, CemsRun& run, std::unique_ptr<NextList>* list) {
  const bool simplex = fitDriver(fr.id) == FitDriver::Simplex;
  Protocol& pr = fr.protocol;
  {
    // Opened before the protocol is created: without the constants the run
    // ends before the protocol file exists.
    InputFile constants(CONST_FILE);
    openProtocol(fr);
    pr.empty();
    pr.put(CONST_FILE);
    RDCONST(constants, pr, fr.id, run.iso);
  }
  run.tab.YV.fill(0.0f);
  run.tab.YVV.fill(0.0f);
  run.tab.YVS.fill(0.0f);
  RDEXEC(fr, ExecNames::Cems);
  RDPARAM(fr.FILINP, pr, ParamVariant::Cems, run.calc, nullptr);
  RDCEMSINP(fr.cemsName, pr, run.opts);
  // Has to follow the CEMS options, which set NSPCE, and precede the opening of the parameter
  // list, which is given ITEST.
  if (!simplex && !run.measured()) run.calc.ITEST = 1;

  pr.empty();
  pr.ff(" FileM.inp");
  RDFILEM(fr);
  RDANGLES(pr, 0, run.ang, 0, AngleUse::Carried);
  if (list) {
    *list = std::make_unique<NextList>();
    pr.empty();
    pr.ff("  next.INP");
    RDJCALC(**list, run.par, run.calc.ITEST, pr);
  }
  if (run.measured()) RDCEMSEXP(run.opts, fr.cemsName, pr, run.exp);
  MKDISTR(run.calc, fr.FILINP, pr, fr.id, run.dist);

  pr.empty();
  pr.ff("", fr.modelName.padded());
  RDMODEL(fr.modelName, run.model, run.tab, pr, fr.id);
  anglesIntoTable(run.ang, run.model.NNN, run.tab.YV);
  if (simplex) {
    anglesIntoTable(run.ang, run.model.NNN, run.tab.YVV);
    anglesIntoTable(run.ang, run.model.NNN, run.tab.YVS);
  }
  // Entries past NSPC are cleared: with NSPC = 1 only UT(1) carries an angle and the others are 0.
  for (int J = 1; J <= MAXNSPC; ++J) run.model.UT(J) = J <= run.ang.NSPC ? run.ang.UT(J) : 0.0;
  // Comes after the angles are in place, because the conversion works on a copy of YV.
  settleWeights(fr.id, run.calc, run.model, run.tab);

  makeCemsGrid(run.opts, pr, run.grid);
  if (simplex) {
    pr.ff(" LS=", run.grid.LS, " - number of points over 10.*GS");
    // The simplex program leaves here, so the stack check and exper.res below belong to the
    // stepwise program alone.
    return;
  }
  pr.ff(" LS=", run.grid.LS);

  // Varnel's first pass builds the stack of the model as read; a model
  // beyond the sublayer limit is refused here, with the other inputs, and
  // exper.res is written only once every input has passed.
  checkStartStack(run.tab.YV, run.model, PARTOMOD_STEPWISE_CEMS, run.calc.SIG, run.iso.k0, true);
  if (run.measured()) WREXPER(run.exp);
}

ClosingBlock cemsClosingBlock(const CemsRun& run, Program program, const FileName& modelName, float AFON,
                              float merit) {
  // Copied into locals so that the returned block holds its own values and does not depend on run
  // or the arguments still existing when it is called.
  const float JFITC = run.opts.JFITC;
  const FileName expName = run.opts.expName;
  if (program == Program::VarnelSx)
    return [=](TextOut& out) {
      out.empty();
      out.empty();
      out.empty();
      out.put(Line().A("VarnelSx.exe:     JFITC, AFON, EPSN=").F(JFITC, 12, 8).F(AFON, 12, 8).F(merit, 12, 8));
      out.put(freeForm(" name of MODEL file:    ", modelName.padded()));
      out.put(freeForm(" exp.file:", expName.padded()));
    };
  return [=](TextOut& out) {
    out.empty();
    out.empty();
    out.empty();
    out.put(Line().A("Sorvel.exe:     JFITC, AFON, EPSN").F(JFITC, 8, 3).F(AFON, 12, 8).F(merit, 12, 8));
  };
}

std::string unmeasuredData(const RunFrame& fr, const CemsRun& run) {
  if (run.opts.NSPCE != 0) return "";
  return "spectrum (NSPCE = 0, '" + fr.cemsName.trimmed() + "', line " + std::to_string(run.opts.lineNSPCE) + ")";
}

std::string cemsCurveInputs(const RunFrame& fr, const CemsRun& run) {
  return stackInputs(fr, run.calc, StackResponse::Yield, fieldSpread(run.model)) + ", with the source-line half-width GS = " + fmtG(run.opts.GS) +
         " mm/s and the velocity grid EMAX = " + fmtG(run.opts.EMAX) + " mm/s, IMM = " + std::to_string(run.opts.IMM) +
         " of '" + fr.cemsName.trimmed() + "' (lines 3 to 5)";
}

}  // namespace orv
