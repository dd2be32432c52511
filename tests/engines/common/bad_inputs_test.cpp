// Damaged inputs met by the nine programs alike, through the readers and
// drivers they share: each case damages one input of a small working
// directory (tests/data/<family>, prepared so that every program fits one
// parameter against measured data), runs the program, and checks its status,
// the key words of its message and which result files exist afterwards.
// A refusal leaves no result file; a fit that meets no finite merit, and a
// calculation whose computed curve is not finite, write their results and
// then end non-zero.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <sstream>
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
        // An energy step that follows the lines of 57Fe (the fixture's 0.5
        // mm/s is warned of); IMMR 41 of Calcul.INP keeps the runs as cheap.
        orvtest::setLine(dir / "Refl.INP", REFL_ESTEPI, "0.19      EstepI");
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

// Every decimal point of the data lines of a measured file (after its count
// line) made a decimal comma, as a spreadsheet of a German locale exports it.
void decimalCommas(const fs::path& p, bool countLine) {
  std::vector<std::string> l = orvtest::readLines(p);
  for (size_t i = countLine ? 1 : 0; i < l.size(); ++i) std::replace(l[i].begin(), l[i].end(), '.', ',');
  orvtest::writeLines(p, l);
}

// The model file of the working directory (FILEM.INP, line 1).
fs::path modelFile(const Work& w) {
  std::string name = orvtest::readLines(w / "FILEM.INP")[0];
  return w / name.substr(0, name.find(' '));
}

// Value `field` (from 1) of line `line` of file p replaced by `text`; the
// values of the line are then separated by single blanks.
void setValue(const fs::path& p, int line, int field, const std::string& text) {
  std::vector<std::string> l = orvtest::readLines(p);
  std::string out, word;
  int n = 0;
  for (size_t i = 0; i <= l[line - 1].size(); ++i) {
    const char c = i < l[line - 1].size() ? l[line - 1][i] : ' ';
    if (c != ' ' && c != '\t') {
      word += c;
      continue;
    }
    if (word.empty()) continue;
    out += (out.empty() ? "" : " ") + (++n == field ? text : word);
    word.clear();
  }
  l[line - 1] = out;
  orvtest::writeLines(p, l);
}

struct Case {
  const char* name;
  std::vector<std::string> programs;
  std::function<void(const Work&)> damage;
  std::vector<std::string> says;  // key words of the message
  std::vector<std::string> saysNot = {};
};

// The first field of a result file that is a number but not a finite one
// ("nan", "-inf"); "" when there is none.
std::string nonFiniteField(const std::string& text) {
  std::istringstream in(text);
  for (std::string t; in >> t;) {
    char* end = nullptr;
    const double v = std::strtod(t.c_str(), &end);
    if (end != t.c_str() && *end == 0 && !std::isfinite(v)) return t;
  }
  return "";
}

enum class End {
  Refused,  // status 1 before any work: no result file
  Warned,   // status 0 with the results
  Failed,   // status 1 once the results are written
};

// Runs the case in each of its programs: a refusal ends with status 1 and
// leaves no result file; a warning is on the console and in the protocol,
// and the run ends with status 0 and its results, every number in them
// finite; a failure is on the console and in the protocol, and the run ends
// with status 1 and its results, every number in them finite.
void expectEnd(const Case& c, End end) {
  const bool refused = end == End::Refused;
  for (const std::string& program : c.programs) {
    SCOPED_TRACE(std::string(c.name) + " " + program);
    Work w(program);
    c.damage(w);
    const RunResult r = w.run();
    EXPECT_EQ(r.status, end == End::Warned ? 0 : 1) << r.output;
    const std::string prot = refused ? std::string() : w.protocol();
    for (const std::string& part : c.says) {
      EXPECT_TRUE(has(r.output, part)) << part << "\n" << r.output;
      if (!refused) {
        EXPECT_TRUE(has(prot, part)) << part;
      }
    }
    for (const std::string& part : c.saysNot) EXPECT_FALSE(has(r.output, part)) << part << "\n" << r.output;
    if (!refused) {
      EXPECT_TRUE(fs::exists(w / "LAYSPC.RES"));
      for (const std::string& f : resultFiles(w.family))
        if (fs::exists(w / f)) { EXPECT_EQ(nonFiniteField(orvtest::readFile(w / f)), "") << f; }
      continue;
    }
    for (const std::string& f : resultFiles(w.family)) EXPECT_FALSE(fs::exists(w / f)) << f;
  }
}

void expectRefused(const Case& c) { expectEnd(c, End::Refused); }
void expectWarned(const Case& c) { expectEnd(c, End::Warned); }
void expectFailed(const Case& c) { expectEnd(c, End::Failed); }

// An input that takes no part in a result: `program` run once per value of
// `values`, each set by `set`, ends with status 0 and writes `file` byte for
// byte the same every time.
void expectSameFile(const std::string& program, const std::string& file, std::initializer_list<const char*> values,
                    const std::function<void(const Work&, const char*)>& set) {
  std::string first;
  for (const char* value : values) {
    SCOPED_TRACE(program + " " + value);
    Work w(program);
    set(w, value);
    const RunResult r = w.run();
    ASSERT_EQ(r.status, 0) << r.output;
    const std::string text = orvtest::readFile(w / file);
    ASSERT_FALSE(text.empty()) << file;
    if (first.empty()) first = text;
    EXPECT_EQ(text, first) << file;
  }
}

}  // namespace

// The prepared directories themselves are sound: every program fits in them,
// and none of their inputs gives a warning.
TEST(BadInputs, ThePreparedDirectoriesRun) {
  for (const std::string& program : ALL) {
    Work w(program);
    const RunResult r = w.run();
    EXPECT_EQ(r.status, 0) << program << "\n" << r.output;
    EXPECT_TRUE(fs::exists(w / "LAYSPC.RES")) << program;
    EXPECT_FALSE(has(r.output, "warning")) << program << "\n" << r.output;
  }
}

// A measured file written with decimal commas throughout is refused before
// any work with one message (not a warning per line): the file, its first
// such line and its text, and that numbers need a decimal point.
TEST(BadInputs, MeasuredFilesWrittenWithDecimalCommas) {
  const std::string perLine = "is read as two values";
  const Case cases[] = {
      {"NuclearCurve", {"PellamSx", "Pellam"},
       [](const Work& w) { decimalCommas(w / "nucl.dat", true); },
       {"'nucl.dat', line 2", "21 of the 21 data lines hold a decimal comma", "'1,0000 53,475962'",
        "decimal point"},
       {perLine}},
      {"PromptCurve", {"PellamSx"},
       [](const Work& w) { decimalCommas(w / "xray.dat", true); },
       {"'xray.dat', line 2", "data lines hold a decimal comma", "decimal point"},
       {perLine}},
      {"Spectrum", {"GostrinSx", "Gostrin"},
       [](const Work& w) { decimalCommas(w / "m2.dat", false); },
       {"'m2.dat', line 1", "data lines hold a decimal comma", "decimal point"},
       {perLine}},
      {"CemsCounts", {"VarnelSx", "Varnel"},
       [](const Work& w) { decimalCommas(w / "cems_fe.dat", false); },
       {"'cems_fe.dat', line 1", "256 of the 256 data lines hold a decimal comma", "'    198825,8'",
        "decimal point"},
       {perLine}},
      {"XrayCurve", {"TobrikGr", "TobrikSx", "Tobrik"},
       [](const Work& w) { decimalCommas(w / "curve.dat", true); },
       {"'curve.dat', line 2", "36 of the 36 data lines hold a decimal comma", "'2,240 70577,0'", "decimal point"},
       {perLine}},
      // Fewer than half of the lines: the warning per line, and the line
      // with a value too many is refused as before.
      {"XrayCurveWithOneCommaLine", {"Tobrik"},
       [](const Work& w) { orvtest::setLine(w / "curve.dat", 3, "2,490 76637.1"); },
       {perLine, "'curve.dat', line 3: the line '2,490 76637.1' holds 3 numbers (a point needs 2), the file's other "
        "lines 2: a decimal comma? A comma separates values"}},
  };
  for (const Case& c : cases) expectRefused(c);
}

