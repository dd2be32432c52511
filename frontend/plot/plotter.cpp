#include "frontend/plot/plotter.h"

#include <cmath>
#include <string>
#include <vector>

#include "frontend/core/cformat.h"

namespace orv::fe {

namespace {

// Lines with the canvas's pen through the points that map to pixels; a point
// that does not breaks the line.
void drawLines(Canvas& dc, const PlotFrame& f, std::span<const float> x, std::span<const float> y) {
  const size_t n = std::min(x.size(), y.size());
  std::vector<Pixel> run;
  auto flush = [&] {
    if (run.size() >= 2) dc.polyline(run);
    run.clear();
  };
  for (size_t i = 0; i < n; ++i) {
    if (const auto p = f.pixel(x[i], y[i]))
      run.push_back(*p);
    else
      flush();
  }
  flush();
}

// Filled squares of the colour, their top-left corner at (px - half, py - half).
void drawSquares(Canvas& dc, const PlotFrame& f, std::span<const float> x, std::span<const float> y, int side,
                 Rgb colour) {
  const size_t n = std::min(x.size(), y.size());
  const float half = static_cast<float>(side / 2);
  for (size_t i = 0; i < n; ++i) {
    const auto left = toPixel(f.px(x[i]) - half);
    const auto top = toPixel(f.py(y[i]) - half);
    if (left && top) dc.fillSquare(*left, *top, side, colour);
  }
}

// A tick label: its text and the number of characters.
std::string label(float v) { return cfmt("%.1f", static_cast<double>(v)); }

}  // namespace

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

void CGraphPlotter::DrawAxes(Canvas& dc, int cx, int cy, float xmin, float xmax, float ymin, float ymax, float xstep,
                             float ystep) const {
  const PlotFrame f{cx, cy, xmin, xmax, ymin, ymax};
  if (cx > 0 && cy > 0) dc.fillRect(0, 0, cx, cy, kMarginColour);
  if (cx - 65 > 0 && cy - 60 > 0) dc.fillRect(kBoxLeft, kBoxTop, cx - 65, cy - 60, kWhite);
  dc.setBackground(kMarginColour);
  if (!f.valid()) return;

  // Pixels per unit as the ticks have always been placed: the range divided
  // by the box, in single precision.
  const float xscale = (xmax - xmin) / static_cast<float>(cx - 65);
  for (const float v : tickValues(xmin, xmax, xstep)) {
    const auto t = toPixel((v - xmin) / xscale);
    if (!t) continue;
    const int px = *t + 45;
    dc.line({px, cy - 34}, {px, cy - 40});
    const std::string s = label(v);
    const int len = static_cast<int>(s.size());
    dc.text(px - 7 * len / 2, cy - 32, s, len);
  }
  const float yscale = (ymax - ymin) / static_cast<float>(cy - 60);
  for (const float v : tickValues(ymin, ymax, ystep)) {
    const auto t = toPixel((v - ymin) / yscale);
    if (!t) continue;
    const int py = cy - *t - 40;
    dc.line({39, py}, {45, py});
    const std::string s = label(v);
    const int len = static_cast<int>(s.size());
    dc.text(37 - 8 * len, py - 8, s, len);
  }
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
