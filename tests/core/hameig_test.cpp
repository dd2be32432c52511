// Eigenvalues and eigenvectors of the excited-level Hamiltonian.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>
#include <string>

#include "core/cmatrix.h"
#include "core/hameig.h"

using namespace orv;

namespace {

struct Case {
  double MAGC, EFGR;
  float beta, eta, alfa, gama;
};

// Checks every eigenpair against the Hamiltonian itself: |H v - lambda v|,
// unit length, real eigenvalues, descending order, and orthogonality of the
// eigenvectors (H is Hermitian).
void checkPairs(const Case& c, const F1<cdouble, 4>& EIG, const F2<cdouble, 4, 4>& VEC,
                double tol) {
  cdouble H[16];
  HAMMAT(c.MAGC, c.EFGR, c.beta, c.eta, c.alfa, c.gama, H);
  for (int k = 1; k <= 4; ++k) {
    double n = 0;
    for (int j = 1; j <= 4; ++j) n += std::norm(VEC(k, j));
    EXPECT_NEAR(n, 1.0, 1e-12);
    for (int i = 1; i <= 4; ++i) {
      cdouble r = -EIG(k) * VEC(k, i);
      for (int j = 1; j <= 4; ++j) r += H[(j - 1) * 4 + (i - 1)] * VEC(k, j);
      EXPECT_LT(std::abs(r), tol) << "eigenvalue " << k << " row " << i;
    }
    EXPECT_NEAR(EIG(k).imag(), 0.0, tol);
    if (k > 1) {
      EXPECT_GE(EIG(k - 1).real(), EIG(k).real());
      if (EIG(k - 1).real() - EIG(k).real() > 1e-6) {
        cdouble dot = 0;
        for (int j = 1; j <= 4; ++j) dot += std::conj(VEC(k - 1, j)) * VEC(k, j);
        EXPECT_LT(std::abs(dot), 1e-7);
      }
    }
  }
}

}  // namespace

TEST(HAMEIG, WorkedExampleOfCombinedInteraction) {
  const Case c{2, 1, 0.6f, 0.4f, 0.3f, 0.2f};
  F1<cdouble, 4> EIG;
  F2<cdouble, 4, 4> VEC;
  testing::internal::CaptureStdout();
  HAMEIG(c.MAGC, c.EFGR, c.beta, c.eta, c.alfa, c.gama, EIG, VEC);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  const double want[4] = {3.347597, 0.679256, -1.214126, -2.812727};
  for (int k = 1; k <= 4; ++k) EXPECT_NEAR(EIG(k).real(), want[k - 1], 5e-7);
  checkPairs(c, EIG, VEC, 1e-7);
}

TEST(HAMEIG, HamiltonianIsHermitianAndTraceless) {
  std::mt19937 g(1);
  std::uniform_real_distribution<float> ang(-3.2f, 3.2f), eta(0, 1);
  for (int n = 0; n < 20; ++n) {
    cdouble H[16];
    HAMMAT(1.3, -0.7, ang(g), eta(g), ang(g), ang(g), H);
    cdouble tr = 0;
    for (int i = 0; i < 4; ++i) tr += H[5 * i];
    EXPECT_LT(std::abs(tr), 1e-14);
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 4; ++j) EXPECT_LT(std::abs(H[4 * j + i] - std::conj(H[4 * i + j])), 1e-15);
  }
}

TEST(HAMEIG, RandomCombinedInteractionsGiveTrueEigenpairs) {
  std::mt19937 g(2);
  std::uniform_real_distribution<float> ang(-3.2f, 3.2f), eta(0, 1);
  std::uniform_real_distribution<double> efg(-3, 3);
  for (int n = 0; n < 40; ++n) {
    const Case c{-1, efg(g), ang(g), eta(g), ang(g), ang(g)};
    F1<cdouble, 4> EIG;
    F2<cdouble, 4, 4> VEC;
    HAMEIG(c.MAGC, c.EFGR, c.beta, c.eta, c.alfa, c.gama, EIG, VEC);
    checkPairs(c, EIG, VEC, 1e-7);
    // The trace is zero, so are the eigenvalues' sum.
    EXPECT_NEAR((EIG(1) + EIG(2) + EIG(3) + EIG(4)).real(), 0.0, 1e-9);
  }
}

TEST(HAMEIG, PureQuadrupoleDoesNotDependOnTheAngles) {
  for (float eta : {0.0f, 0.35f, 1.0f}) {
    for (const auto& ang : {std::array<float, 3>{0, 0, 0}, {0.7f, 1.1f, -0.4f}, {2.5f, -2.0f, 0.9f}}) {
      const Case c{0, 1.6, ang[0], eta, ang[1], ang[2]};
      F1<cdouble, 4> EIG;
      F2<cdouble, 4, 4> VEC;
      HAMEIG(c.MAGC, c.EFGR, c.beta, c.eta, c.alfa, c.gama, EIG, VEC);
      const double E = 1.6 / 2 * std::sqrt(1 + double(eta) * eta / 3);
      EXPECT_DOUBLE_EQ(EIG(1).real(), E);
      EXPECT_DOUBLE_EQ(EIG(2).real(), E);
      EXPECT_DOUBLE_EQ(EIG(3).real(), -E);
      EXPECT_DOUBLE_EQ(EIG(4).real(), -E);
      // The closed-form vectors are eigenvectors of the gradient along the
      // polar axis with the phase gama.
      const Case axial{0, 1.6, 0, eta, 0, ang[2]};
      checkPairs(axial, EIG, VEC, 1e-12);
    }
  }
}

TEST(HAMEIG, PureZeemanGivesPureSublevels) {
  for (double B : {1.0, 33.0}) {
    F1<cdouble, 4> EIG;
    F2<cdouble, 4, 4> VEC;
    HAMEIG(B, 0, 0.8f, 0.3f, 0.2f, 0.1f, EIG, VEC);
    const double want[4] = {1.5 * B, 0.5 * B, -0.5 * B, -1.5 * B};
    for (int k = 1; k <= 4; ++k) {
      EXPECT_NEAR(EIG(k).real(), want[k - 1], 1e-12 * B);
      // Zeeman term -m*MAGC: the highest level is m = -3/2 (sublevel 4).
      for (int j = 1; j <= 4; ++j) EXPECT_NEAR(std::abs(VEC(k, j)), (j == 5 - k) ? 1.0 : 0.0, 1e-12);
    }
  }
}

TEST(HAMEIG, InaccurateRootsAreReportedAndKept) {
  // The root test is absolute: with energies of order 1e4 the polynomial
  // values are far above it. The message names the root; the run goes on
  // with the roots as they are.
  const Case c{-1e4, 2e4, 0.6f, 0.4f, 0.3f, 0.2f};
  F1<cdouble, 4> EIG;
  F2<cdouble, 4, 4> VEC;
  testing::internal::CaptureStdout();
  HAMEIG(c.MAGC, c.EFGR, c.beta, c.eta, c.alfa, c.gama, EIG, VEC);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out.rfind(" wrong roots,J,F  ! ", 0), 0u) << out;
  for (int k = 1; k <= 4; ++k) {
    EXPECT_TRUE(std::isfinite(EIG(k).real()));
    if (k > 1) {
      EXPECT_GE(EIG(k - 1).real(), EIG(k).real());
    }
  }
}
