// The Fitting-menu starts with the fake engine waiting for STOP.INP: the
// detached run, the commands refused meanwhile, Stop calculations, and the
// results loaded afterwards; the small commands around the runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "frontend/commands/listpar.h"
#include "frontend/commands/workdir.h"
#include "frontend/core/fitrun.h"
#include "frontend/jointfit/jointfit.h"
#include "frontend/plot/graphwindows.h"
#include "frontend/plot/recordingcanvas.h"
#include "frontend/runs/calculate.h"
#include "frontend/runs/display.h"
#include "frontend/runs/fitting.h"
#include "frontend/runs/runs_fixture.h"

namespace {

namespace fs = std::filesystem;
using orv::fe::COrvaneView;
using orvtest::fs::path;
using orvtest::RunFrontEnd;
using Messages = std::vector<std::string>;

using orvtest::waitUntil;

// Ends a fake left waiting by a failed test, before its directory goes.
struct StopAtEnd {
  const RunFrontEnd& fe;
  ~StopAtEnd() {
    orvtest::writeFile(fe / "STOP.INP", " 0 \n");
    waitUntil([this] { return !orv::fe::fitEngineRuns(*fe.view); }, 5000);
  }
};

// The working directory ready for a fit started from the Fitting menu: the
// plain list in NEXT.INP, 1 in STOP.INP.
void readyToFit(const RunFrontEnd& fe) {
  orvtest::writeFile(fe / "NEXT.INP", " 1 \n 0  0  0.00000  0 0  0.00 \n");
  orvtest::writeFile(fe / "STOP.INP", " 1 \n");
}

const char* const kRefused =
    ", started from the Fitting menu, is still running. Wait until it has ended, or stop it with Stop calculations.";

TEST(FittingStart, RunsDetachedUntilStoppedAndItsResultsLoadAfterwards) {
  RunFrontEnd fe;
  StopAtEnd stop{fe};
  COrvaneView& v = *fe.view;
  const std::string list = orvtest::readFile(orvtest::sourceDir() / "examples" / "NEXT.INP");
  orvtest::writeFile(fe / "NEXT.INP", list);
  orvtest::writeFile(fe / "STOP.INP", " 1 \n");
  fe.plan("* print fit started\n* wait-stop 20000\n" + orvtest::xrayRun() + "* print fit ended\n");

  v.eps0p = v.epsnp = 0.5f;  // an earlier experiment's merits: not this run's
  orv::fe::OnFitXray(fe.ctx);
  EXPECT_EQ(fe.ui.messages(), Messages{});
  EXPECT_EQ(fe.platform.starts, std::vector<path>{orvtest::kFake});
  EXPECT_TRUE(fe.platform.runs.empty());
  // The fitted model as it is named on disk, also as the first run's model.
  EXPECT_EQ(v.m_strXrModel, "LAYSPC.RES");
  EXPECT_EQ(v.m_strXrModel0, "LAYSPC.RES");
  // No merit of this run exists yet: none is shown, and the status bar says so.
  EXPECT_TRUE(std::isnan(v.eps0p));
  EXPECT_TRUE(std::isnan(v.epsnp));
  EXPECT_EQ(fe.ui.statuses, Messages{orvtest::kFake.string() + " started: no result of this run yet."});
  EXPECT_EQ(v.m_nPressXray, 1);
  EXPECT_EQ(v.g_nXrayRuns, 1);
  ASSERT_TRUE(waitUntil([&fe] { return !fe.calls().empty(); }));
  EXPECT_TRUE(orv::fe::fitEngineRuns(v));

  // While it runs: no other engine, no NEXT.INP, no results.
  using Command = void (*)(orv::fe::Context&);
  const std::pair<const char*, Command> refused[] = {
      {"Spectra of Reflectivity", orv::fe::OnFitSpectra},
      {"X-ray Reflectivity", orv::fe::OnFitXray},
      {"Nuclear+X-ray Reflectivities", orv::fe::OnFitNuclXray},
      {"C-SPC", orv::fe::OnCSpc},
      {"C-Nucl", orv::fe::OnCNucl},
      {"C-Xray", orv::fe::OnCXray},
      {"C-CEM", orv::fe::OnCCem},
      {"Gr-SPC", orv::fe::OnGrSpc},
      {"Gr-Nucl", orv::fe::OnGrNucl},
      {"Gr-Xray", orv::fe::OnGrXray},
      {"Gr-CEM", orv::fe::OnGrCem},
      {"S-Gr", orv::fe::OnSGr},
      {"List_par", orv::fe::OnListPar},
      {"Start from zero", orv::fe::OnStartFromZero},
      {"Joint_FIT", [](orv::fe::Context& c) { orv::fe::OnJointFit(c); }},
      {"AMOEBA JOINT fit", [](orv::fe::Context& c) { orv::fe::OnAmoebaJointFit(c); }},
  };
  for (const auto& [name, command] : refused) {
    SCOPED_TRACE(name);
    fe.ui.shown.clear();
    command(fe.ctx);
    EXPECT_EQ(fe.ui.messages(), Messages{orvtest::kFake.string() + kRefused});
  }
  EXPECT_EQ(fe.ui.dialogs, Messages{});
  EXPECT_EQ(fe.calls().size(), 1u);
  EXPECT_EQ(v.g_nXrayRuns, 1);
  EXPECT_EQ(v.m_nGraph, 1);
  EXPECT_EQ(orvtest::readFile(fe / "NEXT.INP"), list);

  // Stop calculations: the fit ends.
  fe.ui.shown.clear();
  fe.ui.answer(true, {{1000, "0"}});
  orv::fe::OnStopCalculations(fe.ctx);
  EXPECT_EQ(orvtest::readFile(fe / "STOP.INP"), " 0 \n");
  EXPECT_EQ(v.m_dlgStop.m_go, 0);
  ASSERT_TRUE(waitUntil([&v] { return !orv::fe::fitEngineRuns(v); }));
  EXPECT_EQ(orvtest::readFile(fe / "fake_engine.out"), "fit started\nfit ended\n");
  const fake::Call call = fe.calls().at(0);
  EXPECT_EQ(call.argc, 1);
  EXPECT_EQ(call.stdinState, "eof");
  EXPECT_EQ(path(call.cwd), fs::canonical(fe.work));
  EXPECT_EQ(call.next, list);

  // The display command loads what the run wrote: the X-ray curve, one
  // point per line, scaled by its largest computed value (no measured curve).
  orv::fe::OnGrXray(fe.ctx);
  EXPECT_EQ(fe.ui.messages(), Messages{});
  EXPECT_EQ(v.m_nPressXray, 0);
  EXPECT_EQ(v.m_nGraph, 3);
  const int n = static_cast<int>(orvtest::readLines(fe / "PROMP2.res").size());
  EXPECT_EQ(v.m_nXrTh, n);
  EXPECT_EQ(v.m_nXrTh0, n);
  EXPECT_EQ(*std::max_element(v.m_XrTh0Y.begin(), v.m_XrTh0Y.begin() + n), 1.0f);
}

TEST(FittingStart, AResultFileTheRunHasNotWrittenIsNotLoaded) {
  RunFrontEnd fe;
  StopAtEnd stop{fe};
  COrvaneView& v = *fe.view;
  readyToFit(fe);
  // The results of an earlier run, an hour old.
  fs::copy_file(orvtest::nuclearGolden() / "N_Refl.res", fe / "N_Refl.res");
  fs::copy_file(orvtest::nuclearGolden() / "PROMP2.res", fe / "PROMP2.res");
  fs::last_write_time(fe / "N_Refl.res", fs::file_time_type::clock::now() - std::chrono::hours(1));
  fe.plan("* wait-stop 20000\n* exit 1\n");  // the fit breaks off: nothing written
  orv::fe::OnFitNuclXray(fe.ctx);
  EXPECT_EQ(v.m_nPressNucl, 1);
  EXPECT_EQ(v.g_nNuclRuns, 1);
  EXPECT_EQ(v.g_nXrayRuns, 1);
  ASSERT_TRUE(waitUntil([&fe] { return !fe.calls().empty(); }));
  orvtest::writeFile(fe / "STOP.INP", " 0 \n");
  ASSERT_TRUE(waitUntil([&v] { return !orv::fe::fitEngineRuns(v); }));

  orv::fe::OnGrNucl(fe.ctx);
  EXPECT_EQ(fe.ui.messages(),
            Messages{"N_Refl.res has not been written since the fit was started from the Fitting menu; nothing is "
                     "loaded."});
  EXPECT_EQ(v.m_nNuTh, 0);
  EXPECT_EQ(v.m_nPressNucl, 1);
  EXPECT_EQ(v.m_nGraph, 1);

  // A calculation writes it anew: it loads, and the graph no longer waits.
  fe.ui.shown.clear();
  fe.plan(orvtest::nuclearRun("2"));
  orv::fe::OnCNucl(fe.ctx);
  EXPECT_EQ(fe.ui.messages(), Messages{});
  EXPECT_EQ(v.m_nNuTh, 21);
  EXPECT_EQ(v.m_nPressNucl, 0);
  EXPECT_EQ(v.m_nGraph, 2);
}

// A first run from the Fitting menu keeps no profile of the initial model
// (g_fElMax stays 0): El density then scales the latest profile by its own
// largest real part, so that it fits the axis of the examples' saved scale
// (0 .. 100 nm, 0 .. 1.3), and every curve stays within the plot box.
TEST(FittingStart, ElDensityAfterAFirstRunFromTheFittingMenuFitsItsAxis) {
  RunFrontEnd fe;
  StopAtEnd stop{fe};
  COrvaneView& v = *fe.view;
  readyToFit(fe);
  fe.plan(orvtest::nuclearRun());
  orv::fe::OnFitNuclXray(fe.ctx);
  ASSERT_TRUE(waitUntil([&v] { return !orv::fe::fitEngineRuns(v); }));
  orv::fe::OnGrNucl(fe.ctx);
  EXPECT_EQ(v.g_nNuclRuns, 1);
  EXPECT_EQ(v.g_fElMax, 0.0f);
  EXPECT_EQ(v.g_nEl, 0);

  v.g_nSettingsMode = 2;  // the scale of AXISF.INP, as after Get previous settings
  v.Xmodmin = 0, v.Xmodmax = 100, v.Xmodstep = 20, v.Yhfi = 1.3f;
  orv::fe::GraphWindows w;
  orv::fe::RecordingCanvas dc;
  orv::fe::OnElDensity(fe.ctx, w, [&](orv::fe::CGraphWindow& g) { g.Paint(v, dc); });
  EXPECT_EQ(fe.ui.messages(), Messages{});
  // EL_mod.RES: two depths, the count, then depth, real and imaginary part.
  const orvtest::Table t = orvtest::numbers(fe / "EL_mod.RES");
  double re = 0, im = 0;
  for (size_t i = 2; i < t.size(); ++i) re = std::max(re, t[i].at(1)), im = std::max(im, t[i].at(2));
  ASSERT_GT(re, 1.0);  // drawn as read, it would stand above the axis
  const orv::fe::CElDensityDlg& d = w.m_dlgElDensity;
  EXPECT_EQ(*std::max_element(d.m_re.begin(), d.m_re.end()), 1.0f);
  EXPECT_FLOAT_EQ(*std::max_element(d.m_im.begin(), d.m_im.end()), static_cast<float>(im / re));
  // Both latest curves are drawn, within the box: x 45 .. 580, y 20 .. 400.
  size_t thick = 0;
  for (const orv::fe::DrawOp& op : dc.all(orv::fe::DrawOp::Polyline)) {
    thick += op.pen.width == 2;
    for (const orv::fe::Pixel& p : op.points) {
      EXPECT_TRUE(p.x >= 45 && p.x <= d.m_cx - 20 && p.y >= 20 && p.y <= d.m_cy - 40) << p.x << ',' << p.y;
    }
  }
  EXPECT_EQ(thick, 2u);
  // The middle tick of 0 .. 1.3 reads what it is.
  const std::vector<std::string> texts = dc.texts();
  EXPECT_NE(std::find(texts.begin(), texts.end(), "0.65"), texts.end());
}

TEST(FittingStart, ChecksAndAMissingEngine) {
  struct Case {
    const char* name;
    void (*start)(orv::fe::Context&);
    Messages said;  // before the engine's message
    const char* noEngine;
  };
  const Case cases[] = {
      {"spectra", orv::fe::OnFitSpectra, {}, "can not find file: Gone"},
      {"X-ray", orv::fe::OnFitXray, {"CAN NOT FIND FILE: NEXT.inp"}, "can not find file: Gone"},
      {"nuclear", orv::fe::OnFitNuclXray, {"CAN NOT FIND FILE: NEXT.inp"}, "CAN NOT FIND FILE: Gone"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RunFrontEnd fe;
    COrvaneView& v = *fe.view;
    // The measured curves are there (a missing one ends the start first).
    v.IntexpP = v.IntexpD = 1;
    v.m_strXrExp = "xr.dat";
    v.m_strNuExp = "nu.dat";
    orvtest::writeFile(fe / "xr.dat", "2\n1 1\n2 2\n");
    orvtest::writeFile(fe / "nu.dat", "2\n1 1\n2 2\n");
    v.g_strSpcExe = v.g_strXrayExe = v.g_strNuclExe = "Gone";
    c.start(fe.ctx);
    Messages said = c.said;
    said.push_back(std::string(c.noEngine) + "\nGone (EXEC.INP is missing) was looked for in " + fe.work.string() +
                   ", in /nonexistent-program-dir and on PATH.");
    EXPECT_EQ(fe.ui.messages(), said);
    EXPECT_TRUE(fe.platform.starts.empty());
    EXPECT_EQ(v.m_nPressSpc + v.m_nPressXray + v.m_nPressNucl, 0);
    EXPECT_EQ(v.g_nSpcRuns + v.g_nXrayRuns + v.g_nNuclRuns, 0);
    EXPECT_EQ(v.m_strSpcModel + v.m_strXrModel + v.m_strNuModel, "");
    EXPECT_FALSE(orv::fe::fitEngineRuns(v));
  }
}

TEST(StopCalculations, WritesTheValueOfTheDialog) {
  struct Case {
    const char* name;
    bool ok;
    std::string typed;
    const char* written;
    Messages said;
  };
  const Case cases[] = {
      {"stop", true, "0", " 0 \n", {}},
      {"go on", true, "12", " 12 \n", {}},
      {"cancelled: STOP.INP as it was", false, "5", "0\n", {}},
      {"a negative value is refused", true, "-1", "0\n",
       {"Put 0 to stop further modeling!\nPlease enter an integer between 0 and 2147483647."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RunFrontEnd fe;
    fe.view->m_dlgStop.m_go = 7;
    orvtest::writeFile(fe / "STOP.INP", "0\n");
    fe.ui.answer(c.ok, {{1000, c.typed}});
    orv::fe::OnStopCalculations(fe.ctx);
    EXPECT_EQ(fe.ui.dialogs, Messages{std::string(20, ' ') + "Stop calculations"});
    EXPECT_EQ(orvtest::readFile(fe / "STOP.INP"), c.written);
    EXPECT_EQ(fe.ui.messages(), c.said);
    EXPECT_GT(fe.ui.invalidations, 0);
  }
  // A STOP.INP that cannot be written is said.
  RunFrontEnd fe;
  fs::create_directory(fe / "STOP.INP");
  fe.ui.answer(true, {{1000, "0"}});
  orv::fe::OnStopCalculations(fe.ctx);
  EXPECT_EQ(fe.ui.messages(), Messages{"can not write file: " + (fe / "STOP.INP").string()});
}

TEST(RunCommands, FitParAndCheckListOpenNextInpWithoutWaiting) {
  for (auto command : {orv::fe::OnFitPar, orv::fe::OnCheckList}) {
    RunFrontEnd fe;
    command(fe.ctx);
    EXPECT_EQ(fe.view->m_strFitPar, "NEXT.INP");
    EXPECT_EQ(fe.platform.openEdits, std::vector<path>{fe / "NEXT.INP"});
    EXPECT_TRUE(fe.platform.waitedEdits.empty());
    EXPECT_EQ(fe.platform.currentDirs, std::vector<path>{fe.work});
  }
}

TEST(RunCommands, CleanPreviousResultDeletesTheMainResultsSilently) {
  const std::vector<std::string> deleted = {"BUFFsp1.RES", "BUFFsp2.RES", "BUFFsp3.RES", "BUFFsp4.RES",
                                            "CEMfit.res",  "N_Refl.res",  "PROMP2.res"};
  const std::vector<std::string> kept = {"BUFFEN1.RES", "EpsCEM.res", "NEXT.INP", "RESULT.res", "RESULTI.res"};  // sorted
  for (bool present : {false, true}) {
    SCOPED_TRACE(present ? "all there" : "none there");
    RunFrontEnd fe;
    COrvaneView& v = *fe.view;
    if (present) {
      for (const std::string& f : deleted) orvtest::writeFile(fe / f, "x");
      for (const std::string& f : kept) orvtest::writeFile(fe / f, "x");
    }
    v.g_nSpcRuns = 2;
    v.m_nNuTh = v.m_nNuTh0 = 5;
    orv::fe::OnCleanPreviousResult(fe.ctx);
    EXPECT_EQ(fe.ui.messages(), Messages{});
    EXPECT_EQ(orvtest::listFiles(fe.work), present ? kept : std::vector<std::string>{});
    EXPECT_EQ(v.g_nSpcRuns, 2);
    // The latest curve came from a file now deleted: it is not drawn. The
    // initial one stays.
    EXPECT_EQ(v.m_nNuTh, 0);
    EXPECT_EQ(v.m_nNuTh0, 5);
  }
}

TEST(RunCommands, Command32797SaysOrvane5) {
  RunFrontEnd fe;
  orv::fe::OnCommand32797(fe.ctx);
  ASSERT_EQ(fe.ui.shown.size(), 1u);
  EXPECT_EQ(fe.ui.shown[0].text, "Orvane5");
  EXPECT_EQ(fe.ui.shown[0].caption, "");
}

}  // namespace
