// Depth-profile files: exact staircase of a sharp stack, and the bookkeeping
// of a stack with graded interfaces and a repeated period.
#include "core/profiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "core/laydisc.h"
#include "support/test_support.h"

using namespace orv;

namespace {

struct Point {
  double depth;
  std::vector<double> values;
};

// Header lines and body points of a profile file.
struct Profile {
  std::vector<std::string> header;
  std::vector<Point> body;
  std::vector<std::string> lines;
};

Profile readProfile(const orvtest::fs::path& p, int headerLines) {
  Profile pr;
  pr.lines = orvtest::readLines(p);
  for (size_t i = 0; i < pr.lines.size(); ++i) {
    if (static_cast<int>(i) < headerLines) {
      pr.header.push_back(pr.lines[i]);
      continue;
    }
    std::istringstream in(pr.lines[i]);
    Point pt;
    in >> pt.depth;
    double v;
    while (in >> v) pt.values.push_back(v);
    pr.body.push_back(pt);
  }
  return pr;
}

// Discretises the model's electronic parts and densities into S, in Angstrom.
void discretise(MODEL& M, SUBLAYERS& S) {
  F1<double, MAXLAY> Q, ZD;
  F1<int, MAXLAY> KIND;
  for (int N = 1; N <= M.NNN; ++N) KIND(N) = 1;
  for (int K = 1; K <= M.NM; ++K) {
    for (int N = 1; N <= M.NNN; ++N) Q(N) = M.V(K, N);
    F1<double, MAXSUB> QS;
    LAYDISC(M.NNN, M.N1N, M.N2N, M.NRN, M.H1A, Q, M.WIDTH, ZD, KIND, M.KSTEP, S.NNst, S.N1Nst, S.N2Nst, S.HS, QS,
            S.LPAR, S.NRR);
    for (int n = 1; n <= S.NNst; ++n) S.VS(K, n) = static_cast<float>(QS(n));
  }
  LAYDISC(M.NNN, M.N1N, M.N2N, M.NRN, M.H1A, M.ELDRE, M.WIDTH, ZD, KIND, M.KSTEP, S.NNst, S.N1Nst, S.N2Nst, S.HS,
          S.ELre, S.LPAR, S.NRR);
  LAYDISC(M.NNN, M.N1N, M.N2N, M.NRN, M.H1A, M.ELDIM, M.WIDTH, ZD, KIND, M.KSTEP, S.NNst, S.N1Nst, S.N2Nst, S.HS,
          S.ELim, S.LPAR, S.NRR);
}

}  // namespace

// Layers of 100, 50 and 200 A without interface zones: a 100 A layer is a
// 10 nm step, the real part is written as its absolute value.
TEST(DepthProfiles, SharpStackExactFiles) {
  MODEL M;
  M.NNN = 3;
  M.N1N = M.N2N = 1;
  M.NM = 2;
  const double h[] = {100, 50, 200}, re[] = {-14, -20, -7}, im[] = {1, 2, 3};
  const float v1[] = {0, 0.5f, 1}, v2[] = {0.25f, 0, 0};
  for (int N = 1; N <= 3; ++N) {
    M.H1A(N) = h[N - 1];
    M.ELDRE(N) = re[N - 1];
    M.ELDIM(N) = im[N - 1];
    M.V(1, N) = v1[N - 1];
    M.V(2, N) = v2[N - 1];
  }
  SUBLAYERS S;
  discretise(M, S);
  ASSERT_EQ(S.NNst, 3);
  orvtest::TempDir dir;
  orvtest::CwdGuard cwd{dir.path()};  // the phases work in the working directory
  writeDepthProfiles(M, S, true);

  const std::string el =
      "     0.0000    10.0000\n"
      "     8\n"
      "  -10.00000    0.00000    0.00000\n"
      "    0.00000    0.00000    0.00000\n"
      "    0.00000   14.00000    1.00000\n"
      "   10.00000   14.00000    1.00000\n"
      "   10.00000   20.00000    2.00000\n"
      "   15.00000   20.00000    2.00000\n"
      "   15.00000    7.00000    3.00000\n"
      "   35.00000    7.00000    3.00000\n";
  EXPECT_EQ(orvtest::readFile(dir / "EL_mod.RES"), el);
  const std::string hf =
      "     0.0000    10.0000\n"
      "     1     2     8\n"
      "  -10.00000   0.0000   0.0000\n"
      "    0.00000   0.0000   0.0000\n"
      "    0.00000   0.0000   0.2500\n"
      "   10.00000   0.0000   0.2500\n"
      "   10.00000   0.5000   0.0000\n"
      "   15.00000   0.5000   0.0000\n"
      "   15.00000   1.0000   0.0000\n"
      "   35.00000   1.0000   0.0000\n";
  EXPECT_EQ(orvtest::readFile(dir / "MODELN.RES"), hf);
}

