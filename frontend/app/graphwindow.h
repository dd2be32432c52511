// The graph windows of frontend/plot/graphwindows.h as modal Qt dialogs. The
// dialog has no control: it draws its window's graph over the whole client
// area through a QPainterCanvas, tells the window its new size (which reads
// the result files again, silently), opens the scale dialog on a right click
// and repaints after it; Escape and the close box close it. A paint reads no
// file and shows no message. The main window's printing keys print the
// window's graph (Ctrl+P) and show its print preview (Ctrl+Shift+P), on the
// session's printer.
#pragma once

#include <QDialog>

#include "frontend/app/printing.h"
#include "frontend/core/context.h"
#include "frontend/plot/graphwindows.h"

namespace orv::fe::app {

class GraphWindowDialog : public QDialog {
  Q_OBJECT
 public:
  GraphWindowDialog(CGraphWindow& window, Context& c, PrintSession& printing, QWidget* parent = nullptr);

  CGraphWindow& window() const { return window_; }
  // The window's graph as the printer takes it: laid out for the page
  // without reading a file, its screen size kept.
  PrintableGraph printable();

 protected:
  void paintEvent(QPaintEvent*) override;
  void resizeEvent(QResizeEvent*) override;
  void mousePressEvent(QMouseEvent* e) override;

 private:
  CGraphWindow& window_;
  Context& c_;
};

// Shows the window modally, at its opening size, until the user closes it.
void showGraphWindow(CGraphWindow& window, Context& c, PrintSession& printing, QWidget* parent);

}  // namespace orv::fe::app
