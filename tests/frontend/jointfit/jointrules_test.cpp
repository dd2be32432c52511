// The rules of the stepwise joint fit's trials, on tables: the sign guard,
// the tied cell, the correlations; the list as the joint fits take it; the
// progress text of the wait window.
#include "frontend/jointfit/jointrules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "frontend/jointfit/jointfit.h"
#include "support/test_support.h"

namespace {

using orv::fe::cell;
using orv::fe::JointSet;
using orv::fe::ParamTable;

TEST(JointRules, SignGuard) {
  struct Case {
    const char* name;
    float value, saved;
    int row, col;
    float expected;
  };
  const int NNN = 3;
  const Case cases[] = {
      {"thickness stepped below 0 turns back", -1.5f, 2.0f, 1, 1, 1.5f},
      {"negative susceptibility stepped above 0", 0.5f, -14.0f, 2, 2, -0.5f},
      {"same sign stays", 1.0f, 2.0f, 1, 1, 1.0f},
      {"a saved 0 has no sign", -1.0f, 0.0f, 1, 1, -1.0f},
      {"a new 0 stays 0", 0.0f, 5.0f, 1, 1, 0.0f},
      {"field, row NNN+2", -0.5f, 1.0f, NNN + 2, 1, 0.5f},
      {"isomer shift, row NNN+4, may cross 0", -0.1f, 0.2f, NNN + 4, 1, -0.1f},
      {"quadrupole splitting, row NNN+5", 0.3f, -0.2f, NNN + 5, 2, 0.3f},
      {"line width, row NNN+6", -0.3f, 0.2f, NNN + 6, 1, 0.3f},
      {"column 13 may cross 0", -5.0f, 10.0f, 2, 13, -5.0f},
      {"column 13 of row NNN+1 too", -0.1f, 3.0f, NNN + 1, 13, -0.1f},
  };
  for (const Case& c : cases) EXPECT_EQ(orv::fe::signGuard(c.value, c.saved, c.row, c.col, NNN), c.expected) << c.name;
}

TEST(JointRules, TrialValuesOfTheCellAndItsTiedCell) {
  struct Case {
    const char* name;
    orv::fe::ParamSet set;  // as NEXT.INP gives it
    float step;
    std::map<std::pair<int, int>, float> expected;  // the cells that change
  };
  // (1,1) = 30, (2,1) = 200, (1,2) = -5, (5,1) = 33 (Bhf), (7,1) = 0.2 (IS), (2,13) = 4
  const int NNN = 3;
  const Case cases[] = {
      {"no tied cell", {1, 1, 3, 0, 0, 0}, 3, {{{1, 1}, 33}}},
      {"tied cell with f2 2", {1, 1, 3, 2, 1, 2}, 3, {{{1, 1}, 33}, {{2, 1}, 206}}},
      {"ip2 0 is ip1", {1, 1, 3, 2, 0, 0.5f}, -2, {{{1, 1}, 28}, {{2, 1}, 199}}},
      // A negative in2 moves the tied cell by -step, whatever f2 says.
      {"f2 5", {1, 1, 3, 2, 1, 5}, 4, {{{1, 1}, 34}, {{2, 1}, 220}}},
      {"negative in2", {1, 1, 3, -2, 1, 5}, 4, {{{1, 1}, 34}, {{2, 1}, 196}}},
      {"negative in2, ip2 0", {1, 1, 3, -2, 0, 0}, -5, {{{1, 1}, 25}, {{2, 1}, 205}}},
      // The tied cell has its own sign guard: -5 + 6 turns to -1.
      {"tied cell turned back", {1, 1, 3, 1, 2, 1}, 6, {{{1, 1}, 36}, {{1, 2}, -1}}},
      {"tied isomer shift crosses 0", {5, 1, 1, -7, 1, 1}, 0.5f, {{{5, 1}, 33.5f}, {{7, 1}, -0.3f}}},
      {"main cell turned back", {1, 1, 3, 2, 13, 1}, -31, {{{1, 1}, 1}, {{2, 13}, -27}}},
  };
  ParamTable YVS{};
  cell(YVS, 1, 1) = 30;
  cell(YVS, 2, 1) = 200;
  cell(YVS, 1, 2) = -5;
  cell(YVS, 5, 1) = 33;
  cell(YVS, 7, 1) = 0.2f;
  cell(YVS, 2, 13) = 4;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ParamTable YV = YVS;
    orv::fe::setStepTrial(YV, YVS, orv::fe::jointSetOf(c.set), c.step, NNN);
    ParamTable expected = YVS;
    for (const auto& [rc, value] : c.expected) cell(expected, rc.first, rc.second) = value;
    for (int r = 0; r <= orv::fe::kTableRows; ++r)
      for (int k = 0; k <= orv::fe::kTableColumns; ++k) EXPECT_FLOAT_EQ(cell(YV, r, k), cell(expected, r, k)) << r << "," << k;
  }
}

