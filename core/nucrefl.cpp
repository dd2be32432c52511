#include "core/nucrefl.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/cmatrix.h"
#include "core/layer4.h"
#include "core/parallel.h"

namespace orv {

namespace {

// ------------------------------------------------------------------ stack

struct Geometry {
  int NNst = 0;
  int N1 = 0, N2 = 0;
  int NRR = 1;          // 1 when the period is not repeated
  int a = 0, b = 0, c = 0;  // NRR - 1 = 16a + 4b + c
  double s = 0, s2 = 0;     // sin(theta), sin^2(theta)
  cdouble G0[4];            // vacuum: diag(sin, 1/sin)
};

Geometry makeGeometry(const SUBLAYERS& sub, double theta) {
  Geometry g;
  g.NNst = sub.NNst;
  const bool periodic = sub.NRR >= 2 && sub.N1Nst >= 1 && sub.N1Nst <= sub.N2Nst &&
                        sub.N2Nst <= sub.NNst - 1;
  g.NRR = periodic ? sub.NRR : 1;
  g.N1 = periodic ? sub.N1Nst : 0;
  g.N2 = periodic ? sub.N2Nst : -1;
  const int n = g.NRR - 1;
  g.a = n / 16;
  g.b = (n % 16) / 4;
  g.c = n % 4;
  g.s = std::sin(theta);
  g.s2 = g.s * g.s;
  g.G0[0] = g.s;
  g.G0[1] = 0;
  g.G0[2] = 0;
  g.G0[3] = 1.0 / g.s;
  return g;
}

inline bool inPeriod(const Geometry& g, int s) { return s >= g.N1 && s <= g.N2; }

// Normal modes of a sublayer of susceptibility chi (matrix order): the two
// wave numbers q1, q2 (units of k0), and D, whose root splits them.
struct Modes {
  cdouble D, R0, q1, q2;
};

inline Modes modes(const cdouble* chi, double s2) {
  Modes m;
  const cdouble t = 0.5 * (chi[0] + chi[3]);
  m.D = cmul(t, t) + cmul(chi[1], chi[2]) - cmul(chi[0], chi[3]);
  m.R0 = csqrtp(m.D);
  m.q1 = csqrtp(s2 + (t + m.R0));
  m.q2 = csqrtp(s2 + (t - m.R0));
  return m;
}

// The angle-free part of modes(): the same operations, kept for every angle.
inline void splitModes(ChiPoint& p) {
  const cdouble* chi = p.chi;
  const cdouble t = 0.5 * (chi[0] + chi[3]);
  const cdouble D = cmul(t, t) + cmul(chi[1], chi[2]) - cmul(chi[0], chi[3]);
  const cdouble R0 = csqrtp(D);
  p.tp = t + R0;
  p.tm = t - R0;
}

// Storage whose elements are always written before they are read: not
// zero-filled when a kernel is set up for an angle.
template <class T, int N>
struct Slots {
  union {
    T v[N];
  };
  Slots() {}
  T& operator[](int i) { return v[i]; }
  const T& operator[](int i) const { return v[i]; }
};

// ------------------------------------------------- recursion (JWAY != 1)

// A sublayer for the recursion: its admittance matrix K and its propagation
// matrix Ep = exp(i d W) (W the wave-number matrix); the up-going matrix is
// Em = S Ep S, S = diag(1, -1). Equal wave numbers: Ep = Em = e*I.
struct Opt5 {
  cdouble K[4];
  cdouble Ep[4];
  cdouble e;
  bool iso = true;
};

void makeOpt5(const cdouble* chi, cdouble q1, cdouble q2, double s2, double d, bool substrate, Opt5& o) {
  struct {
    cdouble q1, q2;
  } m{q1, q2};
  const cdouble qq = cmul(m.q1, m.q2), qs = m.q1 + m.q2;
  const cdouble r = crecip(s2 + chi[0] + qq);  // 1/N11
  const cdouble k11 = cmul(cmul(qq, qs), r);
  const cdouble k12 = cmul(chi[2], r);
  o.K[0] = k11;
  o.K[1] = -cmul(chi[1], r);
  o.K[2] = k12;
  o.K[3] = cmul(qs, r);
  if (substrate) return;
  o.iso = static_cast<float>(std::sqrt(cabs2(m.q1))) == static_cast<float>(std::sqrt(cabs2(m.q2)));
  if (o.iso) {
    o.e = cexpi(cmul(m.q1, d));
  } else {
    const cdouble W[4] = {k11, cmul(cmul(chi[1], qq), r), k12, cmul(cmul(s2 + chi[0], qs), r)};
    // The eigenvalues of W are q1 and q2.
    CMEXP2Q(W, 0.5 * (m.q1 - m.q2), d, o.Ep);
  }
}

void makeOpt5(const cdouble* chi, double s2, double d, bool substrate, Opt5& o) {
  const Modes m = modes(chi, s2);
  makeOpt5(chi, m.q1, m.q2, s2, d, substrate, o);
}

// A resonant class at one energy.
inline void makeOpt5(const ChiPoint& p, double s2, double d, bool substrate, Opt5& o) {
  makeOpt5(p.chi, csqrtp(s2 + p.tp), csqrtp(s2 + p.tm), s2, d, substrate, o);
}

// The reflection matrix from the substrate up. L[s], s = 1..NNst.
//
// At the interface between sublayer s (K, N = -S K S) and the one below
// (X, Y = -S X S, Z its reflection matrix propagated to its top):
//   Rint = (X - N)^-1 (K - X),   (N - X)^-1 = -(X - N)^-1,
//   P1 = (X - N)^-1 (K - N),  P2 = (N - X)^-1 (Y - N),  P3 = (N - X)^-1 (Y - X),
//   Rtot = Rint + P3 (I - Z P2)^-1 Z P1.
// K - N = diag(2 K11, 2 K22) and Y - X = -diag(2 X11, 2 X22) are diagonal and
// Y - N = S (K - X) S; the products with them are formed as such (the terms
// left out are exact zeros of the full products).
void reduce5(const Geometry& g, const Opt5* const* L, cdouble* R) {
  cdouble X[4], Z[4], Rtot[4];
  CMCOPY2(L[g.NNst]->K, X);
  bool first = true;
  int rep = g.NRR;
  int s = g.NNst - 1;
  for (;;) {
    const cdouble* K = (s == 0) ? g.G0 : L[s]->K;
    cdouble inv[4], KmX[4], Rint[4];
    // X - N = X + S K S
    inv[0] = X[0] + K[0];
    inv[1] = X[1] - K[1];
    inv[2] = X[2] - K[2];
    inv[3] = X[3] + K[3];
    CMINV2(inv, inv);
    CMSUB2(K, X, KmX);
    CMMUL2(inv, KmX, Rint);
    if (first) {
      CMCOPY2(Rint, Rtot);
      first = false;
    } else {
      // P1 = inv diag(2K11, 2K22); P3 = inv diag(2X11, 2X22) (two sign
      // changes cancel); P2 = -inv S (K - X) S.
      const cdouble k1 = K[0] + K[0], k2 = K[3] + K[3], x1 = X[0] + X[0], x2 = X[3] + X[3];
      const cdouble P1[4] = {cmul(inv[0], k1), cmul(inv[1], k1), cmul(inv[2], k2), cmul(inv[3], k2)};
      const cdouble P3[4] = {cmul(inv[0], x1), cmul(inv[1], x1), cmul(inv[2], x2), cmul(inv[3], x2)};
      const cdouble SKS[4] = {KmX[0], -KmX[1], -KmX[2], KmX[3]};
      cdouble P2[4], T1[4];
      CMMUL2(inv, SKS, P2);
      for (auto& v : P2) v = -v;
      CMMUL2(Z, P2, T1);
      // I - Z P2
      T1[0] = 1.0 - T1[0];
      T1[1] = -T1[1];
      T1[2] = -T1[2];
      T1[3] = 1.0 - T1[3];
      CMINV2(T1, T1);
      CMMUL2(P3, T1, T1);
      CMMUL2(T1, Z, T1);
      CMMUL2(T1, P1, T1);
      CMADD2(Rint, T1, Rtot);
    }
    if (s == 0) {
      CMCOPY2(Rtot, R);
      return;
    }
    // Propagate the reflection matrix to the top of sublayer s.
    const Opt5& o = *L[s];
    if (o.iso) {
      for (int k = 0; k < 4; ++k) Z[k] = cmul(o.e, cmul(Rtot[k], o.e));
    } else {
      const cdouble Em[4] = {o.Ep[0], -o.Ep[1], -o.Ep[2], o.Ep[3]};
      CMMUL2(Rtot, o.Ep, Z);
      CMMUL2(Em, Z, Z);
    }
    CMCOPY2(K, X);
    if (rep != 1 && s == g.N1) {
      s = g.N2;
      --rep;
    } else {
      --s;
    }
  }
}

// ------------------------------------------ transfer matrices (JWAY = 1)

// Layer matrix of a sublayer; `iso` tells that it has the sparse form of
// LAYM4ISO (both channels with one wave number).
struct Layer4 {
  cdouble M[16];
  bool iso = true;
};

void layer4(const cdouble* chi, double s2, double d, Layer4& L) {
  const Modes m = modes(chi, s2);
  L.iso = m.R0.real() == 0 && m.R0.imag() == 0;
  if (L.iso) {
    cdouble A[16] = {};
    A[13] = s2 + chi[0];  // A(2,4), the only element read
    LAYM4ISO(A, d, L.M);
  } else {
    const cdouble EIG[4] = {m.q1, -m.q1, m.q2, -m.q2};
    LAYEXP4(chi, s2, EIG, d, L.M);
  }
}

// T = L*T. The sparse form needs only its eight elements: rows (1,3) and
// (2,4) couple in pairs; the other products of the full product are zeros.
inline void mulLayer(const Layer4& L, cdouble* T) {
  if (!L.iso) {
    CMMUL4(L.M, T, T);
    return;
  }
  const cdouble c = L.M[0], sq = L.M[8], sm = L.M[2];  // (1,1), (1,3), (3,1)
  for (int j = 0; j < 4; ++j) {
    cdouble* t = T + 4 * j;
    const cdouble t1 = t[0], t2 = t[1], t3 = t[2], t4 = t[3];
    t[0] = cmul(c, t1) + cmul(sq, t3);
    t[1] = cmul(c, t2) + cmul(sm, t4);
    t[2] = cmul(sm, t1) + cmul(c, t3);
    t[3] = cmul(sq, t2) + cmul(c, t4);
  }
}

void substrate4(const cdouble* chi, double s2, cdouble* G3) {
  const Modes m = modes(chi, s2);
  if (m.R0.real() == 0 && m.R0.imag() == 0) {
    const cdouble q = csqrtp(s2 + chi[0]);
    G3[0] = q;
    G3[1] = 0;
    G3[2] = 0;
    G3[3] = crecip(q);
  } else {
    const cdouble qq = cmul(m.q1, m.q2), qs = m.q1 + m.q2;
    const cdouble r = crecip(s2 + chi[0] + qq);
    G3[0] = cmul(cmul(qq, qs), r);
    G3[1] = -cmul(chi[1], r);
    G3[2] = cmul(chi[2], r);
    G3[3] = cmul(qs, r);
  }
}

// Stack transfer matrix, the period raised to its power by squarings:
// lm(s) gives the layer matrix of sublayer s = 1..NNst-1 in order.
template <class LayerMatrix>
void reduce4(const Geometry& g, LayerMatrix&& lm, const cdouble* G3, cdouble* R) {
  cdouble TB[16] = {}, TA[16] = {};
  for (int k = 0; k < 4; ++k) TB[5 * k] = TA[5 * k] = 1.0;
  for (int s = 1; s <= g.NNst - 1; ++s) {
    const Layer4& LM = lm(s);
    mulLayer(LM, TB);
    if (g.NRR > 1 && inPeriod(g, s)) {
      mulLayer(LM, TA);
      if (s == g.N2) {
        // TB holds the period once: add the other NRR - 1 = 16a + 4b + c.
        cdouble Q[16];
        for (int k = 0; k < 16; ++k) Q[k] = TA[k];
        if (g.a != 0 || g.b != 0) {
          CMMUL4(Q, Q, Q);
          CMMUL4(Q, Q, Q);
          for (int k = 0; k < g.b; ++k) CMMUL4(Q, TB, TB);
        }
        if (g.a != 0) {
          CMMUL4(Q, Q, Q);
          CMMUL4(Q, Q, Q);
          for (int k = 0; k < g.a; ++k) CMMUL4(Q, TB, TB);
        }
        for (int k = 0; k < g.c; ++k) CMMUL4(TA, TB, TB);
      }
    }
  }
  REFMAT2(g.G0, TB, G3, R);
}

// ---------------------------------------------------------------- kernel

inline void electronicChi(const SUBLAYERS& sub, int s, cdouble* chi) {
  chi[0] = sub.CHI(s);
  chi[1] = 0;
  chi[2] = 0;
  chi[3] = sub.CHI(s);
}

template <class T>
inline bool sameBits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// Sublayers a and b get the same resonant susceptibility, mode split and
// propagation matrices at every energy and angle.
bool sameInputs(const NucLines& lines, const SUBLAYERS& sub, int a, int b) {
  if ((a == sub.NNst) != (b == sub.NNst)) return false;
  if (!sameBits(sub.HSK(a), sub.HSK(b)) || !sameBits(sub.CHI(a), sub.CHI(b))) return false;
  for (int K = 1; K <= lines.NM; ++K)
    if (!sameBits(sub.VS(K, a), sub.VS(K, b))) return false;
  if (lines.IBHF != 2)
    for (int e = 1; e <= 4 * NLINE; ++e)
      if (!sameBits(lines.T(e, a), lines.T(e, b))) return false;
  return true;
}

// Susceptibility and mode split of sublayer s at the energy of `sums`, and
// the absolute imaginary parts of its resonant diagonal elements.
inline void chiPoint(const NucLines& lines, const LineSums& sums, const SUBLAYERS& sub, int s, ChiPoint& p,
                     double& ar1, double& ar2) {
  resonantChi(lines, sums, sub, s, p.chi);
  ar1 = std::fabs(p.chi[0].imag());
  ar2 = std::fabs(p.chi[3].imag());
  p.chi[0] += sub.CHI(s);
  p.chi[3] += sub.CHI(s);
  splitModes(p);
}

// The classes of one energy point, computed where they are needed.
struct PointWork {
  LineSums sums;
  Slots<ChiPoint, MAXSUB> pts;
  double ar1[MAXSUB], ar2[MAXSUB];