// Five layers (10, 10, 20, 10, 100 A), block 2..3 three times, zones of 2 A:
// the body has the header's count of lines, depths never decrease, the
// period appears three times, and the stack ends at its nominal depth.
TEST(DepthProfiles, RepeatedPeriodIsExpanded) {
  MODEL M;
  M.NNN = 5;
  M.N1N = 2;
  M.N2N = 3;
  M.NRN = 3;
  M.NM = 8;
  const double h[] = {10, 10, 20, 10, 100};
  for (int N = 1; N <= 5; ++N) {
    M.H1A(N) = h[N - 1];
    M.WIDTH(N) = 2;
    M.KSTEP(N) = 2;
    M.ELDRE(N) = -N;
    M.ELDIM(N) = 0.1 * N;
    for (int K = 1; K <= 8; ++K) M.V(K, N) = 0.01f * N * K;
  }
  SUBLAYERS S;
  discretise(M, S);
  ASSERT_EQ(S.NRR, 2);
  orvtest::TempDir dir;
  orvtest::CwdGuard cwd{dir.path()};  // the phases work in the working directory
  writeDepthProfiles(M, S, true);

  const int Npr = profilePointCount(S.NNst, S.N1Nst, S.N2Nst, S.NRR);
  EXPECT_EQ(Npr, 2 * (21 + 6 * 1) + 1);
  for (const char* name : {"EL_mod.RES", "MODELN.RES"}) {
    const bool el = std::string(name) == "EL_mod.RES";
    const Profile p = readProfile(dir / name, 2);
    const std::string count = el ? p.header[1] : p.header[1].substr(12);
    EXPECT_EQ(std::atoi(count.c_str()), Npr + 1) << name;
    EXPECT_EQ(static_cast<int>(p.body.size()), Npr + 1) << name;
    EXPECT_EQ(p.header[0], "     1.0000     4.0000") << name;
    for (size_t i = 1; i < p.body.size(); ++i) EXPECT_GE(p.body[i].depth, p.body[i - 1].depth) << name << i;
    // One zone sublayer (1 A) above the surface; the substrate ends at the
    // nominal depth 10 + 3 * 30 + 10 + 100 A.
    EXPECT_DOUBLE_EQ(p.body[1].depth, -0.1) << name;
    EXPECT_DOUBLE_EQ(p.body.back().depth, 21.0) << name;
    // The 18 A body of layer 3 appears once per repetition: three flat runs.
    int runs = 0;
    for (size_t i = 1; i < p.body.size(); ++i) {
      const double v = el ? p.body[i].values[0] : p.body[i].values[0] / 0.01;
      const double vPrev = el ? p.body[i - 1].values[0] : p.body[i - 1].values[0] / 0.01;
      if (std::abs(v - 3) < 1e-6 && std::abs(vPrev - 3) < 1e-6) {
        EXPECT_NEAR(p.body[i].depth - p.body[i - 1].depth, 1.8, 1e-9) << name;
        ++runs;
      }
    }
    EXPECT_EQ(runs, 3) << name;
    if (!el) {
      for (const Point& pt : p.body) EXPECT_EQ(pt.values.size(), 8u);
    }
  }
}
