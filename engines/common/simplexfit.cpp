#include "engines/common/simplexfit.h"

#include "engines/common/fwdmodel.h"

namespace orv {

void simplexFit(RunFrame& fr, PARTAB& tab, const PARSET& par, const MODEL& M, const PartomodVariant& conversion,
                float SIG, double k0, SIMPLEX& s, const CostFunction& cost, const AmoebaVariant& variant,
                const std::string& unmeasured) {
  if (par.ITFIN == 0) return;
  // Every merit would be 0: no step could tell one table from another.
  if (!unmeasured.empty()) {
    if (variant.announces) announceAmoeba(fr.protocol, true);
    sayNothingToFit(fr.protocol, unmeasured);
    return;
  }
  checkStartStack(tab.YVV, M, conversion, SIG, k0);
  AMOEBA(par, tab.YV, tab.YVS, tab.YVV, s, cost, stopFileCheck(fr), variant, fr.protocol);
}

}  // namespace orv
