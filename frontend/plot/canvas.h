// Canvas: the surface every graph of the front-end draws on. The plotter
// (plotter.h) and the graphs speak only to this interface, so the same
// drawing reaches a window, a printer page, or a recording for the tests.
//
// Coordinates are pixels of the client area, x to the right and y down from
// its top-left corner; they may lie outside the area (nothing is drawn
// there). The canvas has the state of a classic device context:
//   - the pen: style, width and colour; lines and polylines are drawn with
//     it. A pen wider than one pixel draws solid lines whatever its style.
//   - the background colour: it fills the gaps of dashed and dotted pens and
//     the box behind every text (texts are opaque), as a device context's
//     background colour does in its default opaque mode.
// A new canvas has a solid black pen one pixel wide and a white background.
// Texts are black, in the application's font, with their top-left corner at
// the position given.
#pragma once

#include <string_view>
#include <vector>

namespace orv::fe {

struct Rgb {
  int r = 0, g = 0, b = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

inline constexpr Rgb kBlack{0, 0, 0};
inline constexpr Rgb kWhite{255, 255, 255};
inline constexpr Rgb kMarginColour{200, 200, 255};  // outside the plot box

enum class PenStyle { Solid = 0, Dash = 1, Dot = 2 };

struct Pen {
  PenStyle style = PenStyle::Solid;
  int width = 1;
  Rgb colour = kBlack;
  friend bool operator==(const Pen&, const Pen&) = default;
};

struct Pixel {
  int x = 0, y = 0;
  friend bool operator==(const Pixel&, const Pixel&) = default;
};

class Canvas {
 public:
  virtual ~Canvas() = default;

  virtual void setPen(const Pen& pen) = 0;
  virtual Pen pen() const = 0;
  virtual void setBackground(Rgb colour) = 0;
  virtual Rgb background() const = 0;

  // The rectangle of w x h pixels from (x, y), filled; nothing when w or h
  // is not above 0. Pen and background are not used.
  virtual void fillRect(int x, int y, int w, int h, Rgb colour) = 0;
  // A square of side x side pixels from (x, y), filled.
  virtual void fillSquare(int x, int y, int side, Rgb colour) = 0;
  // A line with the pen.
  virtual void line(Pixel from, Pixel to) = 0;
  // Lines through the points in order, with the pen; at least two points.
  virtual void polyline(const std::vector<Pixel>& points) = 0;
  // The first `count` characters of the text (all when it is shorter),
  // black on the background colour, top-left corner at (x, y).
  virtual void text(int x, int y, std::string_view text, int count) = 0;
  // The width in pixels of what text() draws of the same text and count.
  virtual int textWidth(std::string_view text, int count) const = 0;
  // The height in pixels of a line of text: what text() covers below its y.
  virtual int textHeight() const = 0;
};

}  // namespace orv::fe
