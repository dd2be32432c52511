/*
 * Runs a plot window as a modal dialog around a CGraphWindow that it only references. A resize
 * hands the window its new size through OnSize, and painting then uses the size stored there.
 * Screen painting and printing share the same Paint call, and printing swaps the stored size
 * around it.
 */
#include "frontend/app/graphwindow.h"

#include <QAction>
#include <QKeySequence>
#include <QMouseEvent>
#include <QPainter>

#include "frontend/app/commandtable.h"
#include "frontend/app/qpaintercanvas.h"

namespace orv::fe::app {

GraphWindowDialog::GraphWindowDialog(CGraphWindow& window, Context& c, PrintSession& printing, QWidget* parent)
    : QDialog(parent), window_(window), c_(c) {
  setWindowTitle(QString::fromStdString(window.caption()));
  setAttribute(Qt::WA_OpaquePaintEvent);  // the graph fills the whole area on every paint
  resize(kGraphWindowWidth, kGraphWindowHeight);
  // A modal dialog blocks the shortcuts of the main window, so the dialog needs actions of its
  // own. Their key texts come from the command table and so follow any change there.
  const auto printKey = [this](int id, std::function<void()> act) {
    const std::string_view key = keyOf(id);
    auto* a = new QAction(this);
    a->setShortcut(QKeySequence(QString::fromLatin1(key.data(), static_cast<qsizetype>(key.size()))));
    a->setShortcutContext(Qt::WindowShortcut);
    connect(a, &QAction::triggered, this, std::move(act));
    addAction(a);
  };
  printKey(kIdFilePrint, [this, &printing] { printing.print(this, printable()); });
  printKey(kIdFilePrintPreview, [this, &printing] { printing.preview(this, printable()); });
}

PrintableGraph GraphWindowDialog::printable() {
  // The callback holds this dialog's pointer, so it must run while the dialog exists.
  return {size(), [this](QPainter& painter, QSize area) {
            // The size alone: OnSize would read the result files again.
            const int cx = window_.m_cx, cy = window_.m_cy;
            window_.m_cx = area.width();
            window_.m_cy = area.height();
            QPainterCanvas canvas(painter, area.width(), area.height());
            window_.Paint(c_.view, canvas);
            // Without this step the next screen paint would lay the graph out for the page, since
            // only a resize sets the size again.
            window_.m_cx = cx;
            window_.m_cy = cy;
          }};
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

void showGraphWindow(CGraphWindow& window, Context& c, PrintSession& printing, QWidget* parent) {
  GraphWindowDialog d(window, c, printing, parent);
  d.exec();
}

}  // namespace orv::fe::app
