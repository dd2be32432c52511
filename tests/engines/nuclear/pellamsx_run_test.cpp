// PellamSx as the front-end runs it, in a small working directory
// (tests/data/pellamsx: a 57Fe film of 180 A under an Al cap on Si, 21 angles,
// 41 energies): the result files of a plain calculation, the physics of a bare
// substrate, the comparison, and fits.
//
// The golden files under tests/data/pellamsx_golden and the measured curves
// of the fixture are made by PellamSx; ORVANE_UPDATE_GOLDEN=1 makes the tests
// write them anew instead of comparing.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "support/golden.h"
#include "support/input_lines.h"
#include "support/result_fields.h"
#include "support/test_support.h"
#include "nuclear_fixture.h"

using namespace orvtest::lines;

using nucleartest::COARSE_GRID;
using orvtest::has;

namespace fs = orvtest::fs;
using orvtest::RunResult;

namespace {

fs::path fixture() { return orvtest::dataDir() / "pellamsx"; }
fs::path golden() { return orvtest::dataDir() / "pellamsx_golden"; }

using orvtest::numbers;
using orvtest::Table;

// A copy of the fixture.
struct Work {
  orvtest::TempDir dir;
  Work() { orvtest::copyTree(fixture(), dir.path()); }
  fs::path operator/(const std::string& name) const { return dir / name; }
  void refl(int line, const std::string& text) { orvtest::setLine(dir / "Refl.INP", line, text); }
  void experiments(int x, int n) {
    refl(REFL_NSPCEX, std::to_string(x) + " NSPCEX");
    refl(REFL_NSPCEN, std::to_string(n) + " NSPCEN");
  }
  // No divergence and no footprint: the compared curve is the computed one.
  void bareComparison() {
    refl(REFL_DIV, "0.0 DIV");
    refl(REFL_ANGBEAM, "0.0 ANGBEAM");
  }
  void filmThickness(const char* h) {
    orvtest::setLine(dir / "film.inf", THREE_LAYERS.layer(2),
                     std::string("    2  ") + h + "   -14.850   0.687      0.000     0.000     4.000     1     1     4");
  }
  void list(const std::string& sets) { orvtest::writeFile(dir / "NEXT.INP", "1\n" + sets + "0 0 0. 0 0 0.\n"); }
  RunResult run() const { return orvtest::runEngine("PellamSx", dir.path()); }
  std::string protocol() const { return orvtest::readFile(dir / "PellamSx.RES"); }
};

// A measured curve file from the third column of a result file: the angle
// moved by `dx`, the value times `a` plus `b`.
void measuredFrom(const fs::path& result, const fs::path& out, double a, double b, double dx) {
  const Table t = numbers(result);
  std::string s = std::to_string(t.size()) + "   points\n";
  char buf[64];
  for (const auto& r : t) {
    std::snprintf(buf, sizeof buf, "%.4f %.6f\n", r[0] + dx, a * r[2] + b);
    s += buf;
  }
  orvtest::writeFile(out, s);
}

// The value that follows `label` in the protocol.
double after(const std::string& p, const std::string& label, int skip = 0) {
  size_t at = p.rfind(label);
  if (at == std::string::npos) return NAN;
  std::istringstream in(p.substr(at + label.size()));
  double v = NAN;
  for (int i = 0; i <= skip; ++i) in >> v;
  return v;
}

// Layer 2's thickness in LAYSPC.RES.
double filmIn(const fs::path& layspc) { return numbers(layspc)[12][1]; }

}  // namespace

// The measured curves of the fixture are PellamSx's curves of the film at
// 200 A: prompt 1e5 counts at the maximum over 10, delayed 2000 over 5.
TEST(PellamSxRun, FixtureCurvesAreMadeByPellamSx) {
  Work w;
  w.filmThickness("200.0000");
  ASSERT_EQ(w.run().status, 0);
  measuredFrom(w / "PROMP2.res", w / "xray.made", 1e5, 10, 0);
  measuredFrom(w / "N_Refl.res", w / "nucl.made", 2000, 5, 0);
  orvtest::expectGolden(w / "xray.made", fixture() / "xray.dat");
  orvtest::expectGolden(w / "nucl.made", fixture() / "nucl.dat");
}

