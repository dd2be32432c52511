// The stepwise fit driver with an injected evaluation pass: the merit is a
// function of the working table, the stop file a list of values, and every
// pass records what it saw, so the trace of steps can be checked against a
// hand computation.
#include "engines/common/stepfit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "support/test_support.h"

using namespace orv;

namespace {

constexpr int NNN = 5;

// What one pass saw.
struct Seen {
  int JREP;
  int Jcalc;
  int ip1;
  float x;   // the varied cell of the test, YV(1,1) unless cell() says otherwise
  PTABLE YV;
};

struct Harness {
  orvtest::TempDir dir;
  PTABLE YV{}, YVS{};
  PARSET par;
  STEPSTATE st;
  StepFit fit;
  Protocol prot;
  std::ostringstream console;
  std::vector<int> stops;  // successive values of the stop file; 1 after them
  size_t stopReads = 0;
  std::vector<Seen> trace;
  std::function<float(const PTABLE&)> merit = [](const PTABLE&) { return 1.0f; };
  int row = 1, col = 1;  // the cell recorded as x
  int keepBestCalls = 0;
  CALCPARAMS calc;

  Harness() {
    fit.NNN = NNN;
    fit.endThreshold = 0.01f;
    fit.pass = [this](const STEPSTATE& s, const PARSET& p) {
      trace.push_back({s.JREP, p.header, p.set.ip1, YV(row, col), YV});
      PassMerits m;
      if (p.header == 0) {
        m.calculated = false;
        return m;
      }
      m.EPSSS = merit(YV);
      m.EPSSP = 2 * m.EPSSS;
      m.EPSSD = 3 * m.EPSSS;
      return m;
    };
    fit.keepBest = [this] { ++keepBestCalls; };
    fit.stop = [this] { return stopReads < stops.size() ? stops[stopReads++] : 1; };
  }

  // Runs the driver over a list whose first line is jcalc and whose sets are
  // the given lines; the end marker is appended unless `ending` replaces it.
  // With `checked` false the first line is read without the check of the
  // whole list that RDJCALC makes, as if the list changed after the start.
  void run(const std::vector<std::string>& sets, int jcalc = 1, const std::string& ending = "0 0 0 0 0 0\n",
           bool checked = true) {
    std::string text = std::to_string(jcalc) + "   Jcalc\n";
    for (const auto& s : sets) text += s + "\n";
    text += ending;
    orvtest::writeFile(dir / "NEXT.INP", text);
    prot.open((dir / "p.res").string());
    orvtest::CwdGuard cwd(dir.path());  // the list is NEXT.INP of the working directory
    NextList list;
    if (checked) RDJCALC(list, par, 0, prot);
    else list.file().read("Jcalc", par.header);
    STEPFIT(YV, YVS, par, list, st, fit, prot, console);
    prot.close();
  }

  std::vector<float> xs() const {
    std::vector<float> v;
    for (const auto& s : trace) v.push_back(s.x);
    return v;
  }
  std::vector<int> jreps() const {
    std::vector<int> v;
    for (const auto& s : trace) v.push_back(s.JREP);
    return v;
  }
  std::vector<std::string> protocol() const { return orvtest::readLines(dir / "p.res"); }
  bool protocolHas(const std::string& line) const {
    for (const auto& l : protocol())
      if (l == line) return true;
    return false;
  }
  int protocolCount(const std::string& line) const {
    int n = 0;
    for (const auto& l : protocol()) n += l == line;
    return n;
  }
};

float parabola(const PTABLE& T) {
  const float d = T(1, 1) - 2.0f;
  return d * d + 1.0f;
}

void expectTrace(const std::vector<float>& got, const std::vector<float>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], 2e-5) << "pass " << i;
}

}  // namespace

// (x-2)^2 + 1 from x = 0 with step 1: 1 and 2 are kept, 3 is worse, and from
// then on every trial around 2 is worse, so the step turns and shrinks by 0.7
// until the relative change of the merit falls below 0.01; the set's last
// variation was worse, so one pass evaluates the best table.
// A window that follows the fit reads the protocol file while it grows: at
// each pass the file on disk holds the merit line of the one before.
TEST(StepFit, EachPassesMeritLineReachesTheFileAtOnce) {
  Harness h;
  int n = 0, late = 0;
  h.merit = [&](const PTABLE& T) {
    if (n > 0 && !orvtest::has(orvtest::readFile(h.dir / "p.res"), "merit of pass " + std::to_string(n) + "\n"))
      ++late;
    h.prot.put("merit of pass " + std::to_string(++n));
    return parabola(T);
  };
  h.run({"1 1 1.0 0 0 0"});
  EXPECT_GT(n, 5);
  EXPECT_EQ(late, 0);
}

