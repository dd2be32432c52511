// Pellam as the front-end runs it, in the small working directory of
// tests/data/pellamsx (a 57Fe film of 180 A under an Al cap on Si; measured
// curves computed at 200 A): a stepwise fit, a fit stopped through STOP.INP,
// the check mode, a plain calculation against PellamSx's, and the sublayer
// limit.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "support/golden.h"
#include "support/input_lines.h"
#include "support/test_support.h"
#include "nuclear_fixture.h"

using namespace orvtest::lines;

using nucleartest::COARSE_GRID;
using orvtest::has;

namespace fs = orvtest::fs;
using orvtest::numbers;
using orvtest::RunResult;
using orvtest::Table;

namespace {

int count(const std::string& s, const std::string& part) {
  int n = 0;
  for (size_t at = s.find(part); at != std::string::npos; at = s.find(part, at + 1)) ++n;
  return n;
}

struct Work {
  orvtest::TempDir dir;
  Work() { orvtest::copyTree(orvtest::dataDir() / "pellamsx", dir.path()); }
  fs::path operator/(const std::string& name) const { return dir / name; }
  void refl(int line, const std::string& text) { orvtest::setLine(dir / "Refl.INP", line, text); }
  void calcul(int line, const std::string& text) { orvtest::setLine(dir / "Calcul.INP", line, text); }
  void experiments(int x, int n) {
    refl(REFL_NSPCEX, std::to_string(x) + " NSPCEX");
    refl(REFL_NSPCEN, std::to_string(n) + " NSPCEN");
  }
  // No divergence and no footprint, merits weighted by 100.
  void fitOptions() {
    refl(REFL_DIV, "0.0 DIV");
    refl(REFL_ANGBEAM, "0.0 ANGBEAM");
    refl(REFL_FJEPP, "100 FJEPP");
    refl(REFL_FJEPD, "100 FJEPD");
  }
  void film(const std::string& line) { orvtest::setLine(dir / "film.inf", THREE_LAYERS.layer(2), line); }
  void list(const std::string& sets) { orvtest::writeFile(dir / "NEXT.INP", "1\n" + sets + "0 0 0. 0 0 0.\n"); }
  RunResult run(const char* program = "Pellam") const { return orvtest::runEngine(program, dir.path()); }
  std::string protocol(const char* program = "Pellam") const {
    return orvtest::readFile(dir / (std::string(program) + ".RES"));
  }
  std::string file(const std::string& name) const { return orvtest::readFile(dir / name); }
};

// Layer 2's thickness in LAYSPC.RES.
double filmIn(const fs::path& layspc) { return numbers(layspc)[12][1]; }

// Every line of a fixed-width file has the given length.
void expectWidth(const fs::path& p, size_t width, size_t lines) {
  const auto l = orvtest::readLines(p);
  EXPECT_EQ(l.size(), lines) << p.filename();
  for (const auto& s : l) EXPECT_EQ(s.size(), width) << p.filename() << ": " << s;
}

// Two number tables agree to a relative tolerance.
void expectClose(const Table& a, const Table& b, double rel, const std::string& what) {
  ASSERT_EQ(a.size(), b.size()) << what;
  for (size_t i = 0; i < a.size(); ++i) {
    ASSERT_EQ(a[i].size(), b[i].size()) << what << " line " << i;
    for (size_t k = 0; k < a[i].size(); ++k)
      EXPECT_NEAR(a[i][k], b[i][k], rel * std::fabs(b[i][k]) + 1e-9) << what << " line " << i << " column " << k;
  }
}

// LAYSPC.RES without the closing block's file-name line of the model.
std::string withoutModelName(const std::string& layspc) {
  std::string out;
  size_t at = 0;
  while (at < layspc.size()) {
    size_t end = layspc.find('\n', at);
    if (end == std::string::npos) end = layspc.size();
    const std::string line = layspc.substr(at, end - at);
    if (!has(line, "name of MODEL file:")) out += line + "\n";
    at = end + 1;
  }
  return out;
}

}  // namespace

