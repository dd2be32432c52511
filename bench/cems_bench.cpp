// Timing of the conversion-electron yield (CEMScal) on one core, with and
// without the line preparation that precedes it in every evaluation. Each
// benchmark reports its time per (sublayer x energy point).
//
//   example  the film of examples/cems: 30 A Al, a 200 A 57Fe film (33 T,
//            BE 60 degrees, a 21-point field distribution) with graded
//            interfaces, a 20 A interface layer holding a doublet, Si;
//            orientation per multiplet, 512 energies.
//   stress   300 sublayers (20 layers of a 14-sublayer graded zone and a
//            body), 8 multiplets with 21-point field distributions in every
//            layer, an orientation set per layer (IBHF 1) with an azimuthal
//            spread, 1024 energies.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "core/cemscal.h"
#include "kernel_fixtures.h"

using namespace orv;
using namespace orvtest;

namespace {

const ISOCONST kIso = fe57();

void perUnit(benchmark::State& state, double units) {
  state.counters["per_unit"] =
      benchmark::Counter(units, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

DISTRIB gaussian21() {
  DISTRIB d;
  d.IDIST = 1;
  d.JAV1 = 10;
  d.SWD = 1;
  for (int i = 1; i <= 21; ++i) {
    const float x = (i - 11) * 0.1f;
    d.P(i) = std::exp(-x * x * 0.5f);
  }
  return d;
}

struct Case {
  MODEL mod;
  SUBLAYERS sub;
  DISTRIB dist = gaussian21();
  std::vector<float> x;
  std::unique_ptr<NucLines> lines = std::make_unique<NucLines>();
  std::unique_ptr<SPTABLE> SP = std::make_unique<SPTABLE>();

  void prepare() { prepareLines(kIso, mod, dist, sub, *lines, BeamGeometry::NormalIncidence); }
  void yield() { CEMScal(*lines, sub, sub.HS, kIso.k0, int(x.size()), x.data(), *SP); }
};

std::unique_ptr<Case> exampleCase() {
  auto c = std::make_unique<Case>();
  Mult fe, doublet;
  fe.Bhf = 33;
  fe.dBhf = 0.5f;
  fe.BE = float(deg(60));
  doublet.Bhf = 0;
  doublet.IS = 0.25f;
  doublet.EFG = 0.55f;
  doublet.RAND = 1;
  c->mod = model({fe, doublet}, 2);
  std::vector<Lay> l = {{27, cdouble(-5e-6, 1e-8), {0, 0}}};
  for (int k = 1; k <= 4; ++k) l.push_back({1.5, kChiFe, {0.25f * k - 0.125f, 0}});
  l.push_back({188, kChiFe, {1, 0}});
  for (int k = 1; k <= 4; ++k) l.push_back({2, kChiFe, {1 - 0.25f * k, 0.25f * k}});
  l.push_back({14, kChiFe, {0, 1}});
  l.push_back({0, kChiSi, {0, 0}});
  c->sub = stack(l, 1.0, &c->mod);
  c->x = grid(-10 + 20.0f / 512, 10, 512);
  return c;
}

std::unique_ptr<Case> stressCase() {
  auto c = std::make_unique<Case>();
  std::vector<Mult> ms(8);
  for (int K = 0; K < 8; ++K) {
    ms[K].Bhf = 12 + 3 * K;
    ms[K].dBhf = 1;
    ms[K].IS = -0.3f + 0.1f * K;
    ms[K].EFG = 0.05f * K;
  }
  c->mod = model(ms, 1);
  std::vector<Lay> l;
  for (int L = 0; L < 20; ++L) {
    std::vector<float> v(8);
    for (int K = 0; K < 8; ++K) v[K] = 0.05f + 0.01f * ((L + K) % 7);
    for (int k = 0; k < 14; ++k) l.push_back({1.0, kChiFe, v});
    l.push_back({L == 19 ? 0.0 : 40.0, kChiFe, v});
  }
  c->sub = stack(l, 1.0, &c->mod);
  for (int s = 1; s <= c->sub.NNst; ++s) {
    const int L = (s - 1) / 15;
    c->sub.BE(s) = 0.2f + 0.07f * L;
    c->sub.GA(s) = 0.3f * L;
    c->sub.WID(s) = 0.2f;
    c->sub.RAND(s) = 0.1f;
  }
  c->x = grid(-10 + 20.0f / 1024, 10, 1024);
  return c;
}

// The yield with the lines prepared once.
void BM_CEMScal(benchmark::State& state) {
  auto c = state.range(0) ? stressCase() : exampleCase();
  c->prepare();
  for (auto _ : state) {
    c->yield();
    benchmark::DoNotOptimize(c->SP->cells.data());
  }
  perUnit(state, double(c->sub.NNst) * c->x.size());
}
BENCHMARK(BM_CEMScal)->ArgName("stress")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The line preparation and the yield, as one evaluation runs them.
void BM_CEMScal_prepared(benchmark::State& state) {
  auto c = state.range(0) ? stressCase() : exampleCase();
  for (auto _ : state) {
    c->prepare();
    c->yield();
    benchmark::DoNotOptimize(c->SP->cells.data());
  }
  perUnit(state, double(c->sub.NNst) * c->x.size());
}
BENCHMARK(BM_CEMScal_prepared)->ArgName("stress")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
