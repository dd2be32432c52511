// Damaged inputs met by the nine programs alike, through the readers and
// drivers they share: each case damages one input of a small working
// directory (tests/data/<family>, prepared so that every program fits one
// parameter against measured data), runs the program, and checks its status,
// the key words of its message and which result files exist afterwards.
// A refusal leaves no result file; a fit that meets no finite merit writes
// its results and then ends non-zero.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "support/input_lines.h"
#include "support/test_support.h"

using orvtest::has;
using orvtest::RunResult;
using namespace orvtest::lines;
namespace fs = std::filesystem;

namespace {

enum class Family { Nuclear, Spectra, Cems, Xray };

Family familyOf(const std::string& program) {
  if (program.rfind("Pellam", 0) == 0) return Family::Nuclear;
  if (program.rfind("Gostrin", 0) == 0) return Family::Spectra;
  if (program.rfind("Varnel", 0) == 0) return Family::Cems;
  return Family::Xray;
}

const std::vector<std::string> ALL = {"PellamSx", "Pellam",   "GostrinSx", "Gostrin", "VarnelSx",
                                      "Varnel",   "TobrikGr", "TobrikSx",  "Tobrik"};
const std::vector<std::string> STEPWISE = {"Pellam", "Gostrin", "Varnel", "Tobrik"};

// Every file a program of the family may write besides its protocol.
std::vector<std::string> resultFiles(Family f) {
  switch (f) {
    case Family::Nuclear:
      return {"PROMP2.res", "N_Refl.res", "RESULTI.res", "INT_Nucl.res", "INT_NuclAm.res", "EspcTest.res",
              "EL_mod.RES", "MODELN.RES", "LAYSPC.RES"};
    case Family::Spectra:
      return {"RESULT.res", "BUFFEN1.RES", "BUFFsp1.RES", "E_spcN.res", "EnerTest.res", "EnerTest_main.res",
              "EL_mod.RES", "MODELN.RES", "LAYSPC.RES", "ANGLE.RES"};
    case Family::Cems:
      return {"exper.res",  "Varnelt.res", "VarnelSxt.res", "CEMfit.res", "CEMorig.res",
              "EpsCEM.res", "EL_mod.RES",  "MODELN.RES",    "LAYSPC.RES"};
    case Family::Xray:
      return {"RELAY.res", "RELAY_N.res", "PROMP2.res", "RESULTI.res", "EL_mod.RES", "LAYSPC.RES"};
  }
  return {};
}

// A working directory of the program's family, measured data switched on and
// one parameter in NEXT.INP.
struct Work {
  orvtest::TempDir dir;
  std::string program;
  Family family;

  explicit Work(const std::string& p) : program(p), family(familyOf(p)) {
    switch (family) {
      case Family::Nuclear:
        orvtest::copyTree(orvtest::dataDir() / "pellamsx", dir.path());
        orvtest::setLine(dir / "Refl.INP", REFL_NSPCEX, "1         NSPCEX");
        orvtest::setLine(dir / "Refl.INP", REFL_NSPCEN, "1         NSPCEN");
        next("1\n2 1 1. 0 0 0.\n");
        break;
      case Family::Spectra:
        orvtest::copyTree(orvtest::dataDir() / "spectra", dir.path());
        orvtest::writeFile(dir / "FIL_exp.INP", "2\nm1.dat\nm2.dat\n");
        next("1\n4 1 1.0 0 0 0\n");
        break;
      case Family::Cems:
        orvtest::copyTree(orvtest::dataDir() / "cems", dir.path());
        next("1\n2 1 1.0 0 0 0\n");
        break;
      case Family::Xray:
        orvtest::copyTree(orvtest::dataDir() / "xray", dir.path());
        next(std::string(program == "TobrikGr" ? "3" : "1") + "\n2 1 1.0 0 0 0\n");
        break;
    }
  }
  fs::path operator/(const std::string& name) const { return dir / name; }
  void next(const std::string& sets) const { orvtest::writeFile(dir / "NEXT.INP", sets + "0 0 0 0 0 0\n"); }
  RunResult run() const { return orvtest::runEngine(program, dir.path()); }
  std::string protocol() const { return orvtest::readFile(dir / (program + ".RES")); }
  // The measured curve or spectrum the comparison reads first.
  fs::path measured() const {
    switch (family) {
      case Family::Nuclear: return dir / "nucl.dat";
      case Family::Spectra: return dir / "m1.dat";
      case Family::Cems: return dir / "cems_fe.dat";
      case Family::Xray: return dir / "curve.dat";
    }
    return {};
  }
};

// The lines of a measured curve file after its count line, reversed.
void reverseCurve(const fs::path& p, bool countLine) {
  std::vector<std::string> l = orvtest::readLines(p);
  std::reverse(l.begin() + (countLine ? 1 : 0), l.end());
  orvtest::writeLines(p, l);
}

struct Case {
  const char* name;
  std::vector<std::string> programs;
  std::function<void(const Work&)> damage;
  std::vector<std::string> says;  // key words of the message
};

void expectRefused(const Case& c) {
  for (const std::string& program : c.programs) {
    SCOPED_TRACE(std::string(c.name) + " " + program);
    Work w(program);
    c.damage(w);
    const RunResult r = w.run();
    EXPECT_EQ(r.status, 1) << r.output;
    for (const std::string& part : c.says) EXPECT_TRUE(has(r.output, part)) << part << "\n" << r.output;
    for (const std::string& f : resultFiles(w.family)) EXPECT_FALSE(fs::exists(w / f)) << f;
  }
}

}  // namespace

