// One thread against every core in one benchmark run: the evaluations and the
// whole-program runs are registered twice, with the argument "threads" at 1
// and at the number of cores of the machine, and timed by the wall
// clock (the CPU time of the calling thread says nothing about the others).
#pragma once

#include <benchmark/benchmark.h>

#include "core/parallel.h"

#include <string>

namespace orvbench {

// The cores of the machine (OMP_NUM_THREADS does not change this).
inline int allCores() { return orv::cores(); }

// threads = 1 and threads = every core, the wall clock.
inline void oneAndAllCores(benchmark::internal::Benchmark* b) {
  b->ArgName("threads")->Arg(1);
  if (allCores() > 1) b->Arg(allCores());
  b->UseRealTime();
}

// The same after a first argument that takes the values `first`.
inline void oneAndAllCoresOf(benchmark::internal::Benchmark* b, const char* name, std::initializer_list<int> first) {
  b->ArgNames({name, "threads"});
  for (int v : first) {
    b->Args({v, 1});
    if (allCores() > 1) b->Args({v, allCores()});
  }
  b->UseRealTime();
}

// The thread count of the parallel loops while it lives.
using Threads = orv::ThreadLimit;

// The shell prefix of a program run whole with n threads.
inline std::string threadsEnv(int n) { return "OMP_NUM_THREADS=" + std::to_string(n) + " "; }

// ns per unit, from the wall time of an iteration: the counter "per_unit".
inline void perUnitCounter(benchmark::State& state, const char* name, double units) {
  state.counters[name] =
      benchmark::Counter(units, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

}  // namespace orvbench
