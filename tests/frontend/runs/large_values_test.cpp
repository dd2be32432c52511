// Result files of values too wide for their fixed-point fields, read back by
// the front-end's readers: the X-ray example's counts times 1e5 (up to 2.6e10)
// on a substrate of a million Angstrom, and the CEMS example with one channel
// of 1 count among counts of 2e5 (CEMorig.res divides by the smallest count).
// Such values are written in the exponent form of their field's width: no
// field of asterisks, no two columns run together, every point read.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "frontend/runs/resultfiles.h"
#include "support/test_support.h"

namespace {

namespace fs = orvtest::fs;
using orvtest::has;

// The lines of a result file that hold something.
size_t filledLines(const fs::path& p) {
  const auto lines = orvtest::readLines(p);
  return static_cast<size_t>(std::count_if(lines.begin(), lines.end(), [](const std::string& l) {
    return l.find_first_not_of(' ') != std::string::npos;
  }));
}

// Every file the run wrote but its protocol holds no field of asterisks.
void expectNoAsterisks(const fs::path& dir, const std::string& program) {
  for (const auto& e : fs::directory_iterator(dir)) {
    const std::string name = e.path().filename().string();
    if (name == program + ".RES" || (name.find(".RES") == std::string::npos && name.find(".res") == std::string::npos))
      continue;
    EXPECT_FALSE(has(orvtest::readFile(e.path()), "*")) << program << " " << name;
  }
}

// The depth profile: every point, down to the substrate's bottom.
void expectWholeProfile(const fs::path& dir, const std::string& program, float bottomNm) {
  const auto el = orv::fe::readElProfile(dir / "EL_mod.RES", 100000);
  ASSERT_TRUE(el) << program;
  EXPECT_FALSE(el->unread.any()) << program;
  EXPECT_EQ(static_cast<int>(el->depth.size()), el->declared) << program;
  EXPECT_EQ(el->depth.size() + 2, filledLines(dir / "EL_mod.RES")) << program;
  if (bottomNm > 0) {
    ASSERT_FALSE(el->depth.empty());
    EXPECT_NEAR(el->depth.back(), bottomNm, bottomNm * 1e-4) << program;
  }
}

TEST(LargeValues, XrayCountsOfTenToTheTenAndADeepSubstrate) {
  orvtest::TempDir d;
  orvtest::copyTree(orvtest::dataDir() / "large_values" / "xray", d.path());
  const orvtest::RunResult r = orvtest::runEngine("TobrikGr", d.path());
  ASSERT_EQ(r.status, 0) << r.output;
  expectNoAsterisks(d.path(), "TobrikGr");

  // PROMP2.res: one point per compared angle, the measured counts as read.
  const auto measured = orv::fe::readMeasuredCurve(d / "xray.dat", 3500);
  ASSERT_TRUE(measured && measured->valid);
  const auto curve = orv::fe::readCurveFile(d / "PROMP2.res", 3500);
  ASSERT_TRUE(curve);
  EXPECT_FALSE(curve->unread.any());
  EXPECT_EQ(curve->points.size(), filledLines(d / "PROMP2.res"));
  EXPECT_GT(curve->points.size(), 900u);
  float most = 0;
  for (const auto& p : curve->points) {
    most = std::max(most, p[1]);
    EXPECT_GT(p[2], 0.0f);
  }
  EXPECT_FLOAT_EQ(most, *std::max_element(measured->y.begin(), measured->y.end()));
  EXPECT_GT(most, 1e10f);

  // Surface at 0, film of 176.5 A, substrate of 1e6 A: its bottom at 100017.65 nm.
  expectWholeProfile(d.path(), "TobrikGr", 100017.65f);
}

TEST(LargeValues, CemsChannelNearlyEmpty) {
  for (const std::string program : {"VarnelSx", "Varnel"}) {
    orvtest::TempDir d;
    orvtest::copyTree(orvtest::dataDir() / "large_values" / "cems", d.path());
    const orvtest::RunResult r = orvtest::runEngine(program, d.path());
    ASSERT_EQ(r.status, 0) << program << r.output;
    expectNoAsterisks(d.path(), program);

    const auto counts = orv::fe::readNumbers(d / "cems_fe.dat", 1024);
    ASSERT_TRUE(counts);
    const float lowest = *std::min_element(counts->values.begin(), counts->values.end());
    const float highest = *std::max_element(counts->values.begin(), counts->values.end());
    ASSERT_LT(lowest * 1000, highest);

    const auto fit = orv::fe::readCemsFit(d / "CEMfit.res", 1024);
    ASSERT_TRUE(fit);
    EXPECT_FALSE(fit->unread.any()) << program;
    EXPECT_EQ(fit->points.size(), counts->values.size()) << program;
    // CEMorig.res: the counts over the smallest count, every column apart.
    const auto orig = orv::fe::readCurveFile(d / "CEMorig.res", 1024);
    ASSERT_TRUE(orig);
    EXPECT_FALSE(orig->unread.any()) << program;
    ASSERT_EQ(orig->points.size(), counts->values.size()) << program;
    float top = 0, bottom = 1e30f;
    for (const auto& p : orig->points) {
      top = std::max(top, p[1]);
      bottom = std::min(bottom, p[1]);
    }
    EXPECT_NEAR(bottom, 1.0f, 1e-5f) << program;
    EXPECT_NEAR(top, highest / lowest, highest / lowest * 1e-4f) << program;
    expectWholeProfile(d.path(), program, 0);
  }
}

}  // namespace
