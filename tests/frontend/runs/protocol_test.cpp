// Where a fit stands, read from the protocols the engines wrote in their own
// tests (tests/data/*_golden): the stage, the trials, and the best merit,
// which the run's merit file states independently (the final calculation
// recomputes the best table).
#include "frontend/runs/protocol.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "support/test_support.h"

namespace {

using orv::fe::engineProtocolOf;
using orv::fe::FitProgress;
using orvtest::dataDir;
namespace fs = std::filesystem;

// The last number of the last line of a merit file (RESULT.res: the total;
// RESULTI.res: EPSSS).
double lastMerit(const fs::path& file) {
  std::istringstream last(orvtest::readLines(file).back());
  std::string word, merit;
  while (last >> word) merit = word;
  return std::stod(merit);
}

struct GoldenFit {
  const char* program;
  const char* dir;  // under tests/data
  int stage, evaluations;
  const char* meritFile;  // the run's merit, printed to 8 decimals
};

// Stage and trials as counted by hand in each protocol: the simplex's
// "RTOL, FTOL=" lines and its cost lines before " best !", the stepwise
// passes before "E N D  !!!", TobrikGr's two NETs of three points.
const GoldenFit kFits[] = {
    {"GostrinSx", "spectra_golden/GostrinSx_fit", 9, 18, "RESULT.res"},
    {"PellamSx", "pellamsx_golden/fit", 9, 18, "RESULTI.res"},
    {"TobrikSx", "xray_golden/TobrikSx", 5, 10, "RESULTI.res"},
    {"Gostrin", "spectra_golden/Gostrin_fit", 6, 6, "RESULT.res"},
    {"Pellam", "pellam_golden", 7, 7, "RESULTI.res"},
    {"Tobrik", "xray_golden/Tobrik", 10, 10, "RESULTI.res"},
    {"TobrikGr", "xray_golden/TobrikGr", 2, 6, "RESULTI.res"},
};

TEST(ProtocolProgress, EveryFitDriverOnItsProtocol) {
  for (const GoldenFit& g : kFits) {
    SCOPED_TRACE(g.program);
    const orv::fe::EngineProtocol* p = engineProtocolOf(g.program);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(std::string(p->file), std::string(g.program) + ".RES");
    const fs::path dir = dataDir() / g.dir;
    const std::optional<FitProgress> f = orv::fe::readProtocolProgress(*p, dir / p->file);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->stage, g.stage);
    EXPECT_EQ(f->evaluations, g.evaluations);
    EXPECT_TRUE(f->fitEnded);
    ASSERT_TRUE(f->best);
    // The protocol prints 7 digits (in single precision), the merit file 8
    // decimals.
    const double merit = lastMerit(dir / g.meritFile);
    EXPECT_NEAR(*f->best, merit, 0.5e-8 + 5e-6 * merit);

    // Fed as it grows, in pieces that cut lines and numbers anywhere: the
    // same end; and the stage only rises.
    const std::string text = orvtest::readFile(dir / p->file);
    orv::fe::ProtocolProgress grow(*p);
    int stage = 0;
    for (size_t at = 0; at < text.size(); at += 7) {
      grow.feed(std::string_view(text).substr(at, 7));
      EXPECT_GE(grow.progress().stage, stage);
      stage = grow.progress().stage;
    }
    EXPECT_EQ(grow.progress().evaluations, f->evaluations);
    EXPECT_EQ(grow.progress().best, f->best);
    grow.reset();
    EXPECT_EQ(grow.progress().evaluations, 0);
    EXPECT_FALSE(grow.progress().best);
  }
}

