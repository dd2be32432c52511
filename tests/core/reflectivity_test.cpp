// Reflectivity of sublayer stacks: the electronic kernel, the two methods of
// the nuclear kernel, the repeated period, and the two output stages.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <thread>
#include <vector>

#include "core/nucrefl.h"
#include "core/xrefl.h"
#include "kernel_fixtures.h"

using namespace orv;
using namespace orvtest;

namespace {

// A single set of constants serves the tests: kIso.k0 goes into the stacks and kIso into the line
// preparation, so both rest on the same numbers. It is const; a test that needs other constants
// alters its own copy.
const ISOCONST kIso = fe57();

// Reflectivity of a half space with susceptibility chi. Since n^2 = 1 + chi, the normal component
// n^2 - cos^2(theta) becomes s^2 + chi. std::sqrt returns the root with non-negative real part,
// which for a positive imaginary part of chi is also the one that decays with depth. For iron at 2
// mrad, s^2 = 4e-6 against -14.85e-6, so q is almost imaginary and the result is close to 1
// (0.945). With chi = 0, q equals s and nothing is reflected.
double fresnel(double theta, cdouble chi) {
  const double s = std::sin(theta);
  const cdouble q = std::sqrt(s * s + chi);
  return std::norm((q - s) / (q + s));
}

// Reflectivities of the electronic stack by both methods of the nuclear
// kernel: (|R11|^2 + |R21|^2/s2, |R22|^2 + |R12|^2*s2).
std::array<double, 2> electronic(const SUBLAYERS& sub, int JWAY, double theta) {
  // R is stored by columns: R[1] is R21 and R[2] is R12. The two cross terms therefore take
  // opposite factors of s2 before they can be added to the squares of the diagonal terms.
  cdouble R[4];
  electronicR(sub, JWAY, theta, R);
  const double s2 = std::sin(theta) * std::sin(theta);
  return {std::norm(R[0]) + std::norm(R[1]) / s2, std::norm(R[3]) + std::norm(R[2]) * s2};
}

// A magnetic multiplet of 57Fe with a tilted field and a quadrupole term.
Mult magnetic() {
  Mult m;
  m.Bhf = 33;
  m.EFG = 0.4f;
  m.eta = 0.3f;
  m.beta = 0.5f;
  m.alfa = 0.2f;
  m.gama = 0.1f;
  m.BE = 0.8f;
  m.GA = 0.5f;
  m.gal = 0.3f;
  return m;
}

// Result of one NUCREFL call: the S and P curves with one value per energy point, the averages
// over the energy grid, and the returned number of points whose result is not finite.
struct Curves {
  std::vector<float> RS, RP;
  NUCAVG avg;
  int bad = 0;
};

// Sizes the curves before the call, because NUCREFL writes through bare pointers and gets the
// length only as a number. The curves are floats, which is why comparisons with double results
// further down use tolerances near 1e-6, not 1e-9.
Curves nucrefl(const MODEL& mod, const SUBLAYERS& sub, int JWAY, double theta,
               const std::vector<float>& x, const DISTRIB& d = DISTRIB()) {
  Curves c;
  c.RS.resize(x.size());
  c.RP.resize(x.size());
  c.bad = NUCREFL(kIso, mod, d, sub, JWAY, theta, static_cast<int>(x.size()), x.data(), c.RS.data(),
                  c.RP.data(), c.avg);
  return c;
}

// The tolerance is scaled by b, so b has to be the reference value. With b = 0 the check demands
// exact equality, and a NaN on either side fails it, since the comparison is then false.
void expectRel(double a, double b, double tol, const std::string& what = "") {
  EXPECT_LE(std::fabs(a - b), tol * std::fabs(b)) << what << ": " << a << " vs " << b;
}

}  // namespace

