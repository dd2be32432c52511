// What a command works on: the view's state, the user and the system.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "frontend/core/platform.h"
#include "frontend/core/ui.h"
#include "frontend/core/view.h"

namespace orv::fe {

class LineReader;

struct Context {
  COrvaneView& view;
  Ui& ui;
  Platform& platform;

  std::filesystem::path file(const std::string& name) const { return view.file(name); }
};

// Creates or replaces a file with the given bytes; false when it cannot be
// written (nothing is left half-written on purpose, but a full disk may).
bool writeFile(const std::filesystem::path& p, std::string_view bytes);

// The same, telling the user when the file cannot be written.
bool writeFileOrSay(Context& c, const std::filesystem::path& p, std::string_view bytes);

// A byte copy of one file of the working directory onto another (replaced;
// a copy onto itself leaves the file as it is); the user is told when it
// fails.
bool copyFileOrSay(Context& c, const std::string& from, const std::string& to);

// The bytes of a file; nothing when it cannot be read.
std::optional<std::string> readFileBytes(const std::filesystem::path& p);

// Whether `bytes` may go into the file `name` of the working directory: yes
// when there is no such file or it holds these bytes already; else the user
// is asked "'NAME' exists. Replace it?" (the name as given), and No keeps it.
bool mayReplace(Context& c, const std::string& name, std::string_view bytes);

// Reads a settings file of the working directory with `read`. False, with
// `missing` said, when it cannot be opened; a file that ends before a line
// that is read ends the program ("Invalid parameters file", or the message
// `read` set for that place).
bool readSettingsFile(Context& c, const std::string& name, std::string_view missing,
                      const std::function<void(LineReader&)>& read);

// The message of an engine that cannot be found: `first` (the command's own
// line), then the name EXEC.INP gives it and where it was looked for
// (Platform::engineSearch).
std::string engineNotFoundText(Context& c, const std::string& name, std::string_view first);

// Makes the working directory the process's current directory (a failure is
// not reported: nothing of the front-end depends on it).
void makeWorkDirCurrent(Context& c);

// The waiting editor run: the file `name` of the working directory in the
// text editor; returns when the editor is closed (at once when no editor can
// be started), with the working directory made current again. The caller
// reads the file back.
void EditFileAndWait(Context& c, const std::string& name);

}  // namespace orv::fe
