/*
 * Makes the partners of a stepped table cell follow it: CORREL selects them entry by entry and
 * correlatedValue turns each old partner value into the new one. The stepped cell itself is
 * skipped in both loops, since REF already holds its new value. Row and column entries share the
 * same rule and differ only in the direction they walk.
 */
#include "core/correl.h"

namespace orv {

float correlatedValue(int manner, float p, float sp1, float old, float stored) {
  switch (manner) {
    case 1: return old + sp1;
    case 2: return p + sp1;
    // With p = 10, old = 2, sp1 = 0.5 and stored = 2.5, manners 3 and 4 both give 12.5; they
    // differ once stored is not old + sp1.
    case 3: return old != 0.0f ? p * (1.0f + sp1 / old) : p;
    case 4: return old != 0.0f ? p * stored / old : p;
    default: return p;
  }
}

void CORREL(int IFC, const F1<short, MAXCORR>& ICORR, const F1<short, MAXCORR>& IMAN, int in1,
            int ip1, float sp1, float old, const PTABLE& REF, int NNN, int NM, PTABLE& RES,
            Protocol& prot) {
  prot.put(Line()
               .A(" IFC,ICORR,IMAN,in1,ip1,sp1")
               .I(IFC, 5)
               .I(ICORR(1), 5)
               .I(IMAN(1), 5)
               .I(in1, 5)
               .I(ip1, 5)
               .F(sp1, 10, 4));
  if (IFC == 0) return;
  // The cap keeps L inside ICORR and IMAN; a negative IFC runs no entry.
  const int entries = IFC < MAXCORR ? IFC : MAXCORR;
  const float stored = REF(in1, ip1);
  for (int L = 1; L <= entries; ++L) {
    const int link = ICORR(L);
    const int manner = IMAN(L);
    // Manners 1 to 3 still run on a zero step: manner 1 then copies old into the partners, 2 and 3
    // return p.
    if (sp1 == 0.0f && manner >= 4) continue;
    if (link < 0 && -link == in1) {
      prot.put(Line().A(" in1,ICORR(L),IMAN(L)=").I(in1, 5).I(link, 5).I(manner, 5));
      for (int K = 1; K <= NM; ++K) {
        if (K == ip1) continue;
        RES(in1, K) = correlatedValue(manner, REF(in1, K), sp1, old, stored);
        prot.ff("in1,K,YVV(in1,K)=", in1, K, RES(in1, K));
      }
    } else if (link > 0 && link == ip1) {
      prot.put(Line().A(" ip1,ICORR(L),IMAN(L)=").I(ip1, 5).I(link, 5).I(manner, 5));
      for (int K = 1; K <= NNN; ++K) {
        if (K == in1) continue;
        RES(K, ip1) = correlatedValue(manner, REF(K, ip1), sp1, old, stored);
        prot.ff(" K,ip1,YVV(K,ip1)=", K, ip1, RES(K, ip1));
      }
    }
  }
}

}  // namespace orv
