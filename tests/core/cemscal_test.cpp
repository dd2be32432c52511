// Conversion-electron yield: line positions, line areas for the field
// direction and texture seen by a beam along the normal, the two
// polarisations, linearity in thickness and density, field distributions,
// the distribution listing and the cells of the yield table written.
#include "core/cemscal.h"
#include "core/parallel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engines/common/isotope.h"
#include "kernel_fixtures.h"
#include "support/allocations.h"
#include "support/test_support.h"

using namespace orv;
using namespace orvtest;

namespace {

// The constants of an isotope file of examples/, read as the CEMS programs
// read Tconst.INI.
ISOCONST isotope(const char* file) {
  ISOCONST iso;
  Protocol none;
  InputFile in((sourceDir() / "examples" / file).string());
  RDCONST(in, none, Program::VarnelSx, iso);
  return iso;
}

const ISOCONST& fe() {
  static const ISOCONST c = isotope("FeConst.INI");
  return c;
}

// A model and its stack. Thicknesses stay in Angstrom (the kernel gets k0
// apart); orientation sets per multiplet (IBHF = 2) or per sublayer.
struct Sample {
  MODEL mod;
  SUBLAYERS sub;
};

void orient(SUBLAYERS& s, int n, const Mult& m) {
  s.BE(n) = m.BE;
  s.GA(n) = m.GA;
  s.RAND(n) = m.RAND;
  s.PLAN(n) = m.PLAN;
  s.WID(n) = m.WID;
}

// Sublayers `lays` holding multiplets `ms`; with IBHF = 1 sublayer n takes
// the orientation of sets[n-1] (multiplet 1's when no sets are given).
Sample sample(const std::vector<Mult>& ms, const std::vector<Lay>& lays, int IBHF,
              const std::vector<Mult>& sets = {}) {
  Sample s;
  s.mod = model(ms, IBHF);
  s.sub = stack(lays, 1.0, &s.mod);
  if (IBHF != 2)
    for (int n = 1; n <= s.sub.NNst; ++n) orient(s.sub, n, sets.empty() ? ms[0] : sets[n - 1]);
  return s;
}

// One multiplet in a 100 A film (density 1) on a substrate without nuclei.
Sample film(const Mult& m, int IBHF, double d = 100) {
  return sample({m}, {{d, kChiFe, {1}}, {0, kChiSi, {0}}}, IBHF);
}

struct Yield {
  std::unique_ptr<NucLines> lines = std::make_unique<NucLines>();
  std::unique_ptr<SPTABLE> SP = std::make_unique<SPTABLE>();
  std::vector<float> x;

