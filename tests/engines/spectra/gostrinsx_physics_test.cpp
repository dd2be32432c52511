// The spectra as GostrinSx writes them, checked against numbers found
// without the program: the line positions from the splitting factors of the
// isotope file, the 3:2:1 intensities of a dipole transition in a random
// texture, Lorentzian line shapes of half-width GAMMA0/2 + GRd, the
// absorption's proportionality to the resonant thickness, and the Fresnel
// (Airy) reflectivity of the film far from every line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <string>
#include <vector>

#include "spectra_fixture.h"

using spectratest::SpectraDir;

namespace {

constexpr double PI = 3.141592653589793;

// Splitting factors of the isotope file of the fixture (mm/s per tesla).
constexpr double gG = -0.118610, gE = 0.067716;
constexpr double GAMMA0 = 0.0971;  // natural line width, mm/s

// The six lines of a 1/2 -> 3/2 dipole transition in the field B, by
// increasing energy, with their intensities in a random texture.
struct ResLine {
  double E;
  double weight;
};
std::vector<ResLine> sixLines(double B) {
  std::vector<ResLine> l;
  for (double mg : {0.5, -0.5})
    for (int dm : {-1, 0, 1}) {
      const double me = mg + dm;
      if (std::fabs(me) > 1.5) continue;
      const double w = std::fabs(me) == 1.5 ? 3 : dm == 0 ? 2 : 1;
      l.push_back({B * (gE * me - gG * mg), w});
    }
  std::sort(l.begin(), l.end(), [](const ResLine& a, const ResLine& b) { return a.E < b.E; });
  return l;
}

// Areas of the absorption between the midpoints of adjacent lines (the
// trapezoid rule, each grid interval given to the part of its centre).
std::vector<double> partAreas(const std::vector<double>& x, const std::vector<double>& a,
                              const std::vector<ResLine>& lines) {
  std::vector<double> parts(lines.size(), 0.0);
  for (size_t i = 1; i < x.size(); ++i) {
    const double mid = 0.5 * (x[i] + x[i - 1]);
    size_t j = 0;
    while (j + 1 < lines.size() && mid > 0.5 * (lines[j].E + lines[j + 1].E)) ++j;
    parts[j] += 0.5 * (a[i] + a[i - 1]) * (x[i] - x[i - 1]);
  }
  return parts;
}

// The areas of the lines themselves: Lorentzians of half-width gamma at the
// line energies share every part; solving the 6x6 system removes the tails
// that each line sends into the parts of the others and beyond the grid.
std::vector<double> lineAreas(const std::vector<double>& parts, const std::vector<ResLine>& lines, double gamma,
                              double lo, double hi) {
  const size_t n = lines.size();
  std::vector<std::vector<double>> m(n, std::vector<double>(n + 1));
  for (size_t j = 0; j < n; ++j) {
    const double a = j == 0 ? lo : 0.5 * (lines[j - 1].E + lines[j].E);
    const double b = j + 1 == n ? hi : 0.5 * (lines[j].E + lines[j + 1].E);
    for (size_t k = 0; k < n; ++k)
      m[j][k] = (std::atan((b - lines[k].E) / gamma) - std::atan((a - lines[k].E) / gamma)) / PI;
    m[j][n] = parts[j];
  }
  for (size_t c = 0; c < n; ++c) {
    size_t p = c;
    for (size_t r = c + 1; r < n; ++r)
      if (std::fabs(m[r][c]) > std::fabs(m[p][c])) p = r;
    std::swap(m[c], m[p]);
    for (size_t r = 0; r < n; ++r) {
      if (r == c) continue;
      const double f = m[r][c] / m[c][c];
      for (size_t k = c; k <= n; ++k) m[r][k] -= f * m[c][k];
    }
  }
  std::vector<double> areas(n);
  for (size_t k = 0; k < n; ++k) areas[k] = m[k][n] / m[k][k];
  return areas;
}

// A fine grid of +-8 mm/s and a random texture.
void randomTexture(SpectraDir& d) {
  d.grid(8.0, 1024);
  d.set("film.inf", spectratest::RANDLINE,
        " 12      1.000    0.000    0.000    0.000    0.000    0.000    0.000    0.000    RAND");
}

TEST(SpectraPhysics, SixLinesWhereTheSplittingFactorsPutThem) {
  SpectraDir d;
  randomTexture(d);
  ASSERT_EQ(d.run("GostrinSx").status, 0);
  const auto c = d.columns("E_spcN.res");
  ASSERT_EQ(c.size(), 3u);
  ASSERT_EQ(c[0].size(), 1024u);
  const double h = 16.0 / 1023;
  // The six largest local maxima of the absorption.
  std::vector<std::pair<double, double>> peaks;
  for (size_t i = 1; i + 1 < c[1].size(); ++i)
    if (c[1][i] > c[1][i - 1] && c[1][i] >= c[1][i + 1]) peaks.push_back({c[1][i], c[0][i]});
  std::sort(peaks.rbegin(), peaks.rend());
  ASSERT_GE(peaks.size(), 6u);
  std::vector<double> found;
  for (int k = 0; k < 6; ++k) found.push_back(peaks[k].second);
  std::sort(found.begin(), found.end());
  const auto lines = sixLines(33.0);
  EXPECT_NEAR(lines[5].E, 5.309, 0.001);  // the outer lines of alpha-Fe
  for (int k = 0; k < 6; ++k) EXPECT_NEAR(found[k], lines[k].E, h) << "line " << k + 1;
}

TEST(SpectraPhysics, RandomTextureGivesAreasThreeTwoOneInBothColumns) {
  SpectraDir d;
  randomTexture(d);
  ASSERT_EQ(d.run("GostrinSx").status, 0);
  const auto c = d.columns("E_spcN.res");
  // Both polarisation channels absorb alike.
  for (size_t i = 0; i < c[0].size(); ++i) ASSERT_NEAR(c[1][i], c[2][i], 1e-6 * c[1][i] + 1e-12) << c[0][i];
  const auto lines = sixLines(33.0);
  const auto areas = lineAreas(partAreas(c[0], c[1], lines), lines, GAMMA0 / 2, -8, 8);
  for (int k = 0; k < 6; ++k)
    EXPECT_NEAR(areas[k] / areas[0], lines[k].weight / 3.0, 0.003) << "line " << k + 1;
}

TEST(SpectraPhysics, LineAreasDoNotChangeWithTheExtraBroadening) {
  const auto lines = sixLines(33.0);
  std::vector<std::vector<double>> areas;
  for (double grd : {0.0, 0.1}) {
    SpectraDir d;
  randomTexture(d);
    d.row(spectratest::GRDLINE, 8, grd);
    ASSERT_EQ(d.run("GostrinSx").status, 0);
    const auto c = d.columns("E_spcN.res");
    areas.push_back(lineAreas(partAreas(c[0], c[1], lines), lines, GAMMA0 / 2 + grd, -8, 8));
    // The broadened lines are lower: the peak of the outer line falls by the
    // ratio of the half-widths.
    if (areas.size() == 2) {
      SpectraDir narrow;
      randomTexture(narrow);
      ASSERT_EQ(narrow.run("GostrinSx").status, 0);
      const auto n = narrow.columns("E_spcN.res");
      const double peakBroad = *std::max_element(c[1].begin(), c[1].end());
      const double peakNarrow = *std::max_element(n[1].begin(), n[1].end());
      EXPECT_LT(peakBroad, 0.5 * peakNarrow);
    }
  }
  for (int k = 0; k < 6; ++k) EXPECT_NEAR(areas[1][k] / areas[0][k], 1.0, 0.003) << "line " << k + 1;
}

TEST(SpectraPhysics, AbsorptionIsProportionalToTheResonantThickness) {
  std::vector<std::vector<double>> a;
  for (double h1a : {50.0, 100.0, 200.0}) {
    SpectraDir d;
    d.film(h1a, 1.0);
    ASSERT_EQ(d.run("GostrinSx").status, 0);
    a.push_back(d.columns("E_spcN.res")[1]);
  }
  for (size_t i = 0; i < a[0].size(); ++i) {
    EXPECT_NEAR(a[1][i], 2 * a[0][i], 2e-6 * a[1][i] + 2e-12);
    EXPECT_NEAR(a[2][i], 4 * a[0][i], 2e-6 * a[2][i] + 4e-12);
  }
}

// Reflectivity of a film (thickness d, susceptibility c1) on a substrate
// (c2) at the glancing angle th: the Airy sum of the two Fresnel interfaces.
double airy(double th, double k0, double d, std::complex<double> c1, std::complex<double> c2) {
  const double s = std::sin(th);
  const std::complex<double> k0z = k0 * s, k1z = k0 * std::sqrt(s * s + c1), k2z = k0 * std::sqrt(s * s + c2);
  const std::complex<double> r01 = (k0z - k1z) / (k0z + k1z), r12 = (k1z - k2z) / (k1z + k2z);
  const std::complex<double> ph = std::exp(std::complex<double>(0, 2) * k1z * d);
  return std::norm((r01 + r12 * ph) / (1.0 + r01 * r12 * ph));
}

TEST(SpectraPhysics, FarFromTheLinesTheSpectrumIsTheElectronicReflectivity) {
  SpectraDir d;
  d.grid(400.0, 257);  // -400 .. 400 in steps of 3.125 mm/s
  ASSERT_EQ(d.run("GostrinSx").status, 0);
  const double AT = 14.4125 / 2.99792458, k0 = 2 * PI / (4.13566727 / AT);
  const std::complex<double> fe(-14.850e-6, 0.687e-6), si(-4.674e-6, 0.037e-6);
  const double R = airy(0.003, k0, 100.0, fe, si);
  const auto e = d.columns("EnerTest.res", 1);
  ASSERT_EQ(e[0].size(), 257u);
  auto rs = [&](size_t i) { return e[1][i] + e[2][i]; };  // incidence S
  auto rp = [&](size_t i) { return e[3][i] + e[4][i]; };  // incidence P
  // Far from the lines the resonant susceptibility is its dispersive tail,
  // odd in the detuning and falling as 1/x: the mean of the two ends of the
  // grid is the electronic reflectivity, and x times the deviation stays put.
  const size_t lo = 0, hi = 256, lo2 = 64, hi2 = 192;  // -400, 400, -200, 200
  ASSERT_DOUBLE_EQ(e[0][lo2], -200.0);
  for (int pol = 0; pol < 2; ++pol) {
    auto R_ = [&](size_t i) { return pol == 0 ? rs(i) : rp(i); };
    EXPECT_NEAR(0.5 * (R_(lo) + R_(hi)), R, 2e-5 * R) << "incidence " << (pol == 0 ? "S" : "P");
    const double dev400 = (R_(hi) - R) * 400, dev200 = (R_(hi2) - R) * 200;
    EXPECT_NEAR(dev200 / dev400, 1.0, 0.02);
    EXPECT_NEAR((R_(lo) - R) / (R_(hi) - R), -1.0, 0.02);
  }
  // No polarisation is turned far from the lines; near them the resonance
  // changes the reflectivity by far more than its far tail.
  EXPECT_LT(e[2][lo], 1e-6);
  EXPECT_LT(e[3][lo], 1e-6);
  double near = 0;
  for (size_t i = 0; i < e[0].size(); ++i)
    if (std::fabs(e[0][i]) < 6) near = std::max(near, std::fabs(rp(i) - R) / R);
  EXPECT_GT(near, 0.05) << "the grid misses the lines";
}

}  // namespace
