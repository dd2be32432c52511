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

#include "frontend/app/qtui.h"

namespace orv::fe::app {

namespace {

QString qs(const std::string& s) { return QString::fromStdString(s); }

// Edits wide enough for a number, and for a file name.
constexpr int kNumberChars = 8;
constexpr int kTextChars = 28;

}  // namespace

FormDialog::FormDialog(FormSpec& form, std::filesystem::path workDir, QWidget* parent)
    : QDialog(parent), form_(form), workDir_(std::move(workDir)) {
  setWindowTitle(qs(form.caption));
  setModal(true);
  auto* top = new QVBoxLayout(this);
  // Two columns: a row's first label, then the rest of the row from left to
  // right, so the fields of the rows line up under each other.
  auto* grid = new QGridLayout;
  grid->setColumnStretch(1, 1);
  top->addLayout(grid);
  int gridRow = 0;
  const int charWidth = fontMetrics().horizontalAdvance(QLatin1Char('0'));

  for (const FormRow& row : form.rows) {
    QHBoxLayout* rest = nullptr;
    bool used = false;
    auto endRow = [&] {
      if (rest) rest->addStretch(1);
      if (used) ++gridRow;
      rest = nullptr;
      used = false;
    };
    auto place = [&](QWidget* w, bool isLabel) {
      if (isLabel && !used) {
        grid->addWidget(w, gridRow, 0);
      } else {
        if (!rest) {
          rest = new QHBoxLayout;
          grid->addLayout(rest, gridRow, 1);
        }
        rest->addWidget(w);
      }
      used = true;
    };
    for (const FormItem& item : row.items) {
      switch (item.kind) {
        case Control::Group: {
          // A section title: a heading of its own row over the rows that follow.
          endRow();
          auto* title = new QLabel(qs(item.label), this);
          QFont bold = title->font();
          bold.setBold(true);
          title->setFont(bold);
          grid->addWidget(title, gridRow++, 0, 1, -1);
          break;
        }
        case Control::Static:
          if (row.items.size() == 1) {
            // A text alone on its row spans it, leaving the columns to the fields.
            grid->addWidget(new QLabel(qs(item.label), this), gridRow, 0, 1, -1);
            used = true;
          } else {
            place(new QLabel(qs(item.label), this), true);
          }
          break;
        case Control::Int:
        case Control::Float:
        case Control::Text: {
          QLabel* label = item.label.empty() ? nullptr : new QLabel(qs(item.label), this);
          if (label) place(label, true);
          auto* edit = new QLineEdit(qs(fieldText(item)), this);
          if (item.kind == Control::Text) {
            edit->setMinimumWidth(kTextChars * charWidth);
          } else {
            edit->setFixedWidth(kNumberChars * charWidth);
          }
          if (label) label->setBuddy(edit);
          place(edit, false);
          edits_[item.id] = edit;
          controls_[item.id] = edit;
          break;
        }
        case Control::Check: {
          auto* box = new QCheckBox(qs(item.label), this);
          box->setChecked(*item.intValue != 0);
          place(box, false);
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
          place(button, false);
          if (item.id != 0) controls_[item.id] = button;
          break;
        }
      }
    }
    endRow();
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
