// The X-ray curve against independent answers at 14.4125 keV (k0 =
// 7.303868 1/A): Fresnel reflectivity of a bare substrate, the Kiessig fringes
// of a film, the Bragg peaks of a multilayer, the footprint factor and the
// divergence average, all from TobrikGr's files of a plain calculation; the
// raw curve that all three programs write; and the evaluation without the
// heap.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "core/parallel.h"
#include "engines/xray/xray_eval.h"
#include "support/allocations.h"
#include "xray_fixture.h"

using namespace xraytest;

namespace {

constexpr double CHI_SI_RE = -4.6740, CHI_SI_IM = 0.0371;
constexpr double CHI_FE_RE = -14.8501, CHI_FE_IM = 0.6866;
constexpr double CHI_AL_RE = -5.2304, CHI_AL_IM = 0.0331;

const Layer SI{0, CHI_SI_RE, CHI_SI_IM};
const Layer FE200{200, CHI_FE_RE, CHI_FE_IM};

// A plain TobrikGr calculation of the stack on the grid; angle and R of
// RELAY_N.res.
struct Curve {
  std::vector<double> angle, R;
};
Curve rawCurve(const std::vector<Layer>& layers, const Grid& g, int N1N = 1, int N2N = 1, int NRN = 1) {
  XrayDir d(layers, g, N1N, N2N, NRN);
  const orvtest::RunResult r = d.run("TobrikGr");
  EXPECT_EQ(r.status, 0) << r.output;
  return {d.column("RELAY_N.res", 0), d.column("RELAY_N.res", 1)};
}

double at(const Curve& c, double angle) {
  for (size_t i = 0; i < c.angle.size(); ++i)
    if (std::fabs(c.angle[i] - angle) < 1e-6) return c.R[i];
  ADD_FAILURE() << "no angle " << angle;
  return NAN;
}

// The abscissae of the local minima (or maxima) of y inside [lo, hi], each
// refined by the parabola through the point and its neighbours.
std::vector<double> extrema(const Curve& c, double lo, double hi, bool minima) {
  std::vector<double> x;
  const auto& y = c.R;
  for (size_t i = 1; i + 1 < y.size(); ++i) {
    if (c.angle[i] < lo || c.angle[i] > hi) continue;
    const bool ext = minima ? (y[i] < y[i - 1] && y[i] <= y[i + 1]) : (y[i] > y[i - 1] && y[i] >= y[i + 1]);
    if (!ext) continue;
    const double h = c.angle[i + 1] - c.angle[i];
    const double d = (y[i - 1] - y[i + 1]) / (2 * (y[i - 1] - 2 * y[i] + y[i + 1]));
    x.push_back(c.angle[i] + d * h);
  }
  return x;
}

}  // namespace

// Bare Si: R = |(s - sqrt(s^2 + chi))/(s + sqrt(s^2 + chi))|^2, s = sin(theta);
// without absorption total reflection below sqrt(|Re chi|) = 2.1619 mrad.
TEST(XrayPhysics, FresnelReflectivityOfTheSubstrate) {
  Grid g;  // 1 to 10 mrad in steps of 0.5
  const Curve c = rawCurve({SI}, g);
  const std::pair<double, double> want[] = {{1, 0.99175239},    {2, 0.96208235},      {2.5, 0.10983362},
                                            {3, 3.2807818e-2}, {5, 2.6728578e-3},    {10, 1.4321176e-4}};
  for (auto [theta, R] : want) EXPECT_NEAR(at(c, theta), R, 1e-6 * R) << theta << " mrad";

  const Curve edge = rawCurve({{0, CHI_SI_RE, 0}}, g);
  for (double theta : {1.0, 1.5, 2.0}) EXPECT_NEAR(at(edge, theta), 1.0, 1e-6) << theta << " mrad";
  EXPECT_LT(at(edge, 2.5), 0.2);
}

