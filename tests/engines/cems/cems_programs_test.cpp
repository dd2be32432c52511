// Whole runs of the two CEMS programs in small working directories: their
// result files as stored, the layouts, the refusals, and the edge cases of
// spectra without absorption and counts without a floor.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "cems_fixture.h"
#include "support/golden.h"
#include "support/input_lines.h"
#include "support/result_fields.h"
#include "support/test_support.h"

using namespace orvtest::lines;
using cemstest::CemsDir;
using cemstest::FILM;
using cemstest::PROGRAMS;
using orvtest::has;
namespace fs = std::filesystem;

namespace {

std::string theoryFile(const std::string& program) { return program + "t.res"; }

// A plain calculation of the example film with and without its measured
// spectrum: every result file as it stands in tests/data/cems_golden.
TEST(CemsPrograms, GoldenFilesWithAndWithoutAMeasuredSpectrum) {
  for (const std::string program : PROGRAMS) {
    for (const bool measured : {true, false}) {
      CemsDir d;
      if (!measured) d.theoryOnly();
      const orvtest::RunResult r = d.run(program);
      ASSERT_EQ(r.status, 0) << program << ": " << r.output;
      const std::string name = program + (measured ? "" : "_theory");
      const auto golden = orvtest::dataDir() / "cems_golden" / name;
      std::vector<std::string> files = cemstest::RESULTS;
      files.push_back(theoryFile(program));
      if (measured) files.push_back("CEMorig.res");
      if (measured && program == "Varnel") files.push_back("exper.res");
      for (const std::string& f : files) orvtest::expectGolden(d / f, golden / f, orvtest::Golden::LastDigit);
      orvtest::expectGolden(d / (program + ".RES"), golden / (program + ".RES"), orvtest::Golden::Protocol);
      EXPECT_EQ(fs::exists(d / "CEMorig.res"), measured) << name;
      EXPECT_EQ(fs::exists(d / "exper.res"), measured && program == "Varnel") << name;
      EXPECT_FALSE(has(orvtest::readFile(d / (program + ".RES")), "Time of calculations")) << name;
    }
  }
}

// With a measured spectrum CEMfit.res holds the channels: velocity, the
// normalised count, the fit; CEMorig.res gives the count over the lowest
// count.
TEST(CemsPrograms, MeasuredColumnsComeBackFromTheCounts) {
  CemsDir d;
  const orvtest::RunResult r = d.run("VarnelSx");
  ASSERT_EQ(r.status, 0) << r.output;
  std::vector<double> counts;
  for (const auto& row : orvtest::numbers(d / "cems_fe.dat")) counts.push_back(row.at(0));
  const double YEN = *std::min_element(counts.begin(), counts.end());
  const double YEM = *std::max_element(counts.begin(), counts.end());
  const auto fit = d.columns("CEMfit.res");
  const auto orig = d.columns("CEMorig.res");
  ASSERT_EQ(fit[0].size(), 512u);
  ASSERT_EQ(orig[0].size(), 512u);
  for (size_t i = 0; i < counts.size(); ++i) {
    EXPECT_NEAR(fit[0][i], (static_cast<double>(i + 1) - 256) * 10.0 / 256, 5.01e-4);
    EXPECT_NEAR(fit[1][i], (counts[i] - YEN) / (YEM - YEN), 1e-6);
    EXPECT_NEAR(orig[1][i], counts[i] / YEN, 2e-6);
    EXPECT_NEAR(orig[0][i], fit[0][i], 1e-9);
  }
  // The partials carry the background each: with two multiplets their sum
  // exceeds the fit by AFON where they add up to the total.
  const auto lay = orvtest::readLines(d / "LAYSPC.RES");
  const double AFON = std::atof(lay[lay.size() - 3].substr(48, 12).c_str());
  EXPECT_GT(AFON, 0.0);
  for (size_t i = 0; i < counts.size(); ++i) EXPECT_NEAR(fit[3][i] + fit[4][i] - AFON, fit[2][i], 3e-6);
}

// How often `part` stands in a text.
int occurrences(const std::string& text, const std::string& part) {
  int n = 0;
  for (size_t at = 0; (at = text.find(part, at)) != std::string::npos; at += part.size()) ++n;
  return n;
}

// A channel whose count is not a normal positive number (0, negative,
// subnormal, or below the smallest double and so read as 0) is a dead
// channel: one warning on the console and in the protocol names the counts
// file, the first such channel and its line; the channel takes no part in
// the normalisation and the merit, its normalised count is 0, and
// CEMorig.res is written without it, on the scale of the smallest live
// count. No file holds a value that is not finite. A tiny count that is a
// normal number is a live channel: CEMorig.res then holds large values,
// written in exponent form.
TEST(CemsPrograms, DeadChannelsAreLeftOutWithOneWarning) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, std::string>> counts;  // (channel, text)
    int perLine;                                      // counts to a line of the file
    std::vector<std::string> says;                    // of the one warning; none: no warning
    std::vector<int> dead;
  } cases[] = {
      {"ZeroCount", {{256, "0.0"}}, 1,
       {"file 'cems_fe.dat', line 256: the count 0 of channel 256 is not positive: a dead channel, taken as 0 counts",
        "no part in the normalisation (YEN, YEM) and the merit", "CEMorig.res is written without it"},
       {256}},
      {"NegativeCount", {{100, "-5"}}, 1, {"line 100: the count -5 of channel 100 is not positive"}, {100}},
      {"SubnormalCount", {{300, "1e-40"}}, 1,
       {"line 300: the count 9.999946e-41 of channel 300 is below the smallest single-precision number"}, {300}},
      {"CountBelowTheSmallestDouble", {{300, "1e-999"}}, 1, {"line 300: the count 0 of channel 300"}, {300}},
      {"ThreeDeadChannelsFourToALine", {{10, "0"}, {200, "-0.0"}, {400, "-1e-30"}}, 4,
       {"file 'cems_fe.dat', line 3: the count 0 of channel 10", "(3 such channels in all)"}, {10, 200, 400}},
      {"TinyLiveCount", {{256, "1e-37"}}, 1, {}, {}},
  };
  for (const std::string program : PROGRAMS) {
    for (const Case& c : cases) {
      SCOPED_TRACE(program + " " + c.name);
      CemsDir d;
      std::vector<std::string> counts = orvtest::readLines(d / "cems_fe.dat");
      for (const auto& [channel, text] : c.counts) counts[channel - 1] = text;
      std::vector<std::string> lines;
      for (size_t i = 0; i < counts.size(); ++i) {
        if (i % c.perLine == 0) lines.push_back(counts[i]);
        else lines.back() += " " + counts[i];
      }
      orvtest::writeLines(d / "cems_fe.dat", lines);
      const orvtest::RunResult r = d.run(program);
      ASSERT_EQ(r.status, 0) << r.output;
      const std::string prot = orvtest::readFile(d / (program + ".RES"));
      EXPECT_EQ(occurrences(r.output, "warning"), c.says.empty() ? 0 : 1) << r.output;
      EXPECT_EQ(occurrences(prot, "warning"), c.says.empty() ? 0 : 1);
      for (const std::string& part : c.says) {
        EXPECT_TRUE(has(r.output, part)) << part << "\n" << r.output;
        EXPECT_TRUE(has(prot, part)) << part;
      }
      EXPECT_EQ(orvtest::badFieldIn(d.dir.path(), program + ".RES"), "");
      const auto fit = d.columns("CEMfit.res");
      const auto orig = d.columns("CEMorig.res");
      ASSERT_EQ(fit[0].size(), 512u);
      ASSERT_EQ(orig[0].size(), 512u - c.dead.size());
      for (int channel : c.dead) EXPECT_EQ(fit[1][channel - 1], 0.0) << channel;
      // CEMorig.res holds the live channels in order.
      size_t k = 0;
      for (size_t i = 0; i < 512; ++i) {
        if (std::find(c.dead.begin(), c.dead.end(), static_cast<int>(i + 1)) != c.dead.end()) continue;
        EXPECT_EQ(orig[0][k++], fit[0][i]) << i + 1;
      }
    }
  }
}