TEST(Reflectivity, SubstrateAloneGivesTheFresnelReflectivity) {
  for (cdouble chi : {kChiFe, kChiSi, cdouble(-7e-6, 2e-6)}) {
    const SUBLAYERS sub = stack({{0, chi}}, kIso.k0);
    for (double mrad : {0.5, 2.0, 3.0, 4.5, 8.0}) {
      const double th = mrad / 1000, want = fresnel(th, chi);
      expectRel(XREFL(th, sub), want, 1e-6, "XREFL");
      for (int JWAY : {1, 2}) {
        cdouble R[4];
        electronicR(sub, JWAY, th, R);
        expectRel(std::norm(R[0]), want, 1e-9, "R11");
        // A scalar susceptibility does not couple the two polarisations, so the cross terms have
        // to be exactly zero and not merely small.
        EXPECT_EQ(std::abs(R[1]), 0.0);
        EXPECT_EQ(std::abs(R[2]), 0.0);
      }
    }
  }
  // An anisotropic substrate without coupling: S follows chi22, P chi11.
  // A field along the polar axis drives only Delta m = 0 in channel S and
  // Delta m = +-1 in channel P, so the susceptibility stays diagonal.
  Mult m;
  m.BE = 0;
  const MODEL mod = model({m});
  const SUBLAYERS sub = stack({{0, kChiFe, {1}}}, kIso.k0, &mod);
  auto L = std::make_unique<NucLines>();
  prepareLines(kIso, mod, DISTRIB(), sub, *L);
  for (double x : {3.07, 5.31, -0.84}) {
    LineSums sums;
    lineSums(*L, x, sums);
    cdouble chi[4];
    resonantChi(*L, sums, sub, 1, chi);
    // The scalar formulas below hold only for a diagonal susceptibility. A sum of two magnitudes
    // is zero only when both are, so this one check stops the test if either cross term appears.
    ASSERT_EQ(std::abs(chi[1]) + std::abs(chi[2]), 0.0);
    const double th = 0.003;
    for (int JWAY : {1, 2}) {
      cdouble R[4];
      nuclearR(*L, sub, JWAY, th, x, R);
      expectRel(std::norm(R[0]), fresnel(th, kChiFe + chi[3]), 1e-9, "S");
      const double s = std::sin(th);
      const cdouble q = std::sqrt(s * s + kChiFe + chi[0]);
      // P uses 1/q and 1/s where S uses q and s. Multiplying through by q*s gives (s - q)/(s + q),
      // so the squared modulus has the Fresnel form again, now with chi11 = chi[0], and the
      // amplitude has the opposite sign.
      expectRel(std::norm(R[3]), std::norm((1.0 / q - 1 / s) / (1.0 / q + 1 / s)), 1e-9, "P");
      EXPECT_EQ(std::abs(R[1]) + std::abs(R[2]), 0.0);
    }
  }
}

TEST(Reflectivity, BulkIronReferenceValues) {
  // |(q - s)/(q + s)|^2 for chi = (-14.8501 + 0.68660i)e-6, s = sin(theta),
  // evaluated separately to ten digits.
  const SUBLAYERS sub = stack({{0, kChiFe}}, kIso.k0);
  // The angles straddle the critical angle: sqrt(14.8501e-6) is 3.8536 mrad. There the real part
  // of s^2 + chi vanishes and absorption alone sets the value (0.55); 2 mrad lies in total
  // reflection, and 5 and 10 mrad on the steep fall beyond it.
  const double mrad[4] = {2, 3.8536, 5, 10};
  const double want[4] = {9.454913823e-01, 5.495903239e-01, 4.915835368e-02, 1.616965817e-03};
  for (int k = 0; k < 4; ++k) {
    const double th = mrad[k] / 1000;
    expectRel(XREFL(th, sub), want[k], 1e-6, "XREFL");
    for (int JWAY : {1, 2}) expectRel(electronic(sub, JWAY, th)[0], want[k], 1e-8, "nuclear kernel");
  }
}

namespace {

// [cap | (57Fe, Cr) x NRR | Si]: the period given once, or written out. Of
// moderate optical thickness even at resonance (at most 400 A of
// half-enriched iron), where the transfer matrices keep their precision.
std::vector<Lay> periodStack(int NRR, bool writtenOut) {
  // The cap is sublayer 1, so the period given once occupies 2..3, and callers must pass exactly
  // these bounds and NRR to stack(). Written out, the list has 2 * NRR + 2 entries, 82 for NRR =
  // 40, and is passed without a period. The last entry is the substrate, with thickness 0.
  std::vector<Lay> l = {{12, kChiFe, {0.6f}}};
  const Lay a{10, kChiFe, {0.5f}}, b{10, kChiCr, {0}};
  for (int k = 0; k < (writtenOut ? NRR : 1); ++k) {
    l.push_back(a);
    l.push_back(b);
  }
  l.push_back({0, kChiSi, {0}});
  return l;
}

// The amplitudes whose squares are the intensities SS, SP, PS, PP.
std::array<cdouble, 4> amplitudes(const cdouble* R, double theta) {
  // Scaling matters before any comparison of the four terms. At 4 mrad 1/s is 250, so when the two
  // cross intensities are alike, the raw R[2] is about 62500 times R[1] and would swamp the other
  // terms.
  const double s = std::sin(theta);
  return {R[0], R[1] / s, R[2] * s, R[3]};
}

// Largest difference of the amplitudes relative to the largest amplitude.
double relDiff(const cdouble* R1, const cdouble* R2, double theta) {
  // Dividing by the largest amplitude of R2, not element by element, keeps a nearly vanishing
  // cross term from turning rounding noise into a large relative error. R2 is the reference and
  // needs at least one nonzero amplitude.
  const auto a = amplitudes(R1, theta), b = amplitudes(R2, theta);
  double d = 0, m = 0;
  for (int k = 0; k < 4; ++k) {
    d = std::max(d, std::abs(a[k] - b[k]));
    m = std::max(m, std::abs(b[k]));
  }
  return d / m;
}

}  // namespace

