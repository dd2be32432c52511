#include <gtest/gtest.h>

#include <string>

#include "core/textout.h"
#include "support/test_support.h"

using namespace orv;

namespace {

struct FCase {
  double v;
  int w, d;
  const char* out;
};

TEST(FixedWidth, FwdFieldsAsFortranWritesThem) {
  const FCase cases[] = {
      {1e8, 11, 3, "***********"},   // 100000000.000 needs 13 characters
      {0.5, 10, 5, "   0.50000"},
      {-1.5, 8, 3, "  -1.500"},
      {-14.8501, 10, 3, "   -14.850"},
      {2.3456, 8, 2, "    2.35"},    // rounded, not cut
      {-2.3456, 8, 2, "   -2.35"},
      {0.99996, 6, 4, "1.0000"},     // rounding carries into the integer part
      {0.5, 4, 3, ".500"},           // the leading zero gives way to a narrow field
      {-0.5, 5, 3, "-.500"},
      {0.5, 3, 3, "***"},
      {33.0, 9, 4, "  33.0000"},
      {12.0, 4, 0, " 12."},
      {0.001, 12, 7, "   0.0010000"},
      {-12345.6, 8, 1, "-12345.6"},
      {-12345.6, 7, 1, "*******"},
  };
  for (const auto& c : cases) EXPECT_EQ(fmtF(c.v, c.w, c.d), c.out) << c.v << " F" << c.w << "." << c.d;
}

TEST(FixedWidth, IwFieldsAndOverflow) {
  EXPECT_EQ(fmtI(42, 5), "   42");
  EXPECT_EQ(fmtI(-1234, 5), "-1234");
  EXPECT_EQ(fmtI(-12345, 5), "*****");
  EXPECT_EQ(fmtI(123456, 5), "*****");
  EXPECT_EQ(fmtI(0, 3), "  0");
}

TEST(FixedWidth, LineJoinsFieldsWithoutSeparators) {
  const float v[] = {1.0f, 0.0f, -0.25f};
  EXPECT_EQ(Line().I(3, 3).A("  ").Fs(v, v + 3, 9, 5).A("    Bhf(T)").str(),
            "  3    1.00000  0.00000 -0.25000    Bhf(T)");
}

TEST(Protocol, FreeFormLinesAndTheUnopenedProtocol) {
  orvtest::TempDir d;
  Protocol unopened;
  unopened.ff(" JWAY = ", 2);  // swallowed
  Protocol p;
  p.open((d / "T.RES").string());
  p.ff(" JWAY = ", 2);
  p.ff(" ERES(keV),LYAMBDA(A)=", 14.4125, 0.8602545403944143);
  p.ff(" DIV=", 0.3f);
  p.ff("", -0.9f, 0.05646876f);
  p.ff(" name:", std::string("a.inf"));
  p.empty();
  p.close();
  EXPECT_EQ(orvtest::readFile(d / "T.RES"),
            "  JWAY =  2\n"
            "  ERES(keV),LYAMBDA(A)= 14.4125 0.860254540394414\n"
            "  DIV= 0.3\n"
            " -0.9 0.05646876\n"
            "  name: a.inf\n"
            "\n");
}

}  // namespace
