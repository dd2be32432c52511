// The small settings files the front-end writes for the engines (EXEC.INP,
// FILEM.INP, FIL_exp.INP, STOP.INP, the plain NEXT.INP), against texts
// written by hand, and the measured spectra as the front-end draws them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/core/execfile.h"
#include "frontend/core/experiments.h"
#include "frontend/core/linereader.h"
#include "frontend/core/parlist.h"
#include "frontend/core/stopfile.h"
#include "frontend/support/frontend_fixture.h"

namespace {

using orvtest::FrontEnd;
using Messages = std::vector<std::string>;

TEST(ExecFile, DefaultsAndNamesReadBack) {
  FrontEnd fe;
  orv::fe::COrvaneView& v = *fe.view;
  EXPECT_EQ(orv::fe::execFileText(v), orvtest::readFile(orvtest::goldenDir() / "exec_defaults.INP"));
  // A name read back is the line less its trailing blanks, so written again
  // it keeps one blank before the line end, however often it goes round.
  v.g_strSpcExe = "engines/My GostrinSx   ";
  v.g_strCemsInp = "CEMS other.INP";
  for (int round = 0; round < 3; ++round) {
    orvtest::writeFile(fe / "EXEC.INP", orv::fe::execFileText(v));
    v.OnInitialUpdate(fe.dir.path().string());
    ASSERT_TRUE(orv::fe::ReadExecFile(fe.ctx));
  }
  EXPECT_EQ(v.g_strSpcExe, "engines/My GostrinSx");
  EXPECT_EQ(v.g_strCemsInp, "CEMS other.INP");
  EXPECT_EQ(v.g_strNuclExe, "Pellam");
  const auto lines = orvtest::readLines(fe / "EXEC.INP");
  ASSERT_EQ(lines.size(), 15u);
  EXPECT_EQ(lines[1], "engines/My GostrinSx ");
  EXPECT_TRUE(fe.ui.shown.empty());
}

TEST(ExecFile, MissingOrShort) {
  FrontEnd fe;
  EXPECT_FALSE(orv::fe::ReadExecFile(fe.ctx));
  EXPECT_EQ(fe.ui.messages(), Messages{"can not find file: EXEC.INP"});
  EXPECT_EQ(fe.view->g_strSpcExe, "Gostrin");
  orvtest::writeFile(fe / "EXEC.INP", "title\nA\nB\nC\nD\nE\nF\n");  // no line 8
  EXPECT_TRUE(orv::fe::ReadExecFile(fe.ctx));
  EXPECT_EQ(fe.ui.messages().back(),
            "Invalid parameters file\nEXEC.INP ends before line 8, where the name of the CEMS options file is "
            "expected: what stands before it is taken, the rest keeps its values.");
  // The names the file holds are taken, the last one stays.
  EXPECT_EQ(fe.view->g_strSpcExe, "A");
  EXPECT_EQ(fe.view->g_strCemsExe, "F");
  EXPECT_EQ(fe.view->g_strCemsInp, "CEMS.INP");
}

TEST(RunFiles, StopAndPlainListAsWrittenByHand) {
  EXPECT_EQ(orv::fe::stopFileText(1), " 1 \n");
  EXPECT_EQ(orv::fe::stopFileText(0), " 0 \n");
  EXPECT_EQ(orv::fe::plainListText(), " 1 \n 0  0  0.00000  0 0  0.00 \n");
}

TEST(RunFiles, FilemAndFilExpAsWrittenByHand) {
  FrontEnd fe;
  orv::fe::COrvaneView& v = *fe.view;
  ASSERT_TRUE(orv::fe::WriteFilem(fe.ctx));
  EXPECT_EQ(orvtest::readFile(fe / "FILEM.INP"),
            "m.inf\n \t 2 \n\t 3.000000 \n\t 13.000000 \n\t 20.000000 \n\t 25.000000 \n");
  EXPECT_EQ(v.g_nSpectra, 2);
  EXPECT_EQ(v.g_fAngle, (std::array<float, 4>{3, 13, 20, 25}));
  // A name with blanks stands as it is; an angle six decimals would change is
  // written exactly.
  v.m_dlgModel.m_strModelFile = "my film.inf";
  v.m_dlgModel.m_nRefSpectra = 1;
  v.m_dlgModel.m_fAngle1 = 1.2345678f;
  EXPECT_EQ(orv::fe::filemText(v.m_dlgModel),
            "my film.inf\n \t 1 \n\t 1.2345678 \n\t 13.000000 \n\t 20.000000 \n\t 25.000000 \n");

  v.m_strSpcExp = {"a b.dat", "c.dat", "d.dat", "e.dat"};
  ASSERT_TRUE(orv::fe::WriteFilExp(fe.ctx, 2));
  EXPECT_EQ(orvtest::readFile(fe / "FIL_exp.INP"), "\t 2 \na b.dat\nc.dat\n");
  EXPECT_EQ(orv::fe::filExpText(0, v.m_strSpcExp), "\t 0 \n");
}

TEST(ParamList, ReadAsTheEnginesReadIt) {
  struct Case {
    const char* file;
    int header;
    std::vector<orv::fe::ParamSet> sets;
  };
  // The examples carry comments after the values of every line.
  const Case cases[] = {
      {"examples/NEXT.INP", 1, {{1, 1, 3, 0, 0, 0}, {2, 1, -5, 0, 0, 0}}},
      {"examples/NEXT_plain.INP", 1, {}},
      {"examples/spectra/NEXT.INP", 1, {{5, 1, 1, 0, 0, 0}, {4, 11, 0.1f, 0, 0, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const auto list = orv::fe::readParamList(orvtest::sourceDir() / c.file);
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->hasHeader);
    EXPECT_EQ(list->header, c.header);
    EXPECT_EQ(list->sets, c.sets);
    EXPECT_TRUE(list->ended);
  }
  orvtest::TempDir d;
  EXPECT_FALSE(orv::fe::readParamList(d / "NEXT.INP"));
  orvtest::writeFile(d / "NEXT.INP", "  7 grid points\n 3 1 0.5 0 0 1\n");  // no end set
  const auto broken = orv::fe::readParamList(d / "NEXT.INP");
  ASSERT_TRUE(broken);
  EXPECT_EQ(broken->header, 7);
  EXPECT_EQ(broken->sets, (std::vector<orv::fe::ParamSet>{{3, 1, 0.5f, 0, 0, 1}}));
  EXPECT_FALSE(broken->ended);
  EXPECT_EQ(broken->brokenLine, 0);  // the file ended: no set is broken
  // A set may run on over lines, as the engines read it; a word in a set
  // breaks the list at its line.
  orvtest::writeFile(d / "NEXT.INP", "1\n 1 1 3.\n   0 0 0\n 2 1 x 0 0 0\n 0 0 0 0 0 0\n");
  const auto word = orv::fe::readParamList(d / "NEXT.INP");
  ASSERT_TRUE(word);
  EXPECT_EQ(word->sets, (std::vector<orv::fe::ParamSet>{{1, 1, 3, 0, 0, 0}}));
  EXPECT_EQ(word->lines, std::vector<int>{3});
  EXPECT_EQ(word->brokenLine, 4);
  EXPECT_FALSE(word->ended);
  orvtest::writeFile(d / "NEXT.INP", "Jcalc\n 0 0 0 0 0 0\n");
  EXPECT_FALSE(orv::fe::readParamList(d / "NEXT.INP")->hasHeader);
}

// Measured spectra: what is read, counted and normalised.
TEST(MeasuredSpectrum, PointsAndCounts) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<float> x, y;
  };
  const Case cases[] = {
      {"lines", "-1.0 100\n0.0 300\n1.0 500\n", {-1, 0, 1}, {100, 300, 500}},
      {"no line end after the last point", "-1.0 100\n0.0 300\n1.0 500", {-1, 0, 1}, {100, 300, 500}},
      {"tabs, CRLF, two points on a line", "-1.0\t100\r\n0.0 300 1.0\n 500\r\n", {-1, 0, 1}, {100, 300, 500}},
      {"text stops the reading", "-1.0 100\n0.0 300\nend of data\n1.0 500\n", {-1, 0}, {100, 300}},
      {"a point without its counts", "-1.0 100\n0.0 x\n", {-1}, {100}},
      {"a D exponent", "-1.0 1.5D2\n", {-1}, {150}},
      {"empty", "", {}, {}},
      {"a byte-order mark", "\xEF\xBB\xBF-1.0 100\n0.0 300\n", {-1, 0}, {100, 300}},
      {"a count beyond a float stops the reading", "-1.0 100\n0.0 1e39\n1.0 500\n", {-1}, {100}},
      // A file of one point per line: a line of one number alone is passed
      // over, and velocity and count stay apart after it.
      {"a line cut short", "-10.0 100\n-9.0 200\n-8.0\n-7.0 400\n", {-10, -9, -7}, {100, 200, 400}},
      {"two lines cut short", "-10.0 100\n-9.0\n-8.0 300\n7.0\n-6.0 500\n", {-10, -8, -6}, {100, 300, 500}},
  };
  orvtest::TempDir d;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    orvtest::writeFile(d / "s.dat", c.text);
    const auto s = orv::fe::readMeasuredSpectrum(d / "s.dat");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->x, c.x);
    EXPECT_EQ(s->y, c.y);
  }
  EXPECT_FALSE(orv::fe::readMeasuredSpectrum(d / "none.dat"));
  EXPECT_FALSE(orv::fe::readMeasuredSpectrum(d.path()));
  std::string many;
  for (int i = 0; i < 3000; ++i) many += std::to_string(i) + " 1\n";
  orvtest::writeFile(d / "long.dat", many);
  const auto s = orv::fe::readMeasuredSpectrum(d / "long.dat");
  ASSERT_EQ(s->x.size(), 2048u);
  EXPECT_EQ(s->x.back(), 2047);
}

