/*
 * Turns the plot code's drawing calls into QPainter calls and keeps far coordinates away from the
 * painter. Shapes and lines are cut to the client area plus a margin of 64 pixels, and texts that
 * start out of reach are dropped. The pen and background are kept here as well as in the painter,
 * so callers can read them back. The painter is borrowed and must stay active as long as the
 * canvas draws.
 */
#include "frontend/app/qpaintercanvas.h"

#include <QBrush>
#include <QColor>
#include <QFontMetrics>
#include <QLineF>
#include <QPainter>
#include <QPen>
#include <QPoint>
#include <QPolygon>
#include <QRect>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <optional>

#include "frontend/plot/plotter.h"

namespace orv::fe {

namespace {

// How far outside the client area drawing still reaches the painter: wider
// than any pen, square or text line.
constexpr int kMargin = 64;

// The longest a text line can reach into the area from its left.
constexpr int kTextReach = 100000;

QColor qcolor(Rgb c) { return QColor(c.r, c.g, c.b); }

// The part of the segment a-b inside the rectangle [x0, x1] x [y0, y1], or
// nothing.
std::optional<QLineF> clipped(Pixel a, Pixel b, double x0, double y0, double x1, double y1) {
  // The result is a pair of fractions along a-b. With x1 = 864, a segment from (0, 10) to (8640,
  // 10) gives 0 and 0.1, so the part kept ends at (864, 10).
  const auto t = clipSegment(a.x, a.y, b.x, b.y, x0, y0, x1, y1);
  if (!t) return std::nullopt;
  // Subtracting as doubles avoids integer overflow between points far apart.
  const double dx = static_cast<double>(b.x) - a.x, dy = static_cast<double>(b.y) - a.y;
  return QLineF(a.x + t->first * dx, a.y + t->first * dy, a.x + t->second * dx, a.y + t->second * dy);
}

}  // namespace

QPainterCanvas::QPainterCanvas(QPainter& painter, int width, int height)
    : painter_(painter), width_(width), height_(height) {
  painter_.setRenderHint(QPainter::Antialiasing, false);
  painter_.setRenderHint(QPainter::TextAntialiasing, false);
  painter_.setBackgroundMode(Qt::OpaqueMode);
  // Pushes the default pen and background into the painter, so that it agrees with the members
  // before the first drawing call.
  setPen(pen_);
  setBackground(background_);
}

void QPainterCanvas::setPen(const Pen& pen) {
  pen_ = pen;
  QPen q(qcolor(pen.colour));
  // Qt draws a pen of width 0 one device pixel wide at any scale. At least 1 makes thin lines grow
  // with a scaled page.
  q.setWidth(std::max(pen.width, 1));
  if (pen.width > 1) {
    // A wide pen is solid whatever its style, with round ends and joins.
    q.setStyle(Qt::SolidLine);
    q.setCapStyle(Qt::RoundCap);
    q.setJoinStyle(Qt::RoundJoin);
  } else {
    q.setStyle(pen.style == PenStyle::Dash ? Qt::DashLine : pen.style == PenStyle::Dot ? Qt::DotLine : Qt::SolidLine);
    q.setCapStyle(Qt::SquareCap);  // both end pixels drawn
  }
  painter_.setPen(q);
}

void QPainterCanvas::setBackground(Rgb colour) {
  background_ = colour;
  painter_.setBackground(QBrush(qcolor(colour)));
}

// A rectangle with no width or height draws nothing. With x = -1000 and w = 1100 the left edge
// moves to -64 and the right stays at 100, so 164 columns are filled.
void QPainterCanvas::fillRect(int x, int y, int w, int h, Rgb colour) {
  if (w <= 0 || h <= 0) return;
  // Within the reach of the area, in 64 bits: corners may lie far outside.
  const int64_t left = std::max<int64_t>(x, -kMargin), top = std::max<int64_t>(y, -kMargin);
  const int64_t right = std::min<int64_t>(int64_t{x} + w, width_ + kMargin);
  const int64_t bottom = std::min<int64_t>(int64_t{y} + h, height_ + kMargin);
  if (right <= left || bottom <= top) return;
  painter_.fillRect(QRect(static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
                          static_cast<int>(bottom - top)),
                    qcolor(colour));
}

void QPainterCanvas::fillSquare(int x, int y, int side, Rgb colour) { fillRect(x, y, side, side, colour); }

bool QPainterCanvas::near(Pixel p) const {
  return p.x >= -kMargin && p.x <= width_ + kMargin && p.y >= -kMargin && p.y <= height_ + kMargin;
}

void QPainterCanvas::line(Pixel from, Pixel to) {
  // When both ends are within the margin, so is everything between them, and the line can keep its
  // whole-pixel ends.
  if (near(from) && near(to)) {
    painter_.drawLine(QPoint(from.x, from.y), QPoint(to.x, to.y));
  } else if (const auto part = clipped(from, to, -kMargin, -kMargin, width_ + kMargin, height_ + kMargin)) {
    painter_.drawLine(*part);
  }
}

void QPainterCanvas::polyline(const std::vector<Pixel>& points) {
  // Drawn as one polyline, the dash pattern and joins run on through the points. The fallback
  // below draws separate segments, so the pattern starts again at each point.
  if (std::all_of(points.begin(), points.end(), [this](Pixel p) { return near(p); })) {
    QPolygon q;
    q.reserve(static_cast<int>(points.size()));
    for (const Pixel& p : points) q << QPoint(p.x, p.y);
    painter_.drawPolyline(q);
    return;
  }
  for (size_t i = 1; i < points.size(); ++i) line(points[i - 1], points[i]);
}

void QPainterCanvas::text(int x, int y, std::string_view text, int count) {
  // The count is in bytes of UTF-8, not characters; a negative one draws nothing and one past the
  // end means the whole text.
  const int n = std::clamp(count, 0, static_cast<int>(text.size()));
  if (n == 0 || y < -kMargin || y > height_ + kMargin || x > width_ + kMargin || x < -kTextReach) return;
  const QString s = QString::fromUtf8(text.data(), n);
  painter_.save();
  painter_.setPen(QPen(Qt::black));
  const QFontMetrics metrics(painter_.font());
  // y is the top of the text while Qt expects the baseline: with y = 10 and an ascent of 12 the
  // baseline is 22.
  painter_.drawText(QPoint(x, y + metrics.ascent()), s);
  painter_.restore();
}

int QPainterCanvas::textWidth(std::string_view text, int count) const {
  // The same clamp as in text(), so the width measured belongs to the bytes that would be drawn.
  const int n = std::clamp(count, 0, static_cast<int>(text.size()));
  return painter_.fontMetrics().horizontalAdvance(QString::fromUtf8(text.data(), n));
}

int QPainterCanvas::textHeight() const { return painter_.fontMetrics().height(); }

}  // namespace orv::fe
