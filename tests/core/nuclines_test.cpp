// Resonance lines of the multiplets: energies, strengths, polarisation,
// texture, line shapes, and the size of the resonant susceptibility.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <vector>
#include <cmath>
#include <map>
#include <memory>

#include "core/nuclines.h"
#include "kernel_fixtures.h"

using namespace orv;
using namespace orvtest;

namespace {

struct Prepared {
  std::unique_ptr<NucLines> lines = std::make_unique<NucLines>();
  SUBLAYERS sub;
  MODEL mod;
};

// One multiplet filling one sublayer (the substrate), orientation per multiplet.
Prepared prepare(const Mult& m, const DISTRIB& dist = DISTRIB(), float V = 1) {
  Prepared p;
  p.mod = model({m});
  p.sub = stack({{0, kChiFe, {V}}}, fe57().k0, &p.mod);
  prepareLines(fe57(), p.mod, dist, p.sub, *p.lines);
  return p;
}

// Unpolarised strength T11 + T22 summed over the lines of equal energy,
// keyed by the energy rounded to 1e-6 mm/s.
std::map<long, double> strengths(const NucLines& L, int set = 1, int K = 1) {
  std::map<long, double> s;
  for (int l = 1; l <= NLINE; ++l) {
    const double w = (L.t(l, set, 1, 1) + L.t(l, set, 2, 2)).real();
    if (w > 1e-12) s[std::lround(L.E(l, K) * 1e6)] += w;
  }
  return s;
}

// Strengths of the outer, middle and inner line pairs of a sextet.
std::array<double, 3> sextet(const NucLines& L, int set = 1) {
  std::array<double, 3> a{0, 0, 0};
  for (int l = 1; l <= NLINE; ++l) {
    const double e = std::fabs(L.E(l, 1));
    const double w = (L.t(l, set, 1, 1) + L.t(l, set, 2, 2)).real();
    const int k = e > 4 ? 0 : (e > 2 ? 1 : 2);
    a[k] += w;
  }
  return a;
}

cdouble chiRes(const NucLines& L, const SUBLAYERS& sub, double x, int a, int b, int s = 1) {
  LineSums sums;
  lineSums(L, x, sums);
  cdouble chi[4];
  resonantChi(L, sums, sub, s, chi);
  return chi[(b - 1) * 2 + (a - 1)];
}

}  // namespace

TEST(Lines, SextetEnergiesFollowTheGFactors) {
  const ISOCONST iso = fe57();
  const double B = 33;
  // Expected from the splitting factors alone: (gE*me - gG*mg)*B.
  const double outer = (iso.gE * 1.5 + iso.gG * -0.5) * B;
  const double middle = (iso.gE * 0.5 + iso.gG * -0.5) * B;
  const double inner = (iso.gE * -0.5 + iso.gG * -0.5) * B;
  EXPECT_NEAR(outer, 5.31, 0.01);
  EXPECT_NEAR(middle, 3.07, 0.01);
  EXPECT_NEAR(inner, 0.84, 0.01);
  for (int IBHF : {1, 2}) {
    Mult m;
    m.Bhf = 33;
    m.RAND = 1;
    MODEL mod = model({m}, IBHF);
    SUBLAYERS sub = stack({{0, kChiFe, {1}}}, iso.k0, &mod);
    sub.RAND(1) = 1;
    auto L = std::make_unique<NucLines>();
    prepareLines(iso, mod, DISTRIB(), sub, *L);
    const auto s = strengths(*L);
    ASSERT_EQ(s.size(), 6u) << "IBHF " << IBHF;
    std::vector<double> e;
    for (const auto& [k, w] : s) e.push_back(k * 1e-6);
    const double want[6] = {-outer, -middle, -inner, inner, middle, outer};
    for (int k = 0; k < 6; ++k) EXPECT_NEAR(e[k], want[k], 1e-5) << "IBHF " << IBHF;
  }
}