// The line `line` of a measured file cut to its first number, with the
// blanks that stood before it.
void firstNumberOnly(const fs::path& p, int line) {
  std::vector<std::string> l = orvtest::readLines(p);
  std::string& t = l[static_cast<size_t>(line - 1)];
  t = t.substr(0, t.find_first_of(" \t", t.find_first_not_of(" \t")));
  orvtest::writeLines(p, l);
}

// A point line that holds its abscissa without its count is refused with the
// file, the line, what the line holds and what a point needs, as the window
// says it, instead of taking the count from the next line (which shifted
// every later point by one number); at the end of a spectrum as well.
TEST(BadInputs, PointLinesWithoutTheirCount) {
  const std::string says = " holds 1 number (a point needs 2)";
  const Case cases[] = {
      {"NuclearCurve", {"PellamSx", "Pellam"}, [](const Work& w) { firstNumberOnly(w / "nucl.dat", 4); },
       {"'nucl.dat', line 4: the line '1.5000'" + says}},
      {"PromptCurve", {"PellamSx"}, [](const Work& w) { firstNumberOnly(w / "xray.dat", 22); },
       {"'xray.dat', line 22: the line '6.0000'" + says}},
      {"Spectrum", {"GostrinSx", "Gostrin"}, [](const Work& w) { firstNumberOnly(w / "m1.dat", 3); },
       {"'m1.dat', line 3: the line '   -9.8436'" + says}},
      {"LastLineOfASpectrum", {"GostrinSx"}, [](const Work& w) { firstNumberOnly(w / "m2.dat", 205); },
       {"'m2.dat', line 205: the line '    9.9413'" + says}},
      {"XrayCurve", {"TobrikGr", "TobrikSx", "Tobrik"}, [](const Work& w) { firstNumberOnly(w / "curve.dat", 2); },
       {"'curve.dat', line 2: the line '2.240'" + says}},
  };
  for (const Case& c : cases) expectRefused(c);
}

// The line `line` of a measured file with a number after its point.
void numberAfterPoint(const fs::path& p, int line) {
  std::vector<std::string> l = orvtest::readLines(p);
  l[static_cast<size_t>(line - 1)] += " 7";
  orvtest::writeLines(p, l);
}

// A point line that holds a number more than the file's other lines (a count
// split by a blank, a stray number) is refused as one without its count is:
// the file, the line, what the line holds and what a point needs; then how to
// write it (a comma split a number: a decimal comma, above).
TEST(BadInputs, PointLinesWithANumberTooMany) {
  const std::string says = "' holds 3 numbers (a point needs 2), the file's other lines 2: write it as the other "
                           "lines; a comment after a point's numbers starts with a word";
  const Case cases[] = {
      {"NuclearCurve", {"PellamSx", "Pellam"}, [](const Work& w) { numberAfterPoint(w / "nucl.dat", 4); },
       {"'nucl.dat', line 4: the line '1.5000 ", " 7" + says}, {"decimal comma"}},
      {"PromptCurve", {"PellamSx"}, [](const Work& w) { numberAfterPoint(w / "xray.dat", 22); },
       {"'xray.dat', line 22: the line '6.0000 ", " 7" + says}, {"decimal comma"}},
      {"Spectrum", {"GostrinSx", "Gostrin"}, [](const Work& w) { numberAfterPoint(w / "m1.dat", 3); },
       {"'m1.dat', line 3: the line '   -9.8436 ", " 7" + says}, {"decimal comma"}},
      {"XrayCurve", {"TobrikGr", "TobrikSx", "Tobrik"}, [](const Work& w) { numberAfterPoint(w / "curve.dat", 2); },
       {"'curve.dat', line 2: the line '2.240 ", " 7" + says}, {"decimal comma"}},
  };
  for (const Case& c : cases) expectRefused(c);
}

// A value that its field cannot hold (beyond the single-precision range
// where the value is kept in single precision, beyond the range of an
// integer) ends the run at once, naming the file, the line and the value,
// before any result file is written: the model's layer values (which the
// single-precision parameter table takes over), the source-line width GSR
// of the calculation options, a single-precision option, an integer.
TEST(BadInputs, ValuesBeyondTheRangeOfTheirFields) {
  const std::string single = "is beyond the range of a single-precision number";
  const Case cases[] = {
      {"LayerWidthOf1e39", ALL, [](const Work& w) { setValue(modelFile(w), THREE_LAYERS.layer(1), 7, "1e39"); },
       {".inf', line 12", "'1e39'", single, "reading a layer line"}},
      {"ThicknessOfMinus1e308", ALL,
       [](const Work& w) { setValue(modelFile(w), THREE_LAYERS.layer(2), 2, "-1e308"); },
       {".inf', line 13", "'-1e308'", single}},
      {"ThicknessOf1.797e308", {"PellamSx", "Pellam"},
       [](const Work& w) { setValue(modelFile(w), THREE_LAYERS.layer(2), 2, "1.797e308"); },
       {"'film.inf', line 13", "'1.797e308'", single}},
      {"InterfaceParameterOf3.5e38", {"GostrinSx", "VarnelSx", "TobrikGr"},
       [](const Work& w) { setValue(modelFile(w), THREE_LAYERS.layer(1), 5, "3.5e38"); },
       {".inf', line 12", "'3.5e38'", single}},
      {"SourceLineWidthOf1e308", ALL, [](const Work& w) { setValue(w / "Calcul.INP", 5, 1, "1e308"); },
       {"'Calcul.INP', line 5", "'1e308'", single, "GSR"}},
      {"RegularisationWidthOfMinus1e39", ALL,
       [](const Work& w) { setValue(w / "Calcul.INP", CALCUL_SIG, 1, "-1e39"); },
       {"'Calcul.INP', line 10", "'-1e39'", single}},
      {"SublayerCountOfMinus2147483649", ALL,
       [](const Work& w) { setValue(modelFile(w), THREE_LAYERS.layer(1), 10, "-2147483649"); },
       {".inf', line 12", "'-2147483649' is beyond the range of an integer"}},
  };
  for (const Case& c : cases) expectRefused(c);
}

