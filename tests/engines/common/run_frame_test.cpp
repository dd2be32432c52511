#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <limits>
#include <string>

#include "core/errors.h"
#include "engines/common/run_frame.h"
#include "support/test_support.h"

using namespace orv;
using orvtest::CwdGuard;
using orvtest::TempDir;

namespace {

std::string protocolOf(RunFrame& fr, const TempDir& d) {
  fr.protocol.close();
  return orvtest::readFile(d / (fr.program + ".RES"));
}

struct Frame {
  TempDir d;
  CwdGuard cwd{d.path()};
  RunFrame fr;
  Frame() {
    fr.program = "T";
    openProtocol(fr);
  }
  // The reader's warnings must not go on to this frame's protocol once it is
  // gone (runProgram does the same at the end of a run).
  ~Frame() { setWarningProtocol(nullptr); }
  std::string protocol() { return protocolOf(fr, d); }
};

const char* kExec = "title\nGostrin \nCalcul.INP \nPellam \nRefl.INP \nTobrik \nVarnel \nCEMS.INP \n";

TEST(RunFrame, ExecNamesAreTheFirstWordsOfLines3And5) {
  Frame f;
  orvtest::writeFile(f.d / "EXEC.INP", kExec);
  RDEXEC(f.fr, ExecNames::CalcAndRefl);
  EXPECT_EQ(f.fr.FILINP.trimmed(), "Calcul.INP");
  EXPECT_EQ(f.fr.reflName.trimmed(), "Refl.INP");
  EXPECT_EQ(f.protocol(), " " + FileName("Calcul.INP").padded() + "\n " + FileName("Refl.INP").padded() + "\n");
}

TEST(RunFrame, ExecLineWithTwoWordsOrALongName) {
  Frame f;
  const std::string name40 = "C123456789012345678901234567890123456789";
  orvtest::writeFile(f.d / "EXEC.INP", "t\ng\nCalcul.INP other words\np\n" + name40 + "\n");
  RDEXEC(f.fr, ExecNames::CalcAndRefl);
  EXPECT_EQ(f.fr.FILINP.trimmed(), "Calcul.INP");
  EXPECT_EQ(f.fr.reflName.trimmed(), name40.substr(0, 32));
}

TEST(RunFrame, OnlyTheNuclearProgramsNeedLine5) {
  Frame f;
  orvtest::writeFile(f.d / "EXEC.INP", "t\ng\nCalcul.INP\n");
  RDEXEC(f.fr, ExecNames::CalcOnly);
  EXPECT_EQ(f.fr.FILINP.trimmed(), "Calcul.INP");
  try {
    RDEXEC(f.fr, ExecNames::CalcAndRefl);
    FAIL();
  } catch (const InputError& e) {
    EXPECT_NE(std::string(e.what()).find("EXEC.INP"), std::string::npos) << e.what();
  }
}

TEST(RunFrame, MissingExecIsAnInputErrorNamingIt) {
  Frame f;
  try {
    RDEXEC(f.fr, ExecNames::CalcAndRefl);
    FAIL();
  } catch (const InputError& e) {
    EXPECT_NE(std::string(e.what()).find("EXEC.INP"), std::string::npos);
  }
}

TEST(RunFrame, ModelNameIsTheFirst32CharactersCommentIncluded) {
  Frame f;
  orvtest::writeFile(f.d / "FILEM.INP", "fefilm.inf model\n4\n");
  RDFILEM(f.fr);
  EXPECT_EQ(f.fr.modelName.trimmed(), "fefilm.inf model");  // the comment is part of the name
  EXPECT_EQ(f.protocol(), "  name of MODEL file:     " + FileName("fefilm.inf model").padded() + "\n");
}

TEST(RunFrame, StopFlagValues) {
  Frame f;
  struct {
    const char* text;
    int flag;
  } cases[] = {{"1\n", 1}, {"0\n", 0}, {"2 stop? no\n", 2}, {"0.0\n", 0}, {"\xEF\xBB\xBF" "0\n", 0}};
  for (const auto& c : cases) {
    orvtest::writeFile(f.d / "STOP.INP", c.text);
    EXPECT_EQ(RDSTOP(f.fr), c.flag) << c.text;
    EXPECT_EQ(f.fr.IFFF, c.flag);
  }
  EXPECT_EQ(f.protocol(), "");  // readable files leave no protocol line
}

// A 0 at the first read of a run was left from an earlier stop: the fit
// stops before it has begun, and the console and the protocol say why.
TEST(RunFrame, StopAtTheFirstReadIsSaid) {
  Frame f;
  orvtest::writeFile(f.d / "STOP.INP", "0\n");
  testing::internal::CaptureStdout();
  EXPECT_EQ(RDSTOP(f.fr), 0);
  EXPECT_EQ(RDSTOP(f.fr), 0);
  const std::string out = testing::internal::GetCapturedStdout();
  const std::string line =
      " STOP.INP held 0 when the fit started: the fit stops at its first check (write 1 into it to let the fit run)\n";
  EXPECT_EQ(out, line);
  EXPECT_EQ(f.protocol(), line);
}

TEST(RunFrame, UnreadableStopFileLetsTheFitGoOn) {
  Frame f;
  // Missing: created empty, go on, one line.
  EXPECT_EQ(RDSTOP(f.fr), 1);
  ASSERT_TRUE(std::filesystem::exists(f.d / "STOP.INP"));
  EXPECT_EQ(orvtest::readFile(f.d / "STOP.INP"), "");
  // Still empty on the next reads: no further line while it stays unreadable.
  EXPECT_EQ(RDSTOP(f.fr), 1);
  orvtest::writeFile(f.d / "STOP.INP", "x\n");
  EXPECT_EQ(RDSTOP(f.fr), 1);
  // Readable again, then half-written: a new line.
  orvtest::writeFile(f.d / "STOP.INP", "1\n");
  EXPECT_EQ(RDSTOP(f.fr), 1);
  orvtest::writeFile(f.d / "STOP.INP", "");
  EXPECT_EQ(RDSTOP(f.fr), 1);
  // A readable 0 after an unreadable file stops.
  orvtest::writeFile(f.d / "STOP.INP", "0\n");
  EXPECT_EQ(RDSTOP(f.fr), 0);
  EXPECT_EQ(f.protocol(),
            " STOP.INP is missing: the fit goes on\n"
            " STOP.INP holds no integer: the fit goes on\n");
}

// The note of values that are not finite: nothing while there are none, one
// line at the first evaluation that meets them, none after it; with the 4x4
// method the line names the cause and the remedy.
TEST(RunFrame, NonFiniteNoteOncePerRun) {
  for (int JWAY : {1, 2}) {
    Frame f;
    bool noted = false;
    noteNonFinite(0, JWAY, noted, f.fr.protocol);  // nothing happened yet
    EXPECT_FALSE(noted);
    noteNonFinite(3, JWAY, noted, f.fr.protocol);
    noteNonFinite(5, JWAY, noted, f.fr.protocol);
    noteNonFinite(1, JWAY, noted, f.fr.protocol, "angles");
    EXPECT_TRUE(noted);
    EXPECT_EQ(f.protocol(), JWAY == 1 ? " Reflectivity not finite at some energies: the 4x4 transfer matrices (JWAY=1) "
                                        "overflow for thick absorbing stacks; JWAY=2 does not\n"
                                      : " Reflectivity not finite at some energies\n");
  }
}

TEST(RunFrame, ElapsedTimeInHundredths) {
  using namespace std::chrono;
  const auto t0 = steady_clock::now();
  EXPECT_EQ(hundredthsBetween(t0, t0 + milliseconds(62500)), 6250);  // 1 min 2.5 s
  EXPECT_EQ(hundredthsBetween(t0, t0 + hours(1) + milliseconds(15)), 360001);
  EXPECT_EQ(hundredthsBetween(t0, t0 + hours(25)), 9000000);  // past a midnight
}

TEST(RunFrame, TimeReportIsAnEmptyLineAndAnI8Field) {
  Frame f;
  f.fr.start = std::chrono::steady_clock::now() - std::chrono::milliseconds(62500);
  timeReport(f.fr);
  const std::string p = f.protocol();
  ASSERT_EQ(p.size(), 1u + 28u + 8u + 1u);
  EXPECT_EQ(p.substr(0, 29), "\n     Time of calculations  =");
  const long t = std::stol(p.substr(29));
  EXPECT_GE(t, 6250);
  EXPECT_LT(t, 6250 + 1000);
}

}  // namespace

