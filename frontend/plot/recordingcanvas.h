// A canvas that draws nothing and keeps a list of what was drawn, with the
// pen and background of the moment: the tests read a graph from it as a
// display list.
#pragma once

#include <string>
#include <vector>

#include "frontend/plot/canvas.h"

namespace orv::fe {

struct DrawOp {
  enum Kind { Rect, Square, Line, Polyline, Text } kind = Rect;
  std::vector<Pixel> points;  // Rect and Square: the top-left corner; Line: both ends
  int w = 0, h = 0;           // Rect and Square
  Rgb fill;                   // Rect and Square
  Pen pen;                    // the pen and the background at the time of the call
  Rgb background;
  std::string text;  // Text: the characters drawn
  int count = 0;     // Text: the count asked for
};

class RecordingCanvas : public Canvas {
 public:
  void setPen(const Pen& pen) override { pen_ = pen; }
  Pen pen() const override { return pen_; }
  void setBackground(Rgb colour) override { background_ = colour; }
  Rgb background() const override { return background_; }

  void fillRect(int x, int y, int w, int h, Rgb colour) override;
  void fillSquare(int x, int y, int side, Rgb colour) override;
  void line(Pixel from, Pixel to) override;
  void polyline(const std::vector<Pixel>& points) override;
  void text(int x, int y, std::string_view text, int count) override;
  // 7 pixels a character, as the plotter counts its tick labels.
  int textWidth(std::string_view text, int count) const override;
  // 16 pixels: a label stands 8 pixels above its tick's line.
  int textHeight() const override { return 16; }

  std::vector<DrawOp> ops;

  // The operations of one kind, in order.
  std::vector<DrawOp> all(DrawOp::Kind kind) const;
  // The texts drawn, in order.
  std::vector<std::string> texts() const;

 private:
  DrawOp& add(DrawOp::Kind kind);
  Pen pen_;
  Rgb background_ = kWhite;
};

}  // namespace orv::fe
