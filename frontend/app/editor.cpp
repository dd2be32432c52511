/*
 * Edits a settings file in a built-in dialog or in an external editor. On loading, editorText()
 * turns the bytes into characters and notes each line's ending, which the constructor hangs on the
 * matching text block; save() walks the blocks and turns them back through appendBytes() and those
 * notes. The two conversions must stay inverse to each other, or an untouched file would change
 * when saved. editFile() chooses between the two editors and, when asked to wait, returns after
 * the editor has closed.
 */
#include "frontend/app/editor.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QFontDatabase>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QSaveFile>
#include <QTextBlock>
#include <QVBoxLayout>
#include <cstdio>

#include "frontend/app/qtui.h"

namespace orv::fe::app {

namespace {

constexpr char16_t kControlPictures = 0x2400;  // U+2400 + byte for bytes 0x00..0x1F
constexpr char16_t kDeletePicture = 0x2421;    // for 0x7F

// The line end of one line as read.
struct LineEnd : QTextBlockUserData {
  // The text block owns this object once it is set as its user data. A block without one is a line
  // added since loading.
  explicit LineEnd(bool c) : crlf(c) {}
  bool crlf;
};

QChar shown(unsigned char b) {
  // The tab is tested first because it is also below 0x20 and would otherwise become a picture.
  if (b == '\t') return QChar(u'\t');
  if (b < 0x20) return QChar(static_cast<char16_t>(kControlPictures + b));
  if (b == 0x7F) return QChar(kDeletePicture);
  return QChar(static_cast<char16_t>(b));
}

void appendBytes(QByteArray& out, const QString& text) {
  // They are gathered into runs because a character such as U+1F600 is two QChars, which must be
  // converted together. Each branch that writes a byte flushes the run first, to keep the order.
  QString other;  // characters beyond Latin-1, written in UTF-8
  auto flush = [&] {
    if (!other.isEmpty()) out += other.toUtf8();
    other.clear();
  };
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    if (u >= kControlPictures && u < kControlPictures + 0x20) {
      flush();
      out += static_cast<char>(u - kControlPictures);
    } else if (u == kDeletePicture) {
      flush();
      out += '\x7f';
    } else if (u < 0x100) {
      flush();
      out += static_cast<char>(u);
    } else {
      other += c;
    }
  }
  flush();
}

QString qpath(const std::filesystem::path& p) { return QString::fromStdString(p.string()); }

}  // namespace

QFont monospaceFont() {
  QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  const QFontMetrics m(font);
  // In a fixed-pitch font the narrow i and the wide W advance equally.
  if (m.horizontalAdvance(QLatin1Char('i')) != m.horizontalAdvance(QLatin1Char('W'))) {
    // a platform without a fixed font of its own
    font.setFamily(QStringLiteral("monospace"));
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
  }
  return font;
}

QString editorText(const QByteArray& bytes, std::vector<bool>* crlf) {
  QString text;
  text.reserve(bytes.size());
  for (qsizetype i = 0; i < bytes.size(); ++i) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    if (b == '\n') {
      if (crlf) crlf->push_back(false);
      // One flag goes with each line break, so the text has one more line than there are flags.
      text += QChar(u'\n');
    } else if (b == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
      if (crlf) crlf->push_back(true);
      text += QChar(u'\n');
      ++i;
    } else {
      // A CR without an LF after it lands here and becomes U+240D. Left as a CR it would start a
      // new block and shift the later flags by one line. The bytes CR CR LF give one picture and
      // one line break flagged as CRLF.
      text += shown(b);
    }
  }
  return text;
}

