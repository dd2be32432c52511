// The fake engine itself: what its log records, how it follows its plan per
// call, and that a plan it cannot follow fails loudly. The front-end's tests
// rest on it.
#include <gtest/gtest.h>

#include "frontend/fake_engine/fake_engine.h"
#include "frontend/platform/process.h"
#include "support/test_support.h"

namespace {

using namespace orv::fe;
using orvtest::has;
using orvtest::readFile;
using orvtest::TempDir;
using orvtest::writeFile;
namespace fs = std::filesystem;

const fs::path kFake = ORVANE_FAKE_ENGINE;

// A failed start is reported here without ending the test, so callers still go on to compare the
// run's code and tail.
EngineRun runFake(const fs::path& dir) {
  EngineRun r = runAndWait(kFake, dir);
  EXPECT_TRUE(r.started) << r.error;
  return r;
}

TEST(FakeEngine, LogsTheFilesAndTheExactBytesOfNextInp) {
  TempDir dir;
  // The literal backslash and x stand right before a real control byte, so the log must escape the
  // backslash too or the two would read alike.
  const std::string next = "1 header\r\n\t\\x\x01 end";  // no final line end
  writeFile(dir / "NEXT.INP", next);
  writeFile(dir / "BUFFsp1.RES", "old");
  writeFile(dir / "a b.res", "");
  // Only regular files belong in a record's list, so this directory must not show up in either
  // call.
  fs::create_directory(dir / "sub");
  runFake(dir.path());
  fs::remove(dir / "NEXT.INP");
  // A name that merely begins with NEXT.INP must neither pass for the input itself nor satisfy
  // had("NEXT.INP").
  writeFile(dir / "NEXT.INP.bak", "");
  runFake(dir.path());

  // The record as written: one value per line, line ends and controls escaped.
  EXPECT_TRUE(has(readFile(dir / fake::kLog), "\nnext 1 header\\r\\n\\t\\\\x\\x01 end\nend\n"));
  EXPECT_TRUE(has(readFile(dir / fake::kLog), "\nno-next\nend\n"));

  const auto calls = fake::calls(dir.path());
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].call, 1);
  EXPECT_EQ(calls[1].call, 2);
  EXPECT_EQ(calls[0].next, next);
  EXPECT_FALSE(calls[1].next.has_value());
  // Names come in byte order, capitals before small letters. The log is absent here because the
  // listing precedes its creation; the second call finds the one left by the first.
  EXPECT_EQ(calls[0].files, (std::vector<std::string>{"BUFFsp1.RES", "NEXT.INP", "a b.res"}));
  EXPECT_EQ(calls[1].files, (std::vector<std::string>{"BUFFsp1.RES", "NEXT.INP.bak", "a b.res", fake::kLog}));
  EXPECT_TRUE(calls[1].had("a b.res"));
  EXPECT_FALSE(calls[1].had("NEXT.INP"));
}

TEST(FakeEngine, RunsTheStepsThatSelectEachCallInTheirOrder) {
  TempDir dir;
  const fs::path golden = orvtest::dataDir() / "spectra_golden" / "GostrinSx";
  // A step's selector is a single call, an open range (2-), a closed range (1-2) or * for every
  // call. Matching steps run from top to bottom, whatever the form of their selectors.
  writeFile(dir / fake::kPlan,
            "# steps by call number\n"
            "\n"
            "1 print one\n"
            "2- print two on\n"
            "1-2 print first two\n"
            "* eprint every\n"
            "3 exit 4\n"
            "3 print never\n"
            "2 copy BUFFsp1.RES " + golden.string() + "/BUFFsp1.RES\n"
            "2 copy ANGLE.RES " + golden.string() + "/ANGLE.RES\n"
            "2 write-stop \\x200 \\n\n");
  using Lines = std::vector<std::string>;
  EXPECT_EQ(runFake(dir.path()).tail, (Lines{"one", "first two", "every"}));
  EXPECT_FALSE(fs::exists(dir / "BUFFsp1.RES"));
  EXPECT_EQ(runFake(dir.path()).tail, (Lines{"two on", "first two", "every"}));
  EXPECT_EQ(readFile(dir / "BUFFsp1.RES"), readFile(golden / "BUFFsp1.RES"));
  EXPECT_EQ(readFile(dir / "ANGLE.RES"), readFile(golden / "ANGLE.RES"));
  // The escape takes exactly two hex digits, so \x200 is a blank followed by 0. This is how a plan
  // writes a value with a leading blank.
  EXPECT_EQ(readFile(dir / "STOP.INP"), " 0 \n");
  const EngineRun third = runFake(dir.path());
  EXPECT_EQ(third.code, 4);
  // Call 3 matches "2-", "*" and then its exit, which cuts off the later "3 print never".
  EXPECT_EQ(third.tail, (Lines{"two on", "every"}));
}

