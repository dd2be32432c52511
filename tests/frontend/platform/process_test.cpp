// Engine runs with the fake engine: how a waited run ends and what it
// collects, what a start cannot start, and detached starts that run on
// beside (and after) the front-end.
#include "frontend/platform/process.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "frontend/fake_engine/fake_engine.h"
#include "support/test_support.h"

extern char** environ;

namespace {

using namespace orv::fe;
using namespace std::chrono_literals;
using orvtest::readFile;
using orvtest::TempDir;
using orvtest::writeFile;
namespace fs = std::filesystem;

const fs::path kFake = ORVANE_FAKE_ENGINE;

// Whether `done` holds within `limit`, asked every 10 ms.
template <class F>
bool eventually(F done, std::chrono::milliseconds limit = 20s) {
  const auto until = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(10ms);
  }
  return true;
}

// A working directory (its name given, so it can hold blanks) with a plan
// for the fake engine.
struct Work {
  TempDir tmp;
  fs::path dir;
  explicit Work(const std::string& plan, const std::string& name = "work") : dir(tmp / name) {
    fs::create_directories(dir);
    writeFile(dir / fake::kPlan, plan);
  }
};

// A copy of the fake under another path, executable.
fs::path copyFake(const fs::path& to) {
  fs::create_directories(to.parent_path());
  fs::copy_file(kFake, to);
  return to;
}

struct EndCase {
  const char* plan;
  bool signalled;
  int code;
};

TEST(RunAndWait, ReportsHowTheEngineEnded) {
  const EndCase cases[] = {
      {"", false, 0},
      {"* exit 1\n", false, 1},
      {"* exit 3\n", false, 3},
      {"* sleep 50\n* exit 2\n* exit 5\n", false, 2},  // steps stop at the first exit
      {"* signal 11\n", true, SIGSEGV},
      {"* signal 6\n", true, SIGABRT},
      {"* signal 9\n", true, SIGKILL},
  };
  for (const EndCase& c : cases) {
    SCOPED_TRACE(c.plan);
    Work w(c.plan);
    bool hooked = false;
    const EngineRun r = runAndWait(kFake, w.dir, [&] { hooked = true; });
    EXPECT_TRUE(r.started);
    EXPECT_TRUE(r.error.empty()) << r.error;
    EXPECT_EQ(r.signalled, c.signalled);
    EXPECT_EQ(r.code, c.code);
    EXPECT_EQ(r.exitedCleanly(), !c.signalled && c.code == 0);

    // What the engine found: its own name, no arguments, the working
    // directory as its current one, and a console that gives end of file.
    const auto calls = fake::calls(w.dir);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].name, kFake.filename().string());
    EXPECT_EQ(calls[0].argc, 1);
    EXPECT_EQ(fs::path(calls[0].cwd), w.dir);
    EXPECT_EQ(calls[0].stdinState, "eof");
  }
}

TEST(RunAndWait, KeepsTheLastLinesOfBothOutputsInOrder) {
  std::string plan;
  for (int i = 1; i <= 30; ++i) plan += std::string("* ") + (i % 3 ? "print" : "eprint") + " line " + std::to_string(i) + "\n";
  plan += "* exit 1\n";
  Work w(plan);
  const EngineRun r = runAndWait(kFake, w.dir);
  EXPECT_EQ(r.code, 1);
  std::vector<std::string> expected;
  for (int i = 21; i <= 30; ++i) expected.push_back("line " + std::to_string(i));
  EXPECT_EQ(r.tail, expected);

  EXPECT_EQ(runAndWait(kFake, w.dir, {}, 3).tail, (std::vector<std::string>{"line 28", "line 29", "line 30"}));
  Work quiet("");
  EXPECT_TRUE(runAndWait(kFake, quiet.dir).tail.empty());
}