TEST(Lines, AreasFollowTheFieldDirection) {
  struct Row {
    const char* what;
    float BE, GA, RAND;
    double middle;  // outer : middle : inner = 3 : middle : 1
  };
  const Row rows[] = {
      {"random texture", 0.3f, 0.2f, 1, 2},
      {"field along the polar axis", 0, 0, 0, 4},
      {"field along zero azimuth", float(deg(90)), 0, 0, 4},
      {"field in the plane normal to the beam", float(deg(90)) / 2, 0, 0, 4},
      {"field along the beam", float(deg(90)), float(deg(90)), 0, 0},
  };
  for (const Row& r : rows) {
    for (int IBHF : {1, 2}) {
      Mult m;
      m.BE = r.BE;
      m.GA = r.GA;
      m.RAND = r.RAND;
      MODEL mod = model({m}, IBHF);
      SUBLAYERS sub = stack({{0, kChiFe, {1}}}, fe57().k0, &mod);
      sub.BE(1) = r.BE;
      sub.GA(1) = r.GA;
      sub.RAND(1) = r.RAND;
      auto L = std::make_unique<NucLines>();
      prepareLines(fe57(), mod, DISTRIB(), sub, *L);
      const auto a = sextet(*L);
      EXPECT_NEAR(a[0] / a[2], 3.0, 1e-12) << r.what;
      EXPECT_NEAR(a[1] / a[2], r.middle, 1e-12) << r.what;
    }
  }
}

TEST(Lines, TotalStrengthDoesNotDependOnOrientationOrQuadrupole) {
  std::mt19937 g(4);
  std::uniform_real_distribution<float> ang(-3.1f, 3.1f), u(0, 1);
  for (int n = 0; n < 30; ++n) {
    Mult m;
    m.Bhf = (n % 3 == 0) ? 0 : 20 + 20 * u(g);
    m.EFG = (n % 2 == 0) ? 0 : 3 * u(g) - 1.5f;
    m.eta = u(g);
    m.alfa = ang(g);
    m.beta = ang(g);
    m.gama = ang(g);
    m.gal = ang(g);
    m.BE = ang(g);
    m.GA = ang(g);
    m.WID = (n % 4 == 0) ? 0 : u(g);
    m.RAND = 0.5f * u(g);
    m.PLAN = 0.5f * u(g);
    Prepared p = prepare(m);
    // Each polarisation sees the sum of all coupling coefficients / 3.
    double t11 = 0, t22 = 0;
    for (int l = 1; l <= NLINE; ++l) {
      t11 += p.lines->t(l, 1, 1, 1).real();
      t22 += p.lines->t(l, 1, 2, 2).real();
      EXPECT_NEAR(std::abs(p.lines->t(l, 1, 1, 2) - std::conj(p.lines->t(l, 1, 2, 1))), 0, 1e-15);
    }
    // (the direction weights are single precision)
    EXPECT_NEAR(t11, 4.0 / 3, 1e-6) << n;
    EXPECT_NEAR(t22, 4.0 / 3, 1e-6) << n;
  }
}

TEST(Lines, RandomTextureIsIsotropic) {
  for (float be : {0.0f, 0.7f, 2.0f}) {
    Mult m;
    m.EFG = 0.8f;
    m.eta = 0.5f;
    m.beta = 0.4f;
    m.BE = be;
    m.GA = 1.1f;
    m.RAND = 1;
    Prepared p = prepare(m);
    for (int l = 1; l <= NLINE; ++l) {
      EXPECT_EQ(std::abs(p.lines->t(l, 1, 1, 2)), 0.0);
      EXPECT_NEAR(std::abs(p.lines->t(l, 1, 1, 1) - p.lines->t(l, 1, 2, 2)), 0, 1e-15);
    }
  }
}

