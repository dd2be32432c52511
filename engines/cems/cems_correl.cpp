/*
 * Carries a step of one table cell over to its row or column as the correlation list directs,
 * changing the table in place, and wraps this as a callback with the run's settings bound.
 */
#include "engines/cems/cems_correl.h"

#include "core/correl.h"

namespace orv {

void VARNELCORREL(const CALCPARAMS& calc, int NNN, int NM, int in1, int ip1, float sp1, float old, PTABLE& YV,
                  Protocol& prot) {
  const float stored = YV(in1, ip1);
  const int entries = calc.IFC < MAXCORR ? calc.IFC : MAXCORR;
  for (int L = 1; L <= entries; ++L) {
    const int link = calc.ICORR(L);
    const int manner = calc.IMAN(L);
    if (manner == 4 && sp1 == 0.0f) continue;
    // The sign picks the direction: link -3 acts on row 3 when in1 = 3, link 3 on column 3 when
    // ip1 = 3, and 0 matches neither.
    if (link < 0 && -link == in1) {
      prot.put(Line().A(" in1,ICORR(L),IMAN(L)=").I(in1, 5).I(link, 5).I(manner, 5));
      for (int K = 1; K <= NM; ++K) {
        // Skipping the stepped cell keeps `stored` equal to it for later entries.
        if (K != ip1) YV(in1, K) = correlatedValue(manner, YV(in1, K), sp1, old, stored);
        prot.put(Line().A(" in1,K,YV(in1,K)").I(in1, 4).I(K, 4).F(YV(in1, K), 12, 5));
      }
    } else if (link > 0 && link == ip1) {
      prot.put(Line().A(" ip1,ICORR(L),IMAN(L)=").I(ip1, 5).I(link, 5).I(manner, 5));
      for (int I = 1; I <= NNN; ++I) {
        if (I != in1) YV(I, ip1) = correlatedValue(manner, YV(I, ip1), sp1, old, stored);
        prot.put(Line().A(" I,ip1,YV(I,ip1)").I(I, 4).I(ip1, 4).F(YV(I, ip1), 12, 5));
      }
    }
  }
}

std::function<void(int, int, float, float, PTABLE&)> varnelCorrelation(const CALCPARAMS& calc, int NNN, int NM,
                                                                       Protocol& prot) {
  if (calc.IFC == 0) return {};
  // calc and prot are captured by reference, so both must outlive the returned function; NNN and
  // NM are copied.
  return [&calc, NNN, NM, &prot](int in1, int ip1, float sp1, float old, PTABLE& YV) {
    VARNELCORREL(calc, NNN, NM, in1, ip1, sp1, old, YV, prot);
  };
}

}  // namespace orv