TextEditor::TextEditor(std::filesystem::path file, QWidget* parent) : QDialog(parent), file_(std::move(file)) {
  setWindowTitle(QString::fromStdString(file_.filename().string()) + QStringLiteral(" - ") +
                 QString::fromLatin1(kAppTitle));
  edit_ = new QPlainTextEdit(this);
  const QFont mono = monospaceFont();
  edit_->setFont(mono);
  edit_->setLineWrapMode(QPlainTextEdit::NoWrap);
  edit_->setTabStopDistance(8 * QFontMetricsF(mono).horizontalAdvance(QLatin1Char(' ')));

  QByteArray bytes;
  QFile in(qpath(file_));
  if (in.open(QIODevice::ReadOnly)) bytes = in.readAll();
  std::vector<bool> crlf;
  edit_->setPlainText(editorText(bytes, &crlf));
  size_t withCr = 0;
  QTextBlock block = edit_->document()->begin();
  // Flag i belongs to block i; the last block gets none, as no line break follows it.
  for (size_t i = 0; i < crlf.size() && block.isValid(); ++i, block = block.next()) {
    block.setUserData(new LineEnd(crlf[i]));
    withCr += crlf[i] ? 1 : 0;
  }
  // A tie or a file without line breaks gives LF: with one CRLF and one LF, 2 > 2 is false.
  crlfByDefault_ = withCr * 2 > crlf.size();
  edit_->document()->setModified(false);

  auto* buttons = new QDialogButtonBox(this);
  auto* saveButton = buttons->addButton(QStringLiteral("Save"), QDialogButtonBox::ActionRole);
  auto* closeButton = buttons->addButton(QStringLiteral("Close"), QDialogButtonBox::RejectRole);
  // Enter must not press a button by way of the dialog's default button.
  saveButton->setAutoDefault(false);
  closeButton->setAutoDefault(false);
  save_ = saveButton;
  close_ = closeButton;
  connect(saveButton, &QPushButton::clicked, this, [this] { save(); });
  connect(buttons, &QDialogButtonBox::rejected, this, &TextEditor::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(edit_);
  layout->addWidget(buttons);
  resize(760, 560);
}

bool TextEditor::save() {
  QByteArray bytes;
  // The blocks are read one by one because each carries its own line ending, which the plain text
  // as a whole would lose.
  for (QTextBlock b = edit_->document()->begin(); b.isValid(); b = b.next()) {
    appendBytes(bytes, b.text());
    if (!b.next().isValid()) break;  // the last line has no line end of its own
    const auto* end = static_cast<const LineEnd*>(b.userData());
    bytes += (end ? end->crlf : crlfByDefault_) ? "\r\n" : "\n";
  }
  QSaveFile out(qpath(file_));
  // Normally the old file is replaced only by commit(), so a failed write leaves it as it was. The
  // fallback writes straight into the file where no temporary file can be made beside it, and then
  // that protection is gone.
  out.setDirectWriteFallback(true);
  if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit()) {
    messageBox(this, "can not write file: " + file_.string());
    return false;
  }
  // Reached only after a successful commit, so after a failure reject() still sees unsaved
  // changes.
  edit_->document()->setModified(false);
  return true;
}

void TextEditor::reject() {
  if (edit_->document()->isModified()) {
    const auto answer = QMessageBox::question(
        this, QString::fromLatin1(kAppTitle),
        QStringLiteral("Do you want to save changes to %1?").arg(QString::fromStdString(file_.filename().string())),
        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
    if (answer == QMessageBox::Cancel) return;
    // If saving fails the dialog stays open and the text is not lost.
    if (answer == QMessageBox::Save && !save()) return;
  }
  QDialog::reject();
}

QStringList externalEditorCommand(const std::filesystem::path& file) {
  const QString command = qEnvironmentVariable("ORVANE_EDITOR").trimmed();
  if (command.isEmpty()) return {};
  QStringList words = QProcess::splitCommand(command);
  if (words.isEmpty()) return {};
  // The path is added after the split, so blanks in it do not break it into several arguments.
  words << qpath(file);
  return words;
}

void editFile(const std::filesystem::path& file, bool wait, QWidget* parent) {
  QStringList command = externalEditorCommand(file);
  if (command.isEmpty()) {
    if (wait) {
      TextEditor editor(file, parent);
      editor.exec();
    } else {
      auto* editor = new TextEditor(file, parent);
      // Nobody keeps a pointer to this editor, so it deletes itself when closed.
      editor->setAttribute(Qt::WA_DeleteOnClose);
      editor->setModal(false);
      editor->show();
    }
    return;
  }
  // What remains in command is the argument list.
  const QString program = command.takeFirst();
  if (!wait) {
    if (!QProcess::startDetached(program, command))
      std::fprintf(stderr, "Orvane: the editor %s could not be started\n", qPrintable(program));
    return;
  }
  QProcess editor;
  editor.setProgram(program);
  editor.setArguments(command);
  editor.setProcessChannelMode(QProcess::ForwardedChannels);
  editor.start();
  if (!editor.waitForStarted(-1)) {
    std::fprintf(stderr, "Orvane: the editor %s could not be started: %s\n", qPrintable(program),
                 qPrintable(editor.errorString()));
    return;
  }
  // The windows keep painting but take no input until the editor is closed.
  QList<QPointer<QWidget>> disabled;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    // Windows that were already disabled are not recorded, so they stay disabled afterwards.
    if (w->isVisible() && w->isEnabled()) {
      w->setEnabled(false);
      disabled << w;
    }
  }
  while (!editor.waitForFinished(50)) {
    // The process can end while events are being handled; waitForFinished() then keeps returning
    // false, and without this test the loop would not end.
    if (editor.state() == QProcess::NotRunning) break;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  for (const QPointer<QWidget>& w : disabled) {
    // A window may have been destroyed while events were handled; its QPointer is then null.
    if (w) w->setEnabled(true);
  }
}

}  // namespace orv::fe::app
