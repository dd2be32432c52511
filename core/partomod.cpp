/*
 * Turns a trial table into bounded model values in one pass: layers, block period, angles,
 * multiplet parameters, then smoothing, normalisation and write-back. Rows 1..NNN of the table
 * hold the layers and the rows after them the other parameters, so M.NNN must match the table
 * before either function runs. The order matters because NORMV receives the thicknesses, weights
 * and densities as the earlier steps leave them, and the write-back stores what stands after it.
 * The interface columns can also be copied separately, after a conversion.
 */
#include "core/partomod.h"

#include <cmath>
#include <string>

#include "core/multiplets.h"

namespace orv {

namespace {

// One wrap by 360 degrees toward zero for an angle beyond +-180.
float wrap180(float a) {
  // 270 becomes -90 and -200 becomes 160. With a single wrap, only inputs within +-540 are sure to
  // end within +-180.
  if (std::fabs(a) > 180.0f) return a >= 0 ? a - 360.0f : a + 360.0f;
  return a;
}

// A polar angle folded into 0..180; each fold turns the azimuth by 180.
void foldPolar(float& polar, float& azimuth) {
  // Both tests can fire in turn: polar -200 with azimuth 30 becomes 200 and -150, then 160 and
  // -330. The result lies in 0..180 only for a polar angle within +-360.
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

  // Layers.
  for (int N = 1; N <= NNN; ++N) {
    M.H1A(N) = T(N, COL_H1A) < 0 ? 0.0 : T(N, COL_H1A);
    if (T(N, COL_ELDRE) > 0) T(N, COL_ELDRE) = -T(N, COL_ELDRE);
    if (T(N, COL_ELDIM) < 0) T(N, COL_ELDIM) = -T(N, COL_ELDIM);
    M.ELDRE(N) = T(N, COL_ELDRE);
    M.ELDIM(N) = T(N, COL_ELDIM);
    // Written as a test for > 0, so a NaN density also becomes 0.
    for (int K = 1; K <= MAXMULT; ++K) M.V(K, N) = T(N, colV(K)) > 0 ? T(N, colV(K)) : 0.0f;
    if (variant.densityProtocol) {
      std::string s;
      for (int K = 1; K <= MAXMULT; ++K) s += " " + fmtG(M.V(K, N));
      prot.put(s);
    }
    if (variant.interfaceFromTable) {
      M.WIDTH(N) = T(N, COL_WIDTH);
      M.ZD1(N) = T(N, COL_ZD1);
      M.ZD2(N) = T(N, COL_ZD2);
      for (int K = 1; K <= MAXMULT; ++K) M.ZDV(K, N) = T(N, colZDV(K));
    }
    if (variant.widthLimits) {
      // The substrate is not limited by its own thickness. For N = N1N the
      // layer above in the repetitions is N2N, with the thickness MODEL holds
      // for it now.
      if (N != NNN && M.WIDTH(N) > M.H1A(N)) M.WIDTH(N) = M.H1A(N);
      // The loop runs downwards through the stack, so H1A(N - 1) already holds this table's
      // clamped thickness.
      if (N != 1 && M.WIDTH(N) > M.H1A(N - 1)) M.WIDTH(N) = M.H1A(N - 1);
      if (M.NRN > 1 && N == M.N1N && M.WIDTH(N) > M.H1A(M.N2N)) M.WIDTH(N) = M.H1A(M.N2N);
    }
  }

  // The period of the repeated block stays SHsav while single thicknesses
  // move. A block whose table thicknesses do not sum to a positive value is
  // left as it stands.
  if (variant.rescaleBlock && M.NRN >= 2) {
    // Table thicknesses 30 and 50 with SHsav 100 give the sum 80 and become 37.5 and 62.5, so
    // their ratio is kept.
    float sum = 0;
    for (int N = M.N1N; N <= M.N2N; ++N) sum += T(N, COL_H1A);
    if (sum > 0)
      for (int N = M.N1N; N <= M.N2N; ++N) M.H1A(N) = M.H1A(N) / sum * M.SHsav;
  }

  // Asymmetry of the electric field gradient.
  for (int K = 1; K <= MAXMULT; ++K) {
    const float a = T(NNN + ROW_AETA, K);
    float g = T(NNN + ROW_AGAL, K), al = T(NNN + ROW_AALFA, K), b = T(NNN + ROW_ABETA, K),
          c = T(NNN + ROW_AGAMA, K);
    // Folding comes before the wrap because it may take up to 360 off the azimuth. An azimuth that
    // starts within +-180 then lies no lower than -540, which one wrap still brings back into
    // range.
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
      be = T(e, COL_BE), ga = T(e, COL_GA), rand = T(e, COL_RAND), plan = T(e, COL_PLAN), wid = T(e, COL_WID);
    } else {
      be = T(NNN + ROW_BE, e), ga = T(NNN + ROW_GA, e), rand = T(NNN + ROW_RAND, e), plan = T(NNN + ROW_PLAN, e),
      wid = T(NNN + ROW_WID, e);
    }
    wid *= DEG2RAD;
    foldPolar(be, ga);
    ga = wrap180(ga);
    // The negative values go first, so that the sum below is a sum of non-negative shares and
    // neither quotient can leave 0..1.
    if (wid < 0) wid = 0;
    if (rand < 0) rand = 0;
    if (plan < 0) plan = 0;
    // Fractions 0.9 and 0.6 sum to 1.5 and become 0.6 and 0.4; a sum up to 1 is left alone.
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
    // Here a negative entry is mirrored, so -0.5 counts as 0.5, whereas a negative GRd below is
    // cut to 0.
    M.S(K) = std::fabs(T(NNN + ROW_S, K));
    M.Bhf(K) = std::fabs(T(NNN + ROW_BHF, K));
    M.dBhf(K) = std::fabs(T(NNN + ROW_DBHF, K));
    M.IS(K) = T(NNN + ROW_IS, K);
    M.EFG(K) = T(NNN + ROW_EFG, K);
    M.GRd(K) = T(NNN + ROW_GRD, K) < 0 ? 0.0f : T(NNN + ROW_GRD, K);
  }
  // Only a negative limit is replaced by 0.01; a zero passes through unchanged.
  M.HKMAX = T(NNN + ROW_S, COL_HKMAX) < 0 ? 0.01f : T(NNN + ROW_S, COL_HKMAX);
  if (variant.glancingAngles)
    for (int J = 1; J <= 4; ++J) M.UT(J) = T(NNN + ROW_S, colAngle(J)) / 1000.0;

