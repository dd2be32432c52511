#include "frontend/plot/plotter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "frontend/core/cformat.h"

namespace orv::fe {

namespace {

// The plot box in mapped pixels, its edges included: what the axes span
// (px of xmin .. xmax, py of ymax .. ymin).
struct Box {
  double left, top, right, bottom;
  explicit Box(const PlotFrame& f) : left(kBoxLeft), top(kBoxTop), right(f.cx - kBoxRight), bottom(f.cy - kBoxBottom) {}
  bool holds(double x, double y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};

// A point as mapped, before truncation.
struct Mapped {
  float x, y;
};

std::optional<Mapped> mapped(const PlotFrame& f, float x, float y) {
  const float px = f.px(x), py = f.py(y);
  if (!std::isfinite(px) || !std::isfinite(py)) return std::nullopt;
  return Mapped{px, py};
}

Pixel pixelOf(double x, double y) { return {*toPixel(static_cast<float>(x)), *toPixel(static_cast<float>(y))}; }
Pixel pixelOf(const Mapped& m) { return pixelOf(m.x, m.y); }

// The part of the segment a-b within the box.
std::optional<std::pair<double, double>> clip(const Mapped& a, const Mapped& b, const Box& box) {
  return clipSegment(a.x, a.y, b.x, b.y, box.left, box.top, box.right, box.bottom);
}

// Lines with the canvas's pen through the points, within the plot box: a
// segment that leaves the box ends at its edge and the line goes on where
// it comes back. A point that does not map breaks the line.
void drawLines(Canvas& dc, const PlotFrame& f, std::span<const float> x, std::span<const float> y) {
  const size_t n = std::min(x.size(), y.size());
  const Box box(f);
  std::vector<Pixel> run;
  auto flush = [&] {
    if (run.size() >= 2) dc.polyline(run);
    run.clear();
  };
  std::optional<Mapped> prev;
  for (size_t i = 0; i < n; ++i) {
    const std::optional<Mapped> p = mapped(f, x[i], y[i]);
    if (!p) {
      flush();
      prev.reset();
      continue;
    }
    if (!prev) {
      if (box.holds(p->x, p->y)) run.push_back(pixelOf(*p));
      prev = p;
      continue;
    }
    const auto t = clip(*prev, *p, box);
    if (!t || t->second <= t->first) {  // misses the box, or touches it at a point
      flush();
    } else {
      const double dx = static_cast<double>(p->x) - prev->x, dy = static_cast<double>(p->y) - prev->y;
      if (t->first > 0) {  // comes into the box here
        flush();
        run.push_back(pixelOf(prev->x + t->first * dx, prev->y + t->first * dy));
      } else if (run.empty()) {
        run.push_back(pixelOf(*prev));
      }
      if (t->second < 1) {  // leaves the box here
        run.push_back(pixelOf(prev->x + t->second * dx, prev->y + t->second * dy));
        flush();
      } else {
        run.push_back(pixelOf(*p));
      }
    }
    prev = p;
  }
  flush();
}

// Filled squares of the colour, their top-left corner at (px - half,
// py - half), each cut to the plot box.
void drawSquares(Canvas& dc, const PlotFrame& f, std::span<const float> x, std::span<const float> y, int side,
                 Rgb colour) {
  const size_t n = std::min(x.size(), y.size());
  const float half = static_cast<float>(side / 2);
  const Box box(f);
  // The box's pixels, edges included, as a half-open range.
  const int64_t bx0 = kBoxLeft, by0 = kBoxTop, bx1 = static_cast<int64_t>(box.right) + 1,
                by1 = static_cast<int64_t>(box.bottom) + 1;
  for (size_t i = 0; i < n; ++i) {
    const auto left = toPixel(f.px(x[i]) - half);
    const auto top = toPixel(f.py(y[i]) - half);
    if (!left || !top) continue;
    const int64_t x0 = std::max<int64_t>(*left, bx0), y0 = std::max<int64_t>(*top, by0);
    const int64_t x1 = std::min<int64_t>(int64_t{*left} + side, bx1), y1 = std::min<int64_t>(int64_t{*top} + side, by1);
    if (x1 <= x0 || y1 <= y0) continue;
    if (x0 == *left && y0 == *top && x1 - x0 == side && y1 - y0 == side)
      dc.fillSquare(*left, *top, side, colour);
    else
      dc.fillRect(static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0), static_cast<int>(y1 - y0),
                  colour);
  }
}

// A tick label: "%.1f", or as many more decimals (up to 6) as the value
// needs to be read within half a percent of the step (0.65 on a 0 .. 1.3
// axis by 0.65, not "0.6"). The ticks are float sums, so a value is taken as
// its nearest decimal within that tolerance.
std::string label(float v, float step) {
  const double tolerance = kTickTolerance * std::fabs(static_cast<double>(step));
  int d = 1;
  for (; d < kMaxLabelDecimals; ++d) {
    const double scale = std::pow(10.0, d);
    if (std::fabs(std::round(v * scale) / scale - v) <= tolerance) break;
  }
  return cfmt("%.*f", d, static_cast<double>(v));
}

}  // namespace

std::optional<std::pair<double, double>> clipSegment(double ax, double ay, double bx, double by, double x0, double y0,
                                                     double x1, double y1) {
  const double dx = bx - ax, dy = by - ay;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {ax - x0, x1 - ax, ay - y0, y1 - ay};
  double t0 = 0, t1 = 1;
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0) {
      if (q[i] < 0) return std::nullopt;
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0)
      t0 = std::max(t0, t);
    else
      t1 = std::min(t1, t);
    if (t0 > t1) return std::nullopt;
  }
  return std::make_pair(t0, t1);
}