// A stepwise fit of the film thickness from 180 A, with curves computed at
// 200 A: it ends within 1 A. The console shows one "*" per pass and the
// "EPSN=" block per set; the end files hold the best pass's merits and
// fitted curves in Pellam's layouts.
TEST(PellamRun, StepwiseFitOfTheFilmThickness) {
  Work w;
  w.experiments(1, 1);
  w.fitOptions();
  w.calcul(CALCUL_ISTOP, "30 ISTOP");
  w.list("2 1 5. 0 0 0.\n");
  const RunResult r = w.run();
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_NEAR(filmIn(w / "LAYSPC.RES"), 200.0, 1.0);

  const std::string p = w.protocol();
  const int passes = count(p, "START 666 !!!       JREP =");
  EXPECT_GT(passes, 5);
  EXPECT_EQ(r.output.rfind(COARSE_GRID + "*\n  EPSN=", 0), 0u) << r.output;
  EXPECT_TRUE(has(r.output, "\n  next parameter  2  1  0  0\n*"));
  EXPECT_EQ(count(r.output, "*"), passes);
  EXPECT_EQ(r.output.back(), '\n');
  EXPECT_TRUE(has(p, "\n for first calculation \n"));
  EXPECT_TRUE(has(p, "START 666 !!!       JREP =    0\n"));
  EXPECT_TRUE(has(p, "START 666 !!!       JREP =    3\n"));
  EXPECT_TRUE(has(p, "\n                        E N D  !!!\n"));

  // RESULTI.res and the closing block hold the best merits.
  const Table m = numbers(w / "RESULTI.res");
  ASSERT_EQ(m.size(), 1u);
  EXPECT_NEAR(m[0][2], 100 * (m[0][0] + m[0][1]), 1e-6 * m[0][2] + 2e-6);  // 8 decimals in the file
  const std::string closing = "   EPSSP,EPSSD,EPSSS = " + orvtest::readLines(w / "RESULTI.res")[0];
  EXPECT_TRUE(has(w.file("LAYSPC.RES"), closing + "\n")) << closing;
  EXPECT_TRUE(has(w.file("LAYSPC.RES"), "  Pellam.exe:  JFITP,JFITD=\n"));

  // The curve files: the measured points with the fitted curve, which lies
  // on the measured one.
  expectWidth(w / "N_Refl.res", 11 + 16 + 16, 21);
  expectWidth(w / "PROMP2.res", 11 + 20 + 20, 21);
  for (const char* f : {"N_Refl.res", "PROMP2.res"})
    for (const auto& row : numbers(w / f)) EXPECT_NEAR(row[2], row[1], 0.01 * row[1]) << f;
  // The per-pass files of the passes with JREP <= 1.
  EXPECT_EQ(numbers(w / "INT_Nucl.res").size(), 22u);
  EXPECT_EQ(numbers(w / "EspcTest.res").size(), 41u);
  EXPECT_TRUE(fs::exists(w / "EL_mod.RES"));
  EXPECT_TRUE(fs::exists(w / "MODELN.RES"));
}

// STOP.INP read as 0 right after a rejected variation: YV holds the best
// table, and one more pass evaluates it, so LAYSPC.RES, the depth profiles
// and the curve files describe the best model: a plain calculation of
// LAYSPC.RES gives the same files.
TEST(PellamRun, AfterAStopTheResultsDescribeTheBestModel) {
  Work w;
  w.experiments(1, 1);
  w.fitOptions();
  w.list("2 1 5. 0 0 0.\n");
  // Reads: before the set, then before the variations to 185, 190, 195, 200
  // (kept) and 205 (rejected); the seventh read stops the fit.
  RunResult r;
  int reads = 0;
  {
    orvtest::StopFeeder stop(w.dir.path(), {1, 1, 1, 1, 1, 1, 0});
    r = w.run();
    stop.finish();
    reads = stop.reads();
  }
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(reads, 7);
  const std::string p = w.protocol();
  const size_t rejected = p.find(" YV1,sp1,YVnew  200.00000    5.00000  205.00000\n");
  ASSERT_NE(rejected, std::string::npos) << p;
  const std::string tail = p.substr(rejected);
  EXPECT_TRUE(has(tail, " return ! YV=YVS"));
  EXPECT_TRUE(has(tail, "\n\n\n  repeat the count with the best parameters,JREP=1\n"));
  EXPECT_TRUE(has(tail, "START 666 !!!       JREP =    1\n"));
  EXPECT_EQ(count(r.output, "*"), 7);  // the first pass, five variations, the best table
  EXPECT_DOUBLE_EQ(filmIn(w / "LAYSPC.RES"), 200.0);

  const char* files[] = {"PROMP2.res", "N_Refl.res", "RESULTI.res", "EL_mod.RES", "MODELN.RES"};
  std::vector<Table> stopped;
  for (const char* f : files) stopped.push_back(numbers(w / f));
  const std::string layspc = w.file("LAYSPC.RES");

  fs::remove(w / "STOP.INP");
  orvtest::writeFile(w / "STOP.INP", "1\n");
  fs::copy_file(w / "LAYSPC.RES", w / "fitted.inf");
  orvtest::setLine(w / "FILEM.INP", FILEM_MODEL, "fitted.inf");
  w.list("");
  ASSERT_EQ(w.run().status, 0);
  for (size_t i = 0; i < std::size(files); ++i) expectClose(numbers(w / files[i]), stopped[i], 1e-6, files[i]);
  EXPECT_EQ(withoutModelName(w.file("LAYSPC.RES")), withoutModelName(layspc));
}

