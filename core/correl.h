// Parameter correlations of the stepwise fits: after one cell (in1, ip1) of the
// parameter table has been stepped, the correlation list makes other cells
// follow it. Entry L of the list:
//   ICORR(L) < 0: row entry for row -ICORR(L); when the changed cell lies in
//                 that row, the cells (in1, K), K = 1..NM, K != ip1 follow
//                 (the other multiplets of a multiplet row);
//   ICORR(L) > 0: column entry; when ip1 = ICORR(L), the cells (K, ip1),
//                 K = 1..NNN, K != in1 follow (the other layers).
// IMAN(L) is the manner, p the partner's value in the reference table, old
// the changed cell before the step and new its stored value after it:
//   1: old + sp1      2: p + sp1      3: p*(1 + sp1/old)      4: p*new/old
// Any other manner leaves the partner as it is. With old = 0 manners 3 and 4
// have no defined ratio and leave the partner as it is too. With sp1 = 0 the
// entries of manner 4 and above are skipped.
#pragma once

#include "core/farray.h"
#include "core/limits.h"
#include "core/records.h"
#include "core/textout.h"

namespace orv {

// The manner rule: the new value of a partner whose value is p, for the
// cell stepped by sp1 from old to `stored` (manners 1..4 as above; any other
// manner, and manners 3 and 4 with old = 0, give p).
float correlatedValue(int manner, float p, float sp1, float old, float stored);

// Applies the IFC entries of the list. Partner values are computed from REF
// (the table after the step) and written into RES (a copy of REF made by the
// caller, not REF itself), so entries do not see each other's results; when
// two entries set one cell the later one stands. Every call writes the line
// " IFC,ICORR,IMAN,in1,ip1,sp1" to the protocol, every applied entry its
// entry line and one line per partner with the partner's new value.
void CORREL(int IFC, const F1<short, MAXCORR>& ICORR, const F1<short, MAXCORR>& IMAN, int in1,
            int ip1, float sp1, float old, const PTABLE& REF, int NNN, int NM, PTABLE& RES,
            Protocol& prot);

}  // namespace orv