// The prepared directories themselves are sound: every program fits in them.
TEST(BadInputs, ThePreparedDirectoriesRun) {
  for (const std::string& program : ALL) {
    Work w(program);
    const RunResult r = w.run();
    EXPECT_EQ(r.status, 0) << program << "\n" << r.output;
    EXPECT_TRUE(fs::exists(w / "LAYSPC.RES")) << program;
  }
}

// Comparison windows that hold fewer than 3 measured points, whatever made
// them so, are refused at read time naming the option file, its lines and
// the limits, the measured file and its range.
TEST(BadInputs, WindowsOfFewerThanThreePoints) {
  const std::vector<std::string> nuclear = {"PellamSx", "Pellam"}, spectra = {"GostrinSx", "Gostrin"},
                                 cems = {"VarnelSx", "Varnel"}, xray = {"TobrikGr", "TobrikSx", "Tobrik"};
  const Case cases[] = {
      {"DelayedLimitsTheWrongWayRound", nuclear,
       [](const Work& w) {
         orvtest::setLine(w / "Refl.INP", REFL_ACOMP1D, "6.0  ACOMP1D");
         orvtest::setLine(w / "Refl.INP", REFL_ACOMP2D, "1.0  ACOMP2D");
       },
       {"Refl.INP', line 22", "ACOMP1D = 6 to ACOMP2D = 1 mrad", "line 23 for ACOMP2D", "holds 0 measured points",
        "'nucl.dat' (measured from 1 to 6 mrad)", "at least 3"}},
      {"PromptEndAtMinus1", nuclear,
       [](const Work& w) { orvtest::setLine(w / "Refl.INP", REFL_ACOMP2, "-1  ACOMP2"); },
       {"Refl.INP', line 13", "ACOMP2 = -1", "holds 0 measured points", "'xray.dat'"}},
      {"DelayedLimitsOffTheData", nuclear,
       [](const Work& w) {
         orvtest::setLine(w / "Refl.INP", REFL_ACOMP1D, "20  ACOMP1D");
         orvtest::setLine(w / "Refl.INP", REFL_ACOMP2D, "30  ACOMP2D");
       },
       {"Refl.INP', line 22", "ACOMP1D = 20", "holds 1 measured points"}},
      {"SpectraLimitsTheWrongWayRound", spectra,
       [](const Work& w) {
         orvtest::setLine(w / "Calcul.INP", 14, "8.0  XEXP1");
         orvtest::setLine(w / "Calcul.INP", 15, "-8.0  XEXP2");
       },
       {"Calcul.INP', line 14", "XEXP1 = 8 to XEXP2 = -8 mm/s", "line 15 for XEXP2", "holds 0 measured points",
        "'m1.dat' (measured from -10 to 9.9413 mm/s)"}},
      {"SpectraLimitsBeyondTheData", spectra,
       [](const Work& w) {
         orvtest::setLine(w / "Calcul.INP", 14, "20.0  XEXP1");
         orvtest::setLine(w / "Calcul.INP", 15, "30.0  XEXP2");
       },
       {"Calcul.INP', line 14", "XEXP1 = 20", "holds 1 measured points"}},
      {"CemsLimitsTheWrongWayRound", cems,
       [](const Work& w) {
         orvtest::setLine(w / "CEMS.INP", CEMS_E1LIM, "9.0  E1lim");
         orvtest::setLine(w / "CEMS.INP", CEMS_E2LIM, "-9.0  E2lim");
       },
       {"CEMS.INP', line 12", "E1lim = 9 to E2lim = -9 mm/s", "line 13 for E2lim",
        "holds 0 channels with a count above the lowest", "'cems_fe.dat'"}},
      {"XrayLimitsTheWrongWayRound", xray,
       [](const Work& w) {
         orvtest::setLine(w / "Refl.INP", REFL_ACOMP1, "8.0  ACOMP1");
         orvtest::setLine(w / "Refl.INP", REFL_ACOMP2, "4.0  ACOMP2");
       },
       {"Refl.INP', line 13", "ACOMP1 = 8 to ACOMP2 = 4 mrad", "holds 0 measured points", "'curve.dat'"}},
  };
  for (const Case& c : cases) expectRefused(c);
}