TEST(FakeEngine, WaitsForTheStopValueZero) {
  struct Case {
    const char* stop;  // STOP.INP, or nullptr for none
    int code;
  };
  // Only the number at the start counts: "-0 junk" is zero, while "x0" and an empty file give
  // none. Without a zero the wait runs out and the fake ends with 97.
  const Case cases[] = {{" 0 \n", 0}, {"0", 0}, {"-0 junk", 0}, {" 1 \n", 97}, {"", 97}, {"x0", 97}, {nullptr, 97}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stop ? c.stop : "no STOP.INP");
    TempDir dir;
    writeFile(dir / fake::kPlan, "* wait-stop 150\n");
    if (c.stop) writeFile(dir / "STOP.INP", c.stop);
    EXPECT_EQ(runFake(dir.path()).code, c.code);
  }
}

TEST(FakeEngine, WritesMeritsFromTheLayerThicknessesOfTheModel) {
  TempDir dir;
  fs::copy_file(orvtest::dataDir() / "model" / "multilayer.inf", dir / "ml.inf");  // layers 15, 20, 10, 500 A
  // The blanks after the name must be trimmed, or the model file would not be found.
  writeFile(dir / "FILEM.INP", "ml.inf   \n");
  writeFile(dir / fake::kPlan,
            "* merits RESULT.res bowl 12 20 11.5\n"
            "* merits RESULTI.res bowl 15 20 10 400\n");
  // Three targets leave the fourth layer out of the sum. With a fourth, 500 against 400 adds 100^2
  // = 10000. Each value is right-aligned in 15 characters with eight decimals.
  EXPECT_EQ(runFake(dir.path()).code, 0);
  EXPECT_EQ(readFile(dir / "RESULT.res"), "    11.25000000\n");  // 3^2 + 0 + 1.5^2
  EXPECT_EQ(readFile(dir / "RESULTI.res"), "     0.00000000 10000.00000000 10000.00000000\n");
}

TEST(FakeEngine, EndsWithStatus99OnAPlanItCannotFollow) {
  // In order: unknown step, bad selector, no step, a word for a number, missing source file,
  // missing argument, unknown merit function, too many targets, and a result file that merits does
  // not accept.
  const char* plans[] = {
      "* jump 3\n",
      "x print a\n",
      "1\n",
      "* sleep soon\n",
      "* copy OUT.res /no/such/file\n",
      "* copy OUT.res\n",
      "* merits RESULT.res nosuch 1\n",
      "* merits RESULT.res bowl 1 2 3 4 5\n",  // more layers than the model has
      "* merits N_Refl.res bowl 1\n",
  };
  for (const char* plan : plans) {
    SCOPED_TRACE(plan);
    TempDir dir;
    // With a readable model in place, the merits plans fail for their own fault and not for want
    // of a model.
    fs::copy_file(orvtest::dataDir() / "model" / "multilayer.inf", dir / "ml.inf");
    writeFile(dir / "FILEM.INP", "ml.inf\n");
    writeFile(dir / fake::kPlan, plan);
    const EngineRun r = runFake(dir.path());
    EXPECT_EQ(r.code, 99);
    // back() on an empty tail would be undefined, so this check ends the whole test, remaining
    // plans included.
    ASSERT_FALSE(r.tail.empty());
    EXPECT_TRUE(has(r.tail.back(), "fake engine: ")) << r.tail.back();
  }
}

}  // namespace
