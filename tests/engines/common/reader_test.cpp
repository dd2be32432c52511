#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/textout.h"
#include "engines/common/reader.h"
#include "support/test_support.h"

using namespace orv;

namespace {

// Reads the statements of `plan` from a file holding `text`: 'i' one
// integer, '3' one statement of three integers, 'r' one real, 'g' one
// single-precision real, 'd' one real of a single-precision field read into
// a double (singleField), 's' a skipped line, 'n' a free-form name, 'f' a
// fixed-field name, 'p' a measured point of two reals (readPoint), 'q' the
// same read up to the end of the file ("end" when it ends before the point).
// Returns what was read, one string per statement.
std::vector<std::string> readPlan(const std::string& text, const std::string& plan) {
  orvtest::TempDir d;
  orvtest::writeFile(d / "in.txt", text);
  InputFile f((d / "in.txt").string());
  std::vector<std::string> got;
  for (char c : plan) {
    if (c == 'i') {
      int v = 0;
      f.read("an integer", v);
      got.push_back(std::to_string(v));
    } else if (c == '3') {
      int a = 0, b = 0, e = 0;
      f.read("three integers", a, b, e);
      got.push_back(std::to_string(a) + " " + std::to_string(b) + " " + std::to_string(e));
    } else if (c == 'r') {
      double v = 0;
      f.read("a real", v);
      got.push_back(fmtG(v));
    } else if (c == 'g') {
      float v = 0;
      f.read("a single-precision real", v);
      got.push_back(fmtG(v));
    } else if (c == 'd') {
      double v = 0;
      f.read("a real of a single-precision field", singleField(v));
      got.push_back(fmtG(v));
    } else if (c == 's') {
      f.skip();
      got.push_back("-");
    } else if (c == 'n') {
      got.push_back(f.freeName("a name").padded());
    } else if (c == 'f') {
      got.push_back(f.fixedName("a name").padded());
    } else if (c == 'p') {
      float x = 0, y = 0;
      f.readPoint("a point", x, y);
      got.push_back(fmtG(x) + " " + fmtG(y));
    } else if (c == 'q') {
      float x = 0, y = 0;
      got.push_back(f.readPointUnlessEnd("a point", x, y) ? fmtG(x) + " " + fmtG(y) : "end");
    }
  }
  return got;
}

std::string pad32(const std::string& s) { return FileName(s).padded(); }

struct ReadCase {
  const char* name;
  std::string text;
  std::string plan;
  std::vector<std::string> expected;
};

class ReaderReads : public testing::TestWithParam<ReadCase> {};

TEST_P(ReaderReads, GivesTheValuesOfTheConventions) {
  const ReadCase& c = GetParam();
  EXPECT_EQ(readPlan(c.text, c.plan), c.expected);
}

const std::string name40 = "abcdefghijklmnopqrstuvwxyz0123456789ABCD";

INSTANTIATE_TEST_SUITE_P(
    Conventions, ReaderReads,
    testing::Values(
        ReadCase{"TabRealAndCommentAsInteger", "\t12.0\tJWAY comment\n", "i", {"12"}},
        ReadCase{"IntegerTruncatedTowardZero", "3.7\n-3.7\n1.2E1\n", "iii", {"3", "-3", "12"}},
        ReadCase{"RealNotations", "12\n0.5 a\n-7.\n1.E-03\n1.5D2\n", "rrrrr", {"12", "0.5", "-7", "0.001", "150"}},
        ReadCase{"BlanksTabsAndCommasSeparate", "12,5\t 6  rest\n", "3", {"12 5 6"}},
        ReadCase{"EmptyLinesBeforeAValueArePassedOver", "\n   \n5 first\n6 second\n", "ii", {"5", "6"}},
        ReadCase{"ValuesRunOnToTheNextLine", "1 2\n\n3 tail\n4\n", "3i", {"1 2 3", "4"}},
        ReadCase{"AStatementLeavesTheRestOfItsLine", "1 2 3 4\n5\n", "3i", {"1 2 3", "5"}},
        ReadCase{"SkipTakesExactlyOneLineWhateverItHolds", "title 1 2\n7\n", "si", {"-", "7"}},
        ReadCase{"FreeNameEndsAtBlank", "Calcul.INP \nRefl.INP,x\ndir/name\n", "nnn",
                 {pad32("Calcul.INP"), pad32("Refl.INP"), pad32("dir")}},
        ReadCase{"FreeNameOfTwoWordsGivesTheFirst", "two words\n", "n", {pad32("two")}},
        ReadCase{"QuotedFreeNameKeepsBlanks", "'with blank.inp' x\n", "n", {pad32("with blank.inp")}},
        ReadCase{"FreeNameCutTo32", name40 + "\n", "n", {name40.substr(0, 32)}},
        ReadCase{"FixedNameKeepsACommentWithin32", "fefilm.inf  ! the model\n", "f", {pad32("fefilm.inf  ! the model")}},
        ReadCase{"FixedNameCutTo32", name40 + " comment\n", "f", {name40.substr(0, 32)}},
        ReadCase{"WindowsLineEnds", "5\r\n6\r\n", "ii", {"5", "6"}},
        // One UTF-8 byte-order mark before the first line is no part of it.
        ReadCase{"ByteOrderMarkBeforeAValue", "\xEF\xBB\xBF" "2 JWAY\n3\n", "ii", {"2", "3"}},
        ReadCase{"ByteOrderMarkBeforeAName", "\xEF\xBB\xBF" "film.inf\n", "f", {pad32("film.inf")}},
        // A value below the smallest of its type underflows to 0, as a
        // computation would make it; so does a double below the smallest
        // single-precision value when it is read as one.
        ReadCase{"UnderflowIsZero", "1e-999\n-1e-999\n1e-50\n", "rrg", {"0", "-0", "0"}},
        ReadCase{"LargestValuesOfTheTypes", "3.4e38\n1e308\n2147483647\n", "gri", {"3.4e+38", "1e+308", "2147483647"}},
        // A single-precision field read into a double keeps every digit
        // (0.1, where a float gives 0.100000001490116) and reaches to the
        // largest single-precision value; a value below the smallest reads 0.
        ReadCase{"SingleFieldInADouble", "0.1\n-3.4e38 width\n1e-999\n", "ddd", {"0.1", "-3.4e+38", "0"}},
        // A measured point: blank lines before it are passed over, numbers
        // and words after its own are a comment, and a file of points read
        // to its end stops there, after its blank lines too.
        ReadCase{"PointsWithCommentsAndBlankLines", "\n  \t\n1.5 20 7 tail\n\n-2,30 x\n", "pp", {"1.5 20", "-2 30"}},
        ReadCase{"PointsToTheEndOfTheFile", "1 10\n\n2 20\n\n \n", "qqq", {"1 10", "2 20", "end"}},
        ReadCase{"PointsOfAnEmptyFile", "", "q", {"end"}}),
    [](const testing::TestParamInfo<ReadCase>& i) { return std::string(i.param.name); });

struct ErrorCase {
  const char* name;
  std::string text;
  std::string plan;
  std::vector<std::string> inMessage;
};

class ReaderRefuses : public testing::TestWithParam<ErrorCase> {};

TEST_P(ReaderRefuses, WithTheFileTheLineAndWhatWasExpected) {
  const ErrorCase& c = GetParam();
  try {
    readPlan(c.text, c.plan);
    FAIL() << "no input error";
  } catch (const InputError& e) {
    const std::string m = e.what();
    EXPECT_NE(m.find("in.txt"), std::string::npos) << m;
    for (const auto& part : c.inMessage) EXPECT_NE(m.find(part), std::string::npos) << m << " lacks " << part;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Errors, ReaderRefuses,
    testing::Values(
        // An empty line before a title: the empty line is skipped in the
        // title's place and the title is read where the value should be.
        ErrorCase{"EmptyLineBeforeATitleShiftsTheFile", "1 value\n\ntitle line\n2 value\n", "isi",
                  {"line 3", "'title'", "integer"}},
        ErrorCase{"TextWhereANumberIsNeeded", "JWAY 2\n", "i", {"line 1", "'JWAY'"}},
        ErrorCase{"FileEndsBeforeAValue", "1\n", "ii", {"line 2", "ends"}},
        ErrorCase{"FileEndsBeforeASkippedLine", "1\n", "is", {"line 2", "ends"}},
        ErrorCase{"FileEndsBeforeAName", "", "f", {"line 1", "name"}},
        // No input value may be a NaN or an infinity: nothing downstream can
        // tell it from a result, and a model quietly loses its layer.
        ErrorCase{"NanAsReal", "1\nnan thickness\n", "ir", {"line 2", "'nan'", "not a finite number"}},
        ErrorCase{"InfAsReal", "inf\n", "r", {"line 1", "'inf'", "not a finite number"}},
        ErrorCase{"MinusInfinityAsReal", "-Infinity\n", "r", {"line 1", "'-Infinity'", "not a finite number"}},
        ErrorCase{"OverflowAsReal", "1e999\n", "r", {"line 1", "'1e999'", "not a finite number"}},
        ErrorCase{"NanAsSinglePrecision", "NaN\n", "g", {"line 1", "'NaN'", "not a finite number"}},
        ErrorCase{"BeyondSinglePrecision", "2\n-1e39\n", "ig", {"line 2", "'-1e39'", "single-precision"}},
        // A double that holds a single-precision field: the range of the
        // field, not of the double, decides.
        ErrorCase{"SingleFieldBeyondItsRange", "0.1\n1.797e308 thickness\n", "dd",
                  {"line 2", "'1.797e308'", "beyond the range of a single-precision number"}},
        ErrorCase{"SingleFieldBeyondItsRangeBelow", "-1e39\n", "d", {"line 1", "'-1e39'", "single-precision"}},
        ErrorCase{"SingleFieldNotFinite", "-inf\n", "d", {"line 1", "'-inf'", "not a finite number"}},
        ErrorCase{"IntegerBeyondItsRange", "99999999999\n", "i", {"line 1", "'99999999999'", "range of an integer"}},
        ErrorCase{"IntegerAsNan", "nan\n", "i", {"line 1", "'nan'", "integer"}},
        ErrorCase{"IntegerAsOverflowingReal", "1e999\n", "i", {"line 1", "'1e999'", "integer"}},
        // Only the first line may begin with the mark.
        ErrorCase{"ByteOrderMarkOnALaterLine", "1\n\xEF\xBB\xBF" "2\n", "ii", {"line 2", "integer"}},
        // A token of 5000 characters is quoted by its start and its length.
        ErrorCase{"LongTokenQuotedCut", std::string(5000, 'x') + "\n", "r",
                  {"line 1", "'xxxxxxxxxx", "...' (5000 characters) where a number"}},
        // A point's numbers stand on one line: a line that ends after some
        // of them is refused as the window says it, not read on into the
        // next line; at the end of a file of points as well.
        ErrorCase{"PointLineWithOneNumber", "1.0 10\n1.060\n2.0 20\n", "ppp",
                  {"line 2: the line '1.060' holds 1 number (a point needs 2)", "reading a point"}},
        ErrorCase{"PointLineWithOneNumberAtTheEnd", "1 10\n\n-9.9218 \n", "qqq",
                  {"line 3: the line '-9.9218 ' holds 1 number (a point needs 2)"}},
        ErrorCase{"PointOnATitle", "1 10\nvelocity count\n", "pp", {"line 2", "'velocity' where a number"}},
        ErrorCase{"FileEndsBeforeAPoint", "1 10\n\n", "pp", {"line 3", "the file ends where a number is expected"}}),
    [](const testing::TestParamInfo<ErrorCase>& i) { return std::string(i.param.name); });

TEST(Reader, MissingFileIsAnInputErrorNamingIt) {
  orvtest::TempDir d;
  const std::string name = (d / "absent.INP").string();
  try {
    InputFile f(name);
    FAIL();
  } catch (const InputError& e) {
    EXPECT_NE(std::string(e.what()).find("absent.INP"), std::string::npos);
  }
}

TEST(Reader, FileNameIsOpenedWithoutItsTrailingBlanks) {
  const FileName n("Refl.INP");
  EXPECT_EQ(n.padded().size(), 32u);
  EXPECT_EQ(n.trimmed(), "Refl.INP");
  EXPECT_EQ(FileName("a b  ").trimmed(), "a b");
}

TEST(Reader, StopFlagReaderReportsInsteadOfThrowing) {
  struct {
    std::string text;
    bool ok;
    int value;
  } cases[] = {{"0\n", true, 0}, {" 2 go on\n", true, 2}, {"", false, 0}, {"\n\n", false, 0}, {"x\n", false, 0}};
  for (const auto& c : cases) {
    orvtest::TempDir d;
    orvtest::writeFile(d / "STOP.INP", c.text);
    InputFile f((d / "STOP.INP").string());
    int v = -99;
    EXPECT_EQ(f.tryReadInt(v), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(v, c.value);
    }
  }
}

}  // namespace

// 2^63 is the first integer beyond a long long; as a real it is what
// LLONG_MAX converts to, so the bound must be the power of two itself.
TEST(Reader, IntegersAtTheEndsOfALongLong) {
  struct {
    const char* text;
    bool ok;
    long long value;
  } cases[] = {{"9223372036854775807", true, 9223372036854775807LL},
               {"-9223372036854775808", true, -9223372036854775807LL - 1},
               {"9223372036854775808", false, 0},
               {"9.223372036854775808e18", false, 0},
               {"-9.3e18", false, 0},
               {"9.2e18", true, 9200000000000000000LL}};
  for (const auto& c : cases) {
    long long v = 0;
    EXPECT_EQ(parseInteger(c.text, v), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(v, c.value) << c.text;
    }
  }
}

// A value followed directly by a comma and a digit reads as two values, and
// the console and the protocol say where; a comma before a blank, in the
// comment that follows the values, or after a value with its point or
// exponent already (no decimal comma could stand there), says nothing.
TEST(Reader, DecimalCommaWarnsOncePerLine) {
  orvtest::TempDir d;
  orvtest::writeFile(d / "in.txt", "8,21 ALFA\n1, 2 3,4,5\n7 x\n6 comment 1,2,3\n1.410,65 2E3,4\n");
  Protocol prot;
  prot.open((d / "P.RES").string());
  setWarningProtocol(&prot);
  testing::internal::CaptureStdout();
  InputFile f((d / "in.txt").string());
  float alfa = 0;
  int a = 0, b = 0, c = 0, e = 0;
  f.read("ALFA", alfa);
  f.read("three integers", a, b, c);
  f.read("one more", e);
  int g = 0;
  f.read("the last", g);
  float after[4] = {};
  f.readArray("values after values with a point or an exponent", after, 4);
  const std::string out = testing::internal::GetCapturedStdout();
  setWarningProtocol(nullptr);
  prot.close();
  EXPECT_EQ(alfa, 8.0f);
  EXPECT_EQ(b, 2);
  EXPECT_EQ(c, 3);
  EXPECT_EQ(after[0], 1.41f);
  EXPECT_EQ(after[1], 65.0f);
  EXPECT_EQ(after[2], 2000.0f);
  EXPECT_EQ(after[3], 4.0f);
  EXPECT_EQ(out,
            " warning: file '" + (d / "in.txt").string() +
                "', line 1: '8,21' is read as two values, because a comma separates values; a decimal fraction is "
                "written with a point\n"
                " warning: file '" +
                (d / "in.txt").string() +
                "', line 2: '3,4' is read as two values, because a comma separates values; a decimal fraction is "
                "written with a point\n");
  EXPECT_EQ(orvtest::readFile(d / "P.RES"), out);
}

// A measured data line with more values than the others: the run ends, with
// the file, the line and a decimal comma suggested where a comma split what
// could be one number (otherwise: write it as the other lines); a last line
// of fewer values and a file of two lines are no reason. A file whose lines
// mostly hold a decimal comma is refused whole, with one message.
TEST(Reader, DataLineWithAValueTooMany) {
  struct {
    const char* text;
    const char* message;
    bool decimalComma = false;  // the message suggests a decimal comma
  } cases[] = {{"1 10\n2 20\n3,5 30\n4 40\n", "line 3: the line '3,5 30' holds 3 values, the file's other lines 2", true},
               // No comma, or a comma after a number with its point: the
               // comma split no number.
               {"1 2 3\n4 5 6\n7 8 9 1\n", "line 3: the line '7 8 9 1' holds 4 values, the file's other lines 3: "
                "write it as the other lines"},
               {"1.5 10\n2.5 20\n1.410,6560406 7\n", "line 3: the line '1.410,6560406 7' holds 3 values, the file's "
                "other lines 2: write it as the other lines"},
               {"1 2 3\n4 5 6\n7\n", nullptr},
               {"1 10\n2,5 20\n", nullptr},
               // Most lines with a decimal comma: the whole file, at its
               // first such line.
               {"1 10\n2,5 20,5\n3,5 30,1\n", "line 2: 2 of the 3 data lines hold a decimal comma, the first '2,5 20,5'",
                true},
               {"-9,9609\t1,2E3\n-9,8\t1,3E3\n", "line 1: 2 of the 2 data lines hold a decimal comma", true},
               // Values separated by commas without blanks are no decimal
               // commas: a number with a point, or a chain of commas.
               {"0.98,1234\n1.0,1300\n1.02,1400\n", nullptr},
               {"12,13,14\n15,16,17\n", nullptr}};
  for (const auto& c : cases) {
    orvtest::TempDir d;
    orvtest::writeFile(d / "m.dat", c.text);
    InputFile f((d / "m.dat").string());
    DataLines lines(f);
    float y[20];
    testing::internal::CaptureStdout();
    f.readSequence("counts", y, 20, [&lines](const InputFile& in) { lines.note(in); });
    const std::string m = orvtest::inputError([&] { lines.check("m.dat"); });
    const std::string warnings = testing::internal::GetCapturedStdout();
    // A file refused whole gives no warning per line.
    if (orvtest::has(m, "data lines hold")) {
      EXPECT_EQ(warnings, "") << c.text;
    }
    if (!c.message) {
      EXPECT_EQ(m, "") << c.text;
      continue;
    }
    EXPECT_TRUE(orvtest::has(m, "m.dat")) << m;
    EXPECT_TRUE(orvtest::has(m, c.message)) << m;
    EXPECT_EQ(orvtest::has(m, "decimal comma"), c.decimalComma) << m;
    // The per-line warning only where a comma split what could be one number
    // (none when the file is refused whole).
    EXPECT_EQ(orvtest::has(warnings, "is read as two values"), c.decimalComma && !orvtest::has(m, "data lines hold"))
        << warnings;
  }
}

// A file that cannot be opened is named with the file and line that named it.
TEST(Reader, FileThatCannotBeOpenedSaysWhoNamedIt) {
  orvtest::TempDir d;
  orvtest::CwdGuard cwd(d.path());
  orvtest::writeFile(d / "FILEM.INP", "title\nmodel.inf\n");
  std::filesystem::create_directory(d / "dir.inf");
  FileName name;
  {
    InputFile f("FILEM.INP");
    f.skip();
    name = f.fixedName("the model file name");
  }
  EXPECT_EQ(orvtest::inputError([&] { InputFile g(name); }),
            "input error: cannot open the file 'model.inf' (missing or unreadable), named in FILEM.INP, line 2");
  EXPECT_EQ(orvtest::inputError([] { InputFile g("dir.inf"); }),
            "input error: 'dir.inf' is a directory, where a file to read is expected");
}

// A control byte in a file name is shown as \xNN, so that the message is
// neither cut (a NUL) nor garbled, and still names the line of the name;
// other bytes, UTF-8 ones among them, stand as they are.
TEST(Reader, ControlBytesOfANameAreShownEscaped) {
  const struct {
    std::string name;
    const char* shown;
  } cases[] = {{std::string("film.i\0nf", 9), "film.i\\x00nf"},
               {"a\x01" "b\tc\x1f\x7f", "a\\x01b\\x09c\\x1f\\x7f"},
               {"Schicht \xc3\xbc.inf", "Schicht \xc3\xbc.inf"}};
  for (const auto& c : cases) {
    EXPECT_EQ(shownName(c.name), c.shown);
    orvtest::TempDir d;
    orvtest::CwdGuard cwd(d.path());
    orvtest::writeFile(d / "FILEM.INP", c.name + "\n4\n");
    FileName name;
    {
      InputFile f("FILEM.INP");
      name = f.fixedName("the model file name");
    }
    EXPECT_EQ(orvtest::inputError([&] { InputFile g(name); }),
              std::string("input error: cannot open the file '") + c.shown +
                  "' (missing or unreadable), named in FILEM.INP, line 1");
  }
}
