// The calculate commands with the fake engine: the parameter list around a
// plain calculation, what each command deletes, counts and names, and the
// runs that fail.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "frontend/core/cformat.h"
#include "frontend/core/optionfiles.h"
#include "frontend/core/parlist.h"
#include "frontend/core/fitrun.h"
#include "frontend/plot/maingraph.h"
#include "frontend/plot/recordingcanvas.h"
#include "frontend/runs/calculate.h"
#include "frontend/runs/display.h"
#include "frontend/runs/enginerun.h"
#include "frontend/runs/fitting.h"
#include "frontend/runs/runs_fixture.h"

namespace {

using orv::fe::COrvaneView;
namespace fs = std::filesystem;
using orvtest::fs::path;
using orvtest::RunFrontEnd;
using Messages = std::vector<std::string>;

using orvtest::kPlain;

TEST(PlainCalculation, TheEngineSeesThePlainListAndNextInpEndsAsItBegan) {
  const std::string examples = orvtest::readFile(orvtest::sourceDir() / "examples" / "NEXT.INP");
  struct Case {
    const char* name;
    std::string list;
    bool parameter;  // the first set names one: the query is shown
    int fit;         // m_fit in effect (the query's answer when it is shown)
    bool cancel = false;  // the query closed without Run: m_fit stays
  };
  const Case cases[] = {
      {"the example list, plain", examples, true, 0},
      {"the example list, a fit", examples, true, 1},
      {"the example list, query cancelled", examples, true, 1, true},
      {"no parameter, plain", kPlain, false, 0},
      {"no parameter, an earlier Yes holds", kPlain, false, 1},
      {"a negative in1 is a parameter", "1\n-5 1 1.0 0 0 0\n0 0 0 0 0 0\n", true, 0},
      {"a set after the end set is not read", "1\n0 0 0 0 0 0   end\n5 1 1.0 0 0 0\n", false, 0},
      {"CR LF, no final line end", "1\r\n2 1 -5. 0 0 0.\r\n0 0 0. 0 0 0.", true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RunFrontEnd fe;
    COrvaneView& v = *fe.view;
    orvtest::writeFile(fe / "NEXT.INP", c.list);
    fe.plan(orvtest::nuclearRun());
    v.m_dlgFitQuery.m_fit = c.cancel ? c.fit : 1 - c.fit;
    if (c.parameter) {
      if (c.cancel)
        fe.ui.answer(false, {{1035, "0"}});
      else
        fe.ui.answer(true, {{1035, c.fit ? "1" : "0"}});
    } else {
      v.m_dlgFitQuery.m_fit = c.fit;
    }
    orv::fe::OnCNucl(fe.ctx);
    EXPECT_TRUE(fe.ui.allAnswered());
    EXPECT_EQ(fe.ui.dialogs, c.parameter ? Messages{""} : Messages{});
    EXPECT_EQ(v.m_dlgFitQuery.m_fit, c.fit);
    const auto calls = fe.calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].next, c.fit ? c.list : kPlain);
    EXPECT_EQ(orvtest::readFile(fe / "NEXT.INP"), c.list);
    EXPECT_EQ(fs::exists(fe / "NEXTs.RES"), c.fit == 0);
    EXPECT_EQ(fe.ui.messages(), Messages{});
    EXPECT_EQ(v.m_strNuModel, c.fit ? "LAYSPC.RES" : v.m_dlgModel.m_strModelFile);
  }
}

