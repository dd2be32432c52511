// The grid search with an injected cost: the merit is a function of the trial
// table, the stop check a count of reads, and every evaluation records the
// table and the grid indices it saw, so the points, the centre moves and the
// correlations can be checked against hand values and against the stepwise
// fit's correlation.
#include "engines/common/gridfit.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "engines/common/stepfit.h"
#include "support/test_support.h"

using namespace orv;

namespace {

constexpr int NNN = 12;

struct Seen {
  std::array<int, MAXNET> IB;
  PTABLE T;
};

struct Harness {
  orvtest::TempDir dir;
  PTABLE YV{}, YVV{}, YVS{};
  NETSTATE net;
  Protocol prot;
  std::ostringstream console;
  float EPFINP = 0.001f;
  int stopAtRead = 0;  // the read of the stop check that says stop (0: never)
  int stopReads = 0;
  std::vector<Seen> trace;
  bool keepTables = true;
  std::function<float(const PTABLE&)> merit = [](const PTABLE&) { return 1.0f; };
  std::function<void(const NETSTATE&, const PTABLE&)> check;  // called at every evaluation
  CALCPARAMS calc;
  GridCorrelation correlate;

  void run(int NNET, const std::vector<PSET>& sets) {
    PARSET par;
    par.header = NNET;
    par.ITFIN = static_cast<int>(sets.size());
    for (int j = 1; j <= par.ITFIN; ++j) par.list(j) = sets[static_cast<size_t>(j - 1)];
    netSlots(par, net);
    const GridCost cost = [this](PTABLE& T) {
      if (check) check(net, T);
      Seen s;
      for (int k = 1; k <= MAXNET; ++k) s.IB[static_cast<size_t>(k - 1)] = net.IB(k);
      if (keepTables) s.T = T;
      trace.push_back(s);
      GridMerit m;
      m.EPSSP = merit(T);
      m.AMAX = 2 * m.EPSSP;
      m.AFON = 0.5f;
      return m;
    };
    const StopCheck stop = [this] { return ++stopReads == stopAtRead; };
    prot.open((dir / "p.res").string());
    GRIDFIT(net, YV, YVV, YVS, EPFINP, cost, stop, correlate, prot, console);
    prot.close();
  }

  std::vector<float> values(int row, int col) const {
    std::vector<float> v;
    for (const auto& s : trace) v.push_back(s.T(row, col));
    return v;
  }
  std::vector<std::string> protocol() const { return orvtest::readLines(dir / "p.res"); }
  int protocolCount(const std::string& line) const {
    int n = 0;
    for (const auto& l : protocol()) n += l == line;
    return n;
  }
  bool protocolHas(const std::string& line) const { return protocolCount(line) > 0; }
};

PSET set(int in1, int ip1, float sp1, int in2 = 0, int ip2 = 0, float f2 = 0) {
  PSET s;
  s.in1 = in1;
  s.ip1 = ip1;
  s.sp1 = sp1;
  s.in2 = in2;
  s.ip2 = ip2;
  s.f2 = f2;
  return s;
}

void expectValues(const std::vector<float>& got, const std::vector<float>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-5) << "evaluation " << i;
}

}  // namespace

// Four points with the spacing 1 lie at -1, 0, +1, +2; a best point on the
// upper edge (IB = 4) moves the next centre half a half-width (0.75) past
// it, and the next spacing is 0.7. The stop check at the ninth read (the
// first point of the third NET) ends the search with the best point so far.
// A window that follows the search reads the protocol file while it grows:
// at each evaluation the file on disk holds the merit line of the one before.
TEST(GridFit, EachPointsMeritLineReachesTheFileAtOnce) {
  Harness h;
  int n = 0, late = 0;
  h.check = [&](const NETSTATE&, const PTABLE&) {
    if (n > 0 && !orvtest::has(orvtest::readFile(h.dir / "p.res"), "merit of point " + std::to_string(n) + "\n")) ++late;
    h.prot.put("merit of point " + std::to_string(++n));
  };
  h.merit = [](const PTABLE& T) { return (T(1, 1) - 2) * (T(1, 1) - 2); };
  h.run(3, {{1, 1, 1.0f, 0, 0, 0}});
  EXPECT_GT(n, 6);
  EXPECT_EQ(late, 0);
}

