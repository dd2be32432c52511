/*
 * Drives two fits that lower one joint merit by changing cells of the view's table YV: a stepwise
 * search that varies one parameter set at a time, and a downhill simplex over up to 30 sets at
 * once. Both work through a JointSession, which keeps the user's files, writes YV to the model
 * file, runs the two engines and returns the sum of their merits. A trial goes into YV first and
 * is then calculated, and ended() is checked before its merit is used. YV must hold the best point
 * before finish(), which calculates the final curves from it.
 */
#include "frontend/jointfit/jointfit.h"

#include <climits>
#include <cmath>

#include "frontend/core/cformat.h"
#include "frontend/jointfit/jointsession.h"
#include "frontend/jointfit/jointsimplex.h"
#include "frontend/runs/display.h"

namespace orv::fe {

namespace {

double d(float v) { return static_cast<double>(v); }
unsigned u(int v) { return static_cast<unsigned>(v); }

// The simplex reads at most this many sets.
constexpr int kSimplexSets = 30;

// A trial of the simplex ended the fit on an error.
struct SimplexEnded {};

std::string merit(float m, bool known) {
  // A failed calculation is passed on as an infinite merit, so infinity is shown as a word and not
  // as a number.
  if (!known) return "-";
  return std::isinf(m) ? std::string("failed") : cfmt("%f", d(m));
}

}  // namespace

std::string jointProgressText(const JointProgress& p) {
  std::string where;
  if (!p.simplex)
    where = p.set == 0 ? "Joint_FIT, first calculation" : cfmt("Joint_FIT, set %d, trial %d", p.set, p.trial);
  else if (p.set == 0)
    where = cfmt("AMOEBA JOINT fit, start vertex %d", p.trial);
  else
    where = cfmt("AMOEBA JOINT fit, iteration %d, calculation %d", p.set, p.trial);
  // Before a calculation the merits are those of the one before it.
  const bool known = p.done || p.calculations > 1;
  return where + "\n" + "epsn " + merit(p.epsn, known) + "   epsni " + merit(p.epsni, known) + "   best " +
         merit(p.best, known);
}

void OnJointFit(Context& c, const JointProgressHook& progress) {
  COrvaneView& v = c.view;
  JointSession s(c, false, progress);
  if (!s.start(INT_MAX)) return;
  JointLog& log = s.log();

  // The first calculation takes the model file as it stands.
  const JointTrial first = s.calculate(false, 0, 0);
  if (s.ended()) return;
  float best = first.merit;
  s.setBest(best);
  log.write(cfmt(" initial epsn,epsni,epssn: %f%f %f\n", d(first.epsn), d(first.epsni), d(best)));
  // From here on YVS is the best table and YV the working copy that each trial overwrites.
  v.YVS = v.YV;

  const CCompParamsDlg& cp = v.m_dlgCompParams;
  const int NNN = v.m_dlgGeneralDescr.NNN;
  const int NM = v.m_dlgGeneralDescr.NM;
  // Declared outside both loops, so that a 0 read among the trials can also end the loop over the
  // sets.
  unsigned stop = 1;
  int setNo = 0;
  for (const JointSet& js : s.sets()) {
    ++setNo;
    log.write(cfmt(" in1,ip1,YVS[in1][ip1]= %u %u %f\n", u(js.in1), u(js.ip1), d(cell(v.YVS, js.in1, js.ip1))));
    float step = js.sp1;
    for (int t = 0; t < cp.ISTOP; ++t) {
      // The main and tied cells are computed from YVS, not from the last trial, so a rejected step
      // does not add up with the next one.
      setStepTrial(v.YV, v.YVS, js, step, NNN);
      log.write(cfmt(" in1,ip1,YVS[in1][ip1],step1,YV[in1][ip1]= %u %u %f  %f  %f\n", u(js.in1), u(js.ip1),
                     d(cell(v.YVS, js.in1, js.ip1)), d(step), d(cell(v.YV, js.in1, js.ip1))));
      // Must follow setStepTrial, because the correlations start from the main cell's new value in
      // YV.
      log.write(correlate(v.YV, v.YVS, js, step, cp, NNN, NM));
      const JointTrial trial = s.calculate(true, setNo, t);
      if (s.ended()) {
        // The session has already put the files back and finish() is not reached, so the
        // unfinished trial is dropped here.
        v.YV = v.YVS;
        return;
      }
      const float m = trial.merit;
      log.write(cfmt("   %u %u %u %u  %f  %f  %f  %f  %f   %f   %f   %f  %u \n", u(js.in1), u(js.ip1), u(js.in2),
                     u(js.ip2), d(step), d(js.f2), d(cell(v.YV, js.in1, js.ip1)), d(cell(v.YV, js.in2, js.ip2)),
                     d(trial.epsn), d(trial.epsni), d(best), d(m), u(t)));
      // A change too small to matter ends the set, from the second trial on,
      // without taking the trial.
      if (t != 0 && best != 0 && std::fabs(d(m - best)) / d(best) < d(cp.EPFIN)) break;
      if (m > best) {
        // Turning back with a shorter step closes in on the minimum: while trials get worse, a
        // step of 1.0 becomes -0.7, then 0.49, then -0.343. After a better trial or a tie the step
        // is kept.
        step = static_cast<float>(d(step) * -0.7);
      } else if (m < best) {
        v.YVS = v.YV;
        best = m;
        s.setBest(best);
      }
      // Read after the trial was judged, so a stop does not lose an improvement just found.
      stop = s.readStop();
      if (stop == 0) {
        log.write(cfmt("end jf STOP: IFFF= %u \n", stop));
        break;
      }
      if (stop == 2) OnGrSpc(c);
    }
    // Drops a last trial that was not taken, so that the next set, or finish(), starts from the
    // best table.
    v.YV = v.YVS;
    if (stop == 0) {
      log.write(cfmt("  IFFF= %u \n", stop));
      break;
    }
  }
  s.finish();
}

void OnAmoebaJointFit(Context& c, const JointProgressHook& progress) {
  COrvaneView& v = c.view;
  JointSession s(c, true, progress);
  if (!s.start(kSimplexSets)) return;
  JointLog& log = s.log();
  const std::vector<JointSet>& sets = s.sets();
  const size_t ITFIN = sets.size();
  log.write(" PARAMETER SET \n");
  log.write(cfmt(" ITFIN= %u \n", u(static_cast<int>(ITFIN))));
  // Every start vertex is an offset from these values, while YV is overwritten by each vertex in
  // turn.
  const ParamTable base = v.YV;

  // A point of the simplex into the table: each set's cell and its tied cell.
  auto put = [&v](const JointSet& js, float value) {
    cell(v.YV, js.in1, js.ip1) = value;
    if (js.in2 != 0) cell(v.YV, js.in2, js.ip2) = value;
  };

  SimplexRun run;
  // ITFIN sets need ITFIN + 1 vertices of ITFIN values. ITF and J count from 1 and the vectors
  // from 0, hence the - 1 at each access.
  run.P.assign(ITFIN + 1, SimplexRun::Point(ITFIN, 0.0));
  run.Y.assign(ITFIN + 1, 0.0f);
  float best = 0;
  for (size_t ITF = 1; ITF <= ITFIN + 1; ++ITF) {
    log.write(cfmt(" realization ITF = %u \n", u(static_cast<int>(ITF))));
    for (size_t J = 1; J <= ITFIN; ++J) {
      const JointSet& js = sets[J - 1];
      log.write(cfmt(" parameter No = %u \n", u(static_cast<int>(J))));
      // With two sets at 10 and 5 and steps 1 and 0.5, the vertices are (10, 5), (11, 5) and (10,
      // 5.5).
      const bool stepped = J == ITF - 1;
      const float value = cell(base, js.in1, js.ip1) + (stepped ? js.sp1 : 0.0f);
      put(js, value);
      log.write(cfmt(stepped ? " in1(J),ip1(J),YV =  %u  %u  %f \n" : " in1(J),ip1(J),YV = %u %u  %f \n", u(js.in1),
                     u(js.ip1), d(value)));
      run.P[ITF - 1][J - 1] = value;
    }
    const JointTrial t = s.calculate(true, 0, static_cast<int>(ITF));
    if (s.ended()) {
      v.YV = base;
      return;
    }
    run.Y[ITF - 1] = t.merit;
    if (ITF == 1 || t.merit < best) best = t.merit;
    s.setBest(best);
    log.write(cfmt(" ITF,Yfmin[ITF] = %u %f \n", u(static_cast<int>(ITF)), d(t.merit)));
  }

  // A point of an iteration: every cell written is logged (a tied cell
  // too); the best point at the end: one line per set.
  auto putPoint = [&](const SimplexRun::Point& p, bool last) {
    for (size_t J = 1; J <= ITFIN; ++J) {
      const float value = static_cast<float>(p[J - 1]);
      put(sets[J - 1], value);
      const unsigned j = u(static_cast<int>(J));
      if (last) {
        log.write(cfmt(" best parameters  %u   %f  \n", j, d(value)));
        continue;
      }
      const int written = sets[J - 1].in2 != 0 ? 2 : 1;
      for (int w = 0; w < written; ++w) log.write(cfmt(" next parameter set  %u   %f  \n", j, d(value)));
    }
  };
  int iteration = -1, calculation = 0;
  SimplexHooks hooks;
  hooks.cost = [&](const SimplexRun::Point& p) {
    putPoint(p, false);
    // The calculation number starts again at 1 when the simplex enters a new iteration; the
    // initial -1 matches no iteration count, so the first call resets it too.
    if (run.iterations != iteration) {
      iteration = run.iterations;
      calculation = 0;
    }
    const JointTrial t = s.calculate(true, run.iterations, ++calculation);
    // The hook can only return a merit, so an exception is what leaves jointAmoeba from inside a
    // calculation.
    if (s.ended()) throw SimplexEnded{};
    if (t.merit < best) best = t.merit;
    s.setBest(best);
    return t.merit;
  };
  hooks.stop = [&s] { return s.readStop(); };
  hooks.log = [&log](const std::string& text) { log.write(text); };
  try {
    jointAmoeba(run, hooks);
  } catch (const SimplexEnded&) {
    // The best vertex so far stays in the tables; the files are back.
    v.YV = base;
    // Finds the vertex with the lowest merit; among equal ones the first is kept.
    size_t b = 0;
    for (size_t I = 1; I < run.Y.size(); ++I)
      if (run.Y[I] < run.Y[b]) b = I;
    for (size_t J = 1; J <= ITFIN; ++J) put(sets[J - 1], static_cast<float>(run.P[b][J - 1]));
    return;
  }

  log.write(cfmt(" best ! Yfmin[ILO]  %f   \n", d(run.YBEST)));
  // Writes the best point into YV as well as the log, which finish() relies on.
  putPoint(run.best, true);
  log.write(cfmt("ITFR amoeba= %u \n", u(run.iterations)));
  s.finish(run.atLimit);
}

}  // namespace orv::fe
