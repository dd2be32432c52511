#include "core/laydisc.h"

#include <algorithm>
#include <cmath>

namespace orv {

namespace {

double limited(double a, double lo, double hi) { return std::min(std::max(a, lo), hi); }

// Value of zone sublayer j (1..K, counted downwards) between the value above,
// Qa (0 at the surface), and the layer's own value Q. w is the zone width,
// step = w/K, zd the profile parameter.
double zoneValue(int kind, int j, int K, double step, double w, double Q, double Qa, bool surface,
                 double zd) {
  if (Qa == Q) return Q;
  switch (kind) {
    case KIND_ARCTAN: {
      const double a = limited(zd, w / 10.0, 100.0 * w);
      const double Qp = surface ? Q / 100.0 : Qa;
      auto u = [&](double z) { return z * 2.0 * a / (10.0 * w) - a / 10.0; };
      const double zj = (0.5 + j * (K - 1.0) / (K + 1.0)) * step;
      const double umax = u((K - 0.5) * step);
      return (Qp + Q) / 2.0 + (Q - Qp) / 2.0 * std::atan(u(zj)) / std::atan(umax);
    }
    case KIND_GAUSS_TAIL: {
      // The tail runs from the side with the larger absolute value.
      const double a = limited(zd, w / 10.0, 10.0 * w);
      const double s = a / 2.0;
      const double Qp = surface ? Q / 100.0 : Qa;
      if (std::fabs(Q) < std::fabs(Qp)) {
        const double x = j * step / s;
        return Q + (Qp - Q) * std::exp(-x * x);
      }
      const double x = ((j - 1) * step - w) / s;
      return Qp + (Q - Qp) * std::exp(-x * x);
    }
    case KIND_GAUSS_ENDS: {
      // A Gaussian through Qt at the top and Qt*|Qb/Qt| at the bottom.
      const double a = limited(zd, w / 7.0, 100.0 * w);
      const double Qt = (surface || Qa == 0.0) ? Q / 100.0 : Qa;
      const double Qb = (!surface && Q == 0.0) ? Qa / 100.0 : Q;
      const double xc = (w * w - a * a * std::log(std::fabs(Qt / Qb))) / (2.0 * w);
      const double zj = (j - 0.5) * step;
      return Qt * std::exp((xc * xc - (zj - xc) * (zj - xc)) / (a * a));
    }
    case KIND_FERMI: {
      // Logistic step, rescaled to equal Qp half a step above the zone and Q
      // half a step below it, sampled at the sublayer centres.
      const double aF = w * 0.2125 / 1.8138357147217055;
      const double Qp = surface ? 0.0 : Qa;
      auto f = [&](double x) { return 1.0 / (1.0 + std::exp(x / aF)); };
      const double xj = (j - (K + 1) / 2.0) * step;
      const double x0 = -(K + 1) * step / 2.0;
      const double x1 = (K + 1) * step / 2.0;
      return Q + (Qp - Q) * (f(xj) - f(x1)) / (f(x0) - f(x1));
    }
    default: {
      // Linear; the model reader admits only kinds 1..5, so other values
      // reach here only from a caller's own tables.
      const double Qp = surface ? 0.0 : Qa;
      return Qp + (Q - Qp) * (j / (K + 1.0));
    }
  }
}

}  // namespace

void LAYDISC(int NNN, int N1N, int N2N, int& NRN, const F1<double, MAXLAY>& H1A,
             const F1<double, MAXLAY>& Q, const F1<double, MAXLAY>& WIDTH,
             const F1<double, MAXLAY>& ZD, const F1<int, MAXLAY>& KIND,
             const F1<int, MAXLAY>& KSTEP, int& NNst, int& N1Nst, int& N2Nst,
             F1<double, MAXSUB>& HS, F1<double, MAXSUB>& QS, F1<int, MAXSUB>& LPAR, int& NRR) {
  F1<double, MAXLAY> h, q, w, zd;
  F1<int, MAXLAY> ks;
  for (int i = 1; i <= NNN; ++i) {
    h(i) = H1A(i);
    q(i) = Q(i);
    w(i) = WIDTH(i);
    zd(i) = ZD(i);
    ks(i) = KSTEP(i);
  }

  // A block of one layer, or one that reaches the substrate, is not repeated.
  if (N2N >= NNN || N1N >= NNN || N1N == N2N) NRN = 1;
  NRR = NRN;

  // Zone settings: an even number of zone sublayers, half above and half
  // below the nominal interface; no zone without both a width and a count.
  for (int i = 1; i <= NNN; ++i) {
    if (ks(i) < 0) ks(i) = 0;
    if (ks(i) % 2 != 0) ks(i) += 1;
    if (w(i) < 0) w(i) = 0;
    if (w(i) == 0) ks(i) = 0;
    if (w(i) > 0 && ks(i) == 0) w(i) = 0;
  }

  // A zone cannot be wider than the layers it reaches into. The substrate is
  // not limited by its own thickness. In the repetitions the layer above N1N
  // is N2N.
  for (int i = 1; i <= NNN; ++i) {
    if (i < NNN) w(i) = std::min(w(i), h(i));
    if (i > 1) w(i) = std::min(w(i), h(i - 1));
    if (NRN > 1 && i == N1N) w(i) = std::min(w(i), h(N2N));
    if (w(i) <= 0) {
      w(i) = 0;
      ks(i) = 0;
    }
  }

  bool graded = false;
  for (int i = 1; i <= NNN; ++i) graded = graded || (w(i) > 0 && ks(i) != 0);

  int NS = 0;
  auto emit = [&](double thickness, double value, int parent) {
    ++NS;
    if (NS <= MAXSUB) {
      HS(NS) = thickness;
      QS(NS) = value;
      LPAR(NS) = parent;
    }
  };

  if (!graded) {
    for (int i = 1; i <= NNN; ++i) emit(h(i), q(i), i);
    NNst = NS;
    N1Nst = N1N;
    N2Nst = N2N;
    NRR = NRN;
    return;
  }

  auto ksAt = [&](int i) { return (i >= 1 && i <= NNN) ? ks(i) : 0; };

  // Layer i between its upper neighbour (0 = vacuum) and its lower one
  // (beyond NNN = none, width 0).
  auto layer = [&](int i, int upper, int lower) {
    const double wl = (lower >= 1 && lower <= NNN) ? w(lower) : 0.0;
    if (ks(i) <= 0 || w(i) <= 0) {
      emit(h(i) - wl / 2.0, q(i), i);
      return;
    }
    const int K = ks(i);
    const double wi = w(i);
    const double step = wi / K;
    const bool surface = upper == 0;
    const double Qa = surface ? 0.0 : q(upper);
    for (int j = 1; j <= K; ++j) {
      const int parent = j <= K / 2 ? (surface ? 1 : upper) : i;
      emit(step, zoneValue(KIND(i), j, K, step, wi, q(i), Qa, surface, zd(i)), parent);
    }
    // The body below the zone. The substrate always ends the stack with its
    // own value, as the semi-infinite medium, even when its zone (which its
    // thickness does not limit) takes up all of it.
    if (h(i) > (wi + wl) / 2.0) emit(h(i) - (wi + wl) / 2.0, q(i), i);
    else if (i == NNN) emit(0.0, q(i), i);
  };

  const bool unrolled = NRN > 1 && (ks(N1N) != 0 || ks(N2N) != 0 || ksAt(N2N + 1) != 0);
  if (unrolled) {
    // First pass 1..N2N with N1N below N2N, second pass N1N..NNN with N2N
    // above N1N; the period runs from the middle of the zone of N1N+1 in the
    // first copy to the middle of the same zone in the second.
    NRR = NRN - 1;
    int before = 0, after = 0;
    for (int i = 1; i <= N2N; ++i) {
      if (i == N1N + 1) before = NS;
      layer(i, i - 1, i == N2N ? N1N : i + 1);
    }
    for (int i = N1N; i <= NNN; ++i) {
      layer(i, i == N1N ? N2N : i - 1, i + 1);
      if (i == N1N) after = NS;
    }
    N1Nst = before + ks(N1N + 1) / 2 + 1;
    N2Nst = after + ks(N1N + 1) / 2;
  } else {
    NRR = NRN;
    int before = 0, after = 0;
    for (int i = 1; i <= NNN; ++i) {
      if (i == N1N) before = NS;
      layer(i, i - 1, i + 1);
      if (i == N2N) after = NS;
    }
    N1Nst = before + ksAt(N1N) / 2 + 1;
    N2Nst = after + ksAt(N2N + 1) / 2;
  }
  NNst = NS;
}

}  // namespace orv
