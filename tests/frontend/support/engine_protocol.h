// What an engine's protocol file tells of its run.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "frontend/core/parlist.h"
#include "support/test_support.h"

namespace orvtest {

// The parameter sets the engine read from NEXT.INP, as it echoed them
// ("in1,ip1,sp1,in2,ip2,f2 = ..."), the end set included.
inline std::vector<orv::fe::ParamSet> echoedSets(const fs::path& protocol) {
  std::vector<orv::fe::ParamSet> sets;
  for (const std::string& line : readLines(protocol)) {
    const std::string head = "in1,ip1,sp1,in2,ip2,f2 = ";
    if (line.rfind(head, 0) != 0) continue;
    std::istringstream in(line.substr(head.size()));
    orv::fe::ParamSet s;
    in >> s.in1 >> s.ip1 >> s.sp1 >> s.in2 >> s.ip2 >> s.f2;
    sets.push_back(s);
  }
  return sets;
}

}  // namespace orvtest
