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
    for (int J = 1; J <= p.ITFIN; ++J) EXPECT_EQ(p.list(J).in1, J);
  }
}

TEST(ParameterList, SimplexEchoAndTiedCell) {
  orvtest::TempDir dir;
  orvtest::CwdGuard cwd{dir.path()};  // the phases work in the working directory
  orvtest::writeFile(dir / "NEXT.INP", "1  points\n12 19 2.5 14 19 1.0 width tied\n0 0 0 0 0 0\n");
  orvtest::TempDir pd;
  Protocol prot;
  prot.open((pd / "p.res").string());
  PARSET p;
  RDNEXT(p, Program::PellamSx, prot);
  prot.close();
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
  EXPECT_EQ(orvtest::readLines(pd / "p.res"), expect);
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