TEST(StepFit, StepTraceOnAParabola) {
  Harness h;
  h.merit = parabola;
  h.run({"1 1 1.0 0 0 0"});

  expectTrace(h.xs(), {0, 1, 2, 3, 1.3f, 2.49f, 1.657f, 2.2401f, 1.83193f, 2.117649f, 1.9176457f, 2});
  EXPECT_EQ(h.jreps(), (std::vector<int>{0, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 1}));
  EXPECT_EQ(h.trace.back().ip1, 1);
  EXPECT_FLOAT_EQ(h.YV(1, 1), 2.0f);
  EXPECT_FLOAT_EQ(h.st.EPSN, 1.0f);
  EXPECT_FLOAT_EQ(h.st.bestEPSSP, 2.0f);
  EXPECT_FLOAT_EQ(h.st.bestEPSSD, 3.0f);
  EXPECT_EQ(h.st.accepted, 0);
  EXPECT_NEAR(h.par.set.sp1, 0.0576480f, 1e-6);
  EXPECT_EQ(h.keepBestCalls, 3);  // the first pass, x = 1, x = 2
  EXPECT_FALSE(h.st.stopped);

  EXPECT_EQ(h.console.str(), "*\n  EPSN= 5.0000000\n  next parameter  1  1  0  0\n***********\n");

  const auto p = h.protocol();
  const std::vector<std::string> firstVariation = {
      "", "   next variation", " YV1,sp1,YVnew    0.00000    1.00000    1.00000", "  EPSD =-1.5000000",
      " accept ! EPSN=EPSSS"};
  auto at = std::search(p.begin(), p.end(), firstVariation.begin(), firstVariation.end());
  EXPECT_NE(at, p.end());
  const std::vector<std::string> ending = {" return ! YV=YVS, sp1=-.7*sp1 or .5*sp1",
                                           "  EPSD small",
                                           "",
                                           "",
                                           "  repeat the count with the best parameters,JREP=1"};
  at = std::search(p.begin(), p.end(), ending.begin(), ending.end());
  EXPECT_NE(at, p.end());
  EXPECT_EQ(p.back(), "                        E N D  !!!");
  EXPECT_TRUE(h.protocolHas(" YV1,sp1,YVnew    2.00000   -0.70000    1.30000"));
}

// A worse trial of exactly 0 halves the step without turning it; any other
// worse trial turns it and takes 0.7 of it.
TEST(StepFit, ATriedZeroHalvesTheStep) {
  Harness h;
  h.merit = parabola;
  h.YV(1, 1) = 1;
  h.fit.ISTOP = 5;  // three variations
  h.run({"1 1 -1.0 0 0 0"});
  // 0 is worse: step -0.5; 0.5 is worse: step 0.35; 1.35 is kept.
  expectTrace(h.xs(), {1, 0, 0.5f, 1.35f});
  EXPECT_NEAR(h.par.set.sp1, 0.35f, 1e-7);
  EXPECT_FLOAT_EQ(h.YV(1, 1), 1.35f);
  EXPECT_TRUE(h.protocolHas("  JREP=ISTOP"));
  EXPECT_TRUE(h.protocolHas("  no step! new parameter"));
}

// A tie keeps the change; the relative change is then 0 and the set ends at
// once, with no pass of the best table after it.
TEST(StepFit, ATieIsKept) {
  Harness h;
  h.YV(1, 1) = 7;
  h.run({"1 1 0.25 0 0 0"});
  expectTrace(h.xs(), {7, 7.25f});
  EXPECT_FLOAT_EQ(h.YV(1, 1), 7.25f);
  EXPECT_FLOAT_EQ(h.YVS(1, 1), 7.25f);
  EXPECT_EQ(h.st.accepted, 1);
  EXPECT_TRUE(h.protocolHas("  EPSD small"));
  EXPECT_TRUE(h.protocolHas("  no step! new parameter"));
}

// ISTOP = 3: one variation per set, whatever the merit does; a worse one is
// followed by the pass of the best table, a kept one by the next set.
TEST(StepFit, IstopThreeGivesOneVariationPerSet) {
  Harness h;
  h.merit = [](const PTABLE& T) { return 100.0f + T(1, 1) - 10.0f * T(2, 1); };
  h.fit.ISTOP = 3;
  h.fit.endThreshold = 0;
  h.row = 1;
  h.run({"1 1 1.0 0 0 0", "2 1 1.0 0 0 0", "2 1 -1.0 0 0 0"});
  // set 1 worse -> best pass; set 2 kept; set 3 worse -> best pass
  EXPECT_EQ(h.jreps(), (std::vector<int>{0, 3, 1, 3, 3, 1}));
  EXPECT_FLOAT_EQ(h.YV(1, 1), 0);
  EXPECT_FLOAT_EQ(h.YV(2, 1), 1);
  EXPECT_EQ(h.protocolCount("  JREP=ISTOP"), 3);
  EXPECT_EQ(h.protocolCount("  repeat the count with the best parameters,JREP=1"), 2);
}

