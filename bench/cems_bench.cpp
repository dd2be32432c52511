// Timing of the CEMS programs: the conversion-electron yield (CEMScal) with
// and without the line preparation that precedes it, one evaluation of the
// cost function FUNKAMC (model, stack, lines, yield, convolution, fit to the
// measured channels), the same without protocol text (cemsCost) at one
// thread and at every core, and the whole runs of VarnelSx and Varnel on
// examples/cems. The kernel and evaluation benchmarks
// report their time per (sublayer x energy point); the runs their cost
// evaluations.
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

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/cemscal.h"
#include "engines/cems/cems_eval.h"
#include "kernel_fixtures.h"
#include "threads.h"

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

namespace fs = std::filesystem;

fs::path freshCopy(const std::string& tag) {
  const fs::path dir = fs::temp_directory_path() / ("orvane-bench-cems-" + tag);
  fs::remove_all(dir);
  fs::create_directories(dir);
  fs::copy(fs::path(ORVANE_SOURCE_DIR) / "examples" / "cems", dir, fs::copy_options::recursive);
  return dir;
}

// The stress model: 20 layers (the last the substrate) of 8 multiplets with
// field widths, each with a graded zone of 14 sublayers: 300 sublayers; an
// orientation set per layer (IBHF 1) with an azimuthal spread.
std::string stressModel() {
  const int NNN = 20;
  std::string t = " LAYSPC.INF\n PARAMETERS\n20  NNN\n  1  1  N1N,N2N\n  1  NRN\n  3  INORM\n  1  ISQ\n 1.0  HKMAX\n"
                  "  8  NM\n  1  IBHF\n layers\n";
  char b[400];
  for (int N = 1; N <= NNN; ++N) {
    std::snprintf(b, sizeof b, "%5d %9.4f -14.850 0.687 0.0 0.0 4.0 1 1 14\n", N, N == NNN ? 1000.0 : 40.0);
    t += b;
  }
  t += " densities\n";
  for (int N = 1; N <= NNN; ++N) {
    std::snprintf(b, sizeof b, "%5d", N);
    t += b;
    for (int K = 0; K < 8; ++K) {
      std::snprintf(b, sizeof b, " %8.5f", 0.05 + 0.01 * ((N + K) % 7));
      t += b;
    }
    std::snprintf(b, sizeof b, " %6.1f %6.1f 0.100 0.000 %5.1f\n", 10.0 + 4.0 * N, 17.0 * N, 11.5);
    t += b;
  }
  t += " S\n" + std::to_string(NNN + 1) + " 1 1 1 1 1 1 1 1\n hyperfine\n";
  const char* rows[5] = {" 12 15 18 21 24 27 30 33\n", " 1 1 1 1 1 1 1 1\n", " -0.3 -0.2 -0.1 0 0.1 0.2 0.3 0.4\n",
                         " 0 0.05 0.1 0.15 0.2 0.25 0.3 0.35\n", " 0 0 0 0 0 0 0 0\n"};
  for (int r = 0; r < 5; ++r) t += std::to_string(NNN + 2 + r) + rows[r];
  t += " angles\n";
  for (int r = 0; r < 5; ++r) t += std::to_string(NNN + 8 + r) + " 0 0 0 0 0 0 0 0\n";
  t += " KINDV\n";
  for (int N = 1; N <= NNN; ++N) t += std::to_string(N) + " 1 1 1 1 1 1 1 1\n";
  t += " ZDV\n";
  for (int N = 1; N <= NNN; ++N) t += std::to_string(N) + " 0 0 0 0 0 0 0 0\n";
  t += " asymmetry\n";
  for (int r = 0; r < 5; ++r) t += std::to_string(NNN + 13 + r) + " 0 0 0 0 0 0 0 0\n";
  return t;
}