  std::vector<double> col(int c) const {
    std::vector<double> v;
    for (size_t j = 1; j <= x.size(); ++j) v.push_back((*SP)(int(j), c));
    return v;
  }
  // Both polarisations: the spectrum of an unpolarised beam.
  std::vector<double> total() const {
    std::vector<double> v = col(SPTABLE::POL1), b = col(SPTABLE::POL2);
    for (size_t j = 0; j < v.size(); ++j) v[j] += b[j];
    return v;
  }
};

Yield yieldOf(const Sample& s, const std::vector<float>& x, const ISOCONST& iso = fe(),
              const DISTRIB& dist = DISTRIB(), BeamGeometry geom = BeamGeometry::NormalIncidence,
              Protocol* listing = nullptr) {
  Yield y;
  y.x = x;
  prepareLines(iso, s.mod, dist, s.sub, *y.lines, geom);
  CEMScal(*y.lines, s.sub, s.sub.HS, iso.k0, int(x.size()), x.data(), *y.SP, listing);
  return y;
}

std::vector<double> normalised(std::vector<double> v) {
  const double m = *std::max_element(v.begin(), v.end());
  for (double& a : v) a /= m;
  return v;
}

double maxDiff(const std::vector<double>& a, const std::vector<double>& b) {
  double d = 0;
  for (size_t j = 0; j < a.size(); ++j) d = std::max(d, std::fabs(a[j] - b[j]));
  return d;
}

// Largest difference relative to the largest value of a.
double relDiff(const std::vector<double>& a, const std::vector<double>& b) {
  return maxDiff(a, b) / *std::max_element(a.begin(), a.end());
}

// The lines of a 1/2 -> 3/2 sextet from the constants alone:
// E = (gE*me - gG*mg)*B + IS, coupling CG(mg, dm), dm = me - mg.
struct Transition {
  double E;
  int dm;
  double cg;
};
std::vector<Transition> sextetLines(const ISOCONST& iso, double B, double IS = 0) {
  std::vector<Transition> v;
  for (double mg : {0.5, -0.5})
    for (double me : {1.5, 0.5, -0.5, -1.5}) {
      const int dm = int(std::lround(me - mg));
      if (std::abs(dm) > 1) continue;
      v.push_back({(iso.gE * me - iso.gG * mg) * B + IS, dm, iso.CG(mg > 0 ? 1 : 2, 2 - dm)});
    }
  std::sort(v.begin(), v.end(), [](const Transition& a, const Transition& b) { return a.E < b.E; });
  return v;
}

// Absorption profiles gamma/((x-E)^2 + gamma^2) of lines with the given
// strengths, summed.
std::vector<double> lorentzians(const std::vector<float>& x, const std::vector<double>& E,
                                const std::vector<double>& gam, const std::vector<double>& s) {
  std::vector<double> v(x.size(), 0.0);
  for (size_t j = 0; j < x.size(); ++j)
    for (size_t k = 0; k < E.size(); ++k) {
      const double d = x[j] - E[k];
      v[j] += s[k] * gam[k] / (d * d + gam[k] * gam[k]);
    }
  return v;
}

// Least-squares strengths of lines of known positions and half-widths in y.
std::vector<double> strengthsOf(const std::vector<float>& x, const std::vector<double>& y,
                                const std::vector<double>& E, const std::vector<double>& gam) {
  const size_t n = E.size();
  std::vector<std::vector<double>> b(n);
  for (size_t k = 0; k < n; ++k) {
    std::vector<double> one(n, 0.0);
    one[k] = 1;
    b[k] = lorentzians(x, E, gam, one);
  }
  std::vector<std::vector<double>> M(n, std::vector<double>(n + 1, 0.0));
  for (size_t r = 0; r < n; ++r) {
    for (size_t c = 0; c < n; ++c)
      for (size_t j = 0; j < x.size(); ++j) M[r][c] += b[r][j] * b[c][j];
    for (size_t j = 0; j < x.size(); ++j) M[r][n] += b[r][j] * y[j];
  }
  for (size_t c = 0; c < n; ++c) {  // Gauss-Jordan; the matrix is positive definite
    for (size_t r = 0; r < n; ++r) {
      if (r == c) continue;
      const double f = M[r][c] / M[c][c];
      for (size_t k = c; k <= n; ++k) M[r][k] -= f * M[c][k];
    }
  }
  std::vector<double> s(n);
  for (size_t k = 0; k < n; ++k) s[k] = M[k][n] / M[k][k];
  return s;
}

// Strengths of the outer, middle and inner pairs (lines 1+6, 2+5, 3+4)
// of a sextet in y, relative to `unit`.
std::array<double, 3> pairAreas(const std::vector<float>& x, const std::vector<double>& y,
                                const std::vector<Transition>& lines, double gam) {
  std::vector<double> E, g;
  for (const Transition& l : lines) {
    E.push_back(l.E);
    g.push_back(gam);
  }
  const std::vector<double> s = strengthsOf(x, y, E, g);
  return {s[0] + s[5], s[1] + s[4], s[2] + s[3]};
}

constexpr double kBE54 = 54.7356;  // the magic angle, cos^2 = 1/3

}  // namespace