// A stepped value that crosses 0 is mirrored back, except in the rows of the
// isomer shift (NNN+4) and the quadrupole parameter (NNN+5); a 0 on either
// side changes nothing. The tied cell follows the same rule in its own row.
TEST(StepFit, SignMirrorRule) {
  struct Case {
    int row;
    float old, step, stored;
  };
  const Case cases[] = {
      {1, 10, -15, 5},           // thickness 10 - 15 = -5 is stored as 5
      {NNN + 4, 1, -3, -2},      // isomer shift may go negative
      {NNN + 5, 1, -3, -2},      // quadrupole parameter too
      {NNN + 5, -1, 3, 2},
      {NNN + 2, 1, -3, 2},       // hyperfine field is mirrored
      {NNN + 6, -2, 3, -1},      // a negative value is kept negative
      {1, 0, -3, -3},            // from 0 nothing is mirrored
      {1, 3, -3, 0},             // to 0 neither
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("row " + std::to_string(c.row) + " old " + std::to_string(c.old));
    Harness h;
    h.fit.ISTOP = 3;
    h.row = c.row;
    h.YV(c.row, 2) = c.old;
    h.col = 2;
    h.merit = [](const PTABLE& T) { return T(NNN + 7, 1); };  // constant: the change is kept
    h.run({std::to_string(c.row) + " 2 " + std::to_string(c.step) + " 0 0 0"});
    ASSERT_EQ(h.trace.size(), 2u);
    EXPECT_FLOAT_EQ(h.trace[1].x, c.stored);
  }
  // The tied cell (row 3) is mirrored in its own row; the isomer-shift row is not.
  Harness h;
  h.fit.ISTOP = 3;
  h.YV(1, 1) = 10;
  h.YV(3, 1) = 2;
  h.YV(NNN + 4, 1) = 0.5f;
  h.run({"1 1 -6.0 3 1 1.0", "1 1 -1.0 " + std::to_string(NNN + 4) + " 1 1.0"});
  ASSERT_EQ(h.trace.size(), 3u);
  EXPECT_FLOAT_EQ(h.trace[1].YV(1, 1), 4);
  EXPECT_FLOAT_EQ(h.trace[1].YV(3, 1), 4);  // 2 - 6 = -4 mirrored
  EXPECT_FLOAT_EQ(h.trace[2].YV(1, 1), 3);
  EXPECT_FLOAT_EQ(h.trace[2].YV(NNN + 4, 1), -0.5f);
}

// A negative in2 ties its row with the factor -1 whatever f2 says, ip2 = 0
// puts the tied cell in the varied column, and a positive in2 moves its cell
// by f2 times the step. Protocol: a YV2 line with old value, step and result.
TEST(StepFit, TiedCells) {
  Harness h;
  h.fit.ISTOP = 3;
  h.YV(1, 4) = 0.5f;
  h.YV(3, 4) = 0.8f;
  h.YV(2, 4) = 0.1f;
  h.run({"1 4 0.1 -3 0 0.5", "1 4 0.2 2 0 0.5"});
  ASSERT_EQ(h.trace.size(), 3u);
  EXPECT_FLOAT_EQ(h.trace[1].YV(1, 4), 0.6f);
  EXPECT_FLOAT_EQ(h.trace[1].YV(3, 4), 0.7f);
  EXPECT_FLOAT_EQ(h.trace[2].YV(1, 4), 0.8f);
  EXPECT_FLOAT_EQ(h.trace[2].YV(2, 4), 0.2f);
  EXPECT_FLOAT_EQ(h.trace[2].YV(3, 4), 0.7f);
  EXPECT_TRUE(h.protocolHas(" YV2,sp1,YVnew    0.80000   -0.10000    0.70000"));
  EXPECT_TRUE(h.protocolHas(" YV2,sp1,YVnew    0.10000    0.10000    0.20000"));
  // The console shows the indices as read.
  EXPECT_NE(h.console.str().find("  next parameter  1  4 -3  0\n"), std::string::npos);
}

// The stop file is read before every set and every variation; 0 at the first
// check ends the fit after the first pass, before a set is read.
TEST(StepFit, StopBeforeTheFirstSetEndsAfterTheFirstPass) {
  Harness h;
  h.merit = parabola;
  h.stops = {0};
  h.run({"1 1 1.0 0 0 0"});
  EXPECT_EQ(h.jreps(), std::vector<int>{0});
  EXPECT_TRUE(h.st.stopped);
  EXPECT_FALSE(h.protocolHas("  new parameter test "));
  EXPECT_EQ(h.console.str(), "*\n");
}

TEST(StepFit, EndMarkerFirstGivesOnePass) {
  Harness h;
  h.merit = parabola;
  h.YV(1, 1) = 4;
  h.run({});
  EXPECT_EQ(h.jreps(), std::vector<int>{0});
  EXPECT_FALSE(h.st.stopped);
  EXPECT_FLOAT_EQ(h.YV(1, 1), 4);
  EXPECT_FLOAT_EQ(h.st.EPSN, 5);
  EXPECT_EQ(h.keepBestCalls, 1);
}

