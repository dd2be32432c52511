#include "frontend/runs/fitting.h"

#include "frontend/core/cformat.h"
#include "frontend/core/fitrun.h"
#include "frontend/core/forms.h"
#include "frontend/core/messages.h"
#include "frontend/core/optionfiles.h"
#include "frontend/core/parlist.h"
#include "frontend/core/stopfile.h"
#include "frontend/runs/enginerun.h"

namespace orv::fe {

namespace fs = std::filesystem;

namespace {

// What differs between the three starts.
struct FittingCommand {
  std::string COrvaneView::*engine;
  msg::Text noEngine;
  bool xrayCheck, nuclCheck, nextCheck;
  int COrvaneView::*press;
  COrvaneView::FitStart COrvaneView::*start;
  std::string COrvaneView::*mainResult;
  RunKind kind;
};

// No merit of a run exists before its display command has loaded it: the
// latest merits of the graphs it feeds, and at their first run the first-run
// ones, are not shown until then.
void clearMerits(COrvaneView& v, RunKind kind) {
  switch (kind) {
    case RunKind::Spc:
      v.epsn = kNoMerit;
      if (v.g_nSpcRuns == 1) v.eps0 = kNoMerit;
      break;
    case RunKind::Nucl:
      v.epsni = v.epsnp = kNoMerit;
      if (v.g_nNuclRuns == 1) v.eps0i = kNoMerit;
      if (v.g_nXrayRuns == 1) v.eps0p = kNoMerit;
      break;
    case RunKind::Xray:
      v.epsnp = kNoMerit;
      if (v.g_nXrayRuns == 1) v.eps0p = kNoMerit;
      break;
    case RunKind::Cems:
      v.EpsCEMn = kNoMerit;
      if (v.g_nCemsRuns == 1) v.EpsCEM = kNoMerit;
      break;
  }
}

void startFit(Context& c, const FittingCommand& f) {
  if (refuseWhileFitting(c)) return;
  COrvaneView& v = c.view;
  // The engine would end at a measured curve that is missing: not started.
  if (f.xrayCheck && !lookForReflExperiments(c, f.nuclCheck)) {
    c.ui.invalidate();
    return;
  }
  if (f.nextCheck && !c.platform.exists(c.file(kNextFile))) c.ui.message(msg::kNoNextInp);
  const std::string& name = v.*f.engine;
  const std::optional<fs::path> program = findEngineOrSay(c, f.engine, f.noEngine);
  if (!program) {
    c.ui.invalidate();
    return;
  }
  // The main result file as it is before the engine can write it.
  COrvaneView::FitStart& s = v.*f.start;
  std::error_code ec;
  const fs::file_time_type time = fs::last_write_time(c.file(v.*f.mainResult), ec);
  s.started = true;
  s.existed = !ec;
  s.time = ec ? fs::file_time_type{} : time;
  noteMeritFiles(c, f.kind);

  // A 0 left from an earlier stop would end the fit at its first check.
  WriteStopFile(c, 1);
  const DetachedStart started = c.platform.startEngine(*program, v.m_dlgDirectory.m_dir);
  if (!started.started) {
    s.started = false;
    c.ui.message(cfmt(msg::kRunNotStarted.data(), name.c_str(), started.error.c_str()));
    c.ui.invalidate();
    return;
  }
  v.g_fitEngine = started.engine;
  v.g_strFitEngine = name;
  v.*f.press = 1;
  countRunOf(v, f.kind, kFittedModelName);
  clearMerits(v, f.kind);
  c.ui.status(cfmt(msg::kFitNoResultYet.data(), name.c_str()));
  c.ui.invalidate();
}

}  // namespace

void OnFitSpectra(Context& c) {
  startFit(c, {&COrvaneView::g_strSpcExe, msg::kNoEngine, false, false, false, &COrvaneView::m_nPressSpc,
               &COrvaneView::g_fitSpc, &COrvaneView::g_strBuffSp1, RunKind::Spc});
}

void OnFitXray(Context& c) {
  startFit(c, {&COrvaneView::g_strXrayExe, msg::kNoEngine, true, false, true, &COrvaneView::m_nPressXray,
               &COrvaneView::g_fitXray, &COrvaneView::g_strXrayRes, RunKind::Xray});
}

void OnFitNuclXray(Context& c) {
  startFit(c, {&COrvaneView::g_strNuclExe, msg::kNoEngineCaps, true, true, true, &COrvaneView::m_nPressNucl,
               &COrvaneView::g_fitNucl, &COrvaneView::g_strNuclRes, RunKind::Nucl});
}

void OnStopCalculations(Context& c) {
  CStopDlg& d = c.view.m_dlgStop;
  FormSpec form = stopForm(d);
  const bool ok = c.ui.showDialog(form);
  c.ui.invalidate();
  if (!ok) return;  // cancelled: STOP.INP as it was
  WriteStopFile(c, static_cast<unsigned>(d.m_go));
  c.ui.invalidate();
}

void OnFitPar(Context& c) {
  COrvaneView& v = c.view;
  v.m_strFitPar = kNextFile;
  c.platform.edit(c.file(v.m_strFitPar));
  makeWorkDirCurrent(c);
}

void OnCheckList(Context& c) { OnFitPar(c); }

void OnCleanPreviousResult(Context& c) {
  COrvaneView& v = c.view;
  for (const std::string* name : {&v.g_strBuffSp1, &v.g_strBuffSp2, &v.g_strBuffSp3, &v.g_strBuffSp4, &v.g_strCemsRes,
                                  &v.g_strNuclRes, &v.g_strXrayRes})
    c.platform.remove(c.file(*name));
  // The latest curves were read from these files: they are not drawn any
  // more. The initial curves (of the first run) stay as the reference.
  v.m_nSpcTh = {};
  v.m_nNuTh = 0;
  v.m_nXrTh = 0;
  v.g_cemFitRead = false;
  c.ui.invalidate();
}

void OnCommand32797(Context& c) { c.ui.message(msg::kOrvane5); }

}  // namespace orv::fe
