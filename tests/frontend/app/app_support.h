// Helpers of the Qt program's tests: scripting the user of modal windows,
// waiting with the event loop running, and a program started in a fresh
// working directory.
#pragma once

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "frontend/app/app.h"
#include "frontend/app/mainframe.h"
#include "support/test_support.h"

namespace orvtest {

// Runs `act` on the next modal window of type T as soon as it is shown,
// from a timer of the event loop the modal window runs. A modal window of
// another kind, or none within the time, fails the test and is closed, so
// the test cannot hang.
template <class T>
void onModal(std::function<void(T*)> act, int timeoutMs = 10000) {
  auto* timer = new QTimer;
  auto waited = std::make_shared<int>(0);
  constexpr int kStepMs = 20;
  QObject::connect(timer, &QTimer::timeout, [timer, waited, act, timeoutMs] {
    QWidget* w = QApplication::activeModalWidget();
    if (auto* t = qobject_cast<T*>(w); t && t->isVisible()) {
      timer->stop();
      timer->deleteLater();
      act(t);
      return;
    }
    *waited += kStepMs;
    if (*waited < timeoutMs) return;
    timer->stop();
    timer->deleteLater();
    ADD_FAILURE() << "no modal " << T::staticMetaObject.className() << " appeared"
                  << (w ? std::string("; closing the modal ") + w->metaObject()->className() : std::string());
    if (w) w->close();
  });
  timer->start(kStepMs);
}

// Processes events until `done` holds or the time is up; whether it held.
bool waitFor(const std::function<bool()>& done, int timeoutMs = 10000);

// Replaces the text of a line edit as a user does: select all, type.
void retype(QLineEdit* edit, const QString& text);

// Types a whole path into a file dialog's name field and accepts it.
void typeInFileDialog(QFileDialog* d, const fs::path& file);

// Shows the window and makes it the active one, so its keys reach it.
void activate(QWidget& window);

// A command's menu item, toolbar button or key, triggered as the user does.
void trigger(orv::fe::app::CMainFrame& frame, int id);

// The program started in a fresh working directory, which is the process's
// current directory meanwhile.
struct RunningApp {
  TempDir dir;
  CwdGuard cwd{dir.path()};
  std::unique_ptr<orv::fe::app::COrvaneApp> app = std::make_unique<orv::fe::app::COrvaneApp>();

  explicit RunningApp(const QStringList& arguments = {}) { started = app->InitInstance(arguments); }
  orv::fe::app::CMainFrame& frame() { return app->frame(); }
  orv::fe::COrvaneView& view() { return app->view(); }
  fs::path operator/(const std::string& name) const { return dir / name; }
  bool started = false;
};

}  // namespace orvtest
