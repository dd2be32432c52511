#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/correl.h"
#include "support/test_support.h"

using namespace orv;

namespace {

constexpr int NNN = 5;  // layers
constexpr int NM = 3;   // multiplets

// A table with a distinct value in every cell.
PTABLE table() {
  PTABLE t;
  for (int i = 1; i <= TABROWS; ++i)
    for (int j = 1; j <= TABCOLS; ++j) t(i, j) = static_cast<float>(i) + 0.01f * static_cast<float>(j);
  return t;
}

struct List {
  int IFC = 0;
  F1<short, MAXCORR> ICORR, IMAN;
  void add(short c, short m) {
    ++IFC;
    ICORR(IFC) = c;
    IMAN(IFC) = m;
  }
};

// Runs CORREL with a protocol file; returns the result table and the lines.
struct Outcome {
  PTABLE res;
  std::vector<std::string> lines;
};
Outcome correl(const List& l, int in1, int ip1, float sp1, float old, const PTABLE& ref,
           int nm = NM) {
  orvtest::TempDir d;
  Protocol prot;
  prot.open((d / "p.res").string());
  Outcome r;
  r.res = ref;
  CORREL(l.IFC, l.ICORR, l.IMAN, in1, ip1, sp1, old, ref, NNN, nm, r.res, prot);
  prot.close();
  r.lines = orvtest::readLines(d / "p.res");
  return r;
}

// Every cell other than those listed keeps its value.
void expectOnlyChanged(const PTABLE& ref, const PTABLE& res, const std::vector<std::pair<int, int>>& cells) {
  for (int i = 1; i <= TABROWS; ++i)
    for (int j = 1; j <= TABCOLS; ++j) {
      bool listed = false;
      for (auto [r, c] : cells) listed = listed || (r == i && c == j);
      if (!listed) {
        ASSERT_EQ(res(i, j), ref(i, j)) << i << "," << j;
      }
    }
}

}  // namespace

