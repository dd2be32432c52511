#include "core/cemscal.h"

#include <algorithm>
#include <cmath>

#include "core/parallel.h"

namespace orv {

namespace {

constexpr int NA = 2 * NLINE;  // intensities of a group: polarisation 1, then 2

// Sublayers gathered by the line intensities of their orientation set.
struct Groups {
  int n = 0;
  double A[MAXSUB][NA];            // A_1(l) at [l-1], A_2(l) at [NLINE+l-1]
  double W[MAXSUB][MAXMULT] = {};  // summed f*k0*HA*|VS(K,s)| of the group
};

// The pairs (group, weight) of one multiplet that carry nuclei.
struct Terms {
  int n[MAXMULT] = {};
  int g[MAXMULT][MAXSUB];
  double w[MAXMULT][MAXSUB];
};

void intensities(const NucLines& lines, int L, double a[NA]) {
  for (int l = 1; l <= NLINE; ++l) {
    a[l - 1] = lines.t(l, L, 1, 1).real();
    a[NLINE + l - 1] = lines.t(l, L, 2, 2).real();
  }
}

bool sameIntensities(const double a[NA], const double b[NA]) {
  for (int e = 0; e < NA; ++e)
    if (a[e] != b[e]) return false;
  return true;
}

// The group of orientation set L: the last group used, any earlier one with
// the same intensities, or a new one.
int groupOf(const NucLines& lines, int L, int last, Groups& gr) {
  double a[NA];
  intensities(lines, L, a);
  if (last >= 0 && sameIntensities(a, gr.A[last])) return last;
  for (int g = 0; g < gr.n; ++g)
    if (sameIntensities(a, gr.A[g])) return g;
  const int g = gr.n++;
  std::copy(a, a + NA, gr.A[g]);
  return g;
}

void listDistributions(const NucLines& lines, Protocol& pr) {
  for (int K = 1; K <= lines.NM; ++K) {
    const int J = lines.NPT(K);
    if (J == 0) continue;
    for (int l = 1; l <= NLINE; ++l) {
      const bool pos = lines.E(l, K) > 0;
      for (int i = 1; i <= 2 * J + 1; ++i) {
        const double Ei = lines.E0(l, K) + (i - J - 1) * lines.DEP(l, K);
        pr.ff("", i, Ei, lines.P(pos ? i : 2 * J + 2 - i));
      }
    }
  }
}

}  // namespace

void CEMScal(const NucLines& lines, const SUBLAYERS& sub, const F1<double, MAXSUB>& HA, double k0,
             int IMM, const float* XXM, SPTABLE& SP, Protocol* listing) {
  const int NM = lines.NM;
  const int rows = std::clamp(IMM, 0, MAXSPC);
  const bool perMultiplet = lines.IBHF == 2;

  // Weights of the orientation groups: a sublayer's yield is its density
  // times its optical thickness (times the repetitions) times a function of
  // its orientation set.
  Groups gr;
  if (perMultiplet) {
    gr.n = NM;
    for (int K = 1; K <= NM; ++K) intensities(lines, K, gr.A[K - 1]);
  }
  int last = -1;
  for (int s = 1; s <= lines.NNst; ++s) {
    if (lines.VSUM(s) == 0) continue;
    const double f = (s >= sub.N1Nst && s <= sub.N2Nst) ? sub.NRR : 1;
    const double d = HA(s) * k0 * f;
    if (perMultiplet) {
      for (int K = 1; K <= NM; ++K) gr.W[K - 1][K - 1] += d * std::fabs(sub.VS(K, s));
    } else {
      last = groupOf(lines, s, last, gr);
      for (int K = 1; K <= NM; ++K) gr.W[last][K - 1] += d * std::fabs(sub.VS(K, s));
    }
  }
  Terms tm;
  for (int K = 1; K <= NM; ++K)
    for (int g = 0; g < gr.n; ++g)
      if (gr.W[g][K - 1] != 0) {
        const int t = tm.n[K - 1]++;
        tm.g[K - 1][t] = g;
        tm.w[K - 1][t] = gr.W[g][K - 1];
      }

  if (listing && rows >= 1 && lines.NNst >= 1 && lines.VSUM(1) != 0) listDistributions(lines, *listing);

  const double amp = std::fabs(lines.A0);
  // Every energy point on its own: the threads share only what they read,
  // and each writes its own rows. One point: its line sums and the weighted
  // line profiles of the multiplets' groups, about 30 ns per sublayer.
  parallelFor(1, rows + 1, 500.0 + 30.0 * lines.NNst, [&](int lo, int hi) {
    LineSums sums;
    for (int j = lo; j < hi; ++j) {
      lineSums(lines, static_cast<double>(XXM[j - 1]), sums);
      float sum1 = 0, sum2 = 0;
      for (int K = 1; K <= NM; ++K) {
        // -Im of the line sums: the absorption profile of each line.
        double im[NLINE];
        for (int l = 1; l <= NLINE; ++l) im[l - 1] = -sums.LAM(l, K).imag();
        double y1 = 0, y2 = 0;
        const int nt = tm.n[K - 1];
        for (int t = 0; t < nt; ++t) {
          const double* a = gr.A[tm.g[K - 1][t]];
          double p1 = 0, p2 = 0;
          for (int l = 0; l < NLINE; ++l) {
            p1 += a[l] * im[l];
            p2 += a[NLINE + l] * im[l];
          }
          y1 += tm.w[K - 1][t] * std::fabs(p1);
          y2 += tm.w[K - 1][t] * std::fabs(p2);
        }
        const float c1 = nt ? static_cast<float>(amp * y1) : 0.0f;
        const float c2 = nt ? static_cast<float>(amp * y2) : 0.0f;
        SP(j, SPTABLE::POL1 + K) = c1;
        SP(j, SPTABLE::POL2 + K) = c2;
        sum1 += c1;
        sum2 += c2;
      }
      SP(j, SPTABLE::POL1) = sum1;
      SP(j, SPTABLE::POL2) = sum2;
    }
  });
}

}  // namespace orv
