#include "engines/xray/xray_eval.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>

#include "core/errors.h"
#include "core/parallel.h"
#include "core/xrefl.h"
#include "engines/common/cmpexp.h"
#include "engines/common/fwdmodel.h"
#include "engines/common/reflfiles.h"

namespace orv {

namespace {

constexpr float INF = std::numeric_limits<float>::infinity();

constexpr const char* RELAY_GRID_FILE = "RELAY_N.res";  // TobrikGr's raw curve
constexpr const char* RELAY_FILE = "RELAY.res";         // TobrikSx's and Tobrik's

// Step 1: the sign rules in T, and the layer values of the model from T.
void signRules(PTABLE& T, MODEL& M, SignRules rules) {
  for (int N = 1; N <= M.NNN; ++N) {
    float& h = T(N, COL_H1A);
    if (h < 0) h = 0;
    float& re = T(N, COL_ELDRE);
    if (re > 0) re = -re;
    float& im = T(N, COL_ELDIM);
    if (im < 0) im = -im;
    if (rules == SignRules::Six)
      for (int col : {COL_ZD1, COL_ZD2, COL_WIDTH}) {
        float& v = T(N, col);
        if (v < 0) v = -v;
      }
    M.H1A(N) = h;
    M.ELDRE(N) = re;
    M.ELDIM(N) = im;
    M.ZD1(N) = T(N, COL_ZD1);
    M.ZD2(N) = T(N, COL_ZD2);
    M.WIDTH(N) = T(N, COL_WIDTH);
  }
}

// The thicknesses in units of 1/k0, as the reflectivity takes them.
void scaleThicknesses(SUBLAYERS& S, double k0) {
  for (int n = 1; n <= S.NNst; ++n) S.HSK(n) = S.HS(n) * k0;
}

// Steps 1 and 2 for a trial; false (with one protocol line) when the stack
// needs more than MAXSUB sublayers.
bool trialStack(XrayRun& run, XrayEval& ev, PTABLE& T, SignRules rules, Protocol& prot) {
  signRules(T, run.model, rules);
  if (!electronicStack(run.model, ev.sub)) {
    prot.put(TOO_MANY_SUBLAYERS);
    return false;
  }
  scaleThicknesses(ev.sub, run.iso.k0);
  return true;
}

// Step 3: R at every calculation angle.
// The angles run on several threads (about 100 ns per sublayer and angle on
// one core); the count comes after the loop.
void rawCurve(XrayRun& run, XrayEval& ev, Protocol& prot) {
  const int n = run.opts.Nstep;
  parallelFor(1, n + 1, 100.0 * std::max(ev.sub.NNst, 1), [&](int lo, int hi) {
    for (int k = lo; k < hi; ++k) ev.R(k) = XREFL(run.grid.UTMR(k), ev.sub);
  });
  int bad = 0;
  for (int k = 1; k <= n; ++k)
    if (!std::isfinite(ev.R(k))) ++bad;
  ev.nonFinite = bad;
  noteNonFinite(bad, 0, run.notedNonFinite, prot, "angles");
}

// Step 4: R averaged, footprint-corrected and, on the grid, normalised.
void prepare(XrayRun& run, XrayEval& ev, TheoryNorm norm, Protocol& prot) {
  RUNOPTS& o = run.opts;
  prepareCurve(run.grid.UTM.data(), ev.R.data(), o.Nstep, o.DIV, o.NDIV, o.ANGBEAM, prot, norm == TheoryNorm::OnGrid);
}

// Step 5: the shift search against the measured curve.
void search(XrayRun& run, XrayEval& ev, TheoryNorm norm) {
  const RUNOPTS& o = run.opts;
  const CurveFit f = searchShift(run.grid.UTM.data(), ev.R.data(), o.Nstep, xrayCurve(run.ex), o.JFITP, o.DcorrIniP,
                                 ev.XSH.data(), ev.YTI.data(), ev.YFIT.data(), norm == TheoryNorm::EachTrial);
  ev.EPSSP = f.merit;
  ev.AMAX = f.scale;
  ev.AFON0 = f.background0;
  ev.AFON = f.background;
  ev.AcorS = f.shift;
}

// One evaluation of a trial table; false when its stack is too deep.
bool trial(XrayRun& run, XrayEval& ev, PTABLE& T, const XrayVariant& v, Protocol& prot) {
  if (!trialStack(run, ev, T, v.signs, prot)) return false;
  rawCurve(run, ev, prot);
  prepare(run, ev, v.norm, prot);
  search(run, ev, v.norm);
  return true;
}

// The layer table as the calculations echo it, and the densities of a full
// model with the orientation of multiplet N beside layer N.
void echoModelLayers(const MODEL& M, const char* title, Protocol& prot) {
  echoLayers(M, title, prot);
  if (M.JMODEL >= 2) return;
  prot.put(DENSITY_TITLE_NK);
  for (int N = 1; N <= M.NNN; ++N) {
    const bool set = N <= MAXMULT;  // the multiplet rows hold eight sets, degrees as read
    prot.put(densityLine(N, M.V.column(N), set ? M.BE(N) : 0.0f, set ? M.GA(N) : 0.0f, set ? M.RAND(N) : 0.0f,
                         set ? M.PLAN(N) : 0.0f, set ? M.WID(N) : 0.0f));
  }
}

// A result file that a pass opens before its curves: created empty when
// missing, left as it is otherwise (what the pass writes replaces it).
void touch(const char* name) {
  std::FILE* f = std::fopen(name, "a");
  if (!f) throw OutputError(std::string("cannot open the file '") + name + "'");
  std::fclose(f);
}

void startLines(Protocol& prot) {
  prot.empty();
  prot.empty();
  prot.empty();
  prot.put("START !!!");
  prot.empty();
  prot.empty();
}

// How a calculation writes its curves.
struct CurveOutput {
  const char* relay;          // the raw curve file
  bool averageWithoutCurve;   // without a measured curve PROMP2.res holds R averaged and footprint-corrected
  TheoryNorm norm;
  bool windowAgain;           // the window lines (and an empty line) once more before the fit
};
const CurveOutput GRID_FINAL{RELAY_GRID_FILE, true, TheoryNorm::OnGrid, false};
const CurveOutput SIMPLEX_FINAL{RELAY_FILE, false, TheoryNorm::EachTrial, true};
const CurveOutput STEP_PASS{RELAY_FILE, false, TheoryNorm::OnGrid, false};

// The curves of a calculation on the finished stack: the raw curve file,
// then PROMP2.res and RESULTI.res as compared, or the computed curve alone.
void curves(XrayRun& run, XrayEval& ev, const CurveOutput& out, Protocol& prot) {
  RUNOPTS& o = run.opts;
  const int Nstep = o.Nstep;
  rawCurve(run, ev, prot);
  {
    TextOut relay(out.relay);
    for (int k = 1; k <= Nstep; ++k) relay.putPoint(Line().F(run.grid.UTM(k), 10, 4).F(ev.R(k), 20, 12));
    relay.close();
  }
  if (!run.measured()) {
    if (out.averageWithoutCurve)
      prepareCurve(run.grid.UTM.data(), ev.R.data(), Nstep, o.DIV, o.NDIV, o.ANGBEAM, prot, false);
    writeComputedCurve(PROMP2_FILE, run.grid.UTM.data(), ev.R.data(), Nstep, false, FIELDS_20_10);
    return;
  }
  prepare(run, ev, out.norm, prot);
  if (out.windowAgain) echoWindow(o, run.ex, prot);
  prot.empty();
  search(run, ev, out.norm);
  prot.put(Line().A("JFITP,AMAX,AFON,EPSSP=").F(o.JFITP, 8, 2).F(ev.AMAX, 15, 8).F(ev.AFON0, 15, 8).F(ev.EPSSP, 15, 8));
  prot.ff(" AcorS=", ev.AcorS);
  const XEXPDATA& ex = run.ex;
  writeComparedCurve(PROMP2_FILE, ev.XSH.data(), ex.YEXP.data(), ex.YEXPMAX, ev.YFIT.data(), ex.JEXP, FIELDS_20_10);
  WRRESULTI(ev.EPSSP, 0, ev.EPSSP);
  ev.compared = true;
}

// A calculation starts with no merit; the merit file is left empty until
// the calculation compares a measured curve, so that no earlier run's merit
// stands for one it does not compute (no measured curve, no final curve).
void clearResults(XrayEval& ev) {
  ev.EPSSP = ev.AMAX = ev.AFON = ev.AFON0 = ev.AcorS = 0;
  ev.compared = false;
  WRRESULTI(NO_MERIT, NO_MERIT, NO_MERIT);
}

}  // namespace

GridMerit gridTrial(XrayRun& run, XrayEval& ev, PTABLE& YVV, Protocol& prot) {
  if (!trial(run, ev, YVV, XRAY_GRID, prot)) return {INF, 0, 0};
  prot.put(FixedLine()
               .A("   JFITP,AMAX,AFON,AcorS,EPSSP = ")
               .F(run.opts.JFITP, 8, 3)
               .F(ev.AMAX, 11, 6)
               .F(ev.AFON0, 11, 6)
               .F(ev.AcorS, 11, 6)
               .F(ev.EPSSP, 11, 6)
               .view());
  return {ev.EPSSP, ev.AMAX, ev.AFON};
}

float FUNKAMX(XrayRun& run, XrayEval& ev, PTABLE& YVV, Protocol& prot) {
  if (!trial(run, ev, YVV, XRAY_FUNKAMX, prot)) return INF;
  prot.put(FixedLine().A(" in MAIN: EPSSPm,AcorS=").G(ev.EPSSP).G(ev.AcorS).view());
  return ev.EPSSP;
}

void checkStartTable(const XrayRun& run, const PTABLE& T, SignRules signs) {
  // Copies: the sign rules write into the table and the model.
  auto t = std::make_unique<PTABLE>(T);
  auto m = std::make_unique<MODEL>(run.model);
  auto s = std::make_unique<SUBLAYERS>();
  signRules(*t, *m, signs);
  if (!electronicStack(*m, *s)) sublayerStop(*s);
}

void finalCalc(RunFrame& fr, XrayRun& run, XrayEval& ev, PTABLE& YV, bool simplexFinal, SignRules signs,
               int curveSwitch) {
  Protocol& prot = fr.protocol;
  MODEL& M = run.model;
  if (simplexFinal) {
    prot.empty();
    prot.ff(" repeat the count with the best parameters !");
    if (run.calc.ITEST != 1) {
      std::fputs("*", stdout);
      std::fflush(stdout);
    }
  }
  signRules(YV, M, signs);
  echoModelLayers(M, simplexFinal ? " for first calculation " : " for final calculation ", prot);
  if (!electronicStack(M, ev.sub)) sublayerStop(ev.sub);
  echoElectronicStack(ev.sub, prot);
  scaleThicknesses(ev.sub, run.iso.k0);
  clearResults(ev);

  if (!simplexFinal) {
    curves(run, ev, GRID_FINAL, prot);
    return;
  }
  touch(RELAY_FILE);
  if (curveSwitch != 0) {
    startLines(prot);
    prot.put(Line().A("  NREF: JREP =").I(0, 5));
    curves(run, ev, SIMPLEX_FINAL, prot);
  }
  prot.put("                        E N D  !!!");
}

PassMerits stepPass(XrayRun& run, XrayEval& ev, const STEPSTATE& st, const PARSET& par, Protocol& prot) {
  MODEL& M = run.model;
  const bool first = st.JREP == 0;
  const bool judged = st.JREP >= 3 && run.calc.ITEST != 1;  // a check pass stands as a result
  signRules(run.tab.YV, M, SignRules::Three);
  if (first) echoModelLayers(M, " for first calculation ", prot);
  if (!electronicStack(M, ev.sub)) {
    if (!judged) sublayerStop(ev.sub);
    prot.put(TOO_MANY_SUBLAYERS);
    return {true, INF, INF, 0};
  }
  if (first) echoElectronicStack(ev.sub, prot);
  scaleThicknesses(ev.sub, run.iso.k0);
  clearResults(ev);
  touch(RELAY_FILE);
  if (par.header == 0) return {false, 0, 0, 0};

  if (first) startLines(prot);
  prot.put(Line().A("  NREF: JREP =").I(st.JREP, 5));
  curves(run, ev, STEP_PASS, prot);
  return {true, ev.EPSSP, ev.EPSSP, 0};
}

void writeXrayProfile(XrayRun& run, XrayEval& ev, Protocol& prot) { stackProfiles(run.model, ev.sub, prot, PROFILES_STANDARD, false); }

std::string xrayMeritCause(const RunFrame& fr, const XrayRun& run, const XrayEval& ev) {
  return fitModeCause("JFITP", run.opts.JFITP, fr.reflName.trimmed(), run.opts.lines.JFITP, ev.nonFinite == 0);
}

}  // namespace orv
