#include "frontend/app/printing.h"

#include <QApplication>
#include <QFont>
#include <QFontInfo>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <algorithm>
#include <cmath>

#include "frontend/app/qtui.h"
#include "frontend/core/messages.h"

namespace orv::fe::app {

PageLayout pageLayout(QSize page, QSize screen, int fontPixels) {
  if (page.isEmpty() || screen.isEmpty() || fontPixels <= 0) return {};
  // Device pixels per pixel of the layout: the font as high as its share of
  // the page's shorter side.
  const double scale = std::min(page.width(), page.height()) / double(kPageSideInFontHeights) / fontPixels;
  // The screen's proportions, as large as the page holds them.
  const double fit = std::min(double(page.width()) / screen.width(), double(page.height()) / screen.height());
  // Whole pixels, the last one kept when the division falls just below it.
  const auto pixels = [&](int screenPixels) {
    return std::max(1, static_cast<int>(std::floor(screenPixels * fit / scale + 1e-9)));
  };
  const int cx = pixels(screen.width()), cy = pixels(screen.height());
  return {QSize(cx, cy), scale};
}

int screenFontPixels() { return QFontInfo(QApplication::font()).pixelSize(); }

void paintLaidOut(QPainter& painter, const PageLayout& layout, const PrintableGraph& graph) {
  if (layout.area.isEmpty()) return;
  // The font as the screen shows it, in pixels of the layout.
  QFont font = QApplication::font();
  font.setPixelSize(screenFontPixels());
  painter.save();
  painter.setFont(font);
  painter.scale(layout.scale, layout.scale);
  painter.setClipRect(QRect(QPoint(0, 0), layout.area));
  graph.paint(painter, layout.area);
  painter.restore();
}

void paintOnPage(QPainter& painter, QSize page, const PrintableGraph& graph) {
  paintLaidOut(painter, pageLayout(page, graph.screen, screenFontPixels()), graph);
}

bool printGraph(QPrinter& printer, const PrintableGraph& graph) {
  QPainter painter;
  if (!painter.begin(&printer)) return false;
  paintOnPage(painter, painter.viewport().size(), graph);
  return painter.end();
}

PrintSession::PrintSession() : printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)) {}

PrintSession::~PrintSession() = default;

void PrintSession::print(QWidget* parent, const PrintableGraph& graph) {
  QPrintDialog dialog(printer_.get(), parent);
  if (dialog.exec() != QDialog::Accepted) return;
  if (!printGraph(*printer_, graph)) messageBox(parent, msg::kPrinterNotStarted);
}

void PrintSession::preview(QWidget* parent, const PrintableGraph& graph) {
  QPrintPreviewDialog dialog(printer_.get(), parent);
  // The preview draws on its own device of the printer's page; its Print
  // button asks for the printer first, then prints through here again.
  QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                   [&graph](QPrinter* printer) { printGraph(*printer, graph); });
  dialog.exec();
}

void PrintSession::setup(QWidget* parent) {
  QPageSetupDialog dialog(printer_.get(), parent);
  dialog.exec();
}

}  // namespace orv::fe::app