// Without a measured delayed curve the run is a check: each set's step is
// applied once, no "*" on the console, every pass writes the curves without
// experiment, and at the end the prompt curve of the last pass is written in
// that layout too (no columns of zeros); RESULTI.res holds three zeros. The
// curves are those of a plain PellamSx calculation of the final model.
TEST(PellamRun, CheckModeWithoutDelayedExperiment) {
  Work w;
  w.experiments(1, 0);
  w.list("2 1 5. 0 0 0.\n2 1 5. 0 0 0.\n");
  const RunResult r = w.run();
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(r.output, COARSE_GRID +
                          "\n  EPSN= 0.0000000\n  next parameter  2  1  0  0\n"
                          "\n  EPSN= 0.0000000\n  next parameter  2  1  0  0\n");
  const std::string p = w.protocol();
  EXPECT_EQ(count(p, "START 666 !!!       JREP =    1\n"), 3);
  EXPECT_FALSE(has(p, "EPSD ="));
  EXPECT_DOUBLE_EQ(filmIn(w / "LAYSPC.RES"), 190.0);
  expectWidth(w / "N_Refl.res", 11 + 20 + 20, 21);
  expectWidth(w / "PROMP2.res", 11 + 20 + 20, 21);
  for (const char* f : {"N_Refl.res", "PROMP2.res"}) {
    double top = 0;
    for (const auto& row : numbers(w / f)) {
      EXPECT_EQ(row[1], 0.0) << f;
      top = std::max(top, row[2]);
    }
    EXPECT_EQ(top, 1.0) << f;
  }
  // Nothing was compared: no merit, an empty merit file.
  EXPECT_EQ(w.file("RESULTI.res"), "");

  const Table delayed = numbers(w / "N_Refl.res"), prompt = numbers(w / "PROMP2.res");
  w.film("    2  190.0000   -14.850   0.687      0.000     0.000     4.000     1     1     4");
  w.experiments(0, 0);
  w.list("");
  ASSERT_EQ(w.run("PellamSx").status, 0);
  expectClose(delayed, numbers(w / "N_Refl.res"), 1e-6, "N_Refl.res");
  expectClose(prompt, numbers(w / "PROMP2.res"), 1e-6, "PROMP2.res");
}

// The check mode chosen in the calculation options with a delayed
// experiment: every pass is compared, and the end files hold the last pass's
// fitted curves and merits.
TEST(PellamRun, CheckModeWithDelayedExperimentKeepsTheLastPass) {
  Work w;
  w.experiments(1, 1);
  w.fitOptions();
  w.calcul(CALCUL_ITEST, "1 ITEST");
  w.list("2 1 20. 0 0 0.\n");
  const RunResult r = w.run();
  ASSERT_EQ(r.status, 0) << r.output;
  const std::string p = w.protocol();
  EXPECT_EQ(count(p, "   EPSSP,EPSSD,EPSSS = "), 2);
  const std::string last = p.substr(p.rfind("   EPSSP,EPSSD,EPSSS = "));
  EXPECT_EQ(last.substr(23, last.find('\n') - 23) + "\n", w.file("RESULTI.res"));
  EXPECT_GT(numbers(w / "RESULTI.res")[0][2], 0);
  for (const auto& row : numbers(w / "N_Refl.res")) EXPECT_NEAR(row[2], row[1], 0.01 * row[1]);
}

