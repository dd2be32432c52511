#include "frontend/core/ui.h"

#include <cstdio>
#include <cstdlib>

#include "frontend/core/cformat.h"
#include "frontend/core/linereader.h"
#include "frontend/core/messages.h"

namespace orv::fe {

std::string shortFileText(const SettingsEnd& e) {
  return e.message + "\n" + cfmt(msg::kFileEndsBefore.data(), e.file.c_str(), e.line);
}

void endOnShortFile(Ui& ui, const SettingsEnd& e) {
  ui.fatal(shortFileText(e));
  std::abort();  // a Ui whose fatal returned: never go on with a half-read file
}

void exitFatal(std::string_view text) {
  std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
  std::fflush(stderr);
  std::exit(kFatalExitStatus);
}

}  // namespace orv::fe
