// The parameter correlations of Varnel: after the stepped cell (in1, ip1)
// moved by sp1 from `old`, the cells the correlation list links to it follow,
// by the manner rule of CORREL (core/correl.h). Unlike CORREL the entries act
// one after the other on the working table itself (an entry sees what the
// entries before it changed), an entry of manner 4 is skipped only while
// sp1 = 0, and the protocol shows no header line but, per applied entry, its
// entry line and a line for every cell of the row (or column), the stepped
// cell included:
//   row entry (ICORR < 0, |ICORR| = in1):    " in1,ICORR(L),IMAN(L)=" and
//                                             " in1,K,YV(in1,K)" for K = 1..NM
//   column entry (ICORR > 0, ICORR = ip1):   " ip1,ICORR(L),IMAN(L)=" and
//                                             " I,ip1,YV(I,ip1)" for I = 1..NNN
#pragma once

#include <functional>

#include "core/records.h"
#include "core/textout.h"
#include "engines/common/options.h"

namespace orv {

void VARNELCORREL(const CALCPARAMS& calc, int NNN, int NM, int in1, int ip1, float sp1, float old, PTABLE& YV,
                  Protocol& prot);

// As StepFit::correlate; empty when the list has no entry.
std::function<void(int, int, float, float, PTABLE&)> varnelCorrelation(const CALCPARAMS& calc, int NNN, int NM,
                                                                       Protocol& prot);

}  // namespace orv
