// The settings-file reader and the C-locale numbers: the rules the engines
// follow for the same lines, as tables of small files.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "frontend/core/cformat.h"
#include "frontend/core/linereader.h"
#include "frontend/support/frontend_fixture.h"

namespace {

using orv::fe::LineReader;
using orv::fe::SettingsEnd;

struct ReaderFile {
  orvtest::TempDir dir;
  LineReader in;
  explicit ReaderFile(const std::string& text) {
    orvtest::writeFile(dir / "f.INP", text);
    EXPECT_TRUE(in.open(dir / "f.INP"));
  }
};

TEST(LineReader, ValueLines) {
  struct Case {
    const char* text;
    bool isNumber;
    float value;  // as a float member
    int integer;  // as an int member
    const char* next;  // what the next value line gives
  };
  const Case cases[] = {
      {"\t 5 \tKP - number of steps\n6\n", true, 5, 5, "6"},
      {"\t5\n6\n", true, 5, 5, "6"},                     // no comment
      {"\n\n  7 rest of line\n6\n", true, 7, 7, "6"},    // blank lines pass on to the value
      {" \t \n7\n6\n", true, 7, 7, "6"},                 // a line of blanks and tabs is blank
      {"KP 5\n6\n", false, -1, -1, "6"},                 // a word: member unchanged, line used up
      {"2.5mm\n6\n", false, -1, -1, "6"},                // a number must stand alone
      {"12.0  JFIT\n6\n", true, 12, 12, "6"},            // an integer member takes the integer part
      {"-3.7\n6\n", true, -3.7f, -3, "6"},
      {"1.2E1\n6\n", true, 12, 12, "6"},
      {"2.,JFIT\n6\n", true, 2, 2, "6"},                 // commas separate
      {"+5 x\n6\n", true, 5, 5, "6"},
      {"1.0D-3 Fortran\n6\n", true, 0.001f, 0, "6"},
      {"5\r\n6\r\n", true, 5, 5, "6"},                   // CRLF
      {"nan\n6\n", false, -1, -1, "6"},
      {"3000000000\n6\n", true, 3e9f, -1, "6"},          // beyond an int: refused for an int member
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.text)));
    {
      ReaderFile f(c.text);
      float v = -1;
      EXPECT_EQ(f.in.value(v), c.isNumber);
      EXPECT_FLOAT_EQ(v, c.value);
      float next = 0;
      f.in.value(next);
      EXPECT_EQ(orv::fe::shortest(next), c.next);
    }
    {
      ReaderFile f(c.text);
      int v = -1;
      f.in.value(v);
      EXPECT_EQ(v, c.integer);
    }
  }
}

TEST(LineReader, RowsGoOnOnTheNextLineAndStopAtAWord) {
  {
    ReaderFile f("1 2\n\n3 4 five\n6\n");
    float v[4] = {0, 0, 0, 0};
    EXPECT_TRUE(f.in.row(v, 4));
    EXPECT_EQ(std::vector<float>(v, v + 4), (std::vector<float>{1, 2, 3, 4}));
    float next = 0;
    f.in.value(next);  // the rest of the line the row ended on is comment
    EXPECT_EQ(next, 6);
  }
  {
    ReaderFile f("1 2 label 4\n6\n");
    float v[4] = {-1, -1, -1, -1};
    EXPECT_FALSE(f.in.row(v, 4));
    EXPECT_EQ(std::vector<float>(v, v + 4), (std::vector<float>{1, 2, -1, -1}));
    float next = 0;
    f.in.value(next);
    EXPECT_EQ(next, 6);
  }
  {
    // A numbered row: the leading number is read and not kept.
    ReaderFile f("  5    33.0000   0.5  Bhf(T)\n");
    float v[2] = {0, 0};
    EXPECT_TRUE(f.in.numberedRow(v, 2));
    EXPECT_EQ(v[0], 33);
    EXPECT_EQ(v[1], 0.5f);
  }
  {
    // A mixed row: layer number, reals, integers.
    ReaderFile f("    1   30.0000    -5.230     1     2\n");
    float h = 0, re = 0;
    int k1 = 0, k2 = 0;
    EXPECT_TRUE(f.in.row({LineReader::Slot::number(), h, re, k1, k2}));
    EXPECT_EQ(h, 30);
    EXPECT_EQ(re, -5.23f);
    EXPECT_EQ(k1, 1);
    EXPECT_EQ(k2, 2);
  }
}

