// Layer discretisation: the worked stacks, the thickness bookkeeping of the
// zones and the repeated period, the sublayer capacity, and the rms width of
// a linear zone.
#include "core/laydisc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

using namespace orv;

namespace {

struct Stack {
  int NNN = 0, N1N = 1, N2N = 1, NRN = 1;
  F1<double, MAXLAY> H1A, Q, WIDTH, ZD;
  F1<int, MAXLAY> KIND, KSTEP;
};

struct Result {
  int NNst = 0, N1Nst = 0, N2Nst = 0, NRR = 0, NRN = 0;
  F1<double, MAXSUB> HS, QS;
  F1<int, MAXSUB> LPAR;
};

Result run(Stack s) {
  Result r;
  LAYDISC(s.NNN, s.N1N, s.N2N, s.NRN, s.H1A, s.Q, s.WIDTH, s.ZD, s.KIND, s.KSTEP, r.NNst, r.N1Nst, r.N2Nst, r.HS,
          r.QS, r.LPAR, r.NRR);
  r.NRN = s.NRN;
  return r;
}

// Layers 100 and 1000 A, widths 10 and 20, four zone sublayers each, values
// -10 and -20.
Stack twoLayers(int kind) {
  Stack s;
  s.NNN = 2;
  const double h[] = {100, 1000}, w[] = {10, 20}, q[] = {-10, -20};
  for (int i = 1; i <= 2; ++i) {
    s.H1A(i) = h[i - 1];
    s.WIDTH(i) = w[i - 1];
    s.Q(i) = q[i - 1];
    s.KSTEP(i) = 4;
    s.KIND(i) = kind;
  }
  return s;
}

// Layers 10, 10, 20, 10, 100 A; block 2..3 three times; widths 2, two zone
// sublayers everywhere; the value is the layer number.
Stack fiveLayerBlock() {
  Stack s;
  s.NNN = 5;
  s.N1N = 2;
  s.N2N = 3;
  s.NRN = 3;
  const double h[] = {10, 10, 20, 10, 100};
  for (int i = 1; i <= 5; ++i) {
    s.H1A(i) = h[i - 1];
    s.WIDTH(i) = 2;
    s.KSTEP(i) = 2;
    s.KIND(i) = 1;
    s.Q(i) = i;
  }
  return s;
}

double expandedThickness(const Result& r) {
  double t = 0;
  for (int n = 1; n <= r.NNst; ++n) t += r.HS(n);
  for (int n = r.N1Nst; n <= r.N2Nst; ++n) t += (r.NRR - 1) * r.HS(n);
  return t;
}

double nominalThickness(const Stack& s, int NRN) {
  double t = 0;
  for (int i = 1; i <= s.NNN; ++i) t += (i >= s.N1N && i <= s.N2N) ? NRN * s.H1A(i) : s.H1A(i);
  return t;
}

}  // namespace

TEST(Laydisc, TwoLayerLinearZones) {
  const Result r = run(twoLayers(KIND_LINEAR));
  ASSERT_EQ(r.NNst, 10);
  const double hs[] = {2.5, 2.5, 2.5, 2.5, 85, 5, 5, 5, 5, 990};
  const double qs[] = {-2, -4, -6, -8, -10, -12, -14, -16, -18, -20};
  const int lpar[] = {1, 1, 1, 1, 1, 1, 1, 2, 2, 2};
  for (int n = 1; n <= 10; ++n) {
    EXPECT_DOUBLE_EQ(r.HS(n), hs[n - 1]) << n;
    EXPECT_NEAR(r.QS(n), qs[n - 1], 1e-12) << n;
    EXPECT_EQ(r.LPAR(n), lpar[n - 1]) << n;
  }
}

TEST(Laydisc, TwoLayerFermiZones) {
  const Result r = run(twoLayers(KIND_FERMI));
  ASSERT_EQ(r.NNst, 10);
  const double zone1[] = {-0.3467, -2.5362, -7.4638, -9.6533};
  const double zone2[] = {-10.3467, -12.5362, -17.4638, -19.6533};
  for (int j = 1; j <= 4; ++j) {
    EXPECT_NEAR(r.QS(j), zone1[j - 1], 5e-5) << j;
    EXPECT_NEAR(r.QS(5 + j), zone2[j - 1], 5e-5) << j;
  }
  EXPECT_EQ(r.QS(5), -10);
  EXPECT_EQ(r.QS(10), -20);
}

TEST(Laydisc, EveryKindMeetsItsEndsAndEqualValuesGiveAFlatZone) {
  for (int kind = 1; kind <= 5; ++kind) {
    Stack s = twoLayers(kind);
    s.ZD(1) = s.ZD(2) = 100;  // wide profiles: no bump of kind 4 between the ends
    Result r = run(s);
    // Zone values lie between the two layer values (below the surface).
    for (int n = 6; n <= 9; ++n) {
      EXPECT_LE(r.QS(n), -10 + 1e-9) << "kind " << kind;
      EXPECT_GE(r.QS(n), -20 - 1e-9) << "kind " << kind;
    }
    s.Q(1) = s.Q(2) = -7;
    r = run(s);
    for (int n = 6; n <= 9; ++n) EXPECT_EQ(r.QS(n), -7) << "kind " << kind;
  }
}