TEST(Lines, AzimuthalSpreadAveragesSingleDirections) {
  // WID = 0.1 rad: 11 directions in 3-degree steps around GA; 5*WID >= 2*pi:
  // 121 directions. Each equals the weighted sum of single directions.
  for (float wid : {0.1f, 2.0f}) {
    Mult m;
    m.BE = 0.9f;
    m.GA = 0.4f;
    m.WID = wid;
    m.EFG = 0.5f;
    m.eta = 0.3f;
    m.beta = 0.2f;
    Prepared spread = prepare(m);
    const int kmax = (wid < 1) ? 5 : 60;
    const float step = 0.052359883f;
    double wsum = 0;
    std::vector<double> w;
    for (int k = -kmax; k <= kmax; ++k) {
      const double a = k * step;
      w.push_back(std::exp(-0.5 * a * a / (double(wid) * wid)));
      wsum += w.back();
    }
    cdouble want[NLINE][4] = {};
    for (int k = -kmax; k <= kmax; ++k) {
      Mult one = m;
      one.WID = 0;
      one.GA = m.GA + k * step;
      Prepared p = prepare(one);
      for (int l = 1; l <= NLINE; ++l)
        for (int e = 0; e < 4; ++e)
          want[l - 1][e] += w[k + kmax] / wsum * p.lines->t(l, 1, e % 2 + 1, e / 2 + 1);
    }
    for (int l = 1; l <= NLINE; ++l)
      for (int e = 0; e < 4; ++e)
        EXPECT_NEAR(std::abs(spread.lines->t(l, 1, e % 2 + 1, e / 2 + 1) - want[l - 1][e]), 0, 1e-6)
            << "WID " << wid << " line " << l;
  }
}

TEST(Lines, PeakSusceptibilityObeysTheForwardScatteringSumRule) {
  // An unsplit line of pure 57Fe: Im chi at the line centre must be
  // N*f*sigma0/k0 (optical theorem), N the number density of resonant nuclei
  // and f the recoilless fraction.
  const ISOCONST iso = fe57();
  Mult m;
  m.Bhf = 0;
  m.EFG = 0;
  m.IS = 0.25f;
  m.RAND = 1;
  Prepared p = prepare(m);
  const double lam = 12.398418563434495 / 14.4125;
  const double sigma0 = lam * lam / (2 * kPi) * 4.0 / 2.0 / (1 + double(8.21f));
  const double N = double(0.08491f), f = double(0.80f);
  const double want = N * f * sigma0 / iso.k0;
  const cdouble c11 = chiRes(*p.lines, p.sub, 0.25, 1, 1), c22 = chiRes(*p.lines, p.sub, 0.25, 2, 2);
  EXPECT_NEAR(c11.imag() / want, 1.0, 1e-6);
  EXPECT_NEAR(c22.imag() / want, 1.0, 1e-6);
  EXPECT_NEAR(c11.real(), 0.0, 1e-12);
  EXPECT_NEAR(want, 2.3787e-4, 1e-7);  // the value for the constants of examples/
  // A line far from x contributes its Lorentzian tail gamma^2/(dx^2 + gamma^2).
  const double gam = 0.0971 / 2;
  for (double dx : {0.1, 1.0, 10.0})
    EXPECT_NEAR(chiRes(*p.lines, p.sub, 0.25 + dx, 1, 1).imag() / c11.imag(),
                gam * gam / (dx * dx + gam * gam), 1e-12);
  // Densities scale it; a sublayer without nuclei has none.
  Prepared half = prepare(m, DISTRIB(), 0.5f);
  EXPECT_NEAR(chiRes(*half.lines, half.sub, 0.25, 1, 1).imag() / c11.imag(), 0.5, 1e-12);
  Prepared none = prepare(m, DISTRIB(), 0.0f);
  for (int e = 1; e <= 2; ++e) EXPECT_EQ(chiRes(*none.lines, none.sub, 0.25, e, e), cdouble(0));
}

