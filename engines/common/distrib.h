// The hyperfine-field distribution shared by all multiplets of a run: a
// Gaussian or a Lorentzian on 2*JAV1+1 points, or the table of DISTR.inf.
#pragma once

#include "core/records.h"
#include "core/textout.h"
#include "engines/common/options.h"

namespace orv {

inline constexpr const char* DISTR_FILE = "DISTR.inf";

// Builds the distribution from JAV1, SD and IDIST of the calculation options,
// echoed in the manner of `program` (its title line and its closing line with
// the half-range SWD).
// The run ends with an InputError naming the calculation option file when
// JAV1 is outside 0..MAXJAV1, when IDIST is outside 0..3, or when a
// distribution (IDIST 1..3) is asked for on a single point (JAV1 = 0), whose
// point spacing SWD/JAV1 would be undefined. With IDIST = 0 no weights exist:
// P stays zero and only SWD is echoed.
void MKDISTR(const CALCPARAMS& calc, const FileName& FILINP, Protocol& pr, Program program, DISTRIB& dist);

}  // namespace orv
