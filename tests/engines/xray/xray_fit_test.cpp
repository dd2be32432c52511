// The fits of the three X-ray programs: on the example's measured curve
// (made by TobrikGr from a film of 152 A with an 8 A interface width, counting
// noise and angles 0.02 mrad low) each program, started off both values,
// finds the film, the width and the shift, and a calculation continued from
// the fitted model LAYSPC.RES gives the fitted curves again; the points where
// each program reads STOP.INP; trials whose stack is too deep; the sign rules
// of the simplex's final calculation.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "support/result_fields.h"
#include "xray_fixture.h"

using namespace xraytest;
using namespace orvtest::lines;

namespace {

// The layer lines of LAYSPC.RES: thickness of layer 2, width of layer 3; the
// angular shift of its last line.
struct Fitted {
  double thickness, width, shift;
};
Fitted fitted(const XrayDir& d) {
  const auto t = orvtest::numbers(d / "LAYSPC.RES");
  const auto lines = orvtest::readLines(d / "LAYSPC.RES");
  const std::string& last = lines.back();
  return {t[static_cast<size_t>(THREE_LAYERS.layer(2) - 1)].at(1),
          t[static_cast<size_t>(THREE_LAYERS.layer(3) - 1)].at(6), std::atof(last.substr(last.find('=') + 1).c_str())};
}

struct FitCase {
  const char* program;
  const char* model;  // film.inf (JMODEL 2) or film0.inf (JMODEL 0)
};

class XrayFit : public testing::TestWithParam<FitCase> {};

TEST_P(XrayFit, FindsTheFilmAndContinuesFromItsResult) {
  const FitCase c = GetParam();
  XrayDir d("example");
  if (std::string(c.model) == "film0.inf") {
    std::filesystem::copy_file(orvtest::dataDir() / "xray" / "film0.inf", d / "film0.inf");
    orvtest::writeFile(d / "FILEM.INP", "film0.inf\n");
  }
  const orvtest::RunResult r = d.run(c.program);
  ASSERT_EQ(r.status, 0) << r.output;
  const Fitted f = fitted(d);
  EXPECT_NEAR(f.thickness, 152, 1);
  EXPECT_NEAR(f.width, 8, 2);
  EXPECT_NEAR(f.shift, 0.02, 0.005);
  const std::string kind = std::string(c.model) == "film.inf" ? " 2" : " 0";
  EXPECT_EQ(orvtest::readLines(d / "LAYSPC.RES")[0].substr(0, 2), kind);
  const auto fit = d.column("PROMP2.res", 2);
  const double merit = d.column("RESULTI.res", 0).at(0);

  // The fitted model as the model of a plain calculation.
  std::filesystem::copy_file(d / "LAYSPC.RES", d / "fitted.inf");
  orvtest::writeFile(d / "FILEM.INP", "fitted.inf\n");
  d.next("5");
  ASSERT_EQ(d.run(c.program).status, 0);
  EXPECT_EQ(orvtest::readLines(d / "LAYSPC.RES")[0].substr(0, 2), kind);
  const auto again = d.column("PROMP2.res", 2);
  ASSERT_EQ(again.size(), fit.size());
  for (size_t i = 0; i < fit.size(); ++i) ASSERT_NEAR(again[i], fit[i], 1e-3 * fit[i] + 1e-3) << "point " << i + 1;
  EXPECT_NEAR(d.column("RESULTI.res", 0).at(0), merit, 1e-3 * merit);
}

INSTANTIATE_TEST_SUITE_P(Programs, XrayFit,
                         testing::Values(FitCase{"TobrikGr", "film.inf"}, FitCase{"TobrikSx", "film.inf"},
                                         FitCase{"Tobrik", "film.inf"}, FitCase{"TobrikGr", "film0.inf"},
                                         FitCase{"TobrikSx", "film0.inf"}, FitCase{"Tobrik", "film0.inf"}),
                         [](const testing::TestParamInfo<FitCase>& i) {
                           return std::string(i.param.program) + (std::string(i.param.model) == "film.inf" ? "LayerOnly" : "Full");
                         });

// TobrikGr reads STOP.INP before every grid point: a 0 at the k-th read
// leaves k - 1 evaluations, and the final calculation follows on the best of
// them (or, with no evaluation, on the table as read).
TEST(XrayStop, GridSearchReadsBeforeEveryPoint) {
  for (int k : {1, 2, 4}) {
    XrayDir d;
    d.next("3", {"2 1 1.0 0 0 0"});
    std::vector<int> feed(static_cast<size_t>(k - 1), 1);
    feed.push_back(0);
    orvtest::StopFeeder stop(d.path(), feed);
    const orvtest::RunResult r = d.run("TobrikGr");
    stop.finish();
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(stop.reads(), k);
    const std::string p = d.protocol("TobrikGr");
    EXPECT_EQ(linesStartingWith(p, "   JFITP,AMAX,AFON,AcorS,EPSSP = "), k - 1) << k;
    EXPECT_EQ(linesStartingWith(p, " IB1,IB2,IB3"), k) << k;
    EXPECT_TRUE(std::filesystem::exists(d / "PROMP2.res"));
    if (k == 1) {
      EXPECT_TRUE(has(orvtest::readFile(d / "LAYSPC.RES"), "\n    2   25.0000")) << "the table as read";
    }
  }
}

// A negative EPFINP lets no NET end the grid search: it runs on until
// STOP.INP holds 0, where with EPFINP 0.01 it ends by itself. The console
// and the protocol say so once, before the first grid point: the value,
// the option file and its line, and that only a 0 in STOP.INP ends it.
TEST(XrayStop, NegativeEndThresholdLeavesTheGridToTheStopFile) {
  const std::string said = " warning: EPFINP = -0.001 (Refl.INP, line 15) is negative, so no change of the merit "
                           "ends the grid search: only a 0 in STOP.INP ends it\n";
  XrayDir ends;
  ends.next("3", {"2 1 1.0 0 0 0"});
  const orvtest::RunResult byItself = ends.run("TobrikGr");
  ASSERT_EQ(byItself.status, 0) << byItself.output;
  EXPECT_FALSE(has(byItself.output, "warning"));
  const int points = linesStartingWith(ends.protocol("TobrikGr"), " IB1,IB2,IB3");
  EXPECT_TRUE(has(ends.protocol("TobrikGr"), " EPSD small"));

  XrayDir d;
  d.next("3", {"2 1 1.0 0 0 0"});
  orvtest::setLine(d / "Refl.INP", REFL_EPFINP, "-0.001    EPFINP");
  std::vector<int> feed(static_cast<size_t>(points + 9), 1);
  feed.push_back(0);
  orvtest::StopFeeder stop(d.path(), feed);
  const orvtest::RunResult r = d.run("TobrikGr");
  stop.finish();
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(stop.reads(), points + 10);
  const std::string p = d.protocol("TobrikGr");
  EXPECT_FALSE(has(p, " EPSD small"));
  EXPECT_EQ(linesStartingWith(r.output, " warning"), 1) << r.output;
  EXPECT_LT(r.output.find(said), r.output.find("IB1=")) << r.output;
  EXPECT_EQ(linesStartingWith(p, " warning"), 1);
  EXPECT_LT(p.find(said), p.find("START NET !"));
  EXPECT_EQ(orvtest::badFieldIn(d.path(), "TobrikGr.RES"), "");
}

// TobrikSx reads it after every iteration, never while it sets up its
// vertices.
TEST(XrayStop, SimplexReadsAfterEveryIteration) {
  for (int k : {1, 2}) {
    XrayDir d;
    d.next("1", {"2 1 1.0 0 0 0", "1 1 2.0 0 0 0"});
    std::vector<int> feed(static_cast<size_t>(k - 1), 1);
    feed.push_back(0);
    orvtest::StopFeeder stop(d.path(), feed);
    const orvtest::RunResult r = d.run("TobrikSx");
    stop.finish();
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(stop.reads(), k);
    const std::string p = d.protocol("TobrikSx");
    EXPECT_TRUE(has(p, "\n ITER amoeba = " + std::to_string(k) + "\n")) << p;
    EXPECT_EQ(linesStartingWith(p, " RTOL, FTOL="), k);
  }
}

// Tobrik reads it before every set and before the end marker, never between
// the variations of a set; a 0 ends the fit before the next set.
TEST(XrayStop, StepFitReadsBeforeEverySetOnly) {
  {
    XrayDir d;
    d.next("1", {"2 1 1.0 0 0 0", "1 1 2.0 0 0 0"});
    orvtest::StopFeeder stop(d.path(), {});
    const orvtest::RunResult r = d.run("Tobrik");
    stop.finish();
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(stop.reads(), 3);
    EXPECT_GE(linesStartingWith(d.protocol("Tobrik"), "   next variation"), 4);
  }
  {
    XrayDir d;
    d.next("1", {"2 1 1.0 0 0 0", "1 1 2.0 0 0 0"});
    orvtest::StopFeeder stop(d.path(), {1, 0});
    ASSERT_EQ(d.run("Tobrik").status, 0);
    stop.finish();
    EXPECT_EQ(stop.reads(), 2);
    EXPECT_EQ(linesStartingWith(d.protocol("Tobrik"), "  new parameter test"), 1);
  }
}

// A layer whose interface has no width but a count of 296 sublayers: a trial
// that gives it a width needs more than 300 sublayers. It costs an infinite
// merit, the protocol notes it, and every fit goes on to its results.
TEST(XrayFit, ATrialBeyondTheSublayerLimitCostsAnInfiniteMerit) {
  for (const std::string program : PROGRAMS) {
    XrayDir d;
    std::string model = orvtest::readFile(d / "stack2.inf");
    orvtest::setLine(d / "stack2.inf", THREE_LAYERS.layer(2),
                     "    2    25.0000  -14.8501    0.6866     0.000     0.000     0.000     1     1   296");
    orvtest::writeFile(d / "FILEM.INP", "stack2.inf\n");
    d.next(program == "TobrikGr" ? "3" : "1", {"2 19 4.0 0 0 0"});
    const orvtest::RunResult r = d.run(program);
    ASSERT_EQ(r.status, 0) << program << r.output;
    const std::string p = d.protocol(program);
    EXPECT_TRUE(has(p, "\n Number of sublayers is larger than Nmax!\n")) << program;
    for (const char* f : {"PROMP2.res", "RESULTI.res", "EL_mod.RES", "LAYSPC.RES"})
      EXPECT_TRUE(std::filesystem::exists(d / f)) << program << " " << f;
    // The model of the results is the one without the zone.
    EXPECT_LE(orvtest::numbers(d / "LAYSPC.RES")[static_cast<size_t>(THREE_LAYERS.layer(2) - 1)].at(6), 0)
        << program;
  }
}

// A large weight power of the least-squares scale fit (JFITP, Refl.INP line
// 12) on the example's counts, which fall to 1e-5 of their maximum: the
// weights E^9.99 lie beyond single precision, yet the merit stays finite and
// every result field a number. With one count of 1e-12 among them the sums
// of the fit lie beyond double precision too: the run is refused before any
// work, its message naming the fit mode, its file and line.
TEST(XrayFit, LargeWeightPowersOfTheScaleFit) {
  for (const std::string program : PROGRAMS) {
    {
      XrayDir d("example");
      orvtest::setLine(d / "Refl.INP", REFL_JFITP, "9.99      JFITP");
      const orvtest::RunResult r = d.run(program);
      ASSERT_EQ(r.status, 0) << program << r.output;
      const double merit = d.column("RESULTI.res", 0).at(0);
      EXPECT_TRUE(std::isfinite(merit) && merit > 0) << program << " " << merit;
      for (const char* f : {"PROMP2.res", "RESULTI.res", "LAYSPC.RES"}) {
        const std::string text = orvtest::readFile(d / f);
        EXPECT_FALSE(has(text, "*") || has(text, "nan") || has(text, "NaN") || has(text, "Inf")) << program << " " << f;
      }
    }
    XrayDir d("example");
    orvtest::setLine(d / "Refl.INP", REFL_JFITP, "9.99      JFITP");
    orvtest::setLine(d / "xray.dat", 100, "2.440 1e-12");  // inside the comparison window
    // Its weight 1/1e-18^9.99 no number holds: refused before any work.
    const orvtest::RunResult r = d.run(program);
    EXPECT_EQ(r.status, 1) << program << r.output;
    EXPECT_TRUE(has(r.output, "input error in file 'Refl.INP', line 12: JFITP = 9.99: the weights 1/count^9.99"))
        << program << r.output;
    EXPECT_FALSE(has(r.output, "sublayer limit")) << program;
    EXPECT_FALSE(std::filesystem::exists(d / "LAYSPC.RES")) << program;
  }
}

// TobrikSx on Pt 40 A / Fe / SiO2 30 A / Si, its measured curve TobrikGr's
// computed one with Fe at 220 A, fitting the Fe thickness (row 2) from 240 A
// with a step of -10 A: the reflection 220 A fits the curve exactly, but the
// expansion 210 A beats the vertex 230 A and is kept, and the vertices 230
// and 210 then meet the tolerance after one iteration. The fit ends on
// 220 A, the best point it evaluated, and says so with both merits. With a
// step of 0.0001 A the start costs agree at once: no iteration, and a
// warning naming the start vertex the values are (the start values, or
// those with the step of a line) and the line of the step.
TEST(XrayFit, SimplexEndsOnTheBestPointItEvaluated) {
  Grid g;
  g.Ustep = 0.1;
  g.Nstep = 291;  // 1 to 30 mrad
  auto stack = [](double fe) {
    return std::vector<Layer>{{40, -33.0, 1.0}, {fe, -14.8501, 0.6866}, {30, -4.4, 0.02}, {0, -4.6740, 0.0371}};
  };
  auto fitFrom = [&](double fe, const std::string& step) {
    auto d = std::make_unique<XrayDir>(stack(220), g);
    const orvtest::RunResult made = d->run("TobrikGr");
    EXPECT_EQ(made.status, 0) << made.output;
    const auto angle = d->column("RELAY_N.res", 0), R = d->column("RELAY_N.res", 1);
    std::string curve = std::to_string(angle.size()) + " points: Fe at 220 A\n";
    for (size_t i = 0; i < angle.size(); ++i) curve += std::to_string(angle[i]) + " " + std::to_string(R[i]) + "\n";
    orvtest::writeFile(*d / "curve.dat", curve);
    Grid measured = g;
    measured.NSPCE = 1;
    orvtest::writeFile(*d / "Refl.INP", reflText(measured));
    orvtest::writeFile(*d / "model.inf", layerModel(stack(fe)));
    d->next("1", {"2 1 " + step + " 0 0 0"});
    return d;
  };
  {
    const auto d = fitFrom(240, "-10.");
    const orvtest::RunResult r = d->run("TobrikSx");
    ASSERT_EQ(r.status, 0) << r.output;
    const std::string p = d->protocol("TobrikSx");
    EXPECT_TRUE(has(p, " AMOEBA: the best point evaluated (merit ")) << p;
    EXPECT_TRUE(has(p, "): the final calculation uses it\n  best ! 220 ")) << p;
    EXPECT_TRUE(has(p, "\n ITER amoeba = 1\n")) << p;
    EXPECT_EQ(orvtest::numbers(*d / "LAYSPC.RES")[static_cast<size_t>(THREE_LAYERS.layer(2) - 1)].at(1), 220);
    EXPECT_LT(d->column("RESULTI.res", 0).at(0), 1e-4);  // the vertices: above 0.01
  }
  // Without an iteration the values are the better start vertex: 230 A, or
  // 229.9999 A one step towards the truth.
  const struct {
    const char* step;
    const char* values;
    const char* best;
    double thickness;
  } atStart[] = {
      {"0.0001", "the start values", "  best ! 230 ", 230},
      {"-0.0001", "the start values with the step of NEXT.INP line 2 (the best vertex of the start simplex)",
       "  best ! 229.999893188477 ", 229.9999},
  };
  for (const auto& c : atStart) {
    SCOPED_TRACE(c.step);
    const auto d = fitFrom(230, c.step);
    const orvtest::RunResult r = d->run("TobrikSx");
    ASSERT_EQ(r.status, 0) << r.output;
    const std::string warning = " AMOEBA: no iteration ran, the values are " + std::string(c.values) +
                                ": the steps of NEXT.INP (line 2) change the merit by less than the tolerance "
                                "0.001; larger steps may help\n";
    EXPECT_TRUE(has(r.output, warning)) << r.output;
    EXPECT_TRUE(has(d->protocol("TobrikSx"), warning + c.best)) << d->protocol("TobrikSx");
    EXPECT_EQ(orvtest::numbers(*d / "LAYSPC.RES")[static_cast<size_t>(THREE_LAYERS.layer(2) - 1)].at(1),
              c.thickness);
  }
}

}  // namespace

