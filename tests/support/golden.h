// Golden files: a result file compared with its stored copy under tests/data.
//
// The stored copies are made by the programs themselves. After a change that
// is meant to change a result, run the tests once with ORVANE_UPDATE_GOLDEN=1
// in the environment: each comparison then writes the result over its stored
// copy instead of comparing (and passes); review the difference with git
// before committing it. Without the variable a missing stored copy fails.
#pragma once

#include <filesystem>

namespace orvtest {

// How a result must match its copy.
enum class Golden {
  Exact,      // byte for byte
  LastDigit,  // the same lines, each of the same length with its fields ending
              // at the same columns; text equal, numbers equal to one unit of
              // their last printed decimal (the rounding of a last digit)
  Protocol,   // byte for byte, but for the value of the closing time report
              // (" Time of calculations  =", which differs from run to run)
};

// True when ORVANE_UPDATE_GOLDEN=1: the comparisons write the stored copies.
bool updatingGolden();

// Compares `made` with `stored` as `how` says (a gtest failure per differing
// line, at most five), or writes `stored` from `made` when updating.
void expectGolden(const std::filesystem::path& made, const std::filesystem::path& stored,
                  Golden how = Golden::Exact);

}  // namespace orvtest
