// Printing the view: the whole graph, scaled to the page. The print path
// drawn into a page-sized image puts the curve's vertices, the margin and
// the box where the scale puts them; the layout on a page keeps the
// screen's proportions and makes the font a sixtieth of the page's shorter
// side, so labels on A4 are at least 8 pt; a printer writing a PDF file
// offscreen gets a page; Ctrl+P goes through the print dialog, print
// preview shows the page, and the print setup's paper and orientation reach
// the next print; the graph windows print too.
#include <QComboBox>
#include <QFontMetricsF>
#include <QImage>
#include <QLineEdit>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QRadioButton>
#include <QTest>

#include <locale>
#include <memory>
#include <sstream>

#include "app_support.h"
#include "frontend/app/graphwindow.h"
#include "frontend/app/printing.h"
#include "frontend/support/frontend_fixture.h"

namespace {

using namespace orvtest;
using orv::fe::COrvaneView;
using orv::fe::app::GraphWindowDialog;
using orv::fe::app::PageLayout;
using orv::fe::app::pageLayout;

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
    orv::fe::app::paintLaidOut(painter, {QSize(kCx, kCy), 3}, orv::fe::app::printableGraph(graph, QSize(kCx, kCy)));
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
  ASSERT_TRUE(orv::fe::app::printGraph(printer, orv::fe::app::printableGraph(graph, QSize(kCx, kCy))));
  const std::string pdf = readFile(fe / "graph.pdf");
  EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
  EXPECT_NE(pdf.find("/Type /Page"), std::string::npos);
}

// Device pixels of the page sizes below at 300 dpi.
constexpr int kA4W = 2480, kA4H = 3508, kA5W = 1748, kA5H = 2480;

