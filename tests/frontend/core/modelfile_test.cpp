// The model file beyond its goldens: its length for the smallest and the
// largest model, the limits of the tables where a file is read, a file that
// is cut short (the message of its place, what stands before the end taken),
// and what JMODEL makes of line 1.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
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
    EXPECT_EQ(orv::fe::ReadModelFile(fe.ctx, "m.inf"), orv::fe::ModelRead::Nothing);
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
  EXPECT_EQ(orv::fe::ReadModelFile(fe.ctx, "m.inf"), orv::fe::ModelRead::Whole);
  EXPECT_EQ(fe.view->m_dlgGeneralDescr.NM, 0);
}

TEST(ModelFile, AMissingFileOrAFolderIsSaid) {
  FrontEnd fe;
  EXPECT_EQ(orv::fe::ReadModelFile(fe.ctx, "m.inf"), orv::fe::ModelRead::Nothing);
  orvtest::fs::create_directory(fe / "d.inf");
  EXPECT_EQ(orv::fe::ReadModelFile(fe.ctx, "d.inf", "d.inf (named in FILEM.INP, line 1)"),
            orv::fe::ModelRead::Nothing);
  EXPECT_EQ(fe.ui.messages(),
            (std::vector<std::string>{
                "CAN NOT FIND theoretical model FILE\nm.inf cannot be opened.",
                "CAN NOT FIND theoretical model FILE\nd.inf (named in FILEM.INP, line 1) is a folder.",
            }));
}

// The golden (46 lines: header 1-10, layer header 11, layers 12-14, density
// header 15, densities 16-18, S(K) 19-20, hyperfine 21-26, angular 27-32,
// KINDV 33-36, ZDV 37-40, asymmetry 41-46) cut after a line: the message of
// the place where the reading finds the end, with what was expected there;
// what stands before the end is taken, the rest keeps its values, and the
// reading returns (the program goes on).
TEST(ModelFile, AFileCutShortIsSaidWithTheMessageOfItsPlace) {
  struct Cut {
    int keep;
    const char* says;
    const char* expected;
  };
  const Cut cuts[] = {
      {0, "Invalid parameters file", "JMODEL"},
      {5, "Invalid parameters file", "INORM"},
      {11, "Invalid parameters file gran1", "the line (H1A to KSTEP) of layer 1"},
      {14, "Invalid parameters file gran1", "the title of the multiplet densities"},
      {15, "Invalid parameters file gran2", "the densities and angles of layer 1"},
      {18, "Invalid parameters file gran2", "the title of the S(K) ratios"},
      {19, "Invalid parameters file gran3", "the S(K) ratios"},
      {20, "Invalid parameters file gran4", "the title of the hyperfine parameters"},
      {21, "Invalid parameters file gran5", "the line Bhf(T)"},
      {26, "Invalid parameters file gran6", "the title of the angular parameters"},
      {27, "gran7 Invalid parameters file ", "the line Beta"},
      {32, "Invalid parameters file", "the title of the interface kinds KINDV"},
      {33, "G8 Invalid parameters file", "KINDV of layer 1"},
      {36, "G9 Invalid parameters file", "the title of the interface parameters ZDV"},
      {37, "G10 Invalid parameters file", "ZDV of layer 1"},
      {40, "G9 Invalid parameters file", "the title of the asymmetry parameters"},
      {41, "G10 Invalid parameters file", "the line A_eta"},
      {45, "G10 Invalid parameters file", "the line A_gama"},
  };
  // The whole file's values, against which the cut ones are checked.
  FrontEnd whole;
  orvtest::fs::copy_file(orvtest::goldenDir() / "model_view.inf", whole / "m.inf");
  ASSERT_EQ(orv::fe::ReadModelFile(whole.ctx, "m.inf"), orv::fe::ModelRead::Whole);
  const auto& all = whole.view->YV;
  for (const Cut& cut : cuts) {
    SCOPED_TRACE(cut.keep);
    FrontEnd fe;
    orv::fe::COrvaneView& v = *fe.view;
    v.JMODEL = 7;
    orvtest::fs::copy_file(orvtest::goldenDir() / "model_view.inf", fe / "m.inf");
    orvtest::keepLines(fe / "m.inf", cut.keep);
    const auto old = v.YV;
    EXPECT_EQ(orv::fe::ReadModelFile(fe.ctx, "m.inf"),
              cut.keep == 0 ? orv::fe::ModelRead::Nothing : orv::fe::ModelRead::Part);
    EXPECT_EQ(fe.ui.messages(), std::vector<std::string>{std::string(cut.says) + "\nm.inf ends before line " +
                                                         std::to_string(cut.keep + 1) + ", where " + cut.expected +
                                                         " is expected: what stands before it is taken, the rest "
                                                         "keeps its values."});
    EXPECT_EQ(v.JMODEL, cut.keep == 0 ? 7 : 1);
    // H1A of layer 1 (line 12), Bhf of multiplet 2 (22), A_eta of 2 (42).
    for (const auto& [line, row, col] : {std::array<int, 3>{12, 1, 1}, {22, 5, 2}, {42, 16, 2}})
      EXPECT_EQ(v.YV[row][col], (cut.keep >= line ? all : old)[row][col]) << "line " << line;
  }
  // A layer-only model ends after its layers.
  FrontEnd fe;
  orvtest::fs::copy_file(orvtest::goldenDir() / "model_jmodel2.inf", fe / "m.inf");
  orvtest::keepLines(fe / "m.inf", 13);
  EXPECT_EQ(orv::fe::ReadModelFile(fe.ctx, "m.inf"), orv::fe::ModelRead::Part);
  EXPECT_EQ(fe.ui.messages().size(), 1u);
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
    ASSERT_EQ(orv::fe::ReadModelFile(fe.ctx, "m.inf"), orv::fe::ModelRead::Whole);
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
  ASSERT_EQ(orv::fe::ReadModelFile(fe.ctx, "m.inf"), orv::fe::ModelRead::Whole);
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
  ASSERT_EQ(orv::fe::ReadModelFile(fe.ctx, "m.inf"), orv::fe::ModelRead::Whole);
  EXPECT_EQ(v.YV[5][1], 33.0f);
  EXPECT_EQ(v.YV[5][2], 30.5f);
  for (int k = 3; k <= 8; ++k) EXPECT_EQ(v.YV[5][k], -9) << k;
  EXPECT_FLOAT_EQ(v.YV[6][2], 1.25f);  // the next row is read from its own line
  EXPECT_FLOAT_EQ(v.YV[20][1], 45.0f);
}

}  // namespace