// Values that no isotope and no grid can have, and messages that name the
// file whose values a check of another file used.
TEST(BadInputs, ImpossibleConstantsAndGridsNamedWithTheirFiles) {
  const std::vector<std::string> resonant = {"PellamSx", "Pellam", "GostrinSx", "Gostrin", "VarnelSx", "Varnel"};
  const Case cases[] = {
      {"NuclearGridFrom0", {"PellamSx", "Pellam"},
       [](const Work& w) { orvtest::setLine(w / "Refl.INP", REFL_USTEP - 1, "0.0       UT0"); },
       {"'Refl.INP', line 18", "UT0 = 0 mrad", "must be positive"}},
      {"NuclearGridFromANegativeAngle", {"PellamSx"},
       [](const Work& w) { orvtest::setLine(w / "Refl.INP", REFL_USTEP - 1, "-0.5      UT0"); },
       {"'Refl.INP', line 18", "UT0 = -0.5 mrad", "must be positive"}},
      {"NegativeCouplingCoefficient", resonant,
       [](const Work& w) { orvtest::setLine(w / "Tconst.INI", TCONST_DENOM + 1, "-3.0  2.0  1.0"); },
       {"'Tconst.INI', line 18", "coupling coefficient -3", "is -1", "between 0 and 100"}},
      {"HugeCouplingCoefficient", {"PellamSx", "Gostrin", "VarnelSx"},
       [](const Work& w) { orvtest::setLine(w / "Tconst.INI", TCONST_DENOM + 2, "1.0  2.0  1e308"); },
       {"'Tconst.INI', line 19", "coupling coefficient 1e+308", "between 0 and 100"}},
      {"DenomOf0", {"Pellam", "GostrinSx", "Varnel"},
       [](const Work& w) { orvtest::setLine(w / "Tconst.INI", TCONST_DENOM, "0.0  DENOM"); },
       {"'Tconst.INI', line 17", "DENOM = 0", "must be positive"}},
      {"NegativeDenom", {"PellamSx", "Gostrin", "VarnelSx"},
       [](const Work& w) { orvtest::setLine(w / "Tconst.INI", TCONST_DENOM, "-3.0  DENOM"); },
       {"'Tconst.INI', line 17", "DENOM = -3", "must be positive"}},
      // The constants of the resonance itself, in the programs that read them.
      {"LineWidthOf0", resonant, [](const Work& w) { orvtest::setLine(w / "Tconst.INI", 10, "0.0  GAMMA0"); },
       {"'Tconst.INI', line 10", "GAMMA0 = 0 mm/s", "must be positive"}},
      {"NegativeConversionCoefficient", {"Pellam", "GostrinSx", "Varnel"},
       [](const Work& w) { orvtest::setLine(w / "Tconst.INI", 9, "-8.21  ALFA"); },
       {"'Tconst.INI', line 9", "ALFA = -8.21", "not negative"}},
      {"NegativeAtomsPerCubicAngstrom", {"PellamSx", "Gostrin", "VarnelSx"},
       [](const Work& w) { orvtest::setLine(w / "Tconst.INI", 11, "-0.08491  AMPF1"); },
       {"'Tconst.INI', line 11", "AMPF1 = -0.08491", "resonant atoms per A^3"}},
      {"LambMoessbauerFactorAbove1", resonant,
       [](const Work& w) { orvtest::setLine(w / "Tconst.INI", 12, "80  AMPF2 in percent"); },
       {"'Tconst.INI', line 12", "AMPF2 = 80", "Lamb-Moessbauer factor lies between 0 and 1"}},
      {"AbundanceAbove1", {"Pellam", "GostrinSx", "Varnel"},
       [](const Work& w) { orvtest::setLine(w / "Tconst.INI", 13, "95  AMPF3 in percent"); },
       {"'Tconst.INI', line 13", "AMPF3 = 95", "isotopic abundance lies between 0 and 1"}},
      {"NegativePhotonEnergy", ALL,
       [](const Work& w) { orvtest::setLine(w / "Tconst.INI", 2, "-14.4125  ERES"); },
       {"'Tconst.INI', line 2", "ERES = -14.4125 keV", "positive and at most 1000 keV"}},
      {"PhotonEnergyInEv", ALL,
       [](const Work& w) { orvtest::setLine(w / "Tconst.INI", 2, "14412.5  ERES"); },
       {"'Tconst.INI', line 2", "ERES = 14412.5 keV", "at most 1000 keV"}},
      // A duplicated line shifts the integration range of Refl.INP, which
      // the count of Calcul.INP is checked against: both files are named.
      {"DuplicatedLineOfTheReflectivityOptions", {"PellamSx", "Pellam"},
       [](const Work& w) { orvtest::insertLine(w / "Refl.INP", REFL_FJEPD, "1.0       FJEPD"); },
       {"'Refl.INP', line 28", "EminI = 1, EmaxI = -10, EstepI = 10 mm/s", "holds 1 point", "IMMR = 41",
        "'Calcul.INP', line 4"}},
      // A duplicated line 28: the grid from -10 to -10 in steps of 10 holds
      // -10 and 0, no integration over lines.
      {"EnergyGridOfTwoPoints", {"PellamSx", "Pellam"},
       [](const Work& w) { orvtest::insertLine(w / "Refl.INP", REFL_EMINI, "-10.0     EminI"); },
       {"'Refl.INP', line 28", "the energy grid EminI = -10, EmaxI = -10, EstepI = 10 mm/s (lines 28 to 30) holds 2 points",
        "needs at least 3"}},
      {"IntegrationOfOnePoint", {"PellamSx"},
       [](const Work& w) {
         orvtest::setLine(w / "Refl.INP", REFL_ESTEPI, "0.5  EstepI");
         orvtest::setLine(w / "Calcul.INP", CALCUL_IMMR, "1  IMMR");
       },
       {"'Calcul.INP', line 4", "IMMR = 1", "between 2 and 42", "EminI = -10, EmaxI = 10, EstepI = 0.5 mm/s",
        "'Refl.INP'"}},
      {"DistributionShorterThanJAV1", {"PellamSx", "Gostrin", "VarnelSx"},
       [](const Work& w) {
         orvtest::setLine(w / "Calcul.INP", CALCUL_IDIST, "3  IDIST");
         orvtest::setLine(w / "Calcul.INP", CALCUL_JAV1, "5  JAV1");
         orvtest::writeFile(w / "DISTR.inf", "-1 0.2\n0 0.6\n1 0.2\n");
       },
       {"'DISTR.inf', line 4", "JAV1 = 5 of 'Calcul.INP', line 7", "2*JAV1+1 = 11 points"}},
      {"CountsShorterThanJEXPC", {"VarnelSx", "Varnel"},
       [](const Work& w) { orvtest::keepLines(w / "cems_fe.dat", 500); },
       {"'cems_fe.dat', line 500", "holds 500 counts, but JEXPC = 512 channels (CEMS.INP, line 8)"}},
      // A model of the layer lines alone, without its kind on line 1.
      {"LayerOnlyModelWithoutItsKind", {"TobrikGr", "TobrikSx", "Tobrik"},
       [](const Work& w) {
         orvtest::keepLines(modelFile(w), 15);
         orvtest::setLine(modelFile(w), MODEL_JMODEL, "                     LAYSPC.INF");
       },
       {"'stack.inf', line 16", "the file ends where a further line is expected",
        "line 1 gives JMODEL = 0, a full model", "needs 2 in columns 1-2 of line 1"}},
      {"LayerOnlyModelInAProgramOfFullModels", {"PellamSx", "Gostrin", "VarnelSx"},
       [](const Work& w) {
         const int NNN = std::stoi(orvtest::readLines(modelFile(w))[MODEL_NNN - 1]);
         orvtest::keepLines(modelFile(w), 11 + NNN);
       },
       {"the file ends where", "this program reads a full model", "serves the X-ray programs only"}},
  };
  for (const Case& c : cases) expectRefused(c);
}

