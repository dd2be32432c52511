// The steps every engine run of the front-end is made of: finding the
// engine, the parameter list around a plain calculation, and judging how a
// run ended. The calculate commands, the Fitting-menu starts and the joint
// fits are built from them.
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

#include "frontend/core/context.h"
#include "frontend/core/messages.h"
#include "frontend/runs/runfiles.h"

namespace orv::fe {

// The model name the graphs show for curves whose fitted model stands only
// in LAYSPC.RES (a fit, not saved yet): the file as it is named on disk.
inline constexpr const char* kFittedModelName = kFittedModelFile;

// The engine of view member `engine` (g_strSpcExe ... g_strCemsExe: the name
// EXEC.INP gives it), found as Platform::findEngine finds it. When it is
// missing: `missing` (the command's text, cfmt with the name: msg::kNoEngine
// or kNoEngineCaps) and a second line with the name, the line of EXEC.INP
// that names it (engineShown, execfile.h) and the places it was looked for.
std::optional<std::filesystem::path> findEngineOrSay(Context& c, std::string COrvaneView::*engine,
                                                     msg::Text missing);

// NEXT.INP read as the engines read it; when its first set names a
// parameter (in1 not 0) the "F I T   ?" query is shown and the view asked
// for a repaint. `noNext` is said when NEXT.INP is missing (a list without a
// parameter); so is a first set that does not read (a word, a number beyond
// its field), with its line: the list then holds no parameter either, and
// the run is a plain calculation whatever m_fit says (false). True when the
// run is a fit with NEXT.INP as it is (m_fit 1).
bool askFitQuery(Context& c, msg::Text noNext);

// NEXT.INP around a plain calculation: the constructor keeps NEXT.INP aside
// as NEXTs.RES and writes the plain list (one set, in1 = 0); restore(), or
// the destructor, copies NEXTs.RES back, so NEXT.INP ends as it began
// whatever happens between. Without a NEXT.INP, NEXTs.RES is removed (an old
// one must not come back) and the plain list stays. When NEXT.INP cannot be
// kept aside the user is told, nothing is written and ready() is false: the
// run must not take place. For a fit (`plain` false) nothing is done.
class PlainList {
 public:
  PlainList(Context& c, bool plain);
  ~PlainList();
  PlainList(const PlainList&) = delete;
  PlainList& operator=(const PlainList&) = delete;

  bool ready() const { return ready_; }
  void restore();

 private:
  Context& c_;
  bool ready_ = true;
  bool saved_ = false;  // NEXTs.RES holds the list to put back
};

// The four kinds of engine run, by the graph each feeds: the spectra
// (RESULT.res), the nuclear and X-ray reflectivity (RESULTI.res; a nuclear
// run feeds the X-ray graph too), the CEMS spectrum (EpsCEM.res).
enum class RunKind { Spc, Nucl, Xray, Cems };

// A run of that kind with the model `model` (the model file, or
// kFittedModelName for a fit): its graphs' model names, at the first run of
// their kind the first-run names too (C-CEM: by Gr-CEM), and the run
// counters (a nuclear run counts as an X-ray run too); the graphs' notes of
// a failed run are cleared. For a calculation that succeeded, and for a
// Fitting-menu run as it starts.
void countRunOf(COrvaneView& v, RunKind kind, const std::string& model);

// The failure of a run of that kind, `failure` as runFailureText gives it:
// its first line is kept for the graphs the run feeds (g_failedSpc ...) and
// put on the status bar, with kRunLeftNoResult.
void noteRunFailure(Context& c, RunKind kind, const std::string& failure);

// Before a run of that kind starts: the merit file of each graph it feeds,
// as it stands now (COrvaneView::MeritStart).
void noteMeritFiles(Context& c, RunKind kind);

// Whether the run that `start` describes has written the merit file `name`:
// it is there, and its time is not older than the run's start (within
// kFileTimeSlack: file systems keep coarser times than the clock), or it was
// not there then, or its time or content has changed since. True when no run
// was noted (nothing to compare with).
inline constexpr std::chrono::milliseconds kFileTimeSlack{1000};
bool meritWrittenByRun(Context& c, const COrvaneView::MeritStart& start, const std::string& name);

// The first line of the message of a run that failed, with the engine's last
// lines of output after it; empty when the run succeeded. `missingResult` is
// the main result file when it is missing after the run, else empty.
std::string runFailureText(const std::string& name, const EngineRun& run, const std::string& missingResult);

// Runs the engine found for `name` in the working directory and waits for
// its end. Empty when it ran to its end with status 0 and left `mainResult`;
// otherwise how it failed (runFailureText).
std::string runForResult(Context& c, const std::filesystem::path& program, const std::string& name,
                         const std::string& mainResult);

// The same, with the failure said and noted for the graphs a run of `kind`
// feeds (noteRunFailure); true when the run succeeded.
bool runAndCheck(Context& c, RunKind kind, const std::filesystem::path& program, const std::string& name,
                 const std::string& mainResult);

}  // namespace orv::fe
