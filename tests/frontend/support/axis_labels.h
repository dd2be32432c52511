// The tick labels of a graph drawn on a recording canvas, checked against
// the axes worked out anew: a label names the value lo + i step of a tick
// that lies on its axis (lo .. hi), and stands at that tick, moved only as
// far as it takes to stay inside the window.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "frontend/plot/plotter.h"
#include "frontend/plot/recordingcanvas.h"

namespace orvtest {

// An axis as labelled: its ends and the step of its labels.
struct LabelledAxis {
  double lo, hi, step;
};

// The texts of the labels that stand, per axis, in drawing order.
struct AxisLabels {
  std::vector<std::string> x, y;
};

// Checks every tick label of the graph (a text on the margin colour right
// after its tick mark) of a client area cx x cy: its text reads as the value
// of a tick of its axis within half a percent of the step; that value lies
// on the axis; its mark stands at the value's pixel (one pixel for the
// rounding of the float sums); and the label is centred under an x mark at
// cy - 32, or ends near x = 37 (8 pixels a character) centred on a y mark,
// each moved in to the window's edge only where it would reach past it.
// The recording canvas's text is 7 pixels a character and 16 high.
inline AxisLabels expectLabelsAtTheirTicks(const orv::fe::RecordingCanvas& dc, int cx, int cy, LabelledAxis xa,
                                           LabelledAxis ya) {
  using orv::fe::DrawOp;
  AxisLabels shown;
  const int h = 16;
  for (size_t i = 1; i < dc.ops.size(); ++i) {
    const DrawOp& op = dc.ops[i];
    const DrawOp& mark = dc.ops[i - 1];
    if (op.kind != DrawOp::Text || op.background != orv::fe::kMarginColour || mark.kind != DrawOp::Line) continue;
    const bool isX = mark.points[0].x == mark.points[1].x;
    const LabelledAxis& a = isX ? xa : ya;
    SCOPED_TRACE((isX ? "x label \"" : "y label \"") + op.text + "\"");
    char* end = nullptr;
    const double value = std::strtod(op.text.c_str(), &end);
    if (op.text.empty() || *end != '\0') {
      ADD_FAILURE() << "not a number";
      continue;
    }
    const double k = std::round((value - a.lo) / a.step);
    const double tick = a.lo + k * a.step;
    EXPECT_LE(std::fabs(value - tick), orv::fe::kTickTolerance * a.step) << "names no tick";
    EXPECT_GE(k, 0);
    EXPECT_LE(tick, a.hi + 1e-3 * a.step) << "a tick beyond the axis end";
    const int w = 7 * static_cast<int>(op.text.size());
    const orv::fe::Pixel at = op.points[0];
    if (isX) {
      const int px = mark.points[0].x;
      EXPECT_NEAR(px, 45 + (tick - a.lo) * (cx - 65) / (a.hi - a.lo), 1.0) << "the mark is not at its value";
      EXPECT_EQ(at.x, std::clamp(px - w / 2, 0, cx - w));
      EXPECT_EQ(at.y, std::clamp(cy - 32, 0, cy - h));
      shown.x.push_back(op.text);
    } else {
      const int py = mark.points[0].y;
      EXPECT_NEAR(py, cy - 40 - (tick - a.lo) * (cy - 60) / (a.hi - a.lo), 1.0) << "the mark is not at its value";
      EXPECT_EQ(at.x, std::clamp(37 - 8 * static_cast<int>(op.text.size()), 0, cx - w));
      EXPECT_EQ(at.y, std::clamp(py - h / 2, 0, cy - h));
      shown.y.push_back(op.text);
    }
  }
  return shown;
}

}  // namespace orvtest
