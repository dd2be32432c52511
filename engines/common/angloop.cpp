/*
 * Computes the reflectivity curves of one trial table. forwardTrial first builds the sublayer
 * stack in ev.sub; ANGLOOP then prepares the lines and energies once, before the threads start,
 * and the angles share them read-only.
 */
#include "engines/common/angloop.h"

#include <algorithm>

#include "core/errors.h"
#include "core/nucrefl.h"
#include "core/parallel.h"
#include "core/xrefl.h"
#include "engines/common/fwdmodel.h"

namespace orv {

void ANGLOOP(const ISOCONST& iso, const MODEL& M, const DISTRIB& dist, int JWAY, const EGRID& e, const AGRID& g,
             int Nstep, ReflEval& ev) {
  const SUBLAYERS& S = ev.sub;
  CURVES& c = ev.c;
  prepareLines(iso, M, dist, S, ev.lines);
  prepareEnergies(ev.lines, S, e.IMM, e.XXM.data(), ev.energies);
  const NucEnergies& en = ev.energies;
  int bad[MAXANG + 1];
  // The clamp keeps J inside bad, whose slot 0 stays unused; a negative Nstep gives n = 0 and no
  // angle is computed.
  const int n = std::clamp(Nstep, 0, MAXANG);
  // One angle: the stack reduced at every energy, about 100 ns per sublayer
  // and energy on one core, and the prompt reflectivity.
  const double perAngle = 100.0 * std::max(en.IMM, 1) * std::max(S.NNst, 1);
  // Ranges are half open, hence n + 1. With 200 energies and 50 sublayers perAngle is 1,000,000
  // ns.
  parallelFor(1, n + 1, perAngle, [&](int lo, int hi) {
    float workRS[MAXEINT], workRP[MAXEINT];  // the spectra of the angles after the first
    for (int J = lo; J < hi; ++J) {
      float* RS = J == 1 ? c.RS1.data() : workRS;
      float* RP = J == 1 ? c.RP1.data() : workRP;
      NUCAVG avg;
      bad[J] = NUCREFL(en, S, JWAY, g.UTMR(J), e.XXM.data(), RS, RP, avg);
      c.SUMeSs(J) = avg.SUMeSs;
      c.SUMeSp(J) = avg.SUMeSp;
      c.SUMePs(J) = avg.SUMePs;
      c.SUMePp(J) = avg.SUMePp;
      c.RE1(J) = avg.RE1;
      c.YRELAY(J) = avg.SUMePs + avg.SUMePp;
      c.YTX(J) = XREFL(g.UTMR(J), S);
    }
  });
  c.nonFinite = 0;
  for (int J = 1; J <= n; ++J) c.nonFinite += bad[J];
}

bool forwardTrial(PTABLE& YVV, const PartomodVariant& variant, const ReflInputs& in, int Nstep, MODEL& M,
                  ReflEval& ev, int ip1, int ISGN1) {
  // On false, ev.c still holds the curves of the previous evaluation, so the caller has to test
  // the result before using them.
  if (!trialStack(YVV, M, ev.sub, variant, in.calc.SIG, in.iso.k0, ip1, ISGN1)) return false;
  ANGLOOP(in.iso, M, in.dist, in.calc.JWAY, in.egrid, in.agrid, Nstep, ev);
  return true;
}

}  // namespace orv