bool PlotFrame::valid() const {
  return cx >= kMinClientWidth && cy >= kMinClientHeight && std::isfinite(xmin) && std::isfinite(xmax) &&
         std::isfinite(ymin) && std::isfinite(ymax) && xmax != xmin && ymax != ymin;
}

float PlotFrame::px(float x) const {
  return static_cast<float>((static_cast<double>(x) - xmin) * (cx - 65) / (static_cast<double>(xmax) - xmin) + 45);
}

float PlotFrame::py(float y) const {
  return static_cast<float>(cy - (static_cast<double>(y) - ymin) * (cy - 60) / (static_cast<double>(ymax) - ymin) -
                            40);
}

std::optional<Pixel> PlotFrame::pixel(float x, float y) const {
  const auto a = toPixel(px(x));
  const auto b = toPixel(py(y));
  if (!a || !b) return std::nullopt;
  return Pixel{*a, *b};
}

std::optional<int> toPixel(float v) {
  if (!std::isfinite(v)) return std::nullopt;
  if (v >= static_cast<float>(kPixelLimit)) return kPixelLimit;
  if (v <= -static_cast<float>(kPixelLimit)) return -kPixelLimit;
  return static_cast<int>(v);
}

std::vector<float> tickValues(float lo, float hi, float step) {
  std::vector<float> ticks;
  if (!(std::isfinite(lo) && std::isfinite(hi) && std::isfinite(step) && step > 0 && hi > lo)) return ticks;
  const float end = hi + step;
  for (float v = lo; v < end && ticks.size() < static_cast<size_t>(kMaxTicks);) {
    ticks.push_back(v);
    const float next = v + step;
    if (!(next > v)) break;  // the step is lost in the value's rounding
    v = next;
  }
  return ticks;
}

