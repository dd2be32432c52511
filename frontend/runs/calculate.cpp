#include "frontend/runs/calculate.h"

#include <vector>

#include "frontend/core/experiments.h"
#include "frontend/core/fitrun.h"
#include "frontend/core/messages.h"
#include "frontend/core/optionfiles.h"
#include "frontend/core/stopfile.h"
#include "frontend/runs/display.h"
#include "frontend/runs/enginerun.h"
#include "frontend/runs/protocol.h"
#include "frontend/runs/runfiles.h"

namespace orv::fe {

namespace {

using Kind = RunKind;

// What differs between the four commands.
struct Calculation {
  Kind kind;
  std::string COrvaneView::*engine;
  std::string COrvaneView::*mainResult;
  msg::Text noNext;
  msg::Text noEngine;
  void (*display)(Context&);
};

std::vector<std::string> resultFiles(const COrvaneView& v, Kind k) {
  switch (k) {
    case Kind::Spc: return {v.g_strBuffSp1, v.g_strBuffSp2, v.g_strBuffSp3, v.g_strBuffSp4, kResultFile};
    case Kind::Nucl: return {v.g_strNuclRes};
    case Kind::Xray: return {v.g_strXrayRes};
    case Kind::Cems: return {v.g_strCemsRes};
  }
  return {};
}

// After a run that succeeded, before the results are loaded: the initial
// model's profiles at the first run of any engine, the model names and the
// run counters. (The angles of a spectra run come with its results: Gr-SPC
// reads ANGLE.RES.)
void countRun(Context& c, Kind k, bool fit) {
  COrvaneView& v = c.view;
  const std::string model = fit ? kFittedModelName : v.m_dlgModel.m_strModelFile;
  if (v.g_nSpcRuns + v.g_nNuclRuns + v.g_nXrayRuns + v.g_nCemsRuns == 0) ReadElModel(c);
  // The X-ray engines write no multiplet profiles.
  if (k != Kind::Xray && v.g_nSpcRuns + v.g_nCemsRuns + v.g_nNuclRuns == 0) ReadNuclModel(c);
  countRunOf(v, k, model);
}

void calculate(Context& c, const Calculation& calc) {
  if (refuseWhileFitting(c)) return;
  COrvaneView& v = c.view;
  // The engine would end at a measured curve that is missing: not started.
  if ((calc.kind == Kind::Nucl || calc.kind == Kind::Xray) && !lookForReflExperiments(c, calc.kind == Kind::Nucl)) {
    c.ui.invalidate();
    return;
  }
  const std::string& name = v.*calc.engine;
  const std::optional<std::filesystem::path> program = findEngineOrSay(c, calc.engine, calc.noEngine);
  if (!program) {
    c.ui.invalidate();
    return;
  }
  const bool fit = askFitQuery(c, calc.noNext);
  PlainList list(c, !fit);
  if (!list.ready()) {
    c.ui.invalidate();
    return;
  }
  if (calc.kind == Kind::Cems && v.m_dlgLoadExp.m_nCemsExp != 0 &&
      !c.platform.exists(c.file(v.m_dlgLoadExp.m_strCemsExpFile)))
    c.ui.message(missingCemsExperiment(c));
  // A result missing after the run then means that the run failed.
  for (const std::string& f : resultFiles(v, calc.kind)) c.platform.remove(c.file(f));
  noteMeritFiles(c, calc.kind);
  // A 0 left from an earlier stop would end the fit at its first check.
  WriteStopFile(c, 1);
  if (runAndCheck(c, calc.kind, *program, name, v.*calc.mainResult)) {
    const std::string stopped = userStopNote(c, *program);
    countRun(c, calc.kind, fit);
    list.restore();
    calc.display(c);
    if (!stopped.empty()) c.ui.message(name + ": " + stopped);
  }
  list.restore();
  c.ui.invalidate();
}

}  // namespace

void OnCSpc(Context& c) {
  calculate(c, {Kind::Spc, &COrvaneView::g_strSpcExe, &COrvaneView::g_strBuffSp1, msg::kNoNextInpSpc,
                msg::kNoEngine, OnGrSpc});
}

void OnCNucl(Context& c) {
  calculate(c, {Kind::Nucl, &COrvaneView::g_strNuclExe, &COrvaneView::g_strNuclRes, msg::kNoNextInp,
                msg::kNoEngine, OnGrNucl});
}

void OnCXray(Context& c) {
  calculate(c, {Kind::Xray, &COrvaneView::g_strXrayExe, &COrvaneView::g_strXrayRes, msg::kNoNextInp, msg::kNoEngine,
                OnGrXray});
}

void OnCCem(Context& c) {
  calculate(c, {Kind::Cems, &COrvaneView::g_strCemsExe, &COrvaneView::g_strCemsRes, msg::kNoNextInp, msg::kNoEngine,
                OnGrCem});
}

void OnCommand32832(Context& c) { OnCCem(c); }

}  // namespace orv::fe