TEST(Reflectivity, RepeatedPeriodEqualsTheStackWrittenOut) {
  const MODEL mod = model({magnetic()});
  // The counts differ in their binary form: 2 and 4 are single powers of two, 3, 5, 9 and 17 are a
  // power of two plus one, and 40 is 32 + 8. Raising a matrix to a power by squarings takes a
  // different sequence of products for each kind.
  for (int NRR : {2, 3, 4, 5, 9, 17, 40}) {
    const SUBLAYERS once = stack(periodStack(NRR, false), kIso.k0, &mod, 2, 3, NRR);
    const SUBLAYERS out = stack(periodStack(NRR, true), kIso.k0, &mod);
    for (double mrad : {2.5, 4.0, 7.0}) {
      const double th = mrad / 1000;
      expectRel(XREFL(th, once), XREFL(th, out), 1e-5, "XREFL NRR " + std::to_string(NRR));
    }
    if (NRR == 3 || NRR == 4 || NRR == 9) continue;  // the nuclear kernel: 2, 5, 17, 40
    auto Lonce = std::make_unique<NucLines>(), Lout = std::make_unique<NucLines>();
    prepareLines(kIso, mod, DISTRIB(), once, *Lonce);
    prepareLines(kIso, mod, DISTRIB(), out, *Lout);
    for (int JWAY : {1, 2}) {
      for (double x : {-5.3, 0.9, 3.1, 20.0}) {
        cdouble R1[4], R2[4];
        nuclearR(*Lonce, once, JWAY, 0.004, x, R1);
        nuclearR(*Lout, out, JWAY, 0.004, x, R2);
        // The recursion does the same arithmetic either way; the transfer
        // matrices raise the period to its power by squarings.
        EXPECT_LE(relDiff(R1, R2, 0.004), JWAY == 1 ? 1e-9 : 0.0) << "NRR " << NRR << " JWAY " << JWAY;
      }
    }
  }
}

TEST(Reflectivity, OneSublayerPeriodEqualsOneThickLayer) {
  const MODEL mod = model({magnetic()});
  const Lay cap{12, kChiCr}, a{7, kChiFe, {0.8f}}, sub{0, kChiSi};
  // A period may consist of a single sublayer: first and last index are both 2. Five passes of 7 A
  // make the 35 A of the thick layer below. The added interfaces lie between equal media, so they
  // reflect nothing and the results must agree.
  const SUBLAYERS once = stack({cap, a, sub}, kIso.k0, &mod, 2, 2, 5);
  const SUBLAYERS thick = stack({cap, {35, kChiFe, {0.8f}}, sub}, kIso.k0, &mod);
  for (double mrad : {2.0, 3.5, 6.0}) expectRel(XREFL(mrad / 1000, once), XREFL(mrad / 1000, thick), 1e-5);
  auto L1 = std::make_unique<NucLines>(), L2 = std::make_unique<NucLines>();
  prepareLines(kIso, mod, DISTRIB(), once, *L1);
  prepareLines(kIso, mod, DISTRIB(), thick, *L2);
  for (int JWAY : {1, 2}) {
    for (double x : {-5.3, 0.0, 3.1}) {
      cdouble R1[4], R2[4];
      nuclearR(*L1, once, JWAY, 0.003, x, R1);
      nuclearR(*L2, thick, JWAY, 0.003, x, R2);
      EXPECT_LE(relDiff(R1, R2, 0.003), 1e-9) << "JWAY " << JWAY << " x " << x;
    }
  }
}

TEST(Reflectivity, TheTwoMethodsAgree) {
  // R of the transfer matrices is minus R of the recursion, for anisotropic
  // stacks of moderate optical thickness, with and without a period.
  const MODEL mod = model({magnetic()});
  for (int NRR : {1, 17, 40}) {
    const SUBLAYERS sub = stack(periodStack(NRR, false), kIso.k0, &mod, 2, 3, NRR);
    auto L = std::make_unique<NucLines>();
    prepareLines(kIso, mod, DISTRIB(), sub, *L);
    for (double mrad : {2.0, 3.0, 5.0, 9.0}) {
      for (double x : {-5.3, -3.07, 0.0, 0.84, 3.1, 5.4}) {
        cdouble R1[4], R2[4];
        nuclearR(*L, sub, 1, mrad / 1000, x, R1);
        nuclearR(*L, sub, 2, mrad / 1000, x, R2);
        // The sign has to be turned before amplitudes are compared; intensities would not show it.
        // For the same reason a difference between a nuclear and an electronic R makes sense only
        // if both were computed with the same JWAY.
        for (auto& r : R2) r = -r;
        EXPECT_LE(relDiff(R1, R2, mrad / 1000), 1e-9) << "NRR " << NRR << " mrad " << mrad << " x " << x;
      }
    }
  }
}