// The linear, arctangent and Fermi profiles are point-symmetric about the
// middle of the zone: v(j) + v(K+1-j) = value above + value below.
TEST(Laydisc, SymmetricProfilesAboutTheZoneMiddle) {
  for (int kind : {KIND_LINEAR, KIND_ARCTAN, KIND_FERMI})
    for (int K : {4, 6, 8}) {
      Stack s = twoLayers(kind);
      s.KSTEP(2) = K;
      s.ZD(2) = 7;
      const Result r = run(s);
      for (int j = 1; j <= K; ++j)
        EXPECT_NEAR(r.QS(5 + j) + r.QS(5 + K + 1 - j), -30, 1e-12) << "kind " << kind << " K " << K << " j " << j;
    }
}

TEST(Laydisc, RepeatedBlockWithZonesIsUnrolled) {
  const Stack s = fiveLayerBlock();
  const Result r = run(s);
  EXPECT_EQ(r.NNst, 21);
  EXPECT_EQ(r.N1Nst, 8);
  EXPECT_EQ(r.N2Nst, 13);
  EXPECT_EQ(r.NRR, 2);
  EXPECT_EQ(r.NRN, 3);
  // Lower half of the zone of layer 3, body of 3, zone 3 -> 2, body of 2,
  // upper half of the zone of 3.
  const double period[] = {1, 18, 1, 1, 8, 1};
  const int parents[] = {3, 3, 3, 2, 2, 2};
  for (int n = 8; n <= 13; ++n) {
    EXPECT_DOUBLE_EQ(r.HS(n), period[n - 8]) << n;
    EXPECT_EQ(r.LPAR(n), parents[n - 8]) << n;
  }
}

TEST(Laydisc, SharpStackIsReturnedAsItsLayers) {
  Stack s = fiveLayerBlock();
  for (int i = 1; i <= 5; ++i) s.KSTEP(i) = 0;  // widths without a count: sharp
  const Result r = run(s);
  EXPECT_EQ(r.NNst, 5);
  EXPECT_EQ(r.N1Nst, 2);
  EXPECT_EQ(r.N2Nst, 3);
  EXPECT_EQ(r.NRR, 3);
  for (int i = 1; i <= 5; ++i) {
    EXPECT_EQ(r.HS(i), s.H1A(i));
    EXPECT_EQ(r.LPAR(i), i);
  }
}

TEST(Laydisc, DegenerateBlockSetsTheCallersRepetitionsToOne) {
  for (auto [n1, n2] : {std::pair{2, 2}, std::pair{3, 5}, std::pair{5, 5}}) {
    Stack s = fiveLayerBlock();
    s.N1N = n1;
    s.N2N = n2;
    const Result r = run(s);
    EXPECT_EQ(r.NRN, 1) << n1 << ".." << n2;
    EXPECT_EQ(r.NRR, 1) << n1 << ".." << n2;
  }
}

// Total sublayer thickness with the period expanded = total layer thickness
// with the block counted NRN times + WIDTH(1)/2, for assorted stacks.
TEST(Laydisc, ThicknessIsConserved) {
  std::mt19937 rng(12345);
  auto uni = [&](double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng); };
  auto pick = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng); };
  std::vector<Stack> stacks = {fiveLayerBlock(), twoLayers(1)};
  for (int t = 0; t < 200; ++t) {
    Stack s;
    s.NNN = pick(2, 12);
    for (int i = 1; i <= s.NNN; ++i) {
      s.H1A(i) = uni(5, 60);
      s.WIDTH(i) = pick(0, 3) == 0 ? 0 : uni(-5, 80);  // some negative, some clipped
      s.KSTEP(i) = pick(0, 3) == 0 ? 0 : pick(1, 7);   // odd counts included
      s.KIND(i) = pick(1, 5);
      s.ZD(i) = uni(0, 20);
      s.Q(i) = uni(-20, 0);
    }
    s.H1A(s.NNN) = uni(500, 1000);  // the substrate below its zone
    s.N1N = pick(1, s.NNN);
    s.N2N = pick(s.N1N, s.NNN);
    s.NRN = pick(1, 4);
    stacks.push_back(s);
  }
  for (const Stack& s : stacks) {
    const Result r = run(s);
    ASSERT_LE(r.NNst, MAXSUB);
    // The surface zone as clipped: by layer 1 and, when layer 1 starts the
    // repeated block, by the last block layer above it in the repetitions.
    double w1 = s.WIDTH(1) > 0 && s.KSTEP(1) > 0 ? std::min(s.WIDTH(1), s.H1A(1)) : 0;
    if (r.NRN > 1 && s.N1N == 1) w1 = std::min(w1, s.H1A(s.N2N));
    EXPECT_NEAR(expandedThickness(r), nominalThickness(s, r.NRN) + w1 / 2, 1e-9)
        << "NNN " << s.NNN << " block " << s.N1N << ".." << s.N2N << " x" << s.NRN;
    for (int n = 1; n <= r.NNst; ++n) EXPECT_GE(r.HS(n), 0) << n;
    EXPECT_EQ(r.LPAR(r.NNst), s.NNN);
    EXPECT_EQ(r.QS(r.NNst), s.Q(s.NNN));  // the semi-infinite substrate keeps its value
  }
}

