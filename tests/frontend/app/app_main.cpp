// The main of the Qt program's tests. The program's own start makes the Qt
// application (startApplication), under the German locale, whose decimal
// comma must reach no widget and no file; offscreen unless a platform is
// named; with the user's settings in a temporary folder.
#include <QApplication>
#include <QSettings>
#include <cstdlib>

#include <gtest/gtest.h>

#include "frontend/app/app.h"
#include "support/test_support.h"

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  setenv("LC_ALL", "de_DE.UTF-8", 1);
  orvtest::TempDir settings;
  auto qt = orv::fe::app::startApplication(argc, argv);
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QString::fromStdString(settings.path().string()));
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
