// What the nuclear kernels share between sublayers, angles and threads: the
// classes of sublayers with equal inputs, the orientation sets prepared once,
// the energy table of an evaluation, and the energy points on the threads.
// Sharing must never change a bit.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/nucrefl.h"
#include "core/parallel.h"
#include "kernel_fixtures.h"

using namespace orv;
using namespace orvtest;

namespace {

const ISOCONST kIso = fe57();

template <class T>
bool sameBits(const std::vector<T>& a, const std::vector<T>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0;
}

// [cap | Fe x 4 | Si], the Fe sublayers alike, two multiplets, an
// orientation set per sublayer when IBHF is 1.
struct Film {
  MODEL mod;
  SUBLAYERS sub;
  explicit Film(int IBHF) {
    Mult a = Mult(), b = Mult();
    b.Bhf = 20;
    b.dBhf = 2;
    b.BE = 0.7f;
    mod = model({a, b}, IBHF);
    std::vector<Lay> l = {{30, kChiCr, {}}};
    for (int k = 0; k < 4; ++k) l.push_back({25, kChiFe, {0.6f, 0.4f}});
    l.push_back({1000, kChiSi, {}});
    sub = stack(l, kIso.k0, IBHF == 2 ? &mod : nullptr);
    if (IBHF != 2)
      for (int s = 1; s <= sub.NNst; ++s) {
        sub.BE(s) = 0.8f;
        sub.GA(s) = 0.5f;
        sub.WID(s) = 0.2f;
        sub.RAND(s) = 0.1f;
        sub.PLAN(s) = 0.3f;
      }
  }
};

std::vector<int> classesOf(const Film& f) {
  auto lines = std::make_unique<NucLines>();
  prepareLines(kIso, f.mod, DISTRIB(), f.sub, *lines);
  SublayerClasses cl;
  classifySublayers(*lines, f.sub, cl);
  std::vector<int> of;
  for (int s = 1; s <= f.sub.NNst; ++s) of.push_back(cl.of(s));
  return of;
}

}  // namespace

// Sublayers share a class only when every input of their susceptibility and
// propagation is equal: a difference in any one of them splits sublayer 4
// off; sublayers without nuclei have none.
TEST(SublayerClasses, OnlyEqualInputsShareAClass) {
  struct Case {
    const char* change;
    int IBHF;
    std::function<void(SUBLAYERS&)> edit;
    std::vector<int> expected;
  };
  const std::vector<int> alike = {-1, 0, 0, 0, 0, -1};
  const std::vector<int> split = {-1, 0, 0, 1, 0, -1};
  const Case cases[] = {
      {"nothing", 2, [](SUBLAYERS&) {}, alike},
      {"nothing, sets per sublayer", 1, [](SUBLAYERS&) {}, alike},
      {"thickness", 2, [](SUBLAYERS& s) { s.HSK(4) *= 1.0000001; }, split},
      {"CHI", 2, [](SUBLAYERS& s) { s.CHI(4) += cdouble(0, 1e-12); }, split},
      {"density of multiplet 2", 2, [](SUBLAYERS& s) { s.VS(2, 4) = 0.41f; }, split},
      {"field direction", 1, [](SUBLAYERS& s) { s.BE(4) = 0.81f; }, split},
      {"azimuthal spread", 1, [](SUBLAYERS& s) { s.WID(4) = 0.25f; }, split},
      {"texture", 1, [](SUBLAYERS& s) { s.RAND(4) = 0.2f; }, split},
      {"nuclei in the substrate", 2, [](SUBLAYERS& s) { s.VS(1, 6) = 0.6f, s.VS(2, 6) = 0.4f; },
       {-1, 0, 0, 0, 0, 1}},
      {"no nuclei in sublayer 3", 2, [](SUBLAYERS& s) { s.VS(1, 3) = s.VS(2, 3) = 0; }, {-1, 0, -1, 0, 0, -1}},
  };
  for (const Case& c : cases) {
    Film f(c.IBHF);
    c.edit(f.sub);
    EXPECT_EQ(classesOf(f), c.expected) << c.change;
  }
}