// The four manners on a column entry (partners: the other layers of the
// column) and on a row entry (partners: the other multiplets of the row).
// The mirrored case: old 0.2, step -0.5, stored 0.3 (the driver's sign rule
// turned -0.3 into 0.3): manner 4 follows the stored ratio x1.5, manner 3 the
// step's ratio x(-1.5).
TEST(Correl, MannerTable) {
  struct Case {
    short manner;
    float sp1, old, stored;
    float factor, offset;  // partner becomes p*factor + offset, or fixed when factor = 0
    float fixed;
  };
  const Case cases[] = {
      {1, 0.3f, 1.0f, 1.3f, 0.0f, 0.0f, 1.3f},
      {2, 0.3f, 1.0f, 1.3f, 1.0f, 0.3f, 0.0f},
      {3, 0.3f, 1.0f, 1.3f, 1.3f, 0.0f, 0.0f},
      {4, 0.3f, 1.0f, 1.3f, 1.3f, 0.0f, 0.0f},
      {4, -0.5f, 0.2f, 0.3f, 1.5f, 0.0f, 0.0f},
      {3, -0.5f, 0.2f, 0.3f, -1.5f, 0.0f, 0.0f},
      {5, 0.3f, 1.0f, 1.3f, 1.0f, 0.0f, 0.0f},   // no such manner: unchanged
      {-1, 0.3f, 1.0f, 1.3f, 1.0f, 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    const auto expect = [&](float p) { return c.factor == 0.0f ? c.fixed : p * c.factor + c.offset; };
    {  // column entry: layer 2, column 4 changed
      PTABLE ref = table();
      ref(2, 4) = c.stored;
      List l;
      l.add(4, c.manner);
      const Outcome r = correl(l, 2, 4, c.sp1, c.old, ref);
      std::vector<std::pair<int, int>> cells;
      for (int k = 1; k <= NNN; ++k) {
        if (k == 2) continue;
        cells.push_back({k, 4});
        EXPECT_NEAR(r.res(k, 4), expect(ref(k, 4)), 1e-5f) << "manner " << c.manner << " layer " << k;
      }
      expectOnlyChanged(ref, r.res, cells);
      EXPECT_EQ(r.lines.size(), 2u + NNN - 1);
    }
    {  // row entry: multiplet row NNN+2, multiplet 2 changed
      const int row = NNN + 2;
      PTABLE ref = table();
      ref(row, 2) = c.stored;
      List l;
      l.add(static_cast<short>(-row), c.manner);
      const Outcome r = correl(l, row, 2, c.sp1, c.old, ref);
      std::vector<std::pair<int, int>> cells;
      for (int k = 1; k <= NM; ++k) {
        if (k == 2) continue;
        cells.push_back({row, k});
        EXPECT_NEAR(r.res(row, k), expect(ref(row, k)), 1e-5f) << "manner " << c.manner << " multiplet " << k;
      }
      expectOnlyChanged(ref, r.res, cells);
      EXPECT_EQ(r.lines.size(), 2u + NM - 1);
    }
  }
}

// The whole protocol of one call, with the fixed layout of the first line and
// the entry lines and the free-form partner lines.
TEST(Correl, ProtocolLines) {
  PTABLE ref = table();
  ref(7, 2) = 1.3f;
  List l;
  l.add(-7, 1);  // row 7 (a multiplet row with NNN = 5)
  l.add(9, 2);   // column 9: does not match column 2
  l.add(2, 5);   // column 2, manner 5: partners keep their values
  const Outcome r = correl(l, 7, 2, 0.3f, 1.0f, ref);
  const std::vector<std::string> expected = {
      " IFC,ICORR,IMAN,in1,ip1,sp1    3   -7    1    7    2    0.3000",
      " in1,ICORR(L),IMAN(L)=    7   -7    1",
      " in1,K,YVV(in1,K)= 7 1 1.3",
      " in1,K,YVV(in1,K)= 7 3 1.3",
      " ip1,ICORR(L),IMAN(L)=    2    2    5",
      "  K,ip1,YVV(K,ip1)= 1 2 1.02",
      "  K,ip1,YVV(K,ip1)= 2 2 2.02",
      "  K,ip1,YVV(K,ip1)= 3 2 3.02",
      "  K,ip1,YVV(K,ip1)= 4 2 4.02",
      "  K,ip1,YVV(K,ip1)= 5 2 5.02",
  };
  EXPECT_EQ(r.lines, expected);
  expectOnlyChanged(ref, r.res, {{7, 1}, {7, 3}});
}

TEST(Correl, EntriesThatDoNotApply) {
  const PTABLE ref = table();
  {  // an empty list: the first line only (it shows the ending pair)
    List l;
    l.ICORR(1) = 0;
    l.IMAN(1) = 0;
    const Outcome r = correl(l, 3, 1, 0.5f, 1.0f, ref);
    ASSERT_EQ(r.lines.size(), 1u);
    EXPECT_EQ(r.lines[0], " IFC,ICORR,IMAN,in1,ip1,sp1    0    0    0    3    1    0.5000");
    expectOnlyChanged(ref, r.res, {});
  }
  {  // a row entry for another row and a column entry for another column
    List l;
    l.add(-4, 1);
    l.add(2, 1);
    const Outcome r = correl(l, 3, 1, 0.5f, 1.0f, ref);
    EXPECT_EQ(r.lines.size(), 1u);
    expectOnlyChanged(ref, r.res, {});
  }
  {  // one multiplet: the row's only column is the changed cell
    List l;
    l.add(-7, 2);
    const Outcome r = correl(l, 7, 1, 0.5f, 1.0f, ref, 1);
    EXPECT_EQ(r.lines.size(), 2u);
    expectOnlyChanged(ref, r.res, {});
  }
}

// A zero step skips the entries of manner 4 and above without a line; manners
// 1 to 3 still set their partners (manner 1 to old, manner 3 to p).
TEST(Correl, ZeroStep) {
  const PTABLE ref = table();
  List l;
  l.add(3, 4);
  l.add(3, 5);
  l.add(-2, 1);
  l.add(-2, 3);
  const Outcome r = correl(l, 2, 3, 0.0f, 0.75f, ref);
  // first line, then the row entries: manner 1 (partners to 0.75), manner 3 (back to p)
  ASSERT_EQ(r.lines.size(), 1u + 2 * (1 + NM - 1));
  EXPECT_EQ(r.lines[1], " in1,ICORR(L),IMAN(L)=    2   -2    1");
  EXPECT_EQ(r.lines[2], " in1,K,YVV(in1,K)= 2 1 0.75");
  EXPECT_EQ(r.res(2, 1), ref(2, 1));  // the later entry (manner 3, factor 1) stands
  EXPECT_EQ(r.res(2, 2), ref(2, 2));
  expectOnlyChanged(ref, r.res, {{2, 1}, {2, 2}});
}

// Entries read the reference table, not each other's results; the later
// entry on a cell stands.
TEST(Correl, LaterEntryStandsAndEntriesDoNotChain) {
  PTABLE ref = table();
  ref(1, 2) = 2.0f;  // stepped from 1.0 by 1.0
  List l;
  l.add(2, 2);  // p + 1
  l.add(2, 3);  // p * 2, from the reference value, not from p + 1
  const Outcome r = correl(l, 1, 2, 1.0f, 1.0f, ref);
  for (int k = 2; k <= NNN; ++k) EXPECT_FLOAT_EQ(r.res(k, 2), 2.0f * ref(k, 2)) << k;
}

// A changed cell that held 0 has no ratio: manners 3 and 4 leave the
// partners as they are instead of filling them with infinities.
TEST(Correl, RatioFromZeroLeavesPartners) {
  PTABLE ref = table();
  ref(4, 6) = 0.2f;
  for (short manner : {3, 4}) {
    List l;
    l.add(6, manner);
    const Outcome r = correl(l, 4, 6, 0.2f, 0.0f, ref);
    EXPECT_EQ(r.lines.size(), 2u + NNN - 1);
    expectOnlyChanged(ref, r.res, {});
  }
}
