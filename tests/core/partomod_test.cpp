// Parameter table to model: the constraints, and what each program's variant
// takes from and writes back into the table.
#include "core/partomod.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/multiplets.h"
#include "support/test_support.h"

using namespace orv;

namespace {

constexpr int NNN = 4;  // multiplet rows start at R + 1
constexpr int R = NNN;

// Four layers, one multiplet, no nuclei (NORMV leaves S alone), block 2..3.
MODEL baseModel(int IBHF) {
  MODEL M;
  M.NNN = NNN;
  M.N1N = 2;
  M.N2N = 3;
  M.NRN = 1;
  M.NM = 1;
  M.IBHF = IBHF;
  M.INORM = 3;
  M.ISQ = 1;
  return M;
}

PTABLE baseTable() {
  PTABLE T;
  for (int N = 1; N <= NNN; ++N) T(N, 1) = 10.0f * N;
  T(R + 1, 1) = 1;
  T(R + 1, 9) = 1;
  return T;
}

struct Cell {
  int row, col;
  float value;
};

struct Clamp {
  const char* what;
  int IBHF;
  std::vector<Cell> in;
  std::function<double(const MODEL&, const PTABLE&)> result;
  double expect;
  double tol;
};

double deg(float rad) { return rad * RAD2DEG; }

}  // namespace

TEST(Partomod, ClampsFoldsAndRescales) {
  const std::vector<Clamp> cases = {
      {"negative thickness to 0", 1, {{1, 1, -5}}, [](auto& M, auto&) { return M.H1A(1); }, 0, 0},
      {"... and 0 in the table", 1, {{1, 1, -5}}, [](auto&, auto& T) { return T(1, 1); }, 0, 0},
      {"ELDRE 5 to -5", 1, {{1, 2, 5}}, [](auto& M, auto&) { return M.ELDRE(1); }, -5, 0},
      {"... in the table", 1, {{1, 2, 5}}, [](auto&, auto& T) { return T(1, 2); }, -5, 0},
      {"ELDIM -2 to 2", 1, {{1, 3, -2}}, [](auto& M, auto&) { return M.ELDIM(1); }, 2, 0},
      {"negative density to 0", 1, {{2, 5, -0.3f}}, [](auto& M, auto&) { return M.V(2, 2); }, 0, 0},
      {"BE -30 to 30", 2, {{R + 8, 1, -30}, {R + 9, 1, 10}}, [](auto& M, auto&) { return deg(M.BE(1)); }, 30, 1e-4},
      {"... GA 10 to -170", 2, {{R + 8, 1, -30}, {R + 9, 1, 10}}, [](auto& M, auto&) { return deg(M.GA(1)); },
       -170, 1e-4},
      {"BE 200 to 160", 2, {{R + 8, 2, 200}, {R + 9, 2, 0}}, [](auto& M, auto&) { return deg(M.BE(2)); }, 160,
       1e-4},
      {"... GA 0 to -180", 2, {{R + 8, 2, 200}, {R + 9, 2, 0}}, [](auto& M, auto&) { return deg(M.GA(2)); }, -180,
       1e-4},
      {"GA 190 alone to -170", 2, {{R + 9, 3, 190}}, [](auto& M, auto&) { return deg(M.GA(3)); }, -170, 1e-4},
      {"per-layer BE -30 to 30 (IBHF 1)", 1, {{3, 12, -30}, {3, 13, 10}}, [](auto& M, auto&) { return deg(M.BE(3)); },
       30, 1e-4},
      {"... written back in degrees", 1, {{3, 12, -30}, {3, 13, 10}}, [](auto&, auto& T) { return T(3, 13); }, -170,
       1e-4},
      {"A_beta -20 to 20", 1, {{R + 16, 1, -20}, {R + 17, 1, 100}}, [](auto& M, auto&) { return deg(M.A_beta(1)); },
       20, 1e-4},
      {"... A_gama 100 to -80", 1, {{R + 16, 1, -20}, {R + 17, 1, 100}},
       [](auto& M, auto&) { return deg(M.A_gama(1)); }, -80, 1e-4},
      {"A_gal 200 wraps to -160", 1, {{R + 14, 1, 200}}, [](auto& M, auto&) { return deg(M.A_gal(1)); }, -160, 1e-4},
      {"A_eta 1.3 to 1", 1, {{R + 13, 1, 1.3f}}, [](auto& M, auto&) { return M.A_eta(1); }, 1, 0},
      {"A_eta -0.1 to 0", 1, {{R + 13, 1, -0.1f}}, [](auto& M, auto&) { return M.A_eta(1); }, 0, 0},
      {"RAND 0.8 with PLAN 0.6 to 0.571", 2, {{R + 10, 1, 0.8f}, {R + 11, 1, 0.6f}},
       [](auto& M, auto&) { return M.RAND(1); }, 0.8 / 1.4, 1e-6},
      {"... PLAN to 0.429", 2, {{R + 10, 1, 0.8f}, {R + 11, 1, 0.6f}}, [](auto& M, auto&) { return M.PLAN(1); },
       0.6 / 1.4, 1e-6},
      {"RAND -0.2 to 0", 2, {{R + 10, 1, -0.2f}}, [](auto& M, auto&) { return M.RAND(1); }, 0, 0},
      {"WID 10 degrees to radians", 2, {{R + 12, 1, 10}}, [](auto& M, auto&) { return M.WID(1); },
       10 * 3.14159265 / 180, 1e-6},
      {"HKMAX -1 to 0.01", 1, {{R + 1, 9, -1}}, [](auto& M, auto&) { return M.HKMAX; }, 0.01, 1e-7},
      {"S -0.5 to 0.5", 1, {{R + 1, 1, -0.5f}}, [](auto& M, auto&) { return M.S(1); }, 0.5, 0},
      {"Bhf -33 to 33", 1, {{R + 2, 1, -33}}, [](auto& M, auto&) { return M.Bhf(1); }, 33, 0},
      {"IS keeps its sign", 1, {{R + 4, 1, -0.1f}}, [](auto& M, auto&) { return M.IS(1); }, -0.1, 1e-7},
      {"GRd -0.1 to 0", 1, {{R + 6, 1, -0.1f}}, [](auto& M, auto&) { return M.GRd(1); }, 0, 0},
  };
  for (const Clamp& c : cases) {
    MODEL M = baseModel(c.IBHF);
    PTABLE T = baseTable();
    for (const Cell& x : c.in) T(x.row, x.col) = x.value;
    Protocol none;
    PARTOMOD(T, M, 1, 1, 0, PARTOMOD_SIMPLEX_NUCLEAR, none);
    EXPECT_NEAR(c.result(M, T), c.expect, c.tol) << c.what;
  }
}

