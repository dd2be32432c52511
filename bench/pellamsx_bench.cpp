// Timing of one cost evaluation of PellamSx on the example (examples/: a
// 57Fe film under an Al cap, 176 angles, 241 energies, a Gaussian field
// distribution of 21 points, both measured curves): the forward model and the
// comparison as the simplex runs them for every trial, and the two parts
// alone.
#include <benchmark/benchmark.h>

#include <cstdio>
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
  for (auto _ : state) {
    PTABLE YVV = e.tab.YVS;
    forwardTrial(YVV, PARTOMOD_SIMPLEX_NUCLEAR, e.inputs(), e.opts.Nstep, e.model, e.ev);
    CMPEXP(e.agrid, e.opts.Nstep, e.c, e.ex, e.opts, CompareEcho::None, none);
    benchmark::DoNotOptimize(e.c.EPSSS);
  }
  state.counters["angles"] = e.opts.Nstep;
  state.counters["energies"] = e.egrid.IMM;
}
BENCHMARK(BM_CostEvaluation)->Unit(benchmark::kMillisecond);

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

}  // namespace