TEST(Reflectivity, SymmetricSusceptibilityGivesEqualCrossTerms) {
  // Field in the plane of the two polarisation directions (zero azimuth),
  // pure sublevels: chi12 = chi21.
  Mult m;
  m.BE = 0.7f;
  m.GA = 0;
  m.gal = 0.4f;
  const MODEL mod = model({m});
  const SUBLAYERS sub = stack({{40, kChiFe, {1}}, {20, kChiCr, {0}}, {0, kChiSi, {0}}}, kIso.k0, &mod);
  auto L = std::make_unique<NucLines>();
  prepareLines(kIso, mod, DISTRIB(), sub, *L);
  for (double x : {-5.3, -3.07, 0.5, 3.0}) {
    LineSums sums;
    lineSums(*L, x, sums);
    cdouble chi[4];
    resonantChi(*L, sums, sub, 1, chi);
    // Guards against an empty success: were the cross terms negligible, the equality of SP and PS
    // below would prove nothing. The next check then confirms chi12 = chi21 to rounding, the
    // premise of the test.
    ASSERT_GT(std::abs(chi[1]), 1e-3 * std::abs(chi[0]));
    ASSERT_LE(std::abs(chi[1] - chi[2]), 1e-15 * std::abs(chi[1]));
    for (int JWAY : {1, 2}) {
      const double th = 0.0035, s2 = std::sin(th) * std::sin(th);
      cdouble R[4];
      nuclearR(*L, sub, JWAY, th, x, R);
      // With a symmetric susceptibility R21 / s equals R12 * s, so the intensities agree only
      // after the opposite scalings by s2.
      expectRel(std::norm(R[1]) / s2, std::norm(R[2]) * s2, 1e-9, "SP = PS");
    }
  }
}

TEST(Reflectivity, FarFromResonanceTheElectronicReflectivityRemains) {
  // The resonant susceptibility falls as 1/x, and so does the difference.
  const MODEL mod = model({magnetic()});
  const SUBLAYERS sub = stack(periodStack(10, false), kIso.k0, &mod, 2, 3, 10);
  const double th = 0.0045;
  const double x = XREFL(th, sub);
  std::vector<double> d;
  for (float e : {1e3f, 1e4f, 1e5f, 1e6f}) {
    // The second grid point just completes an energy grid; only RS[0], the value at e, is used.
    const Curves c = nucrefl(mod, sub, 2, th, {e, 2 * e});
    d.push_back(std::fabs(c.RS[0] - x) / x);
  }
  // A tenfold step in x should shrink the difference tenfold, as the leading term is linear in the
  // resonant susceptibility. The last difference is merely bounded: RS is a float with a relative
  // rounding of about 6e-8, which weighs on the ratio of such small numbers.
  EXPECT_NEAR(d[0] / d[1], 10, 1);
  EXPECT_NEAR(d[1] / d[2], 10, 1);
  EXPECT_LT(d[3], 5e-6);
}

TEST(Reflectivity, WithoutResonantNucleiTheDelayedCurveIsZero) {
  const MODEL mod = model({magnetic()});
  std::vector<Lay> lays = periodStack(5, false);
  // A zero fraction in each sublayer removes the resonant nuclei, though the model still holds its
  // multiplet.
  for (auto& l : lays) l.v = {0};
  const SUBLAYERS sub = stack(lays, kIso.k0, &mod, 2, 3, 5);
  const std::vector<float> x = grid(-8, 8, 33);
  for (int JWAY : {1, 2}) {
    for (double mrad : {1.5, 3.0, 6.0}) {
      const double th = mrad / 1000;
      const Curves c = nucrefl(mod, sub, JWAY, th, x);
      // The averages are compared with exact zero. This holds only if the nuclear amplitude
      // without resonance equals the electronic one bit for bit, so a change to the arithmetic of
      // just one of the two paths can break it.
      EXPECT_EQ(c.avg.SUMeSs, 0.0f);
      EXPECT_EQ(c.avg.SUMeSp, 0.0f);
      EXPECT_EQ(c.avg.SUMePs, 0.0f);
      EXPECT_EQ(c.avg.SUMePp, 0.0f);
      EXPECT_EQ(c.avg.RE1, c.RS[0]);
      EXPECT_EQ(c.bad, 0);
      for (float r : c.RS) expectRel(r, XREFL(th, sub), 2e-6, "RS");
      std::vector<float> A1(x.size()), A2(x.size()), a(x.size()), b(x.size()), cc(x.size()), d(x.size());
      EnerRef(kIso, mod, DISTRIB(), sub, JWAY, th, int(x.size()), x.data(), A1.data(), A2.data(),
              a.data(), b.data(), cc.data(), d.data());
      for (size_t i = 0; i < x.size(); ++i) {
        EXPECT_EQ(A1[i], 0.0f);
        EXPECT_EQ(A2[i], 0.0f);
      }
    }
  }
}