// Constants that pass their own range but whose derived values are not
// finite (an infinite wavelength, a line shape divided by an infinite or a
// zero width) are refused in every program that derives them, before any
// result file: the run ends with status 1 and a message naming Tconst.INI,
// the line, the constant as written and the derived value.
TEST(BadInputs, ConstantsWhoseDerivedValuesAreNotFinite) {
  const std::vector<std::string> resonant = {"PellamSx", "Pellam", "GostrinSx", "Gostrin", "VarnelSx", "Varnel"};
  const Case cases[] = {
      {"PhotonEnergyOf1e-320", ALL, [](const Work& w) { orvtest::setLine(w / "Tconst.INI", 2, "1e-320  ERES"); },
       {"input error in file 'Tconst.INI', line 2: ERES = 1e-320 keV gives the wavelength LYAMBDA = inf, which is "
        "not a finite number"}},
      {"PhotonEnergyOf1e-200", resonant, [](const Work& w) { orvtest::setLine(w / "Tconst.INI", 2, "1e-200  ERES"); },
       {"'Tconst.INI', line 2: ERES = 1e-200 keV", "the resonant cross-section SIGMA0 = inf"}},
      {"LineWidthOfTheLargestDouble", resonant,
       [](const Work& w) { orvtest::setLine(w / "Tconst.INI", 10, "1.7976931348623157e308  GAMMA0"); },
       {"input error in file 'Tconst.INI', line 10: GAMMA0 = 1.7976931348623157e308 mm/s gives the square of the "
        "half-width GAMMA0/2 = inf"}},
      {"ExcitedLevelSplittingOf0", resonant, [](const Work& w) { orvtest::setLine(w / "Tconst.INI", 6, "0  gE"); },
       {"'Tconst.INI', line 6: gE = 0 mm/s per tesla gives the reciprocal 1/gE = inf"}},
      {"LineWidthOf1e-320", resonant, [](const Work& w) { orvtest::setLine(w / "Tconst.INI", 10, "1e-320  GAMMA0"); },
       {"'Tconst.INI', line 10: GAMMA0 = 1e-320 mm/s gives the square of the half-width GAMMA0/2 = 0, which is not above "
        "0"}},
  };
  for (const Case& c : cases) expectRefused(c);
}

// Weights that no run can use are refused before any work, naming the file,
// the line and the value: a negative weight of the field distribution of
// DISTR.inf (used unnormalised, it takes the spectra out of the range of any
// intensity), and a weight power of the fit of scale and background whose
// weights 1/count^J on the measured counts go beyond the range of the numbers.
TEST(BadInputs, WeightsThatNoRunCanUse) {
  const std::vector<std::string> resonant = {"PellamSx", "Pellam", "GostrinSx", "Gostrin", "VarnelSx", "Varnel"};
  const Case cases[] = {
      {"NegativeDistributionWeight", resonant,
       [](const Work& w) {
         orvtest::setLine(w / "Calcul.INP", CALCUL_IDIST, "3  IDIST");
         orvtest::setLine(w / "Calcul.INP", CALCUL_JAV1, "1  JAV1");
         orvtest::writeFile(w / "DISTR.inf", "-1 0.5\n0 -3\n1 0.5\n");
       },
       {"'DISTR.inf', line 2", "the weight -3 of point 2 (position 0) is negative"}},
      {"CemsWeightPowerOf1000", {"VarnelSx", "Varnel"},
       [](const Work& w) { orvtest::setLine(w / "CEMS.INP", CEMS_JFITC, "1000  JFITC"); },
       {"'CEMS.INP', line 14", "JFITC = 1000: the weights 1/count^1000 of the fit of scale and background on "
        "'cems_fe.dat'", "go beyond the range of the numbers"}},
      {"CemsWeightPowerOf1e10", {"VarnelSx"},
       [](const Work& w) { orvtest::setLine(w / "CEMS.INP", CEMS_JFITC, "1e10  JFITC"); },
       {"'CEMS.INP', line 14", "JFITC = 1e+10:"}},
      {"CemsWeightPowerOf2To32", {"Varnel"},
       [](const Work& w) { orvtest::setLine(w / "CEMS.INP", CEMS_JFITC, "4294967296  JFITC"); },
       {"'CEMS.INP', line 14", "JFITC = 4.294967e+09:"}},
      // The other fit modes are weight powers below 10 only (10 and above
      // select the simplex fit): a power below 0 that leaves the weight of
      // the largest count alone, and one below 10 on a count 1e-35 of the
      // largest, whose weight 1e-35^-9.99 no number holds.
      {"DelayedWeightPowerOfMinus1000", {"PellamSx", "Pellam"},
       [](const Work& w) { orvtest::setLine(w / "Refl.INP", REFL_JFITD, "-1000  JFITD"); },
       {"'Refl.INP', line 21", "JFITD = -1000:", "'nucl.dat'", "leave a single point that counts"}},
      {"SpectraWeightPowerOfMinus1e10", {"GostrinSx", "Gostrin"},
       [](const Work& w) { orvtest::setLine(w / "Calcul.INP", CALCUL_JFIT, "-1e10  JFIT"); },
       {"'Calcul.INP', line 13", "JFIT = -1e+10:", "'m1.dat'"}},
      {"PromptWeightPowerOf9.99OnATinyCount", {"PellamSx"},
       [](const Work& w) {
         orvtest::setLine(w / "Refl.INP", REFL_JFITP, "9.99  JFITP");
         orvtest::setLine(w / "xray.dat", 3, "1.2500 1e-33");
       },
       {"'Refl.INP', line 12", "JFITP = 9.99:", "'xray.dat', whose smallest normalised count used in the comparison "
        "window is "}},
      {"XrayWeightPowerOf9.99OnATinyCount", {"TobrikGr", "TobrikSx", "Tobrik"},
       [](const Work& w) {
         orvtest::setLine(w / "Refl.INP", REFL_JFITP, "9.99  JFITP");
         orvtest::setLine(w / "curve.dat", 3, "2.490 1e-30");
       },
       {"'Refl.INP', line 12", "JFITP = 9.99:", "'curve.dat'"}},
  };
  for (const Case& c : cases) expectRefused(c);
}