TEST(Lines, QuadrupoleDoubletsAndUnsplitLines) {
  // Per-sublayer orientation sets (first order): levels +-3/2 at +EFG/2,
  // +-1/2 at -EFG/2.
  {
    Mult m;
    m.Bhf = 0;
    m.EFG = 0.6f;
    MODEL mod = model({m}, 1);
    SUBLAYERS sub = stack({{0, kChiFe, {1}}}, fe57().k0);
    auto L = std::make_unique<NucLines>();
    prepareLines(fe57(), mod, DISTRIB(), sub, *L);
    for (int i = 1; i <= 2; ++i)
      for (int c = 1; c <= 4; ++c)
        EXPECT_NEAR(L->E(c + 4 * (i - 1), 1), (c == 1 || c == 4) ? 0.3 : -0.3, 1e-7);
  }
  // Per-multiplet sets: the exact levels +-EFG/2*sqrt(1 + eta^2/3); no field,
  // no gradient: all lines at the isomer shift and no Hamiltonian solved.
  {
    Mult m;
    m.Bhf = 0;
    m.EFG = 0.6f;
    m.eta = 0.9f;
    m.beta = 1.0f;
    m.alfa = 0.5f;
    Prepared p = prepare(m);
    const double E = 0.3 * std::sqrt(1 + 0.81 / 3);
    for (int l = 1; l <= NLINE; ++l) EXPECT_NEAR(std::fabs(p.lines->E(l, 1)), E, 1e-7);
    // The angles of a multiplet without field play no part.
    Mult m2 = m;
    m2.beta = 0;
    m2.alfa = 0;
    Prepared q = prepare(m2);
    for (int l = 1; l <= NLINE; ++l)
      for (int e = 1; e <= 2; ++e)
        EXPECT_EQ(p.lines->t(l, 1, e, e), q.lines->t(l, 1, e, e));
  }
  {
    Mult m;
    m.Bhf = 0;
    m.EFG = 0;
    m.IS = -0.1f;
    testing::internal::CaptureStdout();
    Prepared p = prepare(m);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    for (int l = 1; l <= NLINE; ++l) EXPECT_EQ(p.lines->E(l, 1), 0.0);
  }
}

TEST(Lines, FieldDistributionEqualsWeightedSextets) {
  // Point m of the distribution is the sextet of the field Bhf + m*delta*dBhf.
  DISTRIB d;
  d.IDIST = 1;
  d.JAV1 = 3;
  d.SWD = 1.5f;
  const float P[7] = {0.05f, 0.1f, 0.2f, 0.3f, 0.2f, 0.1f, 0.05f};
  const float Pa[7] = {0.02f, 0.08f, 0.2f, 0.3f, 0.25f, 0.1f, 0.05f};  // asymmetric
  for (const float* w : {P, Pa}) {
    for (int i = 1; i <= 7; ++i) d.P(i) = w[i - 1];
    Mult m;
    m.Bhf = 30;
    m.dBhf = 2;
    m.IS = 0.1f;
    m.BE = 0.5f;
    m.GA = 0.3f;
    Prepared dist = prepare(m, d);
    for (double x : {-5.0, -3.05, 0.2, 2.9, 5.4}) {
      cdouble want[4] = {};
      for (int k = -3; k <= 3; ++k) {
        Mult one = m;
        one.dBhf = 0;
        one.Bhf = m.Bhf + k * (1.5f / 3) * m.dBhf;
        Prepared p = prepare(one);
        for (int e = 0; e < 4; ++e)
          want[e] += double(w[k + 3]) * chiRes(*p.lines, p.sub, x, e % 2 + 1, e / 2 + 1);
      }
      for (int e = 0; e < 4; ++e)
        EXPECT_LT(std::abs(chiRes(*dist.lines, dist.sub, x, e % 2 + 1, e / 2 + 1) - want[e]),
                  1e-6 * std::abs(want[0]) + 1e-15)
            << "x " << x;
    }
  }
}