namespace {

// A tick label as it is placed: its text and its box. A tick beyond the
// axis end has none.
struct Label {
  std::string text;
  int x = 0, y = 0, w = 0, h = 0;
  bool onAxis = false;    // its tick lies on the axis: it is drawn
  bool inWindow = false;  // its box reaches into the client area (else it is left where it falls)
};

// Two boxes that come closer than kLabelGap pixels side by side, or overlap
// in height.
bool touch(const Label& a, const Label& b) {
  const bool apartX = a.x + a.w + kLabelGap <= b.x || b.x + b.w + kLabelGap <= a.x;
  const bool apartY = a.y + a.h <= b.y || b.y + b.h <= a.y;
  return !apartX && !apartY;
}

// A label whose box reaches into the client area but not wholly: moved in.
void moveIn(Label& l, int cx, int cy) {
  l.inWindow = l.onAxis && l.x < cx && l.x + l.w > 0 && l.y < cy && l.y + l.h > 0;
  if (!l.inWindow) return;
  l.x = std::clamp(l.x, 0, std::max(0, cx - l.w));
  l.y = std::clamp(l.y, 0, std::max(0, cy - l.h));
}

// Every how many ticks a label is drawn: the least k for which the labels of
// ticks 0, k, 2k, ... in the window do not touch.
size_t labelEvery(const std::vector<Label>& labels) {
  for (size_t k = 1; k < labels.size(); ++k) {
    const Label* last = nullptr;
    bool clear = true;
    for (size_t i = 0; i < labels.size() && clear; i += k) {
      if (!labels[i].inWindow) continue;
      if (last && touch(*last, labels[i])) clear = false;
      last = &labels[i];
    }
    if (clear) return k;
  }
  return std::max<size_t>(labels.size(), 1);
}

// Tick marks with their labels; a label is drawn at every `labelEvery` tick.
struct AxisTicks {
  std::vector<std::pair<Pixel, Pixel>> marks;
  std::vector<Label> labels;
};

void drawTicks(Canvas& dc, const AxisTicks& t) {
  const size_t every = labelEvery(t.labels);
  for (size_t i = 0; i < t.marks.size(); ++i) {
    dc.line(t.marks[i].first, t.marks[i].second);
    if (i % every != 0) continue;
    const Label& l = t.labels[i];
    if (!l.onAxis) continue;
    dc.text(l.x, l.y, l.text, static_cast<int>(l.text.size()));
  }
}

}  // namespace

bool tickOnAxis(float v, float hi, float step) {
  return static_cast<double>(v) <= static_cast<double>(hi) + kTickTolerance * std::fabs(static_cast<double>(step));
}

int ticksWithin(float lo, float hi, float step) {
  int n = 0;
  for (const float v : tickValues(lo, hi, step))
    if (tickOnAxis(v, hi, step)) ++n;
  return n;
}

float labelStep(float lo, float hi, float step) {
  if (ticksWithin(lo, hi, step) >= 2 || !(std::isfinite(lo) && std::isfinite(hi) && hi > lo)) return step;
  // The least of 1, 2, 5 times a power of ten that the range holds at most
  // nine times: four to ten ticks.
  const double least = (static_cast<double>(hi) - lo) / 9;
  const double decade = std::pow(10.0, std::floor(std::log10(least)));
  for (const double m : {1.0, 2.0, 5.0, 10.0})
    if (m * decade >= least * (1 - 1e-6)) return static_cast<float>(m * decade);
  return static_cast<float>(10 * decade);
}