// A plain calculation with each combination of the experiment flags writes
// its file set: the computed curves without experiment, the compared curves
// and the merits with the delayed experiment, never a prompt file without a
// delayed experiment when the prompt one is given.
TEST(PellamSxRun, PlainCalculationFileSets) {
  for (int x : {0, 1}) {
    for (int n : {0, 1}) {
      SCOPED_TRACE("NSPCEX " + std::to_string(x) + " NSPCEN " + std::to_string(n));
      Work w;
      w.experiments(x, n);
      const RunResult r = w.run();
      ASSERT_EQ(r.status, 0) << r.output;
      EXPECT_EQ(r.output, COARSE_GRID);

      const bool prompt = !(x == 1 && n == 0);
      EXPECT_EQ(fs::exists(w / "PROMP2.res"), prompt);
      EXPECT_TRUE(fs::exists(w / "N_Refl.res"));
      // Without a delayed experiment no merit: RESULTI.res is left empty.
      ASSERT_TRUE(fs::exists(w / "RESULTI.res"));
      if (n == 0) {
        EXPECT_EQ(orvtest::readFile(w / "RESULTI.res"), "");
      }

      // Without experiment: the grid, 0 and a curve whose maximum is 1.
      auto computed = [&](const char* f) {
        const Table t = numbers(w / f);
        ASSERT_EQ(t.size(), 21u) << f;
        double top = 0;
        for (size_t j = 0; j < t.size(); ++j) {
          ASSERT_EQ(t[j].size(), 3u);
          EXPECT_NEAR(t[j][0], 1.0 + 0.25 * j, 1e-9);
          EXPECT_EQ(t[j][1], 0.0);
          top = std::max(top, t[j][2]);
        }
        EXPECT_EQ(top, 1.0) << f;
      };
      // With experiment: per measured point the shifted angle, the value as
      // read and the fitted curve in counts (the values are in the golden files).
      auto compared = [&](const char* f, const char* measured) {
        const Table t = numbers(w / f), m = numbers(w / measured);
        ASSERT_EQ(t.size() + 1, m.size()) << f;
        for (size_t i = 0; i < t.size(); ++i) {
          EXPECT_NEAR(t[i][0] - m[i + 1][0], t[0][0] - m[1][0], 1e-3) << f;  // one shift for all
          EXPECT_NEAR(t[i][1], m[i + 1][1], 1e-6 * m[i + 1][1]) << f;
        }
      };
      if (n == 0) computed("N_Refl.res");
      else compared("N_Refl.res", "nucl.dat");
      if (x == 0) computed("PROMP2.res");
      else if (n == 1) compared("PROMP2.res", "xray.dat");
      if (n == 1) {
        const Table m = numbers(w / "RESULTI.res");
        ASSERT_EQ(m.size(), 1u);
        ASSERT_EQ(m[0].size(), 3u);
        EXPECT_EQ(m[0][0] == 0, x == 0);  // a prompt curve without experiment is not compared
        EXPECT_GT(m[0][1], 0);
        EXPECT_NEAR(m[0][2], m[0][0] + m[0][1], 1e-7);
      }
      // The integrals: a heading and 21 lines of eight numbers; the spectra
      // of the first angle on the 41 energies.
      const Table in = numbers(w / "INT_NuclAm.res");
      ASSERT_EQ(in.size(), 22u);
      for (size_t j = 1; j < in.size(); ++j) {
        ASSERT_EQ(in[j].size(), 8u);
        EXPECT_NEAR(in[j][5], in[j][3] + in[j][4], 2e-8);  // YRELAY = SUMePs + SUMePp
      }
      EXPECT_EQ(numbers(w / "EspcTest.res").size(), 41u);

      const std::string dir = "x" + std::to_string(x) + "n" + std::to_string(n);
      for (const char* f : {"PROMP2.res", "N_Refl.res", "RESULTI.res", "INT_NuclAm.res", "EspcTest.res", "EL_mod.RES",
                            "MODELN.RES", "LAYSPC.RES"})
        if (fs::exists(w / f)) orvtest::expectGolden(w / f, golden() / dir / f);
      orvtest::expectGolden(w / "PellamSx.RES", golden() / dir / "PellamSx.RES", orvtest::Golden::Protocol);
    }
  }
}

// A short fit of the film thickness with both measured curves: every result
// file and the protocol, with the simplex's echo of its vertices, as they
// stand in tests/data/pellamsx_golden/fit.
TEST(PellamSxRun, GoldenFilesOfAFit) {
  Work w;
  w.experiments(1, 1);
  w.list("2 1 5. 0 0 0.\n1 1 2. 0 0 0.\n");
  orvtest::writeFile(w / "STOP.INP", "1\n");
  const RunResult r = w.run();
  ASSERT_EQ(r.status, 0) << r.output;
  for (const char* f : {"PROMP2.res", "N_Refl.res", "RESULTI.res", "INT_NuclAm.res", "EspcTest.res", "EL_mod.RES",
                        "MODELN.RES", "LAYSPC.RES"})
    orvtest::expectGolden(w / f, golden() / "fit" / f);
  orvtest::expectGolden(w / "PellamSx.RES", golden() / "fit" / "PellamSx.RES", orvtest::Golden::Protocol);
}