// Six lines at (gE*me - gG*mg)*B + IS: for 57Fe at 33 T +-5.309, +-3.074,
// +-0.840 mm/s, for 119Sn at 10 T +-6.645, +-4.975, +-3.305, in both
// hyperfine modes. Each is a maximum of the yield, found to a fraction of the
// grid step by a parabola through three points.
TEST(CemsYield, LinePositions) {
  struct Row {
    const char* file;
    float B, IS;
    std::array<double, 3> printed;
  };
  const Row rows[] = {
      {"FeConst.INI", 33, 0, {5.309, 3.074, 0.840}},
      {"FeConst.INI", 33, 0.35f, {5.309, 3.074, 0.840}},
      {"SnConst.INI", 10, 0, {6.645, 4.975, 3.305}},
      {"SnConst.INI", 10, -0.2f, {6.645, 4.975, 3.305}},
  };
  for (const Row& r : rows) {
    const ISOCONST iso = isotope(r.file);
    const std::vector<Transition> want = sextetLines(iso, r.B, r.IS);
    ASSERT_EQ(want.size(), 6u);
    for (int IBHF : {1, 2}) {
      Mult m;
      m.Bhf = r.B;
      m.IS = r.IS;
      m.RAND = 1;
      const double h = 0.004;
      std::vector<float> x;
      for (const Transition& l : want)
        for (int k = -1; k <= 1; ++k) x.push_back(float(l.E + k * h));
      const Yield y = yieldOf(film(m, IBHF), x, iso);
      const std::vector<double> t = y.total();
      for (size_t k = 0; k < 6; ++k) {
        const double a = t[3 * k], b = t[3 * k + 1], c = t[3 * k + 2];
        const std::string at = std::string(r.file) + " IBHF " + std::to_string(IBHF) + " line " +
                               std::to_string(k + 1);
        EXPECT_GT(b, a) << at;
        EXPECT_GT(b, c) << at;
        const double peak = x[3 * k + 1] + h * 0.5 * (a - c) / (a - 2 * b + c);
        EXPECT_NEAR(peak, want[k].E, 5e-4) << at;
        const double printed = r.printed[k < 3 ? k : 5 - k] * (k < 3 ? -1 : 1);
        EXPECT_NEAR(peak - r.IS, printed, 1e-3) << at;
      }
    }
  }
}

// The normalised spectrum of a film seen along its normal is six Lorentzians
// of half-width GAMMA0/2 with strengths CG*[(1-RAND-PLAN)*f + RAND*2/3 +
// PLAN*g], f = (1+cos^2 BE)/2 and g = 1/2 for |dm| = 1, f = sin^2 BE and
// g = 1 for dm = 0: the azimuth and its spread do not matter. The pair areas
// come out as the familiar outer : middle : inner = 3 : x : 1.
TEST(CemsYield, LineAreasFollowFieldDirectionAndTexture) {
  struct Row {
    const char* what;
    double BE, GA, RAND, PLAN, WID;  // degrees, fractions
    double middle;
  };
  const Row rows[] = {
      {"in plane, zero azimuth", 90, 0, 0, 0, 0, 4},
      {"in plane, azimuth 37", 90, 37, 0, 0, 0, 4},
      {"in plane, azimuth 90", 90, 90, 0, 0, 0, 4},
      {"along the beam", 0, 0, 0, 0, 0, 0},
      {"45 degrees", 45, 10, 0, 0, 0, 4.0 / 3},
      {"magic angle", kBE54, 0, 0, 0, 0, 2},
      {"60 degrees", 60, 0, 0, 0, 0, 2.4},
      {"random", 30, 50, 1, 0, 0, 2},
      {"in-plane texture", 0, 0, 0, 1, 0, 4},
      {"half random, field along the beam", 0, 0, 0.5, 0, 0, 0.8},
      {"in plane, azimuth spread 30", 90, 37, 0, 0, 30, 4},
      {"60 degrees, azimuth spread 30", 60, 20, 0, 0, 30, 2.4},
  };
  const ISOCONST& iso = fe();
  const std::vector<Transition> lines = sextetLines(iso, 33);
  const std::vector<float> x = grid(-8, 8, 1024);
  const double gam = iso.GAMMA0 / 2;
  for (const Row& r : rows) {
    const double cb = std::cos(deg(r.BE)), sb = std::sin(deg(r.BE));
    std::vector<double> E, g, s;
    for (const Transition& l : lines) {
      const bool pi = l.dm == 0;
      const double f = pi ? sb * sb : (1 + cb * cb) / 2;
      const double gp = pi ? 1 : 0.5;
      E.push_back(l.E);
      g.push_back(gam);
      s.push_back(l.cg * ((1 - r.RAND - r.PLAN) * f + r.RAND * 2 / 3 + r.PLAN * gp));
    }
    const std::vector<double> want = normalised(lorentzians(x, E, g, s));
    for (int IBHF : {1, 2}) {
      Mult m;
      m.Bhf = 33;
      m.BE = float(deg(r.BE));
      m.GA = float(deg(r.GA));
      m.RAND = float(r.RAND);
      m.PLAN = float(r.PLAN);
      m.WID = float(deg(r.WID));
      const Yield y = yieldOf(film(m, IBHF), x);
      const std::string at = std::string(r.what) + ", IBHF " + std::to_string(IBHF);
      EXPECT_LT(maxDiff(normalised(y.total()), want), 1e-5) << at;
      const std::array<double, 3> a = pairAreas(x, y.total(), lines, gam);
      EXPECT_NEAR(a[0] / a[2], 3.0, 1e-5) << at;
      EXPECT_NEAR(a[1] / a[2], r.middle, 1e-5) << at;
      if (r.WID != 0) {  // the same without the spread
        m.WID = 0;
        EXPECT_LT(relDiff(y.total(), yieldOf(film(m, IBHF), x).total()), 1e-6) << at;
      }
    }
  }
}

