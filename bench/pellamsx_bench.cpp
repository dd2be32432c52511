// Timing of one cost evaluation of PellamSx on the example (examples/: a
// 57Fe film under an Al cap, 176 angles, 241 energies, a Gaussian field
// distribution of 21 points, both measured curves): the forward model and the
// comparison as the simplex runs them for every trial, and the two parts
// alone; the evaluation and the example fit (PellamSx run whole) at one
// thread and at every core. Per unit: ns per (sublayer x energy x angle),
// and per resonant one (sublayers with nuclei only).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engines/common/angloop.h"
#include "engines/common/cmpexp.h"
#include "engines/common/distrib.h"
#include "engines/common/expdata.h"
#include "engines/common/isotope.h"
#include "engines/common/modelfile.h"
#include "engines/common/options.h"
#include "engines/nuclear/nuclear_run.h"
#include "threads.h"

using namespace orv;
namespace fs = std::filesystem;

namespace {

// The records of the example, read once by the input phases of PellamSx in a
// copy of examples/ (the phases write the protocol and the model reader its
// scratch file there).
struct Example : NuclearRun {
  ReflEval ev;
  CURVES& c = ev.c;

  Example() {
    const fs::path dir = fs::temp_directory_path() / "orvane-bench-pellamsx";
    fs::create_directories(dir);
    fs::copy(fs::path(ORVANE_SOURCE_DIR) / "examples", dir,
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    const fs::path old = fs::current_path();
    fs::current_path(dir);
    RunFrame fr;
    fr.id = Program::PellamSx;
    fr.program = "PellamSx";
    readNuclearInputs(fr, *this);
    MKDISTR(calc, fr.FILINP, fr.protocol, Program::PellamSx, dist);
    RDMODEL(fr.modelName.trimmed(), model, tab, fr.protocol, fr.id);
    fr.protocol.close();
    fs::current_path(old);
    fs::remove_all(dir);
  }
};

Example& example() {
  static Example* e = new Example;
  return *e;
}

// What FUNKAM does for one vertex, without its two protocol lines.
void BM_CostEvaluation(benchmark::State& state) {
  Example& e = example();
  Protocol none;
  orvbench::Threads threads(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    PTABLE YVV = e.tab.YVS;
    forwardTrial(YVV, PARTOMOD_SIMPLEX_NUCLEAR, e.inputs(), e.opts.Nstep, e.model, e.ev);
    CMPEXP(e.agrid, e.opts.Nstep, e.c, e.ex, e.opts, CompareEcho::None, none);
    benchmark::DoNotOptimize(e.c.EPSSS);
  }
  int resonant = 0;
  for (int s = 1; s <= e.ev.sub.NNst; ++s) resonant += e.ev.lines.VSUM(s) != 0;
  const double points = double(e.opts.Nstep) * e.egrid.IMM;
  state.counters["angles"] = e.opts.Nstep;
  state.counters["energies"] = e.egrid.IMM;
  state.counters["sublayers"] = e.ev.sub.NNst;
  state.counters["resonant"] = resonant;
  orvbench::perUnitCounter(state, "t/unit", points * e.ev.sub.NNst);
  orvbench::perUnitCounter(state, "t/resonant", points * resonant);
}
BENCHMARK(BM_CostEvaluation)->Unit(benchmark::kMillisecond)->Apply(orvbench::oneAndAllCores);

// The forward model alone: conversion, sublayers, kernels at every angle.
void BM_ForwardModel(benchmark::State& state) {
  Example& e = example();
  for (auto _ : state) {
    PTABLE YVV = e.tab.YVS;
    forwardTrial(YVV, PARTOMOD_SIMPLEX_NUCLEAR, e.inputs(), e.opts.Nstep, e.model, e.ev);
    benchmark::DoNotOptimize(e.c.YRELAY(1));
  }
}
BENCHMARK(BM_ForwardModel)->Unit(benchmark::kMillisecond);

// The comparison alone: divergence, footprint, shift searches and fits of
// both curves.
void BM_Comparison(benchmark::State& state) {
  Example& e = example();
  Protocol none;
  PTABLE YVV = e.tab.YVS;
  forwardTrial(YVV, PARTOMOD_SIMPLEX_NUCLEAR, e.inputs(), e.opts.Nstep, e.model, e.ev);
  const CURVES computed = e.c;
  for (auto _ : state) {
    e.c.YTX = computed.YTX;
    e.c.YRELAY = computed.YRELAY;
    CMPEXP(e.agrid, e.opts.Nstep, e.c, e.ex, e.opts, CompareEcho::None, none);
    benchmark::DoNotOptimize(e.c.EPSSS);
  }
}
BENCHMARK(BM_Comparison)->Unit(benchmark::kMicrosecond);

// The example fit, PellamSx run whole in a fresh copy of examples/.
void BM_ExampleFit(benchmark::State& state) {
  const int threads = static_cast<int>(state.range(0));
  const fs::path dir = fs::temp_directory_path() / "orvane-bench-pellamsx-fit";
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::copy(fs::path(ORVANE_SOURCE_DIR) / "examples", dir, fs::copy_options::recursive);
    const std::string cmd = "cd '" + dir.string() + "' && " + orvbench::threadsEnv(threads) + "'" + ORVANE_BIN_DIR +
                            "/PellamSx' </dev/null >/dev/null 2>&1";
    state.ResumeTiming();
    if (std::system(cmd.c_str()) != 0) state.SkipWithError("PellamSx failed");
  }
  fs::remove_all(dir);
}
BENCHMARK(BM_ExampleFit)->Unit(benchmark::kMillisecond)->Iterations(2)->Apply(orvbench::oneAndAllCores);

}  // namespace
