#include "frontend/app/runwindows.h"

#include <QCloseEvent>
#include <QPointer>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QHBoxLayout>
#include <QMainWindow>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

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

// The joint fit's progress while a JointFitStatus lives, and its one wait
// window.
bool g_jointFit = false;
std::string g_jointText;
QPointer<WaitWindow> g_fitWindow;

QString qpath(const fs::path& p) { return QString::fromStdString(p.string()); }

// How often the console window looks at the output file, in milliseconds.
constexpr int kConsolePollMs = 200;

}  // namespace

bool waitingForEngine() { return g_waits > 0; }

JointFitStatus::JointFitStatus() {
  g_jointFit = true;
  g_jointText.clear();
  // No command between the fit's engine runs either.
  ++g_waits;
}

namespace {

void closeFitWindow() {
  if (!g_fitWindow) return;
  WaitWindow* w = g_fitWindow;
  g_fitWindow = nullptr;
  w->hide();
  w->deleteLater();
}

}  // namespace

JointFitStatus::~JointFitStatus() {
  if (g_fitWindow) g_fitWindow->done_ = true;
  closeFitWindow();
  g_jointFit = false;
  g_jointText.clear();
  --g_waits;
}

WaitWindow* JointFitStatus::window() { return g_fitWindow; }

JointProgressHook JointFitStatus::hook() const {
  return [](const JointProgress& p) {
    if (p.ended) {
      // The end is said next: the window goes first.
      if (g_fitWindow) g_fitWindow->done_ = true;
      closeFitWindow();
      return;
    }
    g_jointText = jointProgressText(p);
    // A click made between two engine runs waits in the event queue: it
    // reaches the button (and STOP.INP) now, before the fit reads STOP.INP.
    if (g_fitWindow) QCoreApplication::processEvents(QEventLoop::AllEvents);
  };
}

std::string jointFitStatusText() { return g_jointFit ? g_jointText : std::string(); }

WaitWindow::WaitWindow(const fs::path& program, const fs::path& workDir, QWidget* parent)
    : QDialog(parent), workDir_(workDir) {
  setWindowTitle(QString::fromLatin1(kAppTitle));
  setModal(true);
  engine_ = new QLabel(this);
  showProgram(program);
  stop_ = new QPushButton(QStringLiteral("Stop calculations"), this);
  stop_->setAutoDefault(false);
  connect(stop_, &QPushButton::clicked, this, &WaitWindow::askStop);
  stopState_ = new QLabel(this);
  stopState_->setObjectName(QStringLiteral("stopState"));
  stopState_->hide();
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(engine_);
  if (g_jointFit) {
    joint_ = new QLabel(QString::fromStdString(g_jointText), this);
    joint_->setObjectName(QStringLiteral("jointProgress"));
    layout->addWidget(joint_);
  }
  layout->addWidget(stopState_);
  layout->addWidget(stop_, 0, Qt::AlignHCenter);
}

void WaitWindow::showProgram(const fs::path& program) {
  engine_->setText(QStringLiteral("%1 is running in\n%2").arg(qpath(program.filename()), qpath(workDir_)));
}

QString WaitWindow::engineText() const { return engine_->text(); }

QString WaitWindow::stopText() const { return stopState_->text(); }

void WaitWindow::askStop() {
  if (!writeFile(workDir_ / kStopFile, stopFileText(0))) {
    messageBox(this, cfmt(msg::kCannotWrite.data(), kStopFile));
    return;
  }
  // STOP.INP holds 0 until a new run writes 1: one click is enough.
  stopAsked_ = true;
  stop_->setEnabled(false);
  stopState_->setText(QStringLiteral("Stopping: STOP.INP holds 0. The fit ends at its next check,\nwith the best "
                                     "parameters found so far."));
  stopState_->show();
}

void WaitWindow::closeEvent(QCloseEvent* e) {
  if (!done_) {
    e->ignore();
    return;
  }
  QDialog::closeEvent(e);
}

namespace {

EngineRun waitInside(WaitWindow& window, const fs::path& program, const fs::path& workDir) {
  window.show();
  ++g_waits;
  const EngineRun run = runAndWait(program, workDir, [] { QCoreApplication::processEvents(QEventLoop::AllEvents, 20); });
  --g_waits;
  emit window.engineEnded();
  return run;
}

}  // namespace

EngineRun runWithWaitWindow(QWidget* parent, const fs::path& program, const fs::path& workDir) {
  if (g_jointFit) {
    // The fit's window, from its first run to its end.
    if (!g_fitWindow) g_fitWindow = new WaitWindow(program, workDir, parent);
    WaitWindow& window = *g_fitWindow;
    window.showProgram(program);
    if (window.joint_) window.joint_->setText(QString::fromStdString(g_jointText));
    return waitInside(window, program, workDir);
  }
  WaitWindow window(program, workDir, parent);
  const EngineRun run = waitInside(window, program, workDir);
  window.done_ = true;
  window.close();
  return run;
}