TEST(GridFit, FourPointsAndAnUpperEdge) {
  Harness h;
  h.YV(1, 1) = 10;
  h.merit = [](const PTABLE& T) { return (T(1, 1) - 20) * (T(1, 1) - 20); };
  h.stopAtRead = 9;
  h.run(4, {set(1, 1, 1.0f)});
  expectValues(h.values(1, 1), {9, 10, 11, 12, 12.05f, 12.75f, 13.45f, 14.15f});
  EXPECT_EQ(h.net.NEVAL, 8);
  EXPECT_EQ(h.net.NETS, 3);
  EXPECT_TRUE(h.net.stopped);
  EXPECT_FLOAT_EQ(h.net.sp1(1), 0.7f * 0.7f);
  EXPECT_NEAR(h.YV(1, 1), 14.15f, 1e-5);
  EXPECT_NEAR(h.YVS(1, 1), 14.15f, 1e-5);
  EXPECT_NEAR(h.net.EPSN, 5.85f * 5.85f, 1e-3);
  EXPECT_NEAR(h.net.AMAXs, 2 * 5.85f * 5.85f, 2e-3);
  EXPECT_FLOAT_EQ(h.net.AFONs, 0.5f);
  EXPECT_EQ(h.net.IBs(1), 4);
  EXPECT_TRUE(h.protocolHas(" YV(in1(I),ip1(I)),sp,YVV(in1(I),ip1(I))= 12 0.75 12.75"));
  EXPECT_TRUE(h.protocolHas(" I,sp1(I)=   1 0.7"));
  EXPECT_TRUE(h.protocolHas("  end one NET;         EPSN= 64 IBs= 4"));
  EXPECT_TRUE(h.protocolHas("  EPSD = 0.9999360"));
}

// NNET 0 or less makes no search, whatever EPFINP says (a negative one would
// otherwise never end it); NNET 1 evaluates the centre in two NETs and keeps
// the spacing; JNET 0 does nothing at all.
TEST(GridFit, GridsOfNoPointAndOnePoint) {
  for (int NNET : {0, -2}) {
    for (float EPFINP : {0.001f, -1.0f}) {
      Harness h;
      h.EPFINP = EPFINP;
      h.YV(1, 1) = 3;
      h.run(NNET, {set(1, 1, 1.0f), set(2, 1, 1.0f)});
      EXPECT_TRUE(h.trace.empty());
      EXPECT_EQ(h.stopReads, 0);
      EXPECT_FLOAT_EQ(h.YV(1, 1), 3);
      EXPECT_FLOAT_EQ(h.YVS(1, 1), 3);
      EXPECT_EQ(h.protocol(), std::vector<std::string>{"  no grid search: the number of points in the NET is below 1"});
    }
  }

  Harness one;
  one.YV(1, 1) = 3;
  one.YV(2, 1) = 4;
  one.merit = [](const PTABLE& T) { return T(1, 1) + T(2, 1); };
  one.run(1, {set(1, 1, 1.0f), set(2, 1, 0.5f)});
  expectValues(one.values(1, 1), {3, 3});
  expectValues(one.values(2, 1), {4, 4});
  EXPECT_EQ(one.net.NETS, 2);
  EXPECT_FLOAT_EQ(one.net.sp1(1), 1.0f);
  EXPECT_FLOAT_EQ(one.net.sp1(2), 0.5f);
  EXPECT_TRUE(one.protocolHas("  EPSD small"));
  EXPECT_FALSE(one.net.stopped);

  Harness none;
  none.YV(1, 1) = 3;
  none.run(5, {});
  EXPECT_TRUE(none.trace.empty());
  EXPECT_TRUE(none.protocol().empty());
}

