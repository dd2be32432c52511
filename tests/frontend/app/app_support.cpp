/*
 * Drives the program's windows for the tests with Qt's own test events, and fails the running test
 * when a control or command is missing or a window does not become active.
 */
#include "app_support.h"

#include <QAction>
#include <QElapsedTimer>
#include <QTest>

namespace orvtest {

bool waitFor(const std::function<bool()>& done, int timeoutMs) {
  return QTest::qWaitFor(done, timeoutMs);
}

// The Delete key comes before the typing, so an empty text leaves the field empty.
void retype(QLineEdit* edit, const QString& text) {
  edit->setFocus();
  edit->selectAll();
  QTest::keyClick(edit, Qt::Key_Delete);
  QTest::keyClicks(edit, text);
}

void typeInFileDialog(QFileDialog* d, const fs::path& file) {
  auto* name = d->findChild<QLineEdit*>("fileNameEdit");
  ASSERT_NE(name, nullptr);
  name->setText(QString::fromStdString(file.string()));
  static_cast<QDialog*>(d)->accept();  // the file dialog's own accept, public in QDialog
}

void activate(QWidget& window) {
  window.show();
  window.raise();
  window.activateWindow();
  EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
}

void trigger(orv::fe::app::CMainFrame& frame, int id) {
  QAction* a = frame.action(id);
  ASSERT_NE(a, nullptr) << "no action for command " << id;
  a->trigger();
}

}  // namespace orvtest