ConsoleWindow::ConsoleWindow(fs::path program, fs::path workDir, fs::path file, qint64 offset, DetachedEngine engine,
                             fs::file_time_type startedAt, const QString& title, QWidget* parent)
    // A tool window of the main window: it stays above it (a click in the
    // main window does not hide its title bar) and goes with it.
    : QWidget(parent, Qt::Tool), program_(std::move(program)), workDir_(std::move(workDir)), file_(std::move(file)),
      offset_(offset), engine_(engine) {
  setWindowTitle(title);
  output_ = new QPlainTextEdit(this);
  output_->setReadOnly(true);
  output_->setFont(monospaceFont());
  output_->setLineWrapMode(QPlainTextEdit::NoWrap);
  // A window made small to find room (consolePlacement) gives up lines of
  // the output before any of its end text.
  output_->setMinimumHeight(3 * output_->fontMetrics().lineSpacing() + 2 * output_->frameWidth() + 8);
  state_ = new QLabel(this);
  elapsed_ = new QLabel(this);
  progress_ = new QLabel(this);
  end_ = new QLabel(this);
  end_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  close_ = new QPushButton(QStringLiteral("Close"), this);
  connect(close_, &QPushButton::clicked, this, &QWidget::close);
  auto* status = new QHBoxLayout;
  status->addWidget(state_);
  status->addWidget(elapsed_);
  status->addStretch();
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(output_);
  layout->addLayout(status);
  layout->addWidget(progress_);
  layout->addWidget(end_);
  layout->addWidget(close_, 0, Qt::AlignRight);
  resize(640, 400);
  timer_ = new QTimer(this);
  connect(timer_, &QTimer::timeout, this, &ConsoleWindow::poll);
  restart(offset, engine, startedAt);
}

void ConsoleWindow::restart(qint64 offset, DetachedEngine engine, fs::file_time_type startedAt) {
  offset_ = offset;
  engine_ = engine;
  ended_ = false;
  started_ = std::chrono::steady_clock::now();
  watch_.emplace(program_, workDir_, startedAt);
  output_->clear();
  state_->setText(QStringLiteral("running"));
  progress_->clear();
  end_->clear();
  end_->hide();
  close_->hide();
  showElapsed();
  timer_->start(kConsolePollMs);
  poll();
}

QString ConsoleWindow::text() const { return output_->toPlainText(); }

QString ConsoleWindow::state() const { return state_->text(); }

QString ConsoleWindow::elapsed() const { return elapsed_->text(); }

QString ConsoleWindow::progress() const { return progress_->text(); }

QString ConsoleWindow::endText() const { return end_->text(); }

void ConsoleWindow::showElapsed() {
  const auto s = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - started_);
  elapsed_->setText(QString::fromStdString("elapsed " + elapsedText(s)));
}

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
  watch_->poll();
  progress_->setText(QString::fromStdString(watch_->progressLine()));
  if (running) {
    showElapsed();
    return;
  }
  timer_->stop();
  ended_ = true;
  state_->setText(QStringLiteral("ended"));
  // The last lines of its output, as a waited run's failure gives them.
  std::vector<std::string> tail;
  const QStringList lines = text().split(QLatin1Char('\n'));
  for (qsizetype i = std::max<qsizetype>(0, lines.size() - 1 - kTailLines); i < lines.size(); ++i)
    if (i + 1 < lines.size() || !lines[i].isEmpty()) tail.push_back(lines[i].toStdString());
  std::string said;
  for (const std::string& l : watch_->endLines(program_.filename().string(), engine_.end(), tail))
    said += (said.empty() ? "" : "\n") + l;
  progress_->setText(QString::fromStdString(watch_->progressLine()));
  end_->setText(QString::fromStdString(said));
  end_->show();
  close_->show();
}

namespace {

qint64 area(const QRect& r) { return r.isValid() ? qint64{r.width()} * r.height() : 0; }

// The rectangle of `size` placed with its corner `corner` (one of the four
// corners of `avail`) at that corner of `avail`.
QRect atCorner(const QRect& avail, QSize size, Qt::Corner corner) {
  QRect r(QPoint(0, 0), size);
  switch (corner) {
    case Qt::TopLeftCorner: r.moveTopLeft(avail.topLeft()); break;
    case Qt::TopRightCorner: r.moveTopRight(avail.topRight()); break;
    case Qt::BottomLeftCorner: r.moveBottomLeft(avail.bottomLeft()); break;
    case Qt::BottomRightCorner: r.moveBottomRight(avail.bottomRight()); break;
  }
  return r;
}

}  // namespace

