// CGraphPlotter: draws every graph of the front-end, on a Canvas.
//
// Geometry, for a client area of cx x cy pixels: the plot box has its left
// edge at x = 45 and its top at y = 20, and is cx - 65 wide and cy - 60 high
// (margins: left 45, top 20, right 20, bottom 40). The area outside the box
// is RGB(200, 200, 255), the box white; the box's edges are the axes.
//
// A data point (x, y) maps to
//   px = (x - xmin) * (cx - 65) / (xmax - xmin) + 45
//   py = cy - (y - ymin) * (cy - 60) / (ymax - ymin) - 40
// computed in double, stored as a float, then truncated toward zero (so
// -0.7 gives 0). A coordinate beyond +-1e9 pixels is held at that limit.
//
// Every curve is clipped to the plot box, edges included (px from 45 to
// cx - 20, py from 20 to cy - 40: the axes' range): a line that leaves the
// box ends at its edge and comes back where it enters again, and a square
// is cut at the edge. A point whose mapping is not finite (NaN data, or an
// overflow) is not drawn and breaks the line there. Texts and tick marks
// stand outside the box and are not clipped.
//
// The mapping is defined only for a client area of at least 66 x 61 pixels
// and finite axes with xmax != xmin and ymax != ymin. Otherwise DrawAxes
// fills the background and the box only, and the curves draw nothing.
//
// Each call leaves the canvas's background colour as the graphs expect it
// (it shows behind the texts drawn next): RGB(200, 200, 255) after
// DrawAxes, white after DrawCurve, the curve's colour after DrawData in
// modes 0 and 2 and white in mode 1. Pens are restored after each call.
//
// The plotter keeps nothing between calls.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <utility>

#include "frontend/plot/canvas.h"

namespace orv::fe {

inline constexpr int kBoxLeft = 45, kBoxTop = 20, kBoxRight = 20, kBoxBottom = 40;
inline constexpr int kMinClientWidth = 66, kMinClientHeight = 61;
inline constexpr int kPixelLimit = 1'000'000'000;
inline constexpr int kMaxTicks = 1000;
inline constexpr int kMaxLabelDecimals = 6;
// The least room between two tick labels side by side.
inline constexpr int kLabelGap = 4;
// A tick value is read to half a percent of the step: its label's decimals,
// and whether a float sum that should end at the axis end lies on it.
inline constexpr double kTickTolerance = 0.005;

// The client size and the axes of one call.
struct PlotFrame {
  int cx = 0, cy = 0;
  float xmin = 0, xmax = 0, ymin = 0, ymax = 0;

  bool valid() const;
  // The mapped coordinates before truncation.
  float px(float x) const;
  float py(float y) const;
  // The pixel of a data point; nothing when its mapping is not finite.
  std::optional<Pixel> pixel(float x, float y) const;
};

// The part of the segment from (ax, ay) to (bx, by) within the rectangle
// [x0, x1] x [y0, y1], edges included, as the parameters t0 <= t1 of the
// points a + t (b - a) (Liang-Barsky); nothing when it misses the rectangle.
std::optional<std::pair<double, double>> clipSegment(double ax, double ay, double bx, double by, double x0, double y0,
                                                     double x1, double y1);

// Truncation toward zero, held within +-kPixelLimit; nothing for NaN and
// infinities.
std::optional<int> toPixel(float v);

// The values at which an axis from lo to hi gets a tick: from lo in steps of
// `step` (a float sum) while below hi + step. None unless the step is finite
// and above 0 and the axis finite with hi > lo; the list ends where adding
// the step no longer changes the value, and after kMaxTicks ticks.
std::vector<float> tickValues(float lo, float hi, float step);

// Whether a tick at v lies on an axis that ends at hi: not beyond it by more
// than kTickTolerance of a step (float sums creep). The last tick of
// tickValues may lie beyond the end by up to a step: it gets no label.
bool tickOnAxis(float v, float hi, float step);

// How many of those ticks lie on the axis lo .. hi (tickOnAxis).
int ticksWithin(float lo, float hi, float step);

// The step an axis is labelled by: `step`, unless it gives fewer than two
// ticks within lo .. hi (a step beyond the range, or none that is valid):
// then 1, 2 or 5 times a power of ten, giving four to ten. The step the
// caller keeps (AXISF.INP) is not changed.
float labelStep(float lo, float hi, float step);

// One line of a legend: a sample of the curve and its label.
struct LegendEntry {
  Rgb colour;
  PenStyle style = PenStyle::Solid;
  std::string text;
};

// The legend's rows: at least kLegendRow pixels apart, more when the text is
// taller; a sample line kLegendSample pixels long ends kLegendSampleGap
// pixels left of its label.
inline constexpr int kLegendRow = 15, kLegendSample = 22, kLegendSampleGap = 4;

class CGraphPlotter {
 public:
  virtual ~CGraphPlotter() = default;

  // Background, white box, tick marks of 6 pixels outside the box with their
  // labels: "%.1f", or with the decimals the value needs, up to 6, to be read
  // within half a percent of the step ("0.65" on an axis by 0.65; 0.6999999
  // is "0.7"). The step is labelStep's. A label names the value at its tick:
  // the last tick, which may lie beyond the axis end (outside the box), has
  // a mark but no label when it does (tickOnAxis). x labels centred under
  // their tick (by the canvas's text width) at y = cy - 32, y labels ending
  // near x = 37 (8 pixels a character) and centred on their tick (the
  // canvas's text height). A label whose box reaches into the client area
  // but not wholly is moved in to its edge; when labels of an axis would
  // come closer than kLabelGap side by side or overlap, only every second
  // (third, ...) tick keeps its label, from the first one. Ticks use the
  // canvas's current pen.
  void DrawAxes(Canvas& dc, int cx, int cy, float xmin, float xmax, float ymin, float ymax, float xstep,
                float ystep) const;

  // A legend whose first label has its top-left corner at (x, y), the next
  // ones a row below each other; each sample, a thin line in its curve's
  // colour and style, stands on its own label's middle line, left of it.
  // Texts black on white, which stays the background.
  void DrawLegend(Canvas& dc, int x, int y, std::span<const LegendEntry> entries) const;

  // A line of width 1 through the points, in the given colour and style.
  // Draws min(x.size(), y.size()) points.
  void DrawCurve(Canvas& dc, int cx, int cy, float xmin, float xmax, float ymin, float ymax,
                 std::span<const float> x, std::span<const float> y, Rgb colour, PenStyle style) const;

  // Mode 0: a line of width 2 through the points; 1: a filled 2 x 2 square
  // at each point; 2: a filled 6 x 6 square at each point, joined by a line
  // of width 2. Any other mode draws nothing.
  void DrawData(Canvas& dc, int cx, int cy, float xmin, float xmax, float ymin, float ymax,
                std::span<const float> x, std::span<const float> y, Rgb colour, int mode, PenStyle style) const;
};

}  // namespace orv::fe