// A result file of an earlier run that cannot be written is found before any
// work; a file that is writable, or missing, is left exactly as it was.
TEST(RunFrame, ResultFilesAreCheckedWritableWithoutTouchingThem) {
  for (Program p : {Program::PellamSx, Program::Pellam, Program::GostrinSx, Program::Gostrin, Program::VarnelSx,
                    Program::Varnel, Program::TobrikGr, Program::TobrikSx, Program::Tobrik}) {
    bool layspc = false;
    for (const char* const* f = resultFilesOf(p); *f; ++f) layspc = layspc || std::string(*f) == "LAYSPC.RES";
    EXPECT_TRUE(layspc) << programName(p);

    TempDir d;
    CwdGuard cwd(d.path());
    orvtest::writeFile("LAYSPC.RES", "an earlier fit\n");
    checkResultFilesWritable(p);  // writable: nothing happens
    EXPECT_EQ(orvtest::readFile("LAYSPC.RES"), "an earlier fit\n");
    for (const char* const* f = resultFilesOf(p); *f; ++f)
      EXPECT_EQ(std::filesystem::exists(*f), std::string(*f) == "LAYSPC.RES") << *f;

    // A directory in its place cannot be written, even by the superuser.
    std::filesystem::remove("LAYSPC.RES");
    std::filesystem::create_directory("LAYSPC.RES");
    std::string m;
    try {
      checkResultFilesWritable(p);
    } catch (const OutputError& e) {
      m = e.what();
    }
    EXPECT_TRUE(orvtest::has(m, "'LAYSPC.RES'") && orvtest::has(m, "cannot be written") &&
                orvtest::has(m, programName(p)))
        << m;
  }
}

TEST(RunFrame, FinalMeritThatIsNotFiniteEndsTheRunAfterItsFiles) {
  for (float bad : {std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()}) {
    Frame f;
    checkFinalMerit(f.fr, 0.5f, "EPSSS");  // finite: nothing happens
    std::string m;
    try {
      checkFinalMerit(f.fr, bad, "EPSSS");
    } catch (const RunStop& e) {
      m = e.what();
    }
    EXPECT_TRUE(orvtest::has(m, " T: the final merit EPSSS = ") && orvtest::has(m, "is not finite") &&
                orvtest::has(m, "T.RES"))
        << m;
    const std::string p = orvtest::readFile(f.d / "T.RES");
    EXPECT_TRUE(orvtest::has(p, " the final merit EPSSS = ")) << p;
  }
}