// Field in the plane, beam along the normal: polarisation 1 (zero azimuth)
// sees only the dm = 0 lines 2 and 5 of a field at azimuth 0 and only the
// |dm| = 1 lines (3 : 1) of a field at azimuth 90; polarisation 2 the
// reverse. A reflection-geometry preparation of the field at azimuth 90 lies
// along that beam: no dm = 0 lines, and each polarisation half of the rest.
TEST(CemsYield, PolarisationsShareTheLines) {
  struct Row {
    double GA;
    BeamGeometry geom;
    std::array<double, 3> pol1, pol2;  // outer, middle, inner in units of the total inner pair
  };
  const Row rows[] = {
      {0, BeamGeometry::NormalIncidence, {0, 4, 0}, {3, 0, 1}},
      {90, BeamGeometry::NormalIncidence, {3, 0, 1}, {0, 4, 0}},
      {90, BeamGeometry::Reflection, {1.5, 0, 0.5}, {1.5, 0, 0.5}},
  };
  const ISOCONST& iso = fe();
  const std::vector<Transition> lines = sextetLines(iso, 33);
  const std::vector<float> x = grid(-8, 8, 1024);
  for (const Row& r : rows) {
    for (int IBHF : {1, 2}) {
      Mult m;
      m.BE = float(deg(90));
      m.GA = float(deg(r.GA));
      const Yield y = yieldOf(film(m, IBHF), x, iso, DISTRIB(), r.geom);
      const auto a1 = pairAreas(x, y.col(1), lines, iso.GAMMA0 / 2);
      const auto a2 = pairAreas(x, y.col(SPTABLE::POL2 + 1), lines, iso.GAMMA0 / 2);
      const double unit = a1[2] + a2[2];
      for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(a1[k] / unit, r.pol1[k], 1e-5) << "GA " << r.GA << " IBHF " << IBHF << " pair " << k;
        EXPECT_NEAR(a2[k] / unit, r.pol2[k], 1e-5) << "GA " << r.GA << " IBHF " << IBHF << " pair " << k;
      }
    }
  }
}

