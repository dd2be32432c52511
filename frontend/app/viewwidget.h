// The view's window: the client area of the main frame. It draws nothing of
// its own; paint, size and mouse events go to a ViewGraphics, which draws the
// graph from the view's state and keeps the texts of the two coordinate panes
// of the status bar.
#pragma once

#include <QWidget>
#include <string>

#include "frontend/app/printing.h"
#include "frontend/core/context.h"

class QPainter;

namespace orv::fe::app {

class ViewGraphics {
 public:
  virtual ~ViewGraphics() = default;

  // Draws what is in memory into a client area of cx by cy pixels. Reads no
  // file and shows no message: a paint may come at any time, also while a
  // dialog or an engine run waits.
  virtual void paint(QPainter& painter, int cx, int cy) = 0;
  // The client area has a new size.
  virtual void resized(int cx, int cy) = 0;
  // A mouse button went down at (x, y), client coordinates.
  virtual void leftButtonDown(int x, int y) = 0;
  virtual void rightButtonDown(int x, int y) = 0;
  // The texts of the x and y panes of the status bar.
  virtual std::string paneX() = 0;
  virtual std::string paneY() = 0;
};

// The view's main graph (frontend/plot/maingraph.h), drawn with QPainter.
class MainGraph : public ViewGraphics {
 public:
  explicit MainGraph(Context& c) : c_(c) {}
  void paint(QPainter& painter, int cx, int cy) override;
  void resized(int cx, int cy) override;
  void leftButtonDown(int x, int y) override;
  // The Axes dialog, then AXISF.INP written.
  void rightButtonDown(int x, int y) override;
  std::string paneX() override;
  std::string paneY() override;

 private:
  Context& c_;
};

// A view's graph as the printer takes it: laid out for the page, then for
// the `screen` client area again.
PrintableGraph printableGraph(ViewGraphics& graphics, QSize screen);

class ViewWidget : public QWidget {
  Q_OBJECT
 public:
  explicit ViewWidget(ViewGraphics& graphics, QWidget* parent = nullptr);

  void setGraphics(ViewGraphics& graphics);
  ViewGraphics& graphics() const { return *graphics_; }
  // The graph as the printer takes it (printableGraph of this window).
  PrintableGraph printable() { return printableGraph(*graphics_, size()); }

 signals:
  // After a paint, a size change or a click: the panes may show new texts.
  void panesChanged();

 protected:
  void paintEvent(QPaintEvent*) override;
  void resizeEvent(QResizeEvent*) override;
  void mousePressEvent(QMouseEvent* e) override;

 private:
  ViewGraphics* graphics_;
};

}  // namespace orv::fe::app
