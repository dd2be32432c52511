// Edits of LIST_PAR.txt as a user makes them in the editor: the value line
// of a cell gets new numbers.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace orvtest {

// The value line of cell (in1, ip1) (the first such line, or the n-th) with
// its fields replaced: field 0 in1, 1 ip1, 2 value, 3 step, 4 in2, 5 ip2, 6 f2.
// Returns the line's number (from 1), 0 when there is none.
inline int editListLine(const fs::path& p, int in1, int ip1, const std::vector<std::pair<int, std::string>>& fields,
                        int nth = 1) {
  std::vector<std::string> lines = readLines(p);
  for (size_t i = 0; i < lines.size(); ++i) {
    std::istringstream in(lines[i]);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    if (words.size() != 7 || words[0] != std::to_string(in1) || words[1] != std::to_string(ip1)) continue;
    if (--nth > 0) continue;
    for (const auto& [k, text] : fields) words[static_cast<size_t>(k)] = text;
    std::string line;
    for (const std::string& w : words) line += " " + w;
    lines[i] = line;
    writeLines(p, lines);
    return static_cast<int>(i + 1);
  }
  return 0;
}

// The step of a cell's value line.
inline int setListStep(const fs::path& p, int in1, int ip1, const std::string& step, int nth = 1) {
  return editListLine(p, in1, ip1, {{3, step}}, nth);
}

}  // namespace orvtest
