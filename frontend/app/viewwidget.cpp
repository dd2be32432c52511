#include "frontend/app/viewwidget.h"

#include <QMouseEvent>
#include <QPainter>

namespace orv::fe::app {

void MarginGraphics::paint(QPainter& painter, int cx, int cy) {
  painter.fillRect(0, 0, cx, cy, QColor(kMarginRed, kMarginGreen, kMarginBlue));
}

ViewWidget::ViewWidget(ViewGraphics& graphics, QWidget* parent) : QWidget(parent), graphics_(&graphics) {
  // The graph fills the whole area on every paint.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMinimumSize(1, 1);
}

void ViewWidget::setGraphics(ViewGraphics& graphics) {
  graphics_ = &graphics;
  graphics_->resized(width(), height());
  update();
  emit panesChanged();
}

void ViewWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  graphics_->paint(painter, width(), height());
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
