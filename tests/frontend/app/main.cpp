// The test main of the Qt side. It starts Qt as Orvane does
// (startApplication), on the offscreen platform unless QT_QPA_PLATFORM names
// another, under the German locale, whose decimal comma must reach no widget
// and no file, and with the user's settings in a temporary folder.
#include <gtest/gtest.h>

#include <QApplication>
#include <QSettings>
#include <cstdlib>

#include "frontend/app/app.h"
#include "support/test_support.h"

// Leaks below the Qt program in system libraries, each one seen in the
// sanitizer build; never a Qt library as a whole, since every slot of the
// program runs below Qt's frames and such a line would hide our own leaks.
// fontconfig's font cache is still held when the program ends through exit().
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  setenv("LC_ALL", "de_DE.UTF-8", 1);
  orvtest::TempDir settings;
  auto qt = orv::fe::app::startApplication(argc, argv);
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QString::fromStdString(settings.path().string()));
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
