// The text editor in which the user edits the settings files.
//
// The built-in editor keeps a file's bytes: each byte is one Latin-1
// character, and a file saved unchanged is byte-identical. Line ends are kept
// line by line (CRLF or LF; a new line takes the ending most of the file
// has), as are tabs, trailing blanks, a missing final line end and bytes of
// 0x80 and above. Control bytes the text widget cannot hold (NUL, a CR that
// ends no line, ...) are shown as their control pictures (U+2400 + byte) and
// written back as the bytes. A character typed beyond Latin-1 is written in
// UTF-8.
//
// ORVANE_EDITOR, when set, names a GUI editor command instead, one that
// returns when its window closes ("gedit --wait"). It is split into words
// like a command line, without a shell, and the file's full path is appended
// as one argument.
#pragma once

#include <QDialog>
#include <QFont>
#include <QStringList>
#include <filesystem>
#include <vector>

class QPlainTextEdit;

namespace orv::fe::app {

class TextEditor : public QDialog {
  Q_OBJECT
 public:
  // Opens the file; a file that is not there opens empty and Save creates it.
  explicit TextEditor(std::filesystem::path file, QWidget* parent = nullptr);

  // Writes the text back; false, with a message, when the file cannot be
  // written.
  bool save();
  QPlainTextEdit* textEdit() const { return edit_; }
  QWidget* saveButton() const { return save_; }
  QWidget* closeButton() const { return close_; }

  // Esc, Close and the close box: with unsaved changes, asks whether to save
  // them first (Save, Discard, or Cancel, which keeps the editor open).
  void reject() override;

 private:
  std::filesystem::path file_;
  QPlainTextEdit* edit_;
  QWidget* save_;
  QWidget* close_;
  bool crlfByDefault_ = false;
};

// The fixed-pitch font of the editor and the console window.
QFont monospaceFont();

// The file's bytes as the editor shows them, and back.
QString editorText(const QByteArray& bytes, std::vector<bool>* crlf = nullptr);

// The command ORVANE_EDITOR gives for a file, program first; empty when the
// variable is not set or blank.
QStringList externalEditorCommand(const std::filesystem::path& file);

// Opens the file in the editor. With `wait`, returns when the editor is
// closed: the built-in editor is then modal; an external one runs while the
// program's windows take no input but keep painting. An external editor
// that cannot be started returns at once, with a line on the error stream.
void editFile(const std::filesystem::path& file, bool wait, QWidget* parent);

}  // namespace orv::fe::app
