// Joint_FIT with the fake engines of known merits: the trials and what is
// taken, the log, the engine calls, the files around the fit, the stops and
// the failures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "frontend/jointfit/jointfit.h"
#include "frontend/runs/calculate.h"
#include "frontend/jointfit/jointrules.h"
#include "frontend/jointfit/joint_fixture.h"

namespace {

using orv::fe::COrvaneView;
using orvtest::JointFrontEnd;
namespace fs = std::filesystem;
using Messages = std::vector<std::string>;

const std::string kPlainList = " 1 \n 0  0  0.00000  0 0  0.00 \n";

// The files of the working directory that a joint fit must give back.
struct UserFiles {
  std::string model, next;
  explicit UserFiles(const JointFrontEnd& fe)
      : model(orvtest::readFile(fe / "fefilm.inf")), next(orvtest::readFile(fe / "NEXT.INP")) {}
  void expectBack(const JointFrontEnd& fe) const {
    EXPECT_EQ(orvtest::readFile(fe / "fefilm.inf"), model);
    EXPECT_EQ(orvtest::readFile(fe / "NEXT.INP"), next);
    EXPECT_EQ(orvtest::readFile(fe / "STOP.INP"), " 1 \n");
  }
};

TEST(JointFit, TrialsOfTheFirstSetAsWorkedOutByHand) {
  JointFrontEnd fe;  // the example's list: (1,1,+3) then (2,1,-5); ISTOP 15, EPFIN 1e-6
  COrvaneView& v = *fe.view;
  const UserFiles before(fe);
  orv::fe::OnJointFit(fe.ctx);
  EXPECT_EQ(orvtest::firstLines(fe.ui.messages()), Messages{"Joint_FIT: ended by itself after 31 evaluations"});
  EXPECT_EQ(fe.ui.statuses.back(), "Joint_FIT: ended by itself after 31 evaluations");

  // Merits 0.36 + 0.064 at the start. The cap steps from its best value by
  // a step that turns to -0.7 of itself after every worse trial: 30+3 and
  // 33+3 are better and taken, then 36+3, 36-2.1, 36+1.47, 36-1.029,
  // 36+0.7203, ... are all worse. ISTOP 15 ends the set before EPFIN can (the
  // 15th trial still changes the merit by 6e-5 of it).
  struct Trial {
    double cap, step;
    bool taken;
  };
  const Trial set1[15] = {{33, 3, true},           {36, 3, true},           {39, 3, false},
                          {33.9, -2.1, false},     {37.47, 1.47, false},    {34.971, -1.029, false},
                          {36.7203, 0.7203, false}, {35.49579, -0.50421, false}, {36.352947, 0.352947, false},
                          {35.752937, -0.247063, false}, {36.172944, 0.172944, false}, {35.878939, -0.121061, false},
                          {36.084743, 0.084743, false}, {35.940680, -0.059320, false}, {36.041524, 0.041524, false}};
  const auto trials = orvtest::trialLines(fe.log());
  ASSERT_EQ(trials.size(), 30u);
  double best = 0.424;
  for (size_t t = 0; t < 15; ++t) {
    SCOPED_TRACE(t);
    const std::vector<double>& l = trials[t];
    EXPECT_EQ(l[0], 1);
    EXPECT_EQ(l[1], 1);
    EXPECT_EQ(l[12], static_cast<double>(t));
    EXPECT_NEAR(l[4], set1[t].step, 1.5e-6);
    EXPECT_NEAR(l[6], set1[t].cap, 1e-5);
    const double m = (set1[t].cap - 36) * (set1[t].cap - 36) / 100 + 0.064;
    EXPECT_NEAR(l[11], m, 2e-6);
    EXPECT_NEAR(l[10], best, 2e-6);  // the best merit before the trial
    EXPECT_EQ(set1[t].taken, m < best - 1e-9);
    if (set1[t].taken) best = m;
  }
  // The film: 195, 190 better; 185 worse; 190+3.5; ... halving in on 192.
  const double film[4] = {195, 190, 185, 193.5};
  for (size_t t = 0; t < 4; ++t) EXPECT_NEAR(trials[15 + t][6], film[t], 1e-5) << t;

  EXPECT_EQ(orv::fe::cell(v.YV, 1, 1), 36.0f);
  EXPECT_NEAR(orv::fe::cell(v.YV, 2, 1), 192.0, 0.5);
  EXPECT_EQ(v.YVS, v.YV);
  // The rest of the end message: the least merit of the trials (Joint.res
  // gives it with six decimals), the fitted values of both sets, New_M.
  const std::vector<std::string> said = orvtest::linesOf(fe.ui.messages().at(0));
  ASSERT_EQ(said.size(), 6u);
  double least = 0.424;
  for (const auto& t : trials) least = std::min(least, t[11]);
  ASSERT_EQ(said[1].rfind("best merit ", 0), 0u);
  EXPECT_NEAR(std::stod(said[1].substr(11)), least, 1e-6);
  EXPECT_EQ(said[2], "fitted values:");
  EXPECT_EQ(said[3], "  (1,1) thickness of layer 1 = 36");
  char filmLine[64];
  std::snprintf(filmLine, sizeof filmLine, "  (2,1) thickness of layer 2 = %.6g", static_cast<double>(orv::fe::cell(v.YV, 2, 1)));
  EXPECT_EQ(said[4], filmLine);
  EXPECT_EQ(said[5], "New_M keeps the fitted model (LAYSPC.RES, copied to BUFF.res).");

  // 1 + 15 + 15 calculations of two engines each, then C-SPC and C-Nucl;
  // every run a plain calculation, spectra engine first.
  const auto calls = fe.calls();
  ASSERT_EQ(calls.size(), 2u * (1 + 30 + 1));
  for (size_t i = 0; i < calls.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(calls[i].name, i % 2 == 0 ? "spcfake" : "nucfake");
    EXPECT_EQ(calls[i].next, kPlainList);
  }

  before.expectBack(fe);
  EXPECT_EQ(orvtest::readFile(fe / "NEXTJ.res"), before.next);
  EXPECT_EQ(orvtest::readFile(fe / "save.res"), before.model);
  // BUFF.res is the model of the final calculation, with the fitted values.
  EXPECT_EQ(orvtest::readFile(fe / "BUFF.res"), orvtest::readFile(fe / "LAYSPC.RES"));
  const auto fitted = orvtest::readLines(fe / "BUFF.res");
  EXPECT_TRUE(orvtest::has(fitted.at(11), "   36.0000 ")) << fitted.at(11);
  EXPECT_EQ(v.m_dlgNewModel.m_name, "fefilm.inf");
  for (const std::string* name : {&v.m_strSpcModel, &v.m_strNuModel, &v.m_strXrModel}) EXPECT_EQ(*name, "LAYSPC.RES");
  EXPECT_EQ(v.g_nSpcRuns, 1);  // the final C-SPC
  EXPECT_EQ(v.g_nNuclRuns, 1);
}

// The graphs name the curves of the final calculation "LAYSPC.RES": the
// fitted model is no longer in the model file. When that calculation was
// the graphs' first run, its curves are their initial ones, under the
// first-run names; after earlier runs those keep the model file's name.
TEST(JointFit, TheGraphsNameTheFittedModel) {
  for (bool earlierRuns : {false, true}) {
    SCOPED_TRACE(earlierRuns ? "after C-SPC and C-Nucl" : "first runs");
    JointFrontEnd fe;
    COrvaneView& v = *fe.view;
    fe.next(" 1 \n 0  0  0.00000  0 0  0.00 \n");  // the first calculation and the final one
    if (earlierRuns) {
      orv::fe::OnCSpc(fe.ctx);
      orv::fe::OnCNucl(fe.ctx);
    }
    orv::fe::OnJointFit(fe.ctx);
    EXPECT_EQ(orvtest::firstLines(fe.ui.messages()), Messages{"Joint_FIT: ended by itself after 1 evaluation"});
    const int runs = earlierRuns ? 2 : 1;
    EXPECT_EQ(v.g_nSpcRuns, runs);
    EXPECT_EQ(v.g_nNuclRuns, runs);
    EXPECT_EQ(v.g_nXrayRuns, runs);
    for (const std::string* name : {&v.m_strSpcModel, &v.m_strNuModel, &v.m_strXrModel}) EXPECT_EQ(*name, "LAYSPC.RES");
    const std::string first = earlierRuns ? "fefilm.inf" : "LAYSPC.RES";
    for (const std::string* name : {&v.m_strSpcModel0, &v.m_strNuModel0, &v.m_strXrModel0}) EXPECT_EQ(*name, first);
  }
}

TEST(JointFit, FirstLinesOfTheLog) {
  JointFrontEnd fe;
  orv::fe::OnJointFit(fe.ctx);
  // Worked out from the merits 0.36 + 0.064 at 30 and 200 A and the step 3;
  // the values are floats.
  const std::vector<std::string> golden = {
      " initial epsn,epsni,epssn: 0.3600000.064000 0.424000",
      " in1,ip1,YVS[in1][ip1]= 1 1 30.000000",
      " in1,ip1,YVS[in1][ip1],step1,YV[in1][ip1]= 1 1 30.000000  3.000000  33.000000",
      "   1 1 0 1  3.000000  0.000000  33.000000  0.000000  0.090000   0.064000   0.424000   0.154000  0 ",
      " in1,ip1,YVS[in1][ip1],step1,YV[in1][ip1]= 1 1 33.000000  3.000000  36.000000",
      "   1 1 0 1  3.000000  0.000000  36.000000  0.000000  0.000000   0.064000   0.154000   0.064000  1 ",
      " in1,ip1,YVS[in1][ip1],step1,YV[in1][ip1]= 1 1 36.000000  3.000000  39.000000",
      "   1 1 0 1  3.000000  0.000000  39.000000  0.000000  0.090000   0.064000   0.064000   0.154000  2 ",
      // 33.9 as a float is 33.9000015...
      " in1,ip1,YVS[in1][ip1],step1,YV[in1][ip1]= 1 1 36.000000  -2.100000  33.900002",
  };
  const auto log = fe.log();
  ASSERT_GE(log.size(), golden.size());
  EXPECT_EQ(std::vector<std::string>(log.begin(), log.begin() + static_cast<long>(golden.size())), golden);
  // The set line of the film, after the 15 trials of the cap.
  EXPECT_EQ(orvtest::linesStarting(log, " in1,ip1,YVS[in1][ip1]= "),
            (Messages{" in1,ip1,YVS[in1][ip1]= 1 1 30.000000", " in1,ip1,YVS[in1][ip1]= 2 1 200.000000"}));
}

TEST(JointFit, ProgressOfEveryCalculation) {
  JointFrontEnd fe;
  fe.next("1\n2 1 -5. 0 0 0.\n0 0 0 0 0 0\n");
  fe.view->m_dlgCompParams.ISTOP = 3;
  std::vector<orv::fe::JointProgress> seen;
  orv::fe::OnJointFit(fe.ctx, [&seen](const orv::fe::JointProgress& p) { seen.push_back(p); });
  // The first calculation, then trials 0..2 of set 1, each before and after;
  // then the end, once.
  ASSERT_EQ(seen.size(), 9u);
  EXPECT_TRUE(seen[8].ended);
  const float inf = INFINITY;
  struct Step {
    int set, trial;
    bool done;
    float epsn, epsni, best;
  };
  // The film at 200, then 195 and 190 (better), 185 (worse).
  const Step expected[8] = {{0, 0, false, inf, inf, inf},          {0, 0, true, 0.36f, 0.064f, 0.424f},
                            {1, 0, false, 0.36f, 0.064f, 0.424f},  {1, 0, true, 0.36f, 0.009f, 0.369f},
                            {1, 1, false, 0.36f, 0.009f, 0.369f},  {1, 1, true, 0.36f, 0.004f, 0.364f},
                            {1, 2, false, 0.36f, 0.004f, 0.364f},  {1, 2, true, 0.36f, 0.049f, 0.364f}};
  for (size_t i = 0; i < 8; ++i) {
    SCOPED_TRACE(i);
    const orv::fe::JointProgress& p = seen[i];
    EXPECT_FALSE(p.ended);
    EXPECT_FALSE(p.simplex);
    EXPECT_EQ(p.set, expected[i].set);
    EXPECT_EQ(p.trial, expected[i].trial);
    EXPECT_EQ(p.done, expected[i].done);
    EXPECT_EQ(p.calculations, static_cast<int>(i / 2 + 1));
    EXPECT_FLOAT_EQ(p.epsn, expected[i].epsn);
    EXPECT_FLOAT_EQ(p.epsni, expected[i].epsni);
    EXPECT_FLOAT_EQ(p.merit, expected[i].epsn + expected[i].epsni);
    EXPECT_FLOAT_EQ(p.best, expected[i].best);
  }
}

TEST(JointFit, StopValueZeroEndsTheFitAfterItsTrial) {
  JointFrontEnd fe("3 write-stop \\x200 \\n\n");  // the spectra engine of the first trial
  COrvaneView& v = *fe.view;
  const UserFiles before(fe);
  orv::fe::OnJointFit(fe.ctx);
  // The first calculation and the trial.
  EXPECT_EQ(fe.ui.messages(), Messages{"Joint_FIT: stopped by the user after 2 evaluations\n"
                                       "best merit 0.154\n"
                                       "fitted values:\n"
                                       "  (1,1) thickness of layer 1 = 33\n"
                                       "  (2,1) thickness of layer 2 = 200\n"
                                       "New_M keeps the fitted model (LAYSPC.RES, copied to BUFF.res)."});
  EXPECT_EQ(fe.ui.statuses.back(), "Joint_FIT: stopped by the user after 2 evaluations");
  const auto log = fe.log();
  ASSERT_EQ(log.size(), 6u);
  EXPECT_EQ(log[4], "end jf STOP: IFFF= 0 ");
  EXPECT_EQ(log[5], "  IFFF= 0 ");
  // The trial was better and is kept; then the end: C-SPC and C-Nucl.
  EXPECT_EQ(orv::fe::cell(v.YV, 1, 1), 33.0f);
  EXPECT_EQ(fe.calls().size(), 6u);
  before.expectBack(fe);
  EXPECT_TRUE(orvtest::has(orvtest::readLines(fe / "BUFF.res").at(11), "   33.0000 "));
}

// A 0 left from a stopped run: the fit's start writes 1, so both fits run
// to their end, and no stop is said.
TEST(JointFit, AStopLeftFromAnEarlierRunDoesNotEndTheNextFit) {
  for (bool simplex : {false, true}) {
    SCOPED_TRACE(simplex ? "AMOEBA JOINT fit" : "Joint_FIT");
    JointFrontEnd fe;
    fe.next("1\n1 1 3. 0 0 0.\n0 0 0 0 0 0\n");
    orvtest::writeFile(fe / "STOP.INP", " 0 \n");
    if (simplex)
      orv::fe::OnAmoebaJointFit(fe.ctx);
    else
      orv::fe::OnJointFit(fe.ctx);
    EXPECT_EQ(orvtest::firstLines(fe.ui.messages()),
              Messages{simplex ? "AMOEBA JOINT fit: ended by itself after 14 evaluations"
                               : "Joint_FIT: ended by itself after 16 evaluations"});
    EXPECT_EQ(fe.calls().at(0).stop, " 1 \n");
    const auto log = fe.log();
    EXPECT_EQ(orvtest::linesStarting(log, simplex ? " STOP: IFFF= 0" : "end jf STOP"), Messages{});
    // The fit found the spectra engine's best thickness (layer 1, 36 A).
    EXPECT_NEAR(orv::fe::cell(fe.view->YV, 1, 1), 36.0f, 1.0f);
  }
}

TEST(JointFit, StopValueTwoReloadsTheSpectraAfterEveryTrial) {
  // The user writes 2 while the first calculation runs (the start wrote 1).
  JointFrontEnd fe("1 write-stop \\x202 \\n\n");
  COrvaneView& v = *fe.view;
  fe.next("1\n1 1 3. 0 0 0.\n0 0 0 0 0 0\n");
  v.m_dlgCompParams.ISTOP = 3;
  v.g_nSpcRuns = 2;  // spectra were calculated before: Gr-SPC loads the latest
  v.m_nGraph = 3;
  v.m_nSpcTh[0] = 0;
  // Before each calculation: the graph on screen and the points of the first
  // spectrum; then both set back, so that a reload shows at the next one.
  std::vector<std::pair<int, int>> seen;
  orv::fe::OnJointFit(fe.ctx, [&](const orv::fe::JointProgress& p) {
    if (p.done || p.ended) return;
    seen.emplace_back(v.m_nGraph, v.m_nSpcTh[0]);
    v.m_nGraph = 3;
    v.m_nSpcTh[0] = 0;
  });
  EXPECT_EQ(orvtest::firstLines(fe.ui.messages()), Messages{"Joint_FIT: ended by itself after 4 evaluations"});
  const int points = static_cast<int>(orvtest::readLines(orvtest::spectraGolden() / "BUFFsp1.RES").size());
  // No reload after the first calculation; one after trials 0 and 1 (and 2).
  EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{3, 0}, {3, 0}, {1, points}, {1, points}}));
  EXPECT_EQ(orvtest::trialLines(fe.log()).size(), 3u);
  EXPECT_EQ(orvtest::readFile(fe / "STOP.INP"), " 1 \n");
}

