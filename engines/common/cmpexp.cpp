#include "engines/common/cmpexp.h"

#include <cmath>
#include <limits>

#include "core/curves.h"
#include "core/scalefit.h"

namespace orv {

namespace {

// A search that keeps improving by more than 0.1 % per trial ends long before
// this; the bound only guarantees that a pathological curve cannot hold a
// fit forever.
constexpr int MAXTRIALS = 10000;

// One trial at shift s: shifted angles, interpolation, fit. The merit is returned.
float trial(const float* X, const float* Y, int N, const MeasuredCurve& m, float J, float s, float* XSH, float* YTI,
            bool normalise, float& scale, float& bkg) {
  for (int i = 0; i < m.n; ++i) XSH[i] = m.X[i] + s;
  LININT(X, Y, XSH, YTI, N, m.n);
  if (normalise) normaliseCurve(YTI, m.n);
  float merit = 0;
  FITSCALE(J, m.Y, YTI, m.n, m.JZ1, m.JZ2, scale, bkg, merit);
  return merit;
}

// One curve: prepare, search, store the results.
void compareOne(const float* X, float* Y, int N, const MeasuredCurve& m, float J, float h0, RUNOPTS& o,
                Protocol& prot, float* XSH, float* YTI, float* YFIT, float& AMAX, float& AFON0, float& AFON,
                float& Acor, float& EPS) {
  prepareCurve(X, Y, N, o.DIV, o.NDIV, o.ANGBEAM, prot);
  const CurveFit f = searchShift(X, Y, N, m, J, h0, XSH, YTI, YFIT);
  AMAX = f.scale;
  AFON0 = f.background0;
  AFON = f.background;
  Acor = f.shift;
  EPS = f.merit;
}

void echoFit(Protocol& prot, const char* label, float J, float AMAX, float AFON0, float EPS, const char* shiftLabel,
             float Acor) {
  prot.empty();
  prot.put(Line().A(label).F(J, 12, 5).F(AMAX, 12, 5).F(AFON0, 12, 5).F(EPS, 12, 5));
  prot.ff(shiftLabel, Acor);
}

}  // namespace

MeasuredCurve promptCurve(const EXPDATA& ex) {
  return {ex.XEXPX.data(), ex.YEXPX.data(), ex.JEXPX, ex.YEXPMAXX, ex.JZ1, ex.JZ2};
}

MeasuredCurve delayedCurve(const EXPDATA& ex) {
  return {ex.XEXPN.data(), ex.YEXPD.data(), ex.JEXPN, ex.YEXPMAXN, ex.JZ1D, ex.JZ2D};
}

MeasuredCurve xrayCurve(const XEXPDATA& ex) {
  return {ex.XEXP.data(), ex.YEXP.data(), ex.JEXP, ex.YEXPMAX, ex.JZ1, ex.JZ2};
}

float footprintFactor(float theta, float ANGBEAM) {
  return static_cast<float>(std::sin(0.001 * theta) / std::sin(0.001 * ANGBEAM));
}

void normaliseCurve(float* Y, int N) {
  if (N < 1) return;
  float ymin = 0, ymax = 0;
  MINMAX(Y, N, ymin, ymax);
  if (!(ymax > 0)) return;
  for (int i = 0; i < N; ++i) Y[i] /= ymax;
}

void prepareCurve(const float* X, float* Y, int N, float DIV, int& NDIV, float ANGBEAM, Protocol& prot,
                  bool normalise) {
  if (DIV != 0) GAUSS(X, Y, N, DIV, NDIV, prot);
  // An ANGBEAM of 0 (or below) switches the correction off: no angle of the
  // grid lies at or below it, and sin(0) would divide by zero.
  if (ANGBEAM > 0)
    for (int j = 0; j < N; ++j)
      if (X[j] <= ANGBEAM) Y[j] *= footprintFactor(X[j], ANGBEAM);
  if (normalise) normaliseCurve(Y, N);
}

CurveFit searchShift(const float* X, const float* Y, int N, const MeasuredCurve& m, float J, float h0, float* XSH,
                     float* YTI, float* YFIT, bool normaliseTrial) {
  CurveFit r;
  float s = 0, h = h0;
  float B = std::numeric_limits<float>::infinity();
  float sB = 0;
  int worse = 1;
  float scale = 0, bkg = 0, lastShift = 0;
  for (;;) {
    const float eps = trial(X, Y, N, m, J, s, XSH, YTI, normaliseTrial, scale, bkg);
    lastShift = s;
    ++r.trials;
    // Within 0.1 % of the best: done. Equal merits (0 = 0 included) are a
    // relative change of 0.
    if (eps == B || std::fabs((eps - B) / eps) <= 0.001f) break;
    if (std::isfinite(eps) && eps <= B) {
      B = eps;
      sB = s;
    } else {
      h = -0.9f * h;
      if (++worse > 100) break;
    }
    if (h == 0 || r.trials >= MAXTRIALS) break;
    s = sB + h;
  }

  // The arrays hold the last trial; when that is not the best one, the best
  // one is made again (the same arithmetic gives the same numbers).
  if (lastShift != sB) {
    trial(X, Y, N, m, J, sB, XSH, YTI, normaliseTrial, scale, bkg);
    ++r.trials;
  }
  r.scale = scale;
  r.background0 = bkg;
  r.background = bkg < 0 ? 0.0f : bkg;
  r.shift = sB;
  r.merit = B;
  for (int i = 0; i < m.n; ++i) YFIT[i] = (r.scale * YTI[i] + r.background) * m.ymax;
  return r;
}

void CMPEXP(const AGRID& g, int Nstep, CURVES& c, const EXPDATA& ex, RUNOPTS& o, CompareEcho echo, Protocol& prot) {
  const bool prompt = o.NSPCEX != 0, delayed = o.NSPCEN != 0;
  const bool full = echo != CompareEcho::None;
  const float* X = g.UTM.data();

  if (echo == CompareEcho::Final || (echo == CompareEcho::Pass && prompt))
    prot.ff("NSPC,DIV,NDIV=  ", Nstep, o.DIV, o.NDIV);

  c.AMAXP = c.AFONP0 = c.AFONP = c.AcorS = c.EPSSP = 0;
  if (prompt) {
    compareOne(X, c.YTX.data(), Nstep, promptCurve(ex), o.JFITP, o.DcorrIniP, o, prot, c.XSHX.data(), c.YTXI.data(),
               c.YFITX.data(), c.AMAXP, c.AFONP0, c.AFONP, c.AcorS, c.EPSSP);
    if (full) echoFit(prot, " JFITP,AMAXP,AFONP,EPSSP= ", o.JFITP, c.AMAXP, c.AFONP0, c.EPSSP, " AcorS=", c.AcorS);
  }
  c.AMAXD = c.AFOND0 = c.AFOND = c.AcorSD = c.EPSSD = 0;
  if (delayed) {
    compareOne(X, c.YRELAY.data(), Nstep, delayedCurve(ex), o.JFITD, o.DcorrIniD, o, prot, c.XSHD.data(),
               c.YTDI.data(), c.YFITD.data(), c.AMAXD, c.AFOND0, c.AFOND, c.AcorSD, c.EPSSD);
    if (full) echoFit(prot, " JFITD,AMAXD,AFOND,EPSSD= ", o.JFITD, c.AMAXD, c.AFOND0, c.EPSSD, " AcorSD=", c.AcorSD);
  }
  c.EPSSS = o.FJEPP * c.EPSSP + o.FJEPD * c.EPSSD;

  if (full) {
    prot.empty();
    prot.ff(" koeff: FJEPP,FJEPD=  ", o.FJEPP, o.FJEPD);
    putMerits(prot, c.EPSSP, c.EPSSD, c.EPSSS);
  }
}

void putMerits(Protocol& prot, float EPSSP, float EPSSD, float EPSSS) {
  prot.put(FixedLine().A("   EPSSP,EPSSD,EPSSS = ").F(EPSSP, 15, 8).F(EPSSD, 15, 8).F(EPSSS, 15, 8).view());
}

}  // namespace orv