TEST(MeasuredSpectrum, Normalisation) {
  using orv::fe::SmallestCount;
  struct Case {
    std::vector<float> counts;
    SmallestCount rule;
    std::vector<float> expected;
  };
  const Case cases[] = {
      {{100, 300, 500}, SmallestCount::NonZero, {0, 0.5f, 1}},
      {{100, 300, 500}, SmallestCount::Any, {0, 0.5f, 1}},
      {{0, 0, 0}, SmallestCount::NonZero, {0, 0, 0}},              // all zeros: as read
      {{7, 7, 7}, SmallestCount::Any, {7, 7, 7}},                  // flat: as read
      {{0, 200, 200}, SmallestCount::NonZero, {0, 200, 200}},      // smallest above 0 is the largest: as read
      {{0, 100, 300}, SmallestCount::NonZero, {-0.5f, 0, 1}},      // Load exper passes over the 0
      {{0, 100, 300}, SmallestCount::Any, {0, 1.0f / 3, 1}},       // the reload does not
  };
  for (const Case& c : cases) {
    std::vector<float> y = c.counts;
    orv::fe::normaliseCounts(y, c.rule);
    ASSERT_EQ(y.size(), c.expected.size());
    for (size_t i = 0; i < y.size(); ++i) EXPECT_FLOAT_EQ(y[i], c.expected[i]) << i;
  }
}

