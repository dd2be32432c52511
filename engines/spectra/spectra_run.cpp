/*
 * Carries a spectra run from its input files to the texts that describe its results. readRunInputs
 * comes first and readModelAndSpectra second, because the second phase uses the options, file
 * names and angles that the first leaves in the shared SpectraRun. The remaining functions only
 * read that record: one builds the closing block as a callable that writes later, the others
 * compose phrases naming the inputs behind a result. Which program is running decides how the
 * tables are filled and how the block is laid out.
 */
#include "engines/spectra/spectra_run.h"

#include "engines/common/distrib.h"
#include "engines/common/isotope.h"
#include "engines/spectra/spectra_results.h"

namespace orv {

void readRunInputs(RunFrame& fr, SpectraRun& run) {
  const bool simplex = fitDriver(fr.id) == FitDriver::Simplex;
  {
    // Opened before the protocol is created: without the constants the run
    // ends before the protocol file exists.
    InputFile constants(CONST_FILE);
    openProtocol(fr);
    RDCONST(constants, fr.protocol, fr.id, run.iso);
  }
  run.tab.YV.fill(0.0f);
  run.tab.YVS.fill(0.0f);
  RDEXEC(fr, ExecNames::CalcOnly);
  RDPARAM(fr.FILINP, fr.protocol, ParamVariant::Spectra, run.calc, nullptr);
  // Needs run.calc filled by RDPARAM just above, since the grid is built from its EMAXR.
  makeConvGrid(run.calc, fr.FILINP, fr.protocol, run.spc);
  // Has to precede RDANGLES, which takes the number of measured files as an argument.
  RDEXPLIST(fr.protocol, run.exp);
  RDFILEM(fr);
  RDANGLES(fr.protocol, run.exp.NEXP, run.ang);
  WROLDANG(run.ang);
  // Set after RDPARAM has filled run.calc, so that reading the options cannot undo it.
  if (!simplex && run.exp.NEXP == 0) run.calc.ITEST = 1;
}

void readModelAndSpectra(RunFrame& fr, SpectraRun& run) {
  const bool simplex = fitDriver(fr.id) == FitDriver::Simplex;
  MKDISTR(run.calc, fr.FILINP, fr.protocol, fr.id, run.dist);
  RDMODEL(fr.modelName, run.model, run.tab, fr.protocol, fr.id);
  // The angles can enter the table only after RDMODEL, because the call needs the model's NNN.
  anglesIntoTable(run.ang, run.model.NNN, run.tab.YV);
  if (simplex) {
    anglesIntoTable(run.ang, run.model.NNN, run.tab.YVV);
    anglesIntoTable(run.ang, run.model.NNN, run.tab.YVS);
  }
  // Slots past NSPC are set to 0, so the model holds no leftover angle: with NSPC = 2, UT(3)
  // onwards are 0.
  for (int J = 1; J <= MAXNSPC; ++J) run.model.UT(J) = J <= run.ang.NSPC ? run.ang.UT(J) : 0.0;
  makeReflGrid(run.calc, fr.protocol, run.spc);
  // Relies on the file names and NEXP that readRunInputs stored in run.exp, and on the window
  // limits in run.calc.
  RDSPECTRA(run.calc, fr.FILINP, fr.protocol, run.exp);
}

ClosingBlock spectraClosingBlock(const SpectraRun& run, Program program, const FileName& modelName, float EPSSS) {
  const int NSPC = run.ang.NSPC;
  Line angles;
  // Taken from the model rather than run.ang, so the block shows the angles the model holds when
  // this function is called; 0.0035 rad appears as 3.500.
  for (int J = 1; J <= NSPC; ++J) angles.F(run.model.UT(J) * 1000.0, 8, 3);
  std::string weights = " ";
  for (int J = 1; J <= NSPC; ++J) weights += (J > 1 ? " " : "") + freeValue(run.calc.WEIGHT(J));
  const Line limits = Line()
                          .F(run.calc.XEXP1, 10, 3)
                          .F(run.calc.XEXP2, 10, 3)
                          .F(run.calc.AF, 10, 3)
                          .F(run.calc.JFIT, 8, 3)
                          .F(EPSSS, 25, 9);
  const bool simplex = program == Program::GostrinSx;
  const SPEXPDATA& exp = run.exp;
  // Angles, weights, limits and the model name are captured by value and stay as they were at the
  // call. exp refers to run.exp itself, so run must outlive the returned block, and the spectrum
  // names are read only when the block is written.
  return [=, &exp](TextOut& out) {
    out.empty();
    out.empty();
    out.empty();
    if (simplex) {
      out.put("GostrinSx calculations for:");
      out.put(freeForm(" name of MODEL file:    ", modelName.padded()));
      if (exp.NEXP != 0) {
        out.put(freeForm(" Names of exper. files:       "));
        for (int J = 1; J <= exp.NEXP; ++J) out.put(freeForm("", exp.names(J).padded()));
      }
      out.empty();
      out.put(Line().A(" NSPC,ANGLES (mrad),WEIGHT = ").I(NSPC, 5).A(angles));
      out.put(weights);
    } else {
      out.put("calculations by Gostrin.exe ");
      out.put(Line().A(" NSPC,ANGLES (mrad) = ").I(NSPC, 5).A(angles));
      out.put(freeForm("weights:"));
      out.put(weights);
      out.put(freeForm(" name of MODEL file:    ", modelName.padded()));
      out.put(freeForm(" name of exper. files:"));
      for (int J = 1; J <= NSPC; ++J) out.put(freeForm("", exp.names(J).padded()));
    }
    out.empty();
    out.empty();
    out.put(" limits  and background number,  JFIT, EPSSS= ");
    out.put(limits);
  };
}

std::string unmeasuredData(const SpectraRun& run) {
  if (run.exp.NEXP != 0) return "";
  return "spectrum (NEXP = 0, " + std::string(EXPLIST_FILE) + ", line " + std::to_string(run.exp.lineNEXP) + ")";
}

std::string spectraCurveInputs(const RunFrame& fr, const SpectraRun& run, const std::string& file) {
  const CALCPARAMS& c = run.calc;
  const std::string stack = stackInputs(fr, c, StackResponse::Reflectivity, fieldSpread(run.model)) + ", at the glancing angles of " + FILEM_FILE;
  // rfind with start position 0 can match only at the beginning, which makes this a prefix test:
  // BUFFsp2.RES goes on, BUFFEN2.RES returns with the stack alone.
  if (file.rfind("BUFFsp", 0) != 0) return stack;
  const std::string calc = "'" + fr.FILINP.trimmed() + "'";
  std::string s = "the source-line half-width GSR = " + fmtG(c.GSR) + " mm/s (" + calc + ", line " +
                  std::to_string(c.lines.GSR) + ") on the velocity grid EMAXR = " + fmtG(c.EMAXR) +
                  " mm/s, IMMR = " + std::to_string(c.IMMR) + " (lines " + std::to_string(c.lines.EMAXR) + " and " +
                  std::to_string(c.lines.IMMR) + "), convolving the reflectivity spectra of " + stack;
  // The fit is put in front of the text built so far, so the sentence runs from the last operation
  // on the curve back to the stack.
  if (run.exp.NEXP != 0)
    s = "the scale and background fitted by JFIT = " + fmtG(c.JFIT) + " (" + calc + ", line " +
        std::to_string(c.lines.JFIT) + ") to the measured spectra, " + s;
  return s;
}

}  // namespace orv