namespace {

// tests/data/xray_width_sign: Au 60 A / Cr 30 A / glass at 8.048 keV with
// Fermi (kind 5) interfaces; curve.dat was made by TobrikGr from this stack
// with a width of 3 A at the top of the Au layer (1e6 counts at R = 1 over 3,
// counting noise). Its aucr.inf starts that width at 1 A.
constexpr int AU_LAYER = THREE_LAYERS.layer(1);

double auWidth(const XrayDir& d) { return orvtest::numbers(d / "LAYSPC.RES").at(AU_LAYER - 1).at(6); }

void setAuWidth(const XrayDir& d, const std::string& file, const std::string& width) {
  std::string line = orvtest::readLines(d / file).at(AU_LAYER - 1);
  const size_t kinds = line.find("      5     5     8");
  ASSERT_NE(kinds, std::string::npos) << line;
  line.replace(kinds - 9, 9, width);
  orvtest::setLine(d / file, AU_LAYER, line);
}

// The merit on the last " best !" line of a simplex protocol.
double bestMerit(const std::string& protocol) {
  const size_t at = protocol.rfind("\n  best ! ");
  if (at == std::string::npos) return -1;
  const std::string line = protocol.substr(at + 1, protocol.find('\n', at + 1) - at - 1);
  return std::atof(line.substr(line.rfind(' ') + 1).c_str());
}

}  // namespace