// A NEXT.INP whose first set (line 2) does not read holds no parameter the
// engines could take: that is said with the line, the query is not shown,
// and the calculation is a plain one even after an earlier Yes; NEXT.INP
// ends as it began.
TEST(PlainCalculation, AFirstSetThatDoesNotReadIsSaid) {
  struct Case {
    const char* name;
    std::string list;
    std::string first;  // the first line of the message
  };
  const Case cases[] = {
      {"a word", "1\n2x 1 2.0 0 0 0\n0 0 0 0 0 0\n",
       "NEXT.INP, line 2: a parameter set needs six numbers (in1 ip1 sp1 in2 ip2 f2)."},
      {"a word in place of the step", "1\n2 1 two 0 0 0\n0 0 0 0 0 0\n",
       "NEXT.INP, line 2: a parameter set needs six numbers (in1 ip1 sp1 in2 ip2 f2)."},
      {"a row beyond a whole number", "1\n99999999999 1 2.0 0 0 0\n0 0 0 0 0 0\n", "NEXT.INP, line 2: \"99999999999\""},
  };
  for (const Case& c : cases) {
    for (const int fit : {0, 1}) {
      SCOPED_TRACE(std::string(c.name) + (fit ? ", an earlier Yes" : ""));
      RunFrontEnd fe;
      COrvaneView& v = *fe.view;
      orvtest::writeFile(fe / "NEXT.INP", c.list);
      fe.plan(orvtest::nuclearRun());
      v.m_dlgFitQuery.m_fit = fit;
      orv::fe::OnCNucl(fe.ctx);
      EXPECT_EQ(fe.ui.dialogs, Messages{});
      const Messages said = fe.ui.messages();
      ASSERT_EQ(said.size(), 1u);
      const size_t end = said[0].find('\n');
      ASSERT_NE(end, std::string::npos) << said[0];
      EXPECT_EQ(said[0].substr(0, c.first.size()), c.first);
      EXPECT_EQ(said[0].substr(end + 1), "The list holds no parameter that can be read: \"F I T   ?\" is not asked, "
                                         "and the calculation is a plain one.");
      const auto calls = fe.calls();
      ASSERT_EQ(calls.size(), 1u);
      EXPECT_EQ(calls[0].next, kPlain);
      EXPECT_EQ(orvtest::readFile(fe / "NEXT.INP"), c.list);
      EXPECT_EQ(v.m_strNuModel, v.m_dlgModel.m_strModelFile);
      EXPECT_EQ(v.g_nNuclRuns, 1);
    }
  }
}

TEST(PlainCalculation, WithoutNextInpThePlainListStays) {
  for (bool spc : {false, true}) {
    RunFrontEnd fe;
    orvtest::writeFile(fe / "NEXTs.RES", "1\n5 1 1.0 0 0 0\n0 0 0 0 0 0\n");  // an old list: it must not come back
    fe.plan(spc ? orvtest::spectraRun() : orvtest::nuclearRun());
    (spc ? orv::fe::OnCSpc : orv::fe::OnCNucl)(fe.ctx);
    ASSERT_FALSE(fe.ui.messages().empty());
    EXPECT_EQ(fe.ui.messages()[0], spc ? "can not find file: NEXT.inp" : "CAN NOT FIND FILE: NEXT.inp");
    ASSERT_EQ(fe.calls().size(), 1u);
    EXPECT_EQ(fe.calls()[0].next, kPlain);
    EXPECT_FALSE(fe.calls()[0].had("NEXTs.RES"));
    EXPECT_EQ(orvtest::readFile(fe / "NEXT.INP"), kPlain);
    EXPECT_FALSE(fs::exists(fe / "NEXTs.RES"));
  }
}

TEST(PlainCalculation, AListThatCannotBeKeptAsideStopsTheCommandUntouched) {
  RunFrontEnd fe;
  const std::string list = "1\n1 1 3. 0 0 0.\n0 0 0 0 0 0\n";
  orvtest::writeFile(fe / "NEXT.INP", list);
  orvtest::writeFile(fe / "N_Refl.res", "old");
  fs::create_directory(fe / "NEXTs.RES");
  fe.plan(orvtest::nuclearRun());
  fe.ui.answer(true, {{1035, "0"}});
  orv::fe::OnCNucl(fe.ctx);
  EXPECT_EQ(fe.ui.messages(), Messages{"can not copy file NEXT.INP to NEXTs.RES"});
  EXPECT_TRUE(fe.calls().empty());
  EXPECT_EQ(orvtest::readFile(fe / "NEXT.INP"), list);
  EXPECT_EQ(orvtest::readFile(fe / "N_Refl.res"), "old");
  EXPECT_EQ(fe.view->g_nNuclRuns, 0);
}

// The four commands, each with what its engine writes.
struct Command {
  const char* name;
  void (*run)(orv::fe::Context&);
  std::string COrvaneView::*engine;
  std::string plan;
  std::vector<std::string> deleted;  // before the run
  std::array<int, 4> runs;           // the counters after one run: spectra, nuclear, X-ray, CEMS
  std::vector<std::string COrvaneView::*> models, firstModels;
  bool multipletProfiles;            // MODELN.RES is read at the first run
  const char* noEngine;  // with the engine's name as EXEC.INP gives it
};

