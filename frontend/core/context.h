// What a command works on: the view's state, the user and the system.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/core/platform.h"
#include "frontend/core/ui.h"
#include "frontend/core/view.h"

namespace orv::fe {

class LineReader;
struct SettingsEnd;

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

// What the window holds of the settings file or model file `name` of the
// working directory (filemarks.h): all of its values (a reading that took
// every line, or a write the window made), or not, with the line and what
// the reading said there.
void markHeld(Context& c, const std::string& name);
void markUnread(Context& c, const std::string& name, int line, std::string why);
// The mark a reading of `name` leaves: held when it read every line and
// left nothing unread past a refusal (LineReader::leftUnread); else where
// it ended (`end`) or refused.
void markReading(Context& c, const std::string& name, const LineReader& in, const SettingsEnd* end);

// Whether `bytes` may be written over the settings file or model file
// `name` of the working directory: yes when there is no such file, the
// write changes no word of it (only blanks, tabs, or lines added at its
// end), the window holds its values (markHeld), or the user
// has agreed for the command under way (FileMarks::consented). Otherwise the
// user is asked, with the file, why it holds values the window did not read
// (never read in this window, or the line where the last reading stopped,
// with what it said), and the lines the write would change; No, the default,
// keeps the file.
bool mayOverwrite(Context& c, const std::string& name, std::string_view bytes);

// The user's agreement, for as long as the object lives, that the files
// `names` of the working directory be replaced (mayOverwrite asks nothing of
// them): for a command that has asked once for all its files.
class Consent {
 public:
  Consent(Context& c, const std::vector<std::string>& names);
  ~Consent();
  Consent(const Consent&) = delete;
  Consent& operator=(const Consent&) = delete;

 private:
  Context& c_;
  std::vector<std::string> keys_;  // the ones this object added
};

// The mark of the file `name` (nothing: not read in this window), and the
// same put back, for a command that writes a file and then puts the user's
// bytes back (the joint fits).
std::optional<FileMark> fileMark(Context& c, const std::string& name);
void restoreFileMark(Context& c, const std::string& name, const std::optional<FileMark>& mark);

// writeSettingsOrSay for a settings file or the model file, asking first
// (mayOverwrite); false when nothing is written. Written, the window holds
// the file.
bool writeHeldSettingsOrSay(Context& c, const std::string& name, const std::function<std::string()>& make);

// How far a settings file was read.
enum class SettingsRead {
  Missing,  // it cannot be opened (said)
  Ended,    // it ends before a line that is read (said); what was read before is taken
  Whole,    // every line that is read was there
};

// Reads a settings file of the working directory with `read`. A file that
// cannot be opened is said with `missing`. A file that ends before a line
// that is read is said with the message `read` set for that place ("Invalid
// parameters file" unless told otherwise), the file, the line and what was
// expected there; the members read before keep what was read, the others
// their values, and the program goes on. Numbers the reader refused (beyond
// the range of a float) are said in the same message box. The file's mark
// follows the reading (markReading); a missing file is not read.
SettingsRead readSettingsFile(Context& c, const std::string& name, std::string_view missing,
                              const std::function<void(LineReader&)>& read);

// The second line of the message of a file that cannot be read: the file
// `name` of the working directory, as `shown`, is a folder or cannot be
// opened.
std::string notOpenedText(Context& c, const std::string& name, const std::string& shown);

// Says what a reading of `in` met: the end `end` (when given), the numbers
// the reader refused and the decimal commas it met; nothing when there is
// none of them.
void sayReading(Context& c, const LineReader& in, const SettingsEnd* end);

// The text `make` builds for a settings file `name`, or nothing when a value
// in it is not finite (said: no file is written with "inf" or "nan").
std::optional<std::string> finiteText(Context& c, const std::string& name, const std::function<std::string()>& make);

// Writes the settings file `name` of the working directory with the text
// `make` builds, unless a value in it is not finite (finiteText); false when
// nothing is written.
bool writeSettingsOrSay(Context& c, const std::string& name, const std::function<std::string()>& make);

// The message of an engine that cannot be found: `first` (the command's own
// line), then the name EXEC.INP gives it, as `shown` (the name when empty;
// engineShown, execfile.h, adds the line of EXEC.INP), and where it was
// looked for (Platform::engineSearch).
std::string engineNotFoundText(Context& c, const std::string& name, std::string_view first,
                               const std::string& shown = {});

// Makes the working directory the process's current directory (a failure is
// not reported: nothing of the front-end depends on it).
void makeWorkDirCurrent(Context& c);

// The waiting editor run: the file `name` of the working directory in the
// text editor; returns when the editor is closed (at once when no editor can
// be started), with the working directory made current again. The caller
// reads the file back.
void EditFileAndWait(Context& c, const std::string& name);

}  // namespace orv::fe