// A stop between variations: when the last variation was rejected, YV holds
// the best table but the last pass evaluated the trial, so one more pass
// evaluates the best table; after a kept variation none is needed.
TEST(StepFit, StopBetweenVariations) {
  struct Case {
    const char* set;
    std::vector<int> stops;  // before the set, before variation 1, 2, ...
    std::vector<float> xs;
    std::vector<int> jreps;
  };
  const Case cases[] = {
      // 1 kept, 2 kept, 3 rejected, stop before the fourth variation
      {"1 1 1.0 0 0 0", {1, 1, 1, 1, 0}, {0, 1, 2, 3, 2}, {0, 3, 4, 5, 1}},
      // 1 kept, stop before the second variation: the last pass was of YV
      {"1 1 1.0 0 0 0", {1, 1, 0}, {0, 1}, {0, 3}},
      // stop before the first variation of the set
      {"1 1 1.0 0 0 0", {1, 0}, {0}, {0}},
  };
  for (const Case& c : cases) {
    Harness h;
    h.merit = parabola;
    h.stops = c.stops;
    h.run({c.set});
    expectTrace(h.xs(), c.xs);
    EXPECT_EQ(h.jreps(), c.jreps);
    EXPECT_TRUE(h.st.stopped);
    EXPECT_FLOAT_EQ(h.YV(1, 1), c.xs.back());
  }
}

// The check mode: every pass runs with JREP = 1, each set's step is applied
// once and the steps accumulate; no "*" on the console; with Jcalc = 0 the
// first pass builds the model only. Every calculating pass stands as the
// result, so its merits are those of the last pass.
TEST(StepFit, CheckModeAppliesEachStepOnce) {
  Harness h;
  h.merit = parabola;
  h.fit.checkMode = true;
  h.run({"1 1 1.0 0 0 0", "1 1 5.0 0 0 0", "1 1 -0.5 0 0 0"}, 0);
  expectTrace(h.xs(), {0, 1, 6, 5.5f});
  EXPECT_EQ(h.jreps(), (std::vector<int>{1, 1, 1, 1}));
  EXPECT_EQ(h.trace[0].Jcalc, 0);
  EXPECT_EQ(h.trace[1].Jcalc, 1);
  EXPECT_FLOAT_EQ(h.YV(1, 1), 5.5f);
  EXPECT_FLOAT_EQ(h.st.EPSN, parabola(h.YV));
  EXPECT_EQ(h.keepBestCalls, 3);
  EXPECT_EQ(h.console.str().find('*'), std::string::npos);
  EXPECT_EQ(h.console.str().substr(0, 19), "\n  EPSN= 0.0000000\n");
}

// With Jcalc = 0 outside the check mode the first pass builds the model only;
// the fit then evaluates the unchanged table before its first step, so that a
// rejected trial restores the table as read, not an empty one.
TEST(StepFit, ModelOnlyFirstPassGetsAReferenceBeforeTheFirstStep) {
  Harness h;
  h.merit = parabola;
  h.YV(1, 1) = 2;
  h.YV(2, 1) = 33;
  h.fit.ISTOP = 3;
  h.run({"1 1 1.0 0 0 0"}, 0);
  expectTrace(h.xs(), {2, 2, 3, 2});
  EXPECT_EQ(h.jreps(), (std::vector<int>{0, 0, 3, 1}));
  EXPECT_EQ(h.trace[0].Jcalc, 0);
  EXPECT_EQ(h.trace[1].Jcalc, 1);
  EXPECT_FLOAT_EQ(h.YV(1, 1), 2);
  EXPECT_FLOAT_EQ(h.YV(2, 1), 33);
  EXPECT_FLOAT_EQ(h.st.EPSN, 1);
}

// A merit that is not finite is worse than any finite merit, and its
// undefined relative change does not end the set.
TEST(StepFit, NonFiniteMeritIsWorse) {
  for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
    Harness h;
    h.merit = [bad](const PTABLE& T) { return T(1, 1) > 0.5f ? bad : parabola(T); };
    h.YV(1, 1) = 0;
    h.fit.ISTOP = 5;
    h.run({"1 1 1.0 0 0 0"});
    // 1 is rejected (step -0.7), -0.7 (from 0: not mirrored) is rejected
    // (step 0.49), 0.49 is kept
    expectTrace(h.xs(), {0, 1, -0.7f, 0.49f});
    EXPECT_FLOAT_EQ(h.YV(1, 1), 0.49f);
    EXPECT_TRUE(std::isfinite(h.st.EPSN));
  }
  // A non-finite first pass is beaten by any finite trial.
  Harness h;
  h.merit = [](const PTABLE& T) { return T(1, 1) == 0 ? std::numeric_limits<float>::quiet_NaN() : 3.0f; };
  h.fit.ISTOP = 3;
  h.run({"1 1 1.0 0 0 0"});
  EXPECT_FLOAT_EQ(h.YV(1, 1), 1);
  EXPECT_FLOAT_EQ(h.st.EPSN, 3);
}