TEST(JointFit, MissingOrEmptyStopFileGoesOnWithOneMessage) {
  for (const bool missing : {true, false}) {
    SCOPED_TRACE(missing);
    // Gone or garbled while the first calculation runs (the start wrote 1).
    JointFrontEnd fe(missing ? "1 remove-stop\n" : "1 write-stop go\\n\n");
    fe.view->m_dlgCompParams.ISTOP = 3;
    orv::fe::OnJointFit(fe.ctx);
    EXPECT_EQ(orvtest::firstLines(fe.ui.messages()),
              (Messages{missing ? "CAN NOT FIND FILE: STOP.INP" : "STOP.INP holds no number; the joint fit goes on.",
                        "Joint_FIT: ended by itself after 7 evaluations"}));
    EXPECT_EQ(orvtest::trialLines(fe.log()).size(), 6u);
    EXPECT_EQ(orvtest::readFile(fe / "STOP.INP"), " 1 \n");
  }
}

TEST(JointFit, AFailedTrialRanksWorstAndTheFitGoesOn) {
  JointFrontEnd fe("5 exit 1\n");  // the spectra engine of the second trial
  COrvaneView& v = *fe.view;
  fe.next("1\n1 1 3. 0 0 0.\n0 0 0 0 0 0\n");
  v.m_dlgCompParams.ISTOP = 4;
  const UserFiles before(fe);
  orv::fe::OnJointFit(fe.ctx);
  EXPECT_EQ(orvtest::firstLines(fe.ui.messages()),
            (Messages{"1 of the joint fit's 5 calculations failed and counted as the worst merit; Joint.res names them.",
                      "Joint_FIT: ended by itself after 5 evaluations"}));
  const auto log = fe.log();
  EXPECT_EQ(orvtest::linesStarting(log, " trial failed: "),
            Messages{" trial failed: " + fe.spcFake.string() + " ended with exit status 1."});
  // The failed trial (36 A) is worse than the best: the step turns, and the
  // next trial is 33 - 2.1. Its line carries the infinite merit.
  const auto lines = orvtest::linesStarting(log, "   1 1 0 1 ");
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_TRUE(orvtest::has(lines[1], "  36.000000  0.000000  inf   inf   0.154000   inf  1 ")) << lines[1];
  EXPECT_TRUE(orvtest::has(lines[2], " -2.100000  0.000000  30.900000 ")) << lines[2];
  // The nuclear engine did not run for the failed trial.
  EXPECT_EQ(fe.calls().size(), 2u * 5 - 1 + 2);
  EXPECT_NEAR(orv::fe::cell(v.YV, 1, 1), 33 - 2.1 * -0.7, 1e-5);  // the last trial, better again
  before.expectBack(fe);
}