namespace {

// A bare substrate: one layer of Fe-like susceptibility, with or without
// resonant nuclei.
std::string substrate(const char* V) {
  std::string t = " 0 LAYSPC.INF\n title\n  1 NNN\n  1  1 N1N,N2N\n  1 NRN\n  3 INORM\n  1 ISQ\n 1.0 HKMAX\n  1 NM\n"
                  "  2 IBHF\n layers\n    1 1000.0 -14.850 0.687 0 0 0 1 1 4\n densities\n    1 ";
  t += V;
  t += " 0 0 0 0 0 0 0 0 0 0 0 0\n weights\n  2 1\n hyperfine\n  3 33\n  4 0\n  5 0\n  6 0\n  7 0\n orientation\n";
  t += "  9 90 0 0 0 0 0 0 0\n 10 0 0 0 0 0 0 0 0\n 11 0 0 0 0 0 0 0 0\n 12 0 0 0 0 0 0 0 0\n 13 0 0 0 0 0 0 0 0\n";
  t += " KINDV\n  1 1 1 1 1 1 1 1 1\n ZDV\n  1 0 0 0 0 0 0 0 0\n asymmetry\n";
  for (int r = 14; r <= 18; ++r) t += " " + std::to_string(r) + " 0 0 0 0 0 0 0 0\n";
  return t;
}

}  // namespace

// The prompt curve of a bare substrate is its Fresnel reflectivity
// |(sin t - q)/(sin t + q)|^2, q = sqrt(sin^2 t + chi); without resonant
// nuclei the delayed curve is 0 everywhere (and written as zeros).
TEST(PellamSxRun, BareSubstrateGivesFresnelAndNoDelayedCurve) {
  for (const char* V : {"1.0", "0.0"}) {
    Work w;
    orvtest::writeFile(w / "sub.inf", substrate(V));
    orvtest::setLine(w / "FILEM.INP", FILEM_MODEL, "sub.inf");
    w.bareComparison();
    const RunResult r = w.run();
    ASSERT_EQ(r.status, 0) << r.output;

    const std::complex<double> chi(-14.850e-6, 0.687e-6);
    std::vector<double> fresnel;
    double top = 0;
    for (int j = 0; j < 21; ++j) {
      const double s = std::sin((1.0 + 0.25 * j) / 1000.0);
      const std::complex<double> q = std::sqrt(s * s + chi);
      fresnel.push_back(std::norm((s - q) / (s + q)));
      top = std::max(top, fresnel.back());
    }
    const Table p = numbers(w / "PROMP2.res");
    ASSERT_EQ(p.size(), 21u);
    for (int j = 0; j < 21; ++j) EXPECT_NEAR(p[j][2], fresnel[j] / top, 1e-5 * fresnel[j] / top) << V << " " << j;

    const Table d = numbers(w / "N_Refl.res");
    ASSERT_EQ(d.size(), 21u);
    double dtop = 0;
    for (const auto& row : d) dtop = std::max(dtop, row[2]);
    if (std::string(V) == "0.0") {
      for (const auto& row : d) EXPECT_EQ(row[2], 0.0);
      EXPECT_TRUE(has(w.protocol(), " nucl: YEN,YEMT= 0 0\n"));
    } else {
      EXPECT_EQ(dtop, 1.0);
    }
  }
}

