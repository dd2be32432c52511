// The model file beyond its goldens: its length for the smallest and the
// largest model, the limits of the tables where a file is read, the fatal
// end of a file that is cut short (with the message of its place and exit
// status 1), and what JMODEL makes of line 1.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "frontend/core/modelfile.h"
#include "frontend/support/frontend_fixture.h"
#include "sample_model.h"

namespace {

using orvtest::FrontEnd;

int lineEnds(const std::string& s) { return static_cast<int>(std::count(s.begin(), s.end(), '\n')); }

TEST(ModelFile, LinesForTheSmallestAndTheLargestModel) {
  for (int NNN : {1, 80}) {
    for (int JMODEL : {0, 1, 2, 12}) {
      FrontEnd fe;
      orv::fe::COrvaneView& v = *fe.view;
      v.m_dlgGeneralDescr.NNN = NNN;
      v.JMODEL = JMODEL;
      const std::string t = orv::fe::modelFileText(v.m_dlgGeneralDescr, v.JMODEL, v.YV, v.m_IT, orv::fe::ModelText::View);
      EXPECT_EQ(lineEnds(t), JMODEL >= 2 ? 11 + NNN : 34 + 4 * NNN) << NNN << " " << JMODEL;
      EXPECT_EQ(t.back(), '\n');
    }
  }
  // 80 layers: the multiplet rows are 82 to 86, 88 to 92 and 93 to 97.
  FrontEnd fe;
  fe.view->m_dlgGeneralDescr.NNN = 80;
  fe.view->YV[82][1] = 33.0f;
  const std::string t = orv::fe::modelFileText(fe.view->m_dlgGeneralDescr, 1, fe.view->YV, fe.view->m_IT,
                                               orv::fe::ModelText::View);
  EXPECT_NE(t.find("\n  82   33.0000"), std::string::npos);
  EXPECT_EQ(t.find("\n  87 "), std::string::npos);
  EXPECT_NE(t.find("\n  97      0.000"), std::string::npos);
}

TEST(ModelFile, ATableTheViewCannotHoldIsNotWritten) {
  for (int NNN : {0, 81}) {
    FrontEnd fe;
    fe.view->m_dlgGeneralDescr.NNN = NNN;
    fe.view->m_dlgNewModel.m_name = "m.inf";
    EXPECT_FALSE(orv::fe::WriteModelFile(fe.ctx));
    EXPECT_FALSE(orvtest::fs::exists(fe / "m.inf"));
    ASSERT_EQ(fe.ui.shown.size(), 1u);
    EXPECT_TRUE(orvtest::has(fe.ui.shown[0].text, "NNN = " + std::to_string(NNN))) << fe.ui.shown[0].text;
  }
}

// The golden model with one line replaced.
std::string sampleWith(int lineNo, const std::string& text) {
  auto lines = orvtest::readLines(orvtest::goldenDir() / "model_view.inf");
  lines.at(static_cast<size_t>(lineNo - 1)) = text;
  std::string s;
  for (const auto& l : lines) s += l + "\n";
  return s;
}

TEST(ModelFile, CountsBeyondTheTablesAreRefusedAndTheTablesStay) {
  struct Case {
    int line;
    const char* text;
    const char* says;
  };
  const Case cases[] = {{3, " 81                  NNN", "m.inf, line 3: NNN = 81 is outside 1..80"},
                        {3, " 0                  NNN", "m.inf, line 3: NNN = 0 is outside 1..80"},
                        {9, " 9                  NM", "m.inf, line 9: NM = 9 is outside 0..8"},
                        {9, " -1                  NM", "m.inf, line 9: NM = -1 is outside 0..8"}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.text);
    FrontEnd fe;
    orv::fe::COrvaneView& v = *fe.view;
    orvtest::fillSampleModel(v);
    v.JMODEL = 7;
    const auto YV = v.YV;
    const auto IT = v.m_IT;
    orvtest::writeFile(fe / "m.inf", sampleWith(k.line, k.text));
    EXPECT_FALSE(orv::fe::ReadModelFile(fe.ctx, "m.inf"));
    EXPECT_EQ(fe.ui.messages(), std::vector<std::string>{std::string(k.says) + "; the model is not read."});
    EXPECT_EQ(v.YV, YV);
    EXPECT_EQ(v.m_IT, IT);
    EXPECT_EQ(v.JMODEL, 7);
    EXPECT_EQ(v.m_dlgGeneralDescr.NNN, 3);
    EXPECT_EQ(v.m_dlgGeneralDescr.NM, 1);
  }
  // NM 0 and NNN 80 are within the tables.
  FrontEnd fe;
  orvtest::writeFile(fe / "m.inf", sampleWith(9, " 0   NM"));
  EXPECT_TRUE(orv::fe::ReadModelFile(fe.ctx, "m.inf"));
  EXPECT_EQ(fe.view->m_dlgGeneralDescr.NM, 0);
}

TEST(ModelFile, AMissingFileIsSaid) {
  FrontEnd fe;
  EXPECT_FALSE(orv::fe::ReadModelFile(fe.ctx, "m.inf"));
  EXPECT_EQ(fe.ui.messages(), std::vector<std::string>{"CAN NOT FIND theoretical model FILE"});
}