TEST(RunAndWait, KeepsALastLineWithoutLineEndAndDropsCarriageReturns) {
  TempDir tmp;
  const fs::path script = tmp / "engine.sh";
  writeFile(script, "#!/bin/sh\nprintf 'one\\r\\n\\ntwo\\nlast without end'\n");
  fs::permissions(script, fs::perms::owner_all);
  const EngineRun r = runAndWait(script, tmp.path());
  EXPECT_EQ(r.tail, (std::vector<std::string>{"one", "", "two", "last without end"}));
}

TEST(RunAndWait, KeepsTheTailOfAnOutputFarLargerThanItsBuffer) {
  // 2000 lines of 100 bytes: the runner keeps only the end of the stream.
  std::string plan;
  for (int i = 1; i <= 2000; ++i) plan += "* print " + std::string(90, 'x') + " " + std::to_string(10000 + i) + "\n";
  Work w(plan);
  const EngineRun r = runAndWait(kFake, w.dir, {}, 2);
  ASSERT_EQ(r.tail.size(), 2u);
  EXPECT_EQ(r.tail[0], std::string(90, 'x') + " 11999");
  EXPECT_EQ(r.tail[1], std::string(90, 'x') + " 12000");
}

// No shell between the front-end and the engine: names with blanks, quotes
// and shell characters reach the system as they are.
TEST(RunAndWait, TakesPathsWithBlanksAndShellCharactersLiterally) {
  Work w("* copy result.res " + (orvtest::dataDir() / "pellamsx_golden/x1n1/RESULTI.res").string() + "\n",
         "my work; $HOME `x` 'q' (1)");
  const fs::path engine = copyFake(w.dir / "engine dir" / "it's a fake");
  for (const fs::path& program : {engine, fs::path("engine dir/it's a fake")}) {
    SCOPED_TRACE(program);
    const EngineRun r = runAndWait(program, w.dir);
    ASSERT_TRUE(r.started) << r.error;
    EXPECT_EQ(r.code, 0);
  }
  const auto calls = fake::calls(w.dir);
  ASSERT_EQ(calls.size(), 2u);
  for (const auto& c : calls) {
    EXPECT_EQ(c.name, "it's a fake");
    EXPECT_EQ(fs::path(c.cwd), w.dir);
  }
  EXPECT_EQ(readFile(w.dir / "result.res"), readFile(orvtest::dataDir() / "pellamsx_golden/x1n1/RESULTI.res"));
  EXPECT_EQ(orvtest::listFiles(w.tmp.path()), std::vector<std::string>{"my work; $HOME `x` 'q' (1)"});
}