// The layout on the page: the font (12 pixels here) a sixtieth of the
// shorter side, so 720 pixels of layout span that side whatever the paper;
// the screen's proportions filled to the page's limiting side.
TEST(Printing, TheLayoutScalesTheTextWithThePage) {
  struct Case {
    const char* name;
    QSize page, screen;
    QSize area;    // floor(screen x fit / scale)
    double scale;  // shorter side / 720
  };
  const Case cases[] = {
      {"A4 portrait, a wide view: as wide as the page", {kA4W, kA4H}, {900, 560}, {720, 448}, kA4W / 720.0},
      {"A5 portrait: the same layout, smaller", {kA5W, kA5H}, {900, 560}, {720, 448}, kA5W / 720.0},
      // fit = 3508 / 900, area = 900 fit / scale = 3508 x 720 / 2480 = 1018.45
      {"A4 landscape: the long side limits", {kA4H, kA4W}, {900, 560}, {1018, 633}, kA4W / 720.0},
      // fit = 3508 / 800: the height limits; 400 x 3508 / 800 x 720 / 2480 = 509.2
      {"A4 portrait, a tall view", {kA4W, kA4H}, {400, 800}, {509, 1018}, kA4W / 720.0},
      {"an empty page", {0, 0}, {900, 560}, {}, 0},
      {"an empty screen", {kA4W, kA4H}, {0, 560}, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PageLayout l = pageLayout(c.page, c.screen, 12);
    EXPECT_EQ(l.area, c.area);
    EXPECT_NEAR(l.scale, c.scale, 1e-12);
    // The graph lies on the page.
    EXPECT_LE(l.area.width() * l.scale, c.page.width());
    EXPECT_LE(l.area.height() * l.scale, c.page.height());
  }
}

// The X-axis label measured on an A4 page of 150 dpi, the screen's font:
// the height of its ink over the ink of one em of the same font gives the
// em on paper, at least 8 pt in both orientations, for the usual window and
// for a maximised one (the graph is laid out for the page, not shrunk from
// the screen).
TEST(Printing, LabelsOnAnA4PageAreAtLeastEightPoints) {
  FrontEnd fe;
  knownCurve(*fe.view);
  orv::fe::app::MainGraph graph(fe.ctx);
  const QString label = QStringLiteral(" Glancing angle (mrad)");
  QFont font = QApplication::font();
  font.setPixelSize(100);
  const double inkPerEm = QFontMetricsF(font).tightBoundingRect(label).height() / 100;
  constexpr double kDpi = 150;
  for (const QSize screen : {QSize(900, 560), QSize(1900, 1000)}) {
    graph.resized(screen.width(), screen.height());
    for (const QSize page : {QSize(1240, 1754), QSize(1754, 1240)}) {
      SCOPED_TRACE(std::to_string(screen.width()) + " on " + std::to_string(page.width()));
      QImage img(page, QImage::Format_RGB32);
      img.setDotsPerMeterX(static_cast<int>(kDpi / 0.0254));
      img.setDotsPerMeterY(static_cast<int>(kDpi / 0.0254));
      img.fill(Qt::white);
      {
        QPainter painter(&img);
        orv::fe::app::paintOnPage(painter, page, orv::fe::app::printableGraph(graph, screen));
      }
      // The label stands at (cx / 2 - 40, cy - 17) of the layout.
      const PageLayout l = pageLayout(page, screen, orv::fe::app::screenFontPixels());
      const int x0 = static_cast<int>(l.scale * (l.area.width() / 2 - 40));
      const int x1 = std::min(page.width(), static_cast<int>(l.scale * (l.area.width() / 2 + 200)));
      const int y0 = static_cast<int>(l.scale * (l.area.height() - 17));
      const int y1 = std::min(page.height(), static_cast<int>(l.scale * l.area.height()));
      int top = -1, bottom = -1;
      for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
          if (at(img, x, y) == Rgb8{0, 0, 0}) {
            if (top < 0) top = y;
            bottom = y;
            break;
          }
      ASSERT_GE(top, 0) << "no label";
      const double emPoints = (bottom - top + 1) / inkPerEm * 72 / kDpi;
      EXPECT_GE(emPoints, 8.0);
      EXPECT_LE(emPoints, 12.0);  // and not out of measure
      // The view is laid out for the screen again.
      EXPECT_EQ(fe.view->m_cx, screen.width());
      EXPECT_EQ(fe.view->m_cy, screen.height());
    }
  }
}

// The MediaBox of a PDF file's (first) page in points: "/MediaBox [x0 y0 x1
// y1]", four numbers and nothing else between the brackets.
QSizeF mediaBox(const std::string& pdf) {
  const std::string key = "/MediaBox [";
  const size_t at = pdf.find(key);
  if (at == std::string::npos) return {};
  const size_t end = pdf.find(']', at);
  if (end == std::string::npos) return {};
  std::istringstream in(pdf.substr(at + key.size(), end - at - key.size()));
  in.imbue(std::locale::classic());
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  if (!(in >> x0 >> y0 >> x1 >> y1) || !(in >> std::ws).eof()) return {};
  return {x1 - x0, y1 - y0};
}

// Ctrl+P in `window`, the print dialog printing to `out`.
void printToFile(QWidget& window, const fs::path& out) {
  bool dialog = false;
  onModal<QPrintDialog>([&](QPrintDialog* d) {
    dialog = true;
    auto* file = d->findChild<QLineEdit*>("filename");
    ASSERT_NE(file, nullptr);
    file->setText(QString::fromStdString(out.string()));
    d->printer()->setOutputFileName(QString::fromStdString(out.string()));
    d->accept();
  });
  activate(window);
  QTest::keyClick(&window, Qt::Key_P, Qt::ControlModifier);
  EXPECT_TRUE(dialog);
}

// Print setup: A5 and landscape chosen in its dialog as a user does reach
// the next print, after a first print on the portrait default.
TEST(Printing, PrintSetupChoosesPaperAndOrientationOfTheNextPrints) {
  RunningApp p;
  knownCurve(p.view());
  activate(p.frame());
  printToFile(p.frame(), p / "before.pdf");
  const QSizeF before = mediaBox(readFile(p / "before.pdf"));
  EXPECT_LT(before.width(), before.height());  // portrait
  bool shown = false;
  onModal<QPageSetupDialog>([&](QPageSetupDialog* d) {
    shown = true;
    auto* size = d->findChild<QComboBox*>("pageSizeCombo");
    auto* landscape = d->findChild<QRadioButton*>("landscape");
    ASSERT_TRUE(size && landscape);
    const int a5 = size->findText(QStringLiteral("A5"), Qt::MatchStartsWith);
    ASSERT_GE(a5, 0);
    size->setCurrentIndex(a5);
    landscape->click();
    d->accept();
  });
  p.frame().command(57606);
  ASSERT_TRUE(shown);

  for (const char* name : {"a5.pdf", "a5-again.pdf"}) {
    SCOPED_TRACE(name);
    printToFile(p.frame(), p / name);
    // A5 is 210 x 148 mm: 595.3 x 419.5 pt across.
    const QSizeF after = mediaBox(readFile(p / name));
    EXPECT_NEAR(after.width(), 595.3, 1.0);
    EXPECT_NEAR(after.height(), 419.5, 1.0);
  }
}

TEST(Printing, CtrlPPrintsThroughThePrintDialog) {
  RunningApp p;
  activate(p.frame());
  const fs::path out = p / "view.pdf";
  printToFile(p.frame(), out);
  ASSERT_TRUE(fs::exists(out));
  EXPECT_EQ(readFile(out).substr(0, 5), "%PDF-");
}

// The preview widget of a dialog shown: the page drawn, then the dialog
// closed; its image.
QImage previewPage(QPrintPreviewDialog* d) {
  auto* w = d->findChild<QPrintPreviewWidget*>();
  EXPECT_NE(w, nullptr);
  QImage img;
  if (w && waitFor([w] { return w->pageCount() == 1; })) img = w->grab().toImage();
  d->reject();
  return img;
}

// The pixels within 40 of this colour in each component (the preview
// smooths the page it shrinks).
int count(const QImage& img, Rgb8 c) {
  int n = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      const Rgb8 p = at(img, x, y);
      n += std::abs(p.r - c.r) <= 40 && std::abs(p.g - c.g) <= 40 && std::abs(p.b - c.b) <= 40;
    }
  return n;
}

