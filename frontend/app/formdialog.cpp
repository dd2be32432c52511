#include "frontend/app/formdialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "frontend/app/qtui.h"

namespace orv::fe::app {

namespace {

QString qs(const std::string& s) { return QString::fromStdString(s); }

// Edits wide enough for a number, and for a file name.
constexpr int kNumberChars = 8;
constexpr int kTextChars = 28;

bool isNumberField(const FormItem& i) { return i.kind == Control::Int || i.kind == Control::Float; }

// A field whose label stands at its left.
bool labelBeside(const FormItem& i) {
  return (isNumberField(i) || i.kind == Control::Text) && !i.label.empty() && !i.labelAbove;
}

// How a row is laid out: its leading text (a text, or the label of its first
// field when it stands beside it) in column 0; the rest either in columns,
// when it is number fields only, none with a label at its left (the k-th in
// column k), or flowing from column 1 to the right edge.
struct RowShape {
  bool leads = false;    // the first item's text or label stands in column 0
  bool columns = false;  // the rest stands in columns 1, 2, ...
  size_t count = 0;      // the items of the rest
};

RowShape shapeOf(const FormRow& row) {
  RowShape s;
  if (row.items.empty()) return s;
  const FormItem& first = row.items.front();
  s.leads = first.kind == Control::Static || labelBeside(first);
  const size_t from = first.kind == Control::Static ? 1 : 0;
  s.count = row.items.size() - from;
  s.columns = s.count > 0;
  for (size_t i = from; i < row.items.size(); ++i) {
    const FormItem& item = row.items[i];
    const bool ownLabelInColumn0 = i == 0 && s.leads;
    if (!isNumberField(item) || (labelBeside(item) && !ownLabelInColumn0)) s.columns = false;
  }
  return s;
}

}  // namespace

FormDialog::FormDialog(FormSpec& form, std::filesystem::path workDir, QWidget* parent)
    : QDialog(parent), form_(form), workDir_(std::move(workDir)) {
  setWindowTitle(qs(form.caption));
  setModal(true);
  auto* top = new QVBoxLayout(this);
  // Column 0 holds the rows' leading texts, so the fields line up after them;
  // the columns after it the number fields of rows of number fields, so a
  // label over a field stands over the fields of its column; the last one
  // takes the room left.
  auto* grid = new QGridLayout;
  top->addLayout(grid);
  size_t columns = 0;
  for (const FormRow& row : form.rows) {
    const RowShape shape = shapeOf(row);
    if (shape.columns) columns = std::max(columns, shape.count);
  }
  const int lastColumn = static_cast<int>(columns) + 1;
  grid->setColumnStretch(lastColumn, 1);
  int gridRow = 0;
  const int charWidth = fontMetrics().horizontalAdvance(QLatin1Char('0'));

  auto newLabel = [this](const std::string& text) { return new QLabel(qs(text), this); };
  // A field's edit, known by its id.
  auto newEdit = [&](const FormItem& item) {
    auto* edit = new QLineEdit(qs(fieldText(item)), this);
    if (item.kind == Control::Text) {
      edit->setMinimumWidth(kTextChars * charWidth);
    } else {
      edit->setFixedWidth(kNumberChars * charWidth);
    }
    edits_[item.id] = edit;
    controls_[item.id] = edit;
    return edit;
  };
  // A label over its field, centred on it.
  auto newLabelAbove = [&](const FormItem& item, QWidget* field) {
    QLabel* label = newLabel(item.label);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    label->setBuddy(field);
    return label;
  };

  for (const FormRow& row : form.rows) {
    if (row.items.empty()) continue;
    const FormItem& first = row.items.front();
    if (first.kind == Control::Group) {
      // A section title: a heading of its own row over the rows that follow.
      auto* title = newLabel(first.label);
      QFont bold = title->font();
      bold.setBold(true);
      title->setFont(bold);
      grid->addWidget(title, gridRow++, 0, 1, -1);
      continue;
    }
    if (row.items.size() == 1 && first.kind == Control::Static) {
      // A text alone on its row spans it, leaving the columns to the fields.
      grid->addWidget(newLabel(first.label), gridRow++, 0, 1, -1);
      continue;
    }
    const RowShape shape = shapeOf(row);
    const bool labelsAbove =
        std::any_of(row.items.begin(), row.items.end(), [](const FormItem& i) { return i.labelAbove; });
    const int labelRow = gridRow;
    const int fieldRow = shape.columns && labelsAbove ? gridRow + 1 : gridRow;
    QLabel* lead = shape.leads ? newLabel(first.label) : nullptr;
    if (lead) grid->addWidget(lead, fieldRow, 0);
    const size_t from = first.kind == Control::Static ? 1 : 0;

    if (shape.columns) {
      for (size_t k = 0; k < shape.count; ++k) {
        const FormItem& item = row.items[from + k];
        const int column = static_cast<int>(k) + 1;
        QLineEdit* edit = newEdit(item);
        if (lead && k == 0 && from == 0) lead->setBuddy(edit);
        if (item.labelAbove && !item.label.empty())
          grid->addWidget(newLabelAbove(item, edit), labelRow, column, Qt::AlignHCenter | Qt::AlignBottom);
        grid->addWidget(edit, fieldRow, column, Qt::AlignHCenter);
      }
      gridRow = fieldRow + 1;
      continue;
    }

    // The rest of the row from left to right: a field with its label at its
    // left, or over it.
    auto* rest = new QHBoxLayout;
    grid->addLayout(rest, fieldRow, 1, 1, -1);
    for (size_t i = from; i < row.items.size(); ++i) {
      const FormItem& item = row.items[i];
      switch (item.kind) {
        case Control::Group:
        case Control::Static:
          rest->addWidget(newLabel(item.label));
          break;
        case Control::Int:
        case Control::Float:
        case Control::Text: {
          const bool ownLead = i == 0 && lead;
          QLabel* beside = !ownLead && labelBeside(item) ? newLabel(item.label) : nullptr;
          if (beside) rest->addWidget(beside);
          QLineEdit* edit = newEdit(item);
          if (ownLead) lead->setBuddy(edit);
          if (beside) beside->setBuddy(edit);
          if (item.labelAbove && !item.label.empty()) {
            auto* stack = new QVBoxLayout;
            stack->addWidget(newLabelAbove(item, edit), 0, Qt::AlignHCenter);
            stack->addWidget(edit, 0, Qt::AlignHCenter);
            rest->addLayout(stack);
          } else {
            rest->addWidget(edit);
          }
          break;
        }
        case Control::Check: {
          auto* box = new QCheckBox(qs(item.label), this);
          box->setChecked(*item.intValue != 0);
          rest->addWidget(box);
          checks_[item.id] = box;
          controls_[item.id] = box;
          break;
        }
        case Control::FileButton:
        case Control::Button: {
          auto* button = new QPushButton(qs(item.label), this);
          button->setAutoDefault(false);
          const FormItem* it = &item;
          if (item.kind == Control::FileButton) {
            connect(button, &QPushButton::clicked, this, [this, it] { pickFile(*it); });
          } else {
            connect(button, &QPushButton::clicked, this, [this, it] { press(*it); });
          }
          rest->addWidget(button);
          if (item.id != 0) controls_[item.id] = button;
          break;
        }
      }
    }
    rest->addStretch(1);
    gridRow = fieldRow + 1;
  }

  auto* buttons = new QDialogButtonBox(this);
  auto* ok = buttons->addButton(qs(form.okLabel), QDialogButtonBox::AcceptRole);
  ok->setDefault(true);
  ok_ = ok;
  connect(buttons, &QDialogButtonBox::accepted, this, &FormDialog::accept);
  top->addWidget(buttons);
}

QWidget* FormDialog::control(int id) const {
  const auto it = controls_.find(id);
  return it == controls_.end() ? nullptr : it->second;
}

std::map<int, std::string> FormDialog::typedTexts() const {
  std::map<int, std::string> texts;
  for (const auto& [id, edit] : edits_) texts[id] = edit->text().toStdString();
  for (const auto& [id, box] : checks_) texts[id] = std::string(1, box->isChecked() ? '1' : '0');
  return texts;
}

void FormDialog::accept() {
  if (const auto refused = orv::fe::exchange(form_, typedTexts())) {
    messageBox(this, refused->text());
    if (QWidget* w = control(refused->id)) {
      w->setFocus(Qt::OtherFocusReason);
      if (auto* edit = qobject_cast<QLineEdit*>(w)) edit->selectAll();
    }
    return;
  }
  QDialog::accept();
}

void FormDialog::pickFile(const FormItem& item) {
  std::optional<std::string> name;
  if (item.pick) {
    name = item.pick();
  } else {
    const QString picked = QFileDialog::getOpenFileName(this, QStringLiteral("Open"), qs(workDir_.string()),
                                                        qtFilter(item.filter));
    if (!picked.isEmpty()) name = QFileInfo(picked).fileName().toStdString();
  }
  if (!name) return;
  const auto it = edits_.find(item.fills);
  if (it != edits_.end()) it->second->setText(qs(*name));
}

void FormDialog::press(const FormItem& item) {
  const std::map<int, std::string> before = fieldTexts(form_);
  if (item.press) item.press();
  for (const auto& [id, text] : fieldTexts(form_)) {
    const auto old = before.find(id);
    if (old != before.end() && old->second == text) continue;
    if (const auto e = edits_.find(id); e != edits_.end()) e->second->setText(qs(text));
    if (const auto c = checks_.find(id); c != checks_.end()) c->second->setChecked(text != "0");
  }
}

}  // namespace orv::fe::app
