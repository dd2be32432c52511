#include <gtest/gtest.h>

#include <cmath>
#include <limits>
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

TEST(FixedWidth, ExponentFormOfTheSameWidth) {
  struct ECase {
    double v;
    int w;
    const char* out;
  };
  const ECase cases[] = {
      {1.2345678e10, 20, " 1.2345678000000E+10"},  // the digits of the double, 13 after the point
      {1.2345678e10, 11, " 1.2346E+10"},
      {-1.2345678e10, 11, " -1.235E+10"},           // the minus costs a digit
      {98765.4321, 11, " 9.8765E+04"},
      {1e300, 11, " 1.000E+300"},
      {-1e300, 9, " -1.E+300"},
      {1e300, 7, " 1E+300"},                        // the blank before the decimal point
      {1e300, 6, "1E+300"},                         // no room for the blank
      {1e300, 5, "*****"},                          // no exponent form fits
      {2.5e-12, 9, " 2.50E-12"},
      {0.0, 8, " 0.0E+00"},
      {std::numeric_limits<double>::quiet_NaN(), 6, "   NaN"},
  };
  for (const auto& c : cases) {
    const std::string e = fmtE(c.v, c.w);
    EXPECT_EQ(e, c.out) << c.v << " in " << c.w;
    EXPECT_EQ(e.size(), static_cast<size_t>(c.w));
    // A reader of the field gets the value back to the digits written.
    if (std::isfinite(c.v) && e[0] != '*') {
      EXPECT_NEAR(std::stod(e), c.v, std::fabs(c.v) * 1e-3) << e;
    }
  }
}

// A result file takes the exponent form where the protocol keeps Fortran's
// asterisks: for a value that overflows its field, and for one that fills
// its field right after a number (the two would run together). A value that
// is not finite, which the protocol shows, leaves its field blank in a result
// file. Values that fit leave both forms alike.
TEST(FixedWidth, ResultFilesWriteOverflowInExponentForm) {
  struct RCase {
    Line line;
    const char* protocol;
    const char* result;
  };
  const RCase cases[] = {
      {Line().F(0.48, 11, 3).F(1.2345678e10, 20, 10).F(0.5, 20, 10),
       "      0.480********************        0.5000000000",
       "      0.480 1.2345678000000E+10        0.5000000000"},
      {Line().F(-12.5, 11, 3).F(1234.5, 11, 6).F(2.0, 11, 6),  // fills its field after a number
       "    -12.5001234.500000   2.000000", "    -12.500 1.2345E+03   2.000000"},
      {Line().F(1234.5, 11, 6).F(2.0, 11, 6), "1234.500000   2.000000", "1234.500000   2.000000"},  // first field
      {Line().A(" AMAX=").F(1234.5, 11, 6), " AMAX=1234.500000", " AMAX=1234.500000"},  // after a label
      {Line().F(1.0, 9, 4).F(-123.4567, 9, 4), "   1.0000-123.4567", "   1.0000 -1.2E+02"},
      {Line().I(3, 3).F(1e6, 5, 0), "  3*****", "  3*****"},  // no exponent form with its blank fits
      {Line().F(1e6, 5, 0), "*****", "1E+06"},                // nothing before it to run into
      {Line().F(std::numeric_limits<double>::infinity(), 8, 2).F(1.0, 6, 2), "Infinity  1.00", "          1.00"},
      {Line().A(" EPSS=").F(0.5, 11, 8).F(-std::numeric_limits<double>::quiet_NaN(), 15, 8).F(2.0, 6, 2),
       " EPSS= 0.50000000            NaN  2.00", " EPSS= 0.50000000                 2.00"},
      {Line().F(-12.5, 11, 3).F(-std::numeric_limits<double>::infinity(), 9, 4).F(1234.5, 11, 6),
       "    -12.500-Infinity1234.500000", "    -12.500         1234.500000"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.line.str(), c.protocol);
    EXPECT_EQ(c.line.resultText(), c.result);
    EXPECT_EQ(Line().A("#").A(c.line).X(2).F(1e9, 5, 1).resultText(), std::string("#") + c.result + "  1E+09");
  }
  // The same line in the protocol and in a result file.
  orvtest::TempDir d;
  const Line l = Line().F(1.0, 6, 2).F(1e10, 6, 2);
  Protocol p;
  p.open((d / "T.RES").string());
  p.put(l);
  p.close();
  TextOut r((d / "R.res").string());
  r.put(l);
  r.close();
  EXPECT_EQ(orvtest::readFile(d / "T.RES"), "  1.00******\n");
  EXPECT_EQ(orvtest::readFile(d / "R.res"), "  1.00 1E+10\n");
}

// A curve file leaves out the points whose line holds a value that is not
// finite, and keeps for the run how many, of how many, and where the first
// would have stood (after the header line) with its first value; a file
// written again starts afresh.
TEST(TextOut, CurveFilesLeaveOutPointsThatAreNotFinite) {
  orvtest::TempDir d;
  const std::string name = (d / "CURVE.res").string();
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  auto find = [&name]() -> const LeftOutPoints* {
    for (const LeftOutPoints& e : leftOutPoints())
      if (e.file == name) return &e;
    return nullptr;
  };
  {
    TextOut out(name);
    out.put(" x, y");
    out.putPoint(Line().F(1.0, 6, 2).F(0.5, 6, 2));
    out.putPoint(Line().F(2.0, 6, 2).F(nan, 6, 2));
    out.putPoint(Line().F(3.0, 6, 2).F(0.25, 6, 2));
    out.putPoint(Line().F(4.0, 6, 2).F(-inf, 6, 2));
    out.close();
  }
  EXPECT_EQ(orvtest::readFile(name), " x, y\n  1.00  0.50\n  3.00  0.25\n");
  const LeftOutPoints* e = find();
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->points, 4);
  EXPECT_EQ(e->leftOut, 2);
  EXPECT_EQ(e->firstLine, 3);
  EXPECT_EQ(e->lead, 2.0);
  {
    TextOut out(name);
    out.putPoint(Line().F(5.0, 6, 2).F(1.0, 6, 2));
    out.close();
  }
  e = find();
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->points, 1);
  EXPECT_EQ(e->leftOut, 0);
  EXPECT_EQ(orvtest::readFile(name), "  5.00  1.00\n");
}

// A merit file leaves out whole a line holding a value that is not finite,
// whichever of its values it is, so a reader taking the values by their order
// finds none instead of a later one in its place; such a line is no curve
// point that a run counts as left out.
TEST(TextOut, MeritFilesLeaveOutLinesThatAreNotFinite) {
  orvtest::TempDir d;
  const std::string name = (d / "MERITS.res").string();
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  {
    TextOut out(name);
    out.putFiniteLine(Line().I(1, 5).F(3.0, 10, 3).F(0.25, 15, 8));
    out.putFiniteLine(Line().I(2, 5).F(4.0, 10, 3).F(nan, 15, 8));
    out.putFiniteLine(Line().F(inf, 15, 8).F(0.5, 15, 8).F(0.5, 15, 8));
    out.putFiniteLine(Line().F(-inf, 15, 8));
    out.close();
  }
  EXPECT_EQ(orvtest::readFile(name), "    1     3.000     0.25000000\n");
  for (const LeftOutPoints& e : leftOutPoints()) EXPECT_NE(e.file, name);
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