TEST(Reflectivity, DelayedAveragesComeFromTheNuclearPartOfR) {
  const MODEL mod = model({magnetic()});
  const SUBLAYERS sub = stack(periodStack(5, false), kIso.k0, &mod, 2, 3, 5);
  auto L = std::make_unique<NucLines>();
  prepareLines(kIso, mod, DISTRIB(), sub, *L);
  const double th = 0.003, s2 = std::sin(th) * std::sin(th);
  for (int JWAY : {1, 2}) {
    // Two points: each average is the mean of its two end values.
    const std::vector<float> x = {-5.3f, 3.1f};
    const Curves c = nucrefl(mod, sub, JWAY, th, x);
    cdouble Rel[4];
    electronicR(sub, JWAY, th, Rel);
    double want[4] = {0, 0, 0, 0};
    for (float e : x) {
      cdouble R[4];
      nuclearR(*L, sub, JWAY, th, e, R);
      // The electronic amplitude is subtracted before squaring, so phase counts; the difference of
      // two intensities would be another quantity. The division by 2 is the mean over the two grid
      // points, whatever their spacing, and the s2 factors turn the cross terms into intensities.
      want[0] += std::norm(R[0] - Rel[0]) / 2;
      want[1] += std::norm(R[1] - Rel[1]) / s2 / 2;
      want[2] += std::norm(R[2] - Rel[2]) * s2 / 2;
      want[3] += std::norm(R[3] - Rel[3]) / 2;
    }
    expectRel(c.avg.SUMeSs, want[0], 1e-6, "SS");
    expectRel(c.avg.SUMeSp, want[1], 1e-6, "SP");
    expectRel(c.avg.SUMePs, want[2], 1e-6, "PS");
    expectRel(c.avg.SUMePp, want[3], 1e-6, "PP");
    // A grid of one point: its own values.
    const Curves one = nucrefl(mod, sub, JWAY, th, {3.1f});
    cdouble R[4];
    nuclearR(*L, sub, JWAY, th, 3.1, R);
    expectRel(one.avg.SUMePp, std::norm(R[3] - Rel[3]), 1e-6, "one point");
    expectRel(one.avg.RE1, std::norm(R[0]) + std::norm(R[1]) / s2, 1e-6, "RE1");
    // No point: nothing computed, averages 0.
    NUCAVG none;
    // A nonzero start value shows that the averages are reset even when there are no points. With
    // a count of 0 the arrays are not touched, so null pointers are accepted.
    none.SUMePp = 7;
    EXPECT_EQ(NUCREFL(kIso, mod, DISTRIB(), sub, JWAY, th, 0, nullptr, nullptr, nullptr, none), 0);
    EXPECT_EQ(none.SUMePp, 0.0f);
  }
}

TEST(Reflectivity, EnergyResolvedIntensitiesAddUpToTheTotals) {
  const MODEL mod = model({magnetic()});
  const SUBLAYERS sub = stack(periodStack(17, false), kIso.k0, &mod, 2, 3, 17);
  const std::vector<float> x = grid(-7, 7, 57);
  const int n = int(x.size());
  for (int JWAY : {1, 2}) {
    for (double mrad : {2.0, 4.0}) {
      const double th = mrad / 1000;
      const Curves c = nucrefl(mod, sub, JWAY, th, x);
      std::vector<float> A1(n), A2(n), ss(n), sp(n), ps(n), pp(n);
      EXPECT_EQ(EnerRef(kIso, mod, DISTRIB(), sub, JWAY, th, n, x.data(), A1.data(), A2.data(),
                        ss.data(), sp.data(), ps.data(), pp.data()),
                0);
      for (int i = 0; i < n; ++i) {
        // S collects SS and SP, P collects PS and PP. Both sides went through float separately,
        // hence a tolerance instead of equality.
        expectRel(ss[i] + sp[i], c.RS[i], 1e-6, "RS");
        expectRel(ps[i] + pp[i], c.RP[i], 1e-6, "RP");
      }
      EXPECT_EQ(c.avg.RE1, c.RS[0]);
    }
  }
}