// A calculation whose computed curve is not finite ends as a fit on a merit
// that is not finite does, measured data or none: once its result files are
// written, non-zero, naming the curve, its first point that is not finite and
// what sets the curve's scale (with measured data too, where the merit is not
// finite either: the curve says more); the files leave those points out, and
// the merit files and LAYSPC.RES leave out the merits that are not finite.
TEST(BadInputs, CurvesThatAreNotFiniteEndTheRun) {
  auto thickFilm = [](const Work& w) {
    orvtest::setLine(w / "Calcul.INP", CALCUL_JWAY, "1         JWAY");
    orvtest::setLine(w / "film.inf", 13,
                     "    2 5000.0000   -14.850   0.687      0.000     0.000     4.000     1     1     4");
  };
  const std::vector<std::string> notMerit = {"the final merit"};
  const Case cases[] = {
      {"SourceLineOf1e23WithoutMeasuredSpectra", {"GostrinSx", "Gostrin"},
       [](const Work& w) {
         orvtest::writeFile(w / "FIL_exp.INP", "0\n");
         setValue(w / "Calcul.INP", 5, 1, "1e23");
       },
       {"the computed curve of BUFFsp1.RES is not finite at ", " of its 1024 points, the first on line ",
        "the source-line half-width GSR = 1e+23 mm/s ('Calcul.INP', line 5)", "the model file 'film.inf'"}},
      {"SourceLineOf1e23WithMeasuredSpectra", {"GostrinSx", "Gostrin"},
       [](const Work& w) { setValue(w / "Calcul.INP", 5, 1, "1e23"); },
       {"the computed curve of BUFFsp1.RES is not finite at 256 of its 256 points, the first on line 1, at -10: ",
        "the scale and background fitted by JFIT = 2 ('Calcul.INP', line 13) to the measured spectra, the "
        "source-line half-width GSR = 1e+23 mm/s ('Calcul.INP', line 5)",
        "the model file 'film.inf'"},
       notMerit},
      {"ThickFilmWithoutMeasuredCurves", {"PellamSx", "Pellam"},
       [thickFilm](const Work& w) {
         orvtest::setLine(w / "Refl.INP", REFL_NSPCEX, "0         NSPCEX");
         orvtest::setLine(w / "Refl.INP", REFL_NSPCEN, "0         NSPCEN");
         thickFilm(w);
       },
       {"the computed curve of ", "is not finite at ", "JWAY = 1 ('Calcul.INP', line 1)", "'Refl.INP'"}},
      {"ThickFilmWithMeasuredCurves", {"PellamSx", "Pellam"}, thickFilm,
       {"the computed curve of ", "is not finite at ", "JWAY = 1 ('Calcul.INP', line 1)", "'Refl.INP'"}, notMerit},
  };
  for (const Case& c : cases) expectFailed(c);
}

// Densities whose normalisation single precision cannot hold give weights
// S(K) that are not numbers, or densities scaled to 0 or to infinity, and the
// run would compute a model that is not the one in the file: a density of
// 3e38 A^-3 over a layer of 100 A or more (its area overflows), two of 2e38 in
// one layer (its total does), weights in the ratio 1e37 that the areas follow
// with ISQ = 0, HKMAX = 3e38 that a density of 0.001 is scaled to. The six
// Moessbauer programs refuse such a model before any result file, naming the
// line, whatever ISQ is, with Jcalc = 0 and without measured spectra too.
TEST(BadInputs, DensitiesWhoseNormalisationOverflows) {
  // The line of the film's densities in the model file of each family.
  auto density = [](const Work& w, const char* value) {
    setValue(modelFile(w), w.family == Family::Nuclear ? 17 : w.family == Family::Spectra ? 15 : 18, 2, value);
  };
  auto isq0 = [](const Work& w) { setValue(modelFile(w), 7, 1, "0"); };
  auto jcalc0 = [](const Work& w) {
    std::vector<std::string> l = orvtest::readLines(w / "NEXT.INP");
    l[0] = "0";
    orvtest::writeLines(w / "NEXT.INP", l);
  };
  const std::string area =
      "the area of multiplet 1 (its density times the thickness, summed over the layers) is more than single "
      "precision holds (3.402823e+38), with the density 3e+38 of multiplet 1 in ";
  const std::string normalised = ": the weights S(K) and the normalisation of the densities are computed from it";
  auto hkmax = [&](const Work& w) {
    setValue(modelFile(w), 6, 1, "1");
    setValue(modelFile(w), 8, 1, "3e38");
    density(w, "1e-3");
  };
  const std::vector<std::string> MOESSBAUER = {"PellamSx", "Pellam", "GostrinSx", "Gostrin", "VarnelSx", "Varnel"};
  const Case cases[] = {
      {"AreaOfTheNuclearFilm", {"PellamSx", "Pellam"}, [&](const Work& w) { density(w, "3e38"); },
       {"input error in file 'film.inf', line 17: " + area + "layer 2 (180 A thick)" + normalised}},
      {"AreaOfTheSpectraFilm", {"GostrinSx", "Gostrin"}, [&](const Work& w) { density(w, "3e38"); },
       {"input error in file 'film.inf', line 15: " + area + "layer 1 (100 A thick)" + normalised}},
      {"AreaOfTheCemsFilm", {"VarnelSx", "Varnel"}, [&](const Work& w) { density(w, "3e38"); },
       {"input error in file 'film.inf', line 18: " + area + "layer 2 (200 A thick)" + normalised}},
      {"AreaWithTheDensitiesFromTheWeights", MOESSBAUER,
       [&](const Work& w) {
         isq0(w);
         density(w, "3e38");
       },
       {area}},
      {"AreaWithJcalc0", {"Pellam", "Gostrin", "Varnel"},
       [&](const Work& w) {
         density(w, "3e38");
         jcalc0(w);
       },
       {area}},
      {"AreaWithoutMeasuredSpectra", {"GostrinSx", "Gostrin"},
       [&](const Work& w) {
         density(w, "3e38");
         orvtest::writeFile(w / "FIL_exp.INP", "0\n");
       },
       {area}},
      {"TotalOfALayer", {"VarnelSx", "Varnel"},
       [](const Work& w) {
         setValue(w / "film.inf", 18, 2, "2e38");
         setValue(w / "film.inf", 18, 3, "2e38");
       },
       {"input error in file 'film.inf', line 18: the sum of the densities of layer 2 is more than single precision "
        "holds (3.402823e+38): its total density HKS and the normalisation of the densities are computed from it"}},
      {"WeightsInTheRatio1e37", {"VarnelSx", "Varnel"},
       [&](const Work& w) {
         isq0(w);
         setValue(w / "film.inf", 22, 2, "1e-37");
       },
       {"input error in file 'film.inf', line 22: with ISQ = 0 the areas follow the weights S(K), and the densities "
        "of multiplet 2, made 1/1e-37 times the area of multiplet 1, are not finite in single precision"}},
      // Scaled to HKMAX = 3e38 with INORM = 1: a film of 0.001 A^-3 that is
      // the densest layer becomes infinite; in the CEMS model a layer of
      // density 1 is the densest, and becomes 3e38, finite, but its area is
      // not.
      {"HkmaxOf3e38", {"PellamSx", "Pellam", "GostrinSx", "Gostrin"}, hkmax,
       {"input error in file 'film.inf', line 8: the densities of multiplet 1 scaled to HKMAX = 3e+38 (INORM = 1) "
        "are not finite in single precision"}},
      {"HkmaxOf3e38ForTheCemsFilm", {"VarnelSx", "Varnel"}, hkmax,
       {"input error in file 'film.inf', line 8: the densities scaled to HKMAX = 3e+38 (INORM = 1) sum to more than "
        "single precision holds"}},
  };
  for (const Case& c : cases) expectRefused(c);
}

