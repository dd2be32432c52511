// The canvas of the screen and the printer: draws with a QPainter.
//
// Antialiasing is off and the background mode opaque, so lines and squares
// fall on whole pixels as the graphs place them, and texts and the gaps of
// dashed and dotted pens are filled with the background colour. Texts use
// the painter's font (the application's font unless the caller sets
// another).
//
// Coordinates are the painter's logical ones, for a client area of width x
// height pixels. Lines are clipped to that area with a margin before they
// reach the painter, so a point mapped far outside (up to the plotter's
// +-1e9 pixels) keeps the direction of its line and costs nothing.
#pragma once

#include "frontend/plot/canvas.h"

class QPainter;

namespace orv::fe {

class QPainterCanvas : public Canvas {
 public:
  QPainterCanvas(QPainter& painter, int width, int height);

  void setPen(const Pen& pen) override;
  Pen pen() const override { return pen_; }
  void setBackground(Rgb colour) override;
  Rgb background() const override { return background_; }

  void fillRect(int x, int y, int w, int h, Rgb colour) override;
  void fillSquare(int x, int y, int side, Rgb colour) override;
  void line(Pixel from, Pixel to) override;
  void polyline(const std::vector<Pixel>& points) override;
  void text(int x, int y, std::string_view text, int count) override;
  int textWidth(std::string_view text, int count) const override;
  int textHeight() const override;

 private:
  bool near(Pixel p) const;

  QPainter& painter_;
  int width_, height_;
  Pen pen_;
  Rgb background_ = kWhite;
};

}  // namespace orv::fe
