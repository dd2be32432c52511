// Starting the engine programs: a run the front-end waits for, and a start
// that leaves the engine running beside the front-end.
//
// An engine takes no arguments and works in the current directory, so both
// starts give it none and make the working directory its current directory.
// No shell takes part: the program path and the directory go to the system
// as they are, so blanks, quotes and other shell characters in them are plain
// characters. A relative program path is taken relative to the working
// directory, as the engine names of EXEC.INP are; a bare name is not looked
// up on PATH here (the caller resolves names to paths).
//
// Both calls block the calling thread; call them from one thread at a time
// (the user-interface thread). They need no Qt application object.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace orv::fe {

// How a run the front-end waited for ended.
struct EngineRun {
  bool started = false;    // false: the program could not be started; `error` says why
  bool signalled = false;  // it was ended by a signal (a crash or a kill)
  int code = 0;            // the exit status, or the number of the signal that ended it
  std::string error;       // why it did not start; empty when it started
  // The last lines of its console output, standard output and error merged
  // in the order written, without their line ends; a last line without a
  // line end counts too. Empty when it wrote nothing.
  std::vector<std::string> tail;

  // Started, and exited by itself with status 0.
  bool exitedCleanly() const { return started && !signalled && code == 0; }
};

// How often the wait hook is called while the engine runs.
inline constexpr int kWaitHookMs = 50;
// How many lines of the output EngineRun::tail keeps by default.
inline constexpr int kTailLines = 10;

// Runs `program` in `workDir` and returns when it has ended. Its standard
// input is the null device, so an engine that reads its console gets end of
// file at once. Its standard output and error are collected; only the last
// `tailLines` lines are kept. `waitHook`, when given, is called about every
// kWaitHookMs milliseconds while the engine still runs (the window shows its
// wait state and processes events there); it is not called after the end.
// A program that is missing, not executable, or a working directory that is
// not there gives started = false and no run.
EngineRun runAndWait(const std::filesystem::path& program, const std::filesystem::path& workDir,
                     const std::function<void()>& waitHook = {}, int tailLines = kTailLines);

// The name of the file that stands for a started engine's console window:
// `<program>.out` (the program's file name with ".out" appended) in the
// working directory.
std::filesystem::path consoleFile(const std::filesystem::path& program, const std::filesystem::path& workDir);

// How a detached engine ended.
struct EngineEnd {
  bool signalled = false;  // it was ended by a signal (a crash or a kill)
  int code = 0;            // the exit status, or the number of the signal
};

// An engine started without waiting, known by its process id.
class DetachedEngine {
 public:
  DetachedEngine() = default;  // no engine: never runs
  // The process `pid` as it is now; its start time is noted, so that a later
  // process given the same id is not taken for it.
  explicit DetachedEngine(pid_t pid);
  // The engine startDetached started: `waiter` is the process that waits for
  // it and writes its end into the pipe `endFd` (read here, closed with the
  // last copy of this object).
  DetachedEngine(pid_t pid, pid_t waiter, int endFd);

  pid_t pid() const { return pid_; }
  // Whether the engine still runs. An ended engine is never taken for a
  // running one: not while its process entry waits to be collected (it is
  // collected here when it is the caller's own child), and not when its
  // process id has been given to another process since. An engine
  // startDetached started runs until its waiter has reported its end (or
  // ended without a word): once it no longer runs, end() is known.
  bool running() const;
  // How it ended, once it has, for an engine startDetached started while
  // this process lives; nothing before its end, or for an engine known by
  // its id alone. Copies share what was learnt.
  std::optional<EngineEnd> end() const;

 private:
  struct EndWatch;
  pid_t pid_ = 0;
  unsigned long long startTicks_ = 0;  // start time in clock ticks after boot; 0 when unknown
  std::shared_ptr<EndWatch> watch_;
};

struct DetachedStart {
  bool started = false;
  std::string error;  // why it did not start; empty when it started
  DetachedEngine engine;
};

// Starts `program` in `workDir` and returns at once. The engine is detached:
// it runs in a session of its own and is not the front-end's child, so it
// outlives the front-end. Its parent is a small waiter process (the
// front-end's child, in the engine's session, holding no file of the
// front-end) that reports the engine's exit status through a pipe, so that
// DetachedEngine::end() can tell it; should the front-end end first, the
// engine runs on all the same. Its standard input is the null device; its standard
// output and error are appended to consoleFile(program, workDir), created
// when missing. The same start failures as runAndWait give started = false.
DetachedStart startDetached(const std::filesystem::path& program, const std::filesystem::path& workDir);

}  // namespace orv::fe
