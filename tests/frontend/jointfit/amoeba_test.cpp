// AMOEBA JOINT fit with the fake engines of known merits: the one-parameter
// quadratic to its end, the 30 sets it reads, a list without sets, the stop
// and the failures; and Joint_FIT on a list without sets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/jointfit/joint_fixture.h"
#include "frontend/jointfit/jointfit.h"
#include "frontend/jointfit/jointrules.h"

namespace {

using orv::fe::COrvaneView;
using orvtest::JointFrontEnd;
using Messages = std::vector<std::string>;
namespace fs = std::filesystem;

// The values of the " next parameter set" lines of set J (the first of an
// iteration follows the blank that ends the spread's line).
std::vector<double> pointsOf(const std::vector<std::string>& log, int J) {
  std::vector<double> v;
  const std::string head = "next parameter set  " + std::to_string(J) + " ";
  for (const std::string& l : log) {
    const size_t at = l.find(head);
    if (at != std::string::npos && l.find_first_not_of(' ') == at) v.push_back(std::stod(l.substr(at + head.size())));
  }
  return v;
}

std::vector<double> spreads(const std::vector<std::string>& log) {
  std::vector<double> v;
  for (const std::string& l : orvtest::linesStarting(log, " RTOL, FTOL= ")) v.push_back(std::stod(l.substr(13)));
  return v;
}

TEST(AmoebaJointFit, OneParameterQuadraticToItsEnd) {
  // The cap from 30 with the step 3; the film stays at 200 (epsni 0.064).
  JointFrontEnd fe;
  COrvaneView& v = *fe.view;
  fe.next("1\n1 1 3. 0 0 0.\n0 0 0 0 0 0\n");
  const std::string model = orvtest::readFile(fe / "fefilm.inf");
  std::vector<orv::fe::JointProgress> seen;
  orv::fe::OnAmoebaJointFit(fe.ctx, [&seen](const orv::fe::JointProgress& p) {
    if (p.done) seen.push_back(p);
  });
  // The end said: 2 start vertices and 12 points of the iterations; the
  // best vertex, the cap of 36 found by the first reflection, and its merit
  // 0 + 0.064 (the fakes' merits).
  EXPECT_EQ(fe.ui.messages(), Messages{"AMOEBA JOINT fit: ended by itself after 14 evaluations\n"
                                       "best merit 0.064\n"
                                       "fitted values:\n"
                                       "  (1,1) thickness of layer 1 = 36\n"
                                       "New_M keeps the fitted model (LAYSPC.RES, copied to BUFF.res)."});
  EXPECT_EQ(fe.ui.statuses.back(), "AMOEBA JOINT fit: ended by itself after 14 evaluations");
  const auto log = fe.log();

  // The start: 30 and 33 (0.424 and 0.154).
  const std::vector<std::string> start = {
      " PARAMETER SET ",
      " ITFIN= 1 ",
      " realization ITF = 1 ",
      " parameter No = 1 ",
      " in1(J),ip1(J),YV = 1 1  30.000000 ",
      " ITF,Yfmin[ITF] = 1 0.424000 ",
      " realization ITF = 2 ",
      " parameter No = 1 ",
      " in1(J),ip1(J),YV =  1  1  33.000000 ",
      " ITF,Yfmin[ITF] = 2 0.154000 ",
  };
  ASSERT_GE(log.size(), start.size());
  EXPECT_EQ(Messages(log.begin(), log.begin() + static_cast<long>(start.size())), start);
  // Then, worked out by hand: the reflection 36 is best, its expansion 39
  // ties with 33 and is refused; the reflections 39, 37.5, 36.75, 36.375,
  // 36.1875 tie with the worst vertex, and the contractions halve in on 36
  // from below: 34.5, 35.25, 35.625, 35.8125, 35.90625. The spread of the
  // sixth iteration, 2 x 0.00035, is below FTOL.
  EXPECT_EQ(pointsOf(log, 1), (std::vector<double>{36, 39, 39, 34.5, 37.5, 35.25, 36.75, 35.625, 36.375, 35.8125,
                                                   36.1875, 35.90625}));
  const std::vector<double> s = spreads(log);
  ASSERT_EQ(s.size(), 6u);
  EXPECT_GE(s[4], 0.002);
  EXPECT_LT(s[5], 0.002);
  EXPECT_EQ(orvtest::linesStarting(log, " ILO,IHI= ").size(), 6u);
  // The end: vertex 36, then the final calculation of C-SPC and C-Nucl.
  // With no measured curves loaded their display commands take no merit, so
  // the FINAL line adds those of the last trial (35.90625): 0.0000879 + 0.064.
  const std::vector<std::string> end = {" best ! Yfmin[ILO]  0.064000   ", " best parameters  1   36.000000  ",
                                        "ITFR amoeba= 6 ", " FINAL count YPRR=  0.064088 "};
  EXPECT_EQ(Messages(log.end() - 4, log.end()), end);
  EXPECT_EQ(orv::fe::cell(v.YV, 1, 1), 36.0f);
  EXPECT_EQ(orv::fe::cell(v.YV, 2, 1), 200.0f);

  // The fit's list has two blanks after its set; C-SPC and C-Nucl write their
  // own for the final calculation.
  const auto calls = fe.calls();
  ASSERT_EQ(calls.size(), 2u * (2 + 12 + 1));
  for (size_t i = 0; i < calls.size(); ++i)
    EXPECT_EQ(calls[i].next, i < calls.size() - 2 ? " 1 \n 0  0  0.00000  0 0  0.00  \n" : " 1 \n 0  0  0.00000  0 0  0.00 \n")
        << i;
  EXPECT_EQ(orvtest::readFile(fe / "fefilm.inf"), model);
  EXPECT_EQ(orvtest::readFile(fe / "NEXT.INP"), "1\n1 1 3. 0 0 0.\n0 0 0 0 0 0\n");
  EXPECT_EQ(orvtest::readFile(fe / "STOP.INP"), " 1 \n");
  EXPECT_EQ(orvtest::readFile(fe / "BUFF.res"), orvtest::readFile(fe / "LAYSPC.RES"));
  EXPECT_EQ(v.m_strNuModel, "LAYSPC.RES");

  // The wait window's view: the start vertices, then the iterations with
  // their calculations.
  ASSERT_EQ(seen.size(), 14u);
  EXPECT_TRUE(seen[0].simplex);
  EXPECT_EQ(seen[1].set, 0);
  EXPECT_EQ(seen[1].trial, 2);
  EXPECT_FLOAT_EQ(seen[1].best, 0.154f);
  EXPECT_EQ(seen[2].set, 1);
  EXPECT_EQ(seen[2].trial, 1);
  EXPECT_EQ(seen[3].set, 1);
  EXPECT_EQ(seen[3].trial, 2);
  EXPECT_FLOAT_EQ(seen[2].best, 0.064f);
  EXPECT_EQ(seen[13].set, 6);
  EXPECT_EQ(seen[13].calculations, 14);
}

TEST(AmoebaJointFit, ThirtyOneSetsReadThirty) {
  // Sets on cells the fake's merits do not see: every vertex has the same
  // merit, so the first iteration (reflection and expansion) ends the fit.
  JointFrontEnd fe;
  std::string next = "1\n";
  for (int col = 2; col <= 27; ++col) next += "3 " + std::to_string(col) + " 0.5 0 0 0\n";
  for (int col : {2, 3, 17, 18, 19}) next += "2 " + std::to_string(col) + " 0.5 0 0 0\n";
  fe.next(next + "0 0 0 0 0 0\n");
  orv::fe::OnAmoebaJointFit(fe.ctx);
  EXPECT_EQ(orvtest::firstLines(fe.ui.messages()), Messages{"AMOEBA JOINT fit: ended by itself after 33 evaluations"});
  const auto log = fe.log();
  EXPECT_EQ(orvtest::linesStarting(log, " ITFIN= "), Messages{" ITFIN= 30 "});
  EXPECT_EQ(orvtest::linesStarting(log, " realization ITF = ").size(), 31u);
  EXPECT_EQ(orvtest::linesStarting(log, " parameter No = ").size(), 31u * 30);
  EXPECT_EQ(orvtest::linesStarting(log, " in1(J),ip1(J),YV =  ").size(), 30u);  // one stepped cell per vertex but the first
  EXPECT_EQ(orvtest::linesStarting(log, " best parameters  ").size(), 30u);
  EXPECT_EQ(orvtest::linesStarting(log, "ITFR amoeba= "), Messages{"ITFR amoeba= 1 "});
  // The 31st set (2,19) is never written.
  EXPECT_TRUE(orvtest::linesStarting(log, " in1(J),ip1(J),YV =  2  19 ").empty());
  EXPECT_EQ(fe.calls().size(), 2u * (31 + 2 + 1));
}

TEST(JointFits, ListWithoutSetsCalculatesOnceThenEnds) {
  struct Case {
    const char* name;
    void (*fit)(orv::fe::Context&, const orv::fe::JointProgressHook&);
    std::string log;
  };
  const Case cases[] = {
      {"Joint_FIT", orv::fe::OnJointFit, " initial epsn,epsni,epssn: 0.3600000.064000 0.424000\n"},
      {"AMOEBA JOINT fit", orv::fe::OnAmoebaJointFit,
       " PARAMETER SET \n ITFIN= 0 \n realization ITF = 1 \n ITF,Yfmin[ITF] = 1 0.424000 \n"
       " best ! Yfmin[ILO]  0.424000   \nITFR amoeba= 0 \n FINAL count YPRR=  0.424000 \n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    JointFrontEnd fe;
    fe.next("1\n0 0 0 0 0 0\n");
    c.fit(fe.ctx, {});
    EXPECT_EQ(fe.ui.messages(), Messages{std::string(c.name) + ": ended by itself after 1 evaluation\n"
                                         "best merit 0.424\n"
                                         "New_M keeps the fitted model (LAYSPC.RES, copied to BUFF.res)."});
    EXPECT_EQ(orvtest::readFile(fe / "Joint.res"), c.log);
    EXPECT_EQ(fe.calls().size(), 4u);  // one calculation, then C-SPC and C-Nucl
    EXPECT_EQ(orvtest::readFile(fe / "NEXT.INP"), "1\n0 0 0 0 0 0\n");
  }
}

TEST(AmoebaJointFit, StopAndFailures) {
  {
    // The fake writes 0 to STOP.INP during the first iteration's reflection:
    // the iteration ends, then the fit, with the expansion's vertex.
    JointFrontEnd fe("5 write-stop \\x200 \\n\n");
    fe.next("1\n1 1 3. 0 0 0.\n0 0 0 0 0 0\n");
    orv::fe::OnAmoebaJointFit(fe.ctx);
    // Two start vertices, the reflection and the expansion.
    EXPECT_EQ(fe.ui.messages(), Messages{"AMOEBA JOINT fit: stopped by the user after 4 evaluations\n"
                                         "best merit 0.064\n"
                                         "fitted values:\n"
                                         "  (1,1) thickness of layer 1 = 36\n"
                                         "New_M keeps the fitted model (LAYSPC.RES, copied to BUFF.res)."});
    const auto log = fe.log();
    EXPECT_EQ(orvtest::linesStarting(log, " STOP: IFFF= "), Messages{" STOP: IFFF= 0 "});
    EXPECT_EQ(orvtest::linesStarting(log, "ITFR amoeba= "), Messages{"ITFR amoeba= 1 "});
    EXPECT_EQ(orv::fe::cell(fe.view->YV, 1, 1), 36.0f);
    EXPECT_EQ(orvtest::readFile(fe / "STOP.INP"), " 1 \n");
  }
  {
    // The second vertex fails: it ranks worst and is reflected away.
    JointFrontEnd fe("3 exit 1\n");
    fe.next("1\n1 1 3. 0 0 0.\n0 0 0 0 0 0\n");
    orv::fe::OnAmoebaJointFit(fe.ctx);
    const auto log = fe.log();
    EXPECT_EQ(orvtest::linesStarting(log, " ITF,Yfmin[ITF] = "),
              (Messages{" ITF,Yfmin[ITF] = 1 0.424000 ", " ITF,Yfmin[ITF] = 2 inf "}));
    EXPECT_EQ(orvtest::linesStarting(log, " trial failed: "),
              Messages{" trial failed: " + fe.spcFake.string() + " ended with exit status 1."});
    // The reflection of 33 through 30 is 27.
    EXPECT_EQ(pointsOf(log, 1).at(0), 27);
    ASSERT_EQ(fe.ui.messages().size(), 2u);
    EXPECT_TRUE(orvtest::has(fe.ui.messages()[0], "1 of the joint fit's "));
    EXPECT_TRUE(orvtest::has(fe.ui.messages()[1], "AMOEBA JOINT fit: ended by itself after "));
    EXPECT_NEAR(orv::fe::cell(fe.view->YV, 1, 1), 36, 0.1);
  }
  {
    // The first vertex fails: the fit ends with the files back.
    JointFrontEnd fe("1 exit 1\n");
    fe.next("1\n1 1 3. 0 0 0.\n0 0 0 0 0 0\n");
    const std::string model = orvtest::readFile(fe / "fefilm.inf");
    const orv::fe::ParamTable YV = fe.view->YV;
    orv::fe::OnAmoebaJointFit(fe.ctx);
    ASSERT_EQ(fe.ui.messages().size(), 1u);
    EXPECT_TRUE(orvtest::has(fe.ui.messages()[0], "The joint fit ends at its first calculation"));
    EXPECT_EQ(fe.calls().size(), 1u);
    EXPECT_EQ(fe.view->YV, YV);
    EXPECT_EQ(orvtest::readFile(fe / "fefilm.inf"), model);
    EXPECT_EQ(orvtest::readFile(fe / "NEXT.INP"), "1\n1 1 3. 0 0 0.\n0 0 0 0 0 0\n");
    EXPECT_EQ(orvtest::readFile(fe / "STOP.INP"), " 1 \n");
  }
}

}  // namespace
