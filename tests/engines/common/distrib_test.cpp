/*
 * Checks the table of weights that MKDISTR builds over 2*JAV1+1 field points, the width SWD it
 * stores with them, and the text it writes to the protocol. Dist gives a test its own directory,
 * an open protocol and a DISTRIB. A test first puts any input file in place, then calls make,
 * looks at the weights, and reads the protocol last, because reading closes it. Refused settings
 * are expected as an InputError thrown out of MKDISTR.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engines/common/distrib.h"
#include "support/test_support.h"

using namespace orv;

namespace {

struct Dist {
  orvtest::TempDir d;
  // Must stay declared after d, whose path it takes, and before pr, because T.RES, DISTR.inf and
  // Calcul.INP are opened by relative names.
  orvtest::CwdGuard cwd{d.path()};
  Protocol pr;
  DISTRIB dist;
  Dist() { pr.open("T.RES"); }
  void make(int jav1, float sd, int idist, Program l = Program::PellamSx) {
    CALCPARAMS c;
    c.JAV1 = jav1;
    c.SD = sd;
    c.IDIST = idist;
    MKDISTR(c, FileName("Calcul.INP"), pr, l, dist);
  }
  // Closes the protocol before reading, so that the text is complete in the file; call it after
  // the last make.
  std::string protocol() {
    pr.close();
    return orvtest::readFile("T.RES");
  }
  // P counts from 1, with the centre at JAV1+1: for JAV1 = 10 the points are 1 to 21 and the
  // centre is 11.
  double sum() const {
    double s = 0;
    for (int i = 1; i <= 2 * dist.JAV1 + 1; ++i) s += dist.P(i);
    return s;
  }
};

TEST(FieldDistribution, GaussianOf21Points) {
  Dist t;
  t.make(10, 0.1f, 1);
  EXPECT_NEAR(t.dist.P(11), 0.05647, 5e-6);
  EXPECT_NEAR(t.sum(), 1.0, 1e-6);
  for (int i = 1; i <= 10; ++i) EXPECT_EQ(t.dist.P(i), t.dist.P(22 - i));
  // The edge lies 10 steps of 0.1 from the centre, so its relative weight is exp(-1*1/2).
  EXPECT_NEAR(t.dist.P(1) / t.dist.P(11), std::exp(-0.5), 1e-6);
  EXPECT_EQ(t.dist.P(22), 0.0f);
  EXPECT_FLOAT_EQ(t.dist.SWD, 1.0f);
  const std::string p = t.protocol();
  EXPECT_EQ(p.substr(0, 30), "  Field distribution function\n");
  EXPECT_TRUE(p.find("\n -1 0.03425") != std::string::npos) << p;
  EXPECT_TRUE(p.find("\n 0 0.05646") != std::string::npos) << p;
  EXPECT_EQ(p.substr(p.size() - 10), "\n  SWD= 1\n");
}

TEST(FieldDistribution, LorentzianOf21Points) {
  Dist t;
  t.make(10, 0.5f, 2);
  EXPECT_NEAR(t.dist.P(11), 0.18080, 5e-6);
  EXPECT_NEAR(t.sum(), 1.0, 1e-6);
  // Here the edge lies at 10*0.5 = 5, which gives 1/(1+25) = 1/26.
  EXPECT_NEAR(t.dist.P(1) / t.dist.P(11), 1.0 / 26.0, 1e-6);
  EXPECT_FLOAT_EQ(t.dist.SWD, 5.0f);
}

// JAV1 = 2 takes five rows, whose weights add up to 2.0. SWD follows the table's range of 1.0, not
// JAV1*SD = 0.2, and text after the two numbers of a row is ignored.
TEST(FieldDistribution, TableOfDistrInfIsUsedUnchanged) {
  Dist t;
  orvtest::writeFile("DISTR.inf", "-1.0 0.2\n-0.5 0.4\n0 0.8 peak\n0.5 0.4\n1.0 0.2\n9.0 9.0\n");
  t.make(2, 0.1f, 3);
  EXPECT_FLOAT_EQ(t.dist.P(3), 0.8f);
  EXPECT_NEAR(t.sum(), 2.0, 1e-6);  // not normalised
  EXPECT_EQ(t.dist.P(6), 0.0f);     // the sixth line is not read
  EXPECT_FLOAT_EQ(t.dist.SWD, 1.0f);
  EXPECT_TRUE(t.protocol().find("\n 0 0.8\n") != std::string::npos);
}

// Two rows stand where JAV1 = 2 needs five.
TEST(FieldDistribution, ShortTableEndsTheRun) {
  Dist t;
  orvtest::writeFile("DISTR.inf", "-1.0 0.2\n0 0.8\n");
  try {
    t.make(2, 0.1f, 3);
    FAIL();
  } catch (const InputError& e) {
    EXPECT_NE(std::string(e.what()).find("DISTR.inf"), std::string::npos);
  }
}

TEST(FieldDistribution, NoDistributionEchoesNoWeights) {
  Dist t;
  t.make(10, 0.1f, 0);
  EXPECT_EQ(t.sum(), 0.0);
  EXPECT_FLOAT_EQ(t.dist.SWD, 1.0f);
  EXPECT_EQ(t.protocol(), "  Field distribution function\n  SWD= 1\n");
}

TEST(FieldDistribution, LargestTableAndLabelsOfTheOtherPrograms) {
  {
    Dist t;
    t.make(50, 0.05f, 1, Program::Pellam);
    EXPECT_NEAR(t.sum(), 1.0, 1e-5);
    // 101 = 2*50+1 is the last point at the largest JAV1 accepted.
    EXPECT_GT(t.dist.P(101), 0.0f);
    const std::string p = t.protocol();
    EXPECT_EQ(p.substr(0, 30), "  Field distrinution function\n");
    EXPECT_EQ(p.find("over"), std::string::npos);
  }
  {
    Dist t;
    t.make(10, 0.1f, 2, Program::GostrinSx);
    const std::string p = t.protocol();
    EXPECT_EQ(p.substr(0, 30), "  Field distrinution function\n");
    EXPECT_EQ(p.substr(p.size() - 18), "\n  IDIST,SWD= 2 1\n");
  }
}

TEST(FieldDistribution, RefusedSettings) {
  struct {
    int jav1, idist;
    const char* inMessage;
  } cases[] = {{51, 1, "JAV1 = 51 is above the limit of 50"},
               {51, 0, "JAV1 = 51"},
               {-1, 1, "JAV1 = -1"},
               {10, 4, "IDIST = 4"},
               {0, 1, "JAV1 = 0 with IDIST = 1"},
               {0, 3, "JAV1 = 0 with IDIST = 3"}};
  for (const auto& c : cases) {
    // A fresh fixture per case keeps the protocol text of one refusal out of the next.
    Dist t;
    try {
      t.make(c.jav1, 0.1f, c.idist);
      ADD_FAILURE() << c.jav1 << " " << c.idist;
    } catch (const InputError& e) {
      const std::string m = e.what();
      EXPECT_NE(m.find(c.inMessage), std::string::npos) << m;
      EXPECT_NE(m.find("Calcul.INP"), std::string::npos) << m;
    }
    // The limit message reaches the protocol before the exception leaves MKDISTR, also with IDIST
    // = 0.
    if (c.jav1 > 50) {
      EXPECT_EQ(t.protocol(), "  Field distribution function\n Number of distribution points is over!\n");
    }
  }
}

// Read from the calculation option file, a refused setting is named with the
// line it stands on, like every other input error.
TEST(FieldDistribution, RefusedSettingsNameTheirLineOfTheOptionFile) {
  struct {
    int line;
    const char* text;
    const char* inMessage;
  } cases[] = {{7, "51   JAV1", "input error in file 'Calcul.INP', line 7: JAV1 = 51"},
               {9, "4    IDIST", "input error in file 'Calcul.INP', line 9: IDIST = 4"}};
  for (const auto& c : cases) {
    Dist t;
    orvtest::copyTree(orvtest::sourceDir() / "examples", t.d.path());
    orvtest::setLine(t.d / "Calcul.INP", c.line, c.text);
    CALCPARAMS calc;
    // Runs outside inputError, so reading must accept the value; the refusal has to come from
    // MKDISTR.
    RDPARAM(FileName("Calcul.INP"), t.pr, ParamVariant::Spectra, calc, nullptr);
    const std::string m =
        orvtest::inputError([&] { MKDISTR(calc, FileName("Calcul.INP"), t.pr, Program::PellamSx, t.dist); });
    EXPECT_TRUE(orvtest::has(m, c.inMessage)) << m;
  }
}

// JAV1 = 0 is accepted only together with IDIST = 0, and the width is then 0*0.1 = 0.
TEST(FieldDistribution, SingleFieldWithoutDistribution) {
  Dist t;
  t.make(0, 0.1f, 0);
  EXPECT_EQ(t.dist.SWD, 0.0f);
}

}  // namespace