std::vector<Command> commands() {
  return {
      {"C-SPC", orv::fe::OnCSpc, &COrvaneView::g_strSpcExe, orvtest::spectraRun(),
       {"BUFFsp1.RES", "BUFFsp2.RES", "BUFFsp3.RES", "BUFFsp4.RES", "RESULT.res"}, {1, 0, 0, 0},
       {&COrvaneView::m_strSpcModel}, {&COrvaneView::m_strSpcModel0}, true, "can not find file: %s"},
      {"C-Nucl", orv::fe::OnCNucl, &COrvaneView::g_strNuclExe, orvtest::nuclearRun(), {"N_Refl.res"}, {0, 1, 1, 0},
       {&COrvaneView::m_strNuModel, &COrvaneView::m_strXrModel},
       {&COrvaneView::m_strNuModel0, &COrvaneView::m_strXrModel0}, true, "can not find file: %s"},
      {"C-Xray", orv::fe::OnCXray, &COrvaneView::g_strXrayExe, orvtest::xrayRun(), {"PROMP2.res"}, {0, 0, 1, 0},
       {&COrvaneView::m_strXrModel}, {&COrvaneView::m_strXrModel0}, false, "can not find file: %s"},
      {"C-CEM", orv::fe::OnCCem, &COrvaneView::g_strCemsExe, orvtest::cemsRun(), {"CEMfit.res"}, {0, 0, 0, 1},
       {&COrvaneView::m_strCemModel}, {&COrvaneView::m_strCemModel0}, true, "can not find file: %s"},
      {"32832", orv::fe::OnCommand32832, &COrvaneView::g_strCemsExe, orvtest::cemsRun(), {"CEMfit.res"},
       {0, 0, 0, 1}, {&COrvaneView::m_strCemModel}, {&COrvaneView::m_strCemModel0}, true,
       "can not find file: %s"},
  };
}

const std::vector<std::string> kAllResults = {"BUFFsp1.RES", "BUFFsp2.RES", "BUFFsp3.RES", "BUFFsp4.RES",
                                              "RESULT.res",  "N_Refl.res",  "PROMP2.res",  "CEMfit.res",
                                              "RESULTI.res", "EpsCEM.res"};

std::array<int, 4> counters(const COrvaneView& v) { return {v.g_nSpcRuns, v.g_nNuclRuns, v.g_nXrayRuns, v.g_nCemsRuns}; }

TEST(Calculate, DeletesCountsAndNamesAsEachCommandDoes) {
  for (const Command& cmd : commands()) {
    SCOPED_TRACE(cmd.name);
    RunFrontEnd fe;
    COrvaneView& v = *fe.view;
    v.m_dlgModel.m_strModelFile = "film 1.inf";
    orvtest::writeFile(fe / "NEXT.INP", kPlain);
    for (const std::string& f : kAllResults) orvtest::writeFile(fe / f, "old\n");
    fe.plan(cmd.plan);

    cmd.run(fe.ctx);
    auto calls = fe.calls();
    ASSERT_EQ(calls.size(), 1u);
    const fake::Call& call = calls[0];
    // The engine as the front-end starts it.
    EXPECT_EQ(call.argc, 1);
    EXPECT_EQ(call.stdinState, "eof");
    EXPECT_EQ(path(call.cwd), fs::canonical(fe.work));
    EXPECT_EQ(fe.platform.runs, std::vector<path>{orvtest::kFake});
    for (const std::string& f : kAllResults) {
      const bool deleted = std::find(cmd.deleted.begin(), cmd.deleted.end(), f) != cmd.deleted.end();
      EXPECT_EQ(call.had(f), !deleted) << f;
    }
    EXPECT_EQ(counters(v), cmd.runs);
    for (auto m : cmd.models) EXPECT_EQ(v.*m, "film 1.inf");
    for (auto m : cmd.firstModels) EXPECT_EQ(v.*m, "film 1.inf");
    EXPECT_GT(v.g_nEl, 0);  // the initial model's profiles
    EXPECT_EQ(v.g_nHf > 0, cmd.multipletProfiles);

    // A second run, a fit: the names of the latest curves change, the first
    // run's stay, the profiles are not read again.
    v.m_dlgFitQuery.m_fit = 1;
    v.g_nEl = v.g_nHf = -1;
    cmd.run(fe.ctx);
    EXPECT_EQ(fe.calls().size(), 2u);
    std::array<int, 4> twice = cmd.runs;
    for (int& n : twice) n *= 2;
    EXPECT_EQ(counters(v), twice);
    for (auto m : cmd.models) EXPECT_EQ(v.*m, "LAYSPC.RES");
    for (auto m : cmd.firstModels) EXPECT_EQ(v.*m, "film 1.inf");
    EXPECT_EQ(v.g_nEl, -1);
    EXPECT_EQ(v.g_nHf, -1);
    EXPECT_EQ(fe.ui.messages(), Messages{});
  }
}