// The X-ray programs take no multiplet density into their curves: a density
// of 3e38 leaves the computed curve as it was, byte for byte.
TEST(BadInputs, XrayCurvesTakeNoDensity) {
  for (const char* program : {"TobrikGr", "TobrikSx", "Tobrik"})
    expectSameFile(program, "PROMP2.res", {"1.00000", "3e38"},
                   [](const Work& w, const char* value) { setValue(w / "stack.inf", 18, 2, value); });
}

// The messages name only what is true: what sets the scale of a curve that is
// not finite names only inputs that take part in it (the CEMS yield has no
// reflectivity method, so no JWAY: no input read whole gives a yield that is
// not finite, and its message is checked on read inputs in
// cems_eval_test.cpp), and a line with a value too many
// suggests a decimal comma only where a comma split what could be one number
// (not after a number that has its point already, not on a line without a
// comma), and then the per-line warning says so too.
TEST(BadInputs, MessagesNameOnlyWhatIsTrue) {
  const std::string perLine = "is read as two values";
  const std::string decimalComma = "decimal comma";
  auto pointWithANumberTooMany = [](const Work& w) { orvtest::setLine(w / "nucl.dat", 4, "1.410,6560406 7"); };
  const Case refused[] = {
      {"CommaAfterAPointInAPoint", {"PellamSx", "Pellam"}, pointWithANumberTooMany,
       {"'nucl.dat', line 4: the line '1.410,6560406 7' holds 3 numbers (a point needs 2), the file's other lines 2: "
        "write it as the other lines"},
       {decimalComma, perLine}},
      {"CommaSplittingTheAngleOfAPoint", {"PellamSx"},
       [](const Work& w) { orvtest::setLine(w / "nucl.dat", 4, "1,410 65604"); },
       {"'nucl.dat', line 4: the line '1,410 65604' holds 3 numbers (a point needs 2), the file's other lines 2: a "
        "decimal comma? A comma separates values",
        "'1,410' " + perLine}},
      {"CountsLineWithAValueTooMany", {"VarnelSx", "Varnel"},
       [](const Work& w) { orvtest::setLine(w / "cems_fe.dat", 3, "    200580.4 7"); },
       {"'cems_fe.dat', line 3: the line '    200580.4 7' holds 2 values, the file's other lines 1: write it as the "
        "other lines"},
       {decimalComma, perLine}},
      {"CountsLineWithACommaAfterAPoint", {"VarnelSx"},
       [](const Work& w) { orvtest::setLine(w / "cems_fe.dat", 3, "    200580.4,7"); },
       {"'cems_fe.dat', line 3: the line '    200580.4,7' holds 2 values, the file's other lines 1: write it as the "
        "other lines"},
       {decimalComma, perLine}},
      {"CountsLineWithADecimalComma", {"Varnel"},
       [](const Work& w) { orvtest::setLine(w / "cems_fe.dat", 3, "    200580,4"); },
       {"'cems_fe.dat', line 3: the line '    200580,4' holds 2 values, the file's other lines 1: a decimal comma?",
        "'200580,4' " + perLine}},
  };
  for (const Case& c : refused) expectRefused(c);


  // The field distribution spreads the field of a multiplet with a field
  // width; without one it takes no part and is not named.
  auto spectraNotFinite = [](const Work& w, const char* dBhf) {
    orvtest::writeFile(w / "FIL_exp.INP", "0\n");
    setValue(w / "Calcul.INP", 5, 1, "1e23");
    orvtest::setLine(w / "Calcul.INP", CALCUL_JAV1, "5         JAV1");
    orvtest::setLine(w / "Calcul.INP", CALCUL_IDIST, "1         IDIST");
    setValue(modelFile(w), 21, 2, dBhf);
  };
  const std::string stack = "the model file 'film.inf', the isotope constants of Tconst.INI";
  const Case spread[] = {
      {"DistributionWithoutAFieldWidth", {"GostrinSx", "Gostrin"},
       [spectraNotFinite](const Work& w) { spectraNotFinite(w, "0.0000"); },
       {"is not finite at ", stack + " and JWAY = 2 ('Calcul.INP', line 1), at the glancing angles"},
       {"distribution"}},
      {"DistributionOfAFieldWidth", {"GostrinSx"}, [spectraNotFinite](const Work& w) { spectraNotFinite(w, "0.5000"); },
       {"is not finite at ", stack + ", JWAY = 2 ('Calcul.INP', line 1) and the field distribution IDIST = 1, JAV1 = 5 "
        "('Calcul.INP', lines 7 to 9), at the glancing angles"}},
  };
  for (const Case& c : spread) expectFailed(c);
}

// A field distribution takes no part where no multiplet has a field width:
// IDIST 0 and 1 give the same spectra, byte for byte.
TEST(BadInputs, DistributionWithoutAFieldWidthTakesNoPart) {
  expectSameFile("GostrinSx", "BUFFsp1.RES", {"0", "1"}, [](const Work& w, const char* idist) {
    orvtest::setLine(w / "Calcul.INP", CALCUL_JAV1, "5         JAV1");
    orvtest::setLine(w / "Calcul.INP", CALCUL_IDIST, std::string(idist) + "         IDIST");
  });
}

// JWAY takes no part in the CEMS yield: JWAY 1, 2 and 7 give the same theory
// file, byte for byte.
TEST(BadInputs, JwayTakesNoPartInTheCemsYield) {
  expectSameFile("VarnelSx", "VarnelSxt.res", {"1", "2", "7"}, [](const Work& w, const char* jway) {
    orvtest::setLine(w / "Calcul.INP", CALCUL_JWAY, std::string(jway) + "         JWAY");
  });
}

