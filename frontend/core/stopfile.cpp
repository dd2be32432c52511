/*
 * Formats, writes and reads back the number in the stop file; a go of 0 is written as " 0 \n".
 */
#include "frontend/core/stopfile.h"

#include "frontend/core/cformat.h"
#include "frontend/core/linereader.h"

namespace orv::fe {

std::string stopFileText(unsigned go) { return cfmt(" %u \n", go); }

bool WriteStopFile(Context& c, unsigned go) { return writeFileOrSay(c, c.file(kStopFile), stopFileText(go)); }

std::optional<int> readStopFile(const std::filesystem::path& p, bool* opened) {
  LineReader in;
  const bool open = in.open(p);
  // Set before the early return, so the caller can tell an unopened file from one without a
  // number.
  if (opened) *opened = open;
  int value = 0;
  if (!open) return std::nullopt;
  try {
    if (in.value(value)) return value;
  } catch (const SettingsEnd&) {
    // an empty file holds no number
  }
  return std::nullopt;
}

}  // namespace orv::fe