TEST(Calculate, ProfilesAtTheFirstRunOfAnEngineThatWritesThem) {
  RunFrontEnd fe;
  COrvaneView& v = *fe.view;
  orvtest::writeFile(fe / "NEXT.INP", kPlain);
  fe.plan(orvtest::xrayRun("1") + orvtest::nuclearRun("2"));
  // The X-ray engines write no multiplet profiles: MODELN.RES waits for
  // another engine's first run.
  orv::fe::OnCXray(fe.ctx);
  EXPECT_GT(v.g_nEl, 0);
  EXPECT_EQ(v.g_nHf, 0);
  v.g_nEl = -1;
  orv::fe::OnCNucl(fe.ctx);
  EXPECT_EQ(v.g_nEl, -1);
  EXPECT_GT(v.g_nHf, 0);
  EXPECT_EQ(fe.ui.messages(), Messages{});
  // The X-ray names were taken by the first X-ray run.
  EXPECT_EQ(v.m_strXrModel0, v.m_dlgModel.m_strModelFile);
  EXPECT_EQ(counters(v), (std::array<int, 4>{0, 1, 2, 0}));
}

TEST(Calculate, AMissingEngineIsSaidBeforeAnythingChanges) {
  for (const Command& cmd : commands()) {
    SCOPED_TRACE(cmd.name);
    RunFrontEnd fe;
    COrvaneView& v = *fe.view;
    const std::string list = "1\n1 1 3. 0 0 0.\n0 0 0 0 0 0\n";
    orvtest::writeFile(fe / "NEXT.INP", list);
    for (const std::string& f : kAllResults) orvtest::writeFile(fe / f, "old\n");
    v.*cmd.engine = "No Such Engine";
    cmd.run(fe.ctx);
    // The first line names the program configured, not the default one.
    EXPECT_EQ(fe.ui.messages(), Messages{orv::fe::cfmt(cmd.noEngine, "No Such Engine") + "\nNo Such Engine (EXEC.INP is missing) was looked for in " +
                                         fe.work.string() + ", in /nonexistent-program-dir and on PATH."});
    EXPECT_EQ(fe.ui.dialogs, Messages{});  // not even the query
    for (const std::string& f : kAllResults) EXPECT_EQ(orvtest::readFile(fe / f), "old\n") << f;
    EXPECT_EQ(orvtest::readFile(fe / "NEXT.INP"), list);
    EXPECT_FALSE(fs::exists(fe / "NEXTs.RES"));
    EXPECT_EQ(counters(v), (std::array<int, 4>{0, 0, 0, 0}));
    EXPECT_TRUE(fe.platform.runs.empty());
  }
  // A path names one place.
  RunFrontEnd fe;
  fe.view->g_strXrayExe = "bin/TobrikGr";
  orv::fe::OnCXray(fe.ctx);
  EXPECT_EQ(fe.ui.messages(),
            Messages{"can not find file: bin/TobrikGr\nbin/TobrikGr (EXEC.INP is missing) was looked for as " + (fe.work / "bin/TobrikGr").string() + "."});
}

