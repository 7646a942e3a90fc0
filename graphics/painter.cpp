#include "graphics/painter.h"

#include <algorithm>
#include <cstdlib>

#include "console/fatal_error.h"
#include "console/rounding.h"

namespace sv {
namespace {

// Quotients rounded down and up for any signs (the divisor is positive).
int64_t FloorDivide(int64_t dividend, int64_t divisor) {
  int64_t quotient = dividend / divisor;
  return (dividend % divisor != 0 && dividend < 0) ? quotient - 1 : quotient;
}

int64_t CeilDivide(int64_t dividend, int64_t divisor) {
  int64_t quotient = dividend / divisor;
  return (dividend % divisor != 0 && dividend > 0) ? quotient + 1 : quotient;
}

// The steps i of a coordinate c0 + sign * i that lie in 0..limit.
void StepsOnScreen(int64_t c0, int sign, int64_t limit, int64_t& lowest, int64_t& highest) {
  if (sign > 0) {
    lowest = -c0;
    highest = limit - c0;
  } else {
    lowest = c0 - limit;
    highest = c0;
  }
}

// A coordinate rounded to a pixel exactly as RoundToInt16 does it (nearest,
// halves to even, fatal outside 16 bits), without its long double
// nearbyint, which costs more than drawing a short line. Adding and taking
// away 2^52 leaves a double of magnitude below 2^52 rounded to an integer in
// the default rounding mode, ties to even.
int16_t PixelOf(double value) {
  constexpr double kShift = 4503599627370496.0;  // 2^52
  if (value >= -32768.5 && value < 32767.5) {
    double shifted = value >= 0 ? value + kShift : value - kShift;
    double rounded = value >= 0 ? shifted - kShift : shifted + kShift;
    if (rounded >= -32768.0 && rounded <= 32767.0) return static_cast<int16_t>(rounded);
  }
  return RoundToInt16(value);  // overflow, not a number, or at the boundary
}

}  // namespace

Painter::Painter(Framebuffer& framebuffer)
    : Painter(framebuffer, "illegal function call: drawing in text mode") {}

Painter::Painter(Framebuffer& framebuffer, std::string text_mode_failure)
    : framebuffer_(framebuffer),
      text_mode_failure_(std::move(text_mode_failure)),
      pen_x_(static_cast<int16_t>(framebuffer.width() / 2)),
      pen_y_(static_cast<int16_t>(framebuffer.height() / 2)) {}

void Painter::CheckGraphicsMode() const {
  if (!framebuffer_.graphics_on()) Fail(kIllegalFunctionCall, text_mode_failure_);
}

void Painter::Line(double x1, double y1, double x2, double y2, uint16_t style) {
  CheckGraphicsMode();
  int16_t start_x = PixelOf(x1);
  int16_t start_y = PixelOf(y1);
  int16_t end_x = PixelOf(x2);
  int16_t end_y = PixelOf(y2);
  DrawSteps(start_x, start_y, end_x, end_y, 0, 0, style);
  framebuffer_.drawing().AddLine({start_x, start_y, end_x, end_y, style, framebuffer_.foreground(), false, false});
  path_count_ = static_cast<uint32_t>(std::max(std::abs(end_x - start_x), std::abs(end_y - start_y))) + 1;
  pen_x_ = end_x;
  pen_y_ = end_y;
  pen_drawn_ = true;
}

void Painter::LineTo(double x, double y, uint16_t style) {
  CheckGraphicsMode();
  int16_t end_x = PixelOf(x);
  int16_t end_y = PixelOf(y);
  int first_step = pen_drawn_ ? 1 : 0;
  DrawSteps(pen_x_, pen_y_, end_x, end_y, first_step, path_count_, style);
  framebuffer_.drawing().AddLine({pen_x_, pen_y_, end_x, end_y, style, framebuffer_.foreground(), true, pen_drawn_});
  int steps = std::max(std::abs(end_x - pen_x_), std::abs(end_y - pen_y_));
  path_count_ += static_cast<uint32_t>(steps + 1 - first_step);
  pen_x_ = end_x;
  pen_y_ = end_y;
  pen_drawn_ = true;
}

void Painter::MoveTo(double x, double y) {
  pen_x_ = PixelOf(x);
  pen_y_ = PixelOf(y);
  pen_drawn_ = false;
  path_count_ = 0;
}

void Painter::Point(double x, double y) { Line(x, y, x, y); }

void Painter::Rectangle(double x1, double y1, double x2, double y2) {
  CheckGraphicsMode();
  int16_t corner1_x = PixelOf(x1);
  int16_t corner1_y = PixelOf(y1);
  int16_t corner2_x = PixelOf(x2);
  int16_t corner2_y = PixelOf(y2);
  int left = std::min(corner1_x, corner2_x);
  int right = std::max(corner1_x, corner2_x);
  int top = std::min(corner1_y, corner2_y);
  int bottom = std::max(corner1_y, corner2_y);
  ChartDrawing& drawing = framebuffer_.drawing();
  const uint8_t colour = framebuffer_.foreground();
  const auto side = [&](int from_x, int from_y, int to_x, int to_y) {
    drawing.AddLine({static_cast<int16_t>(from_x), static_cast<int16_t>(from_y), static_cast<int16_t>(to_x),
                     static_cast<int16_t>(to_y), kSolidLine, colour, false, false});
  };
  side(left, top, right, top);
  side(right, top, right, bottom);
  side(left, bottom, right, bottom);
  side(left, top, left, bottom);
  HorizontalRun(left, right, top);
  if (bottom != top) HorizontalRun(left, right, bottom);
  if (bottom - top >= 2) {
    VerticalRun(left, top + 1, bottom - 1);
    if (right != left) VerticalRun(right, top + 1, bottom - 1);
  }
  pen_x_ = corner2_x;
  pen_y_ = corner2_y;
  pen_drawn_ = true;
  path_count_ = 1;
}

void Painter::HorizontalRun(int x1, int x2, int y) {
  if (y < 0 || y >= framebuffer_.height()) return;
  uint8_t colour = framebuffer_.foreground();
  for (int x = std::max(x1, 0); x <= std::min(x2, framebuffer_.width() - 1); ++x) framebuffer_.Set(x, y, colour);
}

void Painter::VerticalRun(int x, int y1, int y2) {
  if (x < 0 || x >= framebuffer_.width()) return;
  uint8_t colour = framebuffer_.foreground();
  for (int y = std::max(y1, 0); y <= std::min(y2, framebuffer_.height() - 1); ++y) framebuffer_.Set(x, y, colour);
}

void Painter::DrawSteps(int x1, int y1, int x2, int y2, int first_step, uint32_t first_count, uint16_t style) {
  // Work along the major axis u (one pixel per step) and the minor axis v;
  // at step i the minor offset is m(i) = floor((2 i dv + n) / 2n), which is
  // i dv / n rounded to nearest with a tie going up, i.e. away from the start.
  const bool x_major = std::abs(x2 - x1) >= std::abs(y2 - y1);
  const int64_t u0 = x_major ? x1 : y1;
  const int64_t v0 = x_major ? y1 : x1;
  const int64_t du = x_major ? x2 - x1 : y2 - y1;
  const int64_t dv = x_major ? y2 - y1 : x2 - x1;
  const int u_sign = du < 0 ? -1 : 1;
  const int v_sign = dv < 0 ? -1 : 1;
  const int64_t n = std::abs(du);
  const int64_t minor = std::abs(dv);
  const int64_t u_limit = (x_major ? framebuffer_.width() : framebuffer_.height()) - 1;
  const int64_t v_limit = (x_major ? framebuffer_.height() : framebuffer_.width()) - 1;

  // The steps whose major coordinate is on the screen.
  int64_t lowest = 0;
  int64_t highest = 0;
  StepsOnScreen(u0, u_sign, u_limit, lowest, highest);
  lowest = std::max<int64_t>(lowest, first_step);
  highest = std::min<int64_t>(highest, n);
  // The minor offsets on the screen, then the steps that have them (m(i)
  // grows with i, so they form one run).
  int64_t offset_low = 0;
  int64_t offset_high = 0;
  StepsOnScreen(v0, v_sign, v_limit, offset_low, offset_high);
  if (minor == 0) {
    if (offset_low > 0 || offset_high < 0) return;
  } else {
    lowest = std::max(lowest, CeilDivide(2 * n * offset_low - n, 2 * minor));
    highest = std::min(highest, FloorDivide(2 * n * (offset_high + 1) - n - 1, 2 * minor));
  }
  if (lowest > highest) return;

  const uint8_t colour = framebuffer_.foreground();
  const int64_t twice_n = 2 * n;
  int64_t numerator = 2 * lowest * minor + n;
  int64_t offset = n == 0 ? 0 : numerator / twice_n;
  int64_t remainder = n == 0 ? 0 : numerator % twice_n;
  uint32_t count = first_count + static_cast<uint32_t>(lowest - first_step);
  for (int64_t step = lowest; step <= highest; ++step, ++count) {
    if ((style >> (15 - (count & 15))) & 1) {
      int u = static_cast<int>(u0 + u_sign * step);
      int v = static_cast<int>(v0 + v_sign * offset);
      if (x_major) {
        framebuffer_.Set(u, v, colour);
      } else {
        framebuffer_.Set(v, u, colour);
      }
    }
    remainder += 2 * minor;
    if (remainder >= twice_n) {
      remainder -= twice_n;
      ++offset;
    }
  }
}

}  // namespace sv
