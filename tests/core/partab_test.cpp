// The layout of the parameter table: the names cover the cells the parameter
// list numbers, each once, and the partial copy of the fit drivers.
#include <gtest/gtest.h>

#include <set>

#include "core/partab.h"

using namespace orv;

// The 27 columns of a layer row are named once each, in the numbering of
// NEXT.INP (thickness 1, susceptibility 2 and 3, densities 4..11, the
// orientation 12..16, the interface columns 17..27).
TEST(ParameterTable, LayerColumnsAreNamedOnceEach) {
  std::multiset<int> cols = {COL_H1A, COL_ELDRE, COL_ELDIM, COL_BE,   COL_GA,   COL_RAND,
                             COL_PLAN, COL_WID,  COL_ZD1,   COL_ZD2, COL_WIDTH};
  for (int K = 1; K <= MAXMULT; ++K) {
    cols.insert(colV(K));
    cols.insert(colZDV(K));
  }
  ASSERT_EQ(cols.size(), static_cast<size_t>(TABCOLS));
  int expect = 1;
  for (int c : cols) EXPECT_EQ(c, expect++);
  EXPECT_EQ(COL_H1A, 1);
  EXPECT_EQ(colV(1), 4);
  EXPECT_EQ(COL_BE, 12);
  EXPECT_EQ(COL_WIDTH, 19);
  EXPECT_EQ(colZDV(MAXMULT), 27);
}

// The multiplet rows: 17 rows below the layers, the seventh without a
// parameter; with the largest model (80 layers) the asymmetry rows are
// 93..97, the last rows of the table.
TEST(ParameterTable, MultipletRowsFillTheTableBelowEightyLayers) {
  const int rows[] = {ROW_S,  ROW_BHF,  ROW_DBHF, ROW_IS,   ROW_EFG,   ROW_GRD,   ROW_BE,   ROW_GA,
                      ROW_RAND, ROW_PLAN, ROW_WID, ROW_AETA, ROW_AGAL, ROW_AALFA, ROW_ABETA, ROW_AGAMA};
  std::set<int> seen(std::begin(rows), std::end(rows));
  EXPECT_EQ(seen.size(), 16u);
  for (int r = 1; r <= 17; ++r) EXPECT_EQ(seen.count(r), r == 7 ? 0u : 1u) << r;
  EXPECT_EQ(MAXLAY + ROW_LAST, TABROWS);
  EXPECT_EQ(MAXLAY + ROW_AETA, 93);
  EXPECT_EQ(colAngle(1), 10);
  EXPECT_EQ(colAngle(4), 13);
  EXPECT_EQ(COL_HKMAX, 9);
  // Only the isomer shift and the quadrupole parameter carry a sign.
  for (int r = 1; r <= TABROWS; ++r) EXPECT_EQ(signedRow(r, 3), r == 7 || r == 8) << r;
}

// A partial copy takes rows 1..lastRow of columns 1..lastCol and leaves every
// other cell of the target as it was.
TEST(ParameterTable, CopyCellsTakesOnlyTheExtent) {
  PTABLE from, to;
  for (int j = 1; j <= TABCOLS; ++j)
    for (int i = 1; i <= TABROWS; ++i) {
      from(i, j) = static_cast<float>(100 * i + j);
      to(i, j) = -1.0f;
    }
  const int NNN = 3;
  copyCells(to, from, NNN + ROW_WID, colZDV(2));
  for (int j = 1; j <= TABCOLS; ++j)
    for (int i = 1; i <= TABROWS; ++i) {
      const bool inside = i <= 15 && j <= 21;
      EXPECT_EQ(to(i, j), inside ? from(i, j) : -1.0f) << i << "," << j;
    }
  copyCells(to, from, TABROWS, TABCOLS);
  for (int j = 1; j <= TABCOLS; ++j)
    for (int i = 1; i <= TABROWS; ++i) ASSERT_EQ(to(i, j), from(i, j));
  copyCells(to, PTABLE{}, 0, TABCOLS);  // an empty extent copies nothing
  EXPECT_EQ(to(1, 1), from(1, 1));
}
