// PellamSx with the model phases: LAYSPC.RES continues a run, and models,
// lists or stacks beyond the limits end the run before any result file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/input_lines.h"
#include "support/test_support.h"

using namespace orvtest::lines;

using orvtest::ExampleDir;
using orvtest::RunResult;
namespace fs = orvtest::fs;

namespace {

// LAYSPC.RES without its closing block (which names the model file).
std::string modelPart(const fs::path& p) {
  const std::string s = orvtest::readFile(p);
  const size_t end = s.find("\n  name of MODEL file:");
  return end == std::string::npos ? s : s.substr(0, end);
}

// A model file of `layers` layers of 10 A, each with a zone of four
// sublayers: five sublayers per layer.
std::string deepModel(int layers) {
  std::string t = " 0 LAYSPC.INF\n title\n" + std::to_string(layers) + "\n1 1\n1\n3\n1\n1.0\n1\n1\n layers\n";
  for (int N = 1; N <= layers; ++N) t += std::to_string(N) + " 10 -10 0.1 0 0 2 1 1 4\n";
  t += " densities\n";
  for (int N = 1; N <= layers; ++N) t += std::to_string(N) + " 1 0 0 0 0 0 0 0 0 0 0 0 0\n";
  t += " weights\n0 1\n hyperfine\n0 33\n0 0.5\n0 0\n0 0\n0 0\n orientation\n";
  for (int r = 0; r < 5; ++r) t += "0 0 0 0 0 0 0 0 0\n";
  t += " KINDV\n";
  for (int N = 1; N <= layers; ++N) t += std::to_string(N) + " 1 1 1 1 1 1 1 1\n";
  t += " ZDV\n";
  for (int N = 1; N <= layers; ++N) t += std::to_string(N) + " 0 0 0 0 0 0 0 0\n";
  t += " asymmetry\n";
  for (int r = 0; r < 5; ++r) t += "0 0 0 0 0 0 0 0 0\n";
  return t;
}

// The example as a plain calculation (no fit) on five angles: these tests are
// about the model, not the curves.
void quick(const ExampleDir& ex) {
  fs::copy_file(ex / "NEXT_plain.INP", ex / "NEXT.INP", fs::copy_options::overwrite_existing);
  orvtest::setLine(ex / "Refl.INP", REFL_NSTEP, "5 Nstep");
}

}  // namespace

// A run on the model LAYSPC.RES writes the same LAYSPC.RES again, apart from
// the closing block: for the example film and for a multilayer with graded
// interfaces, a repeated block and eight multiplets whose values the
// conversion folds and clamps.
TEST(PellamSxModel, LayspcContinuesTheRun) {
  for (const std::string model : {"", "multilayer.inf"}) {
    ExampleDir ex;
    quick(ex);
    if (!model.empty()) {
      fs::copy_file(orvtest::dataDir() / "model" / model, ex / model);
      orvtest::setLine(ex / "FILEM.INP", FILEM_MODEL, model);
    }
    RunResult r = orvtest::runEngine("PellamSx", ex.dir.path());
    ASSERT_EQ(r.status, 0) << r.output;
    const std::string first = modelPart(ex / "LAYSPC.RES");

    orvtest::setLine(ex / "FILEM.INP", FILEM_MODEL, "LAYSPC.RES");
    r = orvtest::runEngine("PellamSx", ex.dir.path());
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(modelPart(ex / "LAYSPC.RES"), first) << model;
    EXPECT_NE(orvtest::readFile(ex / "LAYSPC.RES").find("  name of MODEL file:     LAYSPC.RES"), std::string::npos);
  }
}

// Past a limit the run ends with a message naming the file, the line and the
// value, and writes no result file.
TEST(PellamSxModel, LimitsEndTheRunBeforeAnyResultFile) {
  struct Case {
    const char* name;
    void (*edit)(const ExampleDir&);
    std::vector<std::string> says;
  };
  const std::vector<Case> cases = {
      {"layers", [](const ExampleDir& ex) { orvtest::setLine(ex / "fefilm.inf", MODEL_NNN, " 81  NNN"); },
       {"fefilm.inf", "line 3", "NNN (number of layers) = 81"}},
      {"block", [](const ExampleDir& ex) { orvtest::setLine(ex / "fefilm.inf", MODEL_BLOCK, "  2  4  N1N,N2N"); },
       {"fefilm.inf", "line 4", "N2N (last layer of the repeated block) = 4"}},
      {"cell", [](const ExampleDir& ex) { orvtest::writeFile(ex / "NEXT.INP", "0\n2 28 0.5 0 0 1\n0 0 0 0 0 0\n"); },
       {"NEXT.INP", "line 2", "ip1 = 28"}},
      {"sublayers",
       [](const ExampleDir& ex) {
         orvtest::writeFile(ex / "deep.inf", deepModel(61));  // 305 sublayers
         orvtest::setLine(ex / "FILEM.INP", FILEM_MODEL, "deep.inf");
       },
       {" Number of sublayers is larger than Nmax!"}},
  };
  for (const Case& c : cases) {
    ExampleDir ex;
    quick(ex);
    c.edit(ex);
    const RunResult r = orvtest::runEngine("PellamSx", ex.dir.path());
    EXPECT_NE(r.status, 0) << c.name;
    for (const auto& s : c.says) EXPECT_NE(r.output.find(s), std::string::npos) << c.name << ": " << r.output;
    for (const char* f : {"EL_mod.RES", "MODELN.RES", "LAYSPC.RES", "PROMP2.res", "N_Refl.res", "RESULTI.res",
                          "INT_NuclAm.res", "EspcTest.res"})
      EXPECT_FALSE(fs::exists(ex / f)) << c.name << " wrote " << f;
  }
  // 300 sublayers are accepted.
  ExampleDir ex;
  quick(ex);
  orvtest::writeFile(ex / "deep.inf", deepModel(60));
  orvtest::setLine(ex / "FILEM.INP", FILEM_MODEL, "deep.inf");
  const RunResult r = orvtest::runEngine("PellamSx", ex.dir.path());
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_TRUE(fs::exists(ex / "LAYSPC.RES"));
}