// The block of two layers 10 and 30 A (period 40) that a fit moves to 20 and
// 30 keeps its period: 16 and 24.
TEST(Partomod, BlockRescaleKeepsThePeriod) {
  MODEL M = baseModel(1);
  M.NRN = 3;
  M.SHsav = 40;
  PTABLE T = baseTable();
  T(2, 1) = 20;
  T(3, 1) = 30;
  Protocol none;
  PARTOMOD(T, M, 1, 1, 0, PARTOMOD_STEPWISE_SPECTRA, none);
  EXPECT_NEAR(M.H1A(2), 16, 1e-5);
  EXPECT_NEAR(M.H1A(3), 24, 1e-5);
  EXPECT_NEAR(T(2, 1), 16, 1e-5);  // written back
  EXPECT_NEAR(T(3, 1), 24, 1e-5);
  EXPECT_NEAR(M.H1A(1), 10, 0);    // outside the block
}

// The width limits: each zone no wider than its own layer and the layer
// above, except the substrate, which only the layer above limits.
TEST(Partomod, WidthLimitsExemptTheSubstrate) {
  MODEL M = baseModel(1);
  PTABLE T = baseTable();
  const float h[] = {50, 10, 40, 5};
  const float w[] = {80, 30, 30, 8};
  for (int N = 1; N <= NNN; ++N) {
    T(N, 1) = h[N - 1];
    T(N, 19) = w[N - 1];
  }
  Protocol none;
  PARTOMOD(T, M, 1, 1, 0, PARTOMOD_SIMPLEX_SPECTRA, none);
  EXPECT_EQ(M.WIDTH(1), 50);  // its own 50
  EXPECT_EQ(M.WIDTH(2), 10);  // its own 10
  EXPECT_EQ(M.WIDTH(3), 10);  // the 10 above
  EXPECT_EQ(M.WIDTH(4), 8);   // the substrate's own 5 does not limit it
  T(4, 19) = 60;
  PARTOMOD(T, M, 1, 1, 0, PARTOMOD_SIMPLEX_SPECTRA, none);
  EXPECT_EQ(M.WIDTH(4), 40);  // the layer above does
}

namespace {

struct VariantCase {
  const char* name;
  PartomodVariant variant;
  bool writesBack;       // thickness, densities, HKMAX, orientation and asymmetry rows
  double width;          // WIDTH(1) after the call: 7 from the table, limited by
                         // the clamped thickness 0, or the model's own 99
  bool rescales;         // the block keeps its period in MODEL
  bool angles;           // glancing angles read
  bool protocolEcho;     // densities echoed
};

}  // namespace