// Grids and angles that divide by zero, and measured data of one point, are
// refused at read time.
TEST(BadInputs, AnglesStepsAndCurvesOfOnePoint) {
  const Case cases[] = {
      {"SpectrumAtAnAngleOf0", {"GostrinSx", "Gostrin"},
       [](const Work& w) { orvtest::setLine(w / "FILEM.INP", FILEM_ANGLE1 + 1, "0.0"); },
       {"FILEM.INP', line 4", "glancing angle 2 = 0 mrad", "must be positive"}},
      {"SpectrumAtANegativeAngle", {"GostrinSx", "Gostrin"},
       [](const Work& w) { orvtest::setLine(w / "FILEM.INP", FILEM_ANGLE1, "-3.0"); },
       {"FILEM.INP', line 3", "glancing angle 1 = -3 mrad"}},
      {"NuclearGridStepOf0", {"PellamSx", "Pellam"},
       [](const Work& w) { orvtest::setLine(w / "Refl.INP", REFL_USTEP, "0  Ustep"); },
       {"Refl.INP', line 19", "Ustep = 0 mrad with Nstep = 21", "must rise"}},
      {"XrayGridStepBelow0", {"TobrikGr", "TobrikSx", "Tobrik"},
       [](const Work& w) { orvtest::setLine(w / "Refl.INP", REFL_XRAY_USTEP, "-0.25  Ustep"); },
       {"Refl.INP', line 8", "Ustep = -0.25", "must rise"}},
      {"NuclearCurveOfOnePoint", {"PellamSx", "Pellam"},
       [](const Work& w) { orvtest::writeFile(w / "nucl.dat", "1  point\n2.0  100\n"); },
       {"nucl.dat', line 1", "JEXPN = 1", "holds 1 point", "at least 2 points"}},
      {"SpectrumOfOnePoint", {"GostrinSx", "Gostrin"},
       [](const Work& w) { orvtest::writeFile(w / "m2.dat", "0.0  1000\n"); },
       {"m2.dat'", "holds 1 point", "at least 2 points"}},
      {"CemsSpectrumOfOneChannel", {"VarnelSx", "Varnel"},
       [](const Work& w) { orvtest::setLine(w / "CEMS.INP", CEMS_JEXPC, "1  JEXPC"); },
       {"CEMS.INP', line 8", "JEXPC = 1 channels", "between 2 and 1024"}},
      {"XrayCurveOfOnePoint", {"TobrikGr", "TobrikSx", "Tobrik"},
       [](const Work& w) { orvtest::writeFile(w / "curve.dat", "1  point\n5.0  100\n"); },
       {"curve.dat', line 1", "JEXP = 1", "holds 1 point"}},
  };
  for (const Case& c : cases) expectRefused(c);
}

// The stepwise programs read their list set by set during the fit, but a set
// that cannot be read is found when the run starts: no pass is made.
TEST(BadInputs, StepwiseListCheckedWholeAtTheStart) {
  const Case cases[] = {
      {"CellOutsideTheTable", STEPWISE,
       [](const Work& w) {
         std::string sets = orvtest::readLines(w / "NEXT.INP")[1];
         w.next("1\n" + sets + "\n98 1 1.0 0 0 0\n");
       },
       {"NEXT.INP', line 3", "in1 = 98", "outside the parameter table"}},
      {"TextInTheLastSet", STEPWISE,
       [](const Work& w) {
         std::string sets = orvtest::readLines(w / "NEXT.INP")[1];
         w.next("1\n" + sets + "\n" + sets + "\n2 x 1.0 0 0 0\n");
       },
       {"NEXT.INP', line 4", "'x' where an integer is expected"}},
      {"FileEndingInsideASet", STEPWISE,
       [](const Work& w) { orvtest::writeFile(w / "NEXT.INP", "1\n2 1 1.0 0 0 0\n2 1\n"); },
       {"NEXT.INP', line 3", "ends inside a parameter set"}},
  };
  for (const Case& c : cases) {
    expectRefused(c);
    for (const std::string& program : c.programs) {
      Work w(program);
      c.damage(w);
      w.run();
      EXPECT_FALSE(has(w.protocol(), " new parameter test")) << c.name << " " << program;
    }
  }
}