TEST(Reflectivity, ResonantAbsorptionCountsThePeriodAndFollowsTheLines) {
  const MODEL mod = model({magnetic()});
  const SUBLAYERS once = stack(periodStack(3, false), kIso.k0, &mod, 2, 3, 3);
  const SUBLAYERS out = stack(periodStack(3, true), kIso.k0, &mod);
  const std::vector<float> x = grid(-6, 6, 25);
  const int n = int(x.size());
  // Runs EnerRef for the two absorption curves and drops the four intensities, for which it must
  // still supply arrays of full length.
  auto absorb = [&](const SUBLAYERS& sub, int JWAY, std::vector<float>& A1, std::vector<float>& A2) {
    std::vector<float> a(n), b(n), c(n), d(n);
    A1.resize(n);
    A2.resize(n);
    EnerRef(kIso, mod, DISTRIB(), sub, JWAY, 0.003, n, x.data(), A1.data(), A2.data(), a.data(),
            b.data(), c.data(), d.data());
  };
  std::vector<float> A1m4, A2m4, A1m5, A2m5, A1w, A2w;
  absorb(once, 1, A1m4, A2m4);
  absorb(once, 2, A1m5, A2m5);
  absorb(out, 2, A1w, A2w);
  auto L = std::make_unique<NucLines>();
  prepareLines(kIso, mod, DISTRIB(), out, *L);
  for (int i = 0; i < n; ++i) {
    expectRel(A1m4[i], A1m5[i], 1e-6, "A1");
    expectRel(A2m4[i], A2m5[i], 1e-6, "A2");
    expectRel(A1m5[i], A1w[i], 1e-6, "A1 written out");
    // The sum over the sublayers of k0*d*|Im chi_res|.
    LineSums sums;
    lineSums(*L, x[i], sums);
    double a1 = 0, a2 = 0;
    // The sum runs over the stack written out because a plain loop visits each sublayer once. On
    // the compact stack it would count the period once instead of three times. The substrate adds
    // nothing, since it holds no resonant nuclei. Note the order: A1 belongs to chi11 and A2 to
    // chi22, whereas channel S of the reflectivity follows chi22.
    for (int s = 1; s <= out.NNst; ++s) {
      cdouble chi[4];
      resonantChi(*L, sums, out, s, chi);
      a1 += out.HSK(s) * std::fabs(chi[0].imag());
      a2 += out.HSK(s) * std::fabs(chi[3].imag());
    }
    expectRel(A1w[i], a1, 1e-6, "A1 sum");
    expectRel(A2w[i], a2, 1e-6, "A2 sum");
  }
}

TEST(Reflectivity, IbhfOneWithEqualSetsMatchesOneMultiplet) {
  // Orientation per sublayer, all sets equal, no gradient (first order is
  // exact): the same reflectivity as the orientation of the multiplet.
  Mult m;
  m.BE = 0.8f;
  m.GA = 0.5f;
  m.WID = 0.2f;
  m.PLAN = 0.3f;
  const MODEL mod2 = model({m});
  const MODEL mod1 = model({m}, 1);
  SUBLAYERS sub2 = stack(periodStack(4, false), kIso.k0, &mod2, 2, 3, 4);
  SUBLAYERS sub1 = stack(periodStack(4, false), kIso.k0, nullptr, 2, 3, 4);
  // Here the orientation is held by the sublayers, not by the multiplet, so each sublayer gets the
  // same four values that m carries. A sublayer left out would make the two descriptions differ.
  for (int s = 1; s <= sub1.NNst; ++s) {
    sub1.BE(s) = m.BE;
    sub1.GA(s) = m.GA;
    sub1.WID(s) = m.WID;
    sub1.PLAN(s) = m.PLAN;
  }
  const std::vector<float> x = grid(-6, 6, 31);
  for (int JWAY : {1, 2}) {
    const Curves a = nucrefl(mod1, sub1, JWAY, 0.003, x), b = nucrefl(mod2, sub2, JWAY, 0.003, x);
    for (size_t i = 0; i < x.size(); ++i) {
      expectRel(a.RS[i], b.RS[i], 1e-6, "RS");
      expectRel(a.RP[i], b.RP[i], 1e-6, "RP");
    }
  }
}

TEST(Reflectivity, RepetitionCountsBelowTwoAndStrayPeriodsMeanOnePass) {
  const MODEL mod = model({magnetic()});
  const SUBLAYERS one = stack(periodStack(1, false), kIso.k0, &mod, 2, 3, 1);
  const std::vector<float> x = grid(-6, 6, 13);
  const Curves ref = nucrefl(mod, one, 2, 0.003, x);
  for (int NRR : {0, -3}) {
    const SUBLAYERS sub = stack(periodStack(1, false), kIso.k0, &mod, 2, 3, NRR);
    // Counts of 0 and -3 must take the same path as 1, so XREFL is compared exactly. The nuclear
    // curves get a tolerance because ref was computed with JWAY = 2 and is compared with both
    // methods.
    EXPECT_EQ(XREFL(0.003, sub), XREFL(0.003, one));
    for (int JWAY : {1, 2}) {
      const Curves c = nucrefl(mod, sub, JWAY, 0.003, x);
      for (size_t i = 0; i < x.size(); ++i) expectRel(c.RS[i], ref.RS[i], 1e-6, "NRR <= 0");
    }
  }
  // A period reaching the substrate is not repeated.
  const SUBLAYERS stray = stack(periodStack(1, false), kIso.k0, &mod, 2, 4, 5);
  // Sublayer 4 is the substrate, so the bounds 2..4 are no valid period and the count of 5 has no
  // effect. Exact equality shows that the stack is passed through once, not nearly so.
  EXPECT_EQ(XREFL(0.003, stray), XREFL(0.003, one));
  const Curves c = nucrefl(mod, stray, 2, 0.003, x);
  for (size_t i = 0; i < x.size(); ++i) EXPECT_EQ(c.RS[i], ref.RS[i]);
}