// Programs that cannot start, for both kinds of start. Each gives a reason
// that names the file, starts nothing and leaves no console file.
TEST(EngineStart, ReportsWhatCannotStart) {
  struct Case {
    const char* what;
    std::function<fs::path(const fs::path& dir)> program;
    const char* dirName;  // the working directory, made unless it is "missing"
  };
  const Case cases[] = {
      {"missing program", [](const fs::path& d) { return d / "Gostrin"; }, "work"},
      {"a directory", [](const fs::path& d) {
         fs::create_directory(d / "Gostrin");
         return d / "Gostrin";
       }, "work"},
      {"not executable", [](const fs::path& d) {
         writeFile(d / "Gostrin", "#!/bin/sh\nexit 0\n");
         fs::permissions(d / "Gostrin", fs::perms::owner_read | fs::perms::owner_write);
         return d / "Gostrin";
       }, "work"},
      {"not a program", [](const fs::path& d) {
         writeFile(d / "Gostrin", std::string("\x7f" "ELF garbage", 12));
         fs::permissions(d / "Gostrin", fs::perms::owner_all);
         return d / "Gostrin";
       }, "work"},
      {"missing working directory", [](const fs::path&) { return kFake; }, "missing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir tmp;
    const fs::path dir = tmp / c.dirName;
    if (std::string(c.dirName) != "missing") fs::create_directory(dir);
    const fs::path program = c.program(dir);

    bool hooked = false;
    const EngineRun r = runAndWait(program, dir, [&] { hooked = true; });
    EXPECT_FALSE(r.started);
    EXPECT_FALSE(hooked);
    EXPECT_FALSE(r.exitedCleanly());
    EXPECT_TRUE(orvtest::has(r.error, std::string(c.dirName) == "missing" ? dir.string() : program.string())) << r.error;

    const DetachedStart s = startDetached(program, dir);
    EXPECT_FALSE(s.started);
    EXPECT_FALSE(s.engine.running());
    EXPECT_TRUE(orvtest::has(s.error, std::string(c.dirName) == "missing" ? dir.string() : program.string())) << s.error;
    EXPECT_FALSE(fs::exists(consoleFile(program, dir)));
  }
}

TEST(RunAndWait, CallsTheWaitHookWhileTheEngineRuns) {
  Work w("* sleep 600\n");
  int hooks = 0;
  bool engineSeen = false;
  const auto t0 = std::chrono::steady_clock::now();
  const EngineRun r = runAndWait(kFake, w.dir, [&] {
    ++hooks;
    if (fs::exists(w.dir / fake::kLog)) engineSeen = true;  // the fake logs at its start
  });
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0).count();
  EXPECT_EQ(r.code, 0);
  EXPECT_TRUE(engineSeen);
  // About every kWaitHookMs: at least a few calls, and no busy loop.
  EXPECT_GE(hooks, 3);
  EXPECT_LE(hooks, ms / kWaitHookMs + 1);
}

TEST(ConsoleFile, IsTheProgramNameWithOutInTheWorkingDirectory) {
  EXPECT_EQ(consoleFile("/opt/orvane/bin/Gostrin", "/data/run 1"), fs::path("/data/run 1/Gostrin.out"));
  EXPECT_EQ(consoleFile("bin/TobrikSx.exe", "/w"), fs::path("/w/TobrikSx.exe.out"));
}

// Field `n` (counted from 1) of /proc/<pid>/stat, for the numeric fields
// after the command name.
long statField(pid_t pid, int n) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(in, line);
  std::istringstream rest(line.substr(line.rfind(')') + 1));
  std::string field;
  for (int i = 3; i < n; ++i) rest >> field;
  long v = -1;
  rest >> v;
  return v;
}

TEST(StartDetached, RunsBesideTheFrontEndUntilStoppedAndAppendsItsOutput) {
  Work w("1 print started\n"
         "1 eprint stop value awaited\n"
         "1 wait-stop\n"
         "1 print stopped\n"
         "2 print second call\n",
         "fit run 1");
  writeFile(w.dir / "STOP.INP", " 1 \n");
  const fs::path engine = copyFake(w.dir / "bin" / "fake engine");

  const DetachedStart s = startDetached(engine, w.dir);
  ASSERT_TRUE(s.started) << s.error;
  const DetachedEngine& e = s.engine;
  ASSERT_TRUE(eventually([&] { return fake::calls(w.dir).size() == 1; }));
  ASSERT_TRUE(eventually([&] { return orvtest::has(readFile(consoleFile(engine, w.dir)), "awaited"); }));
  EXPECT_TRUE(e.running());
  // The id is the engine's own (it works in the run's directory); the engine
  // is not the front-end's child, nor in its session.
  EXPECT_EQ(fs::read_symlink("/proc/" + std::to_string(e.pid()) + "/cwd"), w.dir);
  EXPECT_NE(statField(e.pid(), 4), ::getpid());
  EXPECT_NE(statField(e.pid(), 6), ::getsid(0));

  const auto call = fake::calls(w.dir)[0];
  EXPECT_EQ(call.argc, 1);
  EXPECT_EQ(call.name, "fake engine");
  EXPECT_EQ(call.stdinState, "eof");

  std::this_thread::sleep_for(200ms);
  EXPECT_TRUE(e.running());  // still waiting for the stop value
  writeFile(w.dir / "STOP.INP", " 0 \n");
  ASSERT_TRUE(eventually([&] { return !e.running(); }));
  EXPECT_FALSE(e.running());

  // The next start appends to the same console file.
  const DetachedStart again = startDetached(engine, w.dir);
  ASSERT_TRUE(again.started) << again.error;
  ASSERT_TRUE(eventually([&] { return !again.engine.running(); }));
  EXPECT_EQ(readFile(w.dir / "fake engine.out"), "started\nstop value awaited\nstopped\nsecond call\n");
}

