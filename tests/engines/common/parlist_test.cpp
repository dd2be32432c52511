// The parameter list NEXT.INP: the whole-list reader of the simplex programs,
// the one-set reader of the stepwise programs, and cells outside the table.
#include "engines/common/parlist.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/errors.h"
#include "support/test_support.h"

using orvtest::inputError;

using namespace orv;

namespace {

std::string sets(int n) {
  std::string s;
  for (int i = 1; i <= n; ++i) s += std::to_string(i) + " 1 0.5 0 0 1.0\n";
  return s;
}

// Reads `text` as NEXT.INP of the working directory with `read(p, prot)`;
// the protocol lines written.
template <class Read>
std::vector<std::string> echoOf(const std::string& text, PARSET& p, Read read) {
  orvtest::TempDir dir;
  orvtest::CwdGuard cwd{dir.path()};
  orvtest::writeFile(dir / "NEXT.INP", text);
  Protocol prot;
  prot.open((dir / "p.res").string());
  read(p, prot);
  prot.close();
  return orvtest::readLines(dir / "p.res");
}

}  // namespace

TEST(ParameterList, StepwiseSetsAreNormalised) {
  orvtest::TempDir dir;
  orvtest::CwdGuard cwd{dir.path()};  // the phases work in the working directory
  orvtest::writeFile(dir / "NEXT.INP",
                     "7   Jcalc\n"
                     "-5 4 0.1 3 0 2.0\n"
                     "-5 4 0.1 -3 0 2.0\n"
                     "6 2 1.5 0 0 1.0\n"
                     "0 0 0 0 0 0\n"
                     "this line is never read\n");
  orvtest::TempDir pd;
  Protocol prot;
  prot.open((pd / "p.res").string());
  NextList list;
  PARSET p;
  RDJCALC(list, p, 0, prot);
  EXPECT_EQ(p.header, 7);

  ASSERT_TRUE(RDSET(list, p, prot));
  EXPECT_EQ(p.set.in1, 5);
  EXPECT_EQ(p.set.ip1, 4);
  EXPECT_FLOAT_EQ(p.set.sp1, 0.1f);
  EXPECT_EQ(p.set.in2, 3);
  EXPECT_EQ(p.set.ip2, 4);
  EXPECT_FLOAT_EQ(p.set.f2, 2.0f);
  EXPECT_EQ(p.ISGN1, -1);
  EXPECT_EQ(p.asRead.in1, -5);
  EXPECT_EQ(p.asRead.ip2, 0);

  ASSERT_TRUE(RDSET(list, p, prot));
  EXPECT_EQ(p.set.in2, 3);
  EXPECT_EQ(p.set.ip2, 4);
  EXPECT_FLOAT_EQ(p.set.f2, -1.0f);

  ASSERT_TRUE(RDSET(list, p, prot));
  EXPECT_EQ(p.ISGN1, 1);
  EXPECT_EQ(p.set.in2, 0);
  EXPECT_FALSE(RDSET(list, p, prot));
  prot.close();

  // The echo shows every set as read, the end marker included.
  const auto lines = orvtest::readLines(pd / "p.res");
  const std::vector<std::string> expect = {
      "  Jcalc= 7",
      "",
      "",
      "  new parameter test ",
      "in1,ip1,sp1,in2,ip2,f2 =    -5    4    0.100000    3    0    2.000000",
      "",
      "",
      "  new parameter test ",
      "in1,ip1,sp1,in2,ip2,f2 =    -5    4    0.100000   -3    0    2.000000",
      "",
      "",
      "  new parameter test ",
      "in1,ip1,sp1,in2,ip2,f2 =     6    2    1.500000    0    0    1.000000",
      "",
      "",
      "  new parameter test ",
      "in1,ip1,sp1,in2,ip2,f2 =     0    0    0.000000    0    0    0.000000",
  };
  EXPECT_EQ(lines, expect);
}

TEST(ParameterList, CheckModeMakesJcalcOne) {
  orvtest::TempDir dir;
  orvtest::CwdGuard cwd{dir.path()};  // the phases work in the working directory
  orvtest::writeFile(dir / "NEXT.INP", "3\n0 0 0 0 0 0\n");
  NextList list;
  PARSET p;
  Protocol none;
  RDJCALC(list, p, 2, none);
  EXPECT_EQ(p.header, 1);
}

