// Timing of the electronic and nuclear reflectivity kernels on curves of the
// size the engines compute. Each benchmark reports its time per unit of work:
// per (sublayer x angle) for XREFL, per (sublayer x energy x angle) for
// NUCREFL and EnerRef.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "core/nucrefl.h"
#include "core/xrefl.h"
#include "kernel_fixtures.h"

using namespace orv;
using namespace orvtest;

namespace {

const ISOCONST kIso = fe57();

void perUnit(benchmark::State& state, double units) {
  state.counters["per_unit"] =
      benchmark::Counter(units, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// 300 sublayers: 149 bilayers of Fe 20 A / Cr 10 A with rough graded
// susceptibilities, a cap and the substrate; 3500 angles 0.5 .. 40 mrad.
void BM_XREFL(benchmark::State& state) {
  std::vector<Lay> l = {{15, cdouble(-9e-6, 2e-6)}};
  for (int k = 0; k < 149; ++k) {
    l.push_back({20 + 0.01 * k, kChiFe});
    l.push_back({10 - 0.01 * k, kChiCr + cdouble(0, 1e-7)});
  }
  l.push_back({0, kChiSi});
  const SUBLAYERS sub = stack(l, kIso.k0);
  const int nang = 3500;
  std::vector<double> th(nang);
  for (int j = 0; j < nang; ++j) th[j] = (0.5 + j * (39.5 / (nang - 1))) / 1000;
  for (auto _ : state) {
    float sum = 0;
    for (int j = 0; j < nang; ++j) sum += XREFL(th[j], sub);
    benchmark::DoNotOptimize(sum);
  }
  perUnit(state, double(sub.NNst) * nang);
}
BENCHMARK(BM_XREFL)->Unit(benchmark::kMillisecond);

// 60 sublayers with one magnetic multiplet (field, gradient, tilted
// direction with an azimuthal spread), 256 energies, 200 angles.
// Arg 0: all 59 sublayers above the substrate resonant (a graded 57Fe film);
// arg 1: every other sublayer resonant ([57Fe / Cr] multilayer).
struct NucCase {
  MODEL mod;
  SUBLAYERS sub;
  std::vector<float> x = grid(-10, 10, 256);
  std::vector<double> th;
  explicit NucCase(bool mixed) {
    Mult m;
    m.Bhf = 33;
    m.EFG = 0.3f;
    m.eta = 0.2f;
    m.beta = 0.4f;
    m.BE = 1.2f;
    m.GA = 0.4f;
    m.WID = 0.2f;
    m.RAND = 0.1f;
    mod = model({m});
    std::vector<Lay> l;
    for (int k = 0; k < 59; ++k) {
      if (mixed && k % 2 == 1)
        l.push_back({10, kChiCr});
      else
        l.push_back({8 + 0.05 * k, kChiFe, {0.3f + 0.01f * k}});
    }
    l.push_back({0, kChiSi});
    sub = stack(l, kIso.k0, &mod);
    for (int j = 0; j < 200; ++j) th.push_back((1 + j * 0.03) / 1000);
  }
};

void BM_NUCREFL(benchmark::State& state) {
  const NucCase c(state.range(1) != 0);
  const int JWAY = static_cast<int>(state.range(0));
  std::vector<float> RS(c.x.size()), RP(c.x.size());
  for (auto _ : state) {
    for (double th : c.th) {
      NUCAVG avg;
      NUCREFL(kIso, c.mod, DISTRIB(), c.sub, JWAY, th, int(c.x.size()), c.x.data(), RS.data(), RP.data(),
              avg);
      benchmark::DoNotOptimize(avg);
    }
  }
  perUnit(state, double(c.sub.NNst) * c.x.size() * c.th.size());
}
BENCHMARK(BM_NUCREFL)->ArgNames({"JWAY", "mixed"})->Args({2, 0})->Args({2, 1})->Args({1, 0})->Args({1, 1})
    ->Unit(benchmark::kMillisecond);

void BM_EnerRef(benchmark::State& state) {
  const NucCase c(false);
  const int JWAY = static_cast<int>(state.range(0));
  const int n = int(c.x.size());
  std::vector<float> A1(n), A2(n), a(n), b(n), d(n), e(n);
  for (auto _ : state) {
    for (int j = 0; j < 4; ++j)
      EnerRef(kIso, c.mod, DISTRIB(), c.sub, JWAY, c.th[j * 40], n, c.x.data(), A1.data(), A2.data(),
              a.data(), b.data(), d.data(), e.data());
    benchmark::DoNotOptimize(a.data());
  }
  perUnit(state, double(c.sub.NNst) * n * 4);
}
BENCHMARK(BM_EnerRef)->ArgName("JWAY")->Arg(2)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// The line preparation in its largest form: an orientation set per sublayer
// (300), each with the widest azimuthal spread (121 directions). It does not
// depend on the angle, so a forward model prepares once per evaluation.
void BM_prepareLines(benchmark::State& state) {
  Mult m;
  m.Bhf = 33;
  const MODEL mod = model({m, m}, 1);
  std::vector<Lay> l(300, Lay{10, kChiFe, {0.5f, 0.5f}});
  SUBLAYERS sub = stack(l, kIso.k0);
  for (int s = 1; s <= 300; ++s) {
    sub.BE(s) = 1.0f;
    sub.GA(s) = 0.1f * s;
    sub.WID(s) = 2.0f;
    sub.RAND(s) = 0.2f;
  }
  auto lines = std::make_unique<NucLines>();
  for (auto _ : state) {
    prepareLines(kIso, mod, DISTRIB(), sub, *lines);
    benchmark::DoNotOptimize(lines->T.data());
  }
}
BENCHMARK(BM_prepareLines)->Unit(benchmark::kMillisecond);

}  // namespace
