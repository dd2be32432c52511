// LIST_PAR.txt as the view writes it and reads it back, and the NEXT.INP
// made from an edited list.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "frontend/core/linereader.h"
#include "frontend/core/parlist.h"
#include "frontend/support/frontend_fixture.h"
#include "frontend/support/listpar_edit.h"
#include "sample_model.h"

namespace {

using orv::fe::COrvaneView;

// The sample model with two multiplets and two glancing angles.
std::unique_ptr<COrvaneView> sampleView(int IBHF = 2) {
  auto v = std::make_unique<COrvaneView>();
  v->OnInitialUpdate("/");
  orvtest::fillSampleModel(*v);
  v->m_dlgGeneralDescr.NM = 2;
  v->m_dlgGeneralDescr.IBHF = IBHF;
  v->m_dlgModel.m_nRefSpectra = 2;
  v->g_fAngle = {2.5f, 3.5f, 0, 0};
  return v;
}

// The headings of a list with the number of value lines under each.
std::vector<std::pair<std::string, int>> sections(const std::string& text) {
  std::vector<std::pair<std::string, int>> s;
  size_t at = 0;
  while (at < text.size()) {
    const size_t end = text.find('\n', at);
    const std::string line = text.substr(at, end - at);
    at = end + 1;
    int a = 0, b = 0;
    if (std::sscanf(line.c_str(), "%d %d", &a, &b) == 2)
      ++s.back().second;
    else
      s.push_back({line, 0});
  }
  return s;
}

// The cells of the table in words, for a model of 3 layers (rows 1..3;
// NNN+1 = 4 the weights, HKMAX and angles; 5..9 the hyperfine rows; 11..15
// the orientation and 16..20 the asymmetry rows of the multiplets).
TEST(CellName, EveryKindOfCell) {
  struct Case {
    int row, col;
    const char* name;
  };
  const Case cases[] = {
      {2, 1, "thickness of layer 2"},
      {3, 2, "real part of the susceptibility of layer 3"},
      {1, 3, "imaginary part of the susceptibility of layer 1"},
      {2, 4, "density of multiplet 1 in layer 2"},
      {2, 11, "density of multiplet 8 in layer 2"},
      {1, 12, "BE of layer 1"},
      {1, 16, "WID of layer 1"},
      {3, 17, "ZD1 of layer 3"},
      {3, 18, "ZD2 of layer 3"},
      {3, 19, "interface width of layer 3"},
      {2, 20, "ZDV of multiplet 1 of layer 2"},
      {2, 27, "ZDV of multiplet 8 of layer 2"},
      {4, 2, "weight S of multiplet 2"},
      {4, 9, "HKMAX"},
      {4, 10, "glancing angle 1"},
      {4, 13, "glancing angle 4"},
      {4, 14, ""},
      {5, 1, "Bhf of multiplet 1"},
      {7, 3, "IS of multiplet 3"},
      {9, 1, "GRd of multiplet 1"},
      {10, 1, ""},  // NNN+7 holds no parameter
      {11, 2, "BE of multiplet 2"},
      {15, 1, "WID of multiplet 1"},
      {16, 1, "A_eta of multiplet 1"},
      {20, 8, "A_gama of multiplet 8"},
      {5, 9, ""},   // a hyperfine row has eight columns
      {21, 1, ""},  // below the last row
      {2, 0, ""},
      {2, 28, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(orv::fe::cellName(c.row, c.col, 3), c.name) << c.row << "," << c.col;
}

TEST(ListPar, SectionsOfThreeLayersTwoMultiplets) {
  const auto v = sampleView();
  const std::string text = orv::fe::listParText(orv::fe::listParLayout(*v));
  EXPECT_EQ(text, orvtest::readFile(orvtest::goldenDir() / "listpar_nm2.txt"));
  // NNN 3, NM 2, IBHF 2, two angles.
  const std::vector<std::pair<std::string, int>> expected = {
      {"   Layer thicknesses   ", 3},
      {"   Real part of electronic susceptibility in 10-6    ", 3},
      {"   Imaginary part of electronic susceptibility in 10-6    ", 3},
      {"   Interface width for each layer in A (top)   ", 3},
      {" Parameter for interface function for Re(xi) in each layer (if IKIND=2,3,4) ", 3},
      {" Parameter for interface function for Im(xi) in each layer (if IKIND=2,3,4) ", 3},
      {"  Maximum value of the nuclear density HKMAX (essential for INORM=1,2,4))  ", 1},
      {"    Hyperfine parameters for multiplet No. 1  (Bhf,dBhf,IS,EFG,GRd)  ", 5},
      {"    Hyperfine parameters for multiplet No. 2  (Bhf,dBhf,IS,EFG,GRd)  ", 5},
      {"    Relative weight for multiplet No. 1  (it works if ISQ=0) ", 1},
      {"    Relative weight for multiplet No. 2  (it works if ISQ=0) ", 1},
      {"    Depth distribution of nuclear density for Multiplet No. 1   ", 3},
      {"    Depth distribution of nuclear density for Multiplet No. 2   ", 3},
      {"    Parameter for interface function for Multiplet No. 1  in each layer (if IKIND=2,3,4) ", 3},
      {"    Parameter for interface function for Multiplet No. 2  in each layer (if IKIND=2,3,4) ", 3},
      {" IBHF=2   Angular parameters for multiplet No. 1  (BE,GA,RAND,PLAN,WID) ", 5},
      {" IBHF=2 HFI asymmetry parameters for multiplet No. 1  (A_eta,A_gal,A_alfa,A_beta,A_gama) ", 5},
      {" IBHF=2   Angular parameters for multiplet No. 2  (BE,GA,RAND,PLAN,WID) ", 5},
      {" IBHF=2 HFI asymmetry parameters for multiplet No. 2  (A_eta,A_gal,A_alfa,A_beta,A_gama) ", 5},
      {" Possible angle variations ", 2},
  };
  EXPECT_EQ(sections(text), expected);
}

TEST(ListPar, LayerAnglesOnlyWithIbhf1AndNoneOtherwise) {
  const auto one = sections(orv::fe::listParText(orv::fe::listParLayout(*sampleView(1))));
  ASSERT_EQ(one.size(), 21u);
  const std::vector<std::pair<std::string, int>> angles = {
      {" IBHF=1 Angle BETA (Polar angle for all Bhf) in each layer ", 3},
      {" IBHF=1 Angle GAMMA (azimuth for all Bhf) in each layer ", 3},
      {" IBHF=1 Parameter RANDOM for all Bhf in each layer ", 3},
      {" IBHF=1 Parameter PLANE for all Bhf in each layer ", 3},
      {" IBHF=1 Angular width for all Bhf azimuthal distribution in each layer ", 3}};
  EXPECT_EQ(std::vector(one.begin() + 15, one.begin() + 20),
            angles);
  const auto three = sections(orv::fe::listParText(orv::fe::listParLayout(*sampleView(3))));
  ASSERT_EQ(three.size(), 16u);
  EXPECT_EQ(three.back().first, " Possible angle variations ");
}

// An unedited list gives every cell back exactly, whatever the precision of
// its section, and selects nothing; the angle cells take the glancing angles
// the list shows.
TEST(ListPar, AnUneditedListChangesNothing) {
  orvtest::TempDir d;
  auto v = sampleView();
  v->YV[13][1] = 0.125f;  // RAND, a section of one decimal
  v->YV[1][1] = 36.123456f;
  const auto layout = orv::fe::listParLayout(*v);
  orvtest::writeFile(d / "LIST_PAR.txt", orv::fe::listParText(layout));
  const orv::fe::ListParEdit e = orv::fe::readListPar(d / "LIST_PAR.txt", layout, v->YV);
  EXPECT_EQ(e.refused, "");
  EXPECT_TRUE(e.sets.empty());
  orv::fe::ParamTable expected = v->YV;
  expected[4][10] = 2.5f;
  expected[4][11] = 3.5f;  // the table held 3.0
  EXPECT_EQ(e.YV, expected);
  EXPECT_EQ(orv::fe::listParNextText(1, e), "    1   \n    0     0    0.00000     0     0  1.00   \n");
}

// Whether a step reaches NEXT.INP depends on the section's rule at the line.
TEST(ListPar, StepsThatAreDropped) {
  struct Case {
    const char* name;
    int INORM, ISQ;
    int in1, ip1, nth;
    bool kept;
  };
  // The sample model: KIND1 1,3,1 and KIND2 2,1,1 for layers 1..3; KINDV of
  // multiplet 2 in layer 1 is 2, in layers 2 and 3 it is 1.
  const Case cases[] = {
      {"HKMAX, INORM 3", 3, 0, 4, 9, 1, false},
      {"HKMAX, INORM 1", 1, 0, 4, 9, 1, true},
      {"weight, ISQ 1", 3, 1, 4, 2, 1, false},
      {"weight, ISQ 0", 3, 0, 4, 2, 1, true},
      {"ZD1 of layer 1, KIND1 1", 3, 0, 1, 17, 1, false},
      {"ZD1 of layer 2, KIND1 3", 3, 0, 2, 17, 1, true},
      {"ZD2 of layer 1, KIND2 2", 3, 0, 1, 18, 1, true},
      {"ZD2 of layer 2, KIND2 1", 3, 0, 2, 18, 1, false},
      {"ZDV 2 of layer 1, KINDV 2", 3, 0, 1, 21, 1, true},
      {"ZDV 2 of layer 3, KINDV 1", 3, 0, 3, 21, 1, false},
      {"thickness", 3, 1, 3, 1, 1, true},
      {"angle 2", 3, 1, 4, 11, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    orvtest::TempDir d;
    auto v = sampleView();
    v->m_dlgGeneralDescr.INORM = c.INORM;
    v->m_dlgGeneralDescr.ISQ = c.ISQ;
    const auto layout = orv::fe::listParLayout(*v);
    orvtest::writeFile(d / "LIST_PAR.txt", orv::fe::listParText(layout));
    ASSERT_GT(orvtest::setListStep(d / "LIST_PAR.txt", c.in1, c.ip1, "0.5", c.nth), 0);
    const orv::fe::ListParEdit e = orv::fe::readListPar(d / "LIST_PAR.txt", layout, v->YV);
    ASSERT_EQ(e.refused, "");
    ASSERT_EQ(e.sets.size(), c.kept ? 1u : 0u);
    if (c.kept) {
      EXPECT_EQ(e.sets[0].set, (orv::fe::ParamSet{c.in1, c.ip1, 0.5f, 0, 0, 1.0f}));
    }
  }
}

TEST(ListPar, EditsReadBack) {
  orvtest::TempDir d;
  auto v = sampleView();
  const auto layout = orv::fe::listParLayout(*v);
  const auto list = d / "LIST_PAR.txt";
  orvtest::writeFile(list, orv::fe::listParText(layout));
  // A new value, a set tied to another cell, and a line moved to another
  // cell: the value goes where the line says.
  orvtest::editListLine(list, 2, 1, {{2, "150.5"}, {3, "2"}, {4, "3"}, {5, "1"}, {6, "-0.5"}});
  orvtest::editListLine(list, 6, 2, {{0, "7"}, {1, "3"}, {2, "0.75"}});
  orvtest::editListLine(list, 4, 10, {{2, "2.75"}, {3, "0.000001"}});
  const orv::fe::ListParEdit e = orv::fe::readListPar(list, layout, v->YV);
  ASSERT_EQ(e.refused, "");
  EXPECT_EQ(e.YV[2][1], 150.5f);
  EXPECT_EQ(e.YV[7][3], 0.75f);
  EXPECT_EQ(e.YV[6][2], v->YV[6][2]);  // the line no longer sets its own cell
  EXPECT_EQ(e.YV[4][10], 2.75f);
  ASSERT_EQ(e.sets.size(), 2u);
  EXPECT_EQ(e.sets[0].set, (orv::fe::ParamSet{2, 1, 2, 3, 1, -0.5f}));
  EXPECT_TRUE(e.sets[0].layerBlock);
  EXPECT_FALSE(e.sets[1].layerBlock);
  // A step five decimals would lose stays exact; line 1 as given.
  EXPECT_EQ(orv::fe::listParNextText(7, e),
            "    7   \n"
            "    2     1    2.00000     3     1 -0.50  \n"
            "    4    10      1e-06     0     0  1.00   \n"
            "    0     0    0.00000     0     0  1.00   \n");
}

TEST(ListPar, ListsThatAreRefused) {
  struct Case {
    const char* name;
    int in1, ip1;
    std::vector<std::pair<int, std::string>> fields;
    std::string message;
  };
  const Case cases[] = {
      {"row 98", 2, 1, {{0, "98"}}, "LIST_PAR.txt, line 3: the cell (98,1) is outside the parameter table"},
      {"row 0", 2, 1, {{0, "0"}}, "LIST_PAR.txt, line 3: the cell (0,1) is outside the parameter table"},
      {"column 28", 5, 1, {{1, "28"}}, "the cell (5,28) is outside"},
      {"a word", 3, 2, {{2, "-4.67x"}}, "LIST_PAR.txt, line 8: seven numbers are expected"},
      {"six numbers", 3, 2, {{6, ""}}, "LIST_PAR.txt, line 8: seven numbers are expected"},
      // The comma would make -4 the value and 67 the step.
      {"a decimal comma", 3, 2, {{2, "-4,67"}},
       "LIST_PAR.txt, line 8: \"-4,67\" is read as two values, because a comma separates values; a decimal fraction "
       "is written with a point. Nothing is changed."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    orvtest::TempDir d;
    auto v = sampleView();
    const auto layout = orv::fe::listParLayout(*v);
    orvtest::writeFile(d / "LIST_PAR.txt", orv::fe::listParText(layout));
    ASSERT_GT(orvtest::editListLine(d / "LIST_PAR.txt", c.in1, c.ip1, c.fields), 0);
    const orv::fe::ListParEdit e = orv::fe::readListPar(d / "LIST_PAR.txt", layout, v->YV);
    EXPECT_TRUE(orvtest::has(e.refused, c.message)) << e.refused;
  }
  // A list shorter than the view's is refused with the line and what was
  // expected there.
  orvtest::TempDir d;
  auto v = sampleView();
  const auto layout = orv::fe::listParLayout(*v);
  orvtest::writeFile(d / "LIST_PAR.txt", orv::fe::listParText(layout));
  orvtest::keepLines(d / "LIST_PAR.txt", 84);
  const orv::fe::ListParEdit e = orv::fe::readListPar(d / "LIST_PAR.txt", layout, v->YV);
  EXPECT_TRUE(orvtest::has(e.refused, "Invalid parameters file\nLIST_PAR.txt ends before line 85, where "))
      << e.refused;
  EXPECT_TRUE(orvtest::has(e.refused, " Nothing is changed.")) << e.refused;
}

}  // namespace
