#include "engines/common/angloop.h"

#include "core/errors.h"
#include "core/nucrefl.h"
#include "core/xrefl.h"
#include "engines/common/fwdmodel.h"

namespace orv {

namespace {

// The line preparation of one stack and the spectra of the angles after the
// first: large, so in static storage (the engines have one thread).
NucLines lines;
F1<float, MAXEINT> workRS, workRP;

}  // namespace

void ANGLOOP(const ISOCONST& iso, const MODEL& M, const DISTRIB& dist, const SUBLAYERS& S, int JWAY, const EGRID& e,
             const AGRID& g, int Nstep, CURVES& c) {
  prepareLines(iso, M, dist, S, lines);
  c.nonFinite = 0;
  for (int J = 1; J <= Nstep; ++J) {
    float* RS = J == 1 ? c.RS1.data() : workRS.data();
    float* RP = J == 1 ? c.RP1.data() : workRP.data();
    NUCAVG avg;
    c.nonFinite += NUCREFL(lines, S, JWAY, g.UTMR(J), e.IMM, e.XXM.data(), RS, RP, avg);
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
                  SUBLAYERS& S, CURVES& c, int ip1, int ISGN1) {
  if (!trialStack(YVV, M, S, variant, in.calc.SIG, in.iso.k0, ip1, ISGN1)) return false;
  ANGLOOP(in.iso, M, in.dist, S, in.calc.JWAY, in.egrid, in.agrid, Nstep, c);
  return true;
}

}  // namespace orv
