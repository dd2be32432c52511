// One engine at a time in the working directory. An engine started from the
// Fitting menu runs beside the front-end: the stepwise engines read NEXT.INP
// while they run, and every engine writes its result files at its end. While
// it runs, the commands that start an engine or write NEXT.INP, and the
// display commands, ask here first and are refused.
#pragma once

#include "frontend/core/context.h"

namespace orv::fe {

// Whether the engine started last from the Fitting menu still runs.
bool fitEngineRuns(const COrvaneView& v);

// When it runs: says so (naming it) and gives true; the command that asked
// does nothing more.
bool refuseWhileFitting(Context& c);

}  // namespace orv::fe