void CGraphPlotter::DrawAxes(Canvas& dc, int cx, int cy, float xmin, float xmax, float ymin, float ymax, float xstep,
                             float ystep) const {
  const PlotFrame f{cx, cy, xmin, xmax, ymin, ymax};
  if (cx > 0 && cy > 0) dc.fillRect(0, 0, cx, cy, kMarginColour);
  if (cx - 65 > 0 && cy - 60 > 0) dc.fillRect(kBoxLeft, kBoxTop, cx - 65, cy - 60, kWhite);
  dc.setBackground(kMarginColour);
  if (!f.valid()) return;
  xstep = labelStep(xmin, xmax, xstep);
  ystep = labelStep(ymin, ymax, ystep);
  const int h = dc.textHeight();

  // Pixels per unit as the ticks have always been placed: the range divided
  // by the box, in single precision.
  AxisTicks xt;
  const float xscale = (xmax - xmin) / static_cast<float>(cx - 65);
  for (const float v : tickValues(xmin, xmax, xstep)) {
    const auto t = toPixel((v - xmin) / xscale);
    if (!t) continue;
    const int px = *t + 45;
    xt.marks.push_back({{px, cy - 34}, {px, cy - 40}});
    Label& l = xt.labels.emplace_back();
    l.onAxis = tickOnAxis(v, xmax, xstep);
    if (!l.onAxis) continue;
    l.text = label(v, xstep);
    l.w = dc.textWidth(l.text, static_cast<int>(l.text.size()));
    l.h = h;
    l.x = px - l.w / 2;  // centred under the tick
    l.y = cy - 32;
    moveIn(l, cx, cy);
  }
  drawTicks(dc, xt);

  AxisTicks yt;
  const float yscale = (ymax - ymin) / static_cast<float>(cy - 60);
  for (const float v : tickValues(ymin, ymax, ystep)) {
    const auto t = toPixel((v - ymin) / yscale);
    if (!t) continue;
    const int py = cy - *t - 40;
    yt.marks.push_back({{39, py}, {45, py}});
    Label& l = yt.labels.emplace_back();
    l.onAxis = tickOnAxis(v, ymax, ystep);
    if (!l.onAxis) continue;
    l.text = label(v, ystep);
    const int len = static_cast<int>(l.text.size());
    l.w = dc.textWidth(l.text, len);
    l.h = h;
    l.x = 37 - 8 * len;  // ends near x = 37, 8 pixels a character
    l.y = py - h / 2;
    moveIn(l, cx, cy);
  }
  drawTicks(dc, yt);
}

void CGraphPlotter::DrawLegend(Canvas& dc, int x, int y, std::span<const LegendEntry> entries) const {
  const int h = dc.textHeight();
  const int row = std::max(kLegendRow, h);
  const Pen old = dc.pen();
  dc.setBackground(kWhite);
  for (const LegendEntry& e : entries) {
    const int middle = y + h / 2;
    dc.setPen({e.style, 1, e.colour});
    dc.polyline({{x - kLegendSampleGap - kLegendSample, middle}, {x - kLegendSampleGap, middle}});
    dc.text(x, y, e.text, static_cast<int>(e.text.size()));
    y += row;
  }
  dc.setPen(old);
}

void CGraphPlotter::DrawCurve(Canvas& dc, int cx, int cy, float xmin, float xmax, float ymin, float ymax,
                              std::span<const float> x, std::span<const float> y, Rgb colour, PenStyle style) const {
  dc.setBackground(kWhite);
  const PlotFrame f{cx, cy, xmin, xmax, ymin, ymax};
  if (!f.valid()) return;
  const Pen old = dc.pen();
  dc.setPen({style, 1, colour});
  drawLines(dc, f, x, y);
  dc.setPen(old);
}

void CGraphPlotter::DrawData(Canvas& dc, int cx, int cy, float xmin, float xmax, float ymin, float ymax,
                             std::span<const float> x, std::span<const float> y, Rgb colour, int mode,
                             PenStyle style) const {
  dc.setBackground(colour);
  const PlotFrame f{cx, cy, xmin, xmax, ymin, ymax};
  switch (mode) {
    case 0:
    case 2: {
      if (!f.valid()) return;
      const Pen old = dc.pen();
      dc.setPen({style, 2, colour});  // two pixels wide: solid whatever the style
      if (mode == 2) drawSquares(dc, f, x, y, 6, colour);
      drawLines(dc, f, x, y);
      dc.setPen(old);
      return;
    }
    case 1:
      if (f.valid()) drawSquares(dc, f, x, y, 2, colour);
      dc.setBackground(kWhite);
      return;
    default:
      return;
  }
}

}  // namespace orv::fe