// Neither the table as read nor its step has a finite merit: each set ends
// after its one step and the pass with the best table, with a line on both
// outputs, instead of running to its variation limit. A finite step found
// later still counts.
TEST(StepFit, SetsWithoutAFiniteMeritEndAfterOneStep) {
  const float inf = std::numeric_limits<float>::infinity();
  Harness h;
  h.merit = [inf](const PTABLE& T) { return T(2, 1) > 0.5f ? parabola(T) : inf; };
  h.fit.ISTOP = 0;  // no variation limit but MAXVARIATIONS
  h.run({"1 1 1.0 0 0 0", "2 1 1.0 0 0 0"});
  // The first pass; set 1: its step and the pass with the best table; set 2:
  // a finite step, kept, and a second that ties (EPSD 0: the set ends).
  EXPECT_EQ(h.jreps(), (std::vector<int>{0, 3, 1, 3, 4}));
  EXPECT_EQ(h.protocolCount(STEP_NOT_FINITE), 1);
  EXPECT_TRUE(orvtest::has(h.console.str(), std::string(STEP_NOT_FINITE) + "\n"));
  EXPECT_TRUE(h.st.notFinite);
  EXPECT_TRUE(std::isfinite(h.st.EPSN));
  EXPECT_FLOAT_EQ(h.YV(2, 1), 2.0f);  // the second step ties and is kept

  Harness none;
  none.merit = [inf](const PTABLE&) { return inf; };
  none.fit.ISTOP = 0;
  none.run({"1 1 1.0 0 0 0", "2 1 1.0 0 0 0"});
  EXPECT_EQ(none.trace.size(), 5u);  // the first pass, then a step and a best pass per set
  EXPECT_EQ(none.protocolCount(STEP_NOT_FINITE), 2);
  EXPECT_FALSE(std::isfinite(none.st.EPSN));
}

// A pass whose conversion overflows writes values that are not finite back
// into the table (as a density normalisation whose area sums overflow does)
// and computes no finite merit. When that pass is to be kept (the first
// pass), the fit ends on it: a fit continued from that table would compute
// another model (the conversion takes such a density for 0, with a finite
// merit that would pass for a fit). A step that does the same is rejected and
// undone as any worse step; the fit goes on from the restored table.
TEST(StepFit, APassThatLeavesValuesThatAreNotFiniteIsNotFittedFrom) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  auto overflowing = [nan](Harness& h) {
    h.fit.pass = [&h, nan, inner = h.fit.pass](const STEPSTATE& s, const PARSET& p) {
      const PassMerits m = inner(s, p);
      if (h.YV(2, 1) > 1e30f) h.YV(2, 1) = nan;  // the write-back of the conversion
      return m;
    };
    // The conversion's reading of such a table: no density, a finite merit.
    h.merit = [nan](const PTABLE& T) {
      if (std::isnan(T(2, 1))) return 0.5f;
      return T(2, 1) > 1e30f ? nan : parabola(T);
    };
  };
  {
    Harness h;
    overflowing(h);
    h.YV(2, 1) = 3e38f;
    h.run({"1 1 1.0 0 0 0"});
    EXPECT_EQ(h.jreps(), (std::vector<int>{0}));
    EXPECT_TRUE(h.st.tableNotFinite);
    EXPECT_TRUE(std::isnan(h.st.EPSN));
    EXPECT_EQ(h.protocolCount(TABLE_NOT_FINITE), 1);
    EXPECT_TRUE(orvtest::has(h.console.str(), std::string(TABLE_NOT_FINITE) + "\n"));
  }
  {
    // The same with Jcalc = 0: the pass that builds the model only leaves
    // such values too; the table as read comes back, and its calculation
    // before the first step is the pass the fit ends on.
    Harness h;
    overflowing(h);
    h.YV(2, 1) = 3e38f;
    h.run({"1 1 1.0 0 0 0"}, 0);
    EXPECT_EQ(h.jreps(), (std::vector<int>{0, 0}));
    EXPECT_GT(h.trace[1].YV(2, 1), 1e30f);
    EXPECT_TRUE(h.st.tableNotFinite);
    EXPECT_TRUE(std::isnan(h.st.EPSN));
  }
  {
    // A step of the density to 3e38 from 1: rejected, the table restored.
    Harness h;
    overflowing(h);
    h.YV(2, 1) = 1;
    h.fit.ISTOP = 4;
    h.run({"2 1 3e38 0 0 0"});
    EXPECT_FALSE(h.st.tableNotFinite);
    EXPECT_EQ(h.protocolCount(TABLE_NOT_FINITE), 0);
    ASSERT_GE(h.trace.size(), 3u);
    EXPECT_GT(h.trace[1].YV(2, 1), 1e30f);
    EXPECT_FLOAT_EQ(h.YV(2, 1), 1.0f);
    EXPECT_FLOAT_EQ(h.st.EPSN, parabola(h.YV));
  }
}

// A variation pass with the merit 0 cannot be improved on: the set ends.
TEST(StepFit, ZeroMeritEndsTheSet) {
  Harness h;
  h.merit = [](const PTABLE& T) { return (T(1, 1) - 2) * (T(1, 1) - 2); };
  h.run({"1 1 2.0 0 0 0"});
  expectTrace(h.xs(), {0, 2});
  EXPECT_FLOAT_EQ(h.st.EPSD, 0);
  EXPECT_TRUE(h.protocolHas("  EPSD small"));
  EXPECT_TRUE(h.protocolHas("  no step! new parameter"));
}

