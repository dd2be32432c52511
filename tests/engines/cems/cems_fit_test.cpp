// The fits of the two CEMS programs: the example's field and angle, an
// interface layer's thickness, the merit files against the protocol, the
// sublayer limit during a fit, the stop file, and Varnel's step trace and
// correlations.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "cems_fixture.h"
#include "engines/cems/cems_correl.h"
#include "support/input_lines.h"
#include "support/test_support.h"

using namespace orvtest::lines;
using cemstest::CemsDir;
using cemstest::FILM;
using cemstest::PROGRAMS;
using orvtest::has;
namespace fs = std::filesystem;

namespace {

// Value of multiplet 1 in a multiplet row of LAYSPC.RES (row r of NNN = 4).
double layspcRow(const fs::path& dir, int row) {
  for (const auto& l : orvtest::readLines(dir / "LAYSPC.RES"))
    if (l.size() > 14 && std::atoi(l.substr(0, 3).c_str()) == row && l.find('.') < 16) return std::atof(l.substr(5, 9).c_str());
  return std::numeric_limits<double>::quiet_NaN();
}
double fittedField(const fs::path& dir) { return layspcRow(dir, 4 + 2); }
double fittedAngle(const fs::path& dir) { return layspcRow(dir, 4 + 8); }

// The merits of every evaluation of a VarnelSx protocol.
std::vector<double> costs(const fs::path& protocol) {
  std::vector<double> v;
  for (const auto& l : orvtest::readLines(protocol))
    if (has(l, "EPSS in main =")) v.push_back(std::atof(l.substr(l.find('=') + 1).c_str()));
  return v;
}

// A copy of examples/cems.
struct Example {
  orvtest::TempDir dir;
  Example() { orvtest::copyTree(orvtest::sourceDir() / "examples" / "cems", dir.path()); }
};

TEST(CemsFit, BothProgramsRecoverTheExamplesFieldAndAngle) {
  for (const std::string program : PROGRAMS) {
    Example e;
    const orvtest::RunResult r = orvtest::runEngine(program, e.dir.path());
    ASSERT_EQ(r.status, 0) << program << ": " << r.output;
    EXPECT_NEAR(fittedField(e.dir.path()), 33.0, 0.1) << program;
    EXPECT_NEAR(fittedAngle(e.dir.path()), 60.0, 2.0) << program;
  }
}

// IBHF 1, ISQ 1: the share of the doublet sets the interface thickness.
TEST(CemsFit, TheSimplexFindsTheInterfaceLayerFromItsDoubletShare) {
  orvtest::TempDir dir;
  orvtest::copyTree(orvtest::dataDir() / "cems_interface", dir.path());
  const orvtest::RunResult r = orvtest::runEngine("VarnelSx", dir.path());
  ASSERT_EQ(r.status, 0) << r.output;
  double h = 0;
  for (const auto& l : orvtest::readLines(dir / "LAYSPC.RES"))
    if (l.rfind("    3 ", 0) == 0) {
      h = std::atof(l.substr(5, 10).c_str());
      break;
    }
  EXPECT_NEAR(h, 20.0, 1.5);
}

// EpsCEM.res holds the cost of the best vertex, which the final calculation
// gives again; the fitted model, read back, gives the same CEMfit.res.
TEST(CemsFit, TheMeritFilesHoldTheBestVertexAndTheFittedModelReproducesIt) {
  CemsDir d;
  d.row(FILM.hyperfine(0), 6, 32.0);
  d.next("1", {"6 1 0.5 0 0 0."});
  ASSERT_EQ(d.run("VarnelSx").status, 0);
  const std::vector<double> c = costs(d / "VarnelSx.RES");
  ASSERT_GT(c.size(), 3u);
  const double best = *std::min_element(c.begin(), c.end());
  EXPECT_NEAR(d.number("EpsCEM.res"), best, 5.1e-5);
  const auto lay = orvtest::readLines(d / "LAYSPC.RES");
  EXPECT_NEAR(std::atof(lay[lay.size() - 3].substr(60).c_str()), best, 1e-8);
  const std::string fitted = orvtest::readFile(d / "CEMfit.res");

  // LAYSPC.RES prints the field to 1e-4 T: read back, it gives the fit to
  // the lines' slope times that rounding.
  fs::copy_file(d / "LAYSPC.RES", d / "film.inf", fs::copy_options::overwrite_existing);
  d.next("1", {});
  ASSERT_EQ(d.run("VarnelSx").status, 0);
  orvtest::writeFile(d / "first.res", fitted);
  const auto again = d.columns("CEMfit.res");
  const auto before = d.columns("first.res");
  ASSERT_EQ(again.size(), before.size());
  for (size_t k = 0; k < again.size(); ++k)
    for (size_t i = 0; i < again[k].size(); ++i) ASSERT_NEAR(again[k][i], before[k][i], 1e-4) << k << " " << i;
}

// A model as it was used (settled weights, ISQ 0) is what LAYSPC.RES holds:
// both programs compute the same spectrum from it once more, but for the
// weights S printed to 1e-5 (a few units of the last digit).
TEST(CemsFit, ARunOnItsOwnLayspcGivesTheSameSpectrum) {
  for (const std::string program : PROGRAMS) {
    CemsDir d;
    ASSERT_EQ(d.run(program).status, 0);
    fs::copy_file(d / "CEMfit.res", d / "first.res");
    fs::copy_file(d / "LAYSPC.RES", d / "film.inf", fs::copy_options::overwrite_existing);
    ASSERT_EQ(d.run(program).status, 0);
    const auto again = d.columns("CEMfit.res");
    const auto before = d.columns("first.res");
    ASSERT_EQ(again.size(), before.size());
    for (size_t k = 0; k < again.size(); ++k)
      for (size_t i = 0; i < again[k].size(); ++i)
        ASSERT_NEAR(again[k][i], before[k][i], 5e-6) << program << " " << k << " " << i;
  }
}

// A fitted width that would make the stack deeper than 300 sublayers is a
// trial the fit rejects: the start model (300) stands and the run ends
// normally.
TEST(CemsFit, AWidthCrossingTheSublayerLimitIsRejectedAndTheFitEnds) {
  for (const std::string program : PROGRAMS) {
    CemsDir d;
    d.layer(1, 30, 0, 4, "-5.230   0.033");
    d.layer(4, 1000, 3, 288, "-4.674   0.037");
    d.next("1", {"1 19 2. 0 0 0."});
    const orvtest::RunResult r = d.run(program);
    ASSERT_EQ(r.status, 0) << program << ": " << r.output;
    const std::string p = orvtest::readFile(d / (program + ".RES"));
    EXPECT_TRUE(has(p, "   300             NNst")) << program;
    EXPECT_TRUE(has(p, " Number of sublayers is larger than Nmax!")) << program;
    EXPECT_TRUE(fs::exists(d / "CEMfit.res"));
    // WIDTH(1) keeps no zone: 0, or a step below it that the discretisation
    // takes as no zone (Varnel's reversed step from 0).
    EXPECT_LE(std::atof(orvtest::readLines(d / "LAYSPC.RES")[11].substr(54, 10).c_str()), 0.0) << program;
  }
}

TEST(CemsFit, VarnelWithoutAComputingPassWritesTheModelButNoSpectrum) {
  CemsDir d;
  d.next("0", {});
  const orvtest::RunResult r = d.run("Varnel");
  ASSERT_EQ(r.status, 0) << r.output;
  for (const char* f : {"EL_mod.RES", "MODELN.RES", "LAYSPC.RES"}) EXPECT_TRUE(fs::exists(d / f)) << f;
  for (const char* f : {"CEMfit.res", "Varnelt.res", "CEMorig.res"}) EXPECT_FALSE(fs::exists(d / f)) << f;
  // No merit: the merit file is left empty.
  EXPECT_EQ(orvtest::readFile(d / "EpsCEM.res"), "");
  EXPECT_TRUE(has(orvtest::readFile(d / "Varnel.RES"), " No pass computed a spectrum"));
}

// STOP.INP served by the test: VarnelSx reads it after every simplex step,
// Varnel before every parameter and every variation.
TEST(CemsFit, TheStopFileEndsTheFitWithTheBestTable) {
  // The film's field from 32 T, in steps of 0.5 T.
  auto fieldFit = [](CemsDir& d) {
    d.row(FILM.hyperfine(0), 6, 32.0);
    d.next("1", {"6 1 0.5 0 0 0."});
  };
  {
    CemsDir d;
    fieldFit(d);
    orvtest::StopFeeder stop(d.dir.path(), {0});
    const orvtest::RunResult r = d.run("VarnelSx");
    stop.finish();
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(stop.reads(), 1);
    const std::vector<double> c = costs(d / "VarnelSx.RES");
    EXPECT_LE(c.size(), 2u + 3u);  // two vertices and the points of one step
    EXPECT_NEAR(d.number("EpsCEM.res"), *std::min_element(c.begin(), c.end()), 5.1e-5);
  }
  {
    CemsDir d;
    fieldFit(d);
    orvtest::StopFeeder stop(d.dir.path(), {0});
    const orvtest::RunResult r = d.run("Varnel");
    stop.finish();
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(stop.reads(), 1);
    EXPECT_NEAR(fittedField(d.dir.path()), 32.0, 1e-9);
    EXPECT_FALSE(has(orvtest::readFile(d / "Varnel.RES"), "next variation"));
  }
  {
    CemsDir d;
    fieldFit(d);
    orvtest::writeFile(d / "STOP.INP", "");
    const orvtest::RunResult r = d.run("Varnel");
    ASSERT_EQ(r.status, 0) << r.output;
    const std::string p = orvtest::readFile(d / "Varnel.RES");
    const std::string note = " STOP.INP holds no integer: the fit goes on";
    ASSERT_TRUE(has(p, note)) << p;
    EXPECT_EQ(p.find(note), p.rfind(note));
    EXPECT_NEAR(fittedField(d.dir.path()), 33.0, 0.1);
  }
}

// Varnel's trace: with ISTOP = 3 one variation per parameter; a thickness
// mirrored at 0, an isomer shift allowed to change sign, a tied cell moved by
// -sp1 for a negative in2 whatever f2 says, a step taken back; in its own
// protocol texts.
TEST(CemsFit, VarnelsStepTraceInItsOwnTexts) {
  CemsDir d;
  d.set("Calcul.INP", CALCUL_ISTOP, "3         ISTOP");
  d.next("1", {"1 1 -33. 0 0 0.", "8 2 -0.5 0 0 0.", "3 1 1. -2 1 2.", "6 1 0.2 0 0 0."});
  const orvtest::RunResult r = d.run("Varnel");
  ASSERT_EQ(r.status, 0) << r.output;
  const std::string p = orvtest::readFile(d / "Varnel.RES");
  EXPECT_TRUE(has(p, " YV1,sp1,YVnew   30.00000  -33.00000    3.00000\n")) << p;
  EXPECT_TRUE(has(p, " YV1,sp1,YVnew    0.25000   -0.50000   -0.25000\n")) << p;
  EXPECT_TRUE(has(p, " YV2,sp1,YVnew  200.00000   -1.00000  199.00000\n")) << p;
  size_t variations = 0;
  for (size_t at = p.find("  next variation"); at != std::string::npos; at = p.find("  next variation", at + 1))
    ++variations;
  EXPECT_EQ(variations, 4u);
  EXPECT_TRUE(has(p, "accept ! EPSN=EPSS\n") || has(p, "return ! YV=YVS")) << p;
  EXPECT_FALSE(has(p, "accept ! EPSN=EPSSS"));
  EXPECT_TRUE(has(p, "  EPSD =")) << p;
  // The pass with the best table is announced without empty lines before it.
  const size_t back = p.find(" repeat the count with the best parameters,JREP=1");
  ASSERT_NE(back, std::string::npos) << p;
  EXPECT_NE(p.substr(back - 2, 2), "\n\n");
  // The 33 T of the data: a step of the field away from it is taken back.
  EXPECT_NEAR(fittedField(d.dir.path()), 33.0, 1e-9);
}

// VarnelSx announces the simplex once its list is read, also without a
// parameter, then gives the number of sets; the end of a simplex is told
// once, before the final calculation.
TEST(CemsFit, VarnelSxAnnouncesAndEndsTheSimplexOnce) {
  for (const bool withSet : {false, true}) {
    SCOPED_TRACE(withSet ? "one set" : "no set");
    CemsDir d;
    d.next("1", withSet ? std::vector<std::string>{"6 1 0.5 0 0 0."} : std::vector<std::string>{});
    const orvtest::RunResult r = d.run("VarnelSx");
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(r.output.find(" start AMOEBA !\n"), r.output.rfind(" start AMOEBA !"));
    EXPECT_EQ(r.output.find(" start AMOEBA !\n"), 0u) << r.output;
    const std::vector<std::string> p = orvtest::readLines(d / "VarnelSx.RES");
    auto at = [&p](const std::string& line) { return std::find(p.begin(), p.end(), line) - p.begin(); };
    auto count = [&p](const std::string& line) { return std::count(p.begin(), p.end(), line); };
    const std::vector<std::string> order =
        withSet ? std::vector<std::string>{"in1,ip1,sp1,in2,ip2,f2 =     0    0    0.000000    0    0    0.000000",
                                           " start AMOEBA !", "  ITFIN=  1", " realization ITF 1", " FIN",
                                           "  no Amoeba", "  repeat the count with the best parameters !"}
                : std::vector<std::string>{"in1,ip1,sp1,in2,ip2,f2 =     0    0    0.000000    0    0    0.000000",
                                           " start AMOEBA !", "  ITFIN=  0",
                                           "  repeat the count with the best parameters !"};
    for (size_t k = 0; k < order.size(); ++k) {
      EXPECT_EQ(count(order[k]), 1) << order[k];
      if (k > 0) {
        EXPECT_LT(at(order[k - 1]), at(order[k])) << order[k];
      }
    }
    EXPECT_EQ(at(" start AMOEBA !") + 1, at(withSet ? "  ITFIN=  1" : "  ITFIN=  0"));
    EXPECT_EQ(count("  FIN"), 0);
    if (!withSet) {
      EXPECT_EQ(count(" FIN"), 0);
      EXPECT_EQ(count("  no Amoeba"), 0);
    }
  }
}

// Varnel's check mode (ITEST = 1) counts its passes as a fit does: its first
// pass (JREP = 0) writes the first-calculation echo, the sublayer table and
// 'START !!!' word for word as the first pass of a fit, and each step runs at
// JREP = 3 without a comparison; the steps add up and the merit file holds
// the last pass's merit.
TEST(CemsFit, VarnelsCheckModeEchoesItsFirstPassAsAFitDoes) {
  auto firstPass = [](const std::string& p) {
    const size_t from = p.find("\n  JREP= 0\n");
    const size_t to = p.find("  CEMScal finish !", from);
    return from == std::string::npos || to == std::string::npos ? std::string() : p.substr(from, to - from);
  };
  auto count = [](const std::string& p, const std::string& what) {
    size_t n = 0;
    for (size_t at = p.find(what); at != std::string::npos; at = p.find(what, at + 1)) ++n;
    return n;
  };
  const std::vector<std::string> sets = {"6 1 -0.5 0 0 0.", "6 1 -0.5 0 0 0."};
  CemsDir fit;
  fit.next("1", sets);
  ASSERT_EQ(fit.run("Varnel").status, 0);
  const std::string reference = firstPass(orvtest::readFile(fit / "Varnel.RES"));
  ASSERT_TRUE(has(reference, " for first calculation ")) << reference;

  CemsDir d;
  d.set("Calcul.INP", CALCUL_ITEST, "1         ITEST");
  d.next("1", sets);
  const orvtest::RunResult r = d.run("Varnel");
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_FALSE(has(r.output, "*")) << r.output;
  const std::string p = orvtest::readFile(d / "Varnel.RES");
  EXPECT_EQ(firstPass(p), reference);
  const size_t first = p.find(" for first calculation "), steps = p.find("   !!!! NEW STEPS !!!! "),
               start = p.find("\nSTART !!!\n"), pass0 = p.find("  CEMScal: JREP =    0\n");
  EXPECT_TRUE(first < steps && steps < start && start < pass0 && pass0 != std::string::npos) << p;
  for (const char* once : {" for first calculation ", "   !!!! NEW STEPS !!!! ", "START !!!", "  CEMScal: JREP =    0"})
    EXPECT_EQ(count(p, once), 1u) << once;
  EXPECT_EQ(count(p, "  CEMScal: JREP =    3\n"), 2u) << p;
  EXPECT_EQ(count(p, " check S "), 2u) << p;  // the first pass's two, none in a step
  for (const char* never : {"  EPSD =", "accept !", "return !", "repeat the count"}) EXPECT_FALSE(has(p, never)) << never;
  EXPECT_NEAR(fittedField(d.dir.path()), 32.0, 1e-9);
  const std::string last = p.substr(p.rfind("EPSS,EPSbest = ") + 15);
  EXPECT_NEAR(d.number("EpsCEM.res"), std::atof(last.c_str()), 5.1e-5);
}

// The correlation manners, entry after entry on the table itself.
TEST(CemsFit, VarnelsCorrelationsActEntryAfterEntry) {
  orv::CALCPARAMS calc;
  orv::PTABLE YV;
  YV.fill(0);
  for (int K = 1; K <= 3; ++K) YV(6, K) = 10.0f * K;  // a row of three multiplets
  // The stepped cell (6, 1): from old = 8 to 10.
  YV(6, 1) = 10.0f;
  struct Case {
    int manner;
    float sp1;
    float want2, want3;
  } cases[] = {
      {1, 2.0f, 10.0f, 10.0f},                      // the stepped value
      {2, 2.0f, 22.0f, 32.0f},                      // v + sp1
      {3, 2.0f, 20.0f * 1.25f, 30.0f * 1.25f},      // v (1 + sp1/old)
      {4, 2.0f, 20.0f * 10 / 8, 30.0f * 10 / 8},    // v/old * YV(in1, ip1)
      {4, 0.0f, 20.0f, 30.0f},                      // skipped at sp1 = 0
      {5, 0.0f, 20.0f, 30.0f},                      // no manner
  };
  for (const Case& c : cases) {
    orv::PTABLE T = YV;
    calc.IFC = 1;
    calc.ICORR(1) = -6;
    calc.IMAN(1) = static_cast<short>(c.manner);
    orv::Protocol none;
    orv::VARNELCORREL(calc, 4, 3, 6, 1, c.sp1, 8.0f, T, none);
    EXPECT_FLOAT_EQ(T(6, 2), c.want2) << c.manner;
    EXPECT_FLOAT_EQ(T(6, 3), c.want3) << c.manner;
    EXPECT_EQ(T(6, 1), 10.0f);
  }
  // Two entries on one row: the second sees the first's result.
  orv::PTABLE T = YV;
  calc.IFC = 2;
  calc.ICORR(1) = -6;
  calc.IMAN(1) = 2;
  calc.ICORR(2) = -6;
  calc.IMAN(2) = 2;
  orvtest::TempDir dir;
  orvtest::CwdGuard cwd(dir.path());
  orv::Protocol pr;
  pr.open("T.RES");
  orv::VARNELCORREL(calc, 4, 3, 6, 1, 2.0f, 8.0f, T, pr);
  pr.close();
  EXPECT_FLOAT_EQ(T(6, 2), 24.0f);
  // A line for every cell of the row, the stepped one included; no header.
  const std::string p = orvtest::readFile(dir / "T.RES");
  EXPECT_EQ(p.substr(0, p.find('\n') + 1), " in1,ICORR(L),IMAN(L)=    6   -6    2\n");
  EXPECT_TRUE(has(p, " in1,K,YV(in1,K)   6   1    10.00000\n")) << p;
  EXPECT_TRUE(has(p, " in1,K,YV(in1,K)   6   2    24.00000\n")) << p;
  EXPECT_FALSE(has(p, "IFC,ICORR"));
  // A column entry: the layers of column ip1.
  orv::PTABLE L = YV;
  for (int I = 1; I <= 4; ++I) L(I, 1) = 100.0f * I;
  calc.IFC = 1;
  calc.ICORR(1) = 1;
  calc.IMAN(1) = 3;
  orv::Protocol none;
  orv::VARNELCORREL(calc, 4, 3, 2, 1, 20.0f, 200.0f, L, none);
  EXPECT_FLOAT_EQ(L(1, 1), 110.0f);
  EXPECT_FLOAT_EQ(L(2, 1), 200.0f);  // the stepped cell stays
  EXPECT_FLOAT_EQ(L(4, 1), 440.0f);
}

}  // namespace