// Of equal merits the later point is the best: with a constant merit every
// point is accepted, the last combination of a NET is its best, and it lies on
// the upper edge of both grids; the second NET changes nothing and ends it.
TEST(GridFit, EqualMeritsTheLaterPointWins) {
  Harness h;
  h.YV(1, 1) = 1;
  h.YV(2, 1) = 2;
  h.run(3, {set(1, 1, 1.0f), set(2, 1, 1.0f)});
  ASSERT_EQ(h.trace.size(), 18u);
  EXPECT_EQ(h.protocolCount("                        E N D  !!!"), 2);
  EXPECT_EQ(h.trace[8].IB[0], 3);
  EXPECT_EQ(h.trace[8].IB[1], 3);
  // centre 1 -> best 2 -> moved by half a half-width (0.5) -> 2.5; last point 2.5 + 0.7
  EXPECT_FLOAT_EQ(h.trace[9].T(1, 1), 2.5f - 0.7f);
  EXPECT_NEAR(h.YV(1, 1), 3.2f, 1e-6);
  EXPECT_NEAR(h.YV(2, 1), 4.2f, 1e-6);
  EXPECT_EQ(h.net.IBs(1), 3);
  EXPECT_EQ(h.net.IBs(2), 3);
  EXPECT_EQ(h.protocolCount(" accept!   EPSN= 1      IBs: 3 3"), 2);
  EXPECT_TRUE(h.protocolHas("  EPSD small"));
}

// Merits above the start value of EPSN (1e6; a large weight power of the
// scale fit gives such merits) still find the best point: the first finite
// merit is the best so far, and the search goes on from there as usual.
TEST(GridFit, MeritsAboveTheStartValueFindTheBestPoint) {
  Harness h;
  h.YV(1, 1) = 5;
  h.merit = [](const PTABLE& T) { return 1.0e7f * (1.0f + (T(1, 1) - 6.0f) * (T(1, 1) - 6.0f)); };
  h.run(3, {set(1, 1, 1.0f)});
  ASSERT_GE(h.trace.size(), 6u);
  EXPECT_TRUE(h.protocolHas(" accept!   EPSN= 5e+07      IBs: 1"));
  EXPECT_NEAR(h.YV(1, 1), 6.0f, 0.05f);
  EXPECT_LT(h.net.EPSN, 1.01e7f);
  EXPECT_FALSE(h.net.notFinite);
}

// A best point inside slot 1's grid and on the lower edge of slot 2's: slot 1
// keeps its best value as the centre; slot 2 moves 0.3 of its half-width
// below its best value, and its tied cell f2 times as far.
TEST(GridFit, BestInsideOneGridAndOnTheLowerEdgeOfTheOther) {
  Harness h;
  h.merit = [](const PTABLE& T) { return (T(1, 1) - 0.2f) * (T(1, 1) - 0.2f) + (T(2, 1) + 5) * (T(2, 1) + 5); };
  h.stopAtRead = 11;
  h.run(3, {set(1, 1, 1.0f), set(2, 1, 1.0f, 3, 19, 2.0f)});
  ASSERT_EQ(h.trace.size(), 10u);
  EXPECT_TRUE(h.protocolHas("  end one NET;         EPSN= 16.04 IBs= 2 1"));
  // the tied cell at the points of slot 2: 0 + 2 * offset
  expectValues(h.values(3, 19), {-2, 0, 2, -2, 0, 2, -2, 0, 2, -4});
  // the first point of the next NET: each new centre minus 0.7 (0.7 * 2 for the tied cell)
  EXPECT_NEAR(h.trace[9].T(1, 1), 0 - 0.7f, 1e-6);
  EXPECT_NEAR(h.trace[9].T(2, 1), -1.3f - 0.7f, 1e-6);
  EXPECT_NEAR(h.trace[9].T(3, 19), -2.6f - 1.4f, 1e-6);
  EXPECT_TRUE(h.protocolHas(" YV(in1(I),ip1(I)),sp,YVV(in1(I),ip1(I))= -1 -0.3 -1.3"));
  EXPECT_TRUE(h.protocolHas(" YV(in2(I),ip2(I)),sp,YVV(in2(I),ip2(I))= -2 -0.6 -2.6"));
  EXPECT_FALSE(h.protocolHas(" YV(in1(I),ip1(I)),sp,YVV(in1(I),ip1(I))= 0 0 0"));
}