TEST(Lines, BroadenedLinesWidenWithTheirSplitting) {
  // Field width without a distribution: each line's half-width grows by
  // |E|*dBhf/Bhf/2, so its peak height falls in proportion.
  // A large field keeps the lines apart, so each peak is its own line.
  Mult m;
  m.Bhf = 330;
  m.RAND = 1;
  Prepared sharp = prepare(m);
  m.dBhf = 0.33f;  // 0.1 %
  Prepared broad = prepare(m);
  const double g0 = 0.0971 / 2;
  for (int l : {1, 2, 3}) {
    const double E = sharp.lines->E(l, 1);
    const double h0 = chiRes(*sharp.lines, sharp.sub, E, 1, 1).imag();
    const double h1 = chiRes(*broad.lines, broad.sub, E, 1, 1).imag();
    EXPECT_NEAR(h1 / h0, g0 / (g0 + std::fabs(E) * 0.001 / 2), 1e-4) << "line " << l;
  }
  Mult m33;
  m33.RAND = 1;
  sharp = prepare(m33);
  // A field width without a field, or a distribution without points: the
  // plain lines.
  m.Bhf = 0;
  m.dBhf = 1;
  Prepared nofield = prepare(m);
  m.dBhf = 0;
  Prepared plain = prepare(m);
  DISTRIB d;
  d.IDIST = 1;
  d.JAV1 = 0;
  d.P(1) = 1;
  m.Bhf = 33;
  m.dBhf = 3.3f;
  Prepared nopoints = prepare(m, d);
  for (double x : {-0.3, 0.0, 0.4, 5.3}) {
    EXPECT_EQ(chiRes(*nofield.lines, nofield.sub, x, 1, 1), chiRes(*plain.lines, plain.sub, x, 1, 1));
    EXPECT_EQ(chiRes(*nopoints.lines, nopoints.sub, x, 1, 1), chiRes(*sharp.lines, sharp.sub, x, 1, 1));
  }
}

// A beam along the normal: both polarisations lie in the plane, 90 degrees
// apart, so polarisation 2 of a field at azimuth GA sees what polarisation 1
// sees at GA - 90 degrees, line by line, with any field tilt, spread, texture
// and quadrupole mixing; each polarisation still sees the coupling sum / 3.
TEST(Lines, NormalIncidencePolarisationsAreTurnedCopies) {
  std::mt19937 g(11);
  std::uniform_real_distribution<float> ang(-3.1f, 3.1f), u(0, 1);
  for (int n = 0; n < 12; ++n) {
    Mult m;
    m.Bhf = (n % 4 == 0) ? 0 : 20 + 20 * u(g);
    m.EFG = (n % 2 == 0) ? 0 : 3 * u(g) - 1.5f;
    m.eta = u(g);
    m.alfa = ang(g);
    m.beta = ang(g);
    m.gama = ang(g);
    m.gal = ang(g);
    m.BE = ang(g);
    m.GA = ang(g);
    m.WID = (n % 3 == 0) ? 0 : u(g);
    m.RAND = 0.4f * u(g);
    m.PLAN = 0.4f * u(g);
    Mult turned = m;
    turned.GA = m.GA - float(deg(90));
    auto normal = [](const Mult& x) {
      Prepared p;
      p.mod = model({x});
      p.sub = stack({{0, kChiFe, {1}}}, fe57().k0, &p.mod);
      prepareLines(fe57(), p.mod, DISTRIB(), p.sub, *p.lines, BeamGeometry::NormalIncidence);
      return p;
    };
    const Prepared a = normal(m), b = normal(turned);
    double t11 = 0, t22 = 0;
    for (int l = 1; l <= NLINE; ++l) {
      EXPECT_NEAR(a.lines->t(l, 1, 2, 2).real(), b.lines->t(l, 1, 1, 1).real(), 1e-6) << n << " line " << l;
      t11 += a.lines->t(l, 1, 1, 1).real();
      t22 += a.lines->t(l, 1, 2, 2).real();
    }
    EXPECT_NEAR(t11, 4.0 / 3, 1e-6) << n;
    EXPECT_NEAR(t22, 4.0 / 3, 1e-6) << n;
  }
}