  const ChiPoint* at(const NucLines& lines, const SUBLAYERS& sub, const SublayerClasses& cl, double x) {
    lineSums(lines, x, sums);
    for (int c = 0; c < cl.n; ++c) chiPoint(lines, sums, sub, cl.rep[c], pts[c], ar1[c], ar2[c]);
    return pts.v;
  }
};

// The resonant absorption of the stack from the classes' parts, summed over
// the sublayers in order, the repeated period counted NRR times.
void absorption(const SUBLAYERS& sub, const Geometry& g, const SublayerClasses& cl, const PointWork& w, double& a1,
                double& a2) {
  a1 = a2 = 0;
  for (int s = 1; s <= g.NNst; ++s) {
    const int c = cl.of(s);
    if (c < 0) continue;
    const double wt = sub.HSK(s) * (inPeriod(g, s) ? g.NRR : 1);
    a1 += wt * w.ar1[c];
    a2 += wt * w.ar2[c];
  }
}

class Kernel5 {
 public:
  Kernel5(const SUBLAYERS& sub, const SublayerClasses& cl, const Geometry& g) : sub_(sub), cl_(cl), g_(g) {
    for (int s = 1; s <= g.NNst; ++s) {
      cdouble chi[4];
      electronicChi(sub, s, chi);
      makeOpt5(chi, g.s2, sub.HSK(s), s == g.NNst, el_[s]);
      elp_[s] = &el_[s];
      const int c = cl.of(s);
      p_[s] = c < 0 ? &el_[s] : &res_[c];
    }
  }
  void electronic(cdouble* R) const { reduce5(g_, elp_.v, R); }
  void at(const ChiPoint* pts, cdouble* R) {
    for (int c = 0; c < cl_.n; ++c) {
      const int s = cl_.rep[c];
      makeOpt5(pts[c], g_.s2, sub_.HSK(s), s == g_.NNst, res_[c]);
    }
    reduce5(g_, p_.v, R);
  }

