// After a fit every program computes its result once more from the table the
// fit found: the merit of that final calculation, in the closing block of
// LAYSPC.RES and in the merit file the front-end reads, must be the best merit
// the fit reported for that table (the " best !" lines of a simplex, the best
// pass of a stepwise fit, the best grid point of TobrikGr), to the printed
// digits and single-precision rounding. A final calculation that computes
// another model (a sign rule the fit did not apply) or compares another
// spectrum (normalised before the convolution where the fit's was not) fails.
//
// The fits: the short ones of tests/data/robustness for every program, some of
// the stepwise ones with Jcalc = 0 (the first pass builds the model only) and
// stopped through STOP.INP after their first step, and two that met such a
// difference:
//   - spectra_noise_free: the spectra example at 2.5 and 3.6 mrad, made noise
//     free by GostrinSx itself at 33 T (every second point of its convolved
//     spectra), on a grid of 256 velocities; NEXT.INP fits Bhf from 33 T;
//   - xray_width_sign: TobrikSx steps the Au width from 1 A by -4 A, and its
//     best point lies at -3 A (see tests/engines/xray/xray_fit_test.cpp).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <ostream>
#include <limits>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace {

// A number as printed: its value and the unit of its last printed digit.
struct Printed {
  double value = std::numeric_limits<double>::quiet_NaN();
  double unit = 0;
};

// The numbers of `text` from `at` on, as strtod reads them (so "0.00253172-49.1"
// is two numbers, as Fortran's fields run together).
std::vector<Printed> numbersFrom(const std::string& text, size_t at) {
  std::vector<Printed> v;
  const char* p = text.c_str() + std::min(at, text.size());
  while (*p) {
    if (std::strchr("+-.0123456789", *p) == nullptr) {
      ++p;
      continue;
    }
    char* end = nullptr;
    const double x = std::strtod(p, &end);
    if (end == p) {
      ++p;
      continue;
    }
    const std::string token(p, static_cast<size_t>(end - p));
    Printed n{x, 0};
    const size_t dot = token.find('.');
    if (token.find_first_of("eE") != std::string::npos || dot == std::string::npos)
      n.unit = std::fabs(x) * 1e-15;  // all of a double's digits, or an integer
    else
      n.unit = std::pow(10.0, -static_cast<double>(token.size() - dot - 1));
    v.push_back(n);
    p = end;
  }
  return v;
}

// Where a protocol line that holds a label carries its merit.
enum class At { Next, Last };  // the first number after the label, the last of the line
struct MeritLabel {
  const char* label;
  At at;
};

struct Case {
  const char* name;
  const char* fixture;  // under tests/data
  const char* program;
  std::vector<MeritLabel> fitMerits;  // the merits the fit reports, in its protocol
  const char* meritFile;              // the merit file the front-end reads: its last line
  size_t meritColumn;
  const char* jcalc = nullptr;        // line 1 of NEXT.INP, when not as the fixture has it
  std::vector<int> stops = {};        // what the reads of STOP.INP find, in order (then 1)
};

const MeritLabel SIMPLEX_BEST{"\n  best ! ", At::Last};

