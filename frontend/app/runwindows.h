// The windows of engine runs.
//
// A run the program waits for (the calculate commands, the joint fits) runs
// inside a modal wait window that names the engine and the working
// directory. The main window keeps painting but takes no command until the
// engine has ended. The window's one button, "Stop calculations", writes
// " 0 \n" to STOP.INP, the file the engine reads between fit steps, so the
// fit ends with the best parameters found so far.
//
// A joint fit runs both engines once per trial, all inside one wait window
// that stays open from the fit's first engine run to its end, so that a
// click on "Stop calculations" between two runs lands on the same button as
// one during a run; it shows the engine of the run and where the fit stands
// (jointProgressText). The fit's progress hook lets the window take the
// clicks made between runs before the fit reads STOP.INP, which ends it at
// its next check.
//
// After a click the window says that the fit is stopping, and the button is
// no longer offered (STOP.INP holds 0 until a new run writes 1).
//
// An engine started without waiting (the Fitting menu) gets a console
// window beside the main window, or where it covers the least of its graph
// (consolePlacement): not modal, it shows the engine's output
// file `<program>.out` as it grows, the time since the start, and where the
// fit stands by its protocol (FitWatch); at the end how the run ended, the
// display command that loads its results, and a Close button. A new start of
// the same engine reuses the window of its ended run. Closing it does not
// stop the engine.
#pragma once

#include <QDialog>
#include <QRect>
#include <QWidget>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "frontend/jointfit/jointfit.h"
#include "frontend/platform/process.h"
#include "frontend/runs/fitwatch.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTimer;

namespace orv::fe::app {

// Whether a wait window is open: commands are refused meanwhile.
bool waitingForEngine();

class WaitWindow : public QDialog {
  Q_OBJECT
 public:
  WaitWindow(const std::filesystem::path& program, const std::filesystem::path& workDir, QWidget* parent);

  QPushButton* stopButton() const { return stop_; }
  // The engine line ("GostrinSx is running in ...").
  QString engineText() const;
  // What the stop asked, empty before the click (objectName "stopState").
  QString stopText() const;
  bool stopAsked() const { return stopAsked_; }
  // The joint fit's progress (objectName "jointProgress"); null outside a
  // joint fit.
  QLabel* jointProgress() const { return joint_; }

  // Neither Esc nor the close box ends the wait; the window closes when the
  // engine (a joint fit: the fit) has ended.
  void reject() override {}

 signals:
  // An engine run inside the window has ended; a joint fit's window stays
  // open for the fit's next run.
  void engineEnded();

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  friend EngineRun runWithWaitWindow(QWidget*, const std::filesystem::path&, const std::filesystem::path&);
  friend class JointFitStatus;
  void showProgram(const std::filesystem::path& program);
  void askStop();
  std::filesystem::path workDir_;
  QLabel* engine_;
  QPushButton* stop_;
  QLabel* joint_ = nullptr;
  QLabel* stopState_;
  bool stopAsked_ = false;
  bool done_ = false;
};

// While it lives, a joint fit runs its engines in one wait window that
// shows the fit's progress: pass hook() to the fit. The window opens at the
// fit's first engine run and closes when the fit has ended (before its end
// is said) or with this object. Commands are refused while it lives. One at
// a time.
class JointFitStatus {
 public:
  JointFitStatus();
  ~JointFitStatus();
  JointFitStatus(const JointFitStatus&) = delete;
  JointFitStatus& operator=(const JointFitStatus&) = delete;

  JointProgressHook hook() const;
  // The fit's wait window; null before its first engine run and after its end.
  static WaitWindow* window();
};

// The text a wait window shows under the engine's name: the joint fit's
// progress while a JointFitStatus lives; else empty.
std::string jointFitStatusText();

// Runs the engine and returns when it has ended, with the wait window shown
// meanwhile.
EngineRun runWithWaitWindow(QWidget* parent, const std::filesystem::path& program,
                            const std::filesystem::path& workDir);

class ConsoleWindow : public QWidget {
  Q_OBJECT
 public:
  // Follows the engine `program` started in `workDir` at `startedAt`:
  // shows `file` (its console output) from byte `offset` on while `engine`
  // runs, the time
  // since the start and the fit's progress by its protocol; at the end how
  // it ended, and a Close button.
  ConsoleWindow(std::filesystem::path program, std::filesystem::path workDir, std::filesystem::path file,
                qint64 offset, DetachedEngine engine, std::filesystem::file_time_type startedAt, const QString& title,
                QWidget* parent);

  // The same window for a new run of the same engine: its text cleared.
  void restart(qint64 offset, DetachedEngine engine, std::filesystem::file_time_type startedAt);

  const std::filesystem::path& program() const { return program_; }
  bool ended() const { return ended_; }

  QString text() const;
  QString state() const;  // "running" or "ended"
  QString elapsed() const;
  QString progress() const;
  QString endText() const;
  QPushButton* closeButton() const { return close_; }

 private:
  void poll();
  void readMore();
  void showElapsed();

  std::filesystem::path program_, workDir_, file_;
  qint64 offset_;
  DetachedEngine engine_;
  std::optional<FitWatch> watch_;
  std::chrono::steady_clock::time_point started_;
  bool ended_ = false;
  QPlainTextEdit* output_;
  QLabel* state_;
  QLabel* elapsed_;
  QLabel* progress_;
  QLabel* end_;
  QPushButton* close_;
  QTimer* timer_;
};

// The smallest a console window is made to find room, and the step between
// console windows that would open at the same place.
inline const QSize kConsoleLeast(420, 300);
inline constexpr int kConsoleStagger = 32;

// Where a console window opens (its frame, global coordinates), for a
// window of `size` (frame) on a screen whose free area is `avail`, beside the
// main window `main` (frame) with its graph `graph` and its title, menu and
// tool bars `bars`:
//  - right of the main window, else left of it, else below, else above it,
//    as wide (high) as the room there allows down to kConsoleLeast;
//  - with no such room, a window of kConsoleLeast in a corner of the screen,
//    the lower right first;
// of these the place that covers the least of the graph (the first of equal
// ones), never one over the bars. When another console window (`others`,
// frames) stands at that place, the new one opens kConsoleStagger below and
// right of it (cut at the screen's edge), so that its title bar stays in
// sight.
QRect consolePlacement(const QRect& avail, const QRect& main, const QRect& graph, const QRect& bars, QSize size,
                       const std::vector<QRect>& others);

// Starts the engine without waiting and opens its console window (when it
// started), placed by consolePlacement.
DetachedStart startWithConsoleWindow(QWidget* parent, const std::filesystem::path& program,
                                     const std::filesystem::path& workDir);

}  // namespace orv::fe::app