// A dead channel changes the normalisation of no other channel: the run
// gives the same results as the run in which the channel holds the smallest
// of the other counts (normalised 0, left out of the merit as the lowest
// channel always is), byte for byte, and CEMorig.res the same lines but the
// channel's own.
TEST(CemsPrograms, ADeadChannelIsTheChannelAtTheLowestCount) {
  for (const std::string program : PROGRAMS) {
    SCOPED_TRACE(program);
    CemsDir dead, lowest;
    std::vector<std::string> counts = orvtest::readLines(dead / "cems_fe.dat");
    double smallest = 1e30;
    for (size_t i = 0; i < counts.size(); ++i)
      if (i != 255) smallest = std::min(smallest, std::stod(counts[i]));
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", smallest);
    orvtest::setLine(dead / "cems_fe.dat", 256, "0");
    orvtest::setLine(lowest / "cems_fe.dat", 256, text);
    ASSERT_EQ(dead.run(program).status, 0);
    ASSERT_EQ(lowest.run(program).status, 0);
    for (const char* f : {"CEMfit.res", "EpsCEM.res", "LAYSPC.RES"})
      EXPECT_EQ(orvtest::readFile(dead / f), orvtest::readFile(lowest / f)) << f;
    std::vector<std::string> orig = orvtest::readLines(lowest / "CEMorig.res");
    EXPECT_EQ(orig[255], "      0.000   1.000000" + orig[255].substr(22));
    orig.erase(orig.begin() + 255);
    EXPECT_EQ(orvtest::readLines(dead / "CEMorig.res"), orig);
  }
}