TEST(JointFit, FailedFirstCalculationEndsTheFitWithTheFilesBack) {
  struct Case {
    const char* name;
    std::string plan;
    bool spectra;        // the spectra engine failed (else the nuclear one)
    std::string reason;  // the second line of the message, after the engine's name
  };
  const Case cases[] = {
      {"spectra engine exits 1", "1 exit 1\n", true, " ended with exit status 1."},
      {"nuclear engine leaves no curve", "2 exit 0\n", false, " ended without writing N_Refl.res."},
      // No measured spectrum compared: the spectra engine writes RESULT.res empty.
      {"empty RESULT.res",
       "1 copy BUFFsp1.RES " + (orvtest::spectraGolden() / "BUFFsp1.RES").string() +
           "\n1 copy RESULT.res empty.res\n1 exit 0\n",
       true, " left no merit in RESULT.res."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    JointFrontEnd fe(c.plan);
    orvtest::writeFile(fe / "empty.res", "");
    COrvaneView& v = *fe.view;
    const UserFiles before(fe);
    const orv::fe::ParamTable YV = v.YV;
    const std::string names = v.m_strSpcModel + v.m_strNuModel;
    orv::fe::OnJointFit(fe.ctx);
    const Messages shown = fe.ui.messages();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].substr(0, shown[0].find('\n', shown[0].find('\n') + 1)),
              "The joint fit ends at its first calculation; NEXT.INP and the model file are as they were.\n" +
                  (c.spectra ? fe.spcFake : fe.nucFake).string() + c.reason);
    EXPECT_EQ(fe.calls().size(), c.spectra ? 1u : 2u);  // and no final calculation
    EXPECT_EQ(v.YV, YV);
    before.expectBack(fe);
    EXPECT_FALSE(fs::exists(fe / "BUFF.res"));
    EXPECT_EQ(v.m_strSpcModel + v.m_strNuModel, names);
  }
}