 private:
  const SUBLAYERS& sub_;
  const SublayerClasses& cl_;
  const Geometry& g_;
  Slots<Opt5, MAXSUB + 1> el_;
  Slots<Opt5, MAXSUB> res_;
  Slots<const Opt5*, MAXSUB + 1> elp_, p_;
};

class Kernel4 {
 public:
  Kernel4(const SUBLAYERS& sub, const SublayerClasses& cl, const Geometry& g) : sub_(sub), cl_(cl), g_(g) {
    cdouble chi[4];
    for (int s = 1; s <= g.NNst - 1; ++s) {
      electronicChi(sub, s, chi);
      layer4(chi, g.s2, sub.HSK(s), el_[s]);
    }
    electronicChi(sub, g.NNst, chi);
    substrate4(chi, g.s2, G3el_);
  }
  void electronic(cdouble* R) const {
    reduce4(g_, [&](int s) -> const Layer4& { return el_[s]; }, G3el_, R);
  }
  void at(const ChiPoint* pts, cdouble* R) {
    for (int c = 0; c < cl_.n; ++c) {
      const int s = cl_.rep[c];
      if (s != g_.NNst) layer4(pts[c].chi, g_.s2, sub_.HSK(s), lm_[c]);
    }
    cdouble G3[4];
    const int cs = cl_.of(g_.NNst);
    if (cs >= 0)
      substrate4(pts[cs].chi, g_.s2, G3);
    else
      CMCOPY2(G3el_, G3);
    reduce4(
        g_,
        [&](int s) -> const Layer4& {
          const int c = cl_.of(s);
          return c < 0 ? el_[s] : lm_[c];
        },
        G3, R);
  }

