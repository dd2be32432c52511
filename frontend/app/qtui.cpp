/*
 * Answers the front-end's requests for dialogs, messages and file choices with modal Qt windows.
 * Each call blocks until the user closes the window and returns the answer as a plain value. The
 * parent is looked up at each call, so a message raised from within a dialog lies above that
 * dialog.
 */
#include "frontend/app/qtui.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QRegularExpression>
#include <QStringList>

#include "frontend/app/formdialog.h"

namespace orv::fe::app {

namespace {

QString qs(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

}  // namespace

void messageBox(QWidget* parent, std::string_view text, std::string_view caption) {
  QMessageBox box(QMessageBox::NoIcon, caption.empty() ? QString::fromLatin1(kAppTitle) : qs(caption), qs(text),
                  QMessageBox::Ok, parent);
  box.exec();
}

QWidget* dialogParent() {
  // The modal widget comes first because a box parented to a window beneath it could open behind
  // it.
  if (QWidget* modal = QApplication::activeModalWidget()) return modal;
  return QApplication::activeWindow();
}

// The text is read as pairs split at the bars. " Hi (*.dat)|*.dat|All(*.*)|*.*||" gives six parts,
// the last two empty, and becomes "Hi (*.dat);;All (*)".
QString qtFilter(std::string_view filter) {
  const QStringList parts = qs(filter).split(QLatin1Char('|'));
  QStringList entries;
  // The bound i + 1 leaves out a last description that has no pattern part.
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QString description = parts[i].trimmed();
    if (description.isEmpty()) break;  // the closing "||"
    QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (QString& p : patterns) {
      p = p.trimmed();
      if (p == QLatin1String("*.*")) p = QStringLiteral("*");
    }
    // The description often names its patterns already, "Hi (*.dat)": those
    // parentheses make way for the ones Qt reads.
    description.remove(QRegularExpression(QStringLiteral("\\s*\\([^()]*\\)$")));
    entries << description + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
  }
  return entries.join(QStringLiteral(";;"));
}

QtUi::QtUi(std::function<std::filesystem::path()> workDir) : workDir_(std::move(workDir)) {}

bool QtUi::showDialog(FormSpec& form) {
  // The directory is asked for at each opening, so a change since the last dialog takes effect;
  // without a function the path is empty.
  FormDialog dialog(form, workDir_ ? workDir_() : std::filesystem::path(), dialogParent());
  return dialog.exec() == QDialog::Accepted;
}

void QtUi::message(std::string_view text, std::string_view caption) { messageBox(dialogParent(), text, caption); }

bool QtUi::ask(std::string_view text) {
  QMessageBox box(QMessageBox::Question, QString::fromLatin1(kAppTitle), qs(text), QMessageBox::Yes | QMessageBox::No,
                  dialogParent());
  box.setDefaultButton(QMessageBox::No);
  box.setEscapeButton(QMessageBox::No);
  return box.exec() == QMessageBox::Yes;
}

std::optional<std::filesystem::path> QtUi::chooseFile(std::string_view filter, const std::filesystem::path& dir) {
  const QString picked = QFileDialog::getOpenFileName(dialogParent(), QStringLiteral("Open"),
                                                      QString::fromStdString(dir.string()), qtFilter(filter));
  // Qt returns an empty string when the user cancels, which callers see as no value rather than an
  // empty path.
  if (picked.isEmpty()) return std::nullopt;
  return std::filesystem::path(picked.toStdString());
}

std::optional<std::filesystem::path> QtUi::chooseDirectory(const std::filesystem::path& dir) {
  const QString picked =
      QFileDialog::getExistingDirectory(dialogParent(), QStringLiteral("Directory"), QString::fromStdString(dir.string()));
  if (picked.isEmpty()) return std::nullopt;
  return std::filesystem::path(picked.toStdString());
}

}  // namespace orv::fe::app