// A result file that exists and cannot be written (here a directory in its
// place, which even the superuser cannot write; a read-only file where the
// tests run as another user) is found before any work: no protocol, no
// result file, the earlier file left as it stands.
TEST(BadInputs, ResultFilesThatCannotBeWrittenAreFoundFirst) {
  for (const std::string& program : ALL) {
    SCOPED_TRACE(program);
    Work w(program);
    fs::create_directory(w / "LAYSPC.RES");
    const RunResult r = w.run();
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_TRUE(has(r.output, "the result file 'LAYSPC.RES' exists and cannot be written")) << r.output;
    EXPECT_FALSE(fs::exists(w / (program + ".RES")));
    for (const std::string& f : resultFiles(w.family)) {
      if (f != "LAYSPC.RES") {
        EXPECT_FALSE(fs::exists(w / f)) << f;
      }
    }
    EXPECT_TRUE(fs::is_directory(w / "LAYSPC.RES"));
  }
  if (::geteuid() == 0) return;  // the superuser writes read-only files
  for (const std::string& program : ALL) {
    Work w(program);
    orvtest::writeFile(w / "LAYSPC.RES", "an earlier fit\n");
    fs::permissions(w / "LAYSPC.RES", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const RunResult r = w.run();
    EXPECT_EQ(r.status, 1) << program << r.output;
    EXPECT_TRUE(has(r.output, "'LAYSPC.RES'")) << r.output;
    EXPECT_EQ(orvtest::readFile(w / "LAYSPC.RES"), "an earlier fit\n");
  }
}

// A curve or spectrum measured from high to low angles (velocities) is the
// one measured upwards: the run says it sorted the points and writes the
// same results, byte for byte, as with the file in rising order.
TEST(BadInputs, FallingCurvesAreSortedAndGiveTheSameResults) {
  for (const std::string program : {"PellamSx", "Pellam", "GostrinSx", "Gostrin", "TobrikGr", "TobrikSx", "Tobrik"}) {
    SCOPED_TRACE(program);
    Work rising(program), falling(program);
    reverseCurve(falling.measured(), rising.family != Family::Spectra);
    const RunResult a = rising.run(), b = falling.run();
    ASSERT_EQ(a.status, 0) << a.output;
    ASSERT_EQ(b.status, 0) << b.output;
    const std::string file = falling.measured().filename().string();
    const char* abscissa = falling.family == Family::Spectra ? "velocity" : "angle";
    const std::string line = " " + file + ": the points do not rise in " + abscissa + "; sorted by rising " + abscissa;
    EXPECT_TRUE(has(falling.protocol(), line + "\n")) << line;
    EXPECT_FALSE(has(rising.protocol(), line));
    for (const std::string& f : resultFiles(rising.family)) {
      if (!fs::exists(rising / f)) continue;
      EXPECT_EQ(orvtest::readFile(falling / f), orvtest::readFile(rising / f)) << f;
    }
  }
}

// A fit whose merits are never finite (the 4x4 transfer matrices of JWAY = 1
// overflow for a thick absorbing film) stops at its start instead of running
// to its limits, writes its result files, and ends non-zero naming the cause.
TEST(BadInputs, FitsWithoutAFiniteMeritEndNonZeroAfterTheirFiles) {
  for (const std::string program : {"PellamSx", "Pellam", "GostrinSx", "Gostrin"}) {
    SCOPED_TRACE(program);
    Work w(program);
    orvtest::setLine(w / "Calcul.INP", CALCUL_JWAY, "1         JWAY");
    if (w.family == Family::Nuclear)
      orvtest::setLine(w / "film.inf", 13,
                       "    2 5000.0000   -14.850   0.687      0.000     0.000     4.000     1     1     4");
    else
      orvtest::setLine(w / "film.inf", 12,
                       "    1 5000.0000   -14.850   0.687      0.000     0.000     0.000     1     1     0");
    const RunResult r = w.run();
    EXPECT_EQ(r.status, 1) << r.output;
    const bool simplex = program.back() == 'x';
    EXPECT_TRUE(has(r.output, simplex ? " AMOEBA: no vertex of the start simplex has a finite merit"
                                      : " neither the step nor the best table has a finite merit"))
        << r.output;
    EXPECT_TRUE(has(r.output, " " + program + ": the final merit ")) << r.output;
    EXPECT_TRUE(has(r.output, "is not finite")) << r.output;
    EXPECT_TRUE(has(w.protocol(), "is not finite"));
    for (const char* f : {"LAYSPC.RES", "EL_mod.RES"}) EXPECT_TRUE(fs::exists(w / f)) << f;
  }
}
