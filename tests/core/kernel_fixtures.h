// Fixtures of the kernel tests: the 57Fe constants as the isotope file holds
// them (with the derived quantities of the nuclear programs), hyperfine
// multiplets and sublayer stacks built directly.
#pragma once

#include <cmath>
#include <complex>
#include <vector>

#include "core/records.h"

namespace orvtest {

using orv::cdouble;

inline constexpr double kPi = 3.141592653589793;
inline double deg(double d) { return d * kPi / 180; }

// 57Fe: 14.4125 keV, spins 1/2 -> 3/2, g-factors in mm/s per tesla.
inline orv::ISOCONST fe57() {
  orv::ISOCONST c;
  c.ERES = 14.4125;
  c.I2g = 1;
  c.I2e = 3;
  c.gG = -0.118610f;
  c.gE = 0.067716f;
  c.ALFA = 8.21f;
  c.GAMMA0 = 0.0971;
  c.AMPF1 = 0.08491f;
  c.AMPF2 = 0.80f;
  c.AMPF3 = 1.0f;
  c.DENOM = 3.0f;
  const double cg[2][3] = {{3, 2, 1}, {1, 2, 3}};
  for (int i = 1; i <= 2; ++i)
    for (int k = 1; k <= 3; ++k) c.CG(i, k) = cg[i - 1][k - 1] / c.DENOM;
  const double twoPi = 6.283185307179586;
  c.LYAMBDA = 12.398418563434495 / c.ERES;
  c.k0 = twoPi / c.LYAMBDA;
  c.SIGMA0 = ((c.LYAMBDA * c.LYAMBDA / twoPi) / (c.ALFA + 1)) * (c.I2e + 1) / (c.I2g + 1);
  c.HF = c.SIGMA0 * c.LYAMBDA * 0.5 / twoPi * c.AMPF3 * c.AMPF2 * c.AMPF1 * c.GAMMA0;
  return c;
}

// One multiplet in a model with orientation sets per multiplet (IBHF = 2).
struct Mult {
  float Bhf = 33, dBhf = 0, IS = 0, EFG = 0, GRd = 0;
  float eta = 0, gal = 0, alfa = 0, beta = 0, gama = 0;  // radians
  float BE = 0, GA = 0, RAND = 0, PLAN = 0, WID = 0;     // radians, fractions
};

inline orv::MODEL model(const std::vector<Mult>& ms, int IBHF = 2) {
  orv::MODEL m;
  m.IBHF = IBHF;
  m.NM = static_cast<int>(ms.size());
  for (int K = 1; K <= m.NM; ++K) {
    const Mult& u = ms[K - 1];
    m.Bhf(K) = u.Bhf;
    m.dBhf(K) = u.dBhf;
    m.IS(K) = u.IS;
    m.EFG(K) = u.EFG;
    m.GRd(K) = u.GRd;
    m.A_eta(K) = u.eta;
    m.A_gal(K) = u.gal;
    m.A_alfa(K) = u.alfa;
    m.A_beta(K) = u.beta;
    m.A_gama(K) = u.gama;
    m.BE(K) = u.BE;
    m.GA(K) = u.GA;
    m.RAND(K) = u.RAND;
    m.PLAN(K) = u.PLAN;
    m.WID(K) = u.WID;
  }
  return m;
}

// A layer of the stack: thickness in Angstrom, susceptibility, densities of
// the multiplets 1..8.
struct Lay {
  double d = 0;
  cdouble chi = 0;
  std::vector<float> v = {};
};

// Sublayers as the forward model hands them to the kernels: HS times k0, and
// for IBHF = 2 the orientation sets of the multiplets in entries 1..NM.
inline orv::SUBLAYERS stack(const std::vector<Lay>& lays, double k0, const orv::MODEL* m = nullptr,
                            int N1 = 0, int N2 = 0, int NRR = 1) {
  orv::SUBLAYERS s;
  s.NNst = static_cast<int>(lays.size());
  s.N1Nst = N1;
  s.N2Nst = N2;
  s.NRR = NRR;
  for (int n = 1; n <= s.NNst; ++n) {
    const Lay& l = lays[n - 1];
    s.HS(n) = l.d;
    s.HSK(n) = l.d * k0;
    s.CHI(n) = l.chi;
    s.ELre(n) = l.chi.real() * 1e6;
    s.ELim(n) = l.chi.imag() * 1e6;
    for (size_t K = 0; K < l.v.size(); ++K) s.VS(static_cast<int>(K) + 1, n) = l.v[K];
  }
  if (m && m->IBHF == 2) {
    for (int K = 1; K <= m->NM; ++K) {
      s.BE(K) = m->BE(K);
      s.GA(K) = m->GA(K);
      s.RAND(K) = m->RAND(K);
      s.PLAN(K) = m->PLAN(K);
      s.WID(K) = m->WID(K);
    }
  }
  return s;
}

// Susceptibilities at 14.4125 keV (units of 1): bulk iron as used for the
// reference reflectivities, chromium and silicon from their electron
// densities (7.19 and 2.329 g/cm3).
inline const cdouble kChiFe(-14.8501e-6, 0.68660e-6);
inline const cdouble kChiCr(-13.27e-6, 0.0);
inline const cdouble kChiSi(-4.64e-6, 0.0);

// A regular energy grid.
inline std::vector<float> grid(float from, float to, int n) {
  std::vector<float> x(n);
  for (int i = 0; i < n; ++i) x[i] = from + (to - from) * i / (n - 1);
  return x;
}

}  // namespace orvtest
