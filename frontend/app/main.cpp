// Orvane: the desktop front-end. Started in the working directory; an
// argument names a file to open as the document.
#include <QApplication>

#include "frontend/app/app.h"

int main(int argc, char** argv) {
  auto qt = orv::fe::app::startApplication(argc, argv);
  orv::fe::app::COrvaneApp app;
  if (!app.InitInstance(QApplication::arguments().mid(1))) return 1;
  return qt->exec();
}
