// The engines run their angle and energy loops on as many threads as
// OMP_NUM_THREADS allows: every program's result files, protocol and console
// text must be the same bytes whatever the count. Each family's example
// working directory runs a plain calculation and a short fit (the stop file
// says 0, so the fit ends at its first look at it) at 1, 2 and 7 threads, and
// at 7 beside busy programs, which change which thread takes which part of a
// loop; an odd count catches a fault in how the loops are shared out, and a
// data race shows as a difference.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace {

using orvtest::fs::path;

struct RunCase {
  const char* name;
  const char* example;  // folder under examples/ ("" the folder itself)
  const char* program;
  bool fit;             // false: NEXT.INP holds only its first line and the end marker
  const char* firstNextLine;
};

// What a run leaves: every file of the working directory, and the console.
struct Outcome {
  int status = -1;
  std::string console;
  std::map<std::string, std::string> files;
};

// The end marker of a NEXT.INP list, alike in every family.
constexpr const char* END_SET = "0 0 0 0 0 0\n";

// The protocol's run time is the one thing a run may change: its value is cut.
std::string withoutTime(std::string text) {
  const std::string label = "     Time of calculations  =";
  const size_t at = text.find(label);
  if (at != std::string::npos) text.erase(at + label.size(), 8);
  return text;
}

// Programs that keep cores busy while they live, as on a shared workstation.
class Busy {
 public:
  explicit Busy(int n) {
    for (int i = 0; i < n; ++i) {
      const pid_t p = fork();
      if (p == 0) {
        volatile unsigned long k = 0;
        while (true) k = k + 1;
      }
      if (p > 0) pids_.push_back(p);
    }
  }
  ~Busy() {
    for (pid_t p : pids_) kill(p, SIGKILL);
    for (pid_t p : pids_) waitpid(p, nullptr, 0);
  }
  Busy(const Busy&) = delete;
  Busy& operator=(const Busy&) = delete;

 private:
  std::vector<pid_t> pids_;
};

Outcome run(const RunCase& c, int threads) {
  orvtest::TempDir dir;
  orvtest::copyTree(orvtest::sourceDir() / "examples" / c.example, dir.path());
  // Only the files of the folder itself: the examples' root holds the other
  // families' folders.
  for (const auto& e : orvtest::fs::directory_iterator(dir.path()))
    if (e.is_directory()) orvtest::fs::remove_all(e.path());
  if (std::string(c.example).empty()) {
    // A coarser energy grid keeps the nuclear runs cheap.
    orvtest::setLine(dir / "Refl.INP", 30, "0.4       EstepI - integration step, mm/s");
  }
  if (c.fit)
    orvtest::writeFile(dir / "STOP.INP", "0\n");
  else
    orvtest::writeFile(dir / "NEXT.INP", std::string(c.firstNextLine) + "\n" + END_SET);
  setenv("OMP_NUM_THREADS", std::to_string(threads).c_str(), 1);
  const orvtest::RunResult r = orvtest::runEngine(c.program, dir.path());
  unsetenv("OMP_NUM_THREADS");
  Outcome o;
  o.status = r.status;
  o.console = r.output;
  for (const std::string& name : orvtest::listFiles(dir.path())) o.files[name] = withoutTime(orvtest::readFile(dir / name));
  return o;
}

const RunCase CASES[] = {
    {"PellamSxPlain", "", "PellamSx", false, "1"},
    {"PellamSxFit", "", "PellamSx", true, ""},
    {"PellamFit", "", "Pellam", true, ""},
    {"GostrinSxPlain", "spectra", "GostrinSx", false, "1"},
    {"GostrinSxFit", "spectra", "GostrinSx", true, ""},
    {"VarnelSxPlain", "cems", "VarnelSx", false, "1"},
    {"VarnelSxFit", "cems", "VarnelSx", true, ""},
    {"TobrikGrPlain", "xray", "TobrikGr", false, "1"},
    {"TobrikGrFit", "xray", "TobrikGr", true, ""},
};

class ThreadCounts : public testing::TestWithParam<RunCase> {};

TEST_P(ThreadCounts, SameBytesAtOneTwoAndSevenThreads) {
  const RunCase& c = GetParam();
  const Outcome one = run(c, 1);
  ASSERT_EQ(one.status, 0) << one.console;
  ASSERT_GT(one.files.size(), 8u);  // the inputs and what the run wrote
  for (int busy : {0, 3})
    for (int threads : {2, 7}) {
      if (busy && threads == 2) continue;
      const std::string how = std::to_string(threads) + " threads beside " + std::to_string(busy) + " busy programs";
      Outcome n;
      {
        Busy others(busy);
        n = run(c, threads);
      }
      EXPECT_EQ(n.status, 0) << how;
      EXPECT_EQ(n.console, one.console) << how;
      ASSERT_EQ(n.files.size(), one.files.size()) << how;
      for (const auto& [name, bytes] : one.files) {
        const auto it = n.files.find(name);
        ASSERT_NE(it, n.files.end()) << name << " missing at " << how;
        EXPECT_TRUE(it->second == bytes) << name << " differs at " << how;
      }
    }
}

INSTANTIATE_TEST_SUITE_P(Programs, ThreadCounts, testing::ValuesIn(CASES),
                         [](const testing::TestParamInfo<RunCase>& i) { return std::string(i.param.name); });

}  // namespace