const Case CASES[] = {
    {"PellamSx", "robustness/nuclear", "PellamSx", {SIMPLEX_BEST}, "RESULTI.res", 2},
    {"Pellam", "robustness/nuclear", "Pellam", {{"EPSSP,EPSSD,EPSSS =", At::Last}}, "RESULTI.res", 2},
    {"GostrinSx", "robustness/spectra", "GostrinSx", {SIMPLEX_BEST}, "RESULT.res", 0},
    {"Gostrin", "robustness/spectra", "Gostrin", {{"EPSSS,EPSD =", At::Next}, {"EPSSS =", At::Next}}, "RESULT.res", 0},
    {"VarnelSx", "robustness/cems", "VarnelSx", {SIMPLEX_BEST}, "EpsCEM.res", 0},
    {"Varnel", "robustness/cems", "Varnel", {{"EPSS,EPSbest =", At::Next}}, "EpsCEM.res", 0},
    {"TobrikGr", "robustness/xray", "TobrikGr", {{"EPSN=", At::Next}}, "RESULTI.res", 2},
    {"TobrikSx", "robustness/xray", "TobrikSx", {SIMPLEX_BEST}, "RESULTI.res", 2},
    {"Tobrik", "robustness/xray", "Tobrik", {{"JFITP,AMAX,AFON,EPSSP=", At::Last}}, "RESULTI.res", 2},
    {"GostrinSxNoiseFree", "spectra_noise_free", "GostrinSx", {SIMPLEX_BEST}, "RESULT.res", 0},
    {"GostrinNoiseFree", "spectra_noise_free", "Gostrin", {{"EPSSS,EPSD =", At::Next}, {"EPSSS =", At::Next}},
     "RESULT.res", 0},
    {"TobrikSxNegativeWidth", "xray_width_sign", "TobrikSx", {SIMPLEX_BEST}, "RESULTI.res", 2},
    // Stopped through STOP.INP right after the first step of the first set,
    // which is kept: no pass with the best table follows, and the first
    // calculation (with Jcalc = 0 the one of the table as read, before that
    // step) is the last that wrote the result files.
    {"GostrinStoppedAfterAKeptStep", "robustness/spectra", "Gostrin", {{"EPSSS,EPSD =", At::Next}, {"EPSSS =", At::Next}},
     "RESULT.res", 0, nullptr, {1, 1, 0}},
    {"GostrinJcalc0StoppedAfterAKeptStep", "robustness/spectra", "Gostrin", {{"EPSSS,EPSD =", At::Next}, {"EPSSS =", At::Next}},
     "RESULT.res", 0, "0", {1, 1, 0}},
    {"PellamJcalc0StoppedAfterTheFirstStep", "robustness/nuclear", "Pellam", {{"EPSSP,EPSSD,EPSSS =", At::Last}},
     "RESULTI.res", 2, "0", {1, 1, 0}},
    {"VarnelJcalc0StoppedAfterTheFirstStep", "robustness/cems", "Varnel", {{"EPSS,EPSbest =", At::Next}}, "EpsCEM.res", 0,
     "0", {1, 1, 0}},
    // Tobrik reads the stop file before each set only.
    {"TobrikJcalc0StoppedAfterTheFirstSet", "robustness/xray", "Tobrik", {{"JFITP,AMAX,AFON,EPSSP=", At::Last}},
     "RESULTI.res", 2, "0", {1, 0}},
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// The lowest merit the fit reports on the lines of its protocol that hold a
// label; with the number of such lines.
Printed bestOfFit(const std::string& protocol, const std::vector<MeritLabel>& labels, int& lines) {
  Printed best;
  lines = 0;
  for (const MeritLabel& l : labels) {
    for (size_t at = protocol.find(l.label); at != std::string::npos; at = protocol.find(l.label, at + 1)) {
      const size_t from = at + std::strlen(l.label);
      const std::string line = protocol.substr(from, protocol.find('\n', from) - from);
      const std::vector<Printed> n = numbersFrom(line, 0);
      if (n.empty()) continue;
      const Printed m = l.at == At::Next ? n.front() : n.back();
      ++lines;
      if (std::isnan(best.value) || m.value < best.value) best = m;
    }
  }
  return best;
}

// The merit of LAYSPC.RES's closing block: the last number of its last line
// that names a merit (EPSSS, EPSN), or of the line below when that line holds
// the label alone.
Printed closingMerit(const orvtest::fs::path& layspc) {
  const std::vector<std::string> lines = orvtest::readLines(layspc);
  for (size_t i = lines.size(); i-- > 0;) {
    const size_t at = lines[i].rfind("EPS");
    if (at == std::string::npos) continue;
    std::vector<Printed> n = numbersFrom(lines[i], at);
    if (n.empty() && i + 1 < lines.size()) n = numbersFrom(lines[i + 1], 0);
    return n.empty() ? Printed{} : n.back();
  }
  return {};
}

bool agree(const Printed& a, const Printed& b) {
  return std::fabs(a.value - b.value) <= 0.5 * (a.unit + b.unit) + 1e-6 * std::fabs(b.value);
}

class FinalMerit : public testing::TestWithParam<Case> {};

TEST_P(FinalMerit, IsTheBestMeritOfTheFit) {
  const Case& c = GetParam();
  orvtest::TempDir dir;
  orvtest::copyTree(orvtest::dataDir() / c.fixture, dir.path());
  if (c.jcalc) orvtest::setLine(dir / "NEXT.INP", 1, std::string(c.jcalc) + "  Jcalc");
  orvtest::StopFeeder stop(dir.path(), c.stops);
  const orvtest::RunResult r = orvtest::runEngine(c.program, dir.path());
  stop.finish();
  ASSERT_EQ(r.status, 0) << r.output;
  int lines = 0;
  const Printed best = bestOfFit(orvtest::readFile(dir / (std::string(c.program) + ".RES")), c.fitMerits, lines);
  ASSERT_GE(lines, 1) << "the fit reports no merit";
  ASSERT_GT(best.value, 0);

  const Printed closing = closingMerit(dir / "LAYSPC.RES");
  EXPECT_TRUE(agree(closing, best)) << "LAYSPC.RES: " << closing.value << ", the fit's best: " << best.value;
  const std::vector<std::string> file = orvtest::readLines(dir / c.meritFile);
  ASSERT_FALSE(file.empty());
  const std::vector<Printed> last = numbersFrom(file.back(), 0);
  ASSERT_GT(last.size(), c.meritColumn) << file.back();
  const Printed merit = last[c.meritColumn];
  EXPECT_TRUE(agree(merit, best)) << c.meritFile << ": " << merit.value << ", the fit's best: " << best.value;
}

INSTANTIATE_TEST_SUITE_P(Fits, FinalMerit, testing::ValuesIn(CASES),
                         [](const testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

}  // namespace

namespace {

// A run that computes no final merit (nothing measured to compare with, or no
// curve computed) must not leave an earlier run's merit behind: its merit
// file is left empty, so that the window reads no value, and the merit field
// of LAYSPC.RES blank. Each case runs the directory first as prepared (a fit
// on measured data, whose merit file and merit field hold a merit), then
// switches it to a mode that computes none and runs it again in the same
// directory.
struct NoMeritCase {
  const char* name;
  const char* fixture;  // under tests/data
  const char* program;
  std::function<void(const orvtest::fs::path&)> mode;
  const char* meritFile;
  const char* meritLine;  // starts the line of LAYSPC.RES that ends with the merit field(s)
  bool valueBelow;        // the merit is on the line below that label
  size_t fieldWidth;      // the width of the merit field(s) at the end of that line
  const char* protocolSays = "";
};

void setLine(const orvtest::fs::path& file, int line, const std::string& text) {
  orvtest::setLine(file, line, text);
}

// The list's first line set to `header`, its sets kept.
auto header(const char* value) {
  return [value](const orvtest::fs::path& d) { setLine(d / "NEXT.INP", 1, std::string(value) + "  first line"); };
}
// Line 1 of NEXT.INP 0 and no set: the first pass builds the model and the
// list ends at once.
void nothingListed(const orvtest::fs::path& d) { orvtest::writeFile(d / "NEXT.INP", "0\n0 0 0 0 0 0\n"); }
void noXrayCurve(const orvtest::fs::path& d) { setLine(d / "Refl.INP", 2, "0         NSPCE"); }
void noNuclearCurves(const orvtest::fs::path& d) {
  setLine(d / "Refl.INP", 2, "0         NSPCEX");
  setLine(d / "Refl.INP", 4, "0         NSPCEN");
}
void noSpectra(const orvtest::fs::path& d) { orvtest::writeFile(d / "FIL_exp.INP", "0\n"); }
void noCemsSpectrum(const orvtest::fs::path& d) { setLine(d / "CEMS.INP", 2, "0         NSPCE"); }

const char* const XRAY_MERIT = "JFITP, AFON, EPSSS=";
const char* const NUCLEAR_MERIT = "   EPSSP,EPSSD,EPSSS = ";
const char* const SPECTRA_MERIT = " limits  and background number,  JFIT, EPSSS= ";

const NoMeritCase NO_MERIT_CASES[] = {
    {"TobrikSxWithoutFinalCurves", "robustness/xray", "TobrikSx", header("0"), "RESULTI.res", XRAY_MERIT, true, 12},
    {"TobrikGrWithoutACurve", "robustness/xray", "TobrikGr", noXrayCurve, "RESULTI.res", XRAY_MERIT, true, 12},
    {"TobrikSxWithoutACurve", "robustness/xray", "TobrikSx", noXrayCurve, "RESULTI.res", XRAY_MERIT, true, 12},
    {"TobrikWithoutACurve", "robustness/xray", "Tobrik", noXrayCurve, "RESULTI.res", XRAY_MERIT, true, 12},
    {"TobrikWithNothingComputed", "robustness/xray", "Tobrik", nothingListed, "RESULTI.res", XRAY_MERIT, true, 12,
     " No pass computed a curve (Jcalc = 0 and no parameter set): PROMP2.res is not written and RESULTI.res is left "
     "empty"},
    {"PellamSxWithoutCurves", "robustness/nuclear", "PellamSx", noNuclearCurves, "RESULTI.res", NUCLEAR_MERIT, false,
     45},
    {"PellamWithoutCurves", "robustness/nuclear", "Pellam", noNuclearCurves, "RESULTI.res", NUCLEAR_MERIT, false, 45},
    {"PellamWithNothingComputed", "robustness/nuclear", "Pellam", nothingListed, "RESULTI.res", NUCLEAR_MERIT, false,
     45, " No pass computed a curve (Jcalc = 0 and no parameter set): PROMP2.res and N_Refl.res are not written "
         "and RESULTI.res is left empty"},
    {"GostrinSxWithoutSpectra", "robustness/spectra", "GostrinSx", noSpectra, "RESULT.res", SPECTRA_MERIT, true, 25},
    {"GostrinWithoutSpectra", "robustness/spectra", "Gostrin", noSpectra, "RESULT.res", SPECTRA_MERIT, true, 25},
    {"GostrinWithNothingComputed", "robustness/spectra", "Gostrin", nothingListed, "RESULT.res", SPECTRA_MERIT, true,
     25, " No pass computed a spectrum (Jcalc = 0 and no parameter set): the spectra files are not written and "
         "RESULT.res is left empty"},
    {"VarnelSxWithoutASpectrum", "robustness/cems", "VarnelSx", noCemsSpectrum, "EpsCEM.res", "VarnelSx.exe:", false,
     12},
    {"VarnelWithoutASpectrum", "robustness/cems", "Varnel", noCemsSpectrum, "EpsCEM.res", "Sorvel.exe:", false, 12},
    {"VarnelWithNothingComputed", "robustness/cems", "Varnel", nothingListed, "EpsCEM.res", "Sorvel.exe:", false, 12,
     " No pass computed a spectrum (Jcalc = 0 and no parameter set): CEMfit.res is not written and EpsCEM.res is "
     "left empty"},
};

// The line of LAYSPC.RES that ends with the merit field(s).
std::string meritLineOf(const orvtest::fs::path& layspc, const NoMeritCase& c) {
  const std::vector<std::string> lines = orvtest::readLines(layspc);
  for (size_t i = 0; i < lines.size(); ++i)
    if (lines[i].find(c.meritLine) != std::string::npos)
      return c.valueBelow && i + 1 < lines.size() ? lines[i + 1] : lines[i];
  return "";
}

void PrintTo(const NoMeritCase& c, std::ostream* os) { *os << c.name; }

class NoFinalMerit : public testing::TestWithParam<NoMeritCase> {};

TEST_P(NoFinalMerit, LeavesTheMeritFileEmptyAndTheMeritFieldBlank) {
  const NoMeritCase& c = GetParam();
  orvtest::TempDir dir;
  orvtest::copyTree(orvtest::dataDir() / c.fixture, dir.path());
  const orvtest::RunResult fit = orvtest::runEngine(c.program, dir.path());
  ASSERT_EQ(fit.status, 0) << fit.output;
  const std::string earlier = orvtest::readFile(dir / c.meritFile);
  ASSERT_FALSE(earlier.empty());
  const std::string fitted = meritLineOf(dir / "LAYSPC.RES", c);
  ASSERT_GE(fitted.size(), c.fieldWidth) << fitted;
  const std::string merit = fitted.substr(fitted.size() - c.fieldWidth);
  ASSERT_NE(merit.find_first_of("123456789"), std::string::npos) << fitted;

  c.mode(dir.path());
  const orvtest::RunResult none = orvtest::runEngine(c.program, dir.path());
  ASSERT_EQ(none.status, 0) << none.output;
  EXPECT_EQ(orvtest::readFile(dir / c.meritFile), "") << "the merit of the earlier run: " << earlier;
  const std::string blank = meritLineOf(dir / "LAYSPC.RES", c);
  ASSERT_EQ(blank.size(), fitted.size()) << blank;
  EXPECT_EQ(blank.substr(blank.size() - c.fieldWidth), std::string(c.fieldWidth, ' ')) << blank;
  const std::string protocol = orvtest::readFile(dir / (std::string(c.program) + ".RES"));
  EXPECT_NE(protocol.find(c.protocolSays), std::string::npos) << c.protocolSays;
}

INSTANTIATE_TEST_SUITE_P(Runs, NoFinalMerit, testing::ValuesIn(NO_MERIT_CASES),
                         [](const testing::TestParamInfo<NoMeritCase>& i) { return std::string(i.param.name); });

}  // namespace