// A thin absorber: an unsplit line absorbs n*f*sigma0*d per polarisation at
// its centre (n the atoms per A^3, f the Lamb-Moessbauer factor, sigma0 the
// resonant cross-section), and twice the thickness absorbs exactly twice at
// every energy; multiplets in 100 A and 300 A layers count 1 : 3; a period
// repeated 5 times counts as 5 copies; sublayers without nuclei add nothing.
TEST(CemsYield, ThinAbsorberIsLinear) {
  const std::vector<float> x = grid(-8, 8, 512);
  {
    Mult m;
    m.Bhf = 0;
    m.IS = 0.25f;
    m.RAND = 1;
    const std::vector<float> centre = {0.25f};
    const Yield y = yieldOf(film(m, 2), centre);
    const double lam = 12.398418563434495 / 14.4125;
    const double sigma0 = lam * lam / (2 * kPi) * 4.0 / 2.0 / (1 + double(8.21f));
    const double want = double(0.08491f) * double(0.80f) * sigma0 * 100;
    EXPECT_NEAR((*y.SP)(1, 1) / want, 1.0, 1e-6);
    EXPECT_NEAR((*y.SP)(1, SPTABLE::POL2 + 1) / want, 1.0, 1e-6);
    EXPECT_NEAR(want, 0.17374, 1e-5);
  }
  Mult m;
  m.Bhf = 33;
  m.BE = 1.1f;
  m.GA = 0.3f;
  m.RAND = 0.2f;
  for (int IBHF : {1, 2}) {
    const Yield one = yieldOf(film(m, IBHF, 100), x), two = yieldOf(film(m, IBHF, 200), x);
    for (int c : {0, 1, 10, 11})
      for (size_t j = 1; j <= x.size(); ++j) ASSERT_EQ((*two.SP)(int(j), c), 2 * (*one.SP)(int(j), c)) << c;
  }
  // Two multiplets of equal parameters in films of 100 A and 300 A.
  for (int IBHF : {1, 2}) {
    const Sample s = sample({m, m}, {{100, kChiFe, {1, 0}}, {300, kChiFe, {0, 1}}, {0, kChiSi}}, IBHF);
    const Yield y = yieldOf(s, x);
    for (int p : {SPTABLE::POL1, SPTABLE::POL2}) {
      std::vector<double> c1 = y.col(p + 1), c2 = y.col(p + 2);
      for (double& v : c1) v *= 3;
      EXPECT_LT(relDiff(c2, c1), 1e-6) << "IBHF " << IBHF;
    }
  }
  // Cap, period of two resonant sublayers with their own orientations, two
  // multiplets, substrate: the period stacked 5 times against 5 copies.
  Mult a = m, b = m;
  b.Bhf = 20;
  b.BE = 0.2f;
  b.GA = 1.3f;
  b.RAND = 0;
  b.PLAN = 0.4f;
  const Lay cap{30, kChiSi, {0, 0}}, la{40, kChiFe, {0.7f, 0.3f}}, lb{25, kChiFe, {0.1f, 0.5f}},
      sub{0, kChiSi, {0, 0}};
  for (int IBHF : {1, 2}) {
    Sample period = sample({a, b}, {cap, la, lb, sub}, IBHF, {a, a, b, a});
    period.sub.N1Nst = 2;
    period.sub.N2Nst = 3;
    period.sub.NRR = 5;
    std::vector<Lay> l = {cap};
    std::vector<Mult> sets = {a};
    for (int k = 0; k < 5; ++k) {
      l.insert(l.end(), {la, lb});
      sets.insert(sets.end(), {a, b});
    }
    l.push_back(sub);
    sets.push_back(a);
    const Sample copies = sample({a, b}, l, IBHF, sets);
    const Yield y5 = yieldOf(period, x), yc = yieldOf(copies, x);
    for (int c : {0, 1, 2, 10, 11, 12}) EXPECT_LT(relDiff(yc.col(c), y5.col(c)), 1e-6) << "IBHF " << IBHF << " column " << c;
    // Sublayers without nuclei (of any thickness and orientation) between
    // and around the resonant ones change nothing.
    Mult other;
    other.BE = 0.7f;
    other.WID = 0.5f;
    const Lay empty{55, kChiFe, {0, 0}};
    Sample padded = sample({a, b}, {empty, cap, la, empty, lb, empty, sub}, IBHF,
                           {other, a, a, other, b, other, other});
    padded.sub.N1Nst = 3;
    padded.sub.N2Nst = 5;
    padded.sub.NRR = 5;
    const Yield yp = yieldOf(padded, x);
    for (int c : {0, 1, 2, 10, 11, 12})
      for (size_t j = 1; j <= x.size(); ++j) ASSERT_EQ((*yp.SP)(int(j), c), (*y5.SP)(int(j), c)) << c;
  }
}