 private:
  const SUBLAYERS& sub_;
  const SublayerClasses& cl_;
  const Geometry& g_;
  Slots<Layer4, MAXSUB + 1> el_;
  Slots<Layer4, MAXSUB> lm_;
  cdouble G3el_[4];
};

// Builds the kernel of the method for the angle of g and hands it to fn.
template <class Fn>
void withKernel(const SUBLAYERS& sub, const SublayerClasses& cl, int JWAY, const Geometry& g, Fn&& fn) {
  if (JWAY == 1) {
    Kernel4 k(sub, cl, g);
    fn(k);
  } else {
    Kernel5 k(sub, cl, g);
    fn(k);
  }
}

bool stackValid(const NucLines& lines, const SUBLAYERS& sub) {
  return sub.NNst >= 1 && sub.NNst <= MAXSUB && lines.NNst == sub.NNst;
}

inline bool finite(float v) { return std::isfinite(v); }

void fillNaN(int IMM, float* RS, float* RP, NUCAVG& avg) {
  const float nan = std::nanf("");
  for (int ie = 0; ie < IMM; ++ie) RS[ie] = RP[ie] = nan;
  avg = {nan, nan, nan, nan, nan};
}

// NUCREFL over the grid, the classes of energy point ie given by points(ie).
template <class Points>
int nucAngle(const SUBLAYERS& sub, const SublayerClasses& cl, int JWAY, double theta, int IMM, const float* XXM,
             Points&& points, float* RS, float* RP, NUCAVG& avg) {
  const Geometry g = makeGeometry(sub, theta);
  const double s2 = std::sin(theta) * std::sin(theta);
  double prev[4] = {0, 0, 0, 0};
  float sum[4] = {0, 0, 0, 0};
  int bad = 0;
  withKernel(sub, cl, JWAY, g, [&](auto& kernel) {
    cdouble Rel[4], R[4];
    kernel.electronic(Rel);
    for (int ie = 0; ie < IMM; ++ie) {
      kernel.at(points(ie), R);
      // Delayed intensities from the nuclear part of the reflection matrix.
      const double cur[4] = {cabs2(R[0] - Rel[0]), cabs2(R[1] - Rel[1]) / s2, cabs2(R[2] - Rel[2]) * s2,
                             cabs2(R[3] - Rel[3])};
      RS[ie] = static_cast<float>(cabs2(R[0]) + cabs2(R[1]) / s2);
      RP[ie] = static_cast<float>(cabs2(R[3]) + cabs2(R[2]) * s2);
      if (ie == 0) {
        avg.RE1 = RS[0];
      } else {
        const double dx = static_cast<double>(XXM[ie] - XXM[ie - 1]);
        for (int k = 0; k < 4; ++k) sum[k] = static_cast<float>(sum[k] + (cur[k] + prev[k]) / 2 * dx);
      }
      for (int k = 0; k < 4; ++k) prev[k] = cur[k];
      if (!finite(RS[ie]) || !finite(RP[ie]) || !std::isfinite(cur[0] + cur[1] + cur[2] + cur[3])) ++bad;
    }
  });
  if (IMM == 1) {
    for (int k = 0; k < 4; ++k) sum[k] = static_cast<float>(prev[k]);
  } else {
    const float width = XXM[IMM - 1] - XXM[0];
    for (int k = 0; k < 4; ++k) sum[k] /= width;
  }
  avg.SUMeSs = sum[0];
  avg.SUMeSp = sum[1];
  avg.SUMePs = sum[2];
  avg.SUMePp = sum[3];
  return bad;
}

}  // namespace

void classifySublayers(const NucLines& lines, const SUBLAYERS& sub, SublayerClasses& cl) {
  cl.n = 0;
  const int NNst = std::clamp(std::min(lines.NNst, sub.NNst), 0, MAXSUB);
  for (int s = 1; s <= NNst; ++s) {
    cl.of(s) = -1;
    if (lines.VSUM(s) == 0) continue;
    int c = -1;
    if (s > 1 && cl.of(s - 1) >= 0 && sameInputs(lines, sub, cl.rep[cl.of(s - 1)], s)) {
      c = cl.of(s - 1);
    } else {
      for (int k = 0; k < cl.n && c < 0; ++k)
        if (sameInputs(lines, sub, cl.rep[k], s)) c = k;
    }
    if (c < 0) {
      c = cl.n++;
      cl.rep[c] = s;
    }
    cl.of(s) = c;
  }
}

void prepareEnergies(const NucLines& lines, const SUBLAYERS& sub, int IMM, const float* XXM, NucEnergies& en) {
  en.IMM = std::clamp(IMM, 0, MAXEINT);
  en.valid = stackValid(lines, sub);
  en.classes.n = 0;
  if (!en.valid) return;
  SublayerClasses& cl = en.classes;
  classifySublayers(lines, sub, cl);
  const std::size_t need = static_cast<std::size_t>(en.IMM) * cl.n;
  if (en.points.size() < need) en.points.resize(need);
  ChiPoint* pts = en.points.data();
  const int n = cl.n, imm = en.IMM;
  // One energy: the line sums (about 1 us) and the classes' susceptibilities.
  parallelFor(0, imm, 1000.0 + 200.0 * n, [&](int lo, int hi) {
    LineSums sums;
    for (int ie = lo; ie < hi; ++ie) {
      lineSums(lines, static_cast<double>(XXM[ie]), sums);
      double ar1, ar2;
      for (int c = 0; c < n; ++c)
        chiPoint(lines, sums, sub, cl.rep[c], pts[static_cast<std::size_t>(ie) * n + c], ar1, ar2);
    }
  });
}

int NUCREFL(const NucLines& lines, const SUBLAYERS& sub, int JWAY, double theta, int IMM,
            const float* XXM, float* RS, float* RP, NUCAVG& avg) {
  avg = NUCAVG();
  if (IMM <= 0) return 0;
  if (!stackValid(lines, sub)) {
    fillNaN(IMM, RS, RP, avg);
    return IMM;
  }
  SublayerClasses cl;
  classifySublayers(lines, sub, cl);
  PointWork w;
  return nucAngle(
      sub, cl, JWAY, theta, IMM, XXM,
      [&](int ie) { return w.at(lines, sub, cl, static_cast<double>(XXM[ie])); }, RS, RP, avg);
}

int NUCREFL(const NucEnergies& en, const SUBLAYERS& sub, int JWAY, double theta, const float* XXM, float* RS,
            float* RP, NUCAVG& avg) {
  avg = NUCAVG();
  const int IMM = en.IMM;
  if (IMM <= 0) return 0;
  if (!en.valid) {
    fillNaN(IMM, RS, RP, avg);
    return IMM;
  }
  return nucAngle(sub, en.classes, JWAY, theta, IMM, XXM, [&](int ie) { return en.at(ie); }, RS, RP, avg);
}

int EnerRef(const NucLines& lines, const SUBLAYERS& sub, int JWAY, double theta, int IMM,
            const float* XXM, float* A1, float* A2, float* YTSS, float* YTSP, float* YTPS,
            float* YTPP) {
  if (IMM <= 0) return 0;
  if (!stackValid(lines, sub)) {
    const float nan = std::nanf("");
    for (int ie = 0; ie < IMM; ++ie) A1[ie] = A2[ie] = YTSS[ie] = YTSP[ie] = YTPS[ie] = YTPP[ie] = nan;
    return IMM;
  }
  const double s2 = std::sin(theta) * std::sin(theta);
  SublayerClasses cl;
  classifySublayers(lines, sub, cl);
  const Geometry g = makeGeometry(sub, theta);
  // Every energy point on its own: the threads share only what they read.
  // One point: the susceptibilities and the stack, about 200 ns per sublayer.
  parallelFor(0, IMM, 200.0 * g.NNst, [&](int lo, int hi) {
    PointWork w;
    withKernel(sub, cl, JWAY, g, [&](auto& kernel) {
      for (int ie = lo; ie < hi; ++ie) {
        cdouble R[4];
        kernel.at(w.at(lines, sub, cl, static_cast<double>(XXM[ie])), R);
        double a1, a2;
        absorption(sub, g, cl, w, a1, a2);
        A1[ie] = static_cast<float>(a1);
        A2[ie] = static_cast<float>(a2);
        YTSS[ie] = static_cast<float>(cabs2(R[0]));
        YTSP[ie] = static_cast<float>(cabs2(R[1]) / s2);
        YTPS[ie] = static_cast<float>(cabs2(R[2]) * s2);
        YTPP[ie] = static_cast<float>(cabs2(R[3]));
      }
    });
  });
  int bad = 0;
  for (int ie = 0; ie < IMM; ++ie)
    if (!finite(YTSS[ie]) || !finite(YTSP[ie]) || !finite(YTPS[ie]) || !finite(YTPP[ie]) || !finite(A1[ie]) ||
        !finite(A2[ie]))
      ++bad;
  return bad;
}

int NUCREFL(const ISOCONST& iso, const MODEL& mod, const DISTRIB& dist, const SUBLAYERS& sub,
            int JWAY, double theta, int IMM, const float* XXM, float* RS, float* RP,
            NUCAVG& avg) {
  NucLines lines;
  prepareLines(iso, mod, dist, sub, lines);
  return NUCREFL(lines, sub, JWAY, theta, IMM, XXM, RS, RP, avg);
}

int EnerRef(const ISOCONST& iso, const MODEL& mod, const DISTRIB& dist, const SUBLAYERS& sub,
            int JWAY, double theta, int IMM, const float* XXM, float* A1, float* A2, float* YTSS,
            float* YTSP, float* YTPS, float* YTPP) {
  NucLines lines;
  prepareLines(iso, mod, dist, sub, lines);
  return EnerRef(lines, sub, JWAY, theta, IMM, XXM, A1, A2, YTSS, YTSP, YTPS, YTPP);
}

void nuclearR(const NucLines& lines, const SUBLAYERS& sub, int JWAY, double theta, double x,
              cdouble R[4]) {
  SublayerClasses cl;
  classifySublayers(lines, sub, cl);
  PointWork w;
  const ChiPoint* pts = w.at(lines, sub, cl, x);
  const Geometry g = makeGeometry(sub, theta);
  withKernel(sub, cl, JWAY, g, [&](auto& kernel) { kernel.at(pts, R); });
}

void electronicR(const SUBLAYERS& sub, int JWAY, double theta, cdouble R[4]) {
  SublayerClasses none;
  for (int s = 1; s <= std::clamp(sub.NNst, 0, MAXSUB); ++s) none.of(s) = -1;
  const Geometry g = makeGeometry(sub, theta);
  withKernel(sub, none, JWAY, g, [&](auto& kernel) { kernel.electronic(R); });
}

}  // namespace orv
