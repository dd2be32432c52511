#include "frontend/core/stopfile.h"

#include "frontend/core/cformat.h"

namespace orv::fe {

std::string stopFileText(unsigned go) { return cfmt(" %u \n", go); }

bool WriteStopFile(Context& c, unsigned go) { return writeFileOrSay(c, c.file(kStopFile), stopFileText(go)); }

}  // namespace orv::fe