// With an orientation set per sublayer, a stack of many sublayers (sets
// repeated, interleaved and distinct, two multiplets) yields the sum of its
// sublayers computed one at a time.
TEST(CemsYield, StackIsTheSumOfItsSublayers) {
  const std::vector<float> x = grid(-7, 7, 300);
  Mult m1, m2;
  m1.Bhf = 33;
  m2.Bhf = 0;
  m2.EFG = 0.6f;
  m2.IS = 0.3f;
  std::vector<Mult> sets(6);
  const float be[] = {0.0f, 1.2f, 1.2f, 0.5f, 1.2f, 1.5708f};
  const float ga[] = {0.0f, 0.4f, 0.4f, 2.0f, 0.4f, 0.0f};
  for (int k = 0; k < 6; ++k) {
    sets[k].BE = be[k];
    sets[k].GA = ga[k];
    sets[k].WID = k == 3 ? 0.3f : 0;
    sets[k].RAND = k == 5 ? 0.3f : 0;
  }
  std::vector<Lay> l;
  std::vector<Mult> perSub;
  for (int n = 0; n < 24; ++n) {
    l.push_back({5.0 + n, kChiFe, {0.05f * (n % 5), 0.03f * (n % 3)}});
    perSub.push_back(sets[(n * 7) % 6]);
  }
  const Sample whole = sample({m1, m2}, l, 1, perSub);
  const Yield y = yieldOf(whole, x);
  std::vector<std::vector<double>> sum(4, std::vector<double>(x.size(), 0.0));
  const int cols[4] = {1, 2, 11, 12};
  for (int n = 0; n < 24; ++n) {
    const Yield one = yieldOf(sample({m1, m2}, {l[n]}, 1, {perSub[n]}), x);
    for (int c = 0; c < 4; ++c) {
      const std::vector<double> v = one.col(cols[c]);
      for (size_t j = 0; j < x.size(); ++j) sum[c][j] += v[j];
    }
  }
  for (int c = 0; c < 4; ++c) EXPECT_LT(relDiff(sum[c], y.col(cols[c])), 1e-6) << "column " << cols[c];
}