// 200 A of Fe on Si: the minima lie where the wave in the film makes whole
// round trips, u = sqrt(theta^2 - |Re chi_Fe|) = m * pi/(k0 d): successive
// minima pi/(k0 d) = 430.127/d mrad apart.
TEST(XrayPhysics, KiessigFringesOfAFilm) {
  Grid g;
  g.UT0 = 7.5;
  g.Ustep = 0.01;
  g.Nstep = 2351;  // to 31 mrad
  const Curve c = rawCurve({FE200, SI}, g);
  const std::vector<double> minima = extrema(c, 8, 30, true);
  ASSERT_GE(minima.size(), 9u);
  const double spacing = 430.127 / 200;
  for (size_t m = 1; m < minima.size(); ++m) {
    const double u0 = std::sqrt(minima[m - 1] * minima[m - 1] - 14.8501);
    const double u1 = std::sqrt(minima[m] * minima[m] - 14.8501);
    EXPECT_NEAR(u1 - u0, spacing, 0.003 * spacing) << "minima at " << minima[m - 1] << " and " << minima[m];
  }
}

// [Fe 30 A / Al 40 A] x 20 on Si: the orders m of the period L = 70 A lie at
// sqrt((m * 430.127/L)^2 - Re chi_mean), chi_mean = -9.3531; the same stack
// with its 40 layers written out gives the same curve.
TEST(XrayPhysics, BraggPeaksOfAMultilayer) {
  Grid g;
  g.UT0 = 11.5;
  g.Ustep = 0.003;
  g.Nstep = 2668;  // to 19.5 mrad
  const Layer fe{30, CHI_FE_RE, CHI_FE_IM}, al{40, CHI_AL_RE, CHI_AL_IM};
  const Curve block = rawCurve({fe, al, SI}, g, 1, 2, 20);
  for (auto [lo, hi, peak] : {std::tuple{12.2, 13.2, 12.664}, std::tuple{18.2, 19.2, 18.686}}) {
    size_t best = 0;
    for (size_t i = 0; i < block.R.size(); ++i)
      if (block.angle[i] >= lo && block.angle[i] <= hi && (best == 0 || block.R[i] > block.R[best])) best = i;
    EXPECT_NEAR(block.angle[best], peak, 0.03);
  }

  std::vector<Layer> written;
  for (int k = 0; k < 20; ++k) {
    written.push_back(fe);
    written.push_back(al);
  }
  written.push_back(SI);
  const Curve flat = rawCurve(written, g);
  ASSERT_EQ(flat.R.size(), block.R.size());
  for (size_t i = 0; i < flat.R.size(); ++i)
    ASSERT_NEAR(flat.R[i], block.R[i], 1e-6 * block.R[i] + 1e-12) << block.angle[i] << " mrad";
}

// Without divergence the computed curve of TobrikGr (PROMP2.res) is the raw
// curve times sin(theta)/sin(ANGBEAM) up to ANGBEAM and the raw curve above.
TEST(XrayPhysics, FootprintFactor) {
  Grid g;
  g.UT0 = 0.5;
  g.Ustep = 0.1;
  g.Nstep = 36;  // to 4 mrad
  g.ANGBEAM = 2;
  XrayDir d({FE200, SI}, g);
  ASSERT_EQ(d.run("TobrikGr").status, 0);
  const auto angle = d.column("RELAY_N.res", 0), raw = d.column("RELAY_N.res", 1), seen = d.column("PROMP2.res", 2);
  ASSERT_EQ(seen.size(), 36u);
  for (size_t i = 0; i < seen.size(); ++i) {
    const double f = angle[i] <= 2.0 + 1e-6 ? std::sin(angle[i] / 1000) / std::sin(0.002) : 1.0;
    EXPECT_NEAR(seen[i] / raw[i], f, 1e-6) << angle[i] << " mrad";
  }
}

