#include "frontend/app/printing.h"

#include <QApplication>
#include <QFont>
#include <QFontInfo>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <algorithm>

#include "frontend/app/qtui.h"
#include "frontend/core/messages.h"

namespace orv::fe::app {

void paintOnPage(QPainter& painter, QSize page, ViewGraphics& graphics, int cx, int cy) {
  if (cx <= 0 || cy <= 0 || page.isEmpty()) return;
  // The font as the screen shows it, in pixels of the graph.
  QFont font = QApplication::font();
  font.setPixelSize(QFontInfo(QApplication::font()).pixelSize());
  painter.save();
  painter.setFont(font);
  const double s = std::min(static_cast<double>(page.width()) / cx, static_cast<double>(page.height()) / cy);
  painter.scale(s, s);
  painter.setClipRect(0, 0, cx, cy);
  graphics.paint(painter, cx, cy);
  painter.restore();
}

bool printGraph(QPrinter& printer, ViewGraphics& graphics, int cx, int cy) {
  QPainter painter;
  if (!painter.begin(&printer)) return false;
  paintOnPage(painter, painter.viewport().size(), graphics, cx, cy);
  return painter.end();
}

void printView(QWidget* parent, ViewGraphics& graphics, int cx, int cy) {
  QPrinter printer(QPrinter::HighResolution);
  QPrintDialog dialog(&printer, parent);
  if (dialog.exec() != QDialog::Accepted) return;
  if (!printGraph(printer, graphics, cx, cy)) messageBox(parent, msg::kPrinterNotStarted);
}

}  // namespace orv::fe::app