TEST(LineReader, Names) {
  ReaderFile f(
      "xray.dat                         X-ray reflectivity file (first 32 characters)\n"
      "my x ray data.dat   \r\n"
      "a-name-of-forty-characters-that-goes-on!\n"
      "\n"
      "  Calcul.INP  the computation options\n"
      "'my file.inp' quoted\n"
      "dir/file.inp\n"
      "/opt/engines/Gostrin Sx   \n"
      "   \n");
  EXPECT_EQ(f.in.fixedName(), "xray.dat");
  EXPECT_EQ(f.in.fixedName(), "my x ray data.dat");
  EXPECT_EQ(f.in.fixedName(), "a-name-of-forty-characters-that-");
  EXPECT_EQ(f.in.firstWord(), "Calcul.INP");  // the blank line before it passes
  EXPECT_EQ(f.in.firstWord(), "my file.inp");
  EXPECT_EQ(f.in.firstWord(), "dir");
  EXPECT_EQ(f.in.wholeLine(), "/opt/engines/Gostrin Sx");
  EXPECT_EQ(f.in.fixedName(), "");
}

TEST(LineReader, TwoDigitsOfTheFirstLine) {
  const std::pair<const char*, int> cases[] = {{" 1                    LAYSPC.INF\n", 1},
                                               {"12\n", 12},
                                               {"123 x\n", 12},
                                               {"                          LAYSPC.INF\n", 0},
                                               {"\n5\n", 0}};
  for (const auto& [text, value] : cases) {
    ReaderFile f(text);
    EXPECT_EQ(f.in.twoDigits(), value) << text;
  }
}

TEST(LineReader, AFileThatEndsEarlyNamesItsPlace) {
  ReaderFile f("1\n\n2\n");
  int v = 0;
  f.in.value(v);
  f.in.skip();
  f.in.value(v);
  try {
    f.in.value(v);
    FAIL() << "no end reported";
  } catch (const SettingsEnd& e) {
    EXPECT_EQ(e.message, "Invalid parameters file");
    EXPECT_EQ(e.file, "f.INP");
    EXPECT_EQ(e.line, 4);
  }
  f.in.onEnd("Invalid parameters file gran3");
  for (auto read : {+[](LineReader& in) { in.skip(); }, +[](LineReader& in) { in.fixedName(); },
                    +[](LineReader& in) { in.firstWord(); }, +[](LineReader& in) { in.twoDigits(); }}) {
    try {
      read(f.in);
      FAIL() << "no end reported";
    } catch (const SettingsEnd& e) {
      EXPECT_EQ(e.message, "Invalid parameters file gran3");
      EXPECT_EQ(e.line, 4);
    }
  }
  // A value missing from a file of blank lines is missing at the end.
  ReaderFile blanks("\n\n");
  EXPECT_THROW(blanks.in.value(v), SettingsEnd);
  LineReader none;
  EXPECT_FALSE(none.open(blanks.dir / "missing.INP"));
  EXPECT_FALSE(none.open(blanks.dir.path()));  // a directory is no settings file
}

