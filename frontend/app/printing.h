// Printing the view (Ctrl+P): the whole graph, its axes, curves and texts,
// drawn as on the screen and scaled to the page.
//
// The graph is laid out for the view's client area of cx x cy pixels and
// drawn with one scale factor, the largest at which it fits the page, from
// the page's top-left corner; texts use the application's font at its
// screen size in pixels, scaled with the rest.
#pragma once

#include <QSize>

#include "frontend/app/viewwidget.h"

class QPainter;
class QPrinter;
class QWidget;

namespace orv::fe::app {

// Draws the graph on a painter whose device is `page` pixels large.
void paintOnPage(QPainter& painter, QSize page, ViewGraphics& graphics, int cx, int cy);

// The graph on one page of the printer; false when it cannot be started.
bool printGraph(QPrinter& printer, ViewGraphics& graphics, int cx, int cy);

// The print dialog, then, when it is accepted, the graph on its printer.
void printView(QWidget* parent, ViewGraphics& graphics, int cx, int cy);

}  // namespace orv::fe::app
