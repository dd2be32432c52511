// The input phases of the spectra programs, run on a small working
// directory: what they read, in which order they echo it, and the tables
// and grids they leave for the fit.
#include <gtest/gtest.h>

#include <string>

#include "engines/spectra/spectra_run.h"
#include "support/test_support.h"

using namespace orv;
using orvtest::CwdGuard;
using orvtest::TempDir;

namespace {

// Members are initialised in the order declared: the directory exists before the guard takes its
// path, and the constructor body copies the inputs in last. A test can therefore overwrite an
// input by bare name before it calls the first phase, without touching the shared data.
struct Fixture {
  TempDir dir;
  CwdGuard cwd{dir.path()};
  RunFrame fr;
  SpectraRun run;
  explicit Fixture(Program p) {
    orvtest::copyTree(orvtest::dataDir() / "spectra", dir.path());
    fr.id = p;
    fr.program = programName(p);
  }
  std::string protocol() {
    // Closing the stream flushes what is still buffered, so the file is complete when read. Call
    // this after the phases, since they write their echo to the same stream.
    fr.protocol.close();
    return orvtest::readFile(fr.program + ".RES");
  }
};

// Each search starts one character after the start of the previous match. Neighbouring parts may
// thus share characters, such as the newline that ends one and begins the next, while a part
// listed twice needs two occurrences.
void inOrder(const std::string& p, std::initializer_list<const char*> parts) {
  size_t at = 0;
  for (const char* l : parts) {
    const size_t found = p.find(l, at);
    // A failed ASSERT returns from this helper only; the calling test goes on with its own checks.
    ASSERT_NE(found, std::string::npos) << "missing or out of order: \"" << l << "\"\n" << p;
    at = found + 1;
  }
}

TEST(SpectraRunInputs, SimplexProgramEchoesItsInputsInOrder) {
  Fixture f(Program::GostrinSx);
  // The two phases run in this order on the same frame and run state, and the protocol is read
  // only after both.
  readRunInputs(f.fr, f.run);
  readModelAndSpectra(f.fr, f.run);
  const std::string p = f.protocol();
  inOrder(p, {" data from Tconst.INI\n", " ALFA= 8.21\n", "XEMAX 10\n", " DENOM 3\n", "mg   0.50000\n",
              "\n CLEB2\n 1 0.6666666666666", "\n 0.3333333333333", "\n\n coeff.for transform of mm/s to kev AT=ER/c = \n 4.80",
              "   *10-11 keV/(mm/s)\n\n", "  ERES(keV),LYAMBDA(A)= 14.4125 0.8602",
              "  SIGMA0 ", "  A**2\n  HF ", "  mean decay time  141.", "*10-9 s\n\n",
              " Calcul.INP                      \n", " OPEN FILINP=  Calcul.INP", " JFIT =   2\n",
              "  DS= 0.0195503421309873\n", "  number of experimental files 0\n",
              "  name of MODEL file:     film.inf", "  number of calc. relectivity spectra    2\n",
              "  Field distrinution function\n", "  IDIST,SWD= 0 0\n",
              " number of layers NNN =   2\n", " limits and number of repetitions   1  1  1\n",
              "    1  100.0000   -14.850   0.687      0.000     0.000     0.000     1     1     0\n",
              "    1    1.00000  0.00000", "    now spc.parameters from Layspc.INF", " S(K)-ratio of partial spectra areas",
              "  4   33.00000", "    Bhf(T)", "    GRd(mm/s)", " 15    0.00000", "    A_eta\n",
              " IMM,XXM(1),XXM(IMM)= 256 -10 10\n"});
  // Some of these belong to the other program's echo: the stepwise test below expects GE*AT and
  // N,HKS(N)=, and in turn finds no CLEB2 or layer count.
  for (const char* absent : {"now INORM", " HKMAX=", "number of multiplets", "now IBHF", "N,HKS(N)=", "SHsav",
                             "    BE\n", "GE*AT"})
    EXPECT_EQ(p.find(absent), std::string::npos) << absent;

  EXPECT_EQ(f.run.ang.NSPC, 2);
  EXPECT_FLOAT_EQ(f.run.tab.YV(3, 10), 3.0f);
  EXPECT_FLOAT_EQ(f.run.tab.YVV(3, 11), 4.0f);
  EXPECT_FLOAT_EQ(f.run.tab.YVS(3, 11), 4.0f);
  EXPECT_FLOAT_EQ(f.run.tab.YV(3, 12), 0.0f);
  EXPECT_FLOAT_EQ(f.run.tab.YVV(4, 1), 33.0f);
  // UT is in radians: 0.004 is the second angle, written to OLD_ANG.RES as 4.0000 mrad.
  EXPECT_DOUBLE_EQ(f.run.model.UT(2), 0.004);
  EXPECT_EQ(f.run.spc.IMM, 256);
  EXPECT_EQ(orvtest::readFile("OLD_ANG.RES"), "    3.0000\n    4.0000\n");
}

TEST(SpectraRunInputs, StepwiseProgramEchoAndCheckModeWithoutMeasuredSpectra) {
  Fixture f(Program::Gostrin);
  readRunInputs(f.fr, f.run);
  // The copied inputs name no experimental files, and the first phase alone already settles check
  // mode from that.
  EXPECT_EQ(f.run.calc.ITEST, 1);
  readModelAndSpectra(f.fr, f.run);
  const std::string p = f.protocol();
  inOrder(p, {" data from Tconst.INI\n", "mg  -0.50000\n", "  mean decay time  141.",
              "  GE*AT -full width in eV *10-9 4.6", "\n\n", "  Field distrinution function\n",
              "    1    1.00000  0.00000", "  N,HKS(N)= 1 1\n  N,HKS(N)= 2 0\n", "    now spc.parameters"});
  for (const char* absent : {"CLEB2", "number of layers NNN", "limits and number of repetitions", "SHsav"})
    EXPECT_EQ(p.find(absent), std::string::npos) << absent;
  // The stepwise program keeps no trial table.
  EXPECT_FLOAT_EQ(f.run.tab.YV(3, 10), 3.0f);
  EXPECT_FLOAT_EQ(f.run.tab.YVV(3, 10), 0.0f);
}

TEST(SpectraRunInputs, MeasuredSpectraKeepTheStepwiseProgramFitting) {
  Fixture f(Program::Gostrin);
  // The count and the name must be in place before readRunInputs, which sets both ITEST and NSPC.
  // One measured file gives NSPC = 1, where the unchanged inputs give 2.
  orvtest::writeFile("FIL_exp.INP", "1\nm.dat\n");
  orvtest::writeFile("m.dat", "-1 10\n0 5\n1 10\n");
  readRunInputs(f.fr, f.run);
  EXPECT_EQ(f.run.calc.ITEST, 0);
  EXPECT_EQ(f.run.ang.NSPC, 1);
  readModelAndSpectra(f.fr, f.run);
  // The three lines of m.dat give three points, checked once the second phase has run.
  EXPECT_EQ(f.run.exp.NPT(1), 3);
}

}  // namespace