TEST(Calculate, ARunThatFailsIsSaidWithItsOutputAndChangesNothing) {
  const std::string fake = orvtest::kFake.string();
  struct Case {
    const char* name;
    std::string plan;
    std::string said;  // after "<engine> "
  };
  const Case cases[] = {
      {"exit status 1",
       orvtest::nuclearRun() + "* print reading NEXT.INP\n* eprint \\x20Number of sublayers is larger than Nmax!\n* exit 1\n",
       "ended with exit status 1.\nIts last output:\nreading NEXT.INP\n Number of sublayers is larger than Nmax!"},
      {"a crash", "* print started\n* signal 11\n",
       "was ended by signal 11 (Segmentation fault).\nIts last output:\nstarted"},
      {"no main result", "* copy RESULTI.res " + (orvtest::nuclearGolden() / "RESULTI.res").string() + "\n",
       "ended without writing N_Refl.res.\nIt wrote no output."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RunFrontEnd fe;
    COrvaneView& v = *fe.view;
    const std::string list = orvtest::readFile(orvtest::sourceDir() / "examples" / "NEXT.INP");
    orvtest::writeFile(fe / "NEXT.INP", list);
    fe.plan(c.plan);
    fe.ui.answer(true, {{1035, "0"}});
    orv::fe::OnCNucl(fe.ctx);
    EXPECT_EQ(fe.ui.messages(), Messages{fake + " " + c.said});
    // Its first line stays on the status bar, for both graphs it feeds.
    const std::string first = fake + " " + c.said.substr(0, c.said.find('\n'));
    ASSERT_FALSE(fe.ui.statuses.empty());
    EXPECT_EQ(fe.ui.statuses.back(), first + " No curve or merit of that run is shown.");
    EXPECT_EQ(v.g_failedNucl, first);
    EXPECT_EQ(v.g_failedXray, first);
    EXPECT_EQ(fe.calls().size(), 1u);
    EXPECT_EQ(orvtest::readFile(fe / "NEXT.INP"), list);
    EXPECT_EQ(counters(v), (std::array<int, 4>{0, 0, 0, 0}));
    EXPECT_EQ(v.m_strNuModel0, "");
    EXPECT_EQ(v.m_strNuModel, "");
    EXPECT_EQ(v.g_nEl, 0);
    EXPECT_EQ(v.m_nNuTh, 0);
    EXPECT_EQ(v.m_nGraph, 1);
  }
}

// The CEMS example with a run that fails: no merit and no computed curve is
// drawn (a 0.0000 would read as a perfect fit), the status bar says why, and
// Gr-CEM after it loads the measured spectrum only and says why on the status
// bar, without a second message box. A run that succeeds shows its own.
TEST(Calculate, AFailedRunShowsNoMeritAndNoComputedCurve) {
  const std::string fake = orvtest::kFake.string();
  RunFrontEnd fe;
  COrvaneView& v = *fe.view;
  orvtest::writeFile(fe / "NEXT.INP", kPlain);
  orvtest::writeFile(fe / "counts.dat", "50\n100\n80\n");
  v.m_dlgLoadExp.m_nCemsExp = 1;
  v.m_dlgLoadExp.m_strCemsExpFile = "counts.dat";
  auto paintTexts = [&v](std::vector<orv::fe::Rgb>& red) {
    orv::fe::RecordingCanvas dc;
    orv::fe::OnSize(v, 600, 400);
    orv::fe::OnDraw(v, dc);
    red.clear();
    for (const orv::fe::DrawOp& op : dc.all(orv::fe::DrawOp::Polyline))
      if (op.pen.colour == orv::fe::Rgb{255, 0, 0} || op.pen.colour == orv::fe::Rgb{155, 0, 0}) red.push_back(op.pen.colour);
    return dc.texts();
  };
  auto hasMerit = [](const std::vector<std::string>& texts) {
    return std::any_of(texts.begin(), texts.end(), [](const std::string& t) { return t.find("EpsCEM") != std::string::npos; });
  };

  fe.plan("* print Tconst.INI, line 10: 0\n* exit 1\n");
  orv::fe::OnCCem(fe.ctx);
  const std::string why = fake + " ended with exit status 1.";
  EXPECT_EQ(fe.ui.messages(), Messages{why + "\nIts last output:\nTconst.INI, line 10: 0"});
  EXPECT_EQ(fe.ui.statuses, Messages{why + " No curve or merit of that run is shown."});
  EXPECT_EQ(v.g_nCemsRuns, 0);

  fe.ui.shown.clear();
  fe.ui.statuses.clear();
  orv::fe::OnGrCem(fe.ctx);
  EXPECT_EQ(fe.ui.messages(), Messages{});
  EXPECT_EQ(fe.ui.statuses, Messages{why + " No curve or merit of that run is shown."});
  EXPECT_EQ(v.m_nCem, 3);
  std::vector<orv::fe::Rgb> red;
  const std::vector<std::string> texts = paintTexts(red);
  EXPECT_FALSE(hasMerit(texts));
  EXPECT_TRUE(red.empty());
  EXPECT_TRUE(std::find(texts.begin(), texts.end(), "counts.dat") != texts.end());

  // The run that succeeds: its curves and merit, and no note left.
  fe.plan(orvtest::cemsRun());
  orv::fe::OnCCem(fe.ctx);
  EXPECT_EQ(v.g_nCemsRuns, 1);
  EXPECT_EQ(v.g_failedCems, "");
  EXPECT_TRUE(std::isfinite(v.EpsCEM));
  EXPECT_TRUE(hasMerit(paintTexts(red)));
  EXPECT_EQ(red.size(), 2u);  // the first run's curve and the latest
}

TEST(Calculate, AnEnginePathWithBlanksAndShellCharacters) {
  RunFrontEnd fe;
  const path engine = fe.dir / "my engines" / "fake 'engine' $HOME;x";
  fs::create_directories(engine.parent_path());
  fs::copy_file(orvtest::kFake, engine);
  fe.view->g_strSpcExe = engine.string();
  orvtest::writeFile(fe / "NEXT.INP", kPlain);
  fe.plan(orvtest::spectraRun());
  orv::fe::OnCSpc(fe.ctx);
  EXPECT_EQ(fe.ui.messages(), Messages{});
  ASSERT_EQ(fe.calls().size(), 1u);
  EXPECT_EQ(fe.calls()[0].name, "fake 'engine' $HOME;x");
  EXPECT_EQ(fe.view->g_nSpcRuns, 1);
}

TEST(Calculate, CemsLooksForItsMeasuredSpectrumAfterTheEngine) {
  RunFrontEnd fe;
  COrvaneView& v = *fe.view;
  orvtest::writeFile(fe / "NEXT.INP", kPlain);
  v.m_dlgLoadExp.m_nCemsExp = 1;
  v.m_dlgLoadExp.m_strCemsExpFile = "none.dat";
  fe.plan(orvtest::cemsRun());
  orv::fe::OnCCem(fe.ctx);
  // Said once by the command, once by Gr-CEM, with the file (no CEMS.INP
  // names it here).
  const std::string said = "CAN NOT FIND FILE: CEMS_exp_dat\nnone.dat (CEMS.INP is missing) cannot be opened.";
  EXPECT_EQ(fe.ui.messages(), (Messages{said, said}));
  EXPECT_EQ(v.g_nCemsRuns, 1);
}

// A measured curve the options name and that is missing: one message naming
// each such file and the line of Refl.INP that names it; the engine, which
// would end at the missing file, is not started, and nothing changes. The
// Fitting-menu starts do the same.
// RESULTI.res, EpsCEM.res and RESULT.res are not deleted before every run,
// and an engine may write none (PellamSx without a delayed experiment): a
// merit file an hour old, from an earlier run, is not taken for the merit of
// the run the graph shows. The next run that writes it is shown again.
TEST(StaleMerit, AMeritFileTheRunDidNotWriteShowsNoMerit) {
  struct Case {
    const char* name;
    void (*run)(orv::fe::Context&);
    bool detached;
    void (*display)(orv::fe::Context&);
    std::string curves;  // what the fake writes: curves, no merit
    fs::path merit;      // the merit file of an earlier run, and of the next run
    std::vector<float COrvaneView::*> latest;  // the merits of the latest run
    float COrvaneView::*first;                 // and of the first run (nullptr: none read)
    const char* said;
  };
  const fs::path nucl = orvtest::nuclearGolden(), cems = orvtest::cemsGolden(), spc = orvtest::spectraGolden();
  const Case cases[] = {
      {"C-Nucl", orv::fe::OnCNucl, false, orv::fe::OnGrNucl,
       orvtest::copies("*", nucl, {"N_Refl.res", "PROMP2.res", "EL_mod.RES", "MODELN.RES"}), nucl / "RESULTI.res",
       {&COrvaneView::epsni, &COrvaneView::epsnp}, &COrvaneView::eps0i,
       "RESULTI.res was not written by the last run (it is an earlier run's); epsnp and epsni not shown."},
      {"Fitting: Nuclear+X-ray Reflectivities", orv::fe::OnFitNuclXray, true, orv::fe::OnGrNucl,
       orvtest::copies("*", nucl, {"N_Refl.res", "PROMP2.res", "EL_mod.RES", "MODELN.RES"}), nucl / "RESULTI.res",
       {&COrvaneView::epsni, &COrvaneView::epsnp}, &COrvaneView::eps0i,
       "RESULTI.res was not written by the last run (it is an earlier run's); epsnp and epsni not shown."},
      {"C-Xray", orv::fe::OnCXray, false, orv::fe::OnGrXray,
       orvtest::copies("*", orvtest::xrayGolden(), {"PROMP2.res", "EL_mod.RES"}), orvtest::xrayGolden() / "RESULTI.res",
       {&COrvaneView::epsnp}, &COrvaneView::eps0p,
       "RESULTI.res was not written by the last run (it is an earlier run's); eps0p not shown.\n"
       "RESULTI.res was not written by the last run (it is an earlier run's); epsnp not shown."},
      {"C-CEM", orv::fe::OnCCem, false, orv::fe::OnGrCem,
       orvtest::copies("*", cems, {"CEMfit.res", "EL_mod.RES", "MODELN.RES"}), cems / "EpsCEM.res",
       {&COrvaneView::EpsCEMn}, &COrvaneView::EpsCEM,
       "EpsCEM.res was not written by the last run (it is an earlier run's); EpsCEM not shown."},
      {"Fitting: Spectra of Reflectivity", orv::fe::OnFitSpectra, true, orv::fe::OnGrSpc,
       orvtest::copies("*", spc,
                       {"BUFFsp1.RES", "BUFFsp2.RES", "BUFFEN1.RES", "BUFFEN2.RES", "E_spcN.res", "ANGLE.RES"}),
       spc / "RESULT.res", {&COrvaneView::epsn}, &COrvaneView::eps0,
       "RESULT.res was not written by the last run (it is an earlier run's); eps0 not shown.\n"
       "RESULT.res was not written by the last run (it is an earlier run's); epsn not shown."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RunFrontEnd fe;
    COrvaneView& v = *fe.view;
    orvtest::writeFile(fe / "NEXT.INP", kPlain);
    orvtest::writeFile(fe / "STOP.INP", " 1 \n");
    // Measured curves and spectra, so that every merit is read.
    for (const char* f : {"nu.dat", "xr.dat"}) orvtest::writeFile(fe / f, "2\n1 10\n2 20\n");
    v.IntexpD = v.IntexpP = 1;
    v.m_strNuExp = "nu.dat";
    v.m_strXrExp = "xr.dat";
    v.m_dlgLoadExp.m_nExpSpectra = v.m_dlgModel.m_nRefSpectra = 2;
    const fs::path earlier = fe / c.merit.filename().string();
    fs::copy_file(c.merit, earlier);
    fs::last_write_time(earlier, fs::file_time_type::clock::now() - std::chrono::hours(1));

    for (const bool writes : {false, true}) {
      SCOPED_TRACE(writes ? "the next run writes it" : "an earlier run's");
      fe.ui.shown.clear();
      fe.plan(c.curves + (writes ? "* copy " + c.merit.filename().string() + " " + c.merit.string() + "\n" : ""));
      c.run(fe.ctx);
      if (c.detached) {
        ASSERT_TRUE(orvtest::waitUntil([&v] { return !orv::fe::fitEngineRuns(v); }));
        c.display(fe.ctx);
      }
      // The first run's merit stays as that run left it: not shown.
      EXPECT_TRUE(std::isnan(v.*c.first));
      EXPECT_EQ(fe.ui.messages(), writes ? Messages{} : Messages{c.said});
      for (float COrvaneView::*m : c.latest) EXPECT_EQ(std::isnan(v.*m), !writes);
    }
  }
}

TEST(MeasuredCurveMissing, OneMessageNamingTheFileAndTheOptionLine) {
  const std::string xray = "CAN NOT FIND FILE with exper.X-ray refl. data: xr.dat (named in Refl.INP, line ";
  const std::string nucl = "CAN NOT FIND FILE with exper.nuclear refl. data: nu.dat (named in Refl.INP, line ";
  struct Case {
    const char* name;
    void (*run)(orv::fe::Context&);
    bool blankLine;  // the user's Refl.INP has a blank line after its title
    std::string said;
  };
  const Case cases[] = {
      {"C-Nucl", orv::fe::OnCNucl, false, xray + "3)\n" + nucl + "5)"},
      {"C-Xray", orv::fe::OnCXray, false, xray + "3)"},
      {"C-Nucl, a blank line", orv::fe::OnCNucl, true, xray + "4)\n" + nucl + "6)"},
      {"nuclear fit", orv::fe::OnFitNuclXray, false, xray + "3)\n" + nucl + "5)"},
      {"X-ray fit", orv::fe::OnFitXray, true, xray + "4)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RunFrontEnd fe;
    COrvaneView& v = *fe.view;
    orv::fe::CLoadExpDlg& d = v.m_dlgLoadExp;
    d.m_nXrayExp = d.m_nNuclExp = 1;
    d.m_strXrayExpFile = "xr.dat";
    d.m_strNuclExpFile = "nu.dat";
    orv::fe::WriteReflInput(fe.ctx);
    if (c.blankLine) {
      std::string t = orvtest::readFile(fe / "Refl.INP");
      t.insert(t.find('\n') + 1, "\n");
      orvtest::writeFile(fe / "Refl.INP", t);
    }
    const std::string list = "1\n1 1 3. 0 0 0.\n0 0 0 0 0 0\n";
    orvtest::writeFile(fe / "NEXT.INP", list);
    fe.plan(orvtest::nuclearRun() + orvtest::xrayRun());
    c.run(fe.ctx);
    EXPECT_EQ(fe.ui.messages(), Messages{c.said});
    EXPECT_EQ(fe.ui.dialogs, Messages{});
    EXPECT_TRUE(fe.platform.runs.empty());
    EXPECT_TRUE(fe.platform.starts.empty());
    EXPECT_EQ(orvtest::readFile(fe / "NEXT.INP"), list);
    EXPECT_EQ(counters(v), (std::array<int, 4>{0, 0, 0, 0}));
    EXPECT_EQ(v.m_nPressNucl + v.m_nPressXray, 0);
  }
  // One file found, the other not: only the missing one is named.
  RunFrontEnd fe;
  COrvaneView& v = *fe.view;
  v.m_dlgLoadExp.m_nXrayExp = v.m_dlgLoadExp.m_nNuclExp = 1;
  v.m_dlgLoadExp.m_strXrayExpFile = "xr.dat";
  v.m_dlgLoadExp.m_strNuclExpFile = "nu.dat";
  orv::fe::WriteReflInput(fe.ctx);
  orvtest::writeFile(fe / "xr.dat", "2\n1 1\n2 2\n");
  orv::fe::OnCNucl(fe.ctx);
  EXPECT_EQ(fe.ui.messages(), Messages{nucl + "5)"});
  EXPECT_TRUE(fe.platform.runs.empty());
}

TEST(Calculate, RunFailureTexts) {
  struct Case {
    orv::fe::EngineRun run;
    std::string missing;
    std::string text;
  };
  const Case cases[] = {
      {{true, false, 0, "", {"a"}}, "", ""},
      {{true, false, 0, "", {}}, "PROMP2.res", "E ended without writing PROMP2.res.\nIt wrote no output."},
      {{false, false, 0, "no file /w/E", {}}, "PROMP2.res", "E could not be started: no file /w/E"},
      {{true, false, 2, "", {"x", ""}}, "PROMP2.res", "E ended with exit status 2.\nIts last output:\nx\n"},
      {{true, true, 6, "", {}}, "", "E was ended by signal 6 (Aborted).\nIt wrote no output."},
  };
  for (const Case& c : cases) EXPECT_EQ(orv::fe::runFailureText("E", c.run, c.missing), c.text);
}

}  // namespace