// A grid whose step is the sampling step of the divergence average (4 sigma
// over 10 intervals, sigma half the divergence read): every point with its
// whole window on the grid is the Gaussian average of its 11 neighbours.
TEST(XrayPhysics, DivergenceAverage) {
  Grid g;
  g.UT0 = 4;
  g.Ustep = 0.0625;
  g.Nstep = 320;
  g.DIV = 0.3125;  // sigma = 0.15625 = 2.5 steps
  XrayDir d({FE200, SI}, g);
  ASSERT_EQ(d.run("TobrikGr").status, 0);
  const auto raw = d.column("RELAY_N.res", 1), seen = d.column("PROMP2.res", 2);
  ASSERT_EQ(seen.size(), 320u);
  double w[11], sum = 0;
  for (int m = -5; m <= 5; ++m) sum += w[m + 5] = std::exp(-(0.4 * m) * (0.4 * m) / 2);
  for (size_t i = 0; i < raw.size(); ++i) {
    double want = raw[i];
    if (i >= 5 && i + 5 < raw.size()) {
      want = 0;
      for (int m = -5; m <= 5; ++m) want += raw[i + static_cast<size_t>(m + 5) - 5] * w[m + 5] / sum;
    }
    EXPECT_NEAR(seen[i], want, 1e-5 * want) << "point " << i + 1;
  }
}

// 3500 angles over 0.5 to 60 mrad with a divergence of 0.01 mrad: the
// average covers the whole curve (it used to stop at 40.5 mrad and
// extrapolate to negative reflectivities beyond).
TEST(XrayPhysics, DivergenceAverageCoversALongGrid) {
  Grid g;
  g.UT0 = 0.5;
  g.Ustep = 0.017;
  g.Nstep = 3500;
  g.DIV = 0.01;
  XrayDir d({FE200, SI}, g);
  ASSERT_EQ(d.run("TobrikGr").status, 0);
  const auto angle = d.column("PROMP2.res", 0), seen = d.column("PROMP2.res", 2);
  ASSERT_EQ(seen.size(), 3500u);
  EXPECT_NEAR(angle.back(), 59.983, 1e-3);
  for (size_t i = 0; i < seen.size(); ++i) ASSERT_GT(seen[i], 0) << angle[i] << " mrad";
}

// One table (a real part written positive, widths beyond their layers, a
// repeated block), no measured curve: the three programs write the same raw
// curve, the table made physical in all of them.
TEST(XrayPhysics, TheThreeProgramsWriteTheSameRawCurve) {
  std::string first;
  for (const std::string program : PROGRAMS) {
    XrayDir d;
    orvtest::setLine(d / "Refl.INP", orvtest::lines::REFL_NSPCEX, "0         NSPCE");
    d.next("1");
    ASSERT_EQ(d.run(program).status, 0) << program;
    const std::string relay = orvtest::readFile(d / relayOf(program));
    EXPECT_EQ(std::count(relay.begin(), relay.end(), '\n'), 41);
    if (first.empty()) first = relay;
    else EXPECT_EQ(relay, first) << program;
    EXPECT_TRUE(has(orvtest::readFile(d / "LAYSPC.RES"), "    3   12.0000   -13.440   0.512")) << program;
  }
}

namespace {

orv::XrayRun run;
orv::XrayEval eval;

}  // namespace

// A fit evaluates its cost hundreds of times: one evaluation, in either form,
// must not touch the heap.
TEST(XrayPhysics, OneEvaluationAllocatesNothing) {
  XrayDir d;
  orvtest::CwdGuard cwd(d.path());
  orv::RunFrame fr;
  fr.id = orv::Program::TobrikGr;
  fr.program = "TobrikGr";
  orv::readXrayOptions(fr, run);
  orv::readXrayCurve(fr, run);
  orv::RDFILEM(fr);
  orv::readXrayModel(fr, run);
  orv::PTABLE trial = run.tab.YV;
  orv::gridTrial(run, eval, trial, fr.protocol);  // the divergence average settles its point count
  orv::startWorkers();  // the worker threads are made once per process
  const long before = orvtest::allocations();
  const orv::GridMerit m = orv::gridTrial(run, eval, trial, fr.protocol);
  const float e = orv::FUNKAMX(run, eval, trial, fr.protocol);
  EXPECT_EQ(orvtest::allocations() - before, 0);
  EXPECT_TRUE(std::isfinite(m.EPSSP) && m.EPSSP > 0);
  EXPECT_TRUE(std::isfinite(e) && e > 0);
}