TEST(ParameterList, SimplexListUpToItsLimit) {
  struct Case {
    std::string text;
    Program program;  // PellamSx takes 30 sets, GostrinSx 50
    int ITFIN;
  };
  const std::vector<Case> cases = {
      {"5\n0 0 0 0 0 0\n", Program::PellamSx, 0},
      {"5\n" + sets(30) + "0 0 0 0 0 0\n", Program::PellamSx, 30},
      {"5\n" + sets(30), Program::PellamSx, 30},  // the marker after a full list may be missing
      {"5\n" + sets(31) + "0 0 0 0 0 0\n", Program::GostrinSx, 31},
      {"5\n" + sets(50) + "0 0 0 0 0 0\n", Program::GostrinSx, 50},
  };
  for (const Case& c : cases) {
    orvtest::TempDir dir;
    orvtest::CwdGuard cwd{dir.path()};  // the phases work in the working directory
    orvtest::writeFile(dir / "NEXT.INP", c.text);
    PARSET p;
    Protocol none;
    RDNEXT(p, c.program, none);
    EXPECT_EQ(p.header, 5);
    EXPECT_EQ(p.ITFIN, c.ITFIN);
    for (int J = 1; J <= p.ITFIN; ++J) {
      EXPECT_EQ(p.list(J).in1, J);
      EXPECT_EQ(p.lines(J), J + 1);  // set J stands on line J + 1
    }
  }
}

// The line of each set is the one its values come from: a blank line gives
// none, so the sets after it stand a line lower.
TEST(ParameterList, SimplexSetLinesCountBlankLines) {
  orvtest::TempDir dir;
  orvtest::CwdGuard cwd{dir.path()};
  orvtest::writeFile(dir / "NEXT.INP", "2\n\n10 13 2.5 0 0 1\n\n\n11 13 1 0 0 1\n0 0 0 0 0 0\n");
  PARSET p;
  Protocol none;
  RDNEXT(p, Program::TobrikSx, none);
  ASSERT_EQ(p.ITFIN, 2);
  EXPECT_EQ(p.lines(1), 3);
  EXPECT_EQ(p.lines(2), 6);
}

TEST(ParameterList, SimplexEchoAndTiedCell) {
  PARSET p;
  const auto echo = echoOf("1  points\n12 19 2.5 14 19 1.0 width tied\n0 0 0 0 0 0\n", p,
                           [](PARSET& q, Protocol& prot) { RDNEXT(q, Program::PellamSx, prot); });
  EXPECT_EQ(p.ITFIN, 1);
  EXPECT_EQ(p.list(1).in2, 14);
  EXPECT_EQ(p.list(1).ip2, 19);
  const std::vector<std::string> expect = {
      "",
      "  OPEN next.INP",
      "  number of points in the NET 1",
      "  PARAMETER SET",
      "in1,ip1,sp1,in2,ip2,f2 =    12   19    2.500000   14   19    1.000000",
      "in1,ip1,sp1,in2,ip2,f2 =     0    0    0.000000    0    0    0.000000",
      "  ITFIN= 1",
  };
  EXPECT_EQ(echo, expect);
}

// Cells outside the 97 x 27 table, the stepwise-only forms in a simplex list
// and a list longer than the simplex limit end the run at the line.
TEST(ParameterList, CellsOutsideTheTableAreRefused) {
  struct Case {
    bool simplex;
    std::string set;
    std::string says;
  };
  const std::vector<Case> cases = {
      {true, "98 1 0.1 0 0 1", "in1 = 98"},
      {true, "3 28 0.1 0 0 1", "ip1 = 28"},
      {true, "3 0 0.1 0 0 1", "ip1 = 0"},
      {true, "3 1 0.1 98 1 1", "in2 = 98"},
      {true, "3 1 0.1 4 30 1", "ip2 = 30"},
      {true, "-3 4 0.1 0 0 1", "in1 = -3"},
      {true, "3 4 0.1 5 0 1", "ip2 = 0"},
      {true, "3 4 0.1 -5 4 1", "in2 = -5"},
      {false, "-98 4 0.1 0 0 1", "in1 = 98"},
      {false, "3 4 0.1 -99 0 1", "in2 = 99"},
      {false, "3 28 0.1 5 0 1", "ip1 = 28"},
      {false, "3 4 0.1 5 -1 1", "ip2 = -1"},
  };
  for (const Case& c : cases) {
    orvtest::TempDir dir;
    orvtest::CwdGuard cwd{dir.path()};  // the phases work in the working directory
    orvtest::writeFile(dir / "NEXT.INP", "1\n2 1 0.5 0 0 1\n" + c.set + "\n0 0 0 0 0 0\n");
    Protocol none;
    PARSET p;
    const std::string msg = inputError([&] {
      if (c.simplex) {
        RDNEXT(p, Program::PellamSx, none);
      } else {
        NextList list;
        RDJCALC(list, p, 0, none);
        while (RDSET(list, p, none)) {
        }
      }
    });
    EXPECT_NE(msg.find("NEXT.INP', line 3:"), std::string::npos) << c.set << ": " << msg;
    EXPECT_NE(msg.find(c.says), std::string::npos) << c.set << ": " << msg;
  }
  orvtest::TempDir dir;
  orvtest::CwdGuard cwd{dir.path()};  // the phases work in the working directory
  orvtest::writeFile(dir / "NEXT.INP", "1\n" + sets(31) + "0 0 0 0 0 0\n");
  PARSET p;
  Protocol none;
  const std::string msg = inputError([&] { RDNEXT(p, Program::PellamSx, none); });
  EXPECT_NE(msg.find("line 32:"), std::string::npos) << msg;
  EXPECT_NE(msg.find("more than 30 parameter sets"), std::string::npos) << msg;
}