// Field distributions and quadrupole doublets:
//  - a tabulated distribution with all its weight on the last point, Bhf 31
//    and dBhf 2 (half-range 1) is the 33 T sextet: the lines of negative
//    energy take the weights in reverse order;
//  - a field width without distribution widens each line to the half-width
//    (|E|*dBhf/Bhf + GAMMA0)/2, 0.1290 outer and 0.0613 inner at 33 T and
//    dBhf 1, keeping the areas 3 : 2 : 1 of a random texture;
//  - no field and EFG 0.6: two equal lines at IS -+ 0.3.
TEST(CemsYield, DistributionsAndDoublets) {
  const ISOCONST& iso = fe();
  const std::vector<float> x = grid(-8, 8, 1024);
  for (int IBHF : {1, 2}) {
    DISTRIB d;
    d.IDIST = 3;
    d.JAV1 = 10;
    d.SWD = 1;
    d.P(21) = 1;
    Mult m;
    m.Bhf = 31;
    m.dBhf = 2;
    m.IS = 0.1f;
    m.BE = 1.0f;
    m.GA = 0.5f;
    const Yield dist = yieldOf(film(m, IBHF), x, iso, d);
    m.Bhf = 33;
    m.dBhf = 0;
    const Yield plain = yieldOf(film(m, IBHF), x, iso);
    for (int c : {0, 1, 10, 11}) EXPECT_LT(relDiff(plain.col(c), dist.col(c)), 1e-6) << "IBHF " << IBHF;
  }
  for (int IBHF : {1, 2}) {
    Mult m;
    m.Bhf = 33;
    m.dBhf = 1;
    m.RAND = 1;
    const Yield y = yieldOf(film(m, IBHF), x);
    const std::vector<Transition> lines = sextetLines(iso, 33);
    std::vector<double> E, g, s;
    for (const Transition& l : lines) {
      E.push_back(l.E);
      g.push_back((std::fabs(l.E) * 1 / 33 + iso.GAMMA0) / 2);
      s.push_back(l.cg);
    }
    EXPECT_NEAR(g[0], 0.1290, 5e-5);
    EXPECT_NEAR(g[2], 0.0613, 5e-5);
    EXPECT_LT(maxDiff(normalised(y.total()), normalised(lorentzians(x, E, g, s))), 1e-5) << "IBHF " << IBHF;
    const std::vector<double> a = strengthsOf(x, y.total(), E, g);
    EXPECT_NEAR((a[0] + a[5]) / (a[2] + a[3]), 3.0, 1e-5);
    EXPECT_NEAR((a[1] + a[4]) / (a[2] + a[3]), 2.0, 1e-5);
  }
  for (int IBHF : {1, 2}) {
    Mult m;
    m.Bhf = 0;
    m.EFG = 0.6f;
    m.IS = 0.25f;
    m.RAND = 1;
    const Yield y = yieldOf(film(m, IBHF), x);
    const double gam = iso.GAMMA0 / 2;
    EXPECT_LT(maxDiff(normalised(y.total()), normalised(lorentzians(x, {-0.05, 0.55}, {gam, gam}, {1, 1}))),
              1e-5)
        << "IBHF " << IBHF;
  }
}

// The listing of the distribution points: one line " i E_i w" per point of
// every line of every distributed multiplet, only while sublayer 1 holds
// nuclei, the weights reversed for lines of negative energy.
TEST(CemsYield, DistributionListing) {
  TempDir dir;
  DISTRIB d;
  d.IDIST = 1;
  d.JAV1 = 2;
  d.SWD = 1.5f;
  const float P[5] = {0.1f, 0.2f, 0.4f, 0.25f, 0.05f};
  for (int i = 1; i <= 5; ++i) d.P(i) = P[i - 1];
  Mult spread, sharp;
  spread.Bhf = 30;
  spread.dBhf = 2;
  spread.IS = 0.2f;
  sharp.Bhf = 20;
  const std::vector<float> x = grid(-8, 8, 64);
  auto listing = [&](const std::vector<Lay>& l) {
    const fs::path file = dir / "VarnelSx.RES";
    Protocol pr;
    pr.open(file.string());
    yieldOf(sample({sharp, spread}, l, 2), x, fe(), d, BeamGeometry::NormalIncidence, &pr);
    pr.close();
    return numbers(file);
  };
  const Table t = listing({{50, kChiFe, {0.3f, 0.7f}}, {0, kChiSi}});
  ASSERT_EQ(t.size(), 8u * 5u);
  const std::vector<Transition> lines = sextetLines(fe(), 30);
  std::vector<double> seen;
  for (size_t r = 0; r < t.size(); ++r) {
    ASSERT_EQ(t[r].size(), 3u) << r;
    const int i = int(t[r][0]);
    EXPECT_EQ(i, int(r % 5) + 1) << r;
    // The line of this group: its centre is point 3.
    const double e = t[r - r % 5 + 2][1] - 0.2;
    const double want = 0.2 + e + (i - 3) * (1.5 / 2) * 2 * std::fabs(e) / 30;
    EXPECT_NEAR(t[r][1], want, 1e-5) << r;
    EXPECT_NEAR(t[r][2], double(P[e > 0 ? i - 1 : 5 - i]), 1e-7) << r;
    if (i == 3) seen.push_back(e);
  }
  // Every line of the sextet, and the two forbidden ones at their energies.
  std::sort(seen.begin(), seen.end());
  for (const Transition& l : lines)
    EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), [&](double e) { return std::fabs(e - l.E) < 1e-5; })) << l.E;
  EXPECT_TRUE(listing({{0, kChiSi}, {50, kChiFe, {0.3f, 0.7f}}, {0, kChiSi}}).empty());
}