// A merit that keeps changing by more than the threshold ends its set after
// 1000 variations with one protocol line.
TEST(StepFit, ASetEndsAfterAThousandVariations) {
  Harness h;
  int calls = 0;
  h.merit = [&calls](const PTABLE&) { return 1.0e6f - static_cast<float>(calls++); };
  h.fit.endThreshold = 1e-8f;
  // go on until the second set's second variation
  h.stops.assign(1 + MAXVARIATIONS + 2, 1);
  h.stops.push_back(0);
  h.run({"1 1 1.0 0 0 0", "2 1 1.0 0 0 0"});
  ASSERT_EQ(h.trace.size(), 1u + MAXVARIATIONS + 1u);
  EXPECT_EQ(h.trace[MAXVARIATIONS].JREP, MAXVARIATIONS + 2);
  EXPECT_EQ(h.trace.back().JREP, 3);  // the next set has started
  EXPECT_EQ(h.protocolCount("  the merit still changes after 1000 variations: next parameter"), 1);
}

// The spectra programs evaluate the best table after every finished set, and
// write EPSSS with EPSD.
TEST(StepFit, SpectraVariant) {
  Harness h;
  h.merit = parabola;
  h.fit.variant = STEP_SPECTRA;
  h.fit.ISTOP = 4;
  h.run({"1 1 1.0 0 0 0"});
  EXPECT_EQ(h.jreps(), (std::vector<int>{0, 3, 4, 1}));
  EXPECT_TRUE(h.protocolHas("                            EPSSS,EPSD =  2.00000000 -1.50000000"));
  EXPECT_FALSE(h.protocolHas("  no step! new parameter"));
  const auto p = h.protocol();
  const std::vector<std::string> ending = {"  JREP=ISTOP", "  repeat the count with the best parameters,JREP=1"};
  EXPECT_NE(std::search(p.begin(), p.end(), ending.begin(), ending.end()), p.end());
}

// The X-ray variant reads the stop file before every set and the end marker
// only, never between variations; its check mode counts the passes as a fit
// does (0 for the first, 3 for each step).
TEST(StepFit, XrayVariant) {
  {
    Harness h;
    h.merit = parabola;
    h.fit.variant = STEP_XRAY;
    h.stops = std::vector<int>(20, 1);  // counted as they are read
    h.run({"1 1 1.0 0 0 0", "1 1 0.5 0 0 0"});
    EXPECT_GE(h.trace.size(), 6u);
    EXPECT_EQ(h.stopReads, 3u);
  }
  {
    Harness h;
    h.merit = parabola;
    h.fit.variant = STEP_XRAY;
    h.stops = {1, 0};  // before set 1, before set 2
    h.run({"1 1 1.0 0 0 0", "1 1 0.5 0 0 0"});
    EXPECT_EQ(h.stopReads, 2u);
    EXPECT_EQ(h.protocolCount("  new parameter test "), 1);
    EXPECT_TRUE(h.st.stopped);
  }
  {
    Harness h;
    h.merit = parabola;
    h.fit.variant = STEP_XRAY;
    h.fit.checkMode = true;
    h.run({"1 1 1.0 0 0 0", "1 1 5.0 0 0 0"});
    expectTrace(h.xs(), {0, 1, 6});
    EXPECT_EQ(h.jreps(), (std::vector<int>{0, 3, 3}));
    EXPECT_EQ(h.console.str().find('*'), std::string::npos);
  }
}

