#include "engines/common/fwdmodel.h"

#include <algorithm>
#include <memory>

#include "core/errors.h"
#include "core/laydisc.h"
#include "core/multiplets.h"
#include "core/profiles.h"
#include "engines/common/modelfile.h"

namespace orv {

namespace {

// One discretisation of a layer quantity into the stack S; QS receives the
// sublayer values. False when the stack needs more than MAXSUB sublayers.
bool fits(MODEL& M, SUBLAYERS& S, const F1<double, MAXLAY>& Q, const F1<double, MAXLAY>& ZD,
          const F1<int, MAXLAY>& KIND, F1<double, MAXSUB>& QS) {
  LAYDISC(M.NNN, M.N1N, M.N2N, M.NRN, M.H1A, Q, M.WIDTH, ZD, KIND, M.KSTEP, S.NNst, S.N1Nst, S.N2Nst, S.HS, QS,
          S.LPAR, S.NRR);
  return S.NNst <= MAXSUB;
}

void discretise(MODEL& M, SUBLAYERS& S, const F1<double, MAXLAY>& Q, const F1<double, MAXLAY>& ZD,
                const F1<int, MAXLAY>& KIND, F1<double, MAXSUB>& QS) {
  if (!fits(M, S, Q, ZD, KIND, QS)) sublayerStop(S);
}

void copySet(SUBLAYERS& S, int to, int from) {
  S.BE(to) = S.BE(from);
  S.GA(to) = S.GA(from);
  S.RAND(to) = S.RAND(from);
  S.PLAN(to) = S.PLAN(from);
  S.WID(to) = S.WID(from);
}

void layerSet(SUBLAYERS& S, int n, const MODEL& M, int L) {
  S.BE(n) = M.BE(L);
  S.GA(n) = M.GA(L);
  S.RAND(n) = M.RAND(L);
  S.PLAN(n) = M.PLAN(L);
  S.WID(n) = M.WID(L);
}

// Orientation per sublayer with one set per layer: the interface sublayers
// that lie in a layer without resonant nuclei carry the orientation of the
// resonant neighbour.
void orientationPerLayer(const MODEL& M, SUBLAYERS& S) {
  int c = 0;
  for (int n = 1; n <= S.NNst; ++n) {
    const int L = S.LPAR(n);
    layerSet(S, n, M, L);
    if (L == 1 || n == 1) continue;
    const int Lp = S.LPAR(n - 1);
    if (L != Lp) c = 0;
    if (M.HKS(L) == 0 && c <= M.KSTEP(Lp) / 2) {
      copySet(S, n, n - 1);
      c = std::max(c, 1) + 1;
    }
    if (L != Lp && M.HKS(Lp) == 0)
      for (int k = 1; k <= M.KSTEP(L) / 2 && n - k >= 1; ++k) layerSet(S, n - k, M, L);
  }
}

// The head of the stack echo and one layer line per sublayer.
void stackLines(const SUBLAYERS& S, const char* title, Protocol& prot) {
  prot.put("   !!!! NEW STEPS !!!! ");
  prot.put(Line().I(S.NNst, 6).A("             NNst"));
  prot.put(Line().I(S.N1Nst, 6).I(S.N2Nst, 6).A("      N1Nst,N2Nst"));
  prot.put(Line().I(S.NRR, 6).A("      NRR"));
  prot.put(title);
  prot.put(LAYER_TITLE);
  for (int n = 1; n <= S.NNst; ++n)
    prot.put(layerLine(n, S.HS(n), S.CHI(n).real() * 1e6, S.CHI(n).imag() * 1e6, 0, 0, 0, 0, 0, 0));
}

void sublayerEcho(const SUBLAYERS& S, Protocol& prot) {
  stackLines(S, " new MODEL for electronic and nuclear reflectivity", prot);
  prot.put(DENSITY_TITLE);
  for (int n = 1; n <= S.NNst; ++n) {
    float v[MAXMULT];
    for (int K = 1; K <= MAXMULT; ++K) v[K - 1] = S.VS(K, n);
    prot.put(densityLine(n, v, S.BE(n) * RAD2DEG, S.GA(n) * RAD2DEG, S.RAND(n), S.PLAN(n), S.WID(n) * RAD2DEG));
  }
}

}  // namespace

void sublayerStop(const SUBLAYERS& S) { throw SublayerLimit(TOO_MANY_SUBLAYERS, S.NNst); }

void stackProfiles(const MODEL& M, SUBLAYERS& S, Protocol& prot, const ProfileLayout& layout, bool multiplets) {
  S.Npr = profilePointCount(S.NNst, S.N1Nst, S.N2Nst, S.NRR);
  if (S.Npr > 2 * MAXSUB + 1) prot.ff("Npr.GT.(2*NMAX+1) !!!");
  writeDepthProfiles(M, S, multiplets, layout);
}

bool electronicStack(MODEL& M, SUBLAYERS& S) {
  F1<double, MAXLAY> Q, ZD;
  F1<int, MAXLAY> KIND;
  // Imaginary part first: it decides whether the stack fits.
  for (int N = 1; N <= M.NNN; ++N) {
    Q(N) = M.ELDIM(N);
    ZD(N) = M.ZD2(N);
    KIND(N) = M.KIND2(N);
  }
  if (!fits(M, S, Q, ZD, KIND, S.ELim)) return false;
  for (int N = 1; N <= M.NNN; ++N) {
    Q(N) = M.ELDRE(N);
    ZD(N) = M.ZD1(N);
    KIND(N) = M.KIND1(N);
  }
  // The real part on the same grid (it depends on thicknesses, widths,
  // counts and the block alone).
  fits(M, S, Q, ZD, KIND, S.ELre);
  for (int n = 1; n <= S.NNst; ++n) S.CHI(n) = cdouble(S.ELre(n), S.ELim(n)) / 1e6;
  return true;
}

void echoElectronicStack(const SUBLAYERS& S, Protocol& prot) {
  stackLines(S, " new MODEL for electronic reflectivity", prot);
}

void FWDMODEL(PTABLE& YVV, MODEL& M, SUBLAYERS& S, const PartomodVariant& variant, float SIG, double k0,
              Protocol& prot, bool finalCalc, int ip1, int ISGN1) {
  PARTOMOD(YVV, M, ip1, ISGN1, SIG, variant, prot);
  LAYSTACK(M, S, k0, prot, finalCalc ? StackOutput::EchoAndProfiles : StackOutput::None);
}

bool trialStack(PTABLE& YVV, MODEL& M, SUBLAYERS& S, const PartomodVariant& variant, float SIG, double k0, int ip1,
                int ISGN1) {
  Protocol none;
  try {
    FWDMODEL(YVV, M, S, variant, SIG, k0, none, false, ip1, ISGN1);
  } catch (const RunStop&) {
    return false;  // the only stop of the discretisation: too many sublayers
  }
  return true;
}

void checkStartStack(const PTABLE& start, const MODEL& M, const PartomodVariant& variant, float SIG, double k0,
                     bool interfaceColumns) {
  // Copies: the conversion writes into the table and the model, and the fit
  // must begin from both as they are.
  auto t = std::make_unique<PTABLE>(start);
  auto m = std::make_unique<MODEL>(M);
  auto s = std::make_unique<SUBLAYERS>();
  Protocol none;
  PARTOMOD(*t, *m, 1, 1, SIG, variant, none);
  if (interfaceColumns) copyInterfaceColumns(*t, *m);
  LAYSTACK(*m, *s, k0, none, StackOutput::None);
}

void LAYSTACK(MODEL& M, SUBLAYERS& S, double k0, Protocol& prot, StackOutput out) {
  F1<double, MAXLAY> Q, ZD;
  F1<int, MAXLAY> KIND;
  F1<double, MAXSUB> QS;

  // Multiplet densities.
  for (int K = 1; K <= M.NM; ++K) {
    for (int N = 1; N <= M.NNN; ++N) {
      Q(N) = M.V(K, N);
      ZD(N) = M.ZDV(K, N);
      KIND(N) = M.KINDV(K, N);
    }
    discretise(M, S, Q, ZD, KIND, QS);
    for (int n = 1; n <= S.NNst; ++n) S.VS(K, n) = static_cast<float>(QS(n));
  }
  for (int K = M.NM + 1; K <= MAXMULT; ++K)
    for (int n = 1; n <= S.NNst; ++n) S.VS(K, n) = 0;

  NORMV(M.ISQS, M.INORMS, M.HKMAX, M.NNN, S.NNst, M.NM, S.N1Nst, S.N2Nst, S.NRR, S.HS, M.S, S.VS, M.HKS);

  if (!electronicStack(M, S)) sublayerStop(S);

  // Orientation sets: per multiplet, or per sublayer from its layer.
  if (M.IBHF == 2) {
    for (int K = 1; K <= M.NM; ++K) layerSet(S, K, M, K);
  } else {
    orientationPerLayer(M, S);
  }

  if (out != StackOutput::None) sublayerEcho(S, prot);
  if (out == StackOutput::EchoAndProfiles) stackProfiles(M, S, prot);

  for (int n = 1; n <= S.NNst; ++n) S.HSK(n) = S.HS(n) * k0;
}

void echoLayers(const MODEL& M, const char* title, Protocol& prot) {
  prot.empty();
  prot.put(title);
  prot.empty();
  prot.put(LAYER_TITLE);
  for (int N = 1; N <= M.NNN; ++N)
    prot.put(layerLine(N, M.H1A(N), M.ELDRE(N), M.ELDIM(N), M.ZD1(N), M.ZD2(N), M.WIDTH(N), M.KIND1(N), M.KIND2(N),
                       M.KSTEP(N)));
}

void echoModel(const MODEL& M, const char* title, Protocol& prot, int perLine) {
  echoLayers(M, title, prot);
  prot.put(DENSITY_TITLE);
  for (int N = 1; N <= M.NNN; ++N) {
    float v[MAXMULT];
    for (int K = 1; K <= MAXMULT; ++K) v[K - 1] = M.V(K, N);
    prot.put(densityLine(N, v, M.BE(N) * RAD2DEG, M.GA(N) * RAD2DEG, M.RAND(N), M.PLAN(N), M.WID(N) * RAD2DEG));
  }
  prot.empty();
  prot.put("   corrected S   ");
  for (int K0 = 1; K0 <= M.NM; K0 += perLine) {
    Line l;
    for (int K = K0; K <= M.NM && K < K0 + perLine; ++K) l.F(M.S(K), 9, 5);
    prot.put(l);
  }
}

}  // namespace orv