// A zone is limited by the thickness of the layer above and of its own layer,
// except in the substrate, whose zone may be wider than its nominal thickness;
// the substrate then still ends in a sublayer with its own value.
TEST(Laydisc, WidthClippingExemptsTheSubstrate) {
  Stack s;
  s.NNN = 3;
  const double h[] = {100, 6, 4};
  for (int i = 1; i <= 3; ++i) {
    s.H1A(i) = h[i - 1];
    s.KSTEP(i) = 2;
    s.KIND(i) = 1;
    s.Q(i) = -(i * 10.0);
  }
  s.WIDTH(2) = 30;  // limited by its own 6 A: a zone of 6
  s.WIDTH(3) = 9;   // the substrate's 4 A do not limit it, the 6 A above do: a zone of 6
  const Result r = run(s);
  // Layer 1: body 100 - 6/2; layer 2: zone 3+3, its halves use it up (no
  // body); layer 3: zone 3+3, body 4 - 6/2.
  const double hs[] = {97, 3, 3, 3, 3, 1};
  const int lpar[] = {1, 1, 2, 2, 3, 3};
  ASSERT_EQ(r.NNst, 6);
  for (int n = 1; n <= 6; ++n) {
    EXPECT_DOUBLE_EQ(r.HS(n), hs[n - 1]) << n;
    EXPECT_EQ(r.LPAR(n), lpar[n - 1]) << n;
  }
  // A substrate zone wider than twice its thickness: a body of 0 keeps the
  // substrate's value at the bottom of the stack.
  s.H1A(3) = 1;
  const Result r2 = run(s);
  ASSERT_EQ(r2.NNst, 6);
  EXPECT_EQ(r2.HS(6), 0);
  EXPECT_EQ(r2.QS(6), -30);
}

TEST(Laydisc, CountBeyondCapacityIsReturnedWithoutWritingPastIt) {
  Stack s;
  s.NNN = MAXLAY;
  for (int i = 1; i <= MAXLAY; ++i) {
    s.H1A(i) = 50;
    s.WIDTH(i) = 4;
    s.KSTEP(i) = 4;
    s.KIND(i) = 1;
    s.Q(i) = i % 2;
  }
  const Result r = run(s);  // index checks abort the sanitizer build on a write past 300
  EXPECT_EQ(r.NNst, 5 * MAXLAY);
}

// The rms width of an interface is the standard deviation of the derivative
// of its profile. A linear zone of K sublayers at the surface of a bare
// substrate rises from the vacuum in K+1 equal steps spaced WIDTH/K apart, so
// its rms width is WIDTH·sqrt(K(K+2)/12)/K, WIDTH/sqrt(12) for a fine cut.
TEST(Laydisc, LinearSurfaceZoneHasTheRmsWidthOfItsEqualSteps) {
  struct Case {
    double width;
    int kstep;  // as the model gives it
    int K;      // the zone's sublayers: an odd count is raised by one
  };
  const Case cases[] = {{5, 2, 2}, {12, 3, 4}, {20, 8, 8}, {7.5, 20, 20}, {40, 100, 100}};
  for (const Case& c : cases) {
    Stack s;
    s.NNN = 1;
    s.H1A(1) = 1000;
    s.Q(1) = -4.674;
    s.WIDTH(1) = c.width;
    s.KSTEP(1) = c.kstep;
    s.KIND(1) = KIND_LINEAR;
    const Result r = run(s);
    ASSERT_EQ(r.NNst, c.K + 1) << "KSTEP " << c.kstep;
    // The jumps of the staircase from the vacuum down, at the sublayer tops.
    double above = 0, top = 0, sum = 0, first = 0, second = 0;
    for (int n = 1; n <= r.NNst; ++n) {
      const double jump = r.QS(n) - above;
      sum += jump;
      first += jump * top;
      second += jump * top * top;
      above = r.QS(n);
      top += r.HS(n);
    }
    const double mean = first / sum;
    const double rms = std::sqrt(second / sum - mean * mean);
    EXPECT_NEAR(mean, c.width / 2, 1e-9 * c.width) << "KSTEP " << c.kstep;
    EXPECT_NEAR(rms, c.width * std::sqrt(c.K * (c.K + 2) / 12.0) / c.K, 1e-9 * c.width) << "KSTEP " << c.kstep;
  }
}