  // Regularisation of a varied density column.
  if (SIG > 0 && ip1 >= colV(1) && ip1 <= colV(MAXMULT)) {
    if (ISGN1 < 0) IFSMOOTH(NNN, M.N1N, M.N2N, 0, M.NM, M.H1A, M.V, SIG);
    else IFSMOOTH1(NNN, M.N1N, M.N2N, 0, ip1 - colV(1) + 1, M.H1A, M.V, SIG);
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
  // The thicknesses go back after the block rescaling and the densities after NORMV, so the next
  // conversion of this table starts from the adjusted values.
  for (int N = 1; N <= NNN; ++N) {
    T(N, COL_H1A) = static_cast<float>(M.H1A(N));
    T(N, COL_ELDRE) = static_cast<float>(M.ELDRE(N));
    T(N, COL_ELDIM) = static_cast<float>(M.ELDIM(N));
    for (int K = 1; K <= MAXMULT; ++K) T(N, colV(K)) = M.V(K, N);
  }
  for (int K = 1; K <= MAXMULT; ++K) T(NNN + ROW_S, K) = M.S(K);
  T(NNN + ROW_S, COL_HKMAX) = M.HKMAX;
  if (variant.glancingAngles)
    for (int J = 1; J <= 4; ++J) T(NNN + ROW_S, colAngle(J)) = static_cast<float>(M.UT(J) * 1000.0);
  for (int K = 1; K <= M.NM; ++K) {
    T(NNN + ROW_BHF, K) = M.Bhf(K);
    T(NNN + ROW_DBHF, K) = M.dBhf(K);
    T(NNN + ROW_IS, K) = M.IS(K);
    T(NNN + ROW_EFG, K) = M.EFG(K);
    T(NNN + ROW_GRD, K) = M.GRd(K);
  }
  if (perLayer) {
    for (int N = 1; N <= NNN; ++N) {
      T(N, COL_BE) = M.BE(N) * RAD2DEG;
      T(N, COL_GA) = M.GA(N) * RAD2DEG;
      T(N, COL_RAND) = M.RAND(N);
      T(N, COL_PLAN) = M.PLAN(N);
      T(N, COL_WID) = M.WID(N) * RAD2DEG;
    }
  } else {
    for (int K = 1; K <= MAXMULT; ++K) {
      T(NNN + ROW_BE, K) = M.BE(K) * RAD2DEG;
      T(NNN + ROW_GA, K) = M.GA(K) * RAD2DEG;
      T(NNN + ROW_RAND, K) = M.RAND(K);
      T(NNN + ROW_PLAN, K) = M.PLAN(K);
      T(NNN + ROW_WID, K) = M.WID(K) * RAD2DEG;
      T(NNN + ROW_AETA, K) = M.A_eta(K);
      T(NNN + ROW_AGAL, K) = M.A_gal(K) * RAD2DEG;
      T(NNN + ROW_AALFA, K) = M.A_alfa(K) * RAD2DEG;
      T(NNN + ROW_ABETA, K) = M.A_beta(K) * RAD2DEG;
      T(NNN + ROW_AGAMA, K) = M.A_gama(K) * RAD2DEG;
    }
  }
}

// Copies the values as they stand, without the width limits, and overwrites whatever widths the
// model held.
void copyInterfaceColumns(const PTABLE& T, MODEL& M) {
  for (int N = 1; N <= M.NNN; ++N) {
    M.ZD1(N) = T(N, COL_ZD1);
    M.ZD2(N) = T(N, COL_ZD2);
    M.WIDTH(N) = T(N, COL_WIDTH);
    for (int K = 1; K <= MAXMULT; ++K) M.ZDV(K, N) = T(N, colZDV(K));
  }
}

}  // namespace orv
