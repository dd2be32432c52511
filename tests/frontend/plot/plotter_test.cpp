// The plotter: the mapping from data to pixels, the tick lists, what each
// drawing call leaves on a recording canvas, and the axes that cannot be
// drawn. Pixel values are worked out by hand from the geometry (box from
// x = 45, y = 20, cx - 65 wide and cy - 60 high).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <tuple>
#include <vector>

#include "frontend/plot/plotter.h"
#include "frontend/plot/recordingcanvas.h"
#include "frontend/support/axis_labels.h"

namespace {

using namespace orv::fe;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

struct MapCase {
  const char* what;
  PlotFrame frame;
  float x, y;
  Pixel expected;
};

// Frame A: 165 x 160 pixels, a box of 100 x 100 for 0..10 and 0..1, so
// px = 10 x + 45 and py = 120 - 100 y.
constexpr PlotFrame kA{165, 160, 0, 10, 0, 1};

const MapCase kMapCases[] = {
    {"inside", kA, 5, 0.5f, {95, 70}},
    {"lower-left corner of the box", kA, 0, 0, {45, 120}},
    {"upper-right corner of the box", kA, 10, 1, {145, 20}},
    {"left of the box, -0.7 truncated toward zero", kA, -4.57f, 1.207f, {0, 0}},
    {"-1.3 truncated toward zero, not floored", kA, -4.63f, 1.213f, {-1, -1}},
    {"outside the axes: right of the box and below the window", kA, 12, -0.5f, {165, 170}},
    {"far left, in the margin", kA, -1, 0.5f, {35, 70}},
    // 0.7f is 0.69999998...: 51.9999998 is stored as the float 52 before
    // the truncation (in double it would truncate to 51); 0.3f likewise.
    {"float rounding", {75, 70, 0, 1, 0, 1}, 0.7f, 0.3f, {52, 27}},
    {"symmetric axis", {449, 380, -12, 12, 0, 2.5f}, 0, 1, {237, 212}},
    {"reversed axis", {165, 160, 10, 0, 0, 1}, 2, 0.5f, {125, 70}},
};

TEST(Mapping, TableComputedByHand) {
  for (const MapCase& c : kMapCases) {
    SCOPED_TRACE(c.what);
    const auto p = c.frame.pixel(c.x, c.y);
    ASSERT_TRUE(p.has_value());
    EXPECT_EQ(*p, c.expected);
  }
}

TEST(Mapping, SaturatesAndRefusesWhatIsNotFinite) {
  EXPECT_EQ(kA.pixel(1e30f, 0.5f), (Pixel{kPixelLimit, 70}));
  EXPECT_EQ(kA.pixel(5, -1e30f), (Pixel{95, kPixelLimit}));
  EXPECT_EQ(kA.pixel(-1e30f, 1e30f), (Pixel{-kPixelLimit, -kPixelLimit}));
  EXPECT_FALSE(kA.pixel(kNaN, 0.5f).has_value());
  EXPECT_FALSE(kA.pixel(5, kInf).has_value());
  EXPECT_FALSE(kA.pixel(3e38f, 0).has_value());  // the mapping itself overflows a float
}

TEST(Mapping, DefinedOnlyForAClientAreaOf66By61AndDistinctFiniteLimits) {
  EXPECT_TRUE((PlotFrame{66, 61, 0, 1, 0, 1}.valid()));
  EXPECT_FALSE((PlotFrame{65, 61, 0, 1, 0, 1}.valid()));
  EXPECT_FALSE((PlotFrame{66, 60, 0, 1, 0, 1}.valid()));
  EXPECT_FALSE((PlotFrame{200, 200, 1, 1, 0, 1}.valid()));
  EXPECT_FALSE((PlotFrame{200, 200, 0, 1, 2, 2}.valid()));
  EXPECT_FALSE((PlotFrame{200, 200, kNaN, 1, 0, 1}.valid()));
  EXPECT_FALSE((PlotFrame{200, 200, 0, 1, 0, -kInf}.valid()));
  EXPECT_TRUE((PlotFrame{200, 200, 1, 0, 0, 1}.valid()));  // reversed, but a mapping
}

TEST(Ticks, EdgeCases) {
  struct Case {
    const char* what;
    float lo, hi, step;
    std::vector<float> ticks;
  };
  const Case cases[] = {
      {"-12..12 by 6: five, the last at the edge", -12, 12, 6, {-12, -6, 0, 6, 12}},
      {"0..10 by 4: the last one beyond the box", 0, 10, 4, {0, 4, 8, 12}},
      // The loop takes one step past the range: 4000 lies a whole box height
      // and more above the box (see SingleTickForAStepLargerThanTheRange).
      {"a step larger than the range", 0.0001f, 1.1f, 4000, {0.0001f, 4000.0001f}},
      {"step 0", 0, 10, 0, {}},
      {"negative step", 0, 10, -2, {}},
      {"NaN step", 0, 10, kNaN, {}},
      {"infinite step", 0, 10, kInf, {}},
      {"max = min", 3, 3, 1, {}},
      {"max below min", 10, 0, 1, {}},
      {"NaN limit", kNaN, 10, 1, {}},
      {"1e8 by 1: the step is lost in the rounding", 1e8f, 2e8f, 1, {1e8f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(tickValues(c.lo, c.hi, c.step), c.ticks);
  }
  EXPECT_EQ(tickValues(0, 1e6f, 1).size(), static_cast<size_t>(kMaxTicks));
  const std::vector<float> fine = tickValues(0, 1, 1e-6f);  // float sums creep, the count stops them
  EXPECT_EQ(fine.size(), static_cast<size_t>(kMaxTicks));
}

struct Tick {
  Pixel from, to;
  std::string label;
  Pixel at;
};

// The tick marks and labels of a recorded DrawAxes, in order; a tick whose
// label was left out (labels that would touch) has an empty one.
std::vector<Tick> ticksOf(const RecordingCanvas& dc) {
  std::vector<Tick> t;
  for (size_t i = 0; i < dc.ops.size(); ++i) {
    if (dc.ops[i].kind != DrawOp::Line) continue;
    const bool labelled = i + 1 < dc.ops.size() && dc.ops[i + 1].kind == DrawOp::Text;
    t.push_back({dc.ops[i].points[0], dc.ops[i].points[1], labelled ? dc.ops[i + 1].text : std::string(),
                 labelled ? dc.ops[i + 1].points[0] : Pixel{}});
  }
  return t;
}

TEST(DrawAxes, BackgroundBoxTicksAndLabels) {
  // 449 x 380: a box of 384 x 320, 16 pixels per unit on -12..12 and 128 on 0..2.5.
  RecordingCanvas dc;
  CGraphPlotter().DrawAxes(dc, 449, 380, -12, 12, 0, 2.5f, 6, 1);
  ASSERT_GE(dc.ops.size(), 2u);
  EXPECT_EQ(dc.ops[0].kind, DrawOp::Rect);
  EXPECT_EQ(dc.ops[0].points[0], (Pixel{0, 0}));
  EXPECT_EQ(dc.ops[0].w, 449);
  EXPECT_EQ(dc.ops[0].h, 380);
  EXPECT_EQ(dc.ops[0].fill, kMarginColour);
  EXPECT_EQ(dc.ops[1].points[0], (Pixel{45, 20}));
  EXPECT_EQ(dc.ops[1].w, 384);
  EXPECT_EQ(dc.ops[1].h, 320);
  EXPECT_EQ(dc.ops[1].fill, kWhite);

  const std::vector<Tick> t = ticksOf(dc);
  ASSERT_EQ(t.size(), 9u);
  // X: a mark from 6 pixels below the box up to it; the label centred at 7
  // pixels a character, at cy - 32.
  const int px[5] = {45, 141, 237, 333, 429};
  const char* xl[5] = {"-12.0", "-6.0", "0.0", "6.0", "12.0"};
  const int xlx[5] = {45 - 17, 141 - 14, 237 - 10, 333 - 10, 429 - 14};
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(t[i].from, (Pixel{px[i], 346}));
    EXPECT_EQ(t[i].to, (Pixel{px[i], 340}));
    EXPECT_EQ(t[i].label, xl[i]);
    EXPECT_EQ(t[i].at, (Pixel{xlx[i], 348}));
  }
  EXPECT_EQ(t[4].from.x, 449 - 20);  // the last one on the right edge
  // Y: a mark from x = 39 to the box; the label ends near x = 37 (8 pixels a
  // character) and stands 8 pixels above the mark. The tick at 3 lies beyond
  // the axis end, above the box: its mark is drawn, without a label.
  const int py[4] = {340, 212, 84, -44};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(t[5 + i].from, (Pixel{39, py[i]}));
    EXPECT_EQ(t[5 + i].to, (Pixel{45, py[i]}));
    if (i == 3) {
      EXPECT_EQ(t[5 + i].label, "");
      continue;
    }
    EXPECT_EQ(t[5 + i].label, std::to_string(i) + ".0");
    EXPECT_EQ(t[5 + i].at, (Pixel{37 - 8 * 3, py[i] - 8}));
  }
  // Labels stand on the margin colour, which stays the background.
  for (const DrawOp& op : dc.all(DrawOp::Text)) EXPECT_EQ(op.background, kMarginColour);
  EXPECT_EQ(dc.background(), kMarginColour);
}

TEST(DrawAxes, TheLastTickCanLieBeyondTheBoxWithoutALabel) {
  // 145 wide: a box of 80 for 0..10, 8 pixels per unit; the tick at 12 is at 141 > 125.
  RecordingCanvas dc;
  CGraphPlotter().DrawAxes(dc, 145, 100, 0, 10, 0, 1, 4, 1);
  const std::vector<Tick> t = ticksOf(dc);
  ASSERT_EQ(t.size(), 6u);  // four on x, and 0 and 1 on y
  EXPECT_EQ(t[0].from.x, 45);
  EXPECT_EQ(t[1].from.x, 77);
  EXPECT_EQ(t[2].from.x, 109);
  EXPECT_EQ(t[3].from.x, 141);
  EXPECT_GT(t[3].from.x, 145 - 20);
  // 12 is no value of the axis: no label, neither at 141 nor moved in to the
  // window's edge, where it would have stood at the end of the 0..10 axis.
  // The others have room for all their labels.
  EXPECT_EQ(t[0].label, "0.0");
  EXPECT_EQ(t[1].label, "4.0");
  EXPECT_EQ(t[2].label, "8.0");
  EXPECT_EQ(t[3].label, "");
}

// A step that gives fewer than two ticks within the axis (the saved axes of
// graphs 1 and 2 at start: 0.0001..1.1 by 4000 in y) is replaced, for the
// labels only, by 1, 2 or 5 times a power of ten giving three to ten.
TEST(DrawAxes, AStepGivingFewerThanTwoTicksIsReplacedForTheLabels) {
  struct Case {
    const char* what;
    float lo, hi, step;
    float used;
  };
  const Case cases[] = {
      {"the spectra graph's saved 4000 over 1e-4..1.1", 0.0001f, 1.1f, 4000, 0.2f},
      {"x: 0..10 by 100", 0, 10, 100, 2},
      {"a step just beyond the range", 0, 1, 1.5f, 0.2f},
      {"step 0", 0, 10, 0, 2},
      {"negative step", -3, 3, -1, 1},
      {"NaN step", 0, 50, kNaN, 10},
      {"a wide range", 0, 3000, 4000, 500},
      {"two ticks are enough: kept", 0, 1, 1, 1},
      {"a step that fits: kept", 0, 1.1f, 0.25f, 0.25f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const float used = labelStep(c.lo, c.hi, c.step);
    EXPECT_FLOAT_EQ(used, c.used);
    const int n = ticksWithin(c.lo, c.hi, used);
    EXPECT_GE(n, 2);
    EXPECT_LE(n, 10);
  }

  RecordingCanvas dc;
  CGraphPlotter().DrawAxes(dc, 600, 400, 0, 10, 0.0001f, 1.1f, 100, 4000);
  std::vector<std::string> x, y;
  for (const Tick& t : ticksOf(dc)) (t.from.x == 39 ? y : x).push_back(t.label);
  EXPECT_EQ(x, (std::vector<std::string>{"0.0", "2.0", "4.0", "6.0", "8.0", "10.0"}));
  // 0.0001 is read within half a percent of the step 0.2; the last tick lies
  // above the box, as any axis's may, and has no label.
  EXPECT_EQ(y, (std::vector<std::string>{"0.0", "0.2", "0.4", "0.6", "0.8", "1.0", ""}));
}

// The tick labels of an axis: none is cut at the window's edge and no two
// overlap or touch side by side, in narrow and wide windows; the labels that
// stay keep their ticks' values, every second one (or third ...) from the
// first. The recording canvas counts 7 pixels a character, 16 a line.
TEST(DrawAxes, LabelsStayInTheWindowAndApart) {
  struct Case {
    const char* what;
    int cx, cy;
    float xmin, xmax, xstep, ymin, ymax, ystep;
    size_t xEvery, yEvery;  // every how many ticks a label stands
  };
  const Case cases[] = {
      {"the CEMS graph in a window 420 wide", 420, 300, -12, 12, 2, -0.25f, 1.25f, 0.25f, 2, 1},
      {"the same, 900 wide", 900, 600, -12, 12, 2, -0.25f, 1.25f, 0.25f, 1, 1},
      {"the same, 420 wide and 140 high", 420, 140, -12, 12, 2, -0.25f, 1.25f, 0.25f, 2, 2},
      {"a velocity axis by 1 in 420", 420, 300, -12, 12, 1, 0, 1, 0.5f, 3, 1},
      {"long labels on a narrow window", 200, 200, -0.001f, 0.001f, 0.0005f, -1000, 1000, 500, 2, 1},
      {"the default axes in 449 x 380", 449, 380, -12, 12, 6, 0, 2.5f, 1, 1, 1},
  };
  auto boxOf = [](const DrawOp& op) {
    RecordingCanvas m;
    return std::array<int, 4>{op.points[0].x, op.points[0].y, m.textWidth(op.text, op.count), m.textHeight()};
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RecordingCanvas dc;
    CGraphPlotter().DrawAxes(dc, c.cx, c.cy, c.xmin, c.xmax, c.ymin, c.ymax, c.xstep, c.ystep);
    std::vector<std::array<int, 4>> boxes;
    std::vector<Tick> xt, yt;
    for (const Tick& t : ticksOf(dc)) {
      const bool inWindow = t.from.x >= 0 && t.from.x < c.cx && t.from.y >= 0 && t.from.y < c.cy;
      if (inWindow) (t.from.x == 39 ? yt : xt).push_back(t);
    }
    for (const DrawOp& op : dc.all(DrawOp::Text)) {
      const auto b = boxOf(op);
      if (b[0] + b[2] <= 0 || b[0] >= c.cx || b[1] + b[3] <= 0 || b[1] >= c.cy) continue;  // a tick beyond the window
      EXPECT_GE(b[0], 0) << op.text;
      EXPECT_LE(b[0] + b[2], c.cx) << op.text;
      EXPECT_GE(b[1], 0) << op.text;
      EXPECT_LE(b[1] + b[3], c.cy) << op.text;
      boxes.push_back(b);
    }
    for (size_t i = 0; i < boxes.size(); ++i) {
      for (size_t j = i + 1; j < boxes.size(); ++j) {
        const auto& a = boxes[i];
        const auto& b = boxes[j];
        const bool apart = a[0] + a[2] + kLabelGap <= b[0] || b[0] + b[2] + kLabelGap <= a[0] || a[1] + a[3] <= b[1] ||
                           b[1] + b[3] <= a[1];
        EXPECT_TRUE(apart) << i << " " << j;
      }
    }
    // The labels that stay: every n-th tick from the first, with its value.
    for (const auto& [ticks, every, lo, step] :
         {std::tuple{&xt, c.xEvery, c.xmin, c.xstep}, std::tuple{&yt, c.yEvery, c.ymin, c.ystep}}) {
      for (size_t i = 0; i < ticks->size(); ++i) {
        const std::string& l = (*ticks)[i].label;
        if (i % every != 0) {
          EXPECT_EQ(l, "") << i;
          continue;
        }
        ASSERT_FALSE(l.empty()) << i;
        EXPECT_NEAR(std::stof(l), lo + static_cast<float>(i) * step, 1e-4 * std::fabs(step)) << l;
      }
    }
  }
}

// A label names the value at its tick: every label of an axis is that of a
// tick on the axis and stands at it (or moved in from it only to stay in the
// window), in wide and narrow windows, on linear and logarithmic axes (whose
// values are decades), X and Y. The last tick, beyond the axis end wherever
// the step does not divide the range, has no label.
TEST(DrawAxes, EveryLabelNamesATickOnItsAxisAndStandsAtIt) {
  struct Case {
    const char* what;
    int cx, cy;
    float xmin, xmax, xstep, ymin, ymax, ystep;
    const char* lastX;  // the last label of each axis
    const char* lastY;
  };
  // The nuclear graph of examples/: 0 .. 15 mrad by 2, log10 of 1e-5 .. 1.1
  // by decades.
  const float lg = std::log10(1.1f);
  const Case cases[] = {
      {"nuclear graph, 1000 wide", 1000, 600, 0, 15, 2, -5, lg, 1, "14.0", "0.0"},
      {"nuclear graph, 440 wide", 440, 600, 0, 15, 2, -5, lg, 1, "14.0", "0.0"},
      {"nuclear graph, 300 wide and 200 high", 300, 200, 0, 15, 2, -5, lg, 1, "12.0", "0.0"},
      {"nuclear graph, 150 wide and 120 high", 150, 120, 0, 15, 2, -5, lg, 1, "12.0", "-1.0"},
      {"velocity by 5 over -12 .. 12, 440 wide", 440, 440, -12, 12, 5, 0, 1.1f, 0.25f, "8.0", "1.0"},
      {"velocity by 5, 250 wide", 250, 300, -12, 12, 5, 0, 1.1f, 0.25f, "8.0", "1.0"},
      {"an axis that ends on its last tick", 440, 300, -12, 12, 6, 0, 2, 0.5f, "12.0", "2.0"},
      {"float sums that creep past the end stay on it", 440, 600, 0, 1, 0.1f, 0, 0.3f, 0.1f, "1.0", "0.3"},
      {"a logarithmic axis from 1e-2 by decades, the top at 1.5 decades", 440, 300, 0, 9, 2, -2, 1.5f, 1, "8.0",
       "1.0"},
      {"a logarithmic axis below 1: -4 .. -0.5", 440, 140, 0, 24, 6, -4, -0.5f, 1, "24.0", "-1.0"},
      {"depths 0 .. 100 nm by 30", 440, 440, 0, 100, 30, 0, 3.9f, 1.3f, "90.0", "3.9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RecordingCanvas dc;
    CGraphPlotter().DrawAxes(dc, c.cx, c.cy, c.xmin, c.xmax, c.ymin, c.ymax, c.xstep, c.ystep);
    const orvtest::AxisLabels shown =
        orvtest::expectLabelsAtTheirTicks(dc, c.cx, c.cy, {c.xmin, c.xmax, c.xstep}, {c.ymin, c.ymax, c.ystep});
    ASSERT_FALSE(shown.x.empty());
    ASSERT_FALSE(shown.y.empty());
    EXPECT_EQ(shown.x.back(), c.lastX);
    EXPECT_EQ(shown.y.back(), c.lastY);
  }
}

// A label whose box would reach past the window's edge moves in: the lowest
// label "-0.25" of the CEMS graph keeps its minus at the left edge.
TEST(DrawAxes, ALabelAtTheEdgeMovesIn) {
  RecordingCanvas dc;
  CGraphPlotter().DrawAxes(dc, 420, 300, -12, 12, -0.25f, 1.25f, 2, 0.25f);
  std::vector<Tick> y;
  for (const Tick& t : ticksOf(dc))
    if (t.from.x == 39) y.push_back(t);
  ASSERT_EQ(y.size(), 7u);
  EXPECT_EQ(y[0].label, "-0.25");
  EXPECT_EQ(y[0].at, (Pixel{0, 260 - 8}));  // 37 - 8 x 5 would be -3
  EXPECT_EQ(y[1].label, "0.0");
  EXPECT_EQ(y[1].at.x, 37 - 8 * 3);
}

// Each legend sample stands on its own label's middle line, left of it, in
// its curve's colour and style; the rows do not overlap.
TEST(DrawLegend, EachSampleOnItsOwnLabelsLine) {
  RecordingCanvas dc;
  const LegendEntry entries[] = {{{255, 0, 0}, PenStyle::Solid, "s-polarization"},
                                 {{0, 0, 255}, PenStyle::Dot, "p-polarization"},
                                 {{0, 100, 100}, PenStyle::Dash, "third"}};
  const Pen before{PenStyle::Solid, 3, {1, 2, 3}};
  dc.setPen(before);
  CGraphPlotter().DrawLegend(dc, 500, 40, entries);
  const std::vector<DrawOp> lines = dc.all(DrawOp::Polyline), texts = dc.all(DrawOp::Text);
  ASSERT_EQ(lines.size(), 3u);
  ASSERT_EQ(texts.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(texts[i].text, entries[i].text);
    const int top = texts[i].points[0].y;
    EXPECT_EQ(texts[i].points[0].x, 500);
    ASSERT_EQ(lines[i].points.size(), 2u);
    EXPECT_EQ(lines[i].points[0].y, top + 8);  // the middle of a 16-pixel line
    EXPECT_EQ(lines[i].points[1].y, top + 8);
    EXPECT_LT(lines[i].points[0].x, lines[i].points[1].x);
    EXPECT_LT(lines[i].points[1].x, 500);
    EXPECT_EQ(lines[i].pen, (Pen{entries[i].style, 1, entries[i].colour}));
    EXPECT_EQ(texts[i].background, kWhite);
    if (i > 0) {
      EXPECT_GE(top, texts[i - 1].points[0].y + 16);
    }
  }
  EXPECT_EQ(texts[0].points[0].y, 40);
  EXPECT_EQ(dc.pen(), before);
}

TEST(DrawAxes, TicksUseTheCurrentPen) {
  RecordingCanvas dc;
  const Pen green{PenStyle::Solid, 1, {0, 128, 0}};
  dc.setPen(green);
  CGraphPlotter().DrawAxes(dc, 449, 380, -12, 12, 0, 2.5f, 6, 1);
  for (const DrawOp& op : dc.all(DrawOp::Line)) EXPECT_EQ(op.pen, green);
  EXPECT_EQ(dc.pen(), green);
}

TEST(DrawAxes, AxesWithoutAMappingDrawTheBackgroundAndTheBoxOnly) {
  struct Case {
    const char* what;
    int cx, cy;
    float xmin, xmax, ymin, ymax;
    size_t rects;
  };
  const Case cases[] = {
      {"xmax = xmin", 300, 200, 5, 5, 0, 1, 2},
      {"ymax = ymin", 300, 200, 0, 10, 1, 1, 2},
      {"NaN axis", 300, 200, 0, 10, kNaN, 1, 2},
      {"infinite axis", 300, 200, -kInf, 10, 0, 1, 2},
      {"65 wide: no box", 65, 200, 0, 10, 0, 1, 1},
      {"60 high: no box", 300, 60, 0, 10, 0, 1, 1},
      {"no area at all", 0, 0, 0, 10, 0, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RecordingCanvas dc;
    CGraphPlotter p;
    p.DrawAxes(dc, c.cx, c.cy, c.xmin, c.xmax, c.ymin, c.ymax, 1, 1);
    EXPECT_EQ(dc.ops.size(), c.rects);
    EXPECT_EQ(dc.all(DrawOp::Rect).size(), c.rects);
    EXPECT_EQ(dc.background(), kMarginColour);
    const float x[2] = {0, 1}, y[2] = {0, 1};
    p.DrawCurve(dc, c.cx, c.cy, c.xmin, c.xmax, c.ymin, c.ymax, x, y, kBlack, PenStyle::Solid);
    for (int mode = 0; mode < 3; ++mode)
      p.DrawData(dc, c.cx, c.cy, c.xmin, c.xmax, c.ymin, c.ymax, x, y, kBlack, mode, PenStyle::Solid);
    EXPECT_EQ(dc.ops.size(), c.rects);
  }
}

// Points of frame A, all within its box: vertices (55, 100), (100, 70),
// (52, 70) from 52.5 and (135, 40).
const float kX[4] = {1, 5.5f, 0.75f, 9};
const float kY[4] = {0.2f, 0.5f, 0.5f, 0.8f};
const std::vector<Pixel> kVertices = {{55, 100}, {100, 70}, {52, 70}, {135, 40}};

void draw(RecordingCanvas& dc, int mode, Rgb colour) {
  CGraphPlotter().DrawData(dc, kA.cx, kA.cy, kA.xmin, kA.xmax, kA.ymin, kA.ymax, kX, kY, colour, mode,
                           PenStyle::Dash);
}

TEST(DrawCurve, OneThinLineInTheGivenStyleThenWhite) {
  RecordingCanvas dc;
  dc.setBackground(kMarginColour);
  const Rgb teal{0, 155, 155};
  CGraphPlotter().DrawCurve(dc, kA.cx, kA.cy, kA.xmin, kA.xmax, kA.ymin, kA.ymax, kX, kY, teal, PenStyle::Dash);
  ASSERT_EQ(dc.ops.size(), 1u);
  EXPECT_EQ(dc.ops[0].kind, DrawOp::Polyline);
  EXPECT_EQ(dc.ops[0].points, kVertices);
  EXPECT_EQ(dc.ops[0].pen, (Pen{PenStyle::Dash, 1, teal}));
  EXPECT_EQ(dc.ops[0].background, kWhite);  // the gaps of the dashes
  EXPECT_EQ(dc.background(), kWhite);
  EXPECT_EQ(dc.pen(), Pen{});  // restored
}

TEST(DrawData, Modes) {
  const Rgb red{255, 0, 0};
  {
    SCOPED_TRACE("mode 0: a line of width 2");
    RecordingCanvas dc;
    draw(dc, 0, red);
    ASSERT_EQ(dc.ops.size(), 1u);
    EXPECT_EQ(dc.ops[0].kind, DrawOp::Polyline);
    EXPECT_EQ(dc.ops[0].points, kVertices);
    EXPECT_EQ(dc.ops[0].pen.width, 2);
    EXPECT_EQ(dc.ops[0].pen.colour, red);
    EXPECT_EQ(dc.background(), red);
    EXPECT_EQ(dc.pen(), Pen{});
  }
  {
    SCOPED_TRACE("mode 1: 2 x 2 squares at trunc(px - 1), no line");
    RecordingCanvas dc;
    draw(dc, 1, red);
    const std::vector<DrawOp> sq = dc.all(DrawOp::Square);
    ASSERT_EQ(sq.size(), 4u);
    EXPECT_EQ(dc.ops.size(), 4u);
    const Pixel at[4] = {{54, 99}, {99, 69}, {51, 69}, {134, 39}};
    for (size_t i = 0; i < 4; ++i) {
      EXPECT_EQ(sq[i].points[0], at[i]);
      EXPECT_EQ(sq[i].w, 2);
      EXPECT_EQ(sq[i].fill, red);
    }
    EXPECT_EQ(dc.background(), kWhite);
  }
  {
    SCOPED_TRACE("mode 2: 6 x 6 squares at trunc(px - 3), joined by a line of width 2");
    RecordingCanvas dc;
    draw(dc, 2, red);
    const std::vector<DrawOp> sq = dc.all(DrawOp::Square);
    ASSERT_EQ(sq.size(), 4u);
    const Pixel at[4] = {{52, 97}, {97, 67}, {49, 67}, {132, 37}};  // 52.5 - 3 truncates to 49
    for (size_t i = 0; i < 4; ++i) {
      EXPECT_EQ(sq[i].points[0], at[i]);
      EXPECT_EQ(sq[i].w, 6);
      EXPECT_EQ(sq[i].fill, red);
    }
    const std::vector<DrawOp> lines = dc.all(DrawOp::Polyline);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].points, kVertices);
    EXPECT_EQ(lines[0].pen.width, 2);
    EXPECT_EQ(dc.background(), red);
    EXPECT_EQ(dc.pen(), Pen{});
  }
  {
    SCOPED_TRACE("any other mode: nothing");
    RecordingCanvas dc;
    draw(dc, 3, red);
    draw(dc, -1, red);
    EXPECT_TRUE(dc.ops.empty());
    EXPECT_EQ(dc.background(), red);
  }
}

TEST(DrawData, APointThatDoesNotMapBreaksTheLine) {
  RecordingCanvas dc;
  const float x[6] = {1, 2, kNaN, 5, 6, 7};
  const float y[6] = {0, 0, 0, 0, kInf, 0};
  CGraphPlotter().DrawData(dc, kA.cx, kA.cy, kA.xmin, kA.xmax, kA.ymin, kA.ymax, x, y, kBlack, 2, PenStyle::Solid);
  const std::vector<DrawOp> lines = dc.all(DrawOp::Polyline);
  ASSERT_EQ(lines.size(), 1u);  // 5 and 7 stand alone: no line
  EXPECT_EQ(lines[0].points, (std::vector<Pixel>{{55, 120}, {65, 120}}));
  // The squares of the points that map, each cut at the bottom of the box
  // (y = 0 maps to its edge, 120).
  EXPECT_EQ(dc.all(DrawOp::Rect).size(), 4u);
}

// Every curve stays within the plot box of frame A, x 45..145 and y
// 20..120, edges included: lines end where they leave it and come back where
// they enter it again (worked out by hand), squares are cut at its edge.
TEST(Clipping, LinesEndAtTheBoxEdgeAndComeBackWhereTheyEnter) {
  struct Case {
    const char* what;
    std::vector<float> x, y;
    std::vector<std::vector<Pixel>> lines;
  };
  const Case cases[] = {
      {"out to the left at x = 45 and back: (0, 70) -> (135, 40) enters at a third",
       {1, 5.5f, -4.5f, 9},
       {0.2f, 0.5f, 0.5f, 0.8f},
       {{{55, 100}, {100, 70}, {45, 70}}, {{45, 60}, {135, 40}}}},
      {"up through the top: 0.5 .. 1.5 leaves at y = 20", {5, 7}, {0.5f, 1.5f}, {{{95, 70}, {105, 20}}}},
      {"a point mapped a billion pixels away still gives the part inside", {5, 1e30f}, {0.5f, 0.5f},
       {{{95, 70}, {145, 70}}}},
      {"across the box from margin to margin", {-5, 15}, {0.5f, 0.5f}, {{{45, 70}, {145, 70}}}},
      {"wholly outside: nothing", {-5, -1}, {0.5f, 2}, {}},
      {"along the edges: kept", {0, 10, 10}, {0, 0, 1}, {{{45, 120}, {145, 120}, {145, 20}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const bool thick : {false, true}) {
      RecordingCanvas dc;
      if (thick)
        CGraphPlotter().DrawData(dc, kA.cx, kA.cy, kA.xmin, kA.xmax, kA.ymin, kA.ymax, c.x, c.y, kBlack, 0,
                                 PenStyle::Solid);
      else
        CGraphPlotter().DrawCurve(dc, kA.cx, kA.cy, kA.xmin, kA.xmax, kA.ymin, kA.ymax, c.x, c.y, kBlack,
                                  PenStyle::Dot);
      std::vector<std::vector<Pixel>> lines;
      for (const DrawOp& op : dc.all(DrawOp::Polyline)) lines.push_back(op.points);
      EXPECT_EQ(lines, c.lines);
    }
  }
}

TEST(Clipping, SquaresAreCutAtTheBoxEdge) {
  RecordingCanvas dc;
  // px 45 (the left edge), 95 (inside), 145 (the right edge), -10 (outside);
  // py 70 but the last at 121.5 (truncated 121, just below the box).
  const float x[5] = {0, 5, 10, -5.5f, 5};
  const float y[5] = {0.5f, 0.5f, 0.5f, 0.5f, -0.015f};
  CGraphPlotter().DrawData(dc, kA.cx, kA.cy, kA.xmin, kA.xmax, kA.ymin, kA.ymax, x, y, kBlack, 2, PenStyle::Solid);
  std::vector<std::pair<Pixel, Pixel>> filled;  // top-left corner and size
  for (const DrawOp& op : dc.ops)
    if (op.kind == DrawOp::Square || op.kind == DrawOp::Rect) filled.push_back({op.points[0], {op.w, op.h}});
  const std::vector<std::pair<Pixel, Pixel>> expected = {
      {{45, 67}, {3, 6}},   // 42..47 cut to 45..47
      {{92, 67}, {6, 6}},   // whole
      {{142, 67}, {4, 6}},  // 142..147 cut to 142..145
      {{92, 118}, {6, 3}},  // 118..123 cut to 118..120
  };
  EXPECT_EQ(filled, expected);
  EXPECT_EQ(dc.all(DrawOp::Square).size(), 1u);  // only the whole one stays a square
}

TEST(TickLabels, TheDecimalsTheValuesNeed) {
  struct Case {
    const char* what;
    float lo, hi, step;
    std::vector<std::string> labels;
  };
  const Case cases[] = {
      {"0 .. 1.3 by 0.65 (the depth windows at the amplitude 1.3)", 0, 1.3f, 0.65f, {"0.0", "0.65", "1.3"}},
      {"whole and tenths: one decimal, as always", -12, 12, 6, {"-12.0", "-6.0", "0.0", "6.0", "12.0"}},
      {"float sums creep: 0.1 + 0.1 + 0.1 is 0.3", 0, 0.3f, 0.1f, {"0.0", "0.1", "0.2", "0.3"}},
      {"eighths", 0, 0.25f, 0.125f, {"0.0", "0.125", "0.25"}},
      {"a logarithmic axis from log10(0.5) by 1: within half a percent of the step", -0.30103f, 0.7f, 1,
       {"-0.3", "0.7", ""}},
      {"at most six decimals", 0, 2e-6f, 1e-6f, {"0.0", "0.000001", "0.000002"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RecordingCanvas dc;
    CGraphPlotter().DrawAxes(dc, 600, 400, 0, 1, c.lo, c.hi, 1, c.step);
    std::vector<std::string> y;
    for (const Tick& t : ticksOf(dc)) {
      if (t.from.x != 39) continue;  // an x tick
      y.push_back(t.label);
      if (t.label.empty()) continue;  // the tick beyond the axis end
      // Ends near x = 37, 8 pixels a character; a longer one starts at the
      // window's edge.
      EXPECT_EQ(t.at.x, std::max(0, 37 - 8 * static_cast<int>(t.label.size())));
    }
    EXPECT_EQ(y, c.labels);
  }
}

TEST(DrawData, DrawsAsManyPointsAsTheShorterArrayHolds) {
  RecordingCanvas dc;
  const float x[3] = {1, 2, 3};
  const float y[2] = {0, 0};
  CGraphPlotter().DrawData(dc, kA.cx, kA.cy, kA.xmin, kA.xmax, kA.ymin, kA.ymax, x, y, kBlack, 1, PenStyle::Solid);
  EXPECT_EQ(dc.all(DrawOp::Square).size(), 2u);
}

}  // namespace