TEST(MeasuredSpectrum, EachKeepsItsOwnCount) {
  FrontEnd fe;
  orv::fe::COrvaneView& v = *fe.view;
  std::string ten, seven;
  for (int i = 0; i < 10; ++i) ten += std::to_string(i) + " " + std::to_string(100 + 10 * i) + "\n";
  for (int i = 0; i < 7; ++i) seven += std::to_string(-i) + " 5\n";
  orvtest::writeFile(fe / "ten.dat", ten);
  orvtest::writeFile(fe / "seven.dat", seven);
  v.m_SpcExpY[9][1] = 42;  // a row after the second spectrum's points
  using orv::fe::SmallestCount;
  ASSERT_TRUE(orv::fe::loadMeasuredSpectrum(fe.ctx, 1, "ten.dat", SmallestCount::NonZero));
  ASSERT_TRUE(orv::fe::loadMeasuredSpectrum(fe.ctx, 2, "seven.dat", SmallestCount::NonZero));
  EXPECT_FALSE(orv::fe::loadMeasuredSpectrum(fe.ctx, 3, "none.dat", SmallestCount::NonZero));
  EXPECT_EQ(v.m_nSpcExp, (std::array<int, 4>{10, 7, 0, 0}));
  EXPECT_FLOAT_EQ(v.m_SpcExpY[9][0], 1.0f);
  EXPECT_FLOAT_EQ(v.m_SpcExpY[4][0], 4.0f / 9);
  EXPECT_EQ(v.m_SpcExpX[6][1], -6);
  EXPECT_EQ(v.m_SpcExpY[6][1], 5);  // flat: as read
  EXPECT_EQ(v.m_SpcExpY[9][1], 42);
  EXPECT_TRUE(fe.ui.shown.empty());
}

