#include "frontend/app/graphwindow.h"

#include <QMouseEvent>
#include <QPainter>

#include "frontend/app/qpaintercanvas.h"

namespace orv::fe::app {

GraphWindowDialog::GraphWindowDialog(CGraphWindow& window, Context& c, QWidget* parent)
    : QDialog(parent), window_(window), c_(c) {
  setWindowTitle(QString::fromStdString(window.caption()));
  setAttribute(Qt::WA_OpaquePaintEvent);  // the graph fills the whole area on every paint
  resize(kGraphWindowWidth, kGraphWindowHeight);
}

void GraphWindowDialog::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  QPainterCanvas canvas(painter, width(), height());
  window_.Paint(c_.view, canvas);
}

void GraphWindowDialog::resizeEvent(QResizeEvent*) {
  window_.OnSize(c_, width(), height());
  update();
}

void GraphWindowDialog::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::RightButton) return;
  window_.OnRButtonDown(c_);
  update();
}

void showGraphWindow(CGraphWindow& window, Context& c, QWidget* parent) {
  GraphWindowDialog d(window, c, parent);
  d.exec();
}

}  // namespace orv::fe::app
