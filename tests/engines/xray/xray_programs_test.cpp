// The X-ray programs as the front-end runs them: the layouts of every file
// they write (golden copies under tests/data/xray_golden), and the inputs
// that end a run with a message before any result file is made.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/golden.h"
#include "xray_fixture.h"

using namespace xraytest;
using namespace orvtest::lines;

namespace {

const char* const RESULT_FILES[] = {"PROMP2.res", "RESULTI.res", "RELAY_N.res", "RELAY.res", "EL_mod.RES", "LAYSPC.RES"};

// NEXT.INP of the golden runs: one set, the Fe thickness with a step of 1 A
// (TobrikGr: three grid points).
void oneSet(const XrayDir& d, const std::string& program) {
  d.next(program == "TobrikGr" ? "3" : "1", {"2 1 1.0 0 0 0"});
}

void expectFiles(const XrayDir& d, const std::string& program, const std::string& golden,
                 const std::vector<std::string>& files) {
  const fs::path stored = orvtest::dataDir() / "xray_golden" / golden;
  for (const std::string& f : files) {
    SCOPED_TRACE(program + " " + f);
    ASSERT_TRUE(fs::exists(d / f));
    orvtest::expectGolden(d / f, stored / f);
  }
}

class XrayGolden : public testing::TestWithParam<const char*> {};

// The fixture with its measured curve and the full model (a repeated block,
// a positive real part, widths beyond their layers): a fit of one set.
TEST_P(XrayGolden, FitWithAMeasuredCurveAndAFullModel) {
  const std::string program = GetParam();
  XrayDir d;
  oneSet(d, program);
  const orvtest::RunResult r = d.run(program);
  ASSERT_EQ(r.status, 0) << r.output;
  expectFiles(d, program, program,
              {relayOf(program), "PROMP2.res", "RESULTI.res", "EL_mod.RES", "LAYSPC.RES", program + ".RES"});
}

// No measured curve, a layer-only model: PROMP2.res holds the computed curve,
// the merit file RESULTI.res of an earlier run is left empty and the merit
// field of LAYSPC.RES blank: nothing was compared.
TEST_P(XrayGolden, CalculationWithoutACurveAndALayerOnlyModel) {
  const std::string program = GetParam();
  XrayDir d;
  orvtest::writeFile(d / "RESULTI.res", "     0.00103473     0.00000000     0.00103473\n");
  orvtest::setLine(d / "Refl.INP", REFL_NSPCEX, "0         NSPCE");
  orvtest::writeFile(d / "FILEM.INP", "stack2.inf\n");
  oneSet(d, program);
  const orvtest::RunResult r = d.run(program);
  ASSERT_EQ(r.status, 0) << r.output;
  expectFiles(d, program, program + "_plain",
              {relayOf(program), "PROMP2.res", "EL_mod.RES", "LAYSPC.RES", program + ".RES"});
  EXPECT_EQ(orvtest::readFile(d / "RESULTI.res"), "");
}

INSTANTIATE_TEST_SUITE_P(Programs, XrayGolden, testing::ValuesIn(PROGRAMS),
                         [](const testing::TestParamInfo<const char*>& i) { return std::string(i.param); });

// An input that ends the run, for the programs that read it.
struct Broken {
  const char* name;
  std::vector<std::string> programs;  // empty: all three
  void (*edit)(const XrayDir&);
  std::vector<std::string> inMessage;
};

const std::vector<std::string> ALL;

void curveOf(const XrayDir& d, int count, int lines, const char* counts = "100") {
  std::string t = std::to_string(count) + "   points\n";
  for (int i = 0; i < lines; ++i) t += std::to_string(2.0 + 0.002 * i) + " " + counts + "\n";
  orvtest::writeFile(d / "curve.dat", t);
}

class XrayEnds : public testing::TestWithParam<Broken> {};

// A message naming the file, the line and the value; a non-zero status; no
// result file.
TEST_P(XrayEnds, WithAMessageAndNoResult) {
  const Broken& b = GetParam();
  for (const std::string program : PROGRAMS) {
    if (!b.programs.empty() && std::find(b.programs.begin(), b.programs.end(), program) == b.programs.end()) continue;
    XrayDir d;
    oneSet(d, program);
    b.edit(d);
    const orvtest::RunResult r = d.run(program);
    EXPECT_NE(r.status, 0) << program;
    for (const auto& part : b.inMessage) EXPECT_TRUE(has(r.output, part)) << program << ": " << r.output << " lacks " << part;
    for (const char* f : RESULT_FILES) EXPECT_FALSE(fs::exists(d / f)) << program << " made " << f;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, XrayEnds,
    testing::Values(
        Broken{"GridOf3501Angles", ALL,
               [](const XrayDir& d) { orvtest::setLine(d / "Refl.INP", REFL_XRAY_NSTEP, "3501  Nstep"); },
               {"Refl.INP", "line 9", "Nstep = 3501", "3500"}},
        Broken{"GridWithoutAngles", ALL,
               [](const XrayDir& d) { orvtest::setLine(d / "Refl.INP", REFL_XRAY_NSTEP, "0  Nstep"); },
               {"Refl.INP", "line 9", "Nstep = 0"}},
        Broken{"FallingGrid", ALL,
               [](const XrayDir& d) { orvtest::setLine(d / "Refl.INP", REFL_XRAY_USTEP, "-0.25  Ustep"); },
               {"Refl.INP", "line 8", "Ustep = -0.25", "rise"}},
        Broken{"FlatGrid", ALL, [](const XrayDir& d) { orvtest::setLine(d / "Refl.INP", REFL_XRAY_USTEP, "0  Ustep"); },
               {"Refl.INP", "line 8", "Ustep = 0"}},
        Broken{"CurveOf3501Points", ALL, [](const XrayDir& d) { curveOf(d, 3501, 3501); },
               {" JEXP should not be larger 3500 !!!\n             STOP!!!\n", "curve.dat", "line 1", "JEXP = 3501",
                "3500"}},
        Broken{"CurveWithoutPoints", ALL, [](const XrayDir& d) { curveOf(d, 0, 0); },
               {"curve.dat", "line 1", "JEXP = 0"}},
        Broken{"CurveWithoutCounts", ALL, [](const XrayDir& d) { curveOf(d, 40, 40, "0"); },
               {"curve.dat", "largest intensity", "positive"}},
        Broken{"CurveEndingEarly", ALL, [](const XrayDir& d) { curveOf(d, 40, 39); }, {"curve.dat", "line 41"}},
        Broken{"WindowOfTwoPoints", ALL,
               [](const XrayDir& d) {
                 orvtest::setLine(d / "Refl.INP", REFL_ACOMP1, "5.0  ACOMP1");
                 orvtest::setLine(d / "Refl.INP", REFL_ACOMP2, "5.3  ACOMP2");
               },
               {"Refl.INP", "line 13", "ACOMP1 = 5", "ACOMP2 = 5.3", "holds 2 measured points", "at least 3"}},
        Broken{"WindowBelowTheCurve", ALL,
               [](const XrayDir& d) { orvtest::setLine(d / "Refl.INP", REFL_ACOMP2, "1.0  ACOMP2"); },
               {"Refl.INP", "line 13", "holds 0 measured points"}},
        Broken{"GridOf32768Points", {"TobrikGr"},
               [](const XrayDir& d) { d.next("32768", {"2 1 1.0 0 0 0"}); }, {"NEXT.INP", "line 1", "NNET = 32768", "32767"}},
        Broken{"ElevenGridSets", {"TobrikGr"},
               [](const XrayDir& d) { d.next("2", std::vector<std::string>(11, "2 1 1.0 0 0 0")); },
               {"NEXT.INP", "line 12", "more than 10"}},
        Broken{"FiftyOneSimplexSets", {"TobrikSx"},
               [](const XrayDir& d) { d.next("1", std::vector<std::string>(51, "2 1 1.0 0 0 0")); },
               {"NEXT.INP", "line 52", "more than 50"}},
        Broken{"TiedCellInColumn0", {"TobrikGr", "TobrikSx"},
               [](const XrayDir& d) { d.next("3", {"2 1 1.0 3 0 1.0"}); }, {"NEXT.INP", "line 2", "ip2 = 0"}},
        Broken{"CellOutsideTheTable", {"TobrikGr", "TobrikSx"},
               [](const XrayDir& d) { d.next("3", {"98 1 1.0 0 0 0"}); }, {"NEXT.INP", "line 2", "in1 = 98", "1..97"}},
        Broken{"MissingConstants", ALL, [](const XrayDir& d) { fs::remove(d / "Tconst.INI"); }, {"Tconst.INI"}},
        Broken{"MissingExec", ALL, [](const XrayDir& d) { fs::remove(d / "EXEC.INP"); }, {"EXEC.INP"}},
        Broken{"MissingReflOptions", ALL, [](const XrayDir& d) { fs::remove(d / "Refl.INP"); }, {"Refl.INP"}},
        Broken{"ReflOptionsOf15Lines", ALL, [](const XrayDir& d) { orvtest::keepLines(d / "Refl.INP", 15); },
               {"Refl.INP", "line 16"}},
        Broken{"MissingCalcOptions", ALL, [](const XrayDir& d) { fs::remove(d / "Calcul.INP"); }, {"Calcul.INP"}},
        Broken{"MissingFilem", ALL, [](const XrayDir& d) { fs::remove(d / "FILEM.INP"); }, {"FILEM.INP"}},
        Broken{"MissingCurve", ALL, [](const XrayDir& d) { fs::remove(d / "curve.dat"); }, {"curve.dat"}},
        Broken{"MissingModel", ALL, [](const XrayDir& d) { fs::remove(d / "stack.inf"); }, {"stack.inf"}},
        Broken{"MissingList", ALL, [](const XrayDir& d) { fs::remove(d / "NEXT.INP"); }, {"NEXT.INP"}},
        Broken{"LayerOfNanAngstrom", ALL,
               [](const XrayDir& d) {
                 orvtest::setLine(d / "stack.inf", THREE_LAYERS.layer(2),
                                  "    2    nan  -14.8501    0.6866     0.000     0.000    14.000     1     1     2");
               },
               {"stack.inf", "line 13", "'nan'"}},
        Broken{"StartTableBeyond300Sublayers", ALL,
               [](const XrayDir& d) {
                 orvtest::setLine(d / "stack.inf", THREE_LAYERS.layer(1),
                                  "    1    20.0000   -5.2304    0.0331     0.000     0.000     4.000     1     1   300");
               },
               {" Number of sublayers is larger than Nmax!"}}),
    [](const testing::TestParamInfo<Broken>& i) { return std::string(i.param.name); });

// Each limit itself is accepted. The searches of the last three stop at
// their first read of STOP.INP.
TEST(XrayLimits, AtTheLimitTheRunGoesOn) {
  struct Case {
    const char* name;
    std::vector<std::string> programs;  // empty: all three
    void (*edit)(const XrayDir&);
    int promptLines;  // 0: as many as the fixture's measured curve
  };
  const Case cases[] = {
      {"3500 measured points", ALL, [](const XrayDir& d) { curveOf(d, 3500, 3500); }, 3500},
      {"one angle without a step", ALL,
       [](const XrayDir& d) {
         orvtest::setLine(d / "Refl.INP", REFL_NSPCEX, "0         NSPCE");
         orvtest::setLine(d / "Refl.INP", REFL_XRAY_USTEP, "0  Ustep");
         orvtest::setLine(d / "Refl.INP", REFL_XRAY_NSTEP, "1  Nstep");
       },
       1},
      {"32767 grid points", {"TobrikGr"}, [](const XrayDir& d) { d.next("32767", {"2 1 1.0 0 0 0"}); }, 0},
      {"10 grid sets", {"TobrikGr"},
       [](const XrayDir& d) { d.next("2", std::vector<std::string>(10, "2 1 1.0 0 0 0")); }, 0},
      {"50 simplex sets", {"TobrikSx"},
       [](const XrayDir& d) { d.next("1", std::vector<std::string>(50, "2 1 1.0 0 0 0")); }, 0},
  };
  for (const Case& c : cases) {
    for (const std::string program : PROGRAMS) {
      if (!c.programs.empty() && std::find(c.programs.begin(), c.programs.end(), program) == c.programs.end()) continue;
      SCOPED_TRACE(std::string(c.name) + ", " + program);
      XrayDir d;
      oneSet(d, program);
      orvtest::writeFile(d / "STOP.INP", " 0 \n");
      c.edit(d);
      const orvtest::RunResult r = d.run(program);
      ASSERT_EQ(r.status, 0) << r.output;
      const size_t measured = orvtest::readLines(d / "curve.dat").size() - 1;
      EXPECT_EQ(orvtest::readLines(d / "PROMP2.res").size(), c.promptLines ? size_t(c.promptLines) : measured);
      EXPECT_TRUE(fs::exists(d / "LAYSPC.RES"));
    }
  }
}

// Tobrik reads its sets while it fits, but checks the whole list when the
// run starts: a set that cannot be read ends the run before any pass.
TEST(XrayEnds, StepFitRefusesAnUnreadableSetBeforeItsPasses) {
  XrayDir d;
  d.next("1", {"2 1 1.0 0 0 0", "98 1 1.0 0 0 0"});
  const orvtest::RunResult r = d.run("Tobrik");
  EXPECT_NE(r.status, 0);
  EXPECT_TRUE(has(r.output, "NEXT.INP") && has(r.output, "line 3") && has(r.output, "in1 = 98")) << r.output;
  for (const char* f : {"PROMP2.res", "RESULTI.res", "RELAY.res", "EL_mod.RES", "LAYSPC.RES"})
    EXPECT_FALSE(fs::exists(d / f)) << f;
  EXPECT_EQ(linesStartingWith(d.protocol("Tobrik"), "  NREF: JREP ="), 0);
}

// The grid search with no grid point runs no evaluation, says so, and the
// final calculation takes the table as read, whatever EPFINP says.
TEST(XrayEnds, GridOfNoPointSearchesNothing) {
  for (const char* nnet : {"0", "-2"}) {
    XrayDir d;
    orvtest::setLine(d / "Refl.INP", REFL_EPFINP, "-1  EPFINP");
    d.next(nnet, {"2 1 1.0 0 0 0"});
    const orvtest::RunResult r = d.run("TobrikGr");
    ASSERT_EQ(r.status, 0) << r.output;
    const std::string p = d.protocol("TobrikGr");
    EXPECT_TRUE(has(p, " no grid search: the number of points in the NET is below 1")) << p;
    EXPECT_EQ(linesStartingWith(p, "   JFITP,AMAX,AFON,AcorS,EPSSP = "), 0);
    EXPECT_TRUE(has(orvtest::readFile(d / "LAYSPC.RES"), "\n    2   25.0000"));
  }
}

// TobrikSx's first value 0: the final calculation computes no curve and so
// no merit: the merit file of an earlier run is left empty and the merit
// field of LAYSPC.RES blank; the raw file is created empty when missing.
TEST(XrayEnds, SimplexWithoutFinalCurves) {
  XrayDir d;
  orvtest::writeFile(d / "RESULTI.res", "earlier\n");
  d.next("0");
  const orvtest::RunResult r = d.run("TobrikSx");
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(orvtest::readFile(d / "RESULTI.res"), "");
  EXPECT_EQ(orvtest::readFile(d / "RELAY.res"), "");
  EXPECT_FALSE(fs::exists(d / "PROMP2.res"));
  EXPECT_TRUE(fs::exists(d / "EL_mod.RES"));
  EXPECT_TRUE(has(orvtest::readFile(d / "LAYSPC.RES"), " TobrikSx.exe:   JFITP, AFON, EPSSS=\n"
                                                         "                         1.000  0.00000000            \n"));
}

// Without a measured curve TobrikSx has nothing to fit: no simplex, a line
// saying so, and the table as read computed.
TEST(XrayEnds, SimplexWithoutACurveFitsNothing) {
  XrayDir d;
  orvtest::setLine(d / "Refl.INP", REFL_NSPCEX, "0         NSPCE");
  d.next("1", {"2 1 1.0 0 0 0"});
  const orvtest::RunResult r = d.run("TobrikSx");
  ASSERT_EQ(r.status, 0) << r.output;
  const std::string p = d.protocol("TobrikSx");
  const std::string line =
      " no measured curve (NSPCE = 0, 'Refl.INP', line 2): nothing to fit, the table as read is computed\n";
  EXPECT_TRUE(has(p, "\n start AMOEBA !\n" + line)) << p;
  EXPECT_TRUE(has(r.output, line)) << r.output;
  EXPECT_FALSE(has(p, "realization"));
  EXPECT_TRUE(has(orvtest::readFile(d / "LAYSPC.RES"), "\n    2   25.0000"));
}

}  // namespace
