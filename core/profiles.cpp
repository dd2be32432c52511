#include "core/profiles.h"

#include <cmath>

namespace orv {

namespace {

// A repeated period is written out only when something follows it.
bool periodRepeated(int NNst, int N2Nst, int NRR) { return NRR >= 2 && N2Nst < NNst; }

// The staircase: line(depth in nm, sublayer) for every point; sublayer 0
// stands for the vacuum (all values 0).
template <class LineFn>
void staircase(int NNst, int N1Nst, int N2Nst, int NRR, int NV, const F1<double, MAXSUB>& HS, double PERIOD,
               bool lineAboveTop, LineFn line) {
  if (!periodRepeated(NNst, N2Nst, NRR)) NRR = 1;
  const float T = static_cast<float>(NV * HS(1));  // thickness above the nominal surface
  F1<double, MAXSUB> z;                            // lower boundaries, Angstrom
  z(1) = HS(1) - T;
  for (int i = 2; i <= NNst; ++i) z(i) = z(i - 1) + HS(i);

  if (lineAboveTop) line((-T - HS(1)) / 10.0, 0);
  line((0.0 - T) / 10.0, 0);  // 0 - T: no negative zero without a zone above the surface
  line((0.0 - T) / 10.0, 1);
  for (int i = 1; i <= NNst; ++i) {
    double d = z(i);
    if (i > N2Nst) d += (NRR - 1) * PERIOD;
    line(d / 10.0, i);
    if (i != NNst) line(d / 10.0, (NRR >= 2 && i == N2Nst) ? N1Nst : i + 1);
    if (NRR >= 2 && i == N2Nst) {
      for (int m = 1; m <= NRR - 1; ++m)
        for (int j = N1Nst; j <= N2Nst; ++j) {
          const double dj = (z(j) + m * PERIOD) / 10.0;
          line(dj, j);
          int next = j + 1;
          if (j == N2Nst) next = m < NRR - 1 ? N1Nst : N2Nst + 1;
          line(dj, next);
        }
    }
  }
}

}  // namespace

int profilePointCount(int NNst, int N1Nst, int N2Nst, int NRR) {
  if (NRR > 1 && N2Nst < NNst) return 2 * (NNst + (NRR - 1) * (N2Nst - N1Nst + 1)) + 1;
  return 2 * NNst + 1;
}

void WRPROFEL(TextOut& f, int NNst, int N1Nst, int N2Nst, int NRR, int NV, const F1<double, MAXSUB>& HS,
              const F1<double, MAXSUB>& Q1, const F1<double, MAXSUB>& Q2, double PERIOD,
              const ProfileLayout& layout) {
  const int w = layout.width, d = layout.decimals;
  staircase(NNst, N1Nst, N2Nst, NRR, NV, HS, PERIOD, layout.lineAboveTop, [&](double depth, int n) {
    const double a = n ? std::fabs(Q1(n)) : 0.0;
    const double b = n ? Q2(n) : 0.0;
    f.put(Line().F(depth, w, d).F(a, w, d).F(b, w, d));
  });
}

void WRPROFHF(TextOut& f, int NNst, int N1Nst, int N2Nst, int NRR, int NV, const F1<double, MAXSUB>& HS,
              const F2<float, MAXMULT, MAXSUB>& VS, int NM, double PERIOD, const ProfileLayout& layout) {
  staircase(NNst, N1Nst, N2Nst, NRR, NV, HS, PERIOD, layout.lineAboveTop, [&](double depth, int n) {
    Line l;
    l.F(depth, layout.width, layout.decimals);
    for (int K = 1; K <= NM; ++K) l.F(n ? VS(K, n) : 0.0f, 9, 4);
    f.put(l);
  });
}

void writeDepthProfiles(const MODEL& M, const SUBLAYERS& S, bool multiplets, const ProfileLayout& layout) {
  // Depths of the top of the block and of the bottom of its first period.
  float Z1 = 0;
  for (int N = 1; N < M.N1N; ++N) Z1 = static_cast<float>(Z1 + M.H1A(N) / 10.0);
  float Z2 = Z1;
  for (int N = M.N1N; N <= M.N2N; ++N) Z2 = static_cast<float>(Z2 + M.H1A(N) / 10.0);

  // Zone sublayers above the nominal surface: half the count of the top zone,
  // none when the surface has no zone.
  const int NV = (M.WIDTH(1) > 0 && M.KSTEP(1) > 0) ? M.KSTEP(1) / 2 : 0;
  // The period as the stack holds it now, summed like the period of the
  // model file, so that it equals that period while the block is unchanged.
  float period = 0;
  for (int N = M.N1N; N <= M.N2N; ++N) period = static_cast<float>(period + M.H1A(N));

  const int Npr = profilePointCount(S.NNst, S.N1Nst, S.N2Nst, S.NRR);
  const int lines = layout.lineAboveTop ? Npr + 1 : Npr;
  {
    TextOut f("EL_mod.RES");
    f.put(Line().F(Z1, 11, 4).F(Z2, 11, 4));
    f.put(Line().I(lines, 6));
    WRPROFEL(f, S.NNst, S.N1Nst, S.N2Nst, S.NRR, NV, S.HS, S.ELre, S.ELim, period, layout);
    f.close();
  }
  if (multiplets) {
    TextOut f("MODELN.RES");
    f.put(Line().F(Z1, 11, 4).F(Z2, 11, 4));
    f.put(Line().I(1, 6).I(M.NM, 6).I(lines, 6));
    WRPROFHF(f, S.NNst, S.N1Nst, S.N2Nst, S.NRR, NV, S.HS, S.VS, M.NM, period, layout);
    f.close();
  }
}

}  // namespace orv