// A measured curve made by PellamSx, scaled by 3 over a background of 0.1
// and on an angle scale shifted by 0.03 mrad: the comparison recovers the
// scale, the background and the shift, with a merit near 0.
TEST(PellamSxRun, ComparisonRecoversScaleBackgroundAndShift) {
  Work w;
  w.bareComparison();
  ASSERT_EQ(w.run().status, 0);
  measuredFrom(w / "PROMP2.res", w / "xray.dat", 3, 0.1, -0.03);
  measuredFrom(w / "N_Refl.res", w / "nucl.dat", 3, 0.1, -0.03);
  w.experiments(1, 1);
  // Inside the grid after the shift.
  w.refl(REFL_ACOMP2, "5.9 ACOMP2");
  w.refl(REFL_ACOMP2D, "5.9 ACOMP2D");
  const RunResult r = w.run();
  ASSERT_EQ(r.status, 0) << r.output;
  const std::string p = w.protocol();
  const double xmax = after(p, " YEXPMAXX =   "), nmax = after(p, " YEXPMAXN =   ");
  EXPECT_NEAR(after(p, " JFITP,AMAXP,AFONP,EPSSP= ", 1) * xmax, 3.0, 0.01) << p;
  EXPECT_NEAR(after(p, " JFITP,AMAXP,AFONP,EPSSP= ", 2) * xmax, 0.1, 0.01);
  EXPECT_NEAR(after(p, " JFITD,AMAXD,AFOND,EPSSD= ", 1) * nmax, 3.0, 0.01);
  EXPECT_NEAR(after(p, " JFITD,AMAXD,AFOND,EPSSD= ", 2) * nmax, 0.1, 0.01);
  EXPECT_NEAR(after(p, " AcorS="), 0.03, 0.002);
  EXPECT_NEAR(after(p, " AcorSD="), 0.03, 0.002);
  const Table m = numbers(w / "RESULTI.res");
  EXPECT_LT(m[0][0], 1e-4);
  EXPECT_LT(m[0][1], 1e-4);
  // The fitted curve lies on the measured one, at the angles of the grid.
  const Table d = numbers(w / "N_Refl.res");
  for (size_t i = 0; i < d.size(); ++i) {
    EXPECT_NEAR(d[i][0], 1.0 + 0.25 * i, 0.0015);
    EXPECT_NEAR(d[i][2], d[i][1], 1e-3 * d[i][1]);
  }
}

// A fit of the film thickness from the curves of 200 A, started at 180 A,
// ends within 1 A; the final calculation's merit is the best vertex's cost;
// a plain calculation on the fitted LAYSPC.RES gives the same curves.
TEST(PellamSxRun, FitOfTheFilmThicknessAndItsContinuation) {
  Work w;
  w.experiments(1, 1);
  w.bareComparison();
  w.refl(REFL_FJEPP, "100 FJEPP");
  w.refl(REFL_FJEPD, "100 FJEPD");
  w.list("2 1 5. 0 0 0.\n");
  const RunResult r = w.run();
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(r.output, COARSE_GRID + " start AMOEBA !\n realization ITF 1\n realization ITF 2\n");
  EXPECT_NEAR(filmIn(w / "LAYSPC.RES"), 200.0, 1.0);
  const std::string p = w.protocol();
  const Table merits = numbers(w / "RESULTI.res");
  EXPECT_NEAR(after(p, "  best ! ", 1), merits[0][2], 1e-8);
  EXPECT_NEAR(after(p, "  best ! "), filmIn(w / "LAYSPC.RES"), 1e-4);

  const Table prompt = numbers(w / "PROMP2.res"), delayed = numbers(w / "N_Refl.res");
  fs::copy_file(w / "LAYSPC.RES", w / "fitted.inf");
  orvtest::setLine(w / "FILEM.INP", FILEM_MODEL, "fitted.inf");
  w.list("");
  ASSERT_EQ(w.run().status, 0);
  EXPECT_FALSE(has(w.protocol(), "start AMOEBA"));
  for (auto [f, before] : {std::pair{"PROMP2.res", &prompt}, std::pair{"N_Refl.res", &delayed}}) {
    const Table now = numbers(w / f);
    ASSERT_EQ(now.size(), before->size());
    for (size_t i = 0; i < now.size(); ++i)
      for (int k = 0; k < 3; ++k) EXPECT_NEAR(now[i][k], (*before)[i][k], 1e-5 * std::fabs((*before)[i][k]) + 1e-9);
  }
  EXPECT_NEAR(numbers(w / "RESULTI.res")[0][2], merits[0][2], 1e-5 * merits[0][2] + 1e-8);
}

// STOP.INP holding 0 ends the fit after its first iteration; the final
// calculation and every result file follow.
TEST(PellamSxRun, StopFileEndsTheFitAfterOneIteration) {
  Work w;
  w.experiments(1, 1);
  orvtest::writeFile(w / "STOP.INP", "0\n");
  w.list("2 1 5. 0 0 0.\n1 1 2. 0 0 0.\n");
  ASSERT_EQ(w.run().status, 0);
  const std::string p = w.protocol();
  EXPECT_TRUE(has(p, "\n ITFIN amoeba = 1\n FIN\n\n repeat the count with the best parameters\n")) << p;
  for (const char* f : {"PROMP2.res", "N_Refl.res", "RESULTI.res", "LAYSPC.RES"}) EXPECT_TRUE(fs::exists(w / f)) << f;
}