// The grid program's list: NNET on line 1 and after every set read, JNET at
// the end; ten sets at most; NNET at most 32767 (0 and less are read, the
// search decides what they mean).
TEST(ParameterList, GridList) {
  PARSET p;
  const auto echo = echoOf("4  points per parameter\n1 1 2.0 3 1 0.5\n2 19 1.0 0 0 0\n0 0 0 0 0 0\n", p,
                           [](PARSET& q, Protocol& prot) { RDNEXTGRID(q, prot); });
  EXPECT_EQ(p.header, 4);
  EXPECT_EQ(p.ITFIN, 2);
  EXPECT_EQ(p.list(1).in2, 3);
  EXPECT_FLOAT_EQ(p.list(1).f2, 0.5f);
  EXPECT_EQ(p.list(2).ip1, 19);
  const std::vector<std::string> expect = {
      "",
      "  OPEN next.INP",
      "  number of points in the NET 4",
      "  PARAMETER SET",
      "in1,ip1,sp1,in2,ip2,f2 =     1    1    2.000000    3    1    0.500000",
      " 4",
      "in1,ip1,sp1,in2,ip2,f2 =     2   19    1.000000    0    0    0.000000",
      " 4",
      "in1,ip1,sp1,in2,ip2,f2 =     0    0    0.000000    0    0    0.000000",
      "  JNET=  2",
  };
  EXPECT_EQ(echo, expect);

  struct Case {
    std::string text;
    int NNET, JNET;
    std::string says;  // "" when the list is good
  };
  const std::vector<Case> cases = {
      {"5\n" + sets(10) + "0 0 0 0 0 0\n", 5, 10, ""},
      {"5\n" + sets(10), 5, 10, ""},  // the marker after ten sets may be missing
      {"0\n" + sets(2) + "0 0 0 0 0 0\n", 0, 2, ""},
      {"-3\n" + sets(1) + "0 0 0 0 0 0\n", -3, 1, ""},
      {"32767\n" + sets(1) + "0 0 0 0 0 0\n", 32767, 1, ""},
      {"5\n" + sets(11) + "0 0 0 0 0 0\n", 0, 0, "line 12: more than 10 parameter sets (in1 = 11"},
      {"32768\n" + sets(1) + "0 0 0 0 0 0\n", 0, 0, "line 1: NNET = 32768 is more than 32767 points in the NET"},
      {"5\n1 1 0.5 2 0 1.0\n0 0 0 0 0 0\n", 0, 0, "line 2: ip2 = 0 with a tied cell"},
      {"5\n1 28 0.5 0 0 1.0\n0 0 0 0 0 0\n", 0, 0, "line 2: ip1 = 28 is outside the parameter table"},
  };
  for (const Case& c : cases) {
    orvtest::TempDir d;
    orvtest::CwdGuard cwd{d.path()};
    orvtest::writeFile(d / "NEXT.INP", c.text);
    PARSET q;
    Protocol none;
    const std::string msg = inputError([&] { RDNEXTGRID(q, none); });
    if (c.says.empty()) {
      EXPECT_EQ(msg, "") << c.text;
      EXPECT_EQ(q.header, c.NNET);
      EXPECT_EQ(q.ITFIN, c.JNET);
    } else {
      EXPECT_TRUE(orvtest::has(msg, "NEXT.INP', " + c.says)) << msg;
    }
  }
}