// The stop check comes before every evaluation: a stop at read k leaves k - 1
// evaluations, the best of them in YV (the table as read when there is none).
TEST(GridFit, StopCheckBeforeEveryPoint) {
  for (int k : {1, 2, 5, 9, 10, 11}) {
    Harness h;
    h.YV(1, 1) = 4;
    h.YV(2, 1) = 4;
    h.merit = [](const PTABLE& T) { return std::fabs(T(1, 1) - 3.9f) + std::fabs(T(2, 1) - 5.0f); };
    h.stopAtRead = k;
    h.run(3, {set(1, 1, 1.0f), set(2, 1, 1.0f)});
    SCOPED_TRACE("stop at read " + std::to_string(k));
    EXPECT_EQ(h.net.NEVAL, k - 1);
    EXPECT_EQ(h.stopReads, k);
    EXPECT_TRUE(h.net.stopped);
    int indexLines = 0;  // written before the stop check
    for (const auto& l : h.protocol()) indexLines += l.rfind(" IB1,IB2,IB3,", 0) == 0;
    EXPECT_EQ(indexLines, k);
    float best = 1e30f, bestX = 4, bestY = 4;
    for (const Seen& s : h.trace)
      if (h.merit(s.T) <= best) {
        best = h.merit(s.T);
        bestX = s.T(1, 1);
        bestY = s.T(2, 1);
      }
    EXPECT_FLOAT_EQ(h.YV(1, 1), bestX);
    EXPECT_FLOAT_EQ(h.YV(2, 1), bestY);
    EXPECT_FALSE(h.protocolHas("  EPSD small"));
  }
}

// A merit that is not finite (a trial the cost cannot evaluate) is never the
// best; when no point has a finite merit the table stays as read and the
// search ends after one NET.
TEST(GridFit, NonFiniteMeritsAreNeverTheBest) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  for (float bad : {inf, nan}) {
    Harness h;
    h.YV(1, 1) = 5;
    h.merit = [bad](const PTABLE& T) { return T(1, 1) == 4.0f ? 3.0f : bad; };
    h.EPFINP = 0.5f;
    h.run(3, {set(1, 1, 1.0f)});
    EXPECT_FLOAT_EQ(h.YV(1, 1), 4.0f);  // the next NET, centred at 3.7, found nothing better
    EXPECT_FLOAT_EQ(h.net.EPSN, 3.0f);

    // No finite merit in a NET: the search ends after it, saying so, even
    // where EPFINP < 0 would let only the stop check end it.
    for (float EPFINP : {0.001f, -1.0f}) {
      Harness all;
      all.YV(1, 1) = 5;
      all.EPFINP = EPFINP;
      all.stopAtRead = 100;  // a search that went on would be stopped here
      all.merit = [bad](const PTABLE&) { return bad; };
      all.run(3, {set(1, 1, 1.0f)});
      EXPECT_EQ(all.trace.size(), 3u);
      EXPECT_FLOAT_EQ(all.YV(1, 1), 5);
      EXPECT_FLOAT_EQ(all.net.EPSN, NET_START_MERIT);
      EXPECT_EQ(all.net.IBs(1), 0);
      EXPECT_TRUE(all.net.notFinite);
      EXPECT_FALSE(all.net.stopped);
      EXPECT_TRUE(all.protocolHas(GRID_NOT_FINITE));
      EXPECT_TRUE(orvtest::has(all.console.str(), std::string(GRID_NOT_FINITE) + "\n"));
    }
  }
}

// A NET that starts from a best merit of 0 ends the search after it, even
// with a negative EPFINP; otherwise a negative EPFINP lets only the stop
// check end the search.
TEST(GridFit, HowTheSearchEnds) {
  for (float EPFINP : {0.001f, -1.0f}) {
    Harness h;
    h.EPFINP = EPFINP;
    h.merit = [](const PTABLE& T) { return std::fabs(T(1, 1)); };
    h.run(3, {set(1, 1, 1.0f)});
    EXPECT_EQ(h.net.NETS, 2);
    EXPECT_EQ(h.trace.size(), 6u);
    EXPECT_FLOAT_EQ(h.net.EPSD, 0);
    EXPECT_TRUE(h.protocolHas("  EPSD = 0.0000000"));
    EXPECT_TRUE(h.protocolHas("  EPSD small"));
    EXPECT_FALSE(h.net.stopped);
  }
  Harness h;
  h.EPFINP = -1;
  h.stopAtRead = 30;
  h.run(2, {set(1, 1, 1.0f)});
  EXPECT_EQ(h.net.NEVAL, 29);
  EXPECT_EQ(h.net.NETS, 15);
  EXPECT_TRUE(h.net.stopped);
  EXPECT_FALSE(h.protocolHas("  EPSD small"));
}