// Data layouts that pass but most likely are not what the user meant: a
// warning on the console and in the protocol, and the run goes on.
TEST(BadInputs, LayoutsThatLookWrongAreWarnedOf) {
  const Case cases[] = {
      // The counts file written as two columns, velocity and count.
      {"CemsCountsInTwoColumns", {"VarnelSx", "Varnel"},
       [](const Work& w) {
         std::vector<std::string> l = orvtest::readLines(w / "cems_fe.dat");
         for (size_t i = 0; i < l.size(); ++i) l[i] = std::to_string(-10.0 + 20.0 * i / l.size()) + " " + l[i];
         orvtest::writeLines(w / "cems_fe.dat", l);
       },
       {"warning: file 'cems_fe.dat' holds 1024 numbers", "at least twice the JEXPC = 512 counts that CEMS.INP, line 8 asks for"}},
      {"NuclearWindowFarBeyondTheData", {"PellamSx", "Pellam"},
       [](const Work& w) { orvtest::setLine(w / "Refl.INP", REFL_ACOMP2D, "30.0  ACOMP2D"); },
       {"warning: the comparison window ACOMP1D = 1 to ACOMP2D = 30 mrad (Refl.INP, lines 22 and 23)",
        "'nucl.dat' (measured from 1 to 6 mrad)", "more than half its width"}},
      {"SpectraWindowFarBeyondTheData", {"GostrinSx"},
       [](const Work& w) { orvtest::setLine(w / "Calcul.INP", 15, "60.0  XEXP2"); },
       {"warning: the comparison window XEXP1 = -8 to XEXP2 = 60 mm/s (Calcul.INP, lines 14 and 15)",
        "'m1.dat' (measured from -10 to 9.9413 mm/s)"}},
      {"CemsWindowFarBeyondTheData", {"Varnel"},
       [](const Work& w) { orvtest::setLine(w / "CEMS.INP", CEMS_E1LIM, "-60.0  E1lim"); },
       {"warning: the comparison window E1lim = -60 to E2lim = 9 mm/s (CEMS.INP, lines 12 and 13)",
        "'cems_fe.dat'"}},
      // Windows far around the data on both sides: the data cover less
      // than half of them.
      {"CemsWindowAroundTheData", {"VarnelSx", "Varnel"},
       [](const Work& w) {
         orvtest::setLine(w / "CEMS.INP", CEMS_E1LIM, "-90.0  E1lim");
         orvtest::setLine(w / "CEMS.INP", CEMS_E2LIM, "90.0  E2lim");
       },
       {"warning: the comparison window E1lim = -90 to E2lim = 90 mm/s (CEMS.INP, lines 12 and 13)",
        "'cems_fe.dat' (measured from -9.960938 to 10 mm/s) by more than half its width"}},
      {"SpectraWindowAroundTheData", {"GostrinSx", "Gostrin"},
       [](const Work& w) {
         orvtest::setLine(w / "Calcul.INP", 14, "-120.0  XEXP1");
         orvtest::setLine(w / "Calcul.INP", 15, "120.0  XEXP2");
       },
       {"warning: the comparison window XEXP1 = -120 to XEXP2 = 120 mm/s (Calcul.INP, lines 14 and 15)",
        "'m1.dat' (measured from -10 to 9.9413 mm/s)", "'m2.dat' (measured from -10 to 9.9413 mm/s)"}},
      {"NuclearWindowAroundTheData", {"PellamSx", "Pellam"},
       [](const Work& w) {
         orvtest::setLine(w / "Refl.INP", REFL_ACOMP1D, "-20.0  ACOMP1D");
         orvtest::setLine(w / "Refl.INP", REFL_ACOMP2D, "30.0  ACOMP2D");
       },
       {"warning: the comparison window ACOMP1D = -20 to ACOMP2D = 30 mrad (Refl.INP, lines 22 and 23)",
        "'nucl.dat' (measured from 1 to 6 mrad)"}},
      {"XrayWindowAroundTheData", {"TobrikGr", "TobrikSx", "Tobrik"},
       [](const Work& w) {
         orvtest::setLine(w / "Refl.INP", REFL_ACOMP1, "-20.0  ACOMP1");
         orvtest::setLine(w / "Refl.INP", REFL_ACOMP2, "30.0  ACOMP2");
       },
       {"warning: the comparison window ACOMP1 = -20 to ACOMP2 = 30 mrad (Refl.INP, lines 13 and 14)",
        "'curve.dat' (measured from 2.24 to 10.99 mrad)"}},
      // Angles in degrees against a window in mrad.
      {"XrayAnglesInDegrees", {"TobrikGr", "TobrikSx", "Tobrik"},
       [](const Work& w) {
         std::vector<std::string> l = orvtest::readLines(w / "curve.dat");
         for (size_t i = 1; i < l.size(); ++i) {
           const size_t blank = l[i].find(' ');
           l[i] = std::to_string(std::stod(l[i].substr(0, blank)) * 0.18 / 3.14159265) + l[i].substr(blank);
         }
         orvtest::writeLines(w / "curve.dat", l);
         orvtest::setLine(w / "Refl.INP", REFL_ACOMP1, "0.1  ACOMP1");
         orvtest::setLine(w / "Refl.INP", REFL_XRAY_UT0, "0.1  UT0");
       },
       {"warning: the comparison window ACOMP1 = 0.1 to ACOMP2 = 11.5 mrad (Refl.INP, lines 13 and 14)",
        "'curve.dat' (measured from 0.128", "are the file's values in mrad?"}},
  };
  for (const Case& c : cases) expectWarned(c);
}