// Print preview (Ctrl+Shift+P) shows one page with the graph: the margin's
// colour and the white of the box fill much of it; the view keeps its own
// size for the screen.
TEST(Printing, PrintPreviewShowsThePage) {
  RunningApp p;
  knownCurve(p.view());
  activate(p.frame());
  QImage page;
  onModal<QPrintPreviewDialog>([&](QPrintPreviewDialog* d) { page = previewPage(d); });
  QTest::keyClick(&p.frame(), Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
  ASSERT_FALSE(page.isNull());
  EXPECT_GT(count(page, Rgb8{200, 200, 255}), 2000);
  EXPECT_EQ(p.view().m_cx, p.frame().view()->width());
  EXPECT_EQ(p.view().m_cy, p.frame().view()->height());
}

// The electron-density window takes the two keys: Ctrl+P prints its graph
// to a PDF file, Ctrl+Shift+P previews it; the window's size stays its own.
TEST(Printing, GraphWindowsPrintAndPreview) {
  RunningApp p;
  fs::copy_file(dataDir() / "frontend" / "profiles" / "EL_mod.RES", p / "EL_mod.RES");
  COrvaneView& v = p.view();
  v.g_nSettingsMode = 2;  // the depth axis of the settings: 0 .. 30 nm over the profile
  v.Xmodmin = 0, v.Xmodmax = 30, v.Xmodstep = 10, v.Yhfi = 1.3f;
  QImage page;
  QSize sizeAfter;
  onModal<GraphWindowDialog>([&](GraphWindowDialog* d) {
    printToFile(*d, p / "window.pdf");
    onModal<QPrintPreviewDialog>([&](QPrintPreviewDialog* pd) { page = previewPage(pd); });
    activate(*d);
    QTest::keyClick(d, Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
    sizeAfter = QSize(d->window().m_cx, d->window().m_cy);
    QTest::keyClick(d, Qt::Key_Escape);
  });
  trigger(p.frame(), 32813);  // MODEL graphs > El density
  ASSERT_TRUE(fs::exists(p / "window.pdf"));
  EXPECT_EQ(readFile(p / "window.pdf").substr(0, 5), "%PDF-");
  ASSERT_FALSE(page.isNull());
  EXPECT_GT(count(page, Rgb8{200, 200, 255}), 2000);
  // The profile's real part: a thin red line, which the shrunk page blends
  // with the white around it (255, 45, 45).
  int red = 0;
  for (int y = 0; y < page.height(); ++y)
    for (int x = 0; x < page.width(); ++x) {
      const Rgb8 c = at(page, x, y);
      red += c.r >= 200 && c.g <= 80 && c.b <= 80;
    }
  EXPECT_GT(red, 20);
  EXPECT_EQ(sizeAfter, QSize(orv::fe::kGraphWindowWidth, orv::fe::kGraphWindowHeight));
}

}  // namespace