// A film whose interface zone has 300 sublayers: with a width of 0 the stack
// is small, with any width it exceeds 300 sublayers. A trial with a width
// gets an infinite merit and the fit goes on; a start model with a width ends
// the run before the fit.
TEST(PellamSxRun, SublayerLimitInsideAndBeforeTheFit) {
  {
    Work w;
    w.experiments(1, 1);
    orvtest::setLine(w / "film.inf", THREE_LAYERS.layer(2),
                     "    2  180.0000   -14.850   0.687      0.000     0.000     0.000     1     1   300");
    w.list("2 19 1. 0 0 0.\n2 1 5. 0 0 0.\n");
    const RunResult r = w.run();
    ASSERT_EQ(r.status, 0) << r.output;
    const std::string p = w.protocol();
    EXPECT_TRUE(has(p, "\n Number of sublayers is larger than Nmax!\n   EPSSP,EPSSD,EPSSS =        Infinity       "
                       "Infinity       Infinity\n"))
        << p;
    EXPECT_TRUE(has(p, " FIN\n"));
    EXPECT_TRUE(fs::exists(w / "RESULTI.res"));
    EXPECT_LE(numbers(w / "LAYSPC.RES")[12][6], 0.0);  // the width of the best vertex
  }
  {
    Work w;
    w.experiments(1, 1);
    orvtest::setLine(w / "film.inf", THREE_LAYERS.layer(2),
                     "    2  180.0000   -14.850   0.687      0.000     0.000     2.000     1     1   300");
    w.list("2 1 5. 0 0 0.\n");
    const RunResult r = w.run();
    EXPECT_NE(r.status, 0);
    EXPECT_EQ(r.output, COARSE_GRID +
                            " Number of sublayers is larger than Nmax!\n"
                            " The model in the model file 'film.inf' needs 311 sublayers; a stack holds at most 300.\n");
    EXPECT_FALSE(has(w.protocol(), "start AMOEBA"));
    for (const char* f : {"PROMP2.res", "N_Refl.res", "RESULTI.res", "LAYSPC.RES", "EL_mod.RES"})
      EXPECT_FALSE(fs::exists(w / f)) << f;
  }
}

// The 4x4 transfer matrices overflow for a thick absorbing film: the protocol
// notes it once, however many evaluations met it. No start vertex has a
// finite merit, so the simplex ends at its start; the result files are
// written, and the run ends non-zero naming the curve that is not finite and
// JWAY. No result file holds a value that is not finite: RESULTI.res is
// written without its line of merits.
TEST(PellamSxRun, NonFiniteIntensitiesAreNotedOnce) {
  Work w;
  orvtest::setLine(w / "Calcul.INP", CALCUL_JWAY, "1 JWAY");
  w.filmThickness("5000.0000");
  w.experiments(1, 1);
  w.list("1 1 2. 0 0 0.\n");
  const RunResult r = w.run();
  EXPECT_EQ(r.status, 1) << r.output;
  EXPECT_TRUE(has(r.output, " AMOEBA: no vertex of the start simplex has a finite merit")) << r.output;
  EXPECT_TRUE(has(r.output, " PellamSx: the computed curve of ")) << r.output;
  EXPECT_TRUE(has(r.output, "is not finite at")) << r.output;
  EXPECT_TRUE(has(r.output, "JWAY = 1 ('Calcul.INP', line 1)")) << r.output;
  for (const char* f : {"N_Refl.res", "RESULTI.res", "LAYSPC.RES"}) EXPECT_TRUE(fs::exists(w / f)) << f;
  EXPECT_EQ(orvtest::readFile(w / "RESULTI.res"), "");
  for (const char* f : {"PROMP2.res", "N_Refl.res", "RESULTI.res", "INT_NuclAm.res", "EspcTest.res", "EL_mod.RES",
                        "MODELN.RES", "LAYSPC.RES"})
    if (fs::exists(w / f)) { EXPECT_EQ(orvtest::badField(orvtest::readFile(w / f)), "") << f; }
  const std::string p = w.protocol();
  EXPECT_TRUE(has(p, "\n AMOEBA: no vertex of the start simplex has a finite merit")) << p;
  EXPECT_TRUE(has(p, "ITFIN amoeba = 0\n")) << p;
  const std::string line = " Reflectivity not finite at some energies: the 4x4 transfer matrices (JWAY=1)";
  const size_t first = p.find(line);
  ASSERT_NE(first, std::string::npos) << p;
  EXPECT_EQ(p.find(line, first + 1), std::string::npos);
  EXPECT_TRUE(has(p, " FIN\n"));
}