// Correlations follow every slot in use (1, 2 and 10 are tried) as a stepwise
// step of the size of the point's offset, taken from the centre, does:
// partner (K, 1) of cell (r, 1) with centre c, offset o and centre value p:
//   manner 1: c + o   2: p + o   3: p (1 + o/c)   4: p (c + o)/c
// (manner 4 at offset 0 is skipped, which leaves the partner at p, not at the
// previous point's value). The other slots vary cells of column 2.
TEST(GridFit, CorrelationsFollowThePointLikeAStepwiseStep) {
  for (int slot : {1, 2, 10}) {
    for (int manner = 1; manner <= 4; ++manner) {
      SCOPED_TRACE("slot " + std::to_string(slot) + " manner " + std::to_string(manner));
      Harness h;
      h.keepTables = false;
      h.calc.IFC = 1;
      h.calc.ICORR(1) = 1;
      h.calc.IMAN(1) = static_cast<short>(manner);
      h.correlate = gridCorrelationOf(h.calc, NNN, 1, h.prot);
      const auto stepwise = correlationOf(h.calc, NNN, 1, h.prot);
      const int row = 5;
      const float c = 2.0f, sp = 0.5f;
      for (int K = 1; K <= NNN; ++K) {
        h.YV(K, 1) = 1.0f + static_cast<float>(K);
        h.YV(K, 2) = 10.0f * static_cast<float>(K);
      }
      h.YV(row, 1) = c;
      const PTABLE centre = h.YV;
      std::vector<PSET> sets;
      const int JNET = slot == 10 ? 10 : 2;
      for (int k = 1, other = 1; k <= JNET; ++k) sets.push_back(k == slot ? set(row, 1, sp) : set(other++, 2, 1.0f));
      h.stopAtRead = 10;  // nine points: slot 10 runs three times through its grid
      int checked = 0;
      h.check = [&](const NETSTATE& net, const PTABLE& T) {
        const float o = static_cast<float>(net.IB(slot) - 2) * sp;
        EXPECT_FLOAT_EQ(T(row, 1), c + o);
        PTABLE step = centre;
        step(row, 1) = c + o;
        stepwise(row, 1, o, c, step);
        for (int K = 1; K <= NNN; ++K) {
          if (K == row) continue;
          const float p = centre(K, 1);
          float want = p;
          switch (manner) {
            case 1: want = c + o; break;
            case 2: want = p + o; break;
            case 3: want = p * (1 + o / c); break;
            case 4: want = p * (c + o) / c; break;
          }
          EXPECT_NEAR(T(K, 1), want, 1e-5) << "partner " << K << " offset " << o;
          EXPECT_EQ(T(K, 1), step(K, 1)) << "partner " << K << " offset " << o;
        }
        // the cells of the other slots hold their own points
        for (int k = 1; k <= net.JNET; ++k) {
          if (k == slot) continue;
          const int r = net.in1(k);
          EXPECT_FLOAT_EQ(T(r, 2), centre(r, 2) + static_cast<float>(net.IB(k) - 2)) << "slot " << k;
        }
        ++checked;
      };
      h.run(3, sets);
      EXPECT_EQ(checked, 9);
    }
  }
}

// The centre move between NETs is a step too: the partners follow it, so a
// manner-2 partner keeps its distance to the cell in the next NET.
TEST(GridFit, PartnersFollowTheCentreMove) {
  Harness h;
  h.calc.IFC = 1;
  h.calc.ICORR(1) = 1;
  h.calc.IMAN(1) = 2;
  h.correlate = gridCorrelationOf(h.calc, 3, 1, h.prot);
  h.YV(1, 1) = 2;
  h.YV(2, 1) = 7;
  h.YV(3, 1) = 9;
  h.merit = [](const PTABLE& T) { return std::fabs(T(1, 1) - 10); };
  h.stopAtRead = 5;
  h.run(3, {set(1, 1, 1.0f)});
  ASSERT_EQ(h.trace.size(), 4u);
  // NET 1: best at +1 (upper edge), centre 3 + 0.5; NET 2 starts at 3.5 - 0.7
  EXPECT_FLOAT_EQ(h.trace[3].T(1, 1), 2.8f);
  EXPECT_FLOAT_EQ(h.trace[3].T(2, 1) - h.trace[3].T(1, 1), 5);
  EXPECT_FLOAT_EQ(h.trace[3].T(3, 1) - h.trace[3].T(1, 1), 7);
}