// TobrikSx fits both thicknesses and the Au width, which NEXT.INP steps from
// 1 A by -4 A: the vertex at -3 A, which the cost evaluates as 3 A (it makes
// ZD1, ZD2 and WIDTH non-negative), is the best point the fit finds. The
// final calculation takes the cost's rules: LAYSPC.RES holds 3 A (not -3 A,
// which the model file's rules take as a sharp interface), its merit is the
// fit's best, and a plain calculation of LAYSPC.RES gives the curve again.
TEST(XrayFit, SimplexFinalTakesTheSignRulesOfItsCost) {
  XrayDir d("xray_width_sign");
  const orvtest::RunResult r = d.run("TobrikSx");
  ASSERT_EQ(r.status, 0) << r.output;
  const std::string p = d.protocol("TobrikSx");
  ASSERT_TRUE(has(p, "\n  best ! -3 ")) << p;
  EXPECT_EQ(auWidth(d), 3.0);
  const double merit = d.column("RESULTI.res", 0).at(0);
  EXPECT_NEAR(merit, bestMerit(p), 1e-6 * merit + 5e-9);
  const auto fit = d.column("PROMP2.res", 2);

  std::filesystem::copy_file(d / "LAYSPC.RES", d / "fitted.inf");
  orvtest::writeFile(d / "FILEM.INP", "fitted.inf\n");
  d.next("1");
  ASSERT_EQ(d.run("TobrikSx").status, 0);
  EXPECT_EQ(auWidth(d), 3.0);
  const auto again = d.column("PROMP2.res", 2);
  ASSERT_EQ(again.size(), fit.size());
  for (size_t i = 0; i < fit.size(); ++i) ASSERT_NEAR(again[i], fit[i], 1e-3 * fit[i]) << "point " << i + 1;
  EXPECT_NEAR(d.column("RESULTI.res", 0).at(0), merit, 1e-3 * merit);
}

// A plain calculation takes a negative WIDTH of the model file as a sharp
// interface in all three programs, and LAYSPC.RES keeps it as read.
TEST(XrayFit, PlainCalculationTakesANegativeWidthAsSharp) {
  for (const char* program : PROGRAMS) {
    XrayDir d("xray_width_sign");
    d.next("1");
    setAuWidth(d, "aucr.inf", "    0.000");
    ASSERT_EQ(d.run(program).status, 0) << program;
    const double sharp = d.column("RESULTI.res", 0).at(0);
    setAuWidth(d, "aucr.inf", "   -3.000");
    ASSERT_EQ(d.run(program).status, 0) << program;
    EXPECT_EQ(d.column("RESULTI.res", 0).at(0), sharp) << program;
    EXPECT_EQ(auWidth(d), -3.0) << program;
  }
}
