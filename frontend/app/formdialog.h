// FormDialog: any dialog described as data (FormSpec, form.h), shown as a
// modal Qt dialog.
//
// Layout: the rows from top to bottom, each row's controls from left to
// right, on one grid. A row's leading text (a text, or its first field's
// label) stands in column 0, so the fields line up after it. A row of number
// fields only, none with a label at its left, stands in columns: its k-th
// field in column k, under the k-th field of such rows above; a label over
// its field (FormItem::labelAbove) stands in the grid row above, centred
// over it and so over its column. Any other row flows from column 1 to the
// right: a field's label at its left (or over it), a check box carrying its
// label. A text alone on its row and a group title span the grid; a group
// title is a heading over the rows that follow. The tab order is the order
// of the controls. The one button under the rows is
// the form's OK button (its okLabel); Enter presses it.
//
// OK takes the typed texts into the record through exchange(): all or
// nothing. A refused field shows the exchange's refusal (the field's name,
// then "Please enter a number.") in a message box, gets the focus with its
// text selected, and the dialog stays open. Esc and the close box cancel: the record keeps its
// values, but for what a Button changed at once.
//
// A FileButton asks the user through its `pick` (the commands give one that
// opens the file dialog in the working directory and gives the name without
// its folder), or, without one, opens a file dialog in the working directory
// itself; the text goes into the field it fills, and the record changes only
// on OK. A Button runs its action on the record at once;
// a field whose member the action changed shows the new value, the others
// keep what was typed.
#pragma once

#include <QDialog>
#include <filesystem>
#include <map>
#include <string>

#include "frontend/core/form.h"

class QLineEdit;
class QCheckBox;

namespace orv::fe::app {

class FormDialog : public QDialog {
  Q_OBJECT
 public:
  FormDialog(FormSpec& form, std::filesystem::path workDir, QWidget* parent = nullptr);

  // The widget of a control id: a QLineEdit, QCheckBox or QPushButton.
  QWidget* control(int id) const;
  // The OK button.
  QWidget* okButton() const { return ok_; }

  void accept() override;

 private:
  std::map<int, std::string> typedTexts() const;
  void pickFile(const FormItem& item);
  void press(const FormItem& item);

  FormSpec& form_;
  std::filesystem::path workDir_;
  std::map<int, QWidget*> controls_;
  std::map<int, QLineEdit*> edits_;
  std::map<int, QCheckBox*> checks_;
  QWidget* ok_ = nullptr;
};

}  // namespace orv::fe::app