// One byte-order mark at the start of the file is no part of line 1; a
// number beyond the range of a float member is refused as the engines refuse
// it, noted with the file, the line and what was read.
TEST(LineReader, AByteOrderMarkAndNumbersBeyondAFloat) {
  const std::string bom = "\xEF\xBB\xBF";
  {
    ReaderFile f(bom + " 5 \tKP\n" + bom + "6\n");
    int v = 0;
    EXPECT_TRUE(f.in.value(v));
    EXPECT_EQ(v, 5);
    EXPECT_FALSE(f.in.value(v));  // a mark further on is text
    EXPECT_EQ(v, 5);
  }
  {
    ReaderFile f(bom);
    int v = 0;
    try {
      f.in.value(v, "Jway");
      FAIL() << "no end reported";
    } catch (const SettingsEnd& e) {
      EXPECT_EQ(e.line, 2);  // line 1 is there, blank
      EXPECT_EQ(e.expected, "Jway");
    }
  }
  {
    ReaderFile f("1e39 XfinS1\n1e39\n1.0 2.0 -3.5e38 4.0\n7 8 1e39 9\n2.5\n");
    float x = -1;
    int i = -1;
    EXPECT_FALSE(f.in.value(x, "XfinS1"));
    EXPECT_EQ(x, -1);
    EXPECT_FALSE(f.in.value(i, "IMM"));  // beyond an int
    EXPECT_EQ(i, -1);
    float row[4] = {0, 0, 0, 0};
    EXPECT_FALSE(f.in.row(row, 4, "the weights"));
    EXPECT_EQ(row[1], 2.0f);
    EXPECT_EQ(row[2], 0.0f);
    EXPECT_EQ(row[3], 0.0f);
    float a = 0, b = 0, c = 0;
    EXPECT_FALSE(f.in.lineRow({a, b, c}, "a line of a cell"));
    EXPECT_EQ(b, 0.0f);  // nothing stored
    EXPECT_TRUE(f.in.value(x));
    EXPECT_EQ(x, 2.5f);
    EXPECT_EQ(f.in.refusals(),
              (std::vector<std::string>{
                  "f.INP, line 1: \"1e39\" is beyond the range of a single-precision number (about 3.4e38); XfinS1 "
                  "keeps its value.",
                  "f.INP, line 2: \"1e39\" is beyond the range of an integer (-2147483648..2147483647); IMM keeps its "
                  "value.",
                  "f.INP, line 3: \"-3.5e38\" is beyond the range of a single-precision number (about 3.4e38); the "
                  "weights keeps its values from there on.",
                  "f.INP, line 4: \"1e39\" is beyond the range of a single-precision number (about 3.4e38); a line of "
                  "a cell keeps its values from there on.",
              }));
  }
}

// A whole-number field: a whole number however written; a fraction taken
// by its integer part as the engines take it, or refused where the file is
// the front-end's alone; words, non-finite values and numbers beyond an int
// refused in every settings file. A refused value leaves its member, is
// noted with the file, the line, the text and what keeps its value, and the
// line is used up; in a row the members after it keep theirs too.
TEST(LineReader, WholeNumberFields) {
  struct Case {
    const char* text;
    int truncated;  // the value read where fractions are truncated; kRefused: refused
    int refused;    // the value read where fractions are refused
    const char* why;  // the refusal's middle: "is not a number", ...
  };
  constexpr int kRefused = -77;
  const char* const notNumber = "is not a number";
  const char* const notWhole = "is not a whole number";
  const char* const beyond = "is beyond the range of an integer (-2147483648..2147483647)";
  const Case cases[] = {
      {"12", 12, 12, nullptr},
      {"12.0", 12, 12, nullptr},  // the engines' convention: a whole number written with a point
      {"1.2E1", 12, 12, nullptr},
      {"-2.", -2, -2, nullptr},
      {"2147483647", 2147483647, 2147483647, nullptr},
      {"-2147483648", -2147483647 - 1, -2147483647 - 1, nullptr},
      {"2.5", 2, kRefused, notWhole},
      {"-3.7", -3, kRefused, notWhole},
      {"0.5", 0, kRefused, notWhole},
      {"abc", kRefused, kRefused, notNumber},
      {"nan", kRefused, kRefused, notNumber},
      {"inf", kRefused, kRefused, notNumber},
      {"-INF", kRefused, kRefused, notNumber},
      {"1e-999", kRefused, kRefused, notNumber},  // below a double: no number to the front-end
      {"1e39", kRefused, kRefused, beyond},
      {"-1e39", kRefused, kRefused, beyond},
      {"99999999999", kRefused, kRefused, beyond},
      {"2147483648", kRefused, kRefused, beyond},
      {"-2147483649", kRefused, kRefused, beyond},
      {"1e999", kRefused, kRefused, beyond},
  };
  for (const Case& c : cases) {
    for (const bool ownFile : {false, true}) {
      SCOPED_TRACE(std::string(c.text) + (ownFile ? ", fractions refused" : ", fractions truncated"));
      const int expected = ownFile ? c.refused : c.truncated;
      const std::string why = expected == kRefused ? c.why : "";
      ReaderFile f(std::string("\t ") + c.text + " \t IMM\n5 " + c.text + " 7\n6\n");
      if (ownFile) f.in.refuseFractions();
      int v = kRefused;
      EXPECT_EQ(f.in.value(v, "IMM"), expected != kRefused);
      EXPECT_EQ(v, expected);
      int row[3] = {kRefused, kRefused, kRefused};
      EXPECT_EQ(f.in.row(row, 3, "the row"), expected != kRefused);
      EXPECT_EQ(row[0], 5);
      EXPECT_EQ(row[1], expected);
      EXPECT_EQ(row[2], expected == kRefused ? kRefused : 7);
      int next = 0;
      EXPECT_TRUE(f.in.value(next));
      EXPECT_EQ(next, 6);
      if (expected == kRefused) {
        EXPECT_EQ(f.in.refusals(),
                  (std::vector<std::string>{
                      "f.INP, line 1: \"" + std::string(c.text) + "\" " + why + "; IMM keeps its value.",
                      "f.INP, line 2: \"" + std::string(c.text) + "\" " + why +
                          "; the row keeps its values from there on."}));
        EXPECT_EQ(f.in.lastRefusalIsWord(), why == notNumber);
      } else {
        EXPECT_EQ(f.in.refusals(), std::vector<std::string>{});
      }
    }
  }
  // The number that leads a numbered row is a whole number too, and a row
  // that must stand on one line stores nothing when it refuses one.
  ReaderFile f("abc 1.5 2.5\n1.5 2.5 2\n");
  f.in.refuseFractions();
  float numbered[2] = {0, 0};
  EXPECT_FALSE(f.in.numberedRow(numbered, 2, "the line of layer 1"));
  EXPECT_EQ(numbered[0], 0.0f);
  int a = 0, b = 0;
  float x = 0;
  EXPECT_FALSE(f.in.lineRow({a, x, b}, "the line of a cell"));
  EXPECT_EQ(a, 0);
  EXPECT_EQ(x, 0.0f);
  EXPECT_EQ(f.in.refusals(),
            (std::vector<std::string>{
                "f.INP, line 1: \"abc\" is not a number; the line of layer 1 keeps its values from there on.",
                "f.INP, line 2: \"1.5\" is not a whole number; the line of a cell keeps its values from there on."}));
}