QRect consolePlacement(const QRect& avail, const QRect& main, const QRect& graph, const QRect& bars, QSize size,
                       const std::vector<QRect>& others) {
  size = size.boundedTo(avail.size());
  const QSize least = kConsoleLeast.boundedTo(size);
  // Top and left within the screen for a rectangle of that size.
  auto top = [&](int want, int h) { return std::clamp(want, avail.top(), std::max(avail.top(), avail.bottom() + 1 - h)); };
  auto left = [&](int want, int w) { return std::clamp(want, avail.left(), std::max(avail.left(), avail.right() + 1 - w)); };

  std::vector<QRect> candidates;
  // Beside the main window, as wide as the room there allows.
  const int right = std::min(size.width(), avail.right() - main.right());
  if (right >= least.width()) candidates.emplace_back(main.right() + 1, top(main.top(), size.height()), right, size.height());
  const int leftRoom = std::min(size.width(), main.left() - avail.left());
  if (leftRoom >= least.width())
    candidates.emplace_back(main.left() - leftRoom, top(main.top(), size.height()), leftRoom, size.height());
  // Below or above it, as high as the room allows.
  const int below = std::min(size.height(), avail.bottom() - main.bottom());
  if (below >= least.height()) candidates.emplace_back(left(main.left(), size.width()), main.bottom() + 1, size.width(), below);
  const int above = std::min(size.height(), main.top() - avail.top());
  if (above >= least.height())
    candidates.emplace_back(left(main.left(), size.width()), main.top() - above, size.width(), above);
  // No room: a smaller window in a corner of the screen, the lower right first.
  for (const Qt::Corner c : {Qt::BottomRightCorner, Qt::BottomLeftCorner, Qt::TopRightCorner, Qt::TopLeftCorner})
    candidates.push_back(atCorner(avail, least, c));

  // The place that covers the least of the graph, and never the menu and
  // tool bars; the first of equal ones.
  QRect best;
  qint64 bestCost = -1;
  for (const QRect& r : candidates) {
    const qint64 cost = area(r.intersected(graph)) + (r.intersects(bars) ? area(avail) + 1 : 0);
    if (bestCost < 0 || cost < bestCost) {
      best = r;
      bestCost = cost;
    }
  }

  // Staggered below and right of another console window at the same place,
  // so that its title bar stays in sight; cut at the screen's edge.
  for (int moves = 0; moves < 16; ++moves) {
    const bool taken = std::any_of(others.begin(), others.end(), [&best](const QRect& o) {
      return std::abs(o.left() - best.left()) < kConsoleStagger && std::abs(o.top() - best.top()) < kConsoleStagger;
    });
    if (!taken) break;
    best.translate(kConsoleStagger, kConsoleStagger);
    best.setRight(std::min(best.right(), avail.right()));
    best.setBottom(std::min(best.bottom(), avail.bottom()));
  }
  return best;
}

namespace {

// Places a new console window by consolePlacement, on the main window's
// screen; the window frame's decoration is taken to be the main window's.
void placeConsole(QWidget* w, QWidget* main) {
  if (!main) return;
  QScreen* screen = main->screen();
  const QRect avail = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
  const QRect frame = main->frameGeometry(), inner = main->geometry();
  const QMargins decoration(inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
                            frame.bottom() - inner.bottom());
  QRect graph = frame, bars = frame;
  if (auto* m = qobject_cast<QMainWindow*>(main); m && m->centralWidget()) {
    graph = QRect(m->centralWidget()->mapToGlobal(QPoint(0, 0)), m->centralWidget()->size());
    bars.setBottom(graph.top() - 1);
  } else {
    bars.setBottom(inner.top() - 1);
  }
  std::vector<QRect> others;
  for (ConsoleWindow* c : main->findChildren<ConsoleWindow*>(QString(), Qt::FindDirectChildrenOnly))
    if (c != w && c->isVisible()) others.push_back(c->frameGeometry());
  const QRect r = consolePlacement(avail, frame, graph, bars, w->size().grownBy(decoration), others);
  w->resize(r.size().shrunkBy(decoration));
  w->move(r.topLeft());
}

}  // namespace

DetachedStart startWithConsoleWindow(QWidget* parent, const fs::path& program, const fs::path& workDir) {
  const fs::path out = consoleFile(program, workDir);
  std::error_code ec;
  const auto size = fs::is_regular_file(out, ec) ? fs::file_size(out, ec) : 0;
  const qint64 offset = ec ? 0 : static_cast<qint64>(size);
  // A protocol last written before this moment is an earlier run's.
  const fs::file_time_type startedAt = fs::file_time_type::clock::now();
  DetachedStart start = startDetached(program, workDir);
  if (!start.started) return start;
  // The window of an ended run of the same engine is used again.
  if (parent) {
    for (ConsoleWindow* w : parent->findChildren<ConsoleWindow*>(QString(), Qt::FindDirectChildrenOnly)) {
      if (w->program() != program || !w->ended()) continue;
      w->restart(offset, start.engine, startedAt);
      w->show();
      w->raise();
      return start;
    }
  }
  auto* window = new ConsoleWindow(program, workDir, out, offset, start.engine, startedAt,
                                   QStringLiteral("%1 - %2").arg(qpath(program.filename()), qpath(workDir)), parent);
  window->setAttribute(Qt::WA_DeleteOnClose);
  placeConsole(window, parent ? parent->window() : nullptr);
  window->show();
  return start;
}

}  // namespace orv::fe::app