TEST(JointFit, StartRefusedBeforeAnyFileChanges) {
  struct Case {
    const char* name;
    std::string next;
    std::function<void(JointFrontEnd&)> prepare;
    std::string message;
  };
  const Case cases[] = {
      {"cell outside the table", "1\n1 1 3. 0 0 0.\n 2 28 1. 0 0 0.\n0 0 0 0 0 0\n", nullptr,
       "NEXT.INP, line 3: the cell (2,28) is outside the parameter table (rows 1..97, columns 1..27). The joint fit "
       "does not start."},
      {"tied cell outside the table", "1\n1 1 3. -98 1 1.\n0 0 0 0 0 0\n", nullptr,
       "NEXT.INP, line 2: the cell (98,1) is outside the parameter table (rows 1..97, columns 1..27). The joint fit "
       "does not start."},
      {"negative row", "1\n-1 1 3. 0 0 0.\n0 0 0 0 0 0\n", nullptr,
       "NEXT.INP, line 2: the cell (-1,1) is outside the parameter table (rows 1..97, columns 1..27). The joint fit "
       "does not start."},
      {"set that does not read", "1\n1 1 3. 0 0 0.\n2 1 five 0 0 0\n", nullptr,
       "NEXT.INP, line 3: a parameter set needs six numbers (in1 ip1 sp1 in2 ip2 f2). The joint fit does not start."},
      {"word for a cell number", "1\n1 1 3. 0 0 0.\n2 inf 1. 0 0 0\n", nullptr,
       "NEXT.INP, line 3: a parameter set needs six numbers (in1 ip1 sp1 in2 ip2 f2). The joint fit does not start."},
      {"cell number beyond an integer", "1\n1 1 3. 0 0 0.\n99999999999 1 1. 0 0 0\n", nullptr,
       "NEXT.INP, line 3: \"99999999999\" is beyond the range of an integer (-2147483648..2147483647); a parameter "
       "set keeps its values from there on. The joint fit does not start."},
      {"no NEXT.INP", "", [](JointFrontEnd& fe) { fs::remove(fe / "NEXT.INP"); }, "CAN NOT FIND FILE: NEXT.inp"},
      {"no model file to keep", "1\n1 1 3. 0 0 0.\n0 0 0 0 0 0\n",
       [](JointFrontEnd& fe) { fe.view->m_dlgModel.m_strModelFile = "gone.inf"; },
       "can not copy file gone.inf to save.res"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    JointFrontEnd fe;
    fe.next(c.next);
    if (c.prepare) c.prepare(fe);
    const auto files = orvtest::listFiles(fe.work);
    orv::fe::OnJointFit(fe.ctx);
    EXPECT_EQ(fe.ui.messages(), Messages{c.message});
    EXPECT_TRUE(fe.calls().empty());
    EXPECT_FALSE(fs::exists(fe / "Joint.res"));
    if (fs::exists(fe / "NEXT.INP")) {
      EXPECT_EQ(orvtest::readFile(fe / "NEXT.INP"), c.next);
    }
    for (const std::string& f : orvtest::listFiles(fe.work)) {
      if (f != "NEXTJ.res") {
        EXPECT_NE(std::find(files.begin(), files.end(), f), files.end()) << f;
      }
    }
  }
  // A missing engine is said as the calculate commands say it.
  JointFrontEnd fe;
  fe.view->g_strNuclExe = (fe.dir / "bin" / "none").string();
  orv::fe::OnJointFit(fe.ctx);
  ASSERT_EQ(fe.ui.messages().size(), 1u);
  EXPECT_EQ(fe.ui.messages()[0].substr(0, fe.ui.messages()[0].find('\n')),
            "can not find file: " + fe.view->g_strNuclExe);
  EXPECT_FALSE(fs::exists(fe / "Joint.res"));
}

TEST(JointFit, TiedCellAndCorrelationsReachTheModelFile) {
  struct Case {
    const char* name;
    std::string next;
    int ICORR, IMAN;
    double film;  // layer 2 in the trial
    size_t columnLines;  // " K,YV[K][13]=" lines
  };
  const Case cases[] = {
      // A negative in2 moves the film against the cap, -step whatever f2 says.
      {"tied cell", "1\n1 1 2. -2 0 5.\n0 0 0 0 0 0\n", 0, 0, 198, 0},
      // The pair (1, 1) puts the cap's value into column 1 of every other
      // layer, and logs column 13 of the three layers.
      {"correlation", "1\n1 1 2. 0 0 0.\n0 0 0 0 0 0\n", 1, 1, 32, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    JointFrontEnd fe;
    COrvaneView& v = *fe.view;
    fe.next(c.next);
    v.m_dlgCompParams.ISTOP = 1;
    v.m_dlgCompParams.ICORR = {c.ICORR, 0, 0, 0, 0};
    v.m_dlgCompParams.IMAN = {c.IMAN, 0, 0, 0, 0};
    orv::fe::OnJointFit(fe.ctx);
    const auto trial = orvtest::trialLines(fe.log());
    ASSERT_EQ(trial.size(), 1u);
    EXPECT_EQ(trial[0][6], 32);
    // The engines saw the film's value through the model file.
    EXPECT_NEAR(trial[0][8], 0.16, 1e-6);
    EXPECT_NEAR(trial[0][9], (c.film - 192) * (c.film - 192) / 1000, 1e-4);
    EXPECT_EQ(orvtest::linesStarting(fe.log(), " K,YV[K][13]=").size(), c.columnLines);
  }
}

}  // namespace

namespace {

TEST(JointFits, ModelFileThatCannotBeWrittenEndsTheFit) {
  // After the first calculation the model file's name becomes a folder: the
  // next trial cannot write it. The fit ends there; NEXT.INP and STOP.INP
  // come back, and the tables keep the best parameters (those of the start).
  using Fit = void (*)(orv::fe::Context&, const orv::fe::JointProgressHook&);
  for (const Fit fit : {Fit(orv::fe::OnJointFit), Fit(orv::fe::OnAmoebaJointFit)}) {
    JointFrontEnd fe;
    COrvaneView& v = *fe.view;
    const std::string next = orvtest::readFile(fe / "NEXT.INP");
    const orv::fe::ParamTable YV = v.YV;
    fit(fe.ctx, [&fe](const orv::fe::JointProgress& p) {
      if (!p.done || p.calculations != 1) return;
      fs::remove(fe / "fefilm.inf");
      fs::create_directory(fe / "fefilm.inf");
    });
    const std::string model = (fe / "fefilm.inf").string();
    EXPECT_EQ(fe.ui.messages(),
              (Messages{"can not write file: " + model,
                        "The joint fit ends: the model file of a trial could not be written. The best parameters "
                        "found are kept in the tables.",
                        "can not copy file save.res to fefilm.inf"}));
    EXPECT_EQ(fe.calls().size(), 2u);
    EXPECT_EQ(v.YV, YV);
    EXPECT_EQ(orvtest::readFile(fe / "NEXT.INP"), next);
    EXPECT_EQ(orvtest::readFile(fe / "STOP.INP"), " 1 \n");
  }
}

}  // namespace

namespace {

// A model file read in part (a refused KSTEP ends a layer's row; the fakes
// read only the thicknesses): the joint fit's trials write the model from
// the tables, and the fit puts the user's file back at its end, so it asks
// nothing. The window then still does not hold the file: a later write of
// it asks, and No keeps it.
TEST(JointFit, AModelReadInPartIsPutBackAndStaysMarked) {
  JointFrontEnd fe;
  orvtest::setLine(fe / "fefilm.inf", 13,
                   "    2  200.0000   -14.850   0.687      0.000     0.000     4.000     1     1   abc");
  EXPECT_EQ(orv::fe::ReadModelFile(fe.ctx, "fefilm.inf"), orv::fe::ModelRead::Whole);
  const std::string model = orvtest::readFile(fe / "fefilm.inf");
  orv::fe::OnJointFit(fe.ctx);
  EXPECT_EQ(fe.ui.asked, Messages{});
  EXPECT_FALSE(fe.calls().empty());
  EXPECT_EQ(orvtest::readFile(fe / "fefilm.inf"), model);
  fe.view->m_dlgNewModel.m_name = "fefilm.inf";
  fe.ui.answerQuestion(false);
  orv::fe::WriteModelFile(fe.ctx);
  ASSERT_EQ(fe.ui.asked.size(), 1u);
  EXPECT_EQ(fe.ui.asked[0].substr(0, fe.ui.asked[0].find('\n')),
            "fefilm.inf was read only in part (line 13), and what follows was not read:");
  EXPECT_EQ(orvtest::readFile(fe / "fefilm.inf"), model);
}

}  // namespace