TEST(CFormat, FixedFormatsUnlessTheyChangeTheValue) {
  struct Case {
    const char* format;
    float v;
    const char* text;
  };
  const Case cases[] = {
      {"%.1f", 0.1f, "0.1"},       {"%.1f", 12.0f, "12.0"},       {"%.1f", -8.0f, "-8.0"},
      {"%.1f", 0.04f, "0.04"},     {"%.1f", 0.25f, "0.25"},       {"%.1f", 0.0f, "0.0"},
      {"%.5f", 0.001f, "0.00100"}, {"%.5f", 1e-6f, "1e-06"},      {"%.2f", 100.0f, "100.00"},
      {"%.2f", 0.125f, "0.125"},   {"%f", 0.02f, "0.020000"},     {"%f", 1e-7f, "1e-07"},
      {"%f", 1e6f, "1000000.000000"}, {"%f", 1234.5678f, "1234.567749"}, {"%f", 1.2345678f, "1.2345678"},
  };
  for (const std::string locale : {"C", orvtest::kGermanLocale}) {
    orvtest::LocaleScope scope(locale);
    ASSERT_TRUE(scope.ok()) << locale << " is missing: scripts/deps.sh makes it";
    for (const Case& c : cases) EXPECT_EQ(orv::fe::fixedExact(c.format, c.v), c.text) << c.format << " " << c.v;
    // The C library's rounding of a tie, which the goldens follow.
    EXPECT_EQ(orv::fe::cfmt("%.1f", 0.25), "0.2");
    EXPECT_EQ(orv::fe::cfmt("%f|%d|%s", 3.5, -2, "x"), "3.500000|-2|x");
  }
}

TEST(CFormat, ShortestTextReadsBackAsTheSameFloat) {
  std::mt19937 gen(12345);
  std::uniform_int_distribution<uint32_t> bits;
  int checked = 0;
  while (checked < 20000) {
    const uint32_t b = bits(gen);
    float v;
    std::memcpy(&v, &b, sizeof v);
    if (!std::isfinite(v)) continue;
    double back = 0;
    ASSERT_TRUE(orv::fe::parseReal(orv::fe::shortest(v), back)) << orv::fe::shortest(v);
    ASSERT_EQ(static_cast<float>(back), v) << orv::fe::shortest(v);
    ++checked;
  }
  EXPECT_EQ(orv::fe::shortest(0.04f), "0.04");
  EXPECT_EQ(orv::fe::shortest(12.0f), "12");
}

