#include "core/partomod.h"

#include <cmath>
#include <string>

#include "core/multiplets.h"

namespace orv {

namespace {

// One wrap by 360 degrees toward zero for an angle beyond +-180.
float wrap180(float a) {
  if (std::fabs(a) > 180.0f) return a >= 0 ? a - 360.0f : a + 360.0f;
  return a;
}

// A polar angle folded into 0..180; each fold turns the azimuth by 180.
void foldPolar(float& polar, float& azimuth) {
  if (polar < 0) {
    polar = -polar;
    azimuth -= 180.0f;
  }
  if (polar > 180.0f) {
    polar = 360.0f - polar;
    azimuth -= 180.0f;
  }
}

}  // namespace

void PARTOMOD(PTABLE& T, MODEL& M, int ip1, int ISGN1, float SIG, const PartomodVariant& variant,
              Protocol& prot) {
  const int NNN = M.NNN;
  const int R = NNN;  // rows NNN+1.. are the multiplet rows

  // Layers.
  for (int N = 1; N <= NNN; ++N) {
    M.H1A(N) = T(N, 1) < 0 ? 0.0 : T(N, 1);
    if (T(N, 2) > 0) T(N, 2) = -T(N, 2);
    if (T(N, 3) < 0) T(N, 3) = -T(N, 3);
    M.ELDRE(N) = T(N, 2);
    M.ELDIM(N) = T(N, 3);
    for (int K = 1; K <= MAXMULT; ++K) M.V(K, N) = T(N, 3 + K) > 0 ? T(N, 3 + K) : 0.0f;
    if (variant.densityProtocol) {
      std::string s;
      for (int K = 1; K <= MAXMULT; ++K) s += " " + fmtG(M.V(K, N));
      prot.put(s);
    }
    if (variant.interfaceFromTable) {
      M.WIDTH(N) = T(N, 19);
      M.ZD1(N) = T(N, 17);
      M.ZD2(N) = T(N, 18);
      for (int K = 1; K <= MAXMULT; ++K) M.ZDV(K, N) = T(N, 19 + K);
    }
    if (variant.widthLimits) {
      // The substrate is not limited by its own thickness. For N = N1N the
      // layer above in the repetitions is N2N, with the thickness MODEL holds
      // for it now.
      if (N != NNN && M.WIDTH(N) > M.H1A(N)) M.WIDTH(N) = M.H1A(N);
      if (N != 1 && M.WIDTH(N) > M.H1A(N - 1)) M.WIDTH(N) = M.H1A(N - 1);
      if (M.NRN > 1 && N == M.N1N && M.WIDTH(N) > M.H1A(M.N2N)) M.WIDTH(N) = M.H1A(M.N2N);
    }
  }

  // The period of the repeated block stays SHsav while single thicknesses
  // move. A block whose table thicknesses do not sum to a positive value is
  // left as it stands.
  if (variant.rescaleBlock && M.NRN >= 2) {
    float sum = 0;
    for (int N = M.N1N; N <= M.N2N; ++N) sum += T(N, 1);
    if (sum > 0)
      for (int N = M.N1N; N <= M.N2N; ++N) M.H1A(N) = M.H1A(N) / sum * M.SHsav;
  }

  // Asymmetry of the electric field gradient.
  for (int K = 1; K <= MAXMULT; ++K) {
    const float a = T(R + 13, K);
    float g = T(R + 14, K), al = T(R + 15, K), b = T(R + 16, K), c = T(R + 17, K);
    foldPolar(b, c);
    c = wrap180(c);
    g = wrap180(g);
    al = wrap180(al);
    M.A_gal(K) = g * DEG2RAD;
    M.A_alfa(K) = al * DEG2RAD;
    M.A_beta(K) = b * DEG2RAD;
    M.A_gama(K) = c * DEG2RAD;
    M.A_eta(K) = a < 0 ? 0.0f : (a > 1 ? 1.0f : a);
  }

  // Orientation sets: per layer (IBHF = 1) or per multiplet.
  const bool perLayer = M.IBHF == 1;
  const int nOrient = perLayer ? NNN : MAXMULT;
  for (int e = 1; e <= nOrient; ++e) {
    float be, ga, rand, plan, wid;
    if (perLayer) {
      be = T(e, 12), ga = T(e, 13), rand = T(e, 14), plan = T(e, 15), wid = T(e, 16);
    } else {
      be = T(R + 8, e), ga = T(R + 9, e), rand = T(R + 10, e), plan = T(R + 11, e), wid = T(R + 12, e);
    }
    wid *= DEG2RAD;
    foldPolar(be, ga);
    ga = wrap180(ga);
    if (wid < 0) wid = 0;
    if (rand < 0) rand = 0;
    if (plan < 0) plan = 0;
    if (rand + plan > 1) {
      const float s = rand + plan;
      rand /= s;
      plan /= s;
    }
    M.BE(e) = be * DEG2RAD;
    M.GA(e) = ga * DEG2RAD;
    M.RAND(e) = rand;
    M.PLAN(e) = plan;
    M.WID(e) = wid;
  }

  // Weights and hyperfine parameters.
  for (int K = 1; K <= MAXMULT; ++K) {
    M.S(K) = std::fabs(T(R + 1, K));
    M.Bhf(K) = std::fabs(T(R + 2, K));
    M.dBhf(K) = std::fabs(T(R + 3, K));
    M.IS(K) = T(R + 4, K);
    M.EFG(K) = T(R + 5, K);
    M.GRd(K) = T(R + 6, K) < 0 ? 0.0f : T(R + 6, K);
  }
  M.HKMAX = T(R + 1, 9) < 0 ? 0.01f : T(R + 1, 9);
  if (variant.glancingAngles)
    for (int J = 1; J <= 4; ++J) M.UT(J) = T(R + 1, 9 + J) / 1000.0;

  // Regularisation of a varied density column.
  if (SIG > 0 && ip1 >= 4 && ip1 <= 11) {
    if (ISGN1 < 0) IFSMOOTH(NNN, M.N1N, M.N2N, 0, M.NM, M.H1A, M.V, SIG);
    else IFSMOOTH1(NNN, M.N1N, M.N2N, 0, ip1 - 3, M.H1A, M.V, SIG);
  }

  NORMV(M.ISQ, M.INORM, M.HKMAX, NNN, NNN, M.NM, M.N1N, M.N2N, M.NRN, M.H1A, M.S, M.V, M.HKS);

  if (variant.densityProtocol) {
    prot.ff("RENORMV");
    for (int N = 1; N <= NNN; ++N) {
      std::string s;
      for (int K = 1; K <= M.NM; ++K) s += " " + fmtG(M.V(K, N));
      prot.put(s);
    }
  }

  if (!variant.writeBack) return;
  for (int N = 1; N <= NNN; ++N) {
    T(N, 1) = static_cast<float>(M.H1A(N));
    T(N, 2) = static_cast<float>(M.ELDRE(N));
    T(N, 3) = static_cast<float>(M.ELDIM(N));
    for (int K = 1; K <= MAXMULT; ++K) T(N, 3 + K) = M.V(K, N);
  }
  for (int K = 1; K <= MAXMULT; ++K) T(R + 1, K) = M.S(K);
  T(R + 1, 9) = M.HKMAX;
  if (variant.glancingAngles)
    for (int J = 1; J <= 4; ++J) T(R + 1, 9 + J) = static_cast<float>(M.UT(J) * 1000.0);
  for (int K = 1; K <= M.NM; ++K) {
    T(R + 2, K) = M.Bhf(K);
    T(R + 3, K) = M.dBhf(K);
    T(R + 4, K) = M.IS(K);
    T(R + 5, K) = M.EFG(K);
    T(R + 6, K) = M.GRd(K);
  }
  if (perLayer) {
    for (int N = 1; N <= NNN; ++N) {
      T(N, 12) = M.BE(N) * RAD2DEG;
      T(N, 13) = M.GA(N) * RAD2DEG;
      T(N, 14) = M.RAND(N);
      T(N, 15) = M.PLAN(N);
      T(N, 16) = M.WID(N) * RAD2DEG;
    }
  } else {
    for (int K = 1; K <= MAXMULT; ++K) {
      T(R + 8, K) = M.BE(K) * RAD2DEG;
      T(R + 9, K) = M.GA(K) * RAD2DEG;
      T(R + 10, K) = M.RAND(K);
      T(R + 11, K) = M.PLAN(K);
      T(R + 12, K) = M.WID(K) * RAD2DEG;
      T(R + 13, K) = M.A_eta(K);
      T(R + 14, K) = M.A_gal(K) * RAD2DEG;
      T(R + 15, K) = M.A_alfa(K) * RAD2DEG;
      T(R + 16, K) = M.A_beta(K) * RAD2DEG;
      T(R + 17, K) = M.A_gama(K) * RAD2DEG;
    }
  }
}

void copyInterfaceColumns(const PTABLE& T, MODEL& M) {
  for (int N = 1; N <= M.NNN; ++N) {
    M.ZD1(N) = T(N, 17);
    M.ZD2(N) = T(N, 18);
    M.WIDTH(N) = T(N, 19);
    for (int K = 1; K <= MAXMULT; ++K) M.ZDV(K, N) = T(N, 19 + K);
  }
}

}  // namespace orv
