/*
 * Fills one XrayRun record from the input files in phases and derives from it the closing block
 * and the texts for messages. The options come first, because measured() looks at opts.NSPCEX and
 * decides whether readXrayCurve reads anything, whether echoXrayWindow derives the window from the
 * grid, and whether unmeasuredData returns a text or an empty string.
 */
#include "engines/xray/xray_run.h"

#include "engines/common/isotope.h"

namespace orv {

void readXrayOptions(RunFrame& fr, XrayRun& run) {
  openProtocol(fr);
  {
    InputFile constants(CONST_FILE);
    RDCONST(constants, fr.protocol, fr.id, run.iso);
  }
  run.tab.YV.fill(0.0f);
  run.tab.YVV.fill(0.0f);
  run.tab.YVS.fill(0.0f);
  RDEXEC(fr, ExecNames::CalcAndRefl);
  RDOPTSX(fr.reflName, fr.protocol, run.opts);
  RDPARAM(fr.FILINP, fr.protocol, ParamVariant::XRay, run.calc, nullptr);
  // Has to follow RDOPTSX, since the grid is made from the options.
  makeAngleGrid(run.opts, run.grid);
  // Stands after RDPARAM, which is handed run.calc and would otherwise have the last word on
  // ITEST. TobrikGr keeps the value as read, with or without a curve.
  if (fr.id != Program::TobrikGr && !run.measured()) run.calc.ITEST = 1;
}

void readXrayCurve(RunFrame& fr, XrayRun& run) {
  if (run.measured()) RDEXPERX(fr.reflName, run.opts, run.grid, fr.protocol, run.ex);
}

void echoXrayWindow(RunFrame& fr, XrayRun& run) {
  if (!run.measured()) gridWindow(run.opts, run.grid, run.ex);
  echoWindow(run.opts, run.ex, fr.protocol);
}

void readXrayModel(RunFrame& fr, XrayRun& run) {
  RDMODEL(fr.modelName, run.model, run.tab, fr.protocol, fr.id);
}

XrayClosing xrayClosing(const RunFrame& fr, const XrayRun& run, float AFON, float EPSSS, float AcorS, float period) {
  XrayClosing v;
  v.program = fr.id;
  v.modelName = fr.modelName;
  v.xrayName = run.opts.xrayFile;
  v.JFITP = run.opts.JFITP;
  v.AFON = AFON;
  v.EPSSS = EPSSS;
  v.ACOMP1 = run.opts.ACOMP1;
  v.ACOMP2 = run.opts.ACOMP2;
  v.AcorS = AcorS;
  v.period = period;
  return v;
}

std::string unmeasuredData(const RunFrame& fr, const XrayRun& run) {
  if (run.measured()) return "";
  return "curve (NSPCE = 0, '" + fr.reflName.trimmed() + "', line " + std::to_string(run.opts.lines.NSPCEX) + ")";
}

std::string xrayCurveInputs(const RunFrame& fr) {
  return "the model file '" + fr.modelName.trimmed() + "', the photon energy ERES of " + CONST_FILE +
         " and the angle grid of '" + fr.reflName.trimmed() + "'";
}

}  // namespace orv