// The protocol and the console of a small search, line by line: one slot of
// two points with a tied cell, a best point on the upper edge, the new NET,
// and a stop before its first evaluation.
TEST(GridFit, ProtocolAndConsoleLines) {
  Harness h;
  h.YV(1, 1) = 5;
  h.YV(2, 1) = 3;
  h.merit = [](const PTABLE& T) { return (T(1, 1) - 7) * (T(1, 1) - 7); };
  h.stopAtRead = 3;
  h.run(2, {set(1, 1, 1.0f, 2, 1, 2.0f)});
  const std::vector<std::string> idx1 = {" IB1,IB2,IB3,IB4,IB5,IB6,IB7,IB8,IB9,IB10=   1   1   1   1   1   1   1   1   1   1"};
  const std::vector<std::string> want = {
      "",
      " START NET !",
      "",
      " IB1= 1",
      " YV(in1(1),ip1(1)),sp= 5 0",
      " YVV(in1(1),ip1(1))= 5",
      " YV(in2(1),ip2(1)),sp= 3 0",
      " YVV(in2(1),ip2(1))= 3",
      "     IB2= 1",
      "         IB3= 1",
      "",
      " IB1,IB2,IB3,IB4,IB5,IB6,IB7,IB8,IB9,IB10=   1   1   1   1   1   1   1   1   1   1",
      " accept!   EPSN= 4      IBs: 1",
      " IB1= 2",
      " YV(in1(1),ip1(1)),sp= 5 1",
      " YVV(in1(1),ip1(1))= 6",
      " YV(in2(1),ip2(1)),sp= 3 1",
      " YVV(in2(1),ip2(1))= 5",
      "     IB2= 1",
      "         IB3= 1",
      "",
      " IB1,IB2,IB3,IB4,IB5,IB6,IB7,IB8,IB9,IB10=   2   1   1   1   1   1   1   1   1   1",
      " accept!   EPSN= 1      IBs: 2",
      "                        E N D  !!!",
      "  end one NET;         EPSN= 1 IBs= 2",
      "",
      " AMAXs,AFONs=   2.00000  0.50000",
      "",
      "",
      "  EPSD = 0.9999990",
      "",
      "",
      "  new NET !",
      "",
      " YV(in1(I),ip1(I)),sp,YVV(in1(I),ip1(I))= 6 0.25 6.25",
      " YV(in2(I),ip2(I)),sp,YVV(in2(I),ip2(I))= 5 0.5 5.5",
      " I,sp1(I)=   1 0.7",
      "",
      "",
      "",
      " IB1= 1",
      " YV(in1(1),ip1(1)),sp= 6.25 0",
      " YVV(in1(1),ip1(1))= 6.25",
      " YV(in2(1),ip2(1)),sp= 5.5 0",
      " YVV(in2(1),ip2(1))= 5.5",
      "     IB2= 1",
      "         IB3= 1",
      "",
      " IB1,IB2,IB3,IB4,IB5,IB6,IB7,IB8,IB9,IB10=   1   1   1   1   1   1   1   1   1   1",
  };
  EXPECT_EQ(h.protocol(), want);
  EXPECT_EQ(h.console.str(),
            " IB1= 1\n     IB2= 1\n         IB3= 1\n"
            " IB1= 2\n     IB2= 1\n         IB3= 1\n"
            "  EPSN= 1 IBs= 2 1 1\n"
            "\n  new NET !\n\n"
            " IB1= 1\n     IB2= 1\n         IB3= 1\n");
  EXPECT_FLOAT_EQ(h.YV(1, 1), 6);
  EXPECT_FLOAT_EQ(h.YV(2, 1), 5);
}
