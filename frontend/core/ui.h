// The user interface as the front-end's logic sees it. Every command talks
// to the user through this interface only, so the logic runs without a
// display: the Qt shell implements it with real dialogs, the tests with a
// scripted user (tests/frontend/support).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "frontend/core/form.h"

namespace orv::fe {

class Ui {
 public:
  virtual ~Ui() = default;

  // Shows the dialog modally; true when it was closed with OK, after its
  // fields were exchanged into the record (form.h). Closed any other way, the
  // record is as it was, but for what its buttons changed at once.
  virtual bool showDialog(FormSpec& form) = 0;

  // A modal message box with an OK button. The caption is the program's
  // title unless one is given.
  virtual void message(std::string_view text, std::string_view caption = {}) = 0;

  // A modal question with the buttons Yes and No, under the program's title;
  // true for Yes. Closed any other way, the answer is No.
  virtual bool ask(std::string_view text) = 0;

  // An open-file dialog with a filter such as " Hi (*.dat)|*.dat|All(*.*)|*.*||",
  // starting in `dir`; the chosen file, or nothing when cancelled.
  virtual std::optional<std::filesystem::path> chooseFile(std::string_view filter,
                                                          const std::filesystem::path& dir) = 0;
  // A directory chooser starting in `dir`.
  virtual std::optional<std::filesystem::path> chooseDirectory(const std::filesystem::path& dir) = 0;

  // The text of the status bar's message pane; empty: the idle text.
  virtual void status(std::string_view text) { (void)text; }

  // Marks the view for a repaint (erase and repaint), as after a command
  // that changes what the graph shows. The shell repaints when it next can.
  virtual void invalidate() {}
};

}  // namespace orv::fe
