/*
 * Takes an engine run from finding the program to judging its end and recording it in the view.
 * The path goes from findEngineOrSay through askFitQuery, whose answer decides whether a PlainList
 * must stand in for NEXT.INP, to runAndCheck. noteMeritFiles has to be called before the engine
 * starts, because meritWrittenByRun later compares the merit file with that snapshot. The run
 * counters, model names and failure notes live in the view, where countRunOf and noteRunFailure
 * change them.
 */
#include "frontend/runs/enginerun.h"

#include <cstring>
#include <vector>

#include "frontend/core/cformat.h"
#include "frontend/core/execfile.h"
#include "frontend/core/forms.h"
#include "frontend/core/parlist.h"
#include "frontend/runs/runfiles.h"

namespace orv::fe {

namespace fs = std::filesystem;

std::optional<fs::path> findEngineOrSay(Context& c, std::string COrvaneView::*engine, msg::Text missing) {
  const std::string& name = c.view.*engine;
  const fs::path workDir = c.view.m_dlgDirectory.m_dir;
  std::optional<fs::path> p = c.platform.findEngine(name, workDir);
  if (!p) c.ui.message(engineNotFoundText(c, name, cfmt(missing.data(), name.c_str()), engineShown(c, engine)));
  return p;
}

bool askFitQuery(Context& c, msg::Text noNext) {
  COrvaneView& v = c.view;
  const std::optional<ParamList> list = readParamList(c.file(kNextFile));
  if (!list) c.ui.message(noNext);
  // A first set that does not read gives no parameter: said, not passed
  // over, and the calculation is a plain one (an engine would refuse the
  // list in a fit).
  if (list && list->sets.empty() && list->brokenLine != 0) {
    // The reader's own refusal text is preferred; the bare line number is used only when there is
    // none.
    c.ui.message((list->refusal.empty() ? cfmt(msg::kNextSetLine.data(), list->brokenLine) : list->refusal) + "\n" +
                 std::string(msg::kNextNoFit));
    return false;
  }
  // Only the first set counts: a list whose first set has in1 = 0 brings up no query, whatever
  // later sets hold.
  const int in1 = list && !list->sets.empty() ? list->sets.front().in1 : 0;
  if (in1 != 0) {
    FormSpec form = fitQueryForm(v.m_dlgFitQuery);
    c.ui.showDialog(form);  // Run keeps the box's state; closed otherwise, the answer stays
    c.ui.invalidate();
  }
  // m_fit is returned also when the query was not shown, so an answer given in an earlier call
  // still holds.
  return v.m_dlgFitQuery.m_fit == 1;
}

PlainList::PlainList(Context& c, bool plain) : c_(c) {
  if (!plain) return;
  std::error_code ec;
  if (fs::exists(c.file(kNextFile), ec)) {
    // NEXT.INP is overwritten below, so without this copy the user's list would be lost.
    if (!copyFileOrSay(c, kNextFile, kNextSaved)) {
      ready_ = false;
      return;
    }
    saved_ = true;
  } else {
    c.platform.remove(c.file(kNextSaved));
  }
  if (!writeFileOrSay(c, c.file(kNextFile), plainListText())) {
    restore();  // a list half written must not stay
    ready_ = false;
  }
}

PlainList::~PlainList() { restore(); }

void PlainList::restore() {
  if (!saved_) return;
  // Cleared before the copy, so the destructor does nothing after an explicit restore() and cannot
  // overwrite a NEXT.INP changed since.
  saved_ = false;
  copyFileOrSay(c_, kNextSaved, kNextFile);
}

std::string runFailureText(const std::string& name, const EngineRun& run, const std::string& missingResult) {
  // The causes are tested in order and the first one found is told: an engine that ends with
  // status 2 and leaves no result file gives the status text, not the missing-file one. A nonzero
  // status is a failure even when the result file is there.
  if (!run.started) return cfmt(msg::kRunNotStarted.data(), name.c_str(), run.error.c_str());
  std::string t;
  if (run.signalled)
    t = cfmt(msg::kRunSignal.data(), name.c_str(), run.code, ::strsignal(run.code));
  else if (run.code != 0)
    t = cfmt(msg::kRunStatus.data(), name.c_str(), run.code);
  else if (!missingResult.empty())
    t = cfmt(msg::kRunNoResult.data(), name.c_str(), missingResult.c_str());
  else
    return t;
  t += "\n";
  if (run.tail.empty()) return t + std::string(msg::kRunNoOutput);
  t += msg::kRunOutput;
  for (const std::string& line : run.tail) t += "\n" + line;
  return t;
}

std::string runForResult(Context& c, const fs::path& program, const std::string& name,
                         const std::string& mainResult) {
  const EngineRun run = c.platform.runEngine(program, c.view.m_dlgDirectory.m_dir);
  std::error_code ec;
  // With the error code the test does not throw; a file that cannot be examined counts as missing.
  const bool written = fs::exists(c.file(mainResult), ec);
  return runFailureText(name, run, written ? std::string() : mainResult);
}

bool runAndCheck(Context& c, RunKind kind, const fs::path& program, const std::string& name,
                 const std::string& mainResult) {
  const std::string failure = runForResult(c, program, name, mainResult);
  if (failure.empty()) return true;
  c.ui.message(failure);
  noteRunFailure(c, kind, failure);
  return false;
}

namespace {

COrvaneView::MeritStart meritFileNow(Context& c, const std::string& name) {
  COrvaneView::MeritStart m;
  m.taken = true;
  // The file clock is used so that this moment can be compared directly with last_write_time.
  m.started = std::filesystem::file_time_type::clock::now();
  std::error_code ec;
  const std::filesystem::path p = c.file(name);
  const std::filesystem::file_time_type t = std::filesystem::last_write_time(p, ec);
  // The file has no readable time: existed stays false, while taken and started still describe the
  // run.
  if (ec) return m;
  m.existed = true;
  m.time = t;
  m.bytes = readFileBytes(p).value_or(std::string());
  return m;
}

}  // namespace

namespace {

// The failure notes of the graphs a run of that kind feeds.
std::vector<std::string*> failureNotes(COrvaneView& v, RunKind kind) {
  // The pointers lead into the view, so callers clear or set the notes in place. A nuclear run has
  // two.
  switch (kind) {
    case RunKind::Spc: return {&v.g_failedSpc};
    case RunKind::Nucl: return {&v.g_failedNucl, &v.g_failedXray};
    case RunKind::Xray: return {&v.g_failedXray};
    case RunKind::Cems: return {&v.g_failedCems};
  }
  return {};
}

}  // namespace

void noteRunFailure(Context& c, RunKind kind, const std::string& failure) {
  // Without a line break find gives npos, and substr then keeps the whole text.
  const std::string first = failure.substr(0, failure.find('\n'));
  for (std::string* note : failureNotes(c.view, kind)) *note = first;
  c.ui.status(cfmt(msg::kRunLeftNoResult.data(), first.c_str()));
}

void countRunOf(COrvaneView& v, RunKind kind, const std::string& model) {
  for (std::string* note : failureNotes(v, kind)) note->clear();
  switch (kind) {
    case RunKind::Spc:
      v.m_strSpcModel = model;
      // Tested before the counter goes up: at 0 this is the first run and names the initial model;
      // at 1 or more that name stays.
      if (v.g_nSpcRuns == 0) v.m_strSpcModel0 = model;
      ++v.g_nSpcRuns;
      break;
    case RunKind::Nucl:
      v.m_strNuModel = v.m_strXrModel = model;
      if (v.g_nNuclRuns == 0) v.m_strNuModel0 = v.m_strXrModel0 = model;
      ++v.g_nNuclRuns;
      ++v.g_nXrayRuns;
      break;
    case RunKind::Xray:
      v.m_strXrModel = model;
      if (v.g_nXrayRuns == 0) v.m_strXrModel0 = model;
      ++v.g_nXrayRuns;
      break;
    case RunKind::Cems:
      v.m_strCemModel = model;  // Gr-CEM takes it as the first-run name
      ++v.g_nCemsRuns;
      break;
  }
}

void noteMeritFiles(Context& c, RunKind kind) {
  COrvaneView& v = c.view;
  switch (kind) {
    case RunKind::Spc: v.g_meritSpc = meritFileNow(c, kResultFile); break;
    // One snapshot serves both graphs, so they judge the same RESULTI.res against the same start.
    case RunKind::Nucl: v.g_meritNucl = v.g_meritXray = meritFileNow(c, kResultIFile); break;
    case RunKind::Xray: v.g_meritXray = meritFileNow(c, kResultIFile); break;
    case RunKind::Cems: v.g_meritCems = meritFileNow(c, kEpsCemFile); break;
  }
}

bool meritWrittenByRun(Context& c, const COrvaneView::MeritStart& start, const std::string& name) {
  if (!start.taken) return true;
  const COrvaneView::MeritStart now = meritFileNow(c, name);
  if (!now.existed) return true;  // missing: the loading says so
  // Example: a run starts at 10.4 s and writes at 10.7 s, but the file system keeps whole seconds
  // and stores 10.0. With the slack of 1 s this becomes 11.0, not older than 10.4, so the file
  // counts as written. The later tests catch a file whose time lies further back but which is new
  // or has changed.
  return now.time + kFileTimeSlack >= start.started || !start.existed || now.time != start.time ||
         now.bytes != start.bytes;
}

}  // namespace orv::fe