// A fit under way: the protocol up to a line, as the window reads it.
TEST(ProtocolProgress, AFitUnderWayAndItsWindowLine) {
  struct Case {
    const char* program;
    const char* dir;
    const char* upTo;  // the protocol up to and with the first line holding this
    const char* text;
  };
  const Case cases[] = {
      // The start vertices, before the first ranking.
      {"GostrinSx", "spectra_golden/GostrinSx_fit", "realization ITF 2", "start vertex 2, best merit 0.2422572"},
      // The 4th ranking; the best of the 8 trials so far (vertex 3, then
      // trial 2 of iteration 1 found 0.002531717).
      {"GostrinSx", "spectra_golden/GostrinSx_fit", "RTOL, FTOL= 0.0614221058785915",
       "iteration 4, best merit 0.002531717"},
      {"Pellam", "pellam_golden", "START 666 !!!       JREP =    5", "pass 3, best merit 5.890305"},
      {"TobrikGr", "xray_golden/TobrikGr", " new NET !", "NET 2, best merit 3.620956e-06"},
      {"TobrikSx", "xray_golden/TobrikSx", " best !", "iteration 5, best merit 3.621059e-06"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.program) + " up to " + c.upTo);
    const orv::fe::EngineProtocol& p = *engineProtocolOf(c.program);
    const std::string text = orvtest::readFile(dataDir() / c.dir / p.file);
    const size_t at = text.find(c.upTo);
    ASSERT_NE(at, std::string::npos);
    orv::fe::ProtocolProgress r(p);
    r.feed(text.substr(0, text.find('\n', at) + 1));
    EXPECT_EQ(orv::fe::progressText(p, r.progress()), c.text);
  }
}

TEST(ProtocolProgress, LinesThatAreNoMerit) {
  const orv::fe::EngineProtocol& tobrik = *engineProtocolOf("Tobrik");
  orv::fe::ProtocolProgress r(tobrik);
  // An overflowing field is a field: the merit stays the 4th; asterisks in
  // the merit's place give a trial without a merit.
  r.feed("JFITP,AMAX,AFON,EPSSP=    1.00 **************     0.00000000     0.00690654\n");
  r.feed("JFITP,AMAX,AFON,EPSSP=    1.00     1.00000000     0.00000000**************\n");
  r.feed("JFITP,AMAX,AFON,EPSSP=    1.00     1.00000000     0.00000000            nan\n");
  EXPECT_EQ(r.progress().evaluations, 3);
  EXPECT_EQ(r.progress().best, 0.00690654);
  // Touching fields and the exponent form.
  const orv::fe::EngineProtocol& gostrin = *engineProtocolOf("Gostrin");
  orv::fe::ProtocolProgress g(gostrin);
  g.feed("                            EPSSS,EPSD =  1.5e-05-49.09842682\r\n");
  EXPECT_EQ(g.progress().best, 1.5e-05);
  EXPECT_EQ(orv::fe::progressText(gostrin, g.progress()), "pass 1, best merit 1.5e-05");
  // After the fit's end the final calculation's lines count no more.
  g.feed("                        E N D  !!!\n                            EPSSS =      0.00000001\n");
  EXPECT_EQ(g.progress().evaluations, 1);
  EXPECT_TRUE(g.progress().fitEnded);
  // Before the fit's first line: nothing to say.
  EXPECT_EQ(orv::fe::progressText(gostrin, FitProgress{}), "");
}

TEST(ProtocolProgress, TheProgramAnExecutableStandsFor) {
  struct Case {
    const char* executable;
    const char* protocol;  // nullptr: none of the programs
  };
  const Case cases[] = {
      {"Gostrin", "Gostrin.RES"},         {"/opt/orvane/bin/TobrikGr", "TobrikGr.RES"},
      {"gostrinsx.exe", "GostrinSx.RES"}, {"VARNEL", "Varnel.RES"},
      {"PellamSx.EXE", "PellamSx.RES"},   {"fake_engine", nullptr},
      {"Gostrin2", nullptr},              {".exe", nullptr},
      {"Tobrik.sh", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.executable);
    const orv::fe::EngineProtocol* p = engineProtocolOf(c.executable);
    if (!c.protocol) {
      EXPECT_EQ(p, nullptr);
      continue;
    }
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(std::string(p->file), c.protocol);
  }
}

TEST(ProtocolProgress, TheUsersStop) {
  FitProgress f;
  EXPECT_EQ(orv::fe::userStopText(std::nullopt), "stopped by the user");
  EXPECT_EQ(orv::fe::userStopText(f), "stopped by the user");
  f.evaluations = 35;
  EXPECT_EQ(orv::fe::userStopText(f), "stopped by the user after 35 evaluations");
}

}  // namespace
