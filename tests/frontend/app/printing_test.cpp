// Printing the view: the whole graph, scaled to the page. The print path
// drawn into a page-sized image puts the curve's vertices, the margin and
// the box where the scale puts them; a printer writing a PDF file offscreen
// gets a page; Ctrl+P goes through the print dialog.
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QTest>

#include <memory>

#include "app_support.h"
#include "frontend/app/printing.h"
#include "frontend/support/frontend_fixture.h"

namespace {

using namespace orvtest;
using orv::fe::COrvaneView;

struct Rgb8 {
  int r, g, b;
  friend bool operator==(const Rgb8&, const Rgb8&) = default;
  friend std::ostream& operator<<(std::ostream& o, const Rgb8& c) {
    return o << '(' << c.r << ',' << c.g << ',' << c.b << ')';
  }
};

Rgb8 at(const QImage& img, int x, int y) {
  const QColor c = img.pixelColor(x, y);
  return {c.red(), c.green(), c.blue()};
}

constexpr int kCx = 449, kCy = 380;  // a box of 384 x 320 pixels

// Graph 2 with a known nuclear curve on 0..24 mrad and 0..1: px = 16 x + 45,
// py = 340 - 320 y, as in the screen's own test.
void knownCurve(COrvaneView& v) {
  v.m_nGraph = 2;
  v.g_nNuclRuns = 1;
  v.Acorr = {0, 24, 6, 0, 1, 0.5f, 1};
  const float x[4] = {3, 9, 15, 21}, y[4] = {0.25f, 0.75f, 0.5f, 0.1f};
  for (size_t i = 0; i < 4; ++i) v.m_NuThX[i] = x[i], v.m_NuThY[i] = y[i];
  v.m_nNuTh = 4;
  v.m_strNuModel0 = "m.inf";
}

TEST(Printing, ThePageHoldsTheWholeGraphScaled) {
  FrontEnd fe;
  knownCurve(*fe.view);
  orv::fe::app::MainGraph graph(fe.ctx);
  graph.resized(kCx, kCy);  // the view's client area
  // A page three times as wide as the graph and four times as high: the
  // scale is 3.
  QImage page(3 * kCx, 4 * kCy, QImage::Format_RGB32);
  page.fill(Qt::white);
  {
    QPainter painter(&page);
    orv::fe::app::paintOnPage(painter, page.size(), graph, kCx, kCy);
  }
  const int vx[4] = {93, 189, 285, 381}, vy[4] = {260, 100, 180, 308};
  for (size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(at(page, 3 * vx[i] + 1, 3 * vy[i] + 1), (Rgb8{0, 0, 255}));
  }
  EXPECT_EQ(at(page, 3 * 5, 3 * 200), (Rgb8{200, 200, 255}));  // the left margin
  EXPECT_EQ(at(page, 3 * 300, 3 * 50), (Rgb8{255, 255, 255}));  // inside the box
  EXPECT_EQ(at(page, 3 * (kCx - 5), 3 * (kCy - 5)), (Rgb8{200, 200, 255}));  // the lower-right corner
  EXPECT_EQ(at(page, 3 * 100, 3 * kCy + 10), (Rgb8{255, 255, 255}));  // below the graph: the page as it was
  // The texts are there too: black pixels where the model file's name
  // stands (cx - 80, 4), three times as large.
  int black = 0;
  for (int y = 3 * 4; y < 3 * 18; ++y)
    for (int x = 3 * (kCx - 80); x < 3 * (kCx - 50); ++x) black += at(page, x, y) == Rgb8{0, 0, 0};
  EXPECT_GT(black, 20);
}

TEST(Printing, APdfPrinterGetsThePage) {
  FrontEnd fe;
  knownCurve(*fe.view);
  orv::fe::app::MainGraph graph(fe.ctx);
  graph.resized(kCx, kCy);  // the view's client area
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString((fe / "graph.pdf").string()));
  ASSERT_TRUE(orv::fe::app::printGraph(printer, graph, kCx, kCy));
  const std::string pdf = readFile(fe / "graph.pdf");
  EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
  EXPECT_NE(pdf.find("/Type /Page"), std::string::npos);
}

TEST(Printing, CtrlPPrintsThroughThePrintDialog) {
  RunningApp p;
  activate(p.frame());
  const fs::path out = p / "view.pdf";
  bool dialog = false;
  onModal<QPrintDialog>([&](QPrintDialog* d) {
    dialog = true;
    // Print to a file: the dialog's own file field, which it gives the printer.
    auto* file = d->findChild<QLineEdit*>("filename");
    ASSERT_NE(file, nullptr);
    file->setText(QString::fromStdString(out.string()));
    d->printer()->setOutputFileName(QString::fromStdString(out.string()));
    d->accept();
  });
  QTest::keyClick(&p.frame(), Qt::Key_P, Qt::ControlModifier);
  EXPECT_TRUE(dialog);
  ASSERT_TRUE(fs::exists(out));
  EXPECT_EQ(readFile(out).substr(0, 5), "%PDF-");
}

}  // namespace