// A run of VarnelSx read in: the example (IMM 512) or the stress model on
// 1024 energies, with the example's measured spectrum.
struct CemsCase {
  std::unique_ptr<CemsRun> run = std::make_unique<CemsRun>();
  std::unique_ptr<CemsEval> ev = std::make_unique<CemsEval>();
  PTABLE trial;
  Protocol quiet;  // never opened: the evaluation's protocol lines go nowhere
  fs::path dir;
  explicit CemsCase(bool stress) {
    dir = freshCopy(stress ? "stress" : "example");
    if (stress) {
      std::ofstream(dir / "stress.inf") << stressModel();
      std::ofstream(dir / "FILEM.INP") << "stress.inf\n0\n";
      std::string cems;
      std::ifstream in(dir / "CEMS.INP");
      std::string line;
      for (int n = 1; std::getline(in, line); ++n) cems += (n == 5 ? std::string("1024  IMM") : line) + "\n";
      std::ofstream(dir / "CEMS.INP") << cems;
    }
    const fs::path old = fs::current_path();
    fs::current_path(dir);
    RunFrame fr;
    fr.id = Program::VarnelSx;
    fr.program = "VarnelSxBench";
    readCemsInputs(fr, *run);
    fr.protocol.close();
    fs::current_path(old);
    trial = run->tab.YVS;
  }
  ~CemsCase() { fs::remove_all(dir); }
};

void evaluationCounters(benchmark::State& state, const CemsCase& c) {
  state.counters["sublayers"] = c.ev->sub.NNst;
  state.counters["points"] = c.run->grid.IMM;
  perUnit(state, double(c.ev->sub.NNst) * c.run->grid.IMM);
}

// One FUNKAMC as the simplex calls it (its protocol lines and the listing of
// the distribution points formed, written nowhere).
void BM_FUNKAMC(benchmark::State& state) {
  CemsCase c(state.range(0) != 0);
  for (auto _ : state) benchmark::DoNotOptimize(FUNKAMC(*c.run, *c.ev, c.trial, c.quiet));
  evaluationCounters(state, c);
}
BENCHMARK(BM_FUNKAMC)->ArgName("stress")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The same evaluation without protocol text, at one thread and at every core.
void BM_cemsCost(benchmark::State& state) {
  CemsCase c(state.range(0) != 0);
  orvbench::Threads threads(static_cast<int>(state.range(1)));
  for (auto _ : state) benchmark::DoNotOptimize(cemsCost(*c.run, *c.ev, c.trial, nullptr));
  evaluationCounters(state, c);
}
BENCHMARK(BM_cemsCost)->Unit(benchmark::kMillisecond)->Apply([](benchmark::internal::Benchmark* b) {
  orvbench::oneAndAllCoresOf(b, "stress", {0, 1});
});

// Lines of a protocol that hold `text`.
int countLines(const fs::path& p, const char* text) {
  std::ifstream in(p);
  std::string l;
  int n = 0;
  while (std::getline(in, l)) n += l.find(text) != std::string::npos;
  return n;
}

// The example fit, VarnelSx or Varnel run whole in a fresh copy of
// examples/cems/; "evaluations" counts the spectra the fit computed.
void BM_ExampleRun(benchmark::State& state) {
  const bool varnel = state.range(0) != 0;
  const char* program = varnel ? "Varnel" : "VarnelSx";
  int evaluations = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const fs::path dir = freshCopy(program);
    const std::string cmd =
        "cd '" + dir.string() + "' && '" + ORVANE_BIN_DIR + "/" + program + "' </dev/null >/dev/null 2>&1";
    state.ResumeTiming();
    if (std::system(cmd.c_str()) != 0) state.SkipWithError("the program failed");
    state.PauseTiming();
    const fs::path protocol = dir / (std::string(program) + ".RES");
    evaluations = varnel ? countLines(protocol, "CEMScal: JREP") : countLines(protocol, "EPSS in main =") + 1;
    fs::remove_all(dir);
    state.ResumeTiming();
  }
  state.counters["evaluations"] = evaluations;
}
BENCHMARK(BM_ExampleRun)->ArgName("varnel")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
