// The view's graph drawn with the QPainter canvas into offscreen images:
// the pixels at the mapped vertices of a known curve, the margin and box
// colours, a point outside the axes, and what the canvas itself promises
// (opaque texts and pen gaps, lines toward far points).
#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <memory>
#include <string>

#include "frontend/app/qpaintercanvas.h"
#include "frontend/core/view.h"
#include "frontend/plot/maingraph.h"

namespace {

using namespace orv::fe;

constexpr int kCx = 449, kCy = 380;  // a box of 384 x 320 pixels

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

const Rgb8 kBlue8{0, 0, 255}, kRed8{255, 0, 0}, kMargin8{200, 200, 255}, kWhite8{255, 255, 255};

QImage grab(COrvaneView& v) {
  OnSize(v, kCx, kCy);
  QImage img(kCx, kCy, QImage::Format_RGB32);
  img.fill(Qt::black);
  QPainter p(&img);
  QPainterCanvas dc(p, kCx, kCy);
  OnDraw(v, dc);
  p.end();
  return img;
}

std::unique_ptr<COrvaneView> view() {
  auto v = std::make_unique<COrvaneView>();
  v->OnInitialUpdate("/nonexistent");
  return v;
}

TEST(GraphImage, LinearAxes) {
  auto v = view();
  v->m_nGraph = 2;
  v->g_nNuclRuns = 1;
  v->ACOMP1D = 2;
  v->ACOMP2D = 8;
  // 0..24 mrad and 0..1: px = 16 x + 45, py = 340 - 320 y.
  v->Acorr = {0, 24, 6, 0, 1, 0.5f, 1};
  const float x[4] = {3, 9, 15, 21}, y[4] = {0.25f, 0.75f, 0.5f, 0.1f};
  for (size_t i = 0; i < 4; ++i) v->m_NuThX[i] = x[i], v->m_NuThY[i] = y[i];
  v->m_nNuTh = 4;
  // The latest X-ray curve runs out of the axes, to x = 24.5: clipped.
  v->m_XrThX[0] = 21, v->m_XrThX[1] = 24.5f;
  v->m_XrThY[0] = v->m_XrThY[1] = 0.5f;
  v->m_nXrTh = 2;
  const QImage img = grab(*v);

  const int vx[4] = {93, 189, 285, 381}, vy[4] = {260, 100, 180, 308};
  for (size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(at(img, vx[i], vy[i]), kBlue8);
  }
  EXPECT_EQ(at(img, 5, 200), kMargin8);            // left margin
  EXPECT_EQ(at(img, 5, kCy - 5), kMargin8);        // lower-left corner
  EXPECT_EQ(at(img, 300, 50), kWhite8);            // inside the box, away from the curves
  EXPECT_EQ(at(img, 45 + 100, 20 + 300), kWhite8);
  // The point at 24.5 mrad maps right of the box (its edge is at 429): the
  // line is cut at the edge and the margin stays clear.
  EXPECT_EQ(at(img, 425, 180), kRed8);
  EXPECT_GT(437, kCx - 20);
  EXPECT_EQ(at(img, 437, 180), kMargin8);
  for (int x = kCx - 18; x < kCx; ++x) EXPECT_NE(at(img, x, 180), kRed8) << x;
}

// A spectrum label wider than the 100 pixels it has at the right of the
// graph ends inside the window in the application's font: no dark pixel of
// its text in the last 4 columns.
TEST(GraphImage, LongSpectrumLabelsStayInsideTheWindow) {
  auto v = view();
  v->m_dlgLoadExp.m_nExpSpectra = 2;
  v->m_strSpcExp = {"spectrum_2.5mrad.dat", "spectrum_3.5mrad.dat", "", ""};
  ASSERT_GT(QFontMetrics(QApplication::font()).horizontalAdvance("spectrum_2.5mrad.dat"), 100);
  const QImage img = grab(*v);
  // The labels of spectra 1 and 2 stand from y = 55 and (380 - 50) / 2 + 55.
  int rightmost = -1;
  for (const int top : {55, 220})
    for (int y = top; y < top + 14; ++y)
      for (int x = kCx - 150; x < kCx; ++x)
        if (const Rgb8 c = at(img, x, y); c.r < 128 && c.g < 128 && c.b < 128) rightmost = std::max(rightmost, x);
  ASSERT_GT(rightmost, kCx - 60);  // the labels are there
  EXPECT_LT(rightmost, kCx - 4);
}

TEST(GraphImage, LogarithmicAxis) {
  auto v = view();
  v->m_nGraph = 3;
  v->g_nXrayRuns = 1;
  v->ACOMP1 = 1;
  v->ACOMP2 = 23;
  // -4..0 in decades: py = 340 - 80 (log10 y + 4).
  v->Acorr = {0, 24, 6, 1e-4f, 1, 10, 2};
  const float x[3] = {3, 9, 15}, y[3] = {1e-1f, 1e-3f, 1e-2f};
  for (size_t i = 0; i < 3; ++i) v->m_XrThX[i] = x[i], v->m_XrThY[i] = y[i];
  v->m_nXrTh = 3;
  const QImage img = grab(*v);
  EXPECT_EQ(at(img, 93, 100), kRed8);
  EXPECT_EQ(at(img, 189, 260), kRed8);
  EXPECT_EQ(at(img, 285, 180), kRed8);
  EXPECT_EQ(at(img, 350, 60), kWhite8);
  EXPECT_EQ(at(img, 5, 200), kMargin8);
}

TEST(GraphImage, AxesWithoutAMappingShowTheEmptyBox) {
  auto v = view();
  v->Acorr.m_Lscale = 2;
  v->Acorr.Yfin = 0;
  const QImage img = grab(*v);
  for (int y = 0; y < kCy; y += 7)
    for (int x = 0; x < kCx; x += 7) {
      const bool box = x >= 45 && x < kCx - 20 && y >= 20 && y < kCy - 40;
      ASSERT_EQ(at(img, x, y), box ? kWhite8 : kMargin8) << x << ',' << y;
    }
}

// A canvas on a white image of 200 x 100.
struct Surface {
  QImage img{200, 100, QImage::Format_RGB32};
  std::unique_ptr<QPainter> p;
  std::unique_ptr<QPainterCanvas> dc;
  Surface() {
    img.fill(Qt::white);
    p = std::make_unique<QPainter>(&img);
    dc = std::make_unique<QPainterCanvas>(*p, 200, 100);
  }
  QImage done() {
    dc.reset();
    p->end();
    return img;
  }
};

TEST(QPainterCanvas, DashedPenGapsTakeTheBackgroundColour) {
  Surface s;
  s.dc->setBackground({0, 255, 0});
  s.dc->setPen({PenStyle::Dash, 1, {0, 0, 255}});
  s.dc->line({10, 50}, {190, 50});
  const QImage img = s.done();
  int blue = 0, green = 0;
  for (int x = 12; x < 188; ++x) {
    const Rgb8 c = at(img, x, 50);
    blue += c == kBlue8;
    green += c == Rgb8{0, 255, 0};
    ASSERT_TRUE(c == kBlue8 || c == (Rgb8{0, 255, 0})) << x;
  }
  EXPECT_GT(blue, 0);
  EXPECT_GT(green, 0);
}

TEST(QPainterCanvas, AWidePenIsSolidWhateverItsStyle) {
  Surface s;
  s.dc->setPen({PenStyle::Dot, 2, {0, 0, 255}});
  s.dc->line({10, 50}, {190, 50});
  const QImage img = s.done();
  for (int x = 10; x <= 190; ++x) ASSERT_EQ(at(img, x, 50), kBlue8) << x;
}

TEST(QPainterCanvas, TextsAreOpaqueBlackOnTheBackground) {
  Surface s;
  s.dc->fillRect(0, 0, 200, 100, {255, 0, 0});
  s.dc->setBackground(kWhite);
  s.dc->text(10, 10, "MODEL file:", 5);
  const QImage img = s.done();
  int black = 0, white = 0;
  for (int y = 12; y < 20; ++y)
    for (int x = 11; x < 40; ++x) {
      const Rgb8 c = at(img, x, y);
      black += c == Rgb8{0, 0, 0};
      white += c == kWhite8;
      ASSERT_NE(c, kRed8) << x << ',' << y;  // nothing of the red shows through
    }
  EXPECT_GT(black, 0);
  EXPECT_GT(white, 0);
  EXPECT_EQ(at(img, 150, 15), kRed8);  // five characters only: "MODEL"
}

TEST(QPainterCanvas, LinesTowardFarPointsKeepTheirDirection) {
  Surface s;
  s.dc->setPen({PenStyle::Solid, 1, {255, 0, 0}});
  s.dc->line({20, 20}, {1'000'000'000, 20});
  s.dc->polyline({{10, 10}, {10, 90}, {-1'000'000'000, -1'000'000'000 + 80}});
  s.dc->fillSquare(1'000'000'000, 5, 6, {0, 0, 255});
  s.dc->fillRect(-1'000'000'000, 95, 2'000'000'000, 3, {0, 0, 255});
  const QImage img = s.done();
  EXPECT_EQ(at(img, 199, 20), kRed8);
  EXPECT_EQ(at(img, 10, 50), kRed8);
  EXPECT_EQ(at(img, 5, 85), kRed8);  // back toward the upper left at 45 degrees
  EXPECT_EQ(at(img, 100, 96), kBlue8);
}

}  // namespace
