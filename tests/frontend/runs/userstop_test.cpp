// A stop does not outlive its run: every engine start writes 1 to STOP.INP
// before the engine reads it, and a run the user stopped says so. The fake
// engine stands for each engine under its name and writes that engine's
// protocol (tests/data/*_golden) and results.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "frontend/core/fitrun.h"
#include "frontend/jointfit/jointfit.h"
#include "frontend/runs/calculate.h"
#include "frontend/runs/fitting.h"
#include "frontend/runs/fitwatch.h"
#include "frontend/runs/runs_fixture.h"

namespace {

using orv::fe::COrvaneView;
using orvtest::RunFrontEnd;
namespace fs = std::filesystem;

using orvtest::waitUntil;

size_t count(const std::vector<std::string>& v, const std::string& s) {
  return static_cast<size_t>(std::count(v.begin(), v.end(), s));
}

struct Start {
  const char* command;
  void (*run)(orv::fe::Context&);
  bool detached;                   // a Fitting-menu start
  std::string COrvaneView::*engine;
  const char* program;             // the name the fake stands under
  fs::path protocol;               // the protocol the engine writes
  int evaluations;                 // the trials in it
  std::string (*results)(const std::string& calls);
};

// A run the user stops (the engine finds 0 in STOP.INP, as after "Stop
// calculations", and finishes), then the next start of the same command:
// it finds 1, so its fit runs to its end, and says no stop.
TEST(UserStop, AStoppedRunThenAFitThatRunsToItsEnd) {
  const fs::path data = orvtest::dataDir();
  const Start starts[] = {
      {"C-SPC", orv::fe::OnCSpc, false, &COrvaneView::g_strSpcExe, "Gostrin",
       data / "spectra_golden/Gostrin_fit/Gostrin.RES", 6, orvtest::spectraRun},
      {"C-Nucl", orv::fe::OnCNucl, false, &COrvaneView::g_strNuclExe, "Pellam", data / "pellam_golden/Pellam.RES", 7,
       orvtest::nuclearRun},
      {"C-Xray", orv::fe::OnCXray, false, &COrvaneView::g_strXrayExe, "Tobrik",
       data / "xray_golden/Tobrik/Tobrik.RES", 10, orvtest::xrayRun},
      {"C-CEM", orv::fe::OnCCem, false, &COrvaneView::g_strCemsExe, "Varnel", data / "cems_golden/Varnel/Varnel.RES",
       1, orvtest::cemsRun},
      {"Spectra of Reflectivity", orv::fe::OnFitSpectra, true, &COrvaneView::g_strSpcExe, "GostrinSx",
       data / "spectra_golden/GostrinSx_fit/GostrinSx.RES", 18, orvtest::spectraRun},
      {"X-ray Reflectivity", orv::fe::OnFitXray, true, &COrvaneView::g_strXrayExe, "TobrikGr",
       data / "xray_golden/TobrikGr/TobrikGr.RES", 6, orvtest::xrayRun},
      {"Nuclear+X-ray Reflectivities", orv::fe::OnFitNuclXray, true, &COrvaneView::g_strNuclExe, "PellamSx",
       data / "pellamsx_golden/fit/PellamSx.RES", 18, orvtest::nuclearRun},
  };
  for (const Start& s : starts) {
    SCOPED_TRACE(s.command);
    RunFrontEnd fe;
    COrvaneView& v = *fe.view;
    fs::create_directories(fe / "bin");
    fs::create_symlink(orvtest::kFake, fe / "bin" / s.program);
    v.*s.engine = (fe / "bin" / s.program).string();
    const std::string name = v.*s.engine;
    v.m_dlgFitQuery.m_fit = 1;  // a fit with the list as it is
    orvtest::writeFile(fe / "NEXT.INP", " 1 \n 0  0  0.00000  0 0  0.00 \n");
    orvtest::writeFile(fe / "STOP.INP", " 0 \n");  // left from a stop before
    const std::string protocol = std::string(s.program) + ".RES";
    fe.plan("1 write-stop \\x200 \\n\n" + s.results("*") + "* copy " + protocol + " " + s.protocol.string() + "\n");

    const std::string evaluations = std::to_string(s.evaluations) + (s.evaluations == 1 ? " evaluation" : " evaluations");
    const std::string stopped = name + ": stopped by the user after " + evaluations;
    for (int call = 1; call <= 2; ++call) {
      SCOPED_TRACE(call);
      fe.ui.shown.clear();
      const auto startedAt = fs::file_time_type::clock::now();
      s.run(fe.ctx);
      if (s.detached) {
        ASSERT_TRUE(waitUntil([&v] { return !orv::fe::fitEngineRuns(v); }));
      }
      const std::vector<fake::Call> calls = fe.calls();
      ASSERT_EQ(calls.size(), static_cast<size_t>(call));
      EXPECT_EQ(calls.back().stop, " 1 \n");  // what the engine found at its start
      if (s.detached) {
        // The console window's words at the end.
        orv::fe::FitWatch watch(name, fe.work, startedAt);
        const std::vector<std::string> end = watch.endLines(s.program, orv::fe::EngineEnd{}, {});
        ASSERT_FALSE(end.empty());
        EXPECT_EQ(end[0], std::string(s.program) + (call == 1 ? " stopped by the user after " : " ended by itself after ") +
                              evaluations);
        EXPECT_EQ(count(fe.ui.messages(), stopped), 0u);
      } else {
        EXPECT_EQ(count(fe.ui.messages(), stopped), call == 1 ? 1u : 0u);
      }
      EXPECT_EQ(orvtest::readFile(fe / "STOP.INP"), call == 1 ? " 0 \n" : " 1 \n");
    }
  }
}

// An engine whose protocol the front-end does not know stops without a
// count.
TEST(UserStop, WithoutAProtocolTheStopIsSaidWithoutACount) {
  RunFrontEnd fe;
  orvtest::writeFile(fe / "NEXT.INP", " 1 \n 0  0  0.00000  0 0  0.00 \n");
  fe.plan("* write-stop \\x200 \\n\n" + orvtest::nuclearRun());
  orv::fe::OnCNucl(fe.ctx);
  EXPECT_EQ(count(fe.ui.messages(), orvtest::kFake.string() + ": stopped by the user"), 1u);
}

}  // namespace
