// Multiplet-density normalisation: the ISQ and INORM modes, and the guards.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/multiplets.h"

using namespace orv;

namespace {

// Three layers of 10, 20, 30 A; layer 2 is the repeated block, NR times.
struct Densities {
  // The table rows below fill these members by position, so the four integers, HKMAX, V, S and HKS
  // must stay in this order; swapping two of the integers would still compile and change what
  // every row tests.
  int ISQ = 1, INORM = 3, NM = 2, NR = 1;
  float HKMAX = 1;
  std::vector<std::vector<float>> V;  // V[N-1][K-1]
  std::vector<float> S = {0.5f, 0.5f};
  // With ISQ 2 these are the totals each layer is brought to; all three at 0 mark a stack without
  // nuclei, for which NORMV skips the scaling and leaves S alone.
  std::vector<float> HKS = {1, 1, 1};
};

// What NORMV leaves behind, cut to the NM multiplets in use and indexed from 0 like the input.
struct Out {
  std::vector<std::vector<float>> V;
  std::vector<float> S;
};

// Copies a row into the 1-based arrays, runs NORMV and reads the result back from the same V and
// S, which it changes in place. The row itself stays untouched.
Out normalise(const Densities& c) {
  F1<double, MAXLAY> D;
  D(1) = 10, D(2) = 20, D(3) = 30;
  F1<float, MAXMULT> S;
  F2<float, MAXMULT, MAXLAY> V;
  F1<float, MAXLAY> HKS;
  for (int K = 1; K <= c.NM; ++K) S(K) = c.S[K - 1];
  for (int N = 1; N <= 3; ++N) {
    HKS(N) = c.HKS[N - 1];
    // The indices swap here: rows list densities layer by layer, while V takes the multiplet
    // first.
    for (int K = 1; K <= c.NM; ++K) V(K, N) = c.V[N - 1][K - 1];
  }
  NORMV(c.ISQ, c.INORM, c.HKMAX, 3, 3, c.NM, 2, 2, c.NR, D, S, V, HKS);
  Out o;
  for (int N = 1; N <= 3; ++N) {
    o.V.emplace_back();
    for (int K = 1; K <= c.NM; ++K) o.V.back().push_back(V(K, N));
  }
  for (int K = 1; K <= c.NM; ++K) o.S.push_back(S(K));
  return o;
}

// V and S here are the expected values after the call, not inputs; those sit in the member in.
struct Case {
  const char* what;
  Densities in;
  std::vector<std::vector<float>> V;
  std::vector<float> S;
};

}  // namespace

TEST(Normv, ModesOfIsqAndInorm) {
  // Expected S values are area shares, density times thickness summed over the layers. For INORM 4
  // only layer 1 (total 1, limit 0.5) is halved, so the areas become 0.25*10 + 0.25*20 = 7.5 and
  // 0.25*10 + 0.4*30 = 14.5, out of 22. In the ISQ 0 row multiplet 1 is the reference: its area 9
  // stays and multiplet 2 is doubled to 18.
  const std::vector<Case> cases = {
      {"no nuclei in any layer: only negatives cleared, S kept",
       {1, 1, 2, 1, 1, {{-1, 2}, {3, 0}, {0.5f, 0.5f}}, {0.3f, 0.7f}, {0, 0, 0}},
       {{0, 2}, {3, 0}, {0.5f, 0.5f}},
       {0.3f, 0.7f}},
      {"ISQ 0: areas follow S = (1, 2); S renormalised",
       {0, 3, 2, 1, 1, {{0.2f, 0.2f}, {0.2f, 0.2f}, {0.1f, 0.1f}}, {1, 2}, {1, 1, 1}},
       {{0.2f, 0.4f}, {0.2f, 0.4f}, {0.1f, 0.2f}},
       {1.0f / 3, 2.0f / 3}},
      {"ISQ 1: S from the thickness-weighted areas, block counted NR = 3 times",
       {1, 3, 2, 3, 1, {{1, 0}, {0, 1}, {1, 0}}, {0.9f, 0.1f}, {1, 1, 1}},
       {{1, 0}, {0, 1}, {1, 0}},
       {0.4f, 0.6f}},  // (10 + 30) : 3 * 20
      {"ISQ 2: each layer keeps its total HKS",
       {2, 3, 2, 1, 1, {{0.2f, 0.3f}, {0.6f, 0.2f}, {0, 0}}, {0.5f, 0.5f}, {1, 0.4f, 0}},
       {{0.4f, 0.6f}, {0.3f, 0.1f}, {0, 0}},
       {10 / 18.0f, 8 / 18.0f}},  // areas (4 + 6) : (6 + 2)
      {"INORM 1: the densest layer scaled to HKMAX",
       {1, 1, 2, 1, 2, {{0.5f, 0.5f}, {0.25f, 0}, {0, 0.5f}}, {0.5f, 0.5f}, {1, 1, 1}},
       {{1, 1}, {0.5f, 0}, {0, 1}},
       {10 / 30.0f, 20 / 30.0f}},
      {"INORM 2 below HKMAX: unchanged",
       {1, 2, 2, 1, 2, {{0.5f, 0.5f}, {0.25f, 0}, {0, 0.5f}}, {0.5f, 0.5f}, {1, 1, 1}},
       {{0.5f, 0.5f}, {0.25f, 0}, {0, 0.5f}},
       {10 / 30.0f, 20 / 30.0f}},
      {"INORM 2 with a layer above HKMAX: scaled like INORM 1",
       {1, 2, 2, 1, 0.5f, {{0.5f, 0.5f}, {0.25f, 0}, {0, 0.5f}}, {0.5f, 0.5f}, {1, 1, 1}},
       {{0.25f, 0.25f}, {0.125f, 0}, {0, 0.25f}},
       {10 / 30.0f, 20 / 30.0f}},
      {"INORM 3: no scaling whatever HKMAX",
       {1, 3, 2, 1, 0.1f, {{0.5f, 0.5f}, {0.25f, 0}, {0, 0.5f}}, {0.5f, 0.5f}, {1, 1, 1}},
       {{0.5f, 0.5f}, {0.25f, 0}, {0, 0.5f}},
       {10 / 30.0f, 20 / 30.0f}},
      {"INORM 4: only layers above HKMAX reduced, S from the new areas",
       {1, 4, 2, 1, 0.5f, {{0.5f, 0.5f}, {0.25f, 0}, {0, 0.4f}}, {0.5f, 0.5f}, {1, 1, 1}},
       {{0.25f, 0.25f}, {0.25f, 0}, {0, 0.4f}},
       {(2.5f + 5) / 22.0f, (2.5f + 12) / 22.0f}},
      {"ISQ 0 with S(1) = 0: densities kept, no NaN",
       {0, 3, 2, 1, 1, {{0.2f, 0.2f}, {0.2f, 0.6f}, {0, 0}}, {0, 1}, {1, 1, 1}},
       {{0.2f, 0.2f}, {0.2f, 0.6f}, {0, 0}},
       {6 / 20.0f, 14 / 20.0f}},
      {"every density 0: the HKMAX scaling leaves them 0, no NaN",
       {1, 1, 2, 1, 1, {{0, -1}, {0, 0}, {0, 0}}, {0.5f, 0.5f}, {1, 1, 1}},
       {{0, 0}, {0, 0}, {0, 0}},
       {0.5f, 0.5f}},
  };
  for (const Case& c : cases) {
    const Out o = normalise(c.in);
    for (int N = 0; N < 3; ++N)
      for (int K = 0; K < c.in.NM; ++K) {
        // A NaN would fail the comparison below too; this check makes the cause plain in the
        // output.
        EXPECT_TRUE(std::isfinite(o.V[N][K])) << c.what;
        EXPECT_NEAR(o.V[N][K], c.V[N][K], 1e-6) << c.what << ": V(" << K + 1 << "," << N + 1 << ")";
      }
    for (int K = 0; K < c.in.NM; ++K) EXPECT_NEAR(o.S[K], c.S[K], 1e-6) << c.what << ": S(" << K + 1 << ")";
  }
}