TEST(XREFL, SubstrateThicknessAndEmptySublayersPlayNoPart) {
  std::vector<Lay> l = {{30, kChiFe}, {25, kChiCr}, {0, kChiSi}};
  const SUBLAYERS a = stack(l, kIso.k0);
  l.back().d = 5000;
  const SUBLAYERS b = stack(l, kIso.k0);
  // The inserted sublayer has a clearly different susceptibility but no thickness, so its two
  // interfaces must cancel. That cancellation involves rounding, hence the tolerance below, while
  // a changed substrate thickness must not alter a single bit. Stacks a and b are already built at
  // this point.
  l.insert(l.begin() + 1, Lay{0, cdouble(-3e-5, 4e-6)});
  const SUBLAYERS c = stack(l, kIso.k0);
  for (double mrad : {1.0, 3.0, 6.0, 12.0}) {
    EXPECT_EQ(XREFL(mrad / 1000, a), XREFL(mrad / 1000, b));
    expectRel(XREFL(mrad / 1000, c), XREFL(mrad / 1000, a), 1e-6, "zero thickness");
  }
}

TEST(XREFL, MultilayerBraggPeaksFollowTheModifiedBraggLaw) {
  // [Fe 20 A / Cr 10 A] x 100 on Si, no absorption.
  const SUBLAYERS sub = stack({{20, kChiFe.real()}, {10, kChiCr}, {0, kChiSi}}, kIso.k0, nullptr, 1, 2, 100);
  const double lam = kIso.LYAMBDA, D = 30;
  const double chiAvg = (20 * kChiFe.real() + 10 * kChiCr.real()) / 30;
  const double want[2] = {14.831, 28.925};
  for (int m = 1; m <= 2; ++m) {
    // Refraction changes Bragg's law to sin^2(theta) = (m * lam / 2D)^2 - chiAvg. With the 0.86 A
    // wavelength of 57Fe the first order would lie at 14.34 mrad; the negative mean susceptibility
    // moves it to 14.83. The shift is smaller in second order, from 28.67 to 28.93.
    const double bragg = 1000 * std::sqrt(std::pow(m * lam / (2 * D), 2) - chiAvg);
    EXPECT_NEAR(bragg, want[m - 1], 0.01);
    double best = 0, at = 0;
    // Scans 2 mrad to either side in steps of 0.001 mrad and keeps the highest point, which is
    // then the peak of this order.
    for (double mrad = want[m - 1] - 2; mrad <= want[m - 1] + 2; mrad += 0.001) {
      const double r = XREFL(mrad / 1000, sub);
      if (r > best) {
        best = r;
        at = mrad;
      }
    }
    // The law gives the position only approximately for a finite stack. The fringes of the total
    // 3000 A are about 0.14 mrad apart, and the tolerance is half of that. The check on the height
    // below rules out a maximum of mere background.
    EXPECT_NEAR(at, want[m - 1], 0.07) << "order " << m;
    EXPECT_GT(best, 1e-3);
  }
}

TEST(Reflectivity, ThickLayersOverflowOnlyTheTransferMatrices) {
  // 10 um of iron below the critical angle: the 4x4 products overflow (and
  // the kernel counts the points), the recursion and XREFL do not; the layer
  // hides the substrate, so the electronic reflectivity is that of bulk iron.
  const MODEL mod = model({magnetic()});
  const SUBLAYERS sub = stack({{100000, kChiFe, {1}}, {0, kChiSi, {0}}}, kIso.k0, &mod);
  const std::vector<float> x = grid(-6, 6, 9);
  const Curves m4 = nucrefl(mod, sub, 1, 0.002, x);
  const Curves m5 = nucrefl(mod, sub, 2, 0.002, x);
  // Every energy point overflows and is counted, and the non-finite values remain in the curve, so
  // a caller has to look at the returned count before using the results.
  EXPECT_EQ(m4.bad, int(x.size()));
  EXPECT_FALSE(std::isfinite(m4.RS[0]));
  EXPECT_EQ(m5.bad, 0);
  for (float r : m5.RS) EXPECT_TRUE(r > 0 && r <= 1);
  EXPECT_GT(m5.avg.SUMePp, 0);
  // Beyond the critical angle absorption does the hiding. At 10 mrad the imaginary part of q is
  // about 3.7e-5, and over 100000 A and back the amplitude falls by roughly e^-54, so the
  // substrate leaves no trace within the tolerances.
  for (double mrad : {1.0, 2.0, 3.0, 5.0, 10.0}) {
    expectRel(XREFL(mrad / 1000, sub), fresnel(mrad / 1000, kChiFe), 1e-6, "XREFL thick");
    expectRel(electronic(sub, 2, mrad / 1000)[0], fresnel(mrad / 1000, kChiFe), 1e-9, "recursion thick");
  }
  // A thick iron layer as the period, repeated.
  const SUBLAYERS per = stack({{10, kChiCr}, {30000, kChiFe}, {0, kChiSi}}, kIso.k0, nullptr, 1, 2, 7);
  for (double mrad : {1.0, 3.0}) EXPECT_TRUE(std::isfinite(XREFL(mrad / 1000, per)));
}