// A list that ends at once, with both experiments: one pass, which is
// PellamSx's final calculation: the same numbers in every result file (in
// Pellam's layout for N_Refl.res), the same profiles and the same model.
TEST(PellamRun, PlainCalculationIsPellamSxsFinalCalculation) {
  Work a, b;
  for (Work* w : {&a, &b}) {
    w->experiments(1, 1);
    w->list("");
  }
  const RunResult ra = a.run(), rb = b.run("PellamSx");
  ASSERT_EQ(ra.status, 0) << ra.output;
  ASSERT_EQ(rb.status, 0) << rb.output;
  EXPECT_EQ(ra.output, COARSE_GRID + "*\n");
  expectWidth(a / "N_Refl.res", 43, 21);
  for (const char* f : {"PROMP2.res", "N_Refl.res", "RESULTI.res"})
    expectClose(numbers(a / f), numbers(b / f), 2e-6, f);
  for (const char* f : {"PROMP2.res", "RESULTI.res", "EL_mod.RES", "MODELN.RES", "EspcTest.res"})
    EXPECT_EQ(a.file(f), b.file(f)) << f;
  EXPECT_EQ(a.file("INT_Nucl.res"), b.file("INT_NuclAm.res"));
  // The header and the layer block agree (the density lines take their
  // orientation columns from different places in the two programs).
  const std::string la = a.file("LAYSPC.RES"), lb = b.file("LAYSPC.RES");
  const size_t end = la.find("V[K,N]");
  EXPECT_EQ(la.substr(0, end), lb.substr(0, end));
  EXPECT_TRUE(has(a.protocol(), "\n for first calculation \n"));
}

// A start model beyond 300 sublayers ends the run in its first pass, with no
// end result; a step that would grow the stack beyond the limit is rejected
// like a worse one and the fit goes on.
TEST(PellamRun, SublayerLimit) {
  {
    Work w;
    w.experiments(1, 1);
    w.film("    2  180.0000   -14.850   0.687      0.000     0.000     2.000     1     1   300");
    w.list("2 1 5. 0 0 0.\n");
    const RunResult r = w.run();
    EXPECT_NE(r.status, 0);
    EXPECT_EQ(r.output, COARSE_GRID +
                            "* Number of sublayers is larger than Nmax!\n"
                            " The model in the model file 'film.inf' needs 311 sublayers; a stack holds at most 300.\n");
    for (const char* f : {"PROMP2.res", "N_Refl.res", "RESULTI.res", "LAYSPC.RES", "EL_mod.RES"})
      EXPECT_FALSE(fs::exists(w / f)) << f;
  }
  {
    Work w;
    w.experiments(1, 1);
    w.fitOptions();
    w.film("    2  180.0000   -14.850   0.687      0.000     0.000     0.000     1     1   300");
    w.calcul(CALCUL_ISTOP, "3 ISTOP");  // one variation per set
    w.list("2 19 1. 0 0 0.\n2 1 5. 0 0 0.\n");
    const RunResult r = w.run();
    ASSERT_EQ(r.status, 0) << r.output;
    const std::string p = w.protocol();
    EXPECT_TRUE(has(p, " Number of sublayers is larger than Nmax!\n")) << p;
    EXPECT_EQ(numbers(w / "LAYSPC.RES")[12][6], 0.0);  // the width stays 0
    EXPECT_GT(filmIn(w / "LAYSPC.RES"), 180.0);        // the thickness was fitted
  }
}

// A stepwise fit of both thicknesses with both measured curves: every result
// file and the protocol with its passes and decisions, as they stand in
// tests/data/pellam_golden.
TEST(PellamRun, GoldenFilesOfAStepwiseFit) {
  Work w;
  w.experiments(1, 1);
  w.fitOptions();
  w.calcul(CALCUL_ISTOP, "5 ISTOP");
  w.list("2 1 5. 0 0 0.\n1 1 2. 0 0 0.\n");
  orvtest::writeFile(w / "STOP.INP", "1\n");
  const RunResult r = w.run();
  ASSERT_EQ(r.status, 0) << r.output;
  const fs::path golden = orvtest::dataDir() / "pellam_golden";
  for (const char* f : {"PROMP2.res", "N_Refl.res", "RESULTI.res", "INT_Nucl.res", "EspcTest.res", "EL_mod.RES",
                        "MODELN.RES", "LAYSPC.RES"})
    orvtest::expectGolden(w / f, golden / f);
  orvtest::expectGolden(w / "Pellam.RES", golden / "Pellam.RES", orvtest::Golden::Protocol);
}
