// STOP.INP: the one channel from the front-end to a running fit. One line,
// the stop value with a blank before and after it (" %u \n"). An engine reads
// the first value at its fixed points: 0 ends the fit, which finishes with the
// best parameters found so far; any other value lets it go on. A 0 stays in
// force until the file is written again, so the commands that prepare a new
// run write 1, and so does every engine start (the calculate commands, the
// Fitting-menu starts, the start of a joint fit).
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "frontend/core/context.h"

namespace orv::fe {

inline constexpr const char* kStopFile = "STOP.INP";

std::string stopFileText(unsigned go);

// Creates or replaces STOP.INP in the working directory; says when it cannot
// be written.
bool WriteStopFile(Context& c, unsigned go);

// The value of STOP.INP as the engines read it (its first number); nothing
// when the file is missing or holds no number. `opened` tells which.
std::optional<int> readStopFile(const std::filesystem::path& p, bool* opened = nullptr);

}  // namespace orv::fe