TEST(Reflectivity, AnglesInParallelGiveTheSameResults) {
  Mult m = magnetic();
  m.WID = 0.3f;
  Mult m2;
  m2.Bhf = 0;
  m2.EFG = 0.7f;
  m2.RAND = 0.5f;
  const MODEL mod = model({m, m2});
  std::vector<Lay> lays = periodStack(17, false);
  // One fraction for each of the two multiplets. The differing kinds, one magnetic with a width
  // and one without a field, both contribute in this sublayer.
  lays[1].v = {0.7f, 0.3f};
  const SUBLAYERS sub = stack(lays, kIso.k0, &mod, 2, 3, 17);
  const std::vector<float> x = grid(-8, 8, 41);
  constexpr int nang = 8;
  for (int JWAY : {1, 2}) {
    // par has its full size before any thread starts, and each thread writes only to its own
    // element, so no lock is needed and no element moves.
    std::vector<Curves> seq(nang), par(nang);
    for (int k = 0; k < nang; ++k) seq[k] = nucrefl(mod, sub, JWAY, 0.001 * (1 + k), x);
    // Half the threads prepare their own lines, half share one preparation.
    auto shared = std::make_unique<NucLines>();
    // The preparation must be finished before the threads start, because the odd ones read it
    // concurrently. It does not depend on the angle, so one copy serves them all.
    prepareLines(kIso, mod, DISTRIB(), sub, *shared);
    std::vector<std::thread> th;
    // k is captured by value since the loop changes it while threads are already running; the
    // other variables are captured by reference and outlive the join.
    for (int k = 0; k < nang; ++k)
      th.emplace_back([&, k] {
        const double ang = 0.001 * (1 + k);
        if (k % 2 == 0) {
          par[k] = nucrefl(mod, sub, JWAY, ang, x);
        } else {
          Curves& c = par[k];
          c.RS.resize(x.size());
          c.RP.resize(x.size());
          c.bad = NUCREFL(*shared, sub, JWAY, ang, int(x.size()), x.data(), c.RS.data(), c.RP.data(), c.avg);
        }
      });
    // Joining comes before the comparison and before shared and par go out of scope at the end of
    // this pass. The comparison is exact: neither scheduling nor shared lines may change a bit.
    for (auto& t : th) t.join();
    for (int k = 0; k < nang; ++k) {
      EXPECT_EQ(seq[k].RS, par[k].RS);
      EXPECT_EQ(seq[k].RP, par[k].RP);
      EXPECT_EQ(seq[k].avg.SUMePp, par[k].avg.SUMePp);
      EXPECT_EQ(seq[k].avg.SUMeSs, par[k].avg.SUMeSs);
    }
  }
}

TEST(Reflectivity, ConstantsOfOtherSpinsGiveNonFiniteResonances) {
  ISOCONST iso = fe57();
  // Only these two constants are altered in the copy, so k0 and the stacks stay as they were. The
  // first call must then report each of its 5 points as not finite; the second, with zero
  // fractions, must report none with the very same constants.
  iso.I2g = 5;
  iso.I2e = 7;
  const MODEL mod = model({magnetic()});
  const std::vector<float> x = grid(-6, 6, 5);
  std::vector<float> RS(5), RP(5);
  NUCAVG avg;
  const SUBLAYERS sub = stack(periodStack(2, false), kIso.k0, &mod, 2, 3, 2);
  EXPECT_EQ(NUCREFL(iso, mod, DISTRIB(), sub, 2, 0.003, 5, x.data(), RS.data(), RP.data(), avg), 5);
  // Without resonant nuclei the constants do not matter.
  std::vector<Lay> lays = periodStack(2, false);
  for (auto& l : lays) l.v = {0};
  const SUBLAYERS none = stack(lays, kIso.k0, &mod, 2, 3, 2);
  EXPECT_EQ(NUCREFL(iso, mod, DISTRIB(), none, 2, 0.003, 5, x.data(), RS.data(), RP.data(), avg), 0);
}