TEST(Partomod, VariantsTakeAndWriteBackTheirCells) {
  const std::vector<VariantCase> cases = {
      {"simplex nuclear", PARTOMOD_SIMPLEX_NUCLEAR, true, 7, false, false, false},
      {"stepwise nuclear", PARTOMOD_STEPWISE_NUCLEAR, true, 99, false, false, false},
      {"simplex spectra", PARTOMOD_SIMPLEX_SPECTRA, false, 0, true, true, false},
      {"stepwise spectra", PARTOMOD_STEPWISE_SPECTRA, true, 99, true, true, false},
      {"stepwise CEMS", PARTOMOD_STEPWISE_CEMS, true, 99, true, true, true},
  };
  for (const VariantCase& c : cases) {
    orvtest::TempDir dir;
    Protocol prot;
    prot.open((dir / "prot.res").string());
    MODEL M = baseModel(2);
    M.NRN = 2;
    M.SHsav = 50;
    M.WIDTH(1) = 99;  // what the model held before the call
    PTABLE T = baseTable();
    T(1, 1) = -5;          // thickness clamped to 0
    T(1, 2) = 5;           // sign rule in place in every variant
    T(1, 4) = -0.3f;       // density clamped to 0
    T(1, 19) = 7;          // WIDTH(1)
    T(2, 1) = 20;          // block 20 + 30 with period 50: no rescale needed ...
    T(3, 1) = 40;          // ... until layer 3 moves to 40: 50/60 of each
    T(R + 1, 9) = -1;      // HKMAX to 0.01
    T(R + 1, 10) = 3.5f;   // glancing angle 1, mrad
    T(R + 8, 1) = -30;     // BE folded to 30
    T(R + 13, 1) = 1.3f;   // A_eta limited to 1
    const PTABLE before = T;
    PARTOMOD(T, M, 1, 1, 0, c.variant, prot);
    prot.close();

    EXPECT_EQ(T(1, 2), -5) << c.name;
    EXPECT_EQ(T(1, 1), c.writesBack ? 0 : before(1, 1)) << c.name;
    EXPECT_EQ(T(1, 4), c.writesBack ? 0 : before(1, 4)) << c.name;
    EXPECT_EQ(T(R + 1, 9), c.writesBack ? 0.01f : before(R + 1, 9)) << c.name;
    EXPECT_NEAR(T(R + 8, 1), c.writesBack ? 30 : before(R + 8, 1), 1e-4) << c.name;
    EXPECT_EQ(T(R + 13, 1), c.writesBack ? 1 : before(R + 13, 1)) << c.name;
    EXPECT_EQ(T(R + 1, 10), 3.5f) << c.name;
    EXPECT_EQ(T(1, 19), 7) << c.name;  // interface columns are never written

    EXPECT_EQ(M.WIDTH(1), c.width) << c.name;
    const double h3 = c.rescales ? 40.0 * 50 / 60 : 40.0;
    EXPECT_NEAR(M.H1A(3), h3, 1e-4) << c.name;
    EXPECT_NEAR(T(3, 1), c.writesBack ? h3 : 40.0, 1e-4) << c.name;
    EXPECT_NEAR(M.UT(1), c.angles ? 0.0035 : 0.0, 1e-9) << c.name;

    const std::string text = orvtest::readFile(dir / "prot.res");
    EXPECT_EQ(text.find("RENORMV") != std::string::npos, c.protocolEcho) << c.name;
  }
}

// Varying a density column with a regularisation width smooths that
// multiplet alone, or every multiplet when the set asks for all.
TEST(Partomod, RegularisationOfTheVariedDensityColumn) {
  for (int ISGN1 : {1, -1}) {
    MODEL M = baseModel(1);
    M.NM = 2;
    M.N1N = M.N2N = 4;  // the substrate as its own block: it keeps its density
    for (int N = 1; N <= NNN; ++N) M.HKS(N) = 0;  // no normalisation to interfere
    PTABLE T = baseTable();
    const float v1[] = {1, 0, 0, 0.3f}, v2[] = {0, 1, 0, 0.2f};
    for (int N = 1; N <= NNN; ++N) {
      T(N, 4) = v1[N - 1];
      T(N, 5) = v2[N - 1];
    }
    Protocol none;
    PARTOMOD(T, M, 5, ISGN1, 1e6f, PARTOMOD_STEPWISE_NUCLEAR, none);
    // A width far above the stack: every layer outside the block takes the
    // plain average over the four layers.
    EXPECT_NEAR(M.V(2, 1), 0.3f, 1e-5) << ISGN1;
    EXPECT_NEAR(M.V(2, 3), 0.3f, 1e-5) << ISGN1;
    EXPECT_NEAR(M.V(2, 4), 0.2f, 1e-6) << ISGN1;
    EXPECT_NEAR(M.V(1, 2), ISGN1 > 0 ? 0.0f : 1.3f / 4, 1e-5) << ISGN1;
    EXPECT_NEAR(M.V(1, 4), 0.3f, 1e-6) << ISGN1;
  }
}
