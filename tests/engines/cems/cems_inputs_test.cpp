// The CEMS options, the velocity grid, the channel scale with its comparison
// window, and the reading of the measured counts.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "cems_fixture.h"
#include "engines/cems/cems_inputs.h"
#include "support/test_support.h"

using namespace orv;
using namespace orvtest::lines;
using orvtest::has;
using orvtest::inputError;

namespace {

struct Dir : cemstest::CemsDir {
  orvtest::CwdGuard cwd{dir.path()};
  Protocol pr;
  CEMSOPTS o;
  CEMSEXP e;
  Dir() { pr.open("T.RES"); }
  void read() { RDCEMSINP(FileName("CEMS.INP"), pr, o); }
  void readAll() {
    read();
    RDCEMSEXP(o, FileName("CEMS.INP"), pr, e);
  }
  // Reads n counts, all of them in the comparison window.
  void allCompared(int n, const std::string& counts) {
    set("CEMS.INP", CEMS_JEXPC, std::to_string(n) + "  JEXPC");
    set("CEMS.INP", CEMS_E1LIM, "-100  E1lim");
    set("CEMS.INP", CEMS_E2LIM, "100  E2lim");
    orvtest::writeFile(dir / "cems_fe.dat", counts);
    readAll();
  }
};

// The grid of 1024 points over +-10 mm/s with a source line of half-width GS.
CEMSGRID gridOf(float GS) {
  CEMSOPTS o;
  o.EMAX = 10;
  o.IMM = 1024;
  o.GS = GS;
  CEMSGRID g;
  Protocol pr;
  makeCemsGrid(o, pr, g);
  return g;
}

TEST(CemsGrid, ThousandPointsOfTenMillimetresGiveTheGridAndKernelWidth) {
  const CEMSGRID g = gridOf(0.1f);
  EXPECT_EQ(g.step, 0.01953125f);
  EXPECT_EQ(g.XXM(1), -9.98046875f);
  EXPECT_EQ(g.XXM(1024), 10.0f);
  EXPECT_EQ(g.LS, 51);  // trunc(10*0.1/0.01953125) = trunc(51.2)
  // A source line so wide that 10 GS/step is beyond any integer (GS of 1e9
  // or 3e38 mm/s) gives the largest kernel count, which the convolution
  // cuts to its capacity as it cuts a line of a few hundred points: never a
  // count that wrapped round below 0 (no convolution at all).
  for (float GS : {1e9f, 3e38f}) EXPECT_EQ(gridOf(GS).LS, INT_MAX) << GS;
}

TEST(CemsOptions, TheExampleFileIsReadLineByLine) {
  Dir d;
  d.read();
  EXPECT_EQ(d.o.NSPCE, 1);
  EXPECT_FLOAT_EQ(d.o.GS, 0.06f);
  EXPECT_FLOAT_EQ(d.o.EMAX, 10.0f);
  EXPECT_EQ(d.o.IMM, 512);
  EXPECT_EQ(d.o.expName.trimmed(), "cems_fe.dat");
  EXPECT_EQ(d.o.JEXPC, 512);
  EXPECT_FLOAT_EQ(d.o.Hmms, 10.0f);
  EXPECT_FLOAT_EQ(d.o.Hchan, 256.0f);
  EXPECT_FLOAT_EQ(d.o.chan0, 256.0f);
  EXPECT_FLOAT_EQ(d.o.E1lim, -9.0f);
  EXPECT_FLOAT_EQ(d.o.E2lim, 9.0f);
  EXPECT_FLOAT_EQ(d.o.JFITC, 0.0f);
}

// Without a measured spectrum the lines after IMM may be missing.
TEST(CemsOptions, WithoutMeasuredSpectrumOnlyFiveLinesAreRead) {
  Dir d;
  d.theoryOnly();
  orvtest::keepLines(d / "CEMS.INP", CEMS_IMM);
  d.read();
  EXPECT_EQ(d.o.NSPCE, 0);
  EXPECT_EQ(d.o.JEXPC, 0);
  EXPECT_EQ(d.o.expName.trimmed(), "");
}

TEST(CemsOptions, ValuesTheComputationCannotUseAreRefusedWithLineAndLimit) {
  struct Case {
    int line;
    const char* text;
    const char* parts[2];
  } cases[] = {
      {CEMS_IMM, "1025  IMM", {"line 5", "IMM = 1025"}},
      {CEMS_IMM, "1  IMM", {"line 5", "between 2 and 1024"}},
      {CEMS_EMAX, "0  EMAX", {"line 4", "EMAX = 0"}},
      {CEMS_GS, "-0.1  GS", {"line 3", "GS = -0.1"}},
      {CEMS_JEXPC, "1025  JEXPC", {"line 8", "JEXPC = 1025"}},
      {CEMS_HMMS, "0  Hmms", {"line 9", "Hmms = 0"}},
      {CEMS_HCHAN, "0  Hchan", {"line 10", "Hchan = 0"}},
  };
  for (const Case& c : cases) {
    Dir d;
    d.set("CEMS.INP", c.line, c.text);
    const std::string e = inputError([&] { d.read(); });
    for (const char* part : c.parts) EXPECT_TRUE(has(e, part)) << c.text << ": " << e;
    EXPECT_TRUE(has(e, "CEMS.INP")) << e;
  }
}

// Channel i lies at (i - chan0)*Hmms/Hchan. The window runs from the last
// channel below E1lim to the last below E2lim on rising velocities; a falling
// scale gives the channels of its mirror.
TEST(CemsWindow, ThePublishedScaleGivesItsChannelsOnBothDirections) {
  struct Case {
    const char* hmms;
    int first, last;
  } cases[] = {{"11.5", 65, 454}, {"-11.5", 66, 455}};
  for (const Case& c : cases) {
    Dir d;
    d.set("CEMS.INP", CEMS_HMMS, std::string(c.hmms) + "  Hmms");
    d.set("CEMS.INP", CEMS_HCHAN, "320  Hchan");
    d.set("CEMS.INP", CEMS_CHAN0, "260  chan0");
    d.set("CEMS.INP", CEMS_E1LIM, "-7  E1lim");
    d.set("CEMS.INP", CEMS_E2LIM, "7  E2lim");
    d.readAll();
    EXPECT_EQ(d.e.first, c.first) << c.hmms;
    EXPECT_EQ(d.e.last, c.last) << c.hmms;
    EXPECT_EQ(d.e.JZ2 - d.e.JZ1 + 1, 390) << c.hmms;
    for (int k = 2; k <= d.e.JEXP; ++k) ASSERT_LT(d.e.XR(k - 1), d.e.XR(k));
    EXPECT_NEAR(d.e.X(260), 0.0f, 1e-6);
    EXPECT_NEAR(d.e.X(261), std::stof(c.hmms) / 320.0f, 1e-6);
  }
}

TEST(CemsWindow, NoChannelBelowTheLimitsGivesTheRulesEnds) {
  const float x[] = {-2, -1, 0, 1, 2};
  int JZ1 = 0, JZ2 = 0;
  findCemsWindow(x, 5, -5, 1.5f, JZ1, JZ2);
  EXPECT_EQ(JZ1, 1);
  EXPECT_EQ(JZ2, 4);
  findCemsWindow(x, 5, -5, -3, JZ1, JZ2);
  EXPECT_EQ(JZ2, 0);
}

// Counts any number to a line; the normalisation (c - YEN)/(YEM - YEN).
// Dead channels (0, negative, subnormal) between them leave the extremes
// and the normalisation of the others as they were, and are normalised 0.
TEST(CemsCounts, CountsAreReadAcrossLinesAndNormalised) {
  const struct {
    const char* counts;
    std::vector<float> normalised;
    std::vector<int> dead;
  } cases[] = {
      {"10 20, 30\n\n40\t50 60 70 80\n", {0, 0.2f, 0.4f, 0.6f, 0.8f, 1}, {}},
      {"10 0 20 30\n-7 40 50\n1e-40 60\n", {0, 0, 0.2f, 0.4f, 0, 0.6f, 0.8f, 0, 1}, {2, 5, 8}},
  };
  for (const auto& c : cases) {
    Dir d;
    const int n = static_cast<int>(c.normalised.size());
    d.allCompared(n, c.counts);
    EXPECT_EQ(d.e.JEXP, n);
    EXPECT_EQ(d.e.YEN, 10.0f);
    EXPECT_EQ(d.e.YEM, 60.0f);
    EXPECT_EQ(d.e.NDEAD, static_cast<int>(c.dead.size()));
    for (int i = 1; i <= n; ++i) {
      EXPECT_FLOAT_EQ(d.e.Y(i), c.normalised[i - 1]) << i;
      EXPECT_EQ(d.e.dead(i), std::find(c.dead.begin(), c.dead.end(), i) != c.dead.end()) << i;
    }
  }
}

TEST(CemsCounts, FilesThatCannotGiveTheCountsAreRefused) {
  struct Case {
    const char* content;
    int jexpc;
    const char* parts[2];
  } cases[] = {
      {nullptr, 512, {"cems_fe.dat", "holds 300 counts, but JEXPC = 512"}},
      {"1 2 3\n4 abc 6\n7 8 9\n", 9, {"line 2", "'abc'"}},
      {"5 5 5 5 5 5\n", 6, {"cems_fe.dat", "all 6 counts equal 5"}},
      // Dead channels (counts that are not positive) count for nothing.
      {"0 0 -3 0 1e-40 0\n", 6, {"cems_fe.dat", "none of the 6 counts is a positive number"}},
      {"5 0 5 -1 5 5\n", 6, {"cems_fe.dat", "all 4 positive counts equal 5"}},
  };
  for (const Case& c : cases) {
    Dir d;
    if (c.content) {
      orvtest::writeFile(d / "cems_fe.dat", c.content);
    } else {
      orvtest::keepLines(d / "cems_fe.dat", 300);
    }
    d.set("CEMS.INP", CEMS_JEXPC, std::to_string(c.jexpc) + "  JEXPC");
    d.set("CEMS.INP", CEMS_E1LIM, "-100  E1lim");
    const std::string e = inputError([&] { d.readAll(); });
    for (const char* part : c.parts) EXPECT_TRUE(has(e, part)) << e;
  }
  Dir missing;
  std::filesystem::remove(missing / "cems_fe.dat");
  EXPECT_TRUE(has(inputError([&] { missing.readAll(); }), "cems_fe.dat"));
}

TEST(CemsCounts, AWindowWithoutThreeCountedChannelsIsRefusedNamingItsLines) {
  Dir d;
  d.set("CEMS.INP", CEMS_E2LIM, "-20  E2lim");
  const std::string e = inputError([&] { d.readAll(); });
  EXPECT_TRUE(has(e, "CEMS.INP")) << e;
  EXPECT_TRUE(has(e, "line 12 for E1lim, line 13 for E2lim")) << e;
  EXPECT_TRUE(has(e, "holds 0 channels")) << e;
}

TEST(CemsCounts, AWindowBeyondTheGridIsWarnedOnce) {
  Dir d;
  d.set("CEMS.INP", CEMS_EMAX, "8  EMAX");
  d.readAll();
  d.pr.close();
  const std::string p = orvtest::readFile(d / "T.RES");
  const std::string w = "reaches beyond the velocity grid (EMAX = 8";
  ASSERT_TRUE(has(p, w)) << p;
  EXPECT_EQ(p.find(w), p.rfind(w));
}

}  // namespace
