#include "engines/common/angloop.h"

#include "core/errors.h"
#include "core/nucrefl.h"
#include "core/xrefl.h"
#include "engines/common/fwdmodel.h"

namespace orv {

void ANGLOOP(const ISOCONST& iso, const MODEL& M, const DISTRIB& dist, int JWAY, const EGRID& e, const AGRID& g,
             int Nstep, ReflEval& ev) {
  const SUBLAYERS& S = ev.sub;
  CURVES& c = ev.c;
  prepareLines(iso, M, dist, S, ev.lines);
  c.nonFinite = 0;
  for (int J = 1; J <= Nstep; ++J) {
    float* RS = J == 1 ? c.RS1.data() : ev.workRS.data();
    float* RP = J == 1 ? c.RP1.data() : ev.workRP.data();
    NUCAVG avg;
    c.nonFinite += NUCREFL(ev.lines, S, JWAY, g.UTMR(J), e.IMM, e.XXM.data(), RS, RP, avg);
    c.SUMeSs(J) = avg.SUMeSs;
    c.SUMeSp(J) = avg.SUMeSp;
    c.SUMePs(J) = avg.SUMePs;
    c.SUMePp(J) = avg.SUMePp;
    c.RE1(J) = avg.RE1;
    c.YRELAY(J) = avg.SUMePs + avg.SUMePp;
    c.YTX(J) = XREFL(g.UTMR(J), S);
  }
}

bool forwardTrial(PTABLE& YVV, const PartomodVariant& variant, const ReflInputs& in, int Nstep, MODEL& M,
                  ReflEval& ev, int ip1, int ISGN1) {
  if (!trialStack(YVV, M, ev.sub, variant, in.calc.SIG, in.iso.k0, ip1, ISGN1)) return false;
  ANGLOOP(in.iso, M, in.dist, in.calc.JWAY, in.egrid, in.agrid, Nstep, ev);
  return true;
}

}  // namespace orv