// Without resonant nuclei the yield is 0 everywhere: the spectra stay zeros
// (not divided by their maximum), and the fit of a flat theory gives the
// scale 0, the mean count as background and a finite merit.
TEST(CemsPrograms, NoResonantNucleiGiveFlatZerosAndAFiniteMerit) {
  for (const std::string program : PROGRAMS) {
    CemsDir d;
    for (int N = 1; N <= 4; ++N)
      d.set("film.inf", FILM.density(N),
            "    " + std::to_string(N) +
                "    0.00000  0.00000  0.00000  0.00000  0.00000  0.00000  0.00000  0.00000    0.0    0.0    0.000 "
                "0.000    0.0");
    const orvtest::RunResult r = d.run(program);
    ASSERT_EQ(r.status, 0) << program << ": " << r.output;
    const std::string fitText = orvtest::readFile(d / "CEMfit.res");
    EXPECT_FALSE(has(fitText, "NaN") || has(fitText, "nan") || has(fitText, "*")) << program;
    const auto fit = d.columns("CEMfit.res");
    // The mean normalised count over the window (channels 25..486, -9..9
    // mm/s), the channel at the lowest count (0) left out.
    double mean = 0;
    int n = 0;
    for (size_t i = 24; i < 486; ++i)
      if (fit[1][i] != 0) mean += fit[1][i], ++n;
    mean /= n;
    for (size_t i = 1; i < fit[2].size(); ++i) EXPECT_EQ(fit[2][i], fit[2][0]) << program;
    EXPECT_NEAR(fit[2][0], mean, 1e-6) << program;
    for (double p : fit[3]) EXPECT_EQ(p, fit[2][0]) << program;  // a partial: 0 plus the background
    const auto theory = d.columns(theoryFile(program));
    for (size_t c = 1; c < theory.size(); ++c)
      for (double t : theory[c]) EXPECT_EQ(t, 0.0) << program;
    EXPECT_TRUE(std::isfinite(d.number("EpsCEM.res"))) << program;
    EXPECT_GT(d.number("EpsCEM.res"), 0.0) << program;
  }
}

// Layouts: eight multiplets fill the fields exactly; without a measured
// spectrum CEMfit.res holds the grid with 0.0 in field 2, EpsCEM.res no merit
// (an earlier one is emptied), the closing block a zero background and a
// blank merit, and an older CEMorig.res stays.
TEST(CemsPrograms, LayoutsOfEightMultipletsAndOfATheoryRun) {
  for (const std::string program : PROGRAMS) {
    CemsDir d;
    d.theoryOnly();
    d.set("film.inf", MODEL_NNN + 6, "  8       NM - number of multiplets (max N6=8)");
    orvtest::writeFile(d / "CEMorig.res", "an earlier run\n");
    orvtest::writeFile(d / "EpsCEM.res", "    0.0960\n");
    const orvtest::RunResult r = d.run(program);
    ASSERT_EQ(r.status, 0) << program << ": " << r.output;
    const auto fit = orvtest::readLines(d / "CEMfit.res");
    ASSERT_EQ(fit.size(), 512u);
    for (const auto& l : fit) ASSERT_EQ(l.size(), 121u) << l;
    EXPECT_EQ(fit[0].substr(0, 22), "     -9.961   0.000000");
    EXPECT_EQ(fit[511].substr(0, 22), "     10.000   0.000000");
    for (const auto& l : orvtest::readLines(d / theoryFile(program))) ASSERT_EQ(l.size(), 147u) << l;
    EXPECT_EQ(orvtest::readFile(d / "EpsCEM.res"), "");
    EXPECT_EQ(orvtest::readFile(d / "CEMorig.res"), "an earlier run\n");
    EXPECT_EQ(orvtest::readLines(d / "MODELN.RES")[1].substr(6, 6), "     8");
    const auto lay = orvtest::readLines(d / "LAYSPC.RES");
    const std::string closing = program == "VarnelSx" ? lay[lay.size() - 3] : lay.back();
    EXPECT_TRUE(has(closing, "  0.00000000            ")) << closing;
    EXPECT_EQ(closing.size(), program == "VarnelSx" ? 36u + 3 * 12 : 33u + 8 + 2 * 12) << closing;
  }
}

