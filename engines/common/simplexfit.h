// The fit of a simplex program, as every one of them runs it around AMOEBA.
#pragma once

#include <string>

#include "core/partomod.h"
#include "core/records.h"
#include "engines/common/amoeba.h"
#include "engines/common/run_frame.h"

namespace orv {

// Nothing without a listed cell. A run without measured data, `unmeasured`
// naming them (not empty), has nothing to compare: sayNothingToFit (after
// " start AMOEBA !" when the variant announces the fit), and no simplex;
// tab.YVV stays the table as read. Otherwise the model of the start table YVV
// must fit the sublayer limit (a start model that cannot be computed at all
// ends the run, RunStop), and AMOEBA fits the listed cells of tab.YV with
// `cost`, every trial starting from the start table tab.YVS, asking the stop
// file of the run frame after every iteration, in the manner of `variant`;
// the best point ends in tab.YVV. `conversion`, SIG and k0 are those of the
// program's cost.
void simplexFit(RunFrame& fr, PARTAB& tab, const PARSET& par, const MODEL& M, const PartomodVariant& conversion,
                float SIG, double k0, SIMPLEX& s, const CostFunction& cost, const AmoebaVariant& variant,
                const std::string& unmeasured);

}  // namespace orv
