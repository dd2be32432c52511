// Dialogs as data. A FormSpec describes one modal dialog of the front-end:
// its caption, its controls in layout order (rows from top to bottom, each
// row's controls from left to right), the record members the fields are
// bound to, and the text of its OK button. One renderer shows every FormSpec
// (the Qt shell); the tests answer them with a scripted user (Ui, ui.h).
// A field's label stands beside it, at its left, or over it (`above`): a
// label over a field names that field, and the number fields at the same
// place of the rows of number fields below stand under it (a column).
//
// The exchange of the typed texts into the record happens here, without a
// GUI, so every renderer refuses the same entries with the same messages:
// a field that does not hold a number of its member's type, an integer out of
// its range, a text longer than its limit. The exchange is all or nothing:
// with one field refused, no member changes and the dialog stays open. The
// refusal names the field as the user finds it on the screen (fieldName),
// then gives the platform's message.
// Numbers are shown and read in the C conventions; a float is shown as its
// shortest exact text, so opening a dialog and pressing OK changes nothing.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace orv::fe {

enum class Control {
  Static,      // a text
  Group,       // the title of the section that follows, up to the next Group
  Int,         // an edit field bound to an int
  Float,       // an edit field bound to a float
  Text,        // an edit field bound to a string
  Check,       // a check box bound to an int (1 marked, 0 not)
  FileButton,  // a button that picks a file or folder name into the text field `fills`
  Button,      // a button that acts on the record at once (`press`)
};

struct FormItem {
  Control kind = Control::Static;
  int id = 0;          // the control id (0 for texts without one)
  std::string label;   // Static/Group: the text; a field: its label (may be empty); a button: its text
  bool labelAbove = false;  // a field: its label stands over it, not at its left
  std::string name;    // a field: what a refusal calls it, where its label does not tell (fieldName)
  int* intValue = nullptr;
  float* floatValue = nullptr;
  std::string* textValue = nullptr;
  std::optional<int> min, max;  // Int: the accepted range
  int maxChars = 0;             // Text: the longest accepted text, 0 for no limit
  std::string filter;           // FileButton: the file dialog's filter
  int fills = 0;                // FileButton: the id of the text field it fills
  // FileButton: asks the user and gives the text for field `fills`, nothing
  // when the user cancels. The renderer puts the text into the field, whose
  // member takes it at OK like a typed text.
  std::function<std::optional<std::string>()> pick;
  std::function<void()> press;  // Button
};

struct FormRow {
  std::vector<FormItem> items;
};

struct FormSpec {
  int dialogId = 0;
  std::string caption;
  std::vector<FormRow> rows;
  std::string okLabel = "OK";

  // Builders, in layout order: each adds to the last row.
  FormSpec& row();
  FormSpec& text(std::string label);
  FormSpec& group(std::string title);
  FormSpec& integer(int id, int& v, std::string label = {});
  FormSpec& integer(int id, int& v, int min, int max, std::string label = {});
  FormSpec& real(int id, float& v, std::string label = {});
  FormSpec& string(int id, std::string& v, std::string label = {}, int maxChars = 0);
  FormSpec& check(int id, int& v, std::string label = {});
  FormSpec& fileButton(int id, std::string label, std::string filter, int fills,
                       std::function<std::optional<std::string>()> pick = {});
  FormSpec& button(int id, std::string label, std::function<void()> press);
  // Names the last item for the refusals (fieldName).
  FormSpec& named(std::string name);
  // Puts the last item's label over it, centred on it, instead of at its left.
  FormSpec& above();

  // Every item in layout order, and the one with a control id.
  std::vector<const FormItem*> items() const;
  const FormItem* find(int id) const;
  FormItem* find(int id);
};

// The text a field shows for its member's value.
std::string fieldText(const FormItem& item);
// The texts of all fields, by control id.
std::map<int, std::string> fieldTexts(const FormSpec& form);

// What a refusal calls a field: its name if the form gives one, else its
// label, else the nearest text before it in the layout (the text of its row,
// or the title over its rows), blanks at the ends dropped. Where several
// fields of the form come to the same name, each is told apart by its place
// among them, " No.1", " No.2", ... (the dialogs' own way of numbering).
std::string fieldName(const FormSpec& form, int id);

struct ExchangeError {
  int id = 0;           // the field refused
  std::string field;    // its name (fieldName)
  std::string message;  // the platform's message

  // The text of the refusal's message box: the field's name, and the
  // platform's message on the next line.
  std::string text() const { return field + "\n" + message; }
};

// Takes the texts of the fields (by control id; fields left out keep their
// shown text) into the bound members. A refused field changes nothing and
// gives its message: "Please enter an integer.", "Please enter a number.",
// "Please enter an integer between 1 and 80.", "Enter no more than 32
// characters." An integer field takes a whole number only; a float field a
// number in the C conventions (a decimal point, not a comma) within the
// range of a float. A blank field is no number.
std::optional<ExchangeError> exchange(FormSpec& form, const std::map<int, std::string>& texts);

}  // namespace orv::fe