// A table whose every cell tells its place: (r, c) holds r + c / 100, so a
// cell moved where it should not be shows.
ParamTable numbered() {
  ParamTable t{};
  for (int r = 1; r <= orv::fe::kTableRows; ++r)
    for (int k = 1; k <= orv::fe::kTableColumns; ++k) cell(t, r, k) = static_cast<float>(r) + static_cast<float>(k) / 100;
  return t;
}

TEST(JointRules, Correlations) {
  struct Case {
    const char* name;
    JointSet set;
    float mainValue;  // the main cell's trial value (M)
    float step;
    std::vector<std::pair<int, int>> pairs;  // (ICORR, IMAN), k = 1..
    int NNN, NM;
    std::map<std::pair<int, int>, float> expected;  // cells other than the main one that change
    std::vector<std::string> notes;                   // log lines before the column-13 lines
  };
  // YV before the correlations: the numbered table with the main cell at
  // mainValue; YVS is the numbered table (Ts = r + c/100), with a 0 at (3,2).
  const Case cases[] = {
      {"column, manner 1: the others take M", {1, 2, 0.5f, 0, 0, 0}, 9, 0.5f, {{2, 1}}, 3, 1,
       {{{2, 2}, 9}, {{3, 2}, 9}}, {}},
      {"column, manner 2: the others + step", {2, 1, 0.5f, 0, 0, 0}, 9, 0.5f, {{1, 2}}, 3, 1,
       {{{1, 1}, 1.01f + 0.5f}, {{3, 1}, 3.01f + 0.5f}}, {}},
      {"column, manner 3: the others * (step / Ts + 1)", {2, 1, 0.5f, 0, 0, 0}, 9, 0.5f, {{1, 3}}, 3, 1,
       {{{1, 1}, 1.01f * (0.5f / 1.01f + 1)}, {{3, 1}, 3.01f * (0.5f / 3.01f + 1)}}, {}},
      {"column, manner 4: the others / Ts * M", {1, 1, 0.5f, 0, 0, 0}, 9, 0.5f, {{1, 4}}, 3, 1,
       {{{2, 1}, 2.01f / 2.01f * 9}, {{3, 1}, 3.01f / 3.01f * 9}}, {}},
      {"manner 3 leaves a target saved at 0", {1, 2, 0.5f, 0, 0, 0}, 9, 0.5f, {{2, 3}}, 3, 1,
       {{{2, 2}, 2.02f * (0.5f / 2.02f + 1)}},
       {" correlation 3: YVS[3][2]= 0, YV[3][2] is left at 3.020000"}},
      {"manner 4 leaves a target saved at 0", {1, 2, 0.5f, 0, 0, 0}, 9, 0.5f, {{2, 4}}, 3, 1,
       {{{2, 2}, 9}}, {" correlation 4: YVS[3][2]= 0, YV[3][2] is left at 3.020000"}},
      {"row: the other multiplets of row in1", {5, 2, 0.1f, 0, 0, 0}, 9, 0.1f, {{-5, 1}}, 3, 3,
       {{{5, 1}, 9}, {{5, 3}, 9}}, {}},
      {"no pair matches: nothing moves", {1, 1, 0.5f, 0, 0, 0}, 9, 0.5f, {{2, 1}, {-2, 1}}, 3, 1, {}, {}},
      {"pairs act in order", {1, 1, 0.5f, 0, 0, 0}, 9, 0.5f, {{1, 2}, {1, 1}}, 3, 1, {{{2, 1}, 9}, {{3, 1}, 9}}, {}},
      {"a pair with ICORR 0 is passed over", {1, 1, 0.5f, 0, 0, 0}, 9, 0.5f, {{1, 1}, {0, 0}, {1, 2}}, 3, 1,
       {{{2, 1}, 9.5f}, {{3, 1}, 9.5f}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ParamTable YVS = numbered();
    cell(YVS, 3, 2) = 0;
    ParamTable YV = numbered();
    cell(YV, c.set.in1, c.set.ip1) = c.mainValue;
    const ParamTable before = YV;
    orv::fe::CCompParamsDlg cp;
    for (size_t k = 0; k < c.pairs.size(); ++k) {
      cp.ICORR[k] = c.pairs[k].first;
      cp.IMAN[k] = c.pairs[k].second;
    }
    const std::string log = orv::fe::correlate(YV, YVS, c.set, c.step, cp, c.NNN, c.NM);
    ParamTable expected = before;
    for (const auto& [rc, value] : c.expected) cell(expected, rc.first, rc.second) = value;
    for (int r = 1; r <= orv::fe::kTableRows; ++r)
      for (int k = 1; k <= orv::fe::kTableColumns; ++k) EXPECT_FLOAT_EQ(cell(YV, r, k), cell(expected, r, k)) << r << "," << k;
    std::vector<std::string> lines = c.notes;
    for (int K = 1; K <= c.NNN; ++K) {
      char buf[64];
      std::snprintf(buf, sizeof buf, " K,YV[K][13]= %d  %f", K, static_cast<double>(cell(YV, K, 13)));
      lines.push_back(buf);
    }
    std::string text;
    for (const std::string& l : lines) text += l + "\n";
    EXPECT_EQ(log, text);
  }
}

TEST(JointRules, NoCorrelationWhileTheFirstPairIsEmpty) {
  ParamTable YV = numbered(), YVS = numbered();
  orv::fe::CCompParamsDlg cp;
  cp.ICORR = {0, 1, 1, 1, 1};
  cp.IMAN = {0, 1, 1, 1, 1};
  cell(YV, 1, 1) = 9;
  const ParamTable before = YV;
  EXPECT_EQ(orv::fe::correlate(YV, YVS, {1, 1, 1, 0, 0, 0}, 1, cp, 3, 1), "");
  EXPECT_EQ(YV, before);
}

TEST(JointRules, GroupedColumn13Rules) {
  struct Case {
    int IMAN, in1, NNN;
    std::vector<int> rows;
  };
  const Case cases[] = {
      {5, 3, 25, {4, 5, 11, 12, 13, 19, 20, 21}},
      {5, 7, 25, {8, 9, 15, 16, 17, 23, 24, 25}},
      {6, 3, 25, {4, 5}},
      {6, 7, 25, {8, 9}},
      {6, 11, 25, {12, 13}},
      {6, 15, 25, {16, 17}},
      {6, 19, 25, {20, 21}},
      {6, 23, 25, {24, 25}},
      // With 10 layers the rows beyond are not layers: row 11 (NNN+1) holds
      // the weights and the angles, 12 on the hyperfine parameters.
      {5, 3, 10, {4, 5}},
      {5, 7, 10, {8, 9}},
      {6, 11, 10, {}},
      {6, 23, 10, {}},
      {5, 4, 25, {}},
      {1, 3, 25, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "IMAN " << c.IMAN << ", in1 " << c.in1 << ", NNN " << c.NNN);
    EXPECT_EQ(orv::fe::groupedRows(c.IMAN, c.in1, c.NNN), c.rows);
    // Through the correlations: the pair (13, IMAN) on a set of column 13.
    ParamTable YV = numbered(), YVS = numbered();
    cell(YV, c.in1, 13) = 77;
    const ParamTable before = YV;
    orv::fe::CCompParamsDlg cp;
    cp.ICORR[0] = 13;
    cp.IMAN[0] = c.IMAN;
    orv::fe::correlate(YV, YVS, {c.in1, 13, 1, 0, 0, 0}, 1, cp, c.NNN, 1);
    if (c.IMAN == 1) continue;  // manner 1 moves the whole column: not a grouped rule
    for (int r = 1; r <= orv::fe::kTableRows; ++r) {
      const bool grouped = std::find(c.rows.begin(), c.rows.end(), r) != c.rows.end();
      EXPECT_EQ(cell(YV, r, 13), grouped ? 77.0f : cell(before, r, 13)) << r;
    }
  }
}

TEST(JointRules, ListAsTheJointFitsTakeIt) {
  orvtest::TempDir d;
  auto listOf = [&d](const std::string& text, int most) {
    orvtest::writeFile(d / "NEXT.INP", text);
    return orv::fe::jointListOf(*orv::fe::readParamList(d / "NEXT.INP"), most);
  };
  const auto a = listOf("1\n1 1 3. 0 0 0.\n2 1 -5. -3 0 2.\n5 1 1 3 2 0.5\n", 30);  // no end set
  EXPECT_EQ(a.refused, "");
  EXPECT_EQ(a.sets, (std::vector<JointSet>{{1, 1, 3, 0, 1, 0}, {2, 1, -5, 3, 1, -1}, {5, 1, 1, 3, 2, 0.5f}}));

  // 31 sets: the simplex takes 30, and does not look at the 31st.
  std::string many = "1\n";
  for (int i = 1; i <= 30; ++i) many += "1 1 1. 0 0 0.\n";
  const auto b = listOf(many + "99 1 1. 0 0 0.\n0 0 0 0 0 0\n", 30);
  EXPECT_EQ(b.refused, "");
  EXPECT_EQ(b.sets.size(), 30u);
  EXPECT_EQ(listOf(many + "99 1 1. 0 0 0.\n0 0 0 0 0 0\n", 31).refused,
            "NEXT.INP, line 32: the cell (99,1) is outside the parameter table (rows 1..97, columns 1..27). The "
            "joint fit does not start.");
  EXPECT_EQ(listOf(many + "1 x\n", 30).refused, "");
  EXPECT_NE(listOf(many + "1 x\n", 31).refused, "");

  struct Refused {
    const char* text;
    const char* cell;  // "(r,c)" named, or "" for a set that does not read
  };
  const Refused refused[] = {
      {"1\n0 1 1. 0 0 0.\n", ""},  // in1 0 ends the list: nothing is refused
      {"1\n98 1 1. 0 0 0.\n", "(98,1)"},
      {"1\n1 0 1. 0 0 0.\n", "(1,0)"},
      {"1\n1 28 1. 0 0 0.\n", "(1,28)"},
      {"1\n1 1 1. 2 28 1.\n", "(2,28)"},
      {"1\n1 1 1. -98 0 1.\n", "(98,1)"},
      {"1\n1 1 1. 0 28 1.\n", ""},  // no tied cell: its column is not looked at
  };
  for (const Refused& r : refused) {
    SCOPED_TRACE(r.text);
    const auto l = listOf(r.text, 30);
    EXPECT_EQ(orvtest::has(l.refused, r.cell), true);
    EXPECT_EQ(l.refused.empty(), std::string(r.cell).empty());
    if (!l.refused.empty()) {
      EXPECT_TRUE(l.sets.empty());
    }
  }
}

}  // namespace

namespace {

TEST(JointProgress, TextOfTheWaitWindow) {
  const float inf = INFINITY;
  struct Case {
    orv::fe::JointProgress p;
    const char* text;
  };
  const Case cases[] = {
      {{false, 0, 0, 1, false, inf, inf, inf, inf}, "Joint_FIT, first calculation\nepsn -   epsni -   best -"},
      {{false, 0, 0, 1, true, 0.36f, 0.064f, 0.424f, 0.424f},
       "Joint_FIT, first calculation\nepsn 0.360000   epsni 0.064000   best 0.424000"},
      {{false, 2, 3, 20, false, inf, inf, inf, 0.1f}, "Joint_FIT, set 2, trial 3\nepsn failed   epsni failed   best 0.100000"},
      {{true, 0, 2, 2, false, 0.36f, 0.064f, 0.424f, 0.424f},
       "AMOEBA JOINT fit, start vertex 2\nepsn 0.360000   epsni 0.064000   best 0.424000"},
      {{true, 4, 1, 9, false, 0.5f, inf, inf, 0.2f},
       "AMOEBA JOINT fit, iteration 4, calculation 1\nepsn 0.500000   epsni failed   best 0.200000"},
  };
  for (const Case& c : cases) EXPECT_EQ(orv::fe::jointProgressText(c.p), c.text);
}

}  // namespace
