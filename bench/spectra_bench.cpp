// Benchmarks of the reflectivity-spectra programs on the example sample of
// examples/spectra/ (the 57Fe film under its Al cap on Si, one multiplet with
// a Gaussian field distribution of 21 points):
//   BM_SpectraEvaluation  one evaluation of the cost function with four
//                         1024-point spectra (model, stack, lines, the four
//                         spectra, convolution; no measured spectra), with
//                         the time per sublayer and energy point, at one
//                         thread and at every core;
//   BM_SpectraKernels     the four reflectivity spectra alone;
//   BM_ExampleFit         the example fit, GostrinSx run whole in a fresh
//                         copy of examples/spectra/.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/nucrefl.h"
#include "engines/spectra/spectra_eval.h"
#include "threads.h"

namespace {

namespace fs = std::filesystem;
using namespace orv;

fs::path freshCopy(const char* tag) {
  const fs::path dir = fs::temp_directory_path() / (std::string("orvane-bench-") + tag);
  fs::remove_all(dir);
  fs::create_directories(dir);
  fs::copy(fs::path(ORVANE_SOURCE_DIR) / "examples" / "spectra", dir, fs::copy_options::recursive);
  return dir;
}

void writeText(const fs::path& p, const std::string& t) { std::ofstream(p) << t; }

// The example read in, with four angles and no measured spectra.
struct Example {
  SpectraRun run;
  SpectraEval ev;
  Protocol quiet;  // never opened: the evaluation's protocol lines go nowhere
  fs::path dir;
  Example() {
    dir = freshCopy("eval");
    writeText(dir / "FILEM.INP", "fefilm.inf\n4\n2.5\n3.0\n3.5\n4.0\n");
    writeText(dir / "FIL_exp.INP", "0\n");
    const fs::path old = fs::current_path();
    fs::current_path(dir);
    RunFrame fr;
    fr.id = Program::GostrinSx;
    fr.program = "GostrinSxBench";
    readRunInputs(fr, run);
    readModelAndSpectra(fr, run);
    fr.protocol.close();
    fs::current_path(old);
  }
  ~Example() { fs::remove_all(dir); }
};

Example& example() {
  static Example* e = new Example;
  return *e;
}

void BM_SpectraEvaluation(benchmark::State& state) {
  Example& e = example();
  orvbench::Threads threads(static_cast<int>(state.range(0)));
  const fs::path old = fs::current_path();
  fs::current_path(e.dir);  // EnerTest_main.res is rewritten by every evaluation
  for (auto _ : state) benchmark::DoNotOptimize(FUNKAMS(e.run, e.ev, e.run.tab.YVV, e.quiet));
  fs::current_path(old);
  const double units = static_cast<double>(e.ev.sub.NNst) * e.run.spc.IMM * e.run.ang.NSPC;
  state.counters["sublayers"] = e.ev.sub.NNst;
  state.counters["points"] = e.run.spc.IMM * e.run.ang.NSPC;
  state.counters["t/(sublayer*point)"] =
      benchmark::Counter(units, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SpectraEvaluation)->Unit(benchmark::kMillisecond)->Apply(orvbench::oneAndAllCores);

void BM_SpectraKernels(benchmark::State& state) {
  Example& e = example();
  const fs::path old = fs::current_path();
  fs::current_path(e.dir);
  FUNKAMS(e.run, e.ev, e.run.tab.YVV, e.quiet);  // the stack and the lines of the example
  fs::current_path(old);
  SPECTRA& s = e.run.spc;
  for (auto _ : state)
    for (int J = 1; J <= e.run.ang.NSPC; ++J)
      EnerRef(e.ev.lines, e.ev.sub, e.run.calc.JWAY, e.run.model.UT(J), s.IMM, s.XXM.data(), s.A1.data(),
              s.A2.data(), s.YTSS.data(), s.YTSP.data(), s.YTPS.data(), s.YTPP.data());
  const double units = static_cast<double>(e.ev.sub.NNst) * s.IMM * e.run.ang.NSPC;
  state.counters["t/(sublayer*point)"] =
      benchmark::Counter(units, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SpectraKernels)->Unit(benchmark::kMillisecond);

void BM_ExampleFit(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    const fs::path dir = freshCopy("fit");
    const std::string cmd = "cd '" + dir.string() + "' && '" + ORVANE_BIN_DIR + "/GostrinSx' </dev/null >/dev/null 2>&1";
    state.ResumeTiming();
    if (std::system(cmd.c_str()) != 0) state.SkipWithError("GostrinSx failed");
    state.PauseTiming();
    fs::remove_all(dir);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ExampleFit)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