// Inputs that pass but make the results mean less than they seem to: the
// theory extrapolated to measured points beyond the calculated angles, points
// a short count leaves unread, counts a fit leaves out, an energy grid too
// coarse for the resonance lines. One warning each, on the console and in the
// protocol, and the run ends with its results.
TEST(BadInputs, ResultsThatMeanLessAreWarnedOf) {
  const std::vector<std::string> nuclear = {"PellamSx", "Pellam"}, xray = {"TobrikGr", "TobrikSx", "Tobrik"};
  const Case cases[] = {
      // A grid of 12 angles, 1 to 3.75 mrad, under curves measured to 6.
      {"NuclearGridEndingBeforeTheData", nuclear,
       [](const Work& w) { orvtest::setLine(w / "Refl.INP", REFL_NSTEP, "12        Nstep"); },
       {"warning: 9 of the 21 measured points of 'nucl.dat' lie beyond the calculated angles 1 to 3.75 mrad "
        "(Refl.INP, lines 18 to 20), up to 2.25 mrad: the computed curve is extrapolated there",
        "warning: 9 of the 21 measured points of 'xray.dat' lie beyond"}},
      {"XrayGridEndingBeforeTheData", xray,
       [](const Work& w) { orvtest::setLine(w / "Refl.INP", REFL_XRAY_NSTEP, "25        Nstep"); },
       {"warning: 12 of the 36 measured points of 'curve.dat' lie beyond the calculated angles 2 to 8 mrad "
        "(Refl.INP, lines 7 to 9), up to 2.99 mrad"}},
      // A count line below the points the file holds.
      {"DelayedCountBelowThePoints", nuclear,
       [](const Work& w) { orvtest::setLine(w / "nucl.dat", 1, "18   points"); },
       {"warning: file 'nucl.dat' holds 21 points, but line 1 gives JEXPN = 18: the 3 points from line 20 on are "
        "not read"}},
      {"PromptCountBelowThePoints", nuclear,
       [](const Work& w) { orvtest::setLine(w / "xray.dat", 1, "20   points"); },
       {"warning: file 'xray.dat' holds 21 points, but line 1 gives JEXPX = 20: the point on line 22 is not read"}},
      {"XrayCountBelowThePoints", xray,
       [](const Work& w) { orvtest::setLine(w / "curve.dat", 1, "30"); },
       {"warning: file 'curve.dat' holds 36 points, but line 1 gives JEXP = 30: the 6 points from line 32 on are "
        "not read"}},
      // Counts of 0 or less in the window, as background-subtracted data hold.
      {"DelayedCountsOfZeroInAWeightedFit", nuclear,
       [](const Work& w) {
         orvtest::setLine(w / "nucl.dat", 4, "1.5000 0");
         orvtest::setLine(w / "nucl.dat", 5, "1.7500 -4.5");
       },
       {"warning: 2 of the 21 measured points in the comparison window of 'nucl.dat' have a count of 0 or less: "
        "the weighted fit of scale and background (JFITD = 1: weights 1/count^1) leaves them out"}},
      {"DelayedCountOfZeroInALogarithmicFit", {"Pellam"},
       [](const Work& w) {
         orvtest::setLine(w / "nucl.dat", 4, "1.5000 0");
         orvtest::setLine(w / "Refl.INP", REFL_JFITD, "0.0       JFITD");
       },
       {"warning: 1 of the 21 measured points in the comparison window of 'nucl.dat' has a count of 0 or less: "
        "the logarithmic fit of the scale (JFITD = 0) leaves it out"}},
      {"PromptCountsOfZeroInAWeightedFit", {"PellamSx"},
       [](const Work& w) { orvtest::setLine(w / "xray.dat", 3, "1.2500 0"); },
       {"warning: 1 of the 21 measured points in the comparison window of 'xray.dat' has a count of 0 or less: "
        "the weighted fit of scale and background (JFITP = 1: weights 1/count^1) leaves it out"}},
      {"SpectrumCountsOfZeroInAWeightedFit", {"GostrinSx", "Gostrin"},
       [](const Work& w) {
         orvtest::setLine(w / "m2.dat", 100, "   -0.3226    0.0");
         orvtest::setLine(w / "m2.dat", 101, "   -0.2248    -350.0");
       },
       {"warning: 2 of the 165 measured points in the comparison window of 'm2.dat' have a count of 0 or less: "
        "the weighted fit of scale and background (JFIT = 2: weights 1/count^2) leaves them out"},
       {"'m1.dat' have"}},
      {"XrayCountsOfZeroInAWeightedFit", xray,
       [](const Work& w) {
         orvtest::setLine(w / "curve.dat", 3, "2.490 0");
         orvtest::setLine(w / "curve.dat", 4, "2.740 -12");
       },
       {"warning: 2 of the 35 measured points in the comparison window of 'curve.dat' have a count of 0 or less: "
        "the weighted fit of scale and background (JFITP = 1: weights 1/count^1) leaves them out"}},
      // A duplicated line 29: the grid from -10 to 10 in steps of 10, four
      // energies (and IMMR 41 of Calcul.INP beyond them, as noted).
      {"EnergyGridCoarserThanTheLines", nuclear,
       [](const Work& w) { orvtest::insertLine(w / "Refl.INP", REFL_EMAXI, "10.0      EmaxI"); },
       {"warning: the energy grid EminI = -10, EmaxI = 10, EstepI = 10 mm/s (lines 28 to 30) of 'Refl.INP' steps "
        "by more than twice the natural line width GAMMA0 = 0.0971 mm/s of Tconst.INI: the delayed curve is "
        "integrated over 4 energies"}},
  };
  for (const Case& c : cases) expectWarned(c);
}

// A simplex program whose list names cells but which has no measured data
// compares nothing (every merit would be 0, whatever the steps): it fits
// nothing and says so, on the console and in the protocol, naming the data
// and the input that left them out; no start vertex is evaluated, and no
// warning that the steps were too small is given.
TEST(BadInputs, SimplexFitsWithoutMeasuredDataFitNothing) {
  const std::string rest = ": nothing to fit, the table as read is computed";
  const std::vector<std::string> notSaid = {"realization ITF", "no iteration ran", "larger steps"};
  const Case cases[] = {
      {"NoReflectivityCurve", {"PellamSx"},
       [](const Work& w) {
         orvtest::setLine(w / "Refl.INP", REFL_NSPCEX, "0         NSPCEX");
         orvtest::setLine(w / "Refl.INP", REFL_NSPCEN, "0         NSPCEN");
       },
       {" no measured curve (NSPCEX = 0 and NSPCEN = 0, 'Refl.INP', lines 2 and 4)" + rest}, notSaid},
      {"NoReflectivitySpectrum", {"GostrinSx"}, [](const Work& w) { orvtest::writeFile(w / "FIL_exp.INP", "0\n"); },
       {" no measured spectrum (NEXP = 0, FIL_exp.INP, line 1)" + rest}, notSaid},
      {"NoCemsSpectrum", {"VarnelSx"}, [](const Work& w) { orvtest::setLine(w / "CEMS.INP", CEMS_NSPCE, "0  NSPCE"); },
       {" no measured spectrum (NSPCE = 0, 'CEMS.INP', line 2)" + rest}, notSaid},
      {"NoXrayCurve", {"TobrikSx"},
       [](const Work& w) { orvtest::setLine(w / "Refl.INP", REFL_NSPCEX, "0         NSPCE"); },
       {" no measured curve (NSPCE = 0, 'Refl.INP', line 2)" + rest}, notSaid},
  };
  for (const Case& c : cases) expectWarned(c);
}

// A simplex fit of scale and background (fit mode 10 and above) uses every
// point, whatever its count: nothing is left out, nothing said.
TEST(BadInputs, CountsOfZeroInASimplexFitAreUsed) {
  for (const std::string program : {"PellamSx", "Tobrik"}) {
    Work w(program);
    if (w.family == Family::Nuclear) {
      orvtest::setLine(w / "nucl.dat", 4, "1.5000 0");
      orvtest::setLine(w / "Refl.INP", REFL_JFITD, "11.0      JFITD");
    } else {
      orvtest::setLine(w / "curve.dat", 3, "2.490 0");
      orvtest::setLine(w / "Refl.INP", REFL_JFITP, "12.0      JFITP");
    }
    const RunResult r = w.run();
    EXPECT_EQ(r.status, 0) << program << r.output;
    EXPECT_FALSE(has(r.output, "warning")) << program << r.output;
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
// to its limits, writes its result files, and ends non-zero naming the cause:
// the computed curve that is not finite and JWAY.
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
    EXPECT_TRUE(has(r.output, " " + program + ": the computed curve of ")) << r.output;
    EXPECT_TRUE(has(r.output, "is not finite at")) << r.output;
    EXPECT_TRUE(has(r.output, "JWAY = 1 ('Calcul.INP', line 1)")) << r.output;
    EXPECT_TRUE(has(w.protocol(), "is not finite at"));
    for (const char* f : {"LAYSPC.RES", "EL_mod.RES"}) EXPECT_TRUE(fs::exists(w / f)) << f;
    for (const std::string& f : resultFiles(w.family))
      if (fs::exists(w / f)) { EXPECT_EQ(nonFiniteField(orvtest::readFile(w / f)), "") << f; }
  }
}
