// Benchmarks of the X-ray programs on the example of examples/xray/ (an Al
// cap, a 57Fe film and Si with graded interfaces: 25 sublayers; 976 angles
// from 0.5 to 20 mrad, a divergence of 0.05 mrad, the footprint up to 2 mrad,
// 976 measured points):
//   BM_XrayGridEvaluation  one evaluation as TobrikGr's grid search makes it
//                          (stack, reflectivity at every angle, divergence,
//                          footprint, normalisation on the grid, shift search),
//                          with the time per sublayer and angle, at one
//                          thread and at every core;
//   BM_XrayFunkamx         the same as TobrikSx's cost FUNKAMX (the theory
//                          normalised at the measured points in every trial);
//   BM_XreflAlone          the reflectivity of the example's stack at its 976
//                          angles, nothing else;
//   BM_GridSearchExample   the example fit, TobrikGr run whole in a fresh copy
//                          of examples/xray/, with its evaluations and NETs.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/xrefl.h"
#include "engines/xray/xray_eval.h"
#include "threads.h"

namespace {

namespace fs = std::filesystem;
using namespace orv;

fs::path freshCopy(const char* tag) {
  const fs::path dir = fs::temp_directory_path() / (std::string("orvane-bench-xray-") + tag);
  fs::remove_all(dir);
  fs::create_directories(dir);
  fs::copy(fs::path(ORVANE_SOURCE_DIR) / "examples" / "xray", dir, fs::copy_options::recursive);
  return dir;
}

// The example read in as TobrikGr reads it.
struct Example {
  XrayRun run;
  XrayEval ev;
  Protocol quiet;  // never opened: the evaluation's protocol lines go nowhere
  fs::path dir;
  Example() {
    dir = freshCopy("eval");
    const fs::path old = fs::current_path();
    fs::current_path(dir);
    RunFrame fr;
    fr.id = Program::TobrikGr;
    fr.program = "TobrikGr";
    readXrayOptions(fr, run);
    readXrayCurve(fr, run);
    RDFILEM(fr);
    readXrayModel(fr, run);
    fr.protocol.close();
    fs::current_path(old);
  }
  ~Example() { fs::remove_all(dir); }
  double units() const { return static_cast<double>(ev.sub.NNst) * run.opts.Nstep; }
};

Example& example() {
  static Example* e = new Example;
  return *e;
}

void perUnit(benchmark::State& state, const Example& e) {
  state.counters["sublayers"] = e.ev.sub.NNst;
  state.counters["angles"] = e.run.opts.Nstep;
  state.counters["t/(sublayer*angle)"] =
      benchmark::Counter(e.units(), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_XrayGridEvaluation(benchmark::State& state) {
  Example& e = example();
  orvbench::Threads threads(static_cast<int>(state.range(0)));
  PTABLE trial = e.run.tab.YV;
  for (auto _ : state) benchmark::DoNotOptimize(gridTrial(e.run, e.ev, trial, e.quiet).EPSSP);
  perUnit(state, e);
}
BENCHMARK(BM_XrayGridEvaluation)->Unit(benchmark::kMillisecond)->Apply(orvbench::oneAndAllCores);

void BM_XrayFunkamx(benchmark::State& state) {
  Example& e = example();
  PTABLE trial = e.run.tab.YV;
  for (auto _ : state) benchmark::DoNotOptimize(FUNKAMX(e.run, e.ev, trial, e.quiet));
  perUnit(state, e);
}
BENCHMARK(BM_XrayFunkamx)->Unit(benchmark::kMillisecond);

void BM_XreflAlone(benchmark::State& state) {
  Example& e = example();
  PTABLE trial = e.run.tab.YV;
  gridTrial(e.run, e.ev, trial, e.quiet);  // the example's stack
  for (auto _ : state) {
    float sum = 0;
    for (int k = 1; k <= e.run.opts.Nstep; ++k) sum += XREFL(e.run.grid.UTMR(k), e.ev.sub);
    benchmark::DoNotOptimize(sum);
  }
  perUnit(state, e);
}
BENCHMARK(BM_XreflAlone)->Unit(benchmark::kMillisecond);

int count(const std::string& text, const std::string& start) {
  int n = 0;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) n += line.rfind(start, 0) == 0;
  return n;
}

void BM_GridSearchExample(benchmark::State& state) {
  int evaluations = 0, nets = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const fs::path dir = freshCopy("fit");
    const std::string cmd = "cd '" + dir.string() + "' && '" + ORVANE_BIN_DIR + "/TobrikGr' </dev/null >/dev/null 2>&1";
    state.ResumeTiming();
    if (std::system(cmd.c_str()) != 0) state.SkipWithError("TobrikGr failed");
    state.PauseTiming();
    std::stringstream p;
    p << std::ifstream(dir / "TobrikGr.RES").rdbuf();
    evaluations = count(p.str(), "   JFITP,AMAX,AFON,AcorS,EPSSP = ");
    nets = count(p.str(), "  end one NET;");
    fs::remove_all(dir);
    state.ResumeTiming();
  }
  state.counters["evaluations"] = evaluations;
  state.counters["NETs"] = nets;
}
BENCHMARK(BM_GridSearchExample)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
