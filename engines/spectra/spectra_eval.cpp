#include "engines/spectra/spectra_eval.h"

#include <limits>

#include "core/errors.h"
#include "core/nucrefl.h"
#include "core/partomod.h"
#include "core/scalefit.h"
#include "engines/common/fwdmodel.h"
#include "engines/spectra/spectra_compare.h"
#include "engines/spectra/spectra_results.h"

namespace orv {

namespace {

// The reflectivity spectra of angle J on the reflectivity grid: the four
// intensities, the absorption, and the total reflectivities RS and RP.
void spectraAtAngle(SpectraRun& run, SpectraEval& ev, int J) {
  SPECTRA& s = run.spc;
  ev.nonFinite += EnerRef(ev.lines, ev.sub, run.calc.JWAY, run.model.UT(J), s.IMM, s.XXM.data(), s.A1.data(), s.A2.data(),
          s.YTSS.data(), s.YTSP.data(), s.YTPS.data(), s.YTPP.data());
  for (int i = 1; i <= s.IMM; ++i) {
    s.RS(i) = s.YTSS(i) + s.YTSP(i);
    s.RP(i) = s.YTPS(i) + s.YTPP(i);
  }
}

void writeEnerTest(const SpectraRun& run, const char* name) {
  const SPECTRA& s = run.spc;
  WRENERTEST(name, s.IMM, s.XXM.data(), s.YTSS.data(), s.YTSP.data(), s.YTPS.data(), s.YTPP.data());
}

// Which protocol lines accompany the scale and background fit.
enum class FitEcho { None, Final, Step };

// Scale and background of spectrum J over its window, by the fit mode JFIT.
void fitSpectrum(const SpectraRun& run, SpectraEval& ev, int J, FitEcho echo, Protocol& pr) {
  const float JFIT = run.calc.JFIT;
  const FitKind kind = fitKind(JFIT);
  if (kind == FitKind::Log && echo != FitEcho::None) pr.ff("JFIT=0");
  FITSCALE(JFIT, run.exp.YEXPJ.column(J), ev.YTH.data(), run.exp.NPT(J), run.exp.JZ1(J), run.exp.JZ2(J), ev.AMAX(J),
           ev.AFON, ev.EPSS(J));
  if (echo == FitEcho::None) return;
  switch (kind) {
    case FitKind::Simplex:
      pr.put(Line()
                 .A(" ADJUST_Am: JFIT1,JSPC,AMAX(JSPC),AFON,EPSS= ")
                 .I(simplexMode(JFIT), 4)
                 .I(J, 4)
                 .F(ev.AMAX(J), 12, 5)
                 .F(ev.AFON, 12, 5)
                 .F(ev.EPSS(J), 12, 5));
      break;
    case FitKind::Log:
      if (echo == FitEcho::Final)
        pr.ff("Adjust_LOG: JSPC,AMAX(JSPC),EPSS", J, ev.AMAX(J), ev.EPSS(J));
      else
        pr.ff("JFIT,JSPC,AMAX(JSPC),EPSS=", JFIT, J, ev.AMAX(J), ev.EPSS(J));
      break;
    case FitKind::Linear:
      if (echo == FitEcho::Final)
        pr.ff("MEANSQUAREc: JFIT,JSPC,AMAX(JSPC),EPSS", JFIT, J, ev.AMAX(J), ev.EPSS(J));
      else
        pr.put(Line()
                   .A(" MEANSQUAREc: JFIT,JSPC,AMAX(JSPC),AFON,EPSS= ")
                   .F(JFIT, 8, 3)
                   .I(J, 4)
                   .F(ev.AMAX(J), 12, 5)
                   .F(ev.AFON, 12, 5)
                   .F(ev.EPSS(J), 12, 5));
      break;
  }
}

// The fitted spectrum at the measured points: scale times theory plus the
// background (a negative background counts as none).
void applyFit(const SpectraRun& run, SpectraEval& ev, int J) {
  if (ev.AFON < 0) ev.AFON = 0;
  for (int i = 1; i <= run.exp.NPT(J); ++i) ev.YTH(i) = ev.AMAX(J) * ev.YTH(i) + ev.AFON;
}

void writeBuffsp(const SpectraRun& run, const SpectraEval& ev, int J) {
  const SPEXPDATA& e = run.exp;
  WRBUFFSP(J, e.NPT(J), e.XEXPJ.column(J), e.YEXPJ.column(J), e.YMAX(J), ev.YTH.data());
}

void writeBuffspTheory(const SpectraRun& run, const SpectraEval& ev, int J) {
  WRBUFFSP(J, NCONV, run.spc.XCONV.data(), ev.YCONV.data());
}

// The BUFFEN file of angle J: RS and RP, each normalised to 0..1. The
// normalised copies are the file's alone: the comparison convolves RP as
// computed, as the simplex cost does.
void writeBuffen(const SpectraRun& run, SpectraEval& ev, int J) {
  const SPECTRA& s = run.spc;
  for (int i = 1; i <= s.IMM; ++i) {
    ev.RSn(i) = s.RS(i);
    ev.RPn(i) = s.RP(i);
  }
  normalise01(ev.RSn.data(), s.IMM);
  normalise01(ev.RPn.data(), s.IMM);
  WRBUFFEN(J, s.IMM, s.XXM.data(), ev.RSn.data(), ev.RPn.data());
}

void EPSSTotal(Protocol& pr, float EPSSS) {
  pr.put(Line().A("                            EPSSS = ").F(EPSSS, 15, 8));
}

// Angle J of a pass that writes results (the final pass of the simplex
// program, a pass of the stepwise one): the spectra, the BUFFEN file, the
// convolved P spectrum and, with measured spectra, its fit, merit and fitted
// curve. With `files` also the test spectra at the first angle and the BUFFsp
// file; a stepwise pass (JREP >= 0) echoes the merit.
void angleResults(SpectraRun& run, SpectraEval& ev, int J, FitEcho echo, bool files, int JREP, Protocol& pr) {
  spectraAtAngle(run, ev, J);
  if (J == 1 && files) {
    writeEnerTest(run, ENERTEST_FILE);
    WRESPCN(run.spc.IMM, run.spc.XXM.data(), run.spc.A1.data(), run.spc.A2.data());
  }
  writeBuffen(run, ev, J);
  float YEN = 0, YEM = 0;
  convolveSpectrum(run.spc, run.spc.RP.data(), run.calc.GSR, ev.onGrid.data(), ev.YCONV.data(), YEN, YEM, pr);
  if (run.exp.NEXP == 0) {
    writeBuffspTheory(run, ev, J);
    return;
  }
  theoryAtMeasured(run.spc, ev.YCONV.data(), run.exp, J, ev.YTH.data());
  fitSpectrum(run, ev, J, echo, pr);
  ev.EPSSS = addMerit(ev.EPSSS, ev.EPSS(J), run.ang.NSPC, run.calc.WEIGHT(J));
  applyFit(run, ev, J);
  if (JREP >= 0) pr.put(Line().A("              JREP,JSPC,EPSS = ").I(JREP, 5).I(J, 5).F(ev.EPSS(J), 16, 8));
  if (files) writeBuffsp(run, ev, J);
}

// The lines of RESULT.res: with measured spectra the merit of each angle and
// the total of the pass just made; none without.
void putResults(const SpectraRun& run, const SpectraEval& ev, TextOut& result) {
  if (run.exp.NEXP == 0) return;
  for (int J = 1; J <= run.ang.NSPC; ++J) result.putFiniteLine(resultLine(J, run.model.UT(J) * 1000.0, ev.EPSS(J)));
  result.putFiniteLine(resultTotal(ev.EPSSS));
}

}  // namespace

float FUNKAMS(SpectraRun& run, SpectraEval& ev, PTABLE& YVV, Protocol& pr) {
  pr.empty();
  if (!trialStack(YVV, run.model, ev.sub, PARTOMOD_SIMPLEX_SPECTRA, run.calc.SIG, run.iso.k0)) {
    ev.EPSSS = std::numeric_limits<float>::infinity();
    pr.put(TOO_MANY_SUBLAYERS);
    pr.ff("EPSSS in MAIN=", ev.EPSSS);
    return ev.EPSSS;
  }
  prepareLines(run.iso, run.model, run.dist, ev.sub, ev.lines);
  const int NSPC = run.ang.NSPC;
  ev.EPSSS = 0;
  ev.nonFinite = 0;
  for (int J = 1; J <= NSPC; ++J) {
    spectraAtAngle(run, ev, J);
    pr.ff("  EnerRef in MAIN is finished !");
    if (J == 1) writeEnerTest(run, ENERTEST_MAIN_FILE);
    float YEN = 0, YEM = 0;
    convolveSpectrum(run.spc, run.spc.RP.data(), run.calc.GSR, ev.onGrid.data(), ev.YCONV.data(), YEN, YEM, pr);
    pr.ff(" for theor curve in main: YEN_P,YEM_P=", YEN, YEM);
    if (run.exp.NEXP == 0) continue;
    theoryAtMeasured(run.spc, ev.YCONV.data(), run.exp, J, ev.YTH.data());
    fitSpectrum(run, ev, J, FitEcho::None, pr);
    ev.EPSSS = addMerit(ev.EPSSS, ev.EPSS(J), NSPC, run.calc.WEIGHT(J));
  }
  noteNonFinite(ev.nonFinite, run.calc.JWAY, run.notedNonFinite, pr);
  pr.ff("EPSSS in MAIN=", ev.EPSSS);
  return ev.EPSSS;
}

float finalPass(SpectraRun& run, SpectraEval& ev, PTABLE& YVV, Protocol& pr) {
  PARTOMOD(YVV, run.model, 1, 1, run.calc.SIG, PARTOMOD_SIMPLEX_SPECTRA, pr);
  echoModel(run.model, " for fin calculation ", pr, 8);
  LAYSTACK(run.model, ev.sub, run.iso.k0, pr, StackOutput::EchoAndProfiles);
  prepareLines(run.iso, run.model, run.dist, ev.sub, ev.lines);

  TextOut result(RESULT_FILE);
  pr.empty();
  pr.empty();
  pr.empty();
  pr.put("START fin calculations JSPC=1,NSPC ");
  pr.empty();
  pr.empty();
  const int NSPC = run.ang.NSPC;
  const bool measured = run.exp.NEXP != 0;
  ev.EPSSS = 0;
  ev.nonFinite = 0;
  for (int J = 1; J <= NSPC; ++J) {
    pr.empty();
    pr.ff("JSPC,UT(JSPC)=", J, run.model.UT(J));
    angleResults(run, ev, J, FitEcho::Final, true, -1, pr);
  }
  noteNonFinite(ev.nonFinite, run.calc.JWAY, run.notedNonFinite, pr);
  putResults(run, ev, result);
  if (measured) {
    pr.empty();
    EPSSTotal(pr, ev.EPSSS);
  }
  ev.compared = measured;
  result.close();
  return ev.EPSSS;
}

float stepPass(SpectraRun& run, SpectraEval& ev, int JREP, int ip1, int ISGN1, int Jcalc, Protocol& pr) {
  PARTOMOD(run.tab.YV, run.model, ip1, ISGN1, run.calc.SIG, PARTOMOD_STEPWISE_SPECTRA, pr);
  copyInterfaceColumns(run.tab.YV, run.model);
  if (JREP == 0) echoModel(run.model, " for first calculation ", pr, 8);
  // The start model must fit the sublayer limit, and so must every pass that
  // is not followed by a decision; a trial step that grows the stack past it
  // is rejected like a worse one.
  try {
    LAYSTACK(run.model, ev.sub, run.iso.k0, pr, JREP == 0 ? StackOutput::Echo : StackOutput::None);
  } catch (const RunStop&) {
    if (JREP < 3) throw;
    pr.put(TOO_MANY_SUBLAYERS);
    ev.EPSSS = std::numeric_limits<float>::infinity();
    return ev.EPSSS;
  }
  ev.EPSSS = 0;
  ev.nonFinite = 0;
  ev.compared = false;
  const bool files = JREP <= 1;
  TextOut result;
  if (files) result.open(RESULT_FILE);
  if (Jcalc == 0) return ev.EPSSS;

  prepareLines(run.iso, run.model, run.dist, ev.sub, ev.lines);
  const int NSPC = run.ang.NSPC;
  const bool measured = run.exp.NEXP != 0;
  for (int J = 1; J <= NSPC; ++J) {
    if (JREP == 0 && J == 1) {
      pr.empty();
      pr.empty();
      pr.empty();
      pr.put("START  FIT !!!");
      pr.empty();
      pr.empty();
    }
    angleResults(run, ev, J, FitEcho::Step, files, JREP, pr);
  }
  noteNonFinite(ev.nonFinite, run.calc.JWAY, run.notedNonFinite, pr);
  ev.compared = measured;
  if (files) {
    putResults(run, ev, result);
    if (measured) EPSSTotal(pr, ev.EPSSS);
    result.close();
  }
  return ev.EPSSS;
}

void WRRESULT(const SpectraRun& run, const SpectraEval& ev) {
  TextOut result(RESULT_FILE);
  putResults(run, ev, result);
}

}  // namespace orv
