/*
 * The guard asks the view's engine handle afresh on each call, so it lifts once running() gives
 * false.
 */
#include "frontend/core/fitrun.h"

#include "frontend/core/cformat.h"
#include "frontend/core/messages.h"

namespace orv::fe {

bool fitEngineRuns(const COrvaneView& v) { return v.g_fitEngine.running(); }

bool refuseWhileFitting(Context& c) {
  if (!fitEngineRuns(c.view)) return false;
  c.ui.message(cfmt(msg::kFitStillRuns.data(), c.view.g_strFitEngine.c_str()));
  return true;
}

}  // namespace orv::fe
