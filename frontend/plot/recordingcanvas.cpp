/*
 * Drawing calls append to ops through add(), which stamps the current state before the caller
 * fills in the geometry; all() and texts() later filter that list into copies.
 */
#include "frontend/plot/recordingcanvas.h"

#include <algorithm>

namespace orv::fe {

// The reference points into ops and holds only until the next add(), which may move the elements,
// so callers fill it at once.
DrawOp& RecordingCanvas::add(DrawOp::Kind kind) {
  DrawOp& op = ops.emplace_back();
  op.kind = kind;
  op.pen = pen_;
  op.background = background_;
  return op;
}

void RecordingCanvas::fillRect(int x, int y, int w, int h, Rgb colour) {
  DrawOp& op = add(DrawOp::Rect);
  op.points = {{x, y}};
  op.w = w;
  op.h = h;
  op.fill = colour;
}

void RecordingCanvas::fillSquare(int x, int y, int side, Rgb colour) {
  DrawOp& op = add(DrawOp::Square);
  op.points = {{x, y}};
  op.w = op.h = side;
  op.fill = colour;
}

void RecordingCanvas::line(Pixel from, Pixel to) { add(DrawOp::Line).points = {from, to}; }

void RecordingCanvas::polyline(const std::vector<Pixel>& points) { add(DrawOp::Polyline).points = points; }

void RecordingCanvas::text(int x, int y, std::string_view text, int count) {
  DrawOp& op = add(DrawOp::Text);
  op.points = {{x, y}};
  // Clamping comes before the cast because a negative count would turn into a huge size and take
  // the whole text.
  op.text = std::string(text.substr(0, static_cast<size_t>(std::clamp(count, 0, static_cast<int>(text.size())))));
  op.count = count;
}

int RecordingCanvas::textWidth(std::string_view text, int count) const {
  // Same clamp as text(), so the width matches the characters stored: "abc" with count 5 gives 21,
  // with -1 gives 0.
  return 7 * std::clamp(count, 0, static_cast<int>(text.size()));
}

std::vector<DrawOp> RecordingCanvas::all(DrawOp::Kind kind) const {
  std::vector<DrawOp> r;
  std::copy_if(ops.begin(), ops.end(), std::back_inserter(r), [kind](const DrawOp& op) { return op.kind == kind; });
  return r;
}

std::vector<std::string> RecordingCanvas::texts() const {
  std::vector<std::string> r;
  for (const DrawOp& op : ops)
    if (op.kind == DrawOp::Text) r.push_back(op.text);
  return r;
}

}  // namespace orv::fe