TEST(MeasuredSpectrum, MoreThanTheEnginesCompareIsSaidOnce) {
  FrontEnd fe;
  std::string text;
  for (int i = 0; i < 1500; ++i) text += std::to_string(i) + " " + std::to_string(i % 7) + "\n";
  orvtest::writeFile(fe / "long.dat", text);
  ASSERT_TRUE(orv::fe::loadMeasuredSpectrum(fe.ctx, 4, "long.dat", orv::fe::SmallestCount::Any));
  EXPECT_EQ(fe.view->m_nSpcExp[3], 1500);
  EXPECT_EQ(fe.ui.messages(),
            Messages{"long.dat holds more than 1024 points: the engines compare only the first 1024 (1500 are drawn)."});
}

// A damaged line is said as a damaged line of a measured reflectivity curve
// is: the file, the line, what it holds and what a point needs.
TEST(MeasuredSpectrum, ALineCutShortIsSaidWithItsLine) {
  FrontEnd fe;
  orvtest::writeFile(fe / "s.dat", "  -10.0000     386423.6\n   -9.9609\n   -9.9218     387645.4\n   -9.8828     387000.0\n");
  ASSERT_TRUE(orv::fe::loadMeasuredSpectrum(fe.ctx, 1, "s.dat", orv::fe::SmallestCount::Any));
  EXPECT_EQ(fe.view->m_nSpcExp[0], 3);
  EXPECT_FLOAT_EQ(fe.view->m_SpcExpX[1][0], -9.9218f);
  EXPECT_EQ(fe.ui.messages(), Messages{"s.dat, line 2: \"-9.9609\" holds 1 number (a point needs 2); 1 line passed "
                                       "over, 3 points are drawn."});
}

TEST(MeasuredSpectrum, ANumberBeyondAFloatIsSaidWithItsLine) {
  FrontEnd fe;
  orvtest::writeFile(fe / "s.dat", "-1.0 100\n0.0 300\n1.0 -1e39\n2.0 700\n");
  ASSERT_TRUE(orv::fe::loadMeasuredSpectrum(fe.ctx, 1, "s.dat", orv::fe::SmallestCount::Any));
  EXPECT_EQ(fe.view->m_nSpcExp[0], 2);
  EXPECT_EQ(fe.ui.messages(), Messages{"s.dat, line 3: \"-1e39\" is beyond the range of a single-precision number "
                                       "(about 3.4e38); the spectrum ends before it (2 points)."});
}

}  // namespace
