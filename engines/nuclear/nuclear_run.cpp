/*
 * Fills the NuclearRun record from the input files in a fixed order and packs its values for the
 * end of a run. Later readers depend on earlier ones, as the energy-grid check needs the isotope
 * constants and the measured curves need the angle grid.
 */
#include "engines/nuclear/nuclear_run.h"

#include "engines/common/isotope.h"
#include "engines/common/reader.h"

namespace orv {

void readNuclearInputs(RunFrame& fr, NuclearRun& in) {
  {
    InputFile constants(CONST_FILE);
    openProtocol(fr);
    RDCONST(constants, fr.protocol, fr.id, in.iso);
  }
  RDEXEC(fr, ExecNames::CalcAndRefl);
  in.tab.YV.fill(0.0f);
  in.tab.YVS.fill(0.0f);
  RDOPTS(fr.reflName, fr.protocol, fr.id, in.opts, in.egrid);
  RDPARAM(fr.FILINP, fr.protocol, ParamVariant::Nuclear, in.calc, &in.egrid);
  // Must follow RDCONST, which supplies GAMMA0, and both readers that are handed the energy grid.
  checkEnergyGrid(in.egrid, in.opts, in.iso.GAMMA0);
  RDFILEM(fr);
  makeAngleGrid(in.opts, in.agrid);
  RDEXPER(fr.reflName, in.opts, in.agrid, fr.protocol, fr.id, in.ex);
  // Has to come after RDPARAM, which is given in.calc and could otherwise replace the value, and
  // before the caller passes ITEST to RDJCALC.
  if (fitDriver(fr.id) == FitDriver::Stepwise && in.opts.NSPCEN == 0) in.calc.ITEST = 1;  // nothing to fit
}

NuclearClosing closingValues(const RunFrame& fr, const NuclearRun& in, const NuclearOutcome& out) {
  NuclearClosing v;
  v.program = fr.id;
  v.modelName = fr.modelName;
  v.xrayName = in.opts.xrayFile;
  v.nuclName = in.opts.nuclFile;
  v.JFITP = in.opts.JFITP;
  v.JFITD = in.opts.JFITD;
  v.FJEPP = in.opts.FJEPP;
  v.FJEPD = in.opts.FJEPD;
  v.EPSSP = out.EPSSP;
  v.EPSSD = out.EPSSD;
  v.EPSSS = out.EPSSS;
  v.ACOMP1 = in.opts.ACOMP1;
  v.ACOMP2 = in.opts.ACOMP2;
  v.ACOMP1D = in.opts.ACOMP1D;
  v.ACOMP2D = in.opts.ACOMP2D;
  v.AcorS = out.AcorS;
  v.AcorSD = out.AcorSD;
  return v;
}

std::string nuclearCurveInputs(const RunFrame& fr, const NuclearRun& run) {
  return stackInputs(fr, run.calc, StackResponse::Reflectivity, fieldSpread(run.model)) + ", on the angle grid and the energy range of '" + fr.reflName.trimmed() + "'";
}

std::string unmeasuredData(const RunFrame& fr, const NuclearRun& run) {
  // One measured curve is enough for an empty result: NSPCEX = 1 with NSPCEN = 0 returns "".
  if (run.opts.NSPCEX != 0 || run.opts.NSPCEN != 0) return "";
  return "curve (NSPCEX = 0 and NSPCEN = 0, '" + fr.reflName.trimmed() + "', lines " +
         std::to_string(run.opts.lines.NSPCEX) + " and " + std::to_string(run.opts.lines.NSPCEN) + ")";
}

}  // namespace orv
