#include "engines/cems/cems_eval.h"

#include <cmath>
#include <limits>
#include <string>

#include "core/curves.h"
#include "core/errors.h"
#include "core/lorconv.h"
#include "core/partomod.h"
#include "core/scalefit.h"
#include "engines/common/fwdmodel.h"

namespace orv {

namespace {

// " label v1 v2 ..." with n values of a 1-based array.
template <class Array>
void listLine(Protocol& pr, const char* label, const Array& v, int n) {
  std::string s = std::string(" ") + label;
  for (int K = 1; K <= n; ++K) s += " " + freeValue(v(K));
  pr.put(s);
}

// "check S" and "check ASQ": the weights and each multiplet's share of the
// resonant amount, summed over the layers (or the sublayers) with the
// repeated block counted as often as it is stacked.
void checkWeights(const MODEL& M, const SUBLAYERS* S, Protocol& pr) {
  F1<float, MAXMULT> ASQ;
  float sum = 0;
  for (int K = 1; K <= M.NM; ++K) {
    double a = 0;
    if (S) {
      for (int n = 1; n <= S->NNst; ++n)
        a += S->VS(K, n) * S->HS(n) * ((n >= S->N1Nst && n <= S->N2Nst) ? S->NRR : 1);
    } else {
      for (int N = 1; N <= M.NNN; ++N) a += M.V(K, N) * M.H1A(N) * ((N >= M.N1N && N <= M.N2N) ? M.NRN : 1);
    }
    ASQ(K) = static_cast<float>(a);
    sum += ASQ(K);
  }
  for (int K = 1; K <= M.NM; ++K) ASQ(K) = sum > 0 ? ASQ(K) / sum : 0.0f;
  listLine(pr, "check S", M.S, M.NM);
  listLine(pr, "check ASQ", ASQ, M.NM);
}

void startLines(Protocol& pr) {
  pr.empty();
  pr.empty();
  pr.empty();
  pr.put("START !!!");
  pr.empty();
  pr.empty();
}

// The yield of the stack over the grid into SP.
void yield(const CemsRun& run, CemsEval& ev, Protocol* listing) {
  prepareLines(run.iso, run.model, run.dist, ev.sub, ev.lines, BeamGeometry::NormalIncidence);
  CEMScal(ev.lines, ev.sub, ev.sub.HS, run.iso.k0, run.grid.IMM, run.grid.XXM.data(), ev.SP, listing);
}

// Sum of the polarisations of columns K (0: the totals), convolved with the
// source line into `out`.
void convolved(const CemsRun& run, CemsEval& ev, int K, float* out, Protocol& pr) {
  const CEMSGRID& g = run.grid;
  for (int i = 1; i <= g.IMM; ++i) ev.T(i) = ev.SP(i, SPTABLE::POL1 + K) + ev.SP(i, SPTABLE::POL2 + K);
  LORCONV(g.step, ev.T.data(), g.IMM, run.opts.GS, g.LS, out, pr);
}

// The total divided by its maximum (left as it is when that is not positive).
void totalSpectrum(const CemsRun& run, CemsEval& ev, Protocol& pr) {
  const int IMM = run.grid.IMM;
  convolved(run, ev, 0, ev.total.data(), pr);
  float lo = 0;
  MINMAX(ev.total.data(), IMM, lo, ev.peak);
  if (!(ev.peak > 0)) return;
  for (int i = 1; i <= IMM; ++i) ev.total(i) /= ev.peak;
}

// The partial spectra, divided by the maximum of the total.
void partialSpectra(const CemsRun& run, CemsEval& ev, Protocol& pr) {
  const int IMM = run.grid.IMM;
  for (int K = 1; K <= run.model.NM; ++K) {
    float* p = ev.partial.column(K);
    convolved(run, ev, K, p, pr);
    if (ev.peak > 0)
      for (int i = 0; i < IMM; ++i) p[i] /= ev.peak;
  }
}

// The total at the channels and its scale, background and merit.
void compare(const CemsRun& run, CemsEval& ev) {
  const CEMSEXP& e = run.exp;
  LININT(run.grid.XXM.data(), ev.total.data(), e.XR.data(), ev.theoryR.data(), run.grid.IMM, e.JEXP);
  LINFIT(e.YR.data(), ev.theoryR.data(), e.JEXP, e.JZ1, e.JZ2, run.opts.JFITC, ev.AFON, ev.AMAX, ev.EPSS);
}

// The fitted curve and the fitted partials at the channels, channel order.
void fittedAtChannels(const CemsRun& run, CemsEval& ev) {
  const CEMSEXP& e = run.exp;
  for (int k = 1; k <= e.JEXP; ++k) ev.fitted(e.order(k)) = ev.AMAX * ev.theoryR(k) + ev.AFON;
  for (int K = 1; K <= run.model.NM; ++K) {
    LININT(run.grid.XXM.data(), ev.partial.column(K), e.XR.data(), ev.work.data(), run.grid.IMM, e.JEXP);
    for (int k = 1; k <= e.JEXP; ++k) ev.partialAt(e.order(k), K) = ev.AMAX * ev.work(k) + ev.AFON;
  }
}

void fitLine(const CemsEval& ev, Protocol& pr) {
  pr.empty();
  pr.put(Line().A("  AMAX,AFON,EPSS: MEANSQUAREc").F(ev.AMAX, 10, 6).F(ev.AFON, 10, 6).F(ev.EPSS, 10, 6));
  pr.empty();
}

void meritLine(const char* label, const CemsEval& ev, float best, Protocol& pr) {
  pr.put(Line().A(label).F(ev.EPSS, 16, 8).F(best, 16, 8));
}

// What the final calculation and a stepwise pass share after the stack:
// yield, total, partials, the theory file and, with a measured spectrum,
// the fit with its curves at the channels.
void spectraWithFiles(CemsRun& run, CemsEval& ev, const std::string& theoryFile, float best, Protocol& pr) {
  totalSpectrum(run, ev, pr);
  partialSpectra(run, ev, pr);
  WRTHEORY(theoryFile, run.grid.IMM, run.grid.XXM.data(), ev.total.data(), ev.partial, run.model.NM);
  ev.computed = true;
  ev.AMAX = ev.AFON = ev.EPSS = 0;
  if (!run.measured()) return;
  compare(run, ev);
  fitLine(ev, pr);
  fittedAtChannels(run, ev);
  meritLine("              EPSS,EPSbest = ", ev, best, pr);
}

}  // namespace

float cemsCost(CemsRun& run, CemsEval& ev, PTABLE& YVV, Protocol* listing) {
  ev.computed = false;
  ev.AMAX = ev.AFON = 0;
  if (!trialStack(YVV, run.model, ev.sub, PARTOMOD_SIMPLEX_CEMS, run.calc.SIG, run.iso.k0)) {
    ev.EPSS = std::numeric_limits<float>::infinity();
    return ev.EPSS;
  }
  yield(run, ev, listing);
  Protocol none;  // a kernel cut to its capacity is noted where a protocol is given
  totalSpectrum(run, ev, listing ? *listing : none);
  ev.EPSS = 0;
  if (run.measured()) compare(run, ev);
  return ev.EPSS;
}

float FUNKAMC(CemsRun& run, CemsEval& ev, PTABLE& YVV, Protocol& pr) {
  pr.empty();
  cemsCost(run, ev, YVV, &pr);
  if (std::isinf(ev.EPSS)) pr.put(TOO_MANY_SUBLAYERS);
  else pr.ff("  CEMScal in main finish !");
  pr.put(Line().A("              EPSS in main = ").F(ev.EPSS, 16, 8));
  return ev.EPSS;
}

float finalPass(CemsRun& run, CemsEval& ev, PTABLE& YV, Protocol& pr) {
  PARTOMOD(YV, run.model, 1, 1, run.calc.SIG, PARTOMOD_SIMPLEX_CEMS, pr);
  echoModel(run.model, " for final calculation ", pr);
  LAYSTACK(run.model, ev.sub, run.iso.k0, pr, StackOutput::Echo);
  startLines(pr);
  checkWeights(run.model, nullptr, pr);
  yield(run, ev, &pr);
  pr.ff("  CEMScal_A finish !");
  spectraWithFiles(run, ev, theoryFileName(programName(Program::VarnelSx)), 0.0f, pr);
  return ev.EPSS;
}

float stepPass(CemsRun& run, CemsEval& ev, int JREP, int ip1, int ISGN1, int Jcalc, float EPSN, Protocol& pr) {
  PARTOMOD(run.tab.YV, run.model, ip1, ISGN1, run.calc.SIG, PARTOMOD_STEPWISE_CEMS, pr);
  copyInterfaceColumns(run.tab.YV, run.model);
  if (JREP == 0) {
    pr.empty();
    pr.ff(" JREP=", JREP);
    echoModel(run.model, " for first calculation ", pr);
  }
  ev.computed = false;
  ev.AMAX = ev.AFON = ev.EPSS = 0;
  // The start model must fit the sublayer limit, and so must every pass that
  // is not followed by a decision (the check mode's steps among them); a
  // trial step that grows the stack past it is rejected like a worse one.
  try {
    LAYSTACK(run.model, ev.sub, run.iso.k0, pr, JREP == 0 ? StackOutput::Echo : StackOutput::None);
  } catch (const RunStop&) {
    if (JREP < 3 || run.calc.ITEST == 1) throw;
    pr.put(TOO_MANY_SUBLAYERS);
    ev.EPSS = std::numeric_limits<float>::infinity();
    return ev.EPSS;
  }
  if (JREP < 2) checkWeights(run.model, &ev.sub, pr);
  if (Jcalc == 0) return ev.EPSS;
  if (JREP == 0) startLines(pr);
  if (JREP < 2) checkWeights(run.model, nullptr, pr);
  pr.put(Line().A("  CEMScal: JREP =").I(JREP, 5));
  yield(run, ev, nullptr);
  pr.ff("  CEMScal finish !");
  spectraWithFiles(run, ev, theoryFileName(programName(Program::Varnel)), EPSN, pr);
  return ev.EPSS;
}

void writeCemsResults(const CemsRun& run, const CemsEval& ev) {
  const int NM = run.model.NM;
  if (!run.measured()) {
    WRCEMFIT(run.grid.IMM, run.grid.XXM.data(), ev.total.data(), ev.partial, NM);
    return;
  }
  const CEMSEXP& e = run.exp;
  WRCEMFIT(e.JEXP, e.X.data(), e.Y.data(), ev.fitted.data(), ev.partialAt, NM);
  // YEN is the smallest count of the live channels, which are positive.
  WRCEMORIG(e.JEXP, e.X.data(), e.Y.data(), ev.fitted.data(), e.dead.data(), e.YEN, e.YEM);
}

void writeCemsProfiles(const CemsRun& run, CemsEval& ev, const ProfileLayout& layout, Protocol& pr) {
  const MODEL& M = run.model;
  pr.ff(" Npr=", profilePointCount(ev.sub.NNst, ev.sub.N1Nst, ev.sub.N2Nst, ev.sub.NRR));
  if (!layout.lineAboveTop) {
    float XM1 = 0, period = 0;
    for (int N = 1; N < M.N1N; ++N) XM1 = static_cast<float>(XM1 + M.H1A(N) / 10.0);
    for (int N = M.N1N; N <= M.N2N; ++N) period = static_cast<float>(period + M.H1A(N) / 10.0);
    pr.empty();
    pr.put(Line().A(" XM1,XM2 (depths of repeated layers) = ").F(XM1, 11, 4).F(XM1 + period, 11, 4));
    pr.ff(" Period=", M.N2N <= M.NNN - 1 ? period : 0.0f);
  }
  stackProfiles(M, ev.sub, pr, layout);
}

}  // namespace orv
