#include "core/nuclines.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/cmatrix.h"
#include "core/hameig.h"

namespace orv {

namespace {

constexpr float kTwoPi = 6.2831855f;     // 2*pi in single precision
constexpr float kDirStep = 0.052359883f;  // 3 degrees in single precision
constexpr double kInvSqrt2 = 0.7071067811865475;

inline double me(int c) { return 2.5 - c; }      // excited sublevel of pure state c
inline double mg(int i) { return 1.5 - i; }      // ground sublevel i: +1/2, -1/2

// Column of the coupling table and of the polarisation vectors for a pure
// excited component c' and ground sublevel i, or 0 when |dm| > 1.
inline int dmColumn(int cp, int i) {
  const double dm = me(cp) - mg(i);
  if (dm > 1.5 || dm < -1.5) return 0;
  return static_cast<int>(2 - dm);
}

struct Levels {
  double ELEV[5];
  F2<cdouble, 4, 4> VEC;
  void pure() {
    for (int c = 1; c <= 4; ++c) {
      ELEV[c] = me(c);
      for (int j = 1; j <= 4; ++j) VEC(c, j) = (c == j) ? 1.0 : 0.0;
    }
  }
};

// Tensors of orientation set L from the levels, the field direction and its
// spread, the phase factor and the texture.
void prepareTensors(const ISOCONST& iso, const Levels& lev, float BE, float GA, float RAND,
                    float PLAN, float WID, cdouble P0, int L, NucLines& out) {
  const bool normal = out.geometry == BeamGeometry::NormalIncidence;
  // Azimuthal spread of the field direction.
  float w[MAXDIR];
  int ndir = 1, kmax = 0;
  float step = 0;
  if (WID == 0) {
    w[0] = 1;
  } else {
    const float range = std::min(5 * WID, kTwoPi);
    int N = 0;
    const float n = range / kDirStep * 0.5f;
    if (n > 0) N = static_cast<int>(std::min(n, static_cast<float>((MAXDIR - 3) / 2)));
    kmax = N + 1;
    ndir = 2 * kmax + 1;
    step = kDirStep;
    float sum = 0;
    for (int k = -kmax; k <= kmax; ++k) {
      const float a = k * step;
      w[k + kmax] = std::exp(-0.5f * a * a / (WID * WID));
      sum += w[k + kmax];
    }
    for (int k = 0; k < ndir; ++k) w[k] /= sum;
  }

  double sq[3][4];  // sqrt(CG(i, col))
  for (int i = 1; i <= 2; ++i)
    for (int col = 1; col <= 3; ++col) sq[i][col] = std::sqrt(iso.CG(i, col));

  cdouble T[4 * NLINE] = {};
  const double cb = std::cos(static_cast<double>(BE)), sb = std::sin(static_cast<double>(BE));
  const cdouble mI(0.0, -1.0);
  // Polarisation 2 along the normal does not depend on the azimuth.
  cdouble V2[4] = {0, cmul(P0, sb), cmul(mI, cb), cmul(std::conj(P0), sb)};
  for (int k = -kmax; k <= kmax; ++k) {
    const double phi = static_cast<double>(GA + k * step);
    const double cp = std::cos(phi), sp = std::sin(phi);
    const cdouble W = cmul(P0, cdouble(-cb * cp, sp));
    const cdouble V1[4] = {0, W, cdouble(0.0, -sb * cp), std::conj(W)};
    if (normal) {  // polarisation 2 in the plane at azimuth 90 degrees
      const cdouble W2 = cmul(P0, cdouble(cb * sp, cp));
      V2[1] = W2;
      V2[2] = cdouble(0.0, sb * sp);
      V2[3] = std::conj(W2);
    }
    const double wk = w[k + kmax];
    for (int i = 1; i <= 2; ++i) {
      for (int c = 1; c <= 4; ++c) {
        cdouble a1 = 0, a2 = 0;
        for (int cpr = 1; cpr <= 4; ++cpr) {
          const int col = dmColumn(cpr, i);
          if (col == 0) continue;
          const cdouble v = cmul(lev.VEC(c, cpr), sq[i][col]);
          a1 += cmul(v, V1[col]);
          a2 += cmul(v, V2[col]);
        }
        const int l = c + 4 * (i - 1);
        cdouble* t = T + 4 * (l - 1);
        t[0] += cmul(std::conj(a1), a1) * wk;
        t[1] += cmul(std::conj(a2), a1) * wk;
        t[2] += cmul(std::conj(a1), a2) * wk;
        t[3] += cmul(std::conj(a2), a2) * wk;
      }
    }
  }

  // Texture: a fraction RAND of randomly oriented fields and a fraction PLAN
  // of fields spread evenly in the sample plane.
  if (RAND + PLAN != 0) {
    const double keep = 1.0 - RAND - PLAN;
    for (auto& x : T) x *= keep;
    for (int i = 1; i <= 2; ++i) {
      for (int c = 1; c <= 4; ++c) {
        cdouble* t = T + 4 * (c + 4 * (i - 1) - 1);
        for (int cpr = 1; cpr <= 4; ++cpr) {
          const int col = dmColumn(cpr, i);
          if (col == 0) continue;
          const double g = cabs2(lev.VEC(c, cpr)) * iso.CG(i, col);
          if (col == 2) {
            t[0] += (PLAN / 2.0 + RAND / 3.0) * g;
            t[3] += (normal ? PLAN / 2.0 + RAND / 3.0 : RAND / 3.0) * g;
          } else {
            t[0] += (PLAN / 4.0 + RAND / 3.0) * g;
            t[3] += (normal ? PLAN / 4.0 + RAND / 3.0 : PLAN / 2.0 + RAND / 3.0) * g;
          }
        }
      }
    }
  }
  for (int e = 0; e < 4 * NLINE; ++e) out.T(e + 1, L) = T[e];
}

// An earlier orientation set of the sublayers equal to set L bit for bit
// (the previous one first), or 0.
int sameSetBefore(const SUBLAYERS& sub, int L) {
  const auto same = [&](int a) {
    const float x[5] = {sub.BE(a), sub.GA(a), sub.RAND(a), sub.PLAN(a), sub.WID(a)};
    const float y[5] = {sub.BE(L), sub.GA(L), sub.RAND(L), sub.PLAN(L), sub.WID(L)};
    return std::memcmp(x, y, sizeof x) == 0;
  };
  if (L > 1 && same(L - 1)) return L - 1;
  for (int a = 1; a < L - 1; ++a)
    if (same(a)) return a;
  return 0;
}

}  // namespace

void prepareLines(const ISOCONST& iso, const MODEL& mod, const DISTRIB& dist,
                  const SUBLAYERS& sub, NucLines& out, BeamGeometry geometry) {
  out.IBHF = mod.IBHF;
  out.geometry = geometry;
  out.NM = std::clamp(mod.NM, 0, MAXMULT);
  out.NNst = std::clamp(sub.NNst, 0, MAXSUB);
  // The line tables are those of a 1/2 -> 3/2 transition; constants of other
  // spins cannot be computed here and make every resonant value NaN.
  out.A0 = (iso.I2g == 1 && iso.I2e == 3) ? 0.75 * iso.HF : std::nan("");
  const bool perMultiplet = (out.IBHF == 2);
  const int NM = out.NM;

  for (int s = 1; s <= out.NNst; ++s) {
    float v = 0;
    for (int K = 1; K <= NM; ++K) v += sub.VS(K, s);
    out.VSUM(s) = v;
  }

  Levels lev;
  lev.pure();
  if (!perMultiplet) {
    // First-order line energies of all multiplets.
    for (int K = 1; K <= NM; ++K)
      for (int i = 1; i <= 2; ++i)
        for (int c = 1; c <= 4; ++c) {
          const double q = (c == 1 || c == 4) ? 0.5 : -0.5;
          out.E(c + 4 * (i - 1), K) =
              (iso.gE * me(c) - iso.gG * mg(i)) * static_cast<double>(mod.Bhf(K)) +
              q * static_cast<double>(mod.EFG(K));
        }
  }

  out.NSET = perMultiplet ? NM : out.NNst;
  for (int L = 1; L <= out.NSET; ++L) {
    cdouble P0(0.0, kInvSqrt2);
    if (perMultiplet) {
      const float Bhf = mod.Bhf(L), EFG = mod.EFG(L);
      // A multiplet without field: its beta and alpha are not defined and are
      // taken as 0 (on these copies only).
      float beta = mod.A_beta(L), alfa = mod.A_alfa(L);
      double MAGC = -1, EFGR = 0;
      if (Bhf == 0) {
        MAGC = 0;
        EFGR = EFG;
        beta = 0;
        alfa = 0;
      } else {
        EFGR = static_cast<double>(EFG) / Bhf / iso.gE;
      }
      lev.pure();
      if (EFG != 0) {
        F1<cdouble, 4> EIG;
        HAMEIG(MAGC, EFGR, beta, mod.A_eta(L), alfa, mod.A_gama(L), EIG, lev.VEC);
        for (int c = 1; c <= 4; ++c) lev.ELEV[c] = EIG(c).real();
      }
      for (int i = 1; i <= 2; ++i)
        for (int c = 1; c <= 4; ++c) {
          double e;
          if (Bhf == 0)
            e = (EFG != 0) ? lev.ELEV[c] : 0.0;
          else
            e = (iso.gE * lev.ELEV[c] - iso.gG * mg(i)) * static_cast<double>(Bhf);
          out.E(c + 4 * (i - 1), L) = e;
        }
      P0 = cmul(P0, std::polar(1.0, -static_cast<double>(mod.A_gal(L))));
    }
    if (!perMultiplet) {
      // Sublayers of one layer repeat its orientation set: its tensors are
      // copied, not summed over the azimuths again.
      const int same = sameSetBefore(sub, L);
      if (same > 0) {
        for (int e = 1; e <= 4 * NLINE; ++e) out.T(e, L) = out.T(e, same);
        continue;
      }
    }
    prepareTensors(iso, lev, sub.BE(L), sub.GA(L), sub.RAND(L), sub.PLAN(L), sub.WID(L), P0, L,
                   out);
  }

  // Line shapes. A field width without a field, or a distribution without
  // points, leaves the plain line of natural width plus GRd.
  const int jav = std::clamp(dist.JAV1, 0, MAXJAV1);
  for (int i = 1; i <= 2 * jav + 1; ++i) out.P(i) = dist.P(i);
  for (int K = 1; K <= NM; ++K) {
    const float Bhf = mod.Bhf(K), dBhf = mod.dBhf(K);
    const bool widened = dBhf != 0 && Bhf != 0;
    const bool distributed = widened && dist.IDIST != 0 && jav > 0;
    out.NPT(K) = distributed ? jav : 0;
    for (int l = 1; l <= NLINE; ++l) {
      const double e = out.E(l, K);
      out.E0(l, K) = static_cast<double>(mod.IS(K)) + e;
      out.DEP(l, K) = 0;
      if (distributed) {
        out.GAM(l, K) = iso.GAMMA0 / 2 + mod.GRd(K);
        const double delta = static_cast<double>(dist.SWD) / jav;
        out.DEP(l, K) = std::fabs(e) * delta * dBhf / std::fabs(Bhf);
      } else if (widened && dist.IDIST == 0) {
        const float br = static_cast<float>(iso.GAMMA0) +
                         static_cast<float>(std::fabs(e)) * dBhf / std::fabs(Bhf);
        out.GAM(l, K) = br / 2.0 + mod.GRd(K);
      } else {
        out.GAM(l, K) = iso.GAMMA0 / 2 + mod.GRd(K);
      }
    }
  }
}

void lineSums(const NucLines& lines, double x, LineSums& sums) {
  for (int K = 1; K <= lines.NM; ++K) {
    const int J = lines.NPT(K);
    for (int l = 1; l <= NLINE; ++l) {
      const double g = lines.GAM(l, K);
      const double g2 = g * g;
      if (J == 0) {
        const double dx = x - lines.E0(l, K);
        const double r = 1.0 / (dx * dx + g2);
        sums.LAM(l, K) = cdouble(dx * r, -g * r);
      } else {
        // Point m stands for the field Bhf + m*delta*dBhf and carries P(J+1+m);
        // for a line of negative energy the energy offset runs the other way.
        const bool pos = lines.E(l, K) > 0;
        const double e0 = lines.E0(l, K), de = lines.DEP(l, K);
        double re = 0, im = 0;
        for (int m = -J; m <= J; ++m) {
          const double p = lines.P(pos ? J + 1 + m : J + 1 - m);
          const double dx = x - (e0 + m * de);
          const double r = p / (dx * dx + g2);
          re += dx * r;
          im -= g * r;
        }
        sums.LAM(l, K) = cdouble(re, im);
      }
    }
    if (lines.IBHF == 2) {
      for (int e = 1; e <= 4; ++e) {
        cdouble s = 0;
        for (int l = 1; l <= NLINE; ++l) s += cmul(lines.T(4 * (l - 1) + e, K), sums.LAM(l, K));
        sums.G(e, K) = s;
      }
    }
  }
}

void resonantChi(const NucLines& lines, const LineSums& sums, const SUBLAYERS& sub, int s,
                 cdouble chi[4]) {
  chi[0] = chi[1] = chi[2] = chi[3] = 0;
  if (lines.VSUM(s) == 0) return;
  for (int K = 1; K <= lines.NM; ++K) {
    const double A = lines.A0 * sub.VS(K, s);
    if (A == 0) continue;
    if (lines.IBHF == 2) {
      for (int e = 0; e < 4; ++e) chi[e] -= cmul(sums.G(e + 1, K), A);
    } else {
      for (int e = 1; e <= 4; ++e) {
        cdouble g = 0;
        for (int l = 1; l <= NLINE; ++l) g += cmul(lines.T(4 * (l - 1) + e, s), sums.LAM(l, K));
        chi[e - 1] -= cmul(g, A);
      }
    }
  }
}

}  // namespace orv
