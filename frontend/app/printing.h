// Printing a graph (Ctrl+P), its print preview and the print setup.
//
// A graph is printed as the screen shows it, in the proportions of its
// client area, as large as the page's printable area allows and from its
// top-left corner; but it is laid out anew for the page, so that its texts
// scale with the page: the graph is drawn for a client area of its screen
// proportions in which the application's font (at its screen size in
// pixels) is one sixtieth of the page's shorter side, and the whole is then
// scaled onto the page. On A4 paper the texts are about 9 pt high, on A5
// about 6 pt; every position the graph takes from the client area's size
// (the plot box, the texts at the right edge) follows the new layout.
//
// The session keeps one printer for the whole run of the program: the
// print setup's paper and orientation, and the printer and the options
// chosen in the print dialog, reach every later print and preview.
#pragma once

#include <QSize>
#include <functional>
#include <memory>

class QPainter;
class QPrinter;
class QWidget;

namespace orv::fe::app {

// A graph that can be printed: `screen` is its client area on the screen;
// `paint` draws it laid out for a client area of the given size, on a
// painter whose coordinates are those pixels, and leaves the screen's
// layout as it was.
struct PrintableGraph {
  QSize screen;
  std::function<void(QPainter&, QSize area)> paint;
};

// The font's share of the page's shorter side.
inline constexpr int kPageSideInFontHeights = 60;

// Where a graph lies on a page of `page` device pixels: laid out for a
// client area of `area` pixels and drawn `scale` device pixels per pixel.
struct PageLayout {
  QSize area;
  double scale = 0;
};

// The layout of a graph whose screen client area is `screen`, with the
// font `fontPixels` high, on a page of `page` device pixels. An empty
// area when the page or the screen is empty.
PageLayout pageLayout(QSize page, QSize screen, int fontPixels);

// The application's font height in pixels, as the screen shows it.
int screenFontPixels();

// Draws the graph laid out for `layout.area`, `layout.scale` device pixels
// per pixel from the painter's origin, in the screen's font.
void paintLaidOut(QPainter& painter, const PageLayout& layout, const PrintableGraph& graph);

// Draws the graph on a painter whose device is `page` pixels large.
void paintOnPage(QPainter& painter, QSize page, const PrintableGraph& graph);

// The graph on one page of the printer; false when it cannot be started.
bool printGraph(QPrinter& printer, const PrintableGraph& graph);

// The program's printer and the three printing commands.
class PrintSession {
 public:
  PrintSession();
  ~PrintSession();
  PrintSession(const PrintSession&) = delete;
  PrintSession& operator=(const PrintSession&) = delete;

  QPrinter& printer() { return *printer_; }

  // Print (Ctrl+P): the print dialog, then, when it is accepted, the graph
  // on its printer.
  void print(QWidget* parent, const PrintableGraph& graph);
  // Print preview: the page as print() prints it, with the preview's own
  // buttons to set the page up and to print.
  void preview(QWidget* parent, const PrintableGraph& graph);
  // Print setup: paper, orientation and margins of the later prints.
  void setup(QWidget* parent);

 private:
  std::unique_ptr<QPrinter> printer_;
};

}  // namespace orv::fe::app