TEST(CFormat, NumbersOfTheFiles) {
  const std::pair<const char*, double> good[] = {{"2.", 2},     {"+5", 5},     {"-8.0", -8},
                                                 {"1.0D-3", 1e-3}, {"1e-06", 1e-6}, {".5", 0.5}};
  for (const auto& [t, v] : good) {
    double x = 0;
    EXPECT_TRUE(orv::fe::parseReal(t, x)) << t;
    EXPECT_DOUBLE_EQ(x, v) << t;
  }
  for (const char* t : {"", "abc", "2.5mm", "nan", "inf", "0x10", "+-1", "--1", "1,5", "3,500000"}) {
    double x = 7;
    EXPECT_FALSE(orv::fe::parseReal(t, x)) << t;
    EXPECT_EQ(x, 7);
  }
  // A single-precision value: up to the largest float, and no further.
  using orv::fe::FloatText;
  const std::pair<const char*, FloatText> floats[] = {
      {"3.4028234e38", FloatText::Value},       {"-3.4028234e38", FloatText::Value},
      {"3.4028236e38", FloatText::BeyondRange}, {"1e39", FloatText::BeyondRange},
      {"1e308", FloatText::BeyondRange},        {"1e999", FloatText::BeyondRange},
      {"-1D999", FloatText::BeyondRange},       {"1e-50", FloatText::Value},
      {"1e-999", FloatText::NotANumber},        {"inf", FloatText::NotANumber},
      {"1e39x", FloatText::NotANumber},
  };
  for (const auto& [t, kind] : floats) {
    float f = 7;
    EXPECT_EQ(orv::fe::parseFloat(t, f), kind) << t;
    if (kind != FloatText::Value) { EXPECT_EQ(f, 7) << t; }
    EXPECT_TRUE(std::isfinite(f)) << t;
  }
  int i = 0;
  EXPECT_TRUE(orv::fe::parseInt("-3.7", i));
  EXPECT_EQ(i, -3);
  EXPECT_FALSE(orv::fe::parseInt("3000000000", i));
}

}  // namespace

// A decimal field holds a number or nothing: a word, "nan", "inf" or a value
// below the range of a double is refused as the engines refuse it (their
// run ends at it), noted with the file, the line, the text and what keeps
// its value; in a row the members after it keep theirs too, and the line is
// used up.
TEST(LineReader, ADecimalFieldRefusesWords) {
  for (const std::string w : {"abc", "nan", "inf", "-INF", "infinity", "1e-999", "0x1p3", "5e"}) {
    SCOPED_TRACE(w);
    ReaderFile f("\t " + w + " \t EMAXR\n\t 2.0 \t " + w + " \t 3.0 \t 4.0 \n6.5\n");
    float v = -77;
    EXPECT_FALSE(f.in.value(v, "EMAXR"));
    EXPECT_EQ(v, -77.0f);
    float weights[4] = {-1, -1, -1, -1};
    EXPECT_FALSE(f.in.row(weights, 4, "the line of weights"));
    EXPECT_EQ(std::vector<float>(weights, weights + 4), (std::vector<float>{2, -1, -1, -1}));
    float next = 0;
    EXPECT_TRUE(f.in.value(next));
    EXPECT_EQ(next, 6.5f);
    EXPECT_EQ(f.in.refusals(),
              (std::vector<std::string>{
                  "f.INP, line 1: \"" + w + "\" is not a number; EMAXR keeps its value.",
                  "f.INP, line 2: \"" + w + "\" is not a number; the line of weights keeps its values from there on."}));
    EXPECT_TRUE(f.in.lastRefusalIsWord());
    EXPECT_EQ(f.in.decimalCommas(), std::vector<std::string>{});
  }
}