// IMM 1024 and NM 8 fill rows 1..1024 of columns 0..8 and 10..18, column 0
// and 10 the sums of their multiplets; column 9 and, with fewer points and
// multiplets, every cell beyond them keep what they held.
TEST(CemsYield, CellsOfTheYieldTable) {
  constexpr float kMark = -7.5f;
  struct Row {
    int NM, IMM;
  };
  for (const Row r : {Row{8, 1024}, Row{2, 300}}) {
    std::vector<Mult> ms(r.NM);
    std::vector<float> v(r.NM);
    for (int K = 0; K < r.NM; ++K) {
      ms[K].Bhf = 10.0f + 3 * K;
      ms[K].IS = -0.5f + 0.1f * K;
      ms[K].RAND = 0.1f * K;
      v[K] = 0.1f + 0.05f * K;
    }
    const Sample s = sample(ms, {{100, kChiFe, v}, {0, kChiSi}}, 2);
    const std::vector<float> x = grid(-10, 10, r.IMM);
    auto lines = std::make_unique<NucLines>();
    auto SP = std::make_unique<SPTABLE>();
    SP->cells.fill(kMark);
    prepareLines(fe(), s.mod, DISTRIB(), s.sub, *lines, BeamGeometry::NormalIncidence);
    CEMScal(*lines, s.sub, s.sub.HS, fe().k0, r.IMM, x.data(), *SP);
    for (int j = 1; j <= MAXSPC; ++j) {
      for (int c = 0; c < SPTABLE::COLS; ++c) {
        const bool written = j <= r.IMM && c != SPTABLE::WORK && c % 10 <= r.NM;
        const float cell = (*SP)(j, c);
        if (!written) {
          ASSERT_EQ(cell, kMark) << "row " << j << " column " << c;
        } else {
          ASSERT_TRUE(std::isfinite(cell) && cell > 0) << "row " << j << " column " << c;
        }
      }
      if (j > r.IMM) continue;
      for (int p : {SPTABLE::POL1, SPTABLE::POL2}) {
        double sum = 0;
        for (int K = 1; K <= r.NM; ++K) sum += (*SP)(j, p + K);
        ASSERT_NEAR((*SP)(j, p), sum, 1e-6 * sum) << "row " << j;
      }
    }
  }
}

// The yield runs in every evaluation of a fit and must not touch the heap (the
// worker threads are made once per process, here before counting).
TEST(CemsYield, AllocatesNothing) {
  DISTRIB d;
  d.IDIST = 1;
  d.JAV1 = 3;
  d.SWD = 1;
  for (int i = 1; i <= 7; ++i) d.P(i) = 1;
  Mult a, b;
  a.dBhf = 1;
  b.Bhf = 20;
  b.BE = 1;
  std::vector<Lay> l(40, Lay{10, kChiFe, {0.5f, 0.2f}});
  std::vector<Mult> sets;
  for (int n = 0; n < 40; ++n) sets.push_back(n % 3 ? a : b);
  const std::vector<float> x = grid(-10, 10, 1024);
  const ISOCONST& iso = fe();
  for (int IBHF : {1, 2}) {
    const Sample s = sample({a, b}, l, IBHF, sets);
    auto lines = std::make_unique<NucLines>();
    auto SP = std::make_unique<SPTABLE>();
    if (IBHF == 1) startWorkers();
    const long before = orvtest::allocations();
    prepareLines(iso, s.mod, d, s.sub, *lines, BeamGeometry::NormalIncidence);
    CEMScal(*lines, s.sub, s.sub.HS, iso.k0, int(x.size()), x.data(), *SP);
    EXPECT_EQ(orvtest::allocations() - before, 0) << "IBHF " << IBHF;
    EXPECT_GT((*SP)(512, 0), 0.0f);
  }
}