// A set ended by ISTOP: " EPSD small" tells of |EPSD| at most the threshold,
// in the X-ray variant of EPSD with its sign, so that a large improvement
// (EPSD = (1 - 10)/1 = -9) is reported as small there too.
TEST(StepFit, EpsdSmallWithOrWithoutItsSign) {
  struct Case {
    const char* name;
    StepVariant variant;
    float slope;  // merit 10 + slope * x, from x = 0 by a step of 1
    bool small;
  };
  const Case cases[] = {
      {"x-ray, better", STEP_XRAY, -9, true},          {"x-ray, worse", STEP_XRAY, 9, false},
      {"reflectivity, better", STEP_REFLECTIVITY, -9, false}, {"cems, better", STEP_CEMS, -9, false},
      {"reflectivity, tie", STEP_REFLECTIVITY, 0, true},      {"x-ray, tie", STEP_XRAY, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Harness h;
    h.fit.variant = c.variant;
    h.fit.ISTOP = 3;
    h.merit = [&c](const PTABLE& T) { return 10.0f + c.slope * T(1, 1); };
    h.run({"1 1 1.0 0 0 0"});
    EXPECT_EQ(h.jreps()[1], 3);
    EXPECT_EQ(h.protocolHas("  EPSD small"), c.small);
    EXPECT_TRUE(h.protocolHas("  JREP=ISTOP"));
  }
}

// Correlations follow every step, computed from the stepped table; a rejected
// step restores the partners with the rest of the table.
TEST(StepFit, CorrelationsFollowEveryStep) {
  struct Case {
    int manner;
    float old, step;
    float partner2, partner3;  // before: 4 and 8
  };
  const Case cases[] = {
      {1, 2, 1, 3, 3},         // old + step
      {2, 2, 1, 5, 9},         // p + step
      {3, 2, 1, 6, 12},        // p (1 + step/old)
      {4, 2, 1, 6, 12},        // p new/old
      {3, 0.2f, -0.5f, -6, -12},  // stored 0.3 (mirrored): the step's ratio -1.5
      {4, 0.2f, -0.5f, 6, 12},    // the stored ratio 1.5
      {5, 2, 1, 4, 8},         // no such manner: unchanged
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("manner " + std::to_string(c.manner) + " old " + std::to_string(c.old));
    Harness h;
    h.calc.IFC = 1;
    h.calc.ICORR(1) = 1;
    h.calc.IMAN(1) = static_cast<short>(c.manner);
    h.fit.correlate = correlationOf(h.calc, NNN, 1, h.prot);
    h.fit.ISTOP = 3;
    h.YV(1, 1) = c.old;
    h.YV(2, 1) = 4;
    h.YV(3, 1) = 8;
    h.run({"1 1 " + std::to_string(c.step) + " 0 0 0"});
    ASSERT_GE(h.trace.size(), 2u);
    EXPECT_NEAR(h.trace[1].YV(2, 1), c.partner2, 1e-5);
    EXPECT_NEAR(h.trace[1].YV(3, 1), c.partner3, 1e-5);
  }

  // Applied at every variation; a row entry moves the other multiplets of the
  // varied row; a rejected step takes the partners back with YV = YVS.
  Harness h;
  h.calc.IFC = 2;
  h.calc.ICORR(1) = static_cast<short>(-(NNN + 2));
  h.calc.IMAN(1) = 1;
  h.calc.ICORR(2) = 7;  // a column that is not varied: no effect
  h.calc.IMAN(2) = 2;
  h.fit.correlate = correlationOf(h.calc, NNN, 3, h.prot);
  h.fit.ISTOP = 6;
  h.row = NNN + 2;
  h.YV(NNN + 2, 1) = 30;
  h.YV(NNN + 2, 2) = 20;
  h.YV(NNN + 2, 3) = 10;
  h.merit = [](const PTABLE& T) {
    const float d = T(NNN + 2, 1) - 33.5f;
    return d * d + 1;
  };
  h.run({std::to_string(NNN + 2) + " 1 2.0 0 0 0"});
  // 32 and 34 kept, 36 rejected (step -1.4), 32.6 rejected, then the best table
  expectTrace(h.xs(), {30, 32, 34, 36, 32.6f, 34});
  EXPECT_EQ(h.jreps(), (std::vector<int>{0, 3, 4, 5, 6, 1}));
  for (size_t i = 1; i < h.trace.size(); ++i) {
    const PTABLE& T = h.trace[i].YV;
    EXPECT_FLOAT_EQ(T(NNN + 2, 2), T(NNN + 2, 1)) << "pass " << i;
    EXPECT_FLOAT_EQ(T(NNN + 2, 3), T(NNN + 2, 1)) << "pass " << i;
  }
  EXPECT_FLOAT_EQ(h.YV(NNN + 2, 2), h.YV(NNN + 2, 1));
  EXPECT_FLOAT_EQ(h.YV(NNN + 2, 1), 34);
  EXPECT_FLOAT_EQ(h.YVS(NNN + 2, 3), 34);
  EXPECT_TRUE(h.protocolHas(" in1,ICORR(L),IMAN(L)=    7   -7    1"));
}

// A list that ends without its end set ends where the file ends, as at the
// end set: the same passes, the best table in YV, and one line saying that
// the end set was missing in the protocol and on the console.
TEST(StepFit, EndOfTheFileEndsTheListLikeTheEndSet) {
  Harness marked, bare;
  marked.merit = bare.merit = parabola;
  marked.run({"1 1 1.0 0 0 0"});
  bare.run({"1 1 1.0 0 0 0"}, 1, "\n");  // a blank line, then the end of the file
  expectTrace(bare.xs(), marked.xs());
  EXPECT_EQ(bare.jreps(), marked.jreps());
  EXPECT_FLOAT_EQ(bare.YV(1, 1), 2.0f);
  EXPECT_FALSE(marked.par.endSetMissing);
  EXPECT_TRUE(bare.par.endSetMissing);
  EXPECT_EQ(bare.st.listError, "");
  EXPECT_FALSE(marked.protocolHas(END_SET_MISSING));
  EXPECT_EQ(bare.protocolCount(END_SET_MISSING), 1);
  EXPECT_EQ(bare.console.str(), "*\n  EPSN= 5.0000000\n  next parameter  1  1  0  0\n***********\n" +
                                    std::string(END_SET_MISSING) + "\n");
  const auto p = bare.protocol();
  EXPECT_EQ(p.back(), "                        E N D  !!!");
}

// A set that cannot be read is refused when the list is opened (RDJCALC
// reads it whole), before any pass. One that is met only during the fit (the
// list changed) ends the fit after the passes of the sets before it, which
// keep their result; the input error waits in st.listError until the program
// has written its results.
TEST(StepFit, UnreadableSetEndsTheFitAndItsErrorWaits) {
  struct Case {
    const char* set;
    const char* says;
  } cases[] = {{"2 x 1. 0 0 0", "'x'"}, {"2 1", "ends inside a parameter set"}, {"98 1 1. 0 0 0", "in1 = 98"},
               {"-1 28 1. 0 0 0", "ip1 = 28"}, {"1 1 1. -98 0 1.", "in2 = 98"}};
  for (const Case& c : cases) {
    // The list as the run starts with it: refused before any pass.
    Harness before;
    before.merit = parabola;
    const std::string m = orvtest::inputError([&] { before.run({"1 1 1.0 0 0 0", c.set}, 1, ""); });
    EXPECT_TRUE(orvtest::has(m, "NEXT.INP', line 3") && orvtest::has(m, c.says)) << m;
    EXPECT_TRUE(before.trace.empty()) << c.set;
    // A list that changes during the fit: the set ends the fit when it is met.
    Harness h;
    h.merit = parabola;
    h.run({"1 1 1.0 0 0 0", c.set}, 1, "", false);
    EXPECT_FLOAT_EQ(h.YV(1, 1), 2.0f) << c.set;
    EXPECT_EQ(h.trace.back().JREP, 1) << c.set;  // the best pass of the first set
    EXPECT_TRUE(orvtest::has(h.st.listError, "NEXT.INP', line 3")) << h.st.listError;
    EXPECT_TRUE(orvtest::has(h.st.listError, c.says)) << h.st.listError;
    EXPECT_TRUE(h.protocolHas("                        E N D  !!!"));
    EXPECT_EQ(orvtest::inputError([&] { throwListError(h.st); }), h.st.listError);
  }
  Harness fine;
  fine.run({"1 1 1.0 0 0 0"});
  EXPECT_EQ(orvtest::inputError([&] { throwListError(fine.st); }), "");
}

// A pass may end the fit: no set is read after it, and the driver ends with
// its usual last line.
TEST(StepFit, APassEndsTheFit) {
  Harness h;
  h.merit = parabola;
  const auto pass = h.fit.pass;
  h.fit.pass = [&](const STEPSTATE& s, const PARSET& p) {
    PassMerits m = pass(s, p);
    m.endFit = true;
    return m;
  };
  h.run({"1 1 1.0 0 0 0"});
  EXPECT_EQ(h.jreps(), (std::vector<int>{0}));
  EXPECT_TRUE(h.st.ended);
  EXPECT_EQ(h.stopReads, 0u);
  EXPECT_FALSE(h.protocolHas("  new parameter test "));
  EXPECT_TRUE(h.protocolHas("                        E N D  !!!"));
  EXPECT_FLOAT_EQ(h.st.EPSN, 5.0f);
}

// With a copy extent the best table and the restore of a rejected step cover
// rows 1..lastRow of columns 1..lastCol only: a cell beyond it that the pass
// writes keeps the value of the last pass, and the best table never gets it.
TEST(StepFit, CopyExtentLimitsTheBestTableAndTheRestore) {
  for (bool partial : {false, true}) {
    Harness h;
    h.merit = parabola;
    if (partial) {
      h.fit.lastRow = NNN + ROW_WID;
      h.fit.lastCol = COL_WIDTH;
    }
    const auto pass = h.fit.pass;
    h.fit.pass = [&](const STEPSTATE& s, const PARSET& p) {
      PassMerits m = pass(s, p);
      h.YV(NNN + ROW_AETA, 1) = h.YV(1, 1);  // a cell beyond the partial extent
      h.YV(2, colZDV(1)) = h.YV(1, 1);       // another one
      return m;
    };
    h.run({"1 1 1.0 0 0 0"});
    // The passes: 0, 1, 2 kept, 3 rejected, ..., the last rejected trial
    // 1.9176457, then the best pass with x = 2.
    EXPECT_FLOAT_EQ(h.YV(1, 1), 2.0f);
    EXPECT_FLOAT_EQ(h.YV(NNN + ROW_AETA, 1), 2.0f);  // written by the last pass
    EXPECT_FLOAT_EQ(h.YVS(NNN + ROW_AETA, 1), partial ? 0.0f : 2.0f);
    EXPECT_FLOAT_EQ(h.YVS(2, colZDV(1)), partial ? 0.0f : 2.0f);
    // In the pass after the first rejection (x = 1.3), the cell still holds
    // the rejected trial's 3 with the partial extent, the best 2 without.
    const Seen& afterReject = h.trace[4];
    ASSERT_NEAR(afterReject.x, 1.3f, 1e-5);
    EXPECT_FLOAT_EQ(afterReject.YV(NNN + ROW_AETA, 1), partial ? 3.0f : 2.0f);
  }
}
