#pragma once
// Drawing on the graphics screen: lines between real-valued points, rounded
// to pixels and clipped to the screen, with a 16-bit style mask; lines that
// continue from the last point; outline rectangles; single pixels. Every
// pixel is drawn in the framebuffer's foreground colour at the time of the
// call. The painter holds only the drawing state (the pen, and where the
// current path stands in its style mask); the framebuffer holds the pixels.
//
// Rounding: each end point is rounded to the nearest pixel, halves to even
// (std::nearbyint), into a 16-bit value; an end point that rounds outside
// -32768..32767 (or is not a number) is the fatal "overflow". The pixels of
// a line run from one rounded end point to the other, one pixel per step
// along the longer axis; on the shorter axis each pixel is the exact
// position rounded to nearest, a tie going away from the start point.
// Clipping keeps exactly the pixels of that unclipped line that lie on the
// screen, however far off screen its end points are.
//
// Style mask: the pixels of a path are counted from 0, and pixel k is drawn
// when bit 15 - (k mod 16) of the mask is set, the most significant bit
// first (0xFFFF is solid, 0xF0F0 four on, four off). Pixels off the screen
// count too, so clipping does not shift the pattern. A path starts at Line,
// Point, Rectangle or MoveTo; LineTo continues it, and its count runs on,
// with the pen's pixel (already drawn as the end of the previous line) not
// drawn or counted again, so that a polyline drawn with LineTo is the same
// dash pattern as one long line. After MoveTo (or before anything is
// drawn) the first LineTo draws its start pixel as pixel 0.
//
// Every line (a rectangle as its four sides) is also kept in the
// framebuffer's drawing (console/chart_drawing.h) as its rounded end
// points, style and colour, for a picture drawn in character cells.
//
// Drawing while the framebuffer is in the text mode (mode 0) is the fatal
// "illegal function call" ("drawing in text mode", or the painter's own
// text for it, such as the name of the file that chose that mode).
#include <cstdint>
#include <string>

#include "console/framebuffer.h"

namespace sv {

inline constexpr uint16_t kSolidLine = 0xFFFF;

class Painter {
 public:
  // The pen starts at the centre of the screen, (width / 2, height / 2).
  explicit Painter(Framebuffer& framebuffer);
  // The same; drawing in text mode fails with `text_mode_failure` as what
  // failed.
  Painter(Framebuffer& framebuffer, std::string text_mode_failure);

  // A line from (x1, y1) to (x2, y2); the pen ends at (x2, y2).
  void Line(double x1, double y1, double x2, double y2, uint16_t style = kSolidLine);
  // A line from the pen to (x, y), continuing the path.
  void LineTo(double x, double y, uint16_t style = kSolidLine);
  // Put the pen at (x, y) without drawing; a new path starts there.
  void MoveTo(double x, double y);
  // The outline of the rectangle with corners (x1, y1) and (x2, y2), solid,
  // each pixel drawn once; the pen ends at (x2, y2).
  void Rectangle(double x1, double y1, double x2, double y2);
  // One pixel; the same as a line of zero length.
  void Point(double x, double y);

  int16_t pen_x() const { return pen_x_; }
  int16_t pen_y() const { return pen_y_; }
  Framebuffer& framebuffer() { return framebuffer_; }

 private:
  void CheckGraphicsMode() const;
  // The pixels of the rounded line from (x1, y1) to (x2, y2), from step
  // `first_step` on, the path's count at that step being `first_count`.
  void DrawSteps(int x1, int y1, int x2, int y2, int first_step, uint32_t first_count, uint16_t style);
  void HorizontalRun(int x1, int x2, int y);
  void VerticalRun(int x, int y1, int y2);

  Framebuffer& framebuffer_;
  std::string text_mode_failure_;
  int16_t pen_x_;
  int16_t pen_y_;
  // Whether the pen's pixel was drawn as the last pixel of the current path.
  bool pen_drawn_ = false;
  // Pixels of the current path so far (the style mask's phase).
  uint32_t path_count_ = 0;
};

}  // namespace sv
