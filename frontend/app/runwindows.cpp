#include "frontend/app/runwindows.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include "frontend/app/editor.h"
#include "frontend/app/qtui.h"
#include "frontend/core/cformat.h"
#include "frontend/core/context.h"
#include "frontend/core/messages.h"
#include "frontend/core/stopfile.h"

namespace orv::fe::app {

namespace fs = std::filesystem;

namespace {

int g_waits = 0;

// The joint fit's progress while a JointFitStatus lives.
bool g_jointFit = false;
std::string g_jointText;

QString qpath(const fs::path& p) { return QString::fromStdString(p.string()); }

// How often the console window looks at the output file, in milliseconds.
constexpr int kConsolePollMs = 200;

}  // namespace

bool waitingForEngine() { return g_waits > 0; }

JointFitStatus::JointFitStatus() {
  g_jointFit = true;
  g_jointText.clear();
}

JointFitStatus::~JointFitStatus() {
  g_jointFit = false;
  g_jointText.clear();
}

JointProgressHook JointFitStatus::hook() const {
  return [](const JointProgress& p) { g_jointText = jointProgressText(p); };
}

std::string jointFitStatusText() { return g_jointFit ? g_jointText : std::string(); }

WaitWindow::WaitWindow(const fs::path& program, const fs::path& workDir, QWidget* parent)
    : QDialog(parent), workDir_(workDir) {
  setWindowTitle(QString::fromLatin1(kAppTitle));
  setModal(true);
  auto* text = new QLabel(QStringLiteral("%1 is running in\n%2").arg(qpath(program.filename()), qpath(workDir)), this);
  stop_ = new QPushButton(QStringLiteral("Stop calculations"), this);
  stop_->setAutoDefault(false);
  connect(stop_, &QPushButton::clicked, this, [this] {
    if (!writeFile(workDir_ / kStopFile, stopFileText(0))) messageBox(this, cfmt(msg::kCannotWrite.data(), kStopFile));
  });
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(text);
  if (g_jointFit) {
    joint_ = new QLabel(QString::fromStdString(g_jointText), this);
    joint_->setObjectName(QStringLiteral("jointProgress"));
    layout->addWidget(joint_);
  }
  layout->addWidget(stop_, 0, Qt::AlignHCenter);
}

void WaitWindow::closeEvent(QCloseEvent* e) {
  if (!done_) {
    e->ignore();
    return;
  }
  QDialog::closeEvent(e);
}

EngineRun runWithWaitWindow(QWidget* parent, const fs::path& program, const fs::path& workDir) {
  WaitWindow window(program, workDir, parent);
  window.show();
  ++g_waits;
  const EngineRun run = runAndWait(program, workDir, [] { QCoreApplication::processEvents(QEventLoop::AllEvents, 20); });
  --g_waits;
  window.done_ = true;
  window.close();
  return run;
}

ConsoleWindow::ConsoleWindow(fs::path file, qint64 offset, DetachedEngine engine, const QString& title,
                             QWidget* parent)
    : QWidget(parent, Qt::Window), file_(std::move(file)), offset_(offset), engine_(engine) {
  setWindowTitle(title);
  output_ = new QPlainTextEdit(this);
  output_->setReadOnly(true);
  output_->setFont(monospaceFont());
  output_->setLineWrapMode(QPlainTextEdit::NoWrap);
  state_ = new QLabel(QStringLiteral("running"), this);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(output_);
  layout->addWidget(state_);
  resize(640, 400);
  timer_ = new QTimer(this);
  connect(timer_, &QTimer::timeout, this, &ConsoleWindow::poll);
  timer_->start(kConsolePollMs);
  poll();
}

QString ConsoleWindow::text() const { return output_->toPlainText(); }

QString ConsoleWindow::state() const { return state_->text(); }

void ConsoleWindow::readMore() {
  QFile in(qpath(file_));
  if (!in.open(QIODevice::ReadOnly) || !in.seek(offset_)) return;
  QByteArray bytes = in.readAll();
  // A CR at the end may be the first half of a CRLF still being written.
  if (bytes.endsWith('\r') && engine_.running()) bytes.chop(1);
  if (bytes.isEmpty()) return;
  offset_ += bytes.size();
  QScrollBar* bar = output_->verticalScrollBar();
  const bool atEnd = bar->value() == bar->maximum();
  QTextCursor end(output_->document());
  end.movePosition(QTextCursor::End);
  end.insertText(editorText(bytes));
  if (atEnd) bar->setValue(bar->maximum());
}

void ConsoleWindow::poll() {
  const bool running = engine_.running();
  readMore();  // after the test, so nothing the engine wrote before its end is missed
  if (!running) {
    state_->setText(QStringLiteral("ended"));
    timer_->stop();
  }
}

DetachedStart startWithConsoleWindow(QWidget* parent, const fs::path& program, const fs::path& workDir) {
  const fs::path out = consoleFile(program, workDir);
  std::error_code ec;
  const auto size = fs::is_regular_file(out, ec) ? fs::file_size(out, ec) : 0;
  const qint64 offset = ec ? 0 : static_cast<qint64>(size);
  DetachedStart start = startDetached(program, workDir);
  if (start.started) {
    auto* window = new ConsoleWindow(out, offset, start.engine,
                                     QStringLiteral("%1 - %2").arg(qpath(program.filename()), qpath(workDir)), parent);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
  }
  return start;
}

}  // namespace orv::fe::app