// A whole-number field that the front-end writes back with "%u" refuses a
// number below 0 (it would come back as 4294967294), alone on its line and
// in a row; 0 written as "-0" or "-0.5" (0 as the engines take it) is 0.
// Other whole-number fields keep their sign.
TEST(LineReader, AnUnsignedFieldRefusesANumberBelowZero) {
  struct Case {
    const char* text;
    int value;  // kRefused: refused
  };
  constexpr int kRefused = -77;
  const Case cases[] = {{"-2", kRefused}, {"-1.0", kRefused}, {"-2147483648", kRefused}, {"-1e3", kRefused},
                        {"-0", 0},        {"-0.5", 0},        {"0", 0},                  {"7", 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string t = c.text;
    ReaderFile f("\t " + t + " \t  Jway\n 3 " + t + " 4\n" + t + "\n");
    int v = kRefused;
    EXPECT_EQ(f.in.unsignedValue(v, "Jway"), c.value != kRefused);
    EXPECT_EQ(v, c.value);
    int a = kRefused, b = kRefused;
    using Slot = LineReader::Slot;
    EXPECT_EQ(f.in.row({Slot::number(), Slot::unsignedInt(a), Slot::unsignedInt(b)}, "the line of layer 1"),
              c.value != kRefused);
    EXPECT_EQ(a, c.value);
    EXPECT_EQ(b, c.value == kRefused ? kRefused : 4);
    int signedField = 0;
    EXPECT_TRUE(f.in.value(signedField, "ICORR1"));
    if (c.value == kRefused) {
      EXPECT_LT(signedField, 0);
      EXPECT_EQ(f.in.refusals(),
                (std::vector<std::string>{
                    "f.INP, line 1: \"" + t + "\" is below 0, where a whole number of 0 or more is expected; Jway keeps "
                    "its value.",
                    "f.INP, line 2: \"" + t + "\" is below 0, where a whole number of 0 or more is expected; the line of "
                    "layer 1 keeps its values from there on."}));
      EXPECT_FALSE(f.in.lastRefusalIsWord());
    } else {
      EXPECT_EQ(f.in.refusals(), std::vector<std::string>{});
    }
  }
  // The leading number of a row, which is not kept, may be anything whole.
  ReaderFile f("-1 5\n");
  int k = 0;
  EXPECT_TRUE(f.in.row({LineReader::Slot::number(), LineReader::Slot::unsignedInt(k)}));
  EXPECT_EQ(k, 5);
}

// A comma separates values, so a decimal comma splits a number as the
// engines split it ("36,0000" is 36, then 0); where a value taken is
// followed directly by a comma and a digit, and ends in a digit or a point,
// the reader notes it as the engines warn of it: the file, the line, the
// text up to the digits after the comma; once per line. Values the line
// does not give to a member are comment, and no comma there is noted.
TEST(LineReader, ADecimalCommaIsNoted) {
  struct Case {
    const char* line;
    int values;            // read as a row of this many values
    std::vector<float> read;
    const char* noted;     // the text noted, or nullptr
  };
  const Case cases[] = {
      {"    2   36,0000   -14.850", 3, {2, 36, 0}, "36,0000"},
      {"\t 10,5 \t EMAXR", 1, {10}, "10,5"},       // the rest of the line is comment, yet the number was split
      {"\t 2.,5 \t x", 1, {2}, "2.,5"},            // a point before the comma
      {"-9,9609e2 3", 2, {-9, 9609e2f}, "-9,9609"},
      {"1,5 2,5 3,5", 3, {1, 5, 2}, "1,5"},        // once per line
      {"0.98,1234", 2, {0.98f, 1234}, "0.98,1234"},
      {"2.,JFIT", 1, {2}, nullptr},                // no digit after the comma
      {"1, 5", 2, {1, 5}, nullptr},                // a blank after it
      {"1 2 3,5", 2, {1, 2}, nullptr},             // after the values: comment
      {"abc,5 6", 1, {-1}, nullptr},               // a word, refused
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    ReaderFile f(std::string(c.line) + "\n");
    std::vector<float> v(static_cast<size_t>(c.values), -1);
    f.in.row(v.data(), c.values, "the row");
    EXPECT_EQ(v, c.read);
    if (c.noted)
      EXPECT_EQ(f.in.decimalCommas(),
                std::vector<std::string>{"f.INP, line 1: \"" + std::string(c.noted) +
                                         "\" is read as two values, because a comma separates values; a decimal "
                                         "fraction is written with a point."});
    else
      EXPECT_EQ(f.in.decimalCommas(), std::vector<std::string>{});
  }
}
