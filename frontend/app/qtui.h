// The user interface of the Qt program: the front-end's Ui (ui.h) with real
// dialogs and message boxes.
#pragma once

#include <QString>
#include <filesystem>
#include <functional>
#include <string_view>

#include "frontend/core/ui.h"

class QWidget;

namespace orv::fe::app {

// The program's title: the caption of its windows and message boxes.
inline constexpr const char* kAppTitle = "Orvane";

// A modal message box with an OK button only, captioned with the program's
// title unless a caption is given.
void messageBox(QWidget* parent, std::string_view text, std::string_view caption = {});

// The window a new modal dialog belongs to: the modal dialog on top, else the
// active window (none when the program has no window).
QWidget* dialogParent();

// A file filter of the form " Hi (*.dat)|*.dat|All(*.*)|*.*||" as a Qt
// file-dialog filter: one entry per description and pattern pair, the
// patterns in parentheses after the description ("*.*" is every file).
QString qtFilter(std::string_view filter);

class QtUi : public Ui {
 public:
  // `workDir` gives the working directory, where the File buttons open.
  explicit QtUi(std::function<std::filesystem::path()> workDir);

  bool showDialog(FormSpec& form) override;
  void message(std::string_view text, std::string_view caption = {}) override;
  // Yes and No; No is the default button, Esc and the close box answer No.
  bool ask(std::string_view text) override;
  std::optional<std::filesystem::path> chooseFile(std::string_view filter, const std::filesystem::path& dir) override;
  std::optional<std::filesystem::path> chooseDirectory(const std::filesystem::path& dir) override;
  void invalidate() override {
    if (onInvalidate) onInvalidate();
  }
  void status(std::string_view text) override {
    if (onStatus) onStatus(text);
  }
  // Shows the message, then ends the program with exit status 1.

  // What a repaint request does: the shell repaints the view.
  std::function<void()> onInvalidate;
  // What a status text does: the shell shows it in the status bar.
  std::function<void(std::string_view)> onStatus;

 private:
  std::function<std::filesystem::path()> workDir_;
};

}  // namespace orv::fe::app
