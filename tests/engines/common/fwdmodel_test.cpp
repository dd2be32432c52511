// The model phase of the forward model: the sublayer limit, the orientation
// of the sublayers, the susceptibility and the thickness scaling.
#include "engines/common/fwdmodel.h"

#include <gtest/gtest.h>

#include <string>

#include "core/errors.h"
#include "support/test_support.h"

using namespace orv;

namespace {

// NNN layers of 10 A, each with a zone of 2 A in KSTEP sublayers, one
// multiplet everywhere; the table the simplex program would evaluate.
void gradedStack(int NNN, int kstep, MODEL& M, PTABLE& T) {
  M.NNN = NNN;
  M.N1N = M.N2N = 1;
  M.NRN = 1;
  M.NM = 1;
  M.IBHF = 1;
  M.INORM = 3;
  M.ISQ = 1;
  for (int N = 1; N <= NNN; ++N) {
    T(N, 1) = 10;
    T(N, 2) = -10;
    T(N, 4) = 1;
    T(N, 19) = kstep ? 2 : 0;
    M.KSTEP(N) = kstep;
    M.KIND1(N) = M.KIND2(N) = M.KINDV(1, N) = 1;
    M.HKS(N) = 1;
  }
  T(NNN + 1, 1) = 1;
  T(NNN + 1, 9) = 1;
}

}  // namespace

TEST(ForwardModel, SublayerLimit) {
  for (int extra : {0, 1}) {
    orvtest::TempDir dir;
    orvtest::CwdGuard cwd{dir.path()};  // the phases work in the working directory
    MODEL M;
    PTABLE T;
    gradedStack(60, 4, M, T);  // 60 x (4 zone sublayers + body) = 300
    if (extra) {               // one sharp layer more: 301
      M.NNN = 61;
      T(61, 1) = 10;
      M.KIND1(61) = M.KIND2(61) = M.KINDV(1, 61) = 1;
      T(62, 1) = 1;
      T(62, 9) = 1;
    }
    SUBLAYERS S;
    Protocol none;
    if (!extra) {
      FWDMODEL(T, M, S, PARTOMOD_SIMPLEX_NUCLEAR, 0, 1.0, none, true);
      EXPECT_EQ(S.NNst, 300);
      EXPECT_EQ(S.Npr, 601);
      EXPECT_TRUE(orvtest::fs::exists(dir / "EL_mod.RES"));
    } else {
      try {
        FWDMODEL(T, M, S, PARTOMOD_SIMPLEX_NUCLEAR, 0, 1.0, none, true);
        ADD_FAILURE() << "301 sublayers accepted";
      } catch (const RunStop& e) {
        EXPECT_STREQ(e.what(), " Number of sublayers is larger than Nmax!");
      }
      EXPECT_FALSE(orvtest::fs::exists(dir / "EL_mod.RES"));
      EXPECT_FALSE(orvtest::fs::exists(dir / "MODELN.RES"));
    }
  }
}

// A layer without nuclei (1000 A) between two layers with nuclei, zones of
// four sublayers: its two top sublayers take the orientation of the layer
// above, the two zone sublayers at its bottom that of the layer below, its
// body its own.
TEST(ForwardModel, OrientationOfSublayersInALayerWithoutNuclei) {
  MODEL M;
  PTABLE T;
  gradedStack(3, 4, M, T);
  T(1, 1) = 100;
  T(2, 1) = T(3, 1) = 1000;
  T(2, 4) = 0;
  M.HKS(2) = 0;
  T(1, 12) = 10, T(2, 12) = 20, T(3, 12) = 30;  // BE per layer, degrees
  T(1, 3) = 1, T(2, 3) = 2, T(3, 3) = 3;        // imaginary parts
  SUBLAYERS S;
  Protocol none;
  FWDMODEL(T, M, S, PARTOMOD_SIMPLEX_NUCLEAR, 0, 2.0, none, false);
  ASSERT_EQ(S.NNst, 15);
  const int parents[] = {1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 3, 3, 3};
  const double be[] = {10, 10, 10, 10, 10, 10, 10, 10, 10, 20, 30, 30, 30, 30, 30};
  for (int n = 1; n <= 15; ++n) {
    EXPECT_EQ(S.LPAR(n), parents[n - 1]) << n;
    EXPECT_NEAR(S.BE(n) * RAD2DEG, be[n - 1], 1e-4) << n;
  }
  // Thicknesses reach the kernels times k0; the susceptibility in units of 1.
  EXPECT_DOUBLE_EQ(S.HSK(15), 2.0 * (1000 - 1));  // the body below half the zone
  EXPECT_DOUBLE_EQ(S.HS(15), 1000 - 1);          // in Angstrom for the depth profiles
  EXPECT_DOUBLE_EQ(S.CHI(15).real(), -10e-6);
  EXPECT_DOUBLE_EQ(S.CHI(15).imag(), 3e-6);
  EXPECT_DOUBLE_EQ(S.CHI(10).imag(), 2e-6);
}