// The front-end ends (here: a stand-in that starts the engine and exits at
// once); the engine runs on and still writes its console file afterwards.
TEST(StartDetached, TheEngineOutlivesTheFrontEnd) {
  Work w("* print before\n* wait-stop\n* print after the front-end ended\n", "outlive dir");
  writeFile(w.dir / "STOP.INP", " 1 \n");
  const std::string probe = ORVANE_DETACH_PROBE, program = kFake.string(), dir = w.dir.string();
  char* argv[] = {const_cast<char*>(probe.c_str()), const_cast<char*>(program.c_str()), const_cast<char*>(dir.c_str()),
                  nullptr};
  pid_t probePid = 0;
  ASSERT_EQ(::posix_spawn(&probePid, probe.c_str(), nullptr, nullptr, argv, environ), 0);
  int status = 0;
  ASSERT_EQ(::waitpid(probePid, &status, 0), probePid);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

  std::ifstream pidFile(w.dir / "detach_probe.pid");
  pid_t pid = 0;
  ASSERT_TRUE(pidFile >> pid);
  const DetachedEngine e(pid);
  ASSERT_TRUE(eventually([&] { return orvtest::has(readFile(consoleFile(kFake, w.dir)), "before"); }));
  EXPECT_TRUE(e.running());
  writeFile(w.dir / "STOP.INP", "0\n");
  ASSERT_TRUE(eventually([&] { return !e.running(); }));
  EXPECT_EQ(readFile(consoleFile(kFake, w.dir)), "before\nafter the front-end ended\n");
}

// A detached engine runs until its end is known: once running() is false,
// end() gives how it ended (the console window says it then). Many short
// runs, as the end and its report could otherwise fall between two looks.
TEST(StartDetached, AnEngineThatNoLongerRunsHasItsEndKnown) {
  Work w("* exit 3\n");
  for (int i = 0; i < 60; ++i) {
    SCOPED_TRACE(i);
    const DetachedStart s = startDetached(kFake, w.dir);
    ASSERT_TRUE(s.started) << s.error;
    while (s.engine.running()) {
    }
    const std::optional<EngineEnd> end = s.engine.end();
    ASSERT_TRUE(end.has_value());
    EXPECT_FALSE(end->signalled);
    EXPECT_EQ(end->code, 3);
  }
}

TEST(DetachedEngine, AnEndedProcessWaitingToBeCollectedDoesNotRun) {
  EXPECT_FALSE(DetachedEngine().running());

  // A child of this process that has ended but is not collected yet: the
  // system still knows its id, but it runs no more.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) ::_exit(0);
  const DetachedEngine e(child);
  ASSERT_TRUE(eventually([&] {
    std::ifstream in("/proc/" + std::to_string(child) + "/stat");
    std::string line;
    return std::getline(in, line) && line.substr(line.rfind(')') + 2, 1) == "Z";
  }));
  EXPECT_EQ(::kill(child, 0), 0);  // the id is still taken
  EXPECT_FALSE(e.running());
  EXPECT_EQ(::waitpid(child, nullptr, WNOHANG), -1);  // and it has been collected
  EXPECT_FALSE(e.running());

  EXPECT_TRUE(DetachedEngine(::getpid()).running());
}

}  // namespace
