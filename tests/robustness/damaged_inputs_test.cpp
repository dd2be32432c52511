// Damaged inputs through whole programs: a byte-order mark, a decimal comma
// and the small limits, each a case of one program on a copy of its fast
// working directory (tests/data/robustness/<family>) with one file edited:
// the status, the words of the console message, and which result files
// exist afterwards.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/result_fields.h"
#include "support/test_support.h"

using orvtest::has;
namespace fs = std::filesystem;

namespace {

// One edit of a file of the working directory: the first `from` replaced by
// `to` (an empty `from`: `to` put before the whole text), or the file
// removed, made a directory, or its lines repeated to `to` lines.
enum class Change { Replace, Remove, Directory, Lines };
struct Edit {
  const char* file;
  std::string from;
  std::string to;
  Change change = Change::Replace;
};

struct Case {
  const char* name;
  const char* program;
  const char* family;
  std::vector<Edit> edits;
  int status;
  std::vector<std::string> console;  // words of the console output
  bool results;                      // LAYSPC.RES written
  std::vector<std::string> protocol = {};  // words of the protocol
};

// The case's name in the test's messages.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

void apply(const fs::path& dir, const Edit& e) {
  const fs::path p = dir / e.file;
  std::string text = orvtest::readFile(p);
  switch (e.change) {
    case Change::Remove:
      fs::remove(p);
      return;
    case Change::Directory:
      fs::remove(p);
      fs::create_directory(p);
      return;
    case Change::Lines: {
      const std::vector<std::string> lines = orvtest::readLines(p);
      text.clear();
      for (size_t i = 0; i < std::stoul(e.to); ++i) text += lines[i % lines.size()] + "\n";
      break;
    }
    case Change::Replace:
      if (e.from.empty()) {
        text = e.to + text;
      } else {
        const size_t at = text.find(e.from);
        ASSERT_NE(at, std::string::npos) << e.file << " lacks " << e.from;
        text.replace(at, e.from.size(), e.to);
      }
      break;
  }
  orvtest::writeFile(p, text);
}

const std::string BOM = "\xEF\xBB\xBF";
const std::string LONG_TOKEN(5000, '7');

class DamagedInput : public testing::TestWithParam<Case> {};

TEST_P(DamagedInput, EndsAsTheUserNeeds) {
  const Case& c = GetParam();
  orvtest::TempDir d;
  orvtest::copyTree(orvtest::dataDir() / "robustness" / c.family, d.path());
  for (const Edit& e : c.edits) apply(d.path(), e);
  const orvtest::RunResult r = orvtest::runEngine(c.program, d.path());
  EXPECT_EQ(r.status, c.status) << r.output;
  for (const auto& w : c.console) EXPECT_TRUE(has(r.output, w)) << "console lacks \"" << w << "\":\n" << r.output;
  EXPECT_EQ(fs::exists(d / "LAYSPC.RES"), c.results) << r.output;
  const std::string prot = fs::exists(d / (std::string(c.program) + ".RES"))
                               ? orvtest::readFile(d / (std::string(c.program) + ".RES"))
                               : std::string();
  for (const auto& w : c.protocol) EXPECT_TRUE(has(prot, w)) << "protocol lacks \"" << w << "\"";
  // Every message fits a console: no token is quoted whole.
  EXPECT_LT(r.output.size(), 4000u);
  // A run that ends well writes no value that is not finite.
  if (r.status == 0) {
    EXPECT_EQ(orvtest::badFieldIn(d.path(), std::string(c.program) + ".RES"), "");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Items, DamagedInput,
    testing::Values(
        // A byte-order mark at the start of any file changes nothing.
        Case{"MarkBeforeTheConstants", "PellamSx", "nuclear", {{"Tconst.INI", "", BOM}}, 0, {}, true},
        Case{"MarkBeforeTheModelName", "Gostrin", "spectra", {{"FILEM.INP", "", BOM}}, 0, {}, true},
        Case{"MarkBeforeTheCounts", "VarnelSx", "cems", {{"cems_fe.dat", "", BOM}}, 0, {}, true},
        Case{"MarkBeforeTheList", "TobrikGr", "xray", {{"NEXT.INP", "", BOM}}, 0, {}, true},
        // ... and the 0 behind it in the stop file still stops the fit,
        // which the console says, as it says any 0 found at the start.
        Case{"MarkBeforeAStop",
             "Varnel",
             "cems",
             {{"STOP.INP", "1", BOM + "0"}},
             0,
             {"STOP.INP held 0 when the fit started"},
             true,
             {"STOP.INP held 0 when the fit started"}},
        Case{"StopAtTheStart",
             "TobrikSx",
             "xray",
             {{"STOP.INP", "1", "0"}},
             0,
             {"STOP.INP held 0 when the fit started", "write 1"},
             true},

        // A decimal comma in an option is read as two values, with a
        // warning on the console and in the protocol.
        Case{"CommaInAnAngle",
             "GostrinSx",
             "spectra",
             {{"FILEM.INP", "2.5\n", "2,5\n"}},
             0,
             {"warning", "FILEM.INP", "line 3", "'2,5'", "comma"},
             true,
             {"warning: file 'FILEM.INP', line 3"}},
        Case{"CommaInAConstant",
             "Pellam",
             "nuclear",
             {{"Tconst.INI", "8.21 ", "8,21 "}},
             0,
             {"warning", "Tconst.INI", "line 9", "'8,21'"},
             true},
        // In a measured curve or spectrum the line with a value too many is
        // refused before any work.
        Case{"CommaInANuclearCurve",
             "PellamSx",
             "nuclear",
             {{"nucl.dat", "\n1.020 ", "\n1,020 "}},
             1,
             {"nucl.dat", "line 3", "decimal comma"},
             false},
        Case{"CommaInAnXrayCurve",
             "Tobrik",
             "xray",
             {{"xray.dat", "\n0.480 ", "\n0,480 "}},
             1,
             {"xray.dat", "decimal comma"},
             false},
        Case{"CommaInASpectrum",
             "Gostrin",
             "spectra",
             {{"spc_3.5mrad.dat", "-9.9609", "-9,9609"}},
             1,
             {"spc_3.5mrad.dat", "line 2", "decimal comma"},
             false},
        Case{"CommaInTheCounts",
             "Varnel",
             "cems",
             {{"cems_fe.dat", "200576.2", "200576,2"}},
             1,
             {"cems_fe.dat", "line 2", "decimal comma"},
             false},

        // Inputs that pass but make the results mean less: one warning each,
        // on the console and in the protocol, and the results written.
        Case{"CountOf170For176Points",
             "PellamSx",
             "nuclear",
             {{"nucl.dat", "176   points", "170   points"}},
             0,
             {"warning: file 'nucl.dat' holds 176 points, but line 1 gives JEXPN = 170: the 6 points from line 172 on "
              "are not read"},
             true,
             {"warning: file 'nucl.dat' holds 176 points"}},
        Case{"XrayGridOfHalfTheCurve",
             "TobrikSx",
             "xray",
             {{"Refl.INP", "98        Nstep", "49        Nstep"}},
             0,
             {"warning: 495 of the 976 measured points of 'xray.dat' lie beyond the calculated angles 0.5 to 10.1 mrad "
              "(Refl.INP, lines 7 to 9), up to 9.88 mrad"},
             true,
             {"warning: 495 of the 976 measured points"}},
        Case{"EnergyStepOf1",
             "Pellam",
             "nuclear",
             {{"Refl.INP", "0.19      EstepI", "1.0       EstepI"}},
             0,
             {"warning: the energy grid EminI = -6, EmaxI = 6, EstepI = 1 mm/s (lines 28 to 30) of 'Refl.INP'",
              "GAMMA0 = 0.0971 mm/s of Tconst.INI", "integrated over 14 energies"},
             true,
             {"warning: the energy grid EminI = -6"}},
        Case{"CemsWindowOf90OnDataOf10",
             "VarnelSx",
             "cems",
             {{"CEMS.INP", " -9.000000 ", " -90.0 "}, {"CEMS.INP", " 9.000000 ", " 90.0 "}},
             0,
             {"warning: the comparison window E1lim = -90 to E2lim = 90 mm/s (CEMS.INP, lines 12 and 13)"},
             true,
             {"warning: the comparison window E1lim = -90"}},

        // A value its field cannot hold ends the run at once; so do
        // constants no isotope has.
        Case{"ThicknessBeyondSinglePrecision",
             "Pellam",
             "nuclear",
             {{"fefilm.inf", "  200.0000", "  1.797e308"}},
             1,
             {"'fefilm.inf', line 13", "'1.797e308'", "beyond the range of a single-precision number"},
             false},
        Case{"LineWidthOf0",
             "GostrinSx",
             "spectra",
             {{"Tconst.INI", "0.0971 ", "0     "}},
             1,
             {"'Tconst.INI', line 10", "GAMMA0 = 0 mm/s"},
             false},
        // A dead channel of the counts is named and left out; a negative
        // end threshold of the grid search is said before the search.
        Case{"SubnormalCount",
             "VarnelSx",
             "cems",
             {{"cems_fe.dat", "200576.2", "1e-40"}},
             0,
             {"warning: file 'cems_fe.dat', line 2", "channel 2", "CEMorig.res is written without it"},
             true,
             {"warning: file 'cems_fe.dat', line 2"}},
        Case{"NegativeEndOfTheGridSearch",
             "TobrikGr",
             "xray",
             {{"Refl.INP", "0.001     EPFINP", "-0.001    EPFINP"}, {"STOP.INP", "1", "0"}},
             0,
             {"EPFINP = -0.001 (Refl.INP, line 15) is negative", "only a 0 in STOP.INP ends it"},
             true,
             {"EPFINP = -0.001 (Refl.INP, line 15)"}},

        // The small limits.
        Case{"ZoneOfMoreSublayersThanAStack",
             "TobrikSx",
             "xray",
             {{"film.inf", "     1     1     8\n 3", "     1     1 2147483647\n 3"}},
             1,
             {"film.inf", "line 13", "KSTEP of layer 2", "300"},
             false},
        Case{"RepetitionsBeyondThreeDigits",
             "Varnel",
             "cems",
             {{"cemsfilm.inf", "\n  1         NRN", "\n  1000      NRN"}},
             1,
             {"cemsfilm.inf", "line 5", "NRN", "1..999"},
             false},
        Case{"StackBeyondTheSublayerLimit",
             "Tobrik",
             "xray",
             {{"film.inf", "     1     1     8\n 3", "     1     1   300\n 3"}},
             1,
             {" Number of sublayers is larger than Nmax!\n", "'film.inf' needs", "at most 300"},
             false},
        Case{"SpectrumBeyond1024Points",
             "GostrinSx",
             "spectra",
             {{"spc_2.5mrad.dat", "", "1100", Change::Lines}},
             0,
             {"JEXP should not be larger 1024 !!!"},
             true},
        Case{"LongTokenIsQuotedCut",
             "PellamSx",
             "nuclear",
             {{"Refl.INP", "0.1       DIV", LONG_TOKEN + " DIV"}},
             1,
             {"Refl.INP", "line 10", "...' (5000 characters)"},
             false},
        // Glancing angles lie below 90 degrees (1570.8 mrad), wherever they
        // are read: a larger one is a slip that no result field could hold.
        Case{"AngleOfAFitBeyondARightAngle",
             "GostrinSx",
             "spectra",
             {{"FILEM.INP", "\n3.6\n", "\n2000\n"}},
             1,
             {"FILEM.INP", "line 4", "2000 mrad", "below 90 degrees"},
             false},
        Case{"MeasuredAngleBeyondARightAngle",
             "Pellam",
             "nuclear",
             {{"nucl.dat", "\n1.020 ", "\n2147483647 "}},
             1,
             {"nucl.dat", "line 3", "below 90 degrees"},
             false},
        Case{"AngleGridBeyondARightAngle",
             "TobrikGr",
             "xray",
             {{"Refl.INP", "0.2       Ustep", "20        Ustep"}},
             1,
             {"Refl.INP", "line 9", "1940.5 mrad", "below 90 degrees"},
             false},
        Case{"MissingModelSaysWhoNamedIt",
             "Gostrin",
             "spectra",
             {{"fefilm.inf", "", "", Change::Remove}},
             1,
             {"'fefilm.inf'", "named in FILEM.INP, line 1"},
             false},
        Case{"MissingCurveSaysWhoNamedIt",
             "Pellam",
             "nuclear",
             {{"nucl.dat", "", "", Change::Remove}},
             1,
             {"'nucl.dat'", "named in Refl.INP, line 5"},
             false},
        Case{"DirectoryForAnOptionFile",
             "VarnelSx",
             "cems",
             {{"CEMS.INP", "", "", Change::Directory}},
             1,
             {"'CEMS.INP' is a directory", "named in EXEC.INP, line 8"},
             false}),
    [](const testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

}  // namespace