// An orientation set equal to an earlier one is copied, not computed again:
// each of its five values must count, and a copy must equal the set computed
// on its own.
TEST(SublayerClasses, RepeatedOrientationSetsKeepTheirTensors) {
  struct Change {
    const char* name;
    std::function<void(SUBLAYERS&, int)> edit;
  };
  const Change changes[] = {
      {"BE", [](SUBLAYERS& s, int n) { s.BE(n) = 1.1f; }},
      {"GA", [](SUBLAYERS& s, int n) { s.GA(n) = 0.9f; }},
      {"RAND", [](SUBLAYERS& s, int n) { s.RAND(n) = 0.25f; }},
      {"PLAN", [](SUBLAYERS& s, int n) { s.PLAN(n) = 0.05f; }},
      {"WID", [](SUBLAYERS& s, int n) { s.WID(n) = 0.4f; }},
  };
  for (const Change& c : changes) {
    Film f(1);
    c.edit(f.sub, 4);  // sets: 2 = 3 = 5, 4 apart
    auto lines = std::make_unique<NucLines>();
    prepareLines(kIso, f.mod, DISTRIB(), f.sub, *lines);
    Film alone(1);  // sublayer 2 holding set 4 of the other film, computed without earlier sets
    c.edit(alone.sub, 2);
    auto ref = std::make_unique<NucLines>();
    prepareLines(kIso, alone.mod, DISTRIB(), alone.sub, *ref);
    for (int e = 1; e <= 4 * NLINE; ++e) {
      EXPECT_EQ(lines->T(e, 3), lines->T(e, 2)) << c.name << " e " << e;
      EXPECT_EQ(lines->T(e, 5), lines->T(e, 2)) << c.name << " e " << e;
      EXPECT_EQ(lines->T(e, 4), ref->T(e, 2)) << c.name << " e " << e;
    }
    bool differs = false;
    for (int e = 1; e <= 4 * NLINE; ++e) differs |= lines->T(e, 4) != lines->T(e, 2);
    EXPECT_TRUE(differs) << c.name;
  }
}

// The energy table of an evaluation read by every angle, the energies
// computed where they are needed, and EnerRef at any thread count: the same
// bits, for both methods, both kinds of orientation sets and a repeated period.
TEST(SharedWork, TableThreadsAndSingleAngleFormsGiveTheSameBits) {
  const std::vector<float> x = grid(-9, 9, 37);
  const int n = static_cast<int>(x.size());
  for (int IBHF : {1, 2}) {
    Film f(IBHF);
    f.sub.N1Nst = 2;
    f.sub.N2Nst = 3;
    f.sub.NRR = 5;
    f.sub.VS(1, 3) = 0.5f;  // two classes in the period
    auto lines = std::make_unique<NucLines>();
    prepareLines(kIso, f.mod, DISTRIB(), f.sub, *lines);
    auto en = std::make_unique<NucEnergies>();
    prepareEnergies(*lines, f.sub, n, x.data(), *en);
    for (int JWAY : {1, 2})
      for (double theta : {0.002, 0.0045}) {
        const std::string what = "IBHF " + std::to_string(IBHF) + " JWAY " + std::to_string(JWAY);
        std::vector<float> RS(n), RP(n), RS2(n), RP2(n);
        NUCAVG a, b;
        EXPECT_EQ(NUCREFL(*lines, f.sub, JWAY, theta, n, x.data(), RS.data(), RP.data(), a), 0);
        EXPECT_EQ(NUCREFL(*en, f.sub, JWAY, theta, x.data(), RS2.data(), RP2.data(), b), 0);
        EXPECT_TRUE(sameBits(RS, RS2) && sameBits(RP, RP2)) << what;
        EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0) << what;
        EXPECT_GT(a.SUMePp, 0.0f) << what;

        std::vector<std::vector<float>> one;
        for (int threads : {1, 3, 7}) {
          ThreadLimit limit(threads, 0);  // every energy may be a range of its own
          std::vector<std::vector<float>> out(6, std::vector<float>(n));
          EXPECT_EQ(EnerRef(*lines, f.sub, JWAY, theta, n, x.data(), out[0].data(), out[1].data(),
                            out[2].data(), out[3].data(), out[4].data(), out[5].data()),
                    0);
          if (threads == 1) {
            one = out;
            // Each point as the one-energy kernel gives it.
            for (int i = 0; i < n; ++i) {
              cdouble R[4];
              nuclearR(*lines, f.sub, JWAY, theta, x[i], R);
              EXPECT_EQ(out[2][i], static_cast<float>(R[0].real() * R[0].real() + R[0].imag() * R[0].imag())) << what << " point " << i;
              EXPECT_EQ(out[5][i], static_cast<float>(R[3].real() * R[3].real() + R[3].imag() * R[3].imag())) << what << " point " << i;
            }
          }
          for (int k = 0; k < 6; ++k) EXPECT_TRUE(sameBits(out[k], one[k])) << what << " threads " << threads;
        }
      }
  }
}

// A stack that does not match its lines gives NaN everywhere, from the table
// as from the lines.
TEST(SharedWork, TableOfAStackWithoutItsLinesIsNaN) {
  Film f(2);
  auto lines = std::make_unique<NucLines>();
  prepareLines(kIso, f.mod, DISTRIB(), f.sub, *lines);
  f.sub.NNst = 5;  // the stack changed after the preparation
  const std::vector<float> x = grid(-5, 5, 4);
  auto en = std::make_unique<NucEnergies>();
  prepareEnergies(*lines, f.sub, 4, x.data(), *en);
  std::vector<float> RS(4), RP(4);
  NUCAVG avg;
  EXPECT_EQ(NUCREFL(*en, f.sub, 2, 0.003, x.data(), RS.data(), RP.data(), avg), 4);
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(std::isnan(RS[i]) && std::isnan(RP[i]));
  EXPECT_TRUE(std::isnan(avg.SUMePp));
}