// The sums of the normalisation that single precision cannot hold, on the
// three layers of 10, 20, 30 A with layer 2 repeated NR times: a layer total
// (two densities of 2e38), an area that overflows only through the repeats
// (5e36 * 20 A * 4 = 4e38, but 1e38 with NR = 1), the sum of two areas that
// each hold (2e38 and 2e38), and a negative density, which counts as 0. The
// layer named for an area holds its largest term.
TEST(Normv, SumsBeyondSinglePrecision) {
  // K and N are the multiplet and layer the result must name; K is 0 where the sum runs over
  // multiplets.
  struct SumCase {
    const char* what;
    int NR;
    std::vector<std::vector<float>> V;  // V[N-1][K-1]
    DensitySum::Kind kind;
    int K, N;
  };
  // Single precision ends near 3.4e38. The order of the tests shows in the layer total row: the
  // areas there, 2e38 * 20 A, overflow as well, yet the layer total is what gets reported. In the
  // row of two areas, 6e36 * 30 = 1.8e38 and 1e37 * 20 = 2e38 each fit but add up to 3.8e38, and
  // layer 2 is named for the larger term.
  const SumCase cases[] = {
      {"everything held", 1, {{1, 0}, {1, 1}, {0, 1}}, DensitySum::Held, 0, 0},
      {"a layer total", 1, {{0, 0}, {2e38f, 2e38f}, {0, 0}}, DensitySum::LayerTotal, 0, 2},
      {"the block once", 1, {{0, 0}, {5e36f, 0}, {0, 0}}, DensitySum::Held, 0, 0},
      {"the block four times", 4, {{1e30f, 0}, {5e36f, 0}, {0, 0}}, DensitySum::Area, 1, 2},
      {"an area of multiplet 2", 1, {{0, 4e37f}, {0, 0}, {0, 1}}, DensitySum::Area, 2, 1},
      {"two areas that hold, their sum not", 1, {{0, 0}, {0, 1e37f}, {6e36f, 0}}, DensitySum::AllAreas, 0, 2},
      {"a negative density counts as 0", 1, {{-3e38f, 0}, {-3e38f, 0}, {1, 1}}, DensitySum::Held, 0, 0},
  };
  F1<double, MAXLAY> D;
  D(1) = 10, D(2) = 20, D(3) = 30;
  for (const SumCase& c : cases) {
    F2<float, MAXMULT, MAXLAY> V;
    for (int N = 1; N <= 3; ++N)
      for (int K = 1; K <= 2; ++K) V(K, N) = c.V[N - 1][K - 1];
    const DensitySum s = densitySumBeyondSingle(3, 2, 2, 2, c.NR, D, V);
    EXPECT_EQ(s.kind, c.kind) << c.what;
    // When everything fits there is no multiplet or layer to name, so the zeros in those rows are
    // only fillers and are not compared.
    if (c.kind == DensitySum::Held) continue;
    EXPECT_EQ(s.K, c.K) << c.what;
    EXPECT_EQ(s.N, c.N) << c.what;
  }
}