// The golden (46 lines: header 1-10, layer header 11, layers 12-14, density
// header 15, densities 16-18, S(K) 19-20, hyperfine 21-26, angular 27-32,
// KINDV 33-36, ZDV 37-40, asymmetry 41-46) cut after a line: the message of
// the place where the reading finds the end.
TEST(ModelFile, AFileCutShortEndsWithTheMessageOfItsPlace) {
  const std::pair<int, const char*> cuts[] = {
      {0, "Invalid parameters file"},         {5, "Invalid parameters file"},
      {11, "Invalid parameters file gran1"},  {14, "Invalid parameters file gran1"},
      {15, "Invalid parameters file gran2"},  {18, "Invalid parameters file gran2"},
      {19, "Invalid parameters file gran3"},  {20, "Invalid parameters file gran4"},
      {21, "Invalid parameters file gran5"},  {26, "Invalid parameters file gran6"},
      {27, "gran7 Invalid parameters file "}, {32, "Invalid parameters file"},
      {33, "G8 Invalid parameters file"},     {36, "G9 Invalid parameters file"},
      {37, "G10 Invalid parameters file"},    {40, "G9 Invalid parameters file"},
      {41, "G10 Invalid parameters file"},    {45, "G10 Invalid parameters file"},
  };
  for (const auto& [keep, says] : cuts) {
    SCOPED_TRACE(keep);
    FrontEnd fe;
    orvtest::fs::copy_file(orvtest::goldenDir() / "model_view.inf", fe / "m.inf");
    orvtest::keepLines(fe / "m.inf", keep);
    const auto YV = fe.view->YV;
    try {
      orv::fe::ReadModelFile(fe.ctx, "m.inf");
      ADD_FAILURE() << "the program did not end";
    } catch (const orvtest::FatalEnd& e) {
      EXPECT_EQ(std::string(e.what()), std::string(says) + "\nm.inf ends before line " + std::to_string(keep + 1) + ".");
    }
    EXPECT_EQ(fe.view->YV, YV);  // nothing taken from a half-read file
  }
  // A layer-only model ends after its layers.
  FrontEnd fe;
  orvtest::fs::copy_file(orvtest::goldenDir() / "model_jmodel2.inf", fe / "m.inf");
  orvtest::keepLines(fe / "m.inf", 13);
  EXPECT_THROW(orv::fe::ReadModelFile(fe.ctx, "m.inf"), orvtest::FatalEnd);
}

TEST(ModelFileDeathTest, TheProgramEndsWithStatusOne) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  FrontEnd fe;
  fe.ui.exitOnFatal = true;
  orvtest::fs::copy_file(orvtest::goldenDir() / "model_view.inf", fe / "m.inf");
  orvtest::keepLines(fe / "m.inf", 15);  // cut after the density header
  EXPECT_EXIT(orv::fe::ReadModelFile(fe.ctx, "m.inf"), testing::ExitedWithCode(1),
              "Invalid parameters file gran2\nm.inf ends before line 16.");
}

TEST(ModelFile, ModelKindOfLineOne) {
  const std::pair<const char*, int> cases[] = {{" 1                    LAYSPC.INF", 1},
                                               {"12   LAYSPC.INF", 12},
                                               {"123", 12},
                                               {"                          LAYSPC.INF", 0},
                                               {"", 0}};
  for (const auto& [line, JMODEL] : cases) {
    SCOPED_TRACE(line);
    FrontEnd fe;
    fe.view->JMODEL = 1;
    orvtest::writeFile(fe / "m.inf", sampleWith(1, line));
    ASSERT_TRUE(orv::fe::ReadModelFile(fe.ctx, "m.inf"));
    EXPECT_EQ(fe.view->JMODEL, JMODEL);
  }
}

TEST(ModelFile, ALayerOnlyModelLeavesTheMultipletCells) {
  FrontEnd fe;
  orv::fe::COrvaneView& v = *fe.view;
  for (int r = 1; r <= 20; ++r) v.YV[r].fill(-9);
  v.YV[4][9] = 5;
  for (auto& row : v.m_IT) row.fill(-9);
  orvtest::fs::copy_file(orvtest::goldenDir() / "model_jmodel2.inf", fe / "m.inf");
  ASSERT_TRUE(orv::fe::ReadModelFile(fe.ctx, "m.inf"));
  EXPECT_EQ(v.JMODEL, 2);
  EXPECT_FLOAT_EQ(v.YV[4][9], 0.95f);  // HKMAX is in the header
  for (int N = 1; N <= 3; ++N) {
    EXPECT_EQ(v.YV[N][4], -9);
    EXPECT_EQ(v.m_IT[N][4], -9);
  }
  for (int r = 5; r <= 20; ++r) EXPECT_EQ(v.YV[r][1], -9) << r;
  EXPECT_FLOAT_EQ(v.YV[2][1], 192.125f);
  EXPECT_EQ(v.m_IT[2][1], 3);
}

// A label where a value was expected: that cell and the ones after it on the
// line keep their values, and the reading goes on with the next line.
TEST(ModelFile, ALabelInPlaceOfAValue) {
  FrontEnd fe;
  orv::fe::COrvaneView& v = *fe.view;
  std::string s = sampleWith(22, "   5   33.0000  30.5000   label   0.0000");
  orvtest::writeFile(fe / "m.inf", s);
  for (int k = 1; k <= 8; ++k) v.YV[5][k] = -9;
  ASSERT_TRUE(orv::fe::ReadModelFile(fe.ctx, "m.inf"));
  EXPECT_EQ(v.YV[5][1], 33.0f);
  EXPECT_EQ(v.YV[5][2], 30.5f);
  for (int k = 3; k <= 8; ++k) EXPECT_EQ(v.YV[5][k], -9) << k;
  EXPECT_FLOAT_EQ(v.YV[6][2], 1.25f);  // the next row is read from its own line
  EXPECT_FLOAT_EQ(v.YV[20][1], 45.0f);
}

}  // namespace
