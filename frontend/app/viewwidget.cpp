/*
 * Passes Qt's window events to the current ViewGraphics and then emits panesChanged, so that a
 * listener can fetch the pane texts again. MainGraph answers these calls with the plot functions,
 * which work on the view in the shared Context.
 */
#include "frontend/app/viewwidget.h"

#include <QMouseEvent>
#include <QPainter>

#include "frontend/app/qpaintercanvas.h"
#include "frontend/plot/maingraph.h"

namespace orv::fe::app {

void MainGraph::paint(QPainter& painter, int cx, int cy) {
  QPainterCanvas canvas(painter, cx, cy);
  OnDraw(c_.view, canvas);
}

void MainGraph::resized(int cx, int cy) { OnSize(c_.view, cx, cy); }

void MainGraph::leftButtonDown(int x, int y) { OnLButtonDown(c_.view, x, y); }

void MainGraph::rightButtonDown(int, int) { OnRButtonDown(c_); }

std::string MainGraph::paneX() { return OnUpdateXPane(c_.view); }

std::string MainGraph::paneY() { return OnUpdateYPane(c_.view); }

PrintableGraph printableGraph(ViewGraphics& graphics, QSize screen) {
  // Holds graphics by reference, so it must outlive the returned object; screen is a copy.
  return {screen, [&graphics, screen](QPainter& painter, QSize area) {
            graphics.resized(area.width(), area.height());
            graphics.paint(painter, area.width(), area.height());
            // The window draws with the same graphics, so its layout must return from page size to
            // screen size.
            graphics.resized(screen.width(), screen.height());
          }};
}

ViewWidget::ViewWidget(ViewGraphics& graphics, QWidget* parent) : QWidget(parent), graphics_(&graphics) {
  // The graph fills the whole area on every paint.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMinimumSize(1, 1);
}

void ViewWidget::setGraphics(ViewGraphics& graphics) {
  graphics_ = &graphics;
  // The new graphics has had no resize event from this window, so it gets the current size before
  // the repaint.
  graphics_->resized(width(), height());
  update();
  emit panesChanged();
}

void ViewWidget::paintEvent(QPaintEvent*) {
  {
    // The inner scope ends the painter before panesChanged runs any slots.
    QPainter painter(this);
    graphics_->paint(painter, width(), height());
  }
  emit panesChanged();
}

void ViewWidget::resizeEvent(QResizeEvent*) {
  graphics_->resized(width(), height());
  emit panesChanged();
}

void ViewWidget::mousePressEvent(QMouseEvent* e) {
  const QPoint p = e->position().toPoint();
  if (e->button() == Qt::LeftButton) {
    graphics_->leftButtonDown(p.x(), p.y());
  } else if (e->button() == Qt::RightButton) {
    graphics_->rightButtonDown(p.x(), p.y());
  } else {
    return;
  }
  update();
  emit panesChanged();
}

}  // namespace orv::fe::app