// A stack of ten sublayers without a zone above the surface (WIDTH(1) = 0):
// the profiles start at depth 0; Varnel's hold Npr = 21 lines, VarnelSx's
// Npr + 1 = 22 with the vacuum line a sublayer (28 A) above.
TEST(CemsPrograms, ProfilesOfTenSublayersInEachProgramsLayout) {
  struct Case {
    const char* program;
    size_t lines;
    const char* first;
    const char* second;
  } cases[] = {{"Varnel", 21, "   0.0000   0.0000   0.0000", "   0.0000   5.2300   0.0330"},
               {"VarnelSx", 22, "   -2.80000    0.00000    0.00000", "    0.00000    0.00000    0.00000"}};
  for (const Case& c : cases) {
    CemsDir d;
    d.theoryOnly();
    d.layer(1, 30, 0, 4, "-5.230   0.033");
    d.layer(3, 20, 3, 2);
    d.layer(4, 1000, 0, 4, "-4.674   0.037");
    const orvtest::RunResult r = d.run(c.program);
    ASSERT_EQ(r.status, 0) << c.program << ": " << r.output;
    if (std::string(c.program) == "VarnelSx") {
      ASSERT_TRUE(has(orvtest::readFile(d / "VarnelSx.RES"), "    10             NNst"));
    }
    const auto el = orvtest::readLines(d / "EL_mod.RES");
    ASSERT_EQ(el.size(), c.lines + 2) << c.program;
    EXPECT_EQ(std::stoul(el[1]), c.lines) << c.program;
    EXPECT_EQ(el[2], c.first) << c.program;
    EXPECT_EQ(el[3], c.second) << c.program;
    const auto hf = orvtest::readLines(d / "MODELN.RES");
    EXPECT_EQ(hf.size(), c.lines + 2) << c.program;
    EXPECT_TRUE(has(hf[1], " " + std::to_string(c.lines))) << hf[1];
  }
}

// Inputs that cannot be used end the run before any result file, with a
// message naming the file, the line and the value; so do the inputs read
// after the measured spectrum (the distribution table, the model), also in
// Varnel, which writes the normalised spectrum to exper.res only once every
// input has passed.
TEST(CemsPrograms, BadInputsEndTheRunWithoutResultFiles) {
  struct Case {
    const char* file;
    int line;
    const char* text;
    const char* parts[2];
    bool afterSpectrum = false;  // found after the measured spectrum is read
    const char* distr = nullptr;  // DISTR.inf as written ("" none), with IDIST = 3
  } cases[] = {
      {"EXEC.INP", 8, "NoSuch.INP", {"NoSuch.INP", ""}},
      {"CEMS.INP", CEMS_EXPFILE, "nosuch.dat", {"nosuch.dat", ""}},
      {"CEMS.INP", CEMS_JEXPC, "1025  JEXPC", {"line 8", "JEXPC = 1025"}},
      {"CEMS.INP", CEMS_IMM, "1025  IMM", {"line 5", "IMM = 1025"}},
      {"CEMS.INP", CEMS_IMM, "1  IMM", {"line 5", "IMM = 1 "}},
      {"CEMS.INP", CEMS_EMAX, "0  EMAX", {"line 4", "EMAX = 0"}},
      {"CEMS.INP", CEMS_HCHAN, "0  Hchan", {"line 10", "Hchan = 0"}},
      {"cems_fe.dat", 0, nullptr, {"cems_fe.dat", "holds 300 counts, but JEXPC = 512"}},
      {"cems_fe.dat", 5, "200000 abc", {"line 5", "'abc'"}},
      {"cems_fe.dat", -1, nullptr, {"cems_fe.dat", "counts equal"}},
      {"CEMS.INP", CEMS_E2LIM, "-11  E2lim", {"line 13", "E2lim = -11"}},
      {"FILEM.INP", FILEM_NSPC, "5", {"FILEM.INP", "NSPC = 5"}},
      {"film.inf", FILM.layer(4), "    4 1000.0000    -4.674   0.037      0.000     0.000     3.000     1     1   285",
       {"Number of sublayers is larger than Nmax!", ""}, true},
      {"film.inf", FILM.layer(2), "    2  abc    -14.850   0.687      0.000     0.000     3.000     1     1     3",
       {"film.inf', line 13", "'abc'"}, true},
      {"film.inf", FILM.hyperfine(0), "  6    x   0.0   Bhf(T)", {"film.inf', line 24", "'x'"}, true},
      {"Calcul.INP", CALCUL_IDIST, "3  IDIST", {"DISTR.inf", ""}, true, ""},
      {"Calcul.INP", CALCUL_IDIST, "3  IDIST", {"DISTR.inf", ""}, true, "-1.0 0.2\n0 0.8\n1.0 0.2\n"},
  };
  for (const std::string program : PROGRAMS) {
    for (const Case& c : cases) {
      CemsDir d;
      if (c.line == 0) {
        orvtest::keepLines(d / c.file, 300);
      } else if (c.line < 0) {
        std::string equal;
        for (int i = 0; i < 512; ++i) equal += "1000.0\n";
        orvtest::writeFile(d / c.file, equal);
      } else {
        d.set(c.file, c.line, c.text);
      }
      if (c.distr && *c.distr) orvtest::writeFile(d / "DISTR.inf", c.distr);
      const orvtest::RunResult r = d.run(program);
      const std::string what = program + " " + c.file + " " + std::to_string(c.line);
      EXPECT_NE(r.status, 0) << what;
      for (const char* part : c.parts) EXPECT_TRUE(has(r.output, part)) << what << ": " << r.output;
      if (c.afterSpectrum) {
        EXPECT_TRUE(has(orvtest::readFile(d / (program + ".RES")), " Open exp.file")) << what;
      }
      std::vector<std::string> results = cemstest::RESULTS;
      for (const char* f : {"CEMorig.res", "exper.res"}) results.push_back(f);
      results.push_back(theoryFile(program));
      for (const std::string& f : results) EXPECT_FALSE(fs::exists(d / f)) << what << ": " << f;
    }
  }
}

// 300 sublayers run; the list limits of each program.
TEST(CemsPrograms, ThreeHundredSublayersRunAndTheListLimitsHold) {
  for (const std::string program : PROGRAMS) {
    CemsDir d;
    d.layer(4, 1000, 3, 284, "-4.674   0.037");
    const orvtest::RunResult r = d.run(program);
    ASSERT_EQ(r.status, 0) << program << ": " << r.output;
    EXPECT_TRUE(has(orvtest::readFile(d / (program + ".RES")), "   300             NNst"));
  }
  CemsDir d;
  std::vector<std::string> sets(31, "6 1 0.1 0 0 0.");
  d.next("1", sets);
  const orvtest::RunResult r = d.run("VarnelSx");
  EXPECT_NE(r.status, 0);
  EXPECT_TRUE(has(r.output, "more than 30 parameter sets")) << r.output;
  EXPECT_FALSE(fs::exists(d / "CEMfit.res"));

  // Varnel opens NEXT.INP right after FILEM.INP: without it the run ends
  // before the measured spectrum is read.
  CemsDir v;
  fs::remove(v / "NEXT.INP");
  const orvtest::RunResult rv = v.run("Varnel");
  EXPECT_NE(rv.status, 0);
  EXPECT_TRUE(has(rv.output, "NEXT.INP")) << rv.output;
  const std::string p = orvtest::readFile(v / "Varnel.RES");
  EXPECT_TRUE(has(p, "name of MODEL file")) << p;
  EXPECT_FALSE(has(p, "Open exp.file")) << p;
  EXPECT_FALSE(fs::exists(v / "exper.res"));
}

}  // namespace
