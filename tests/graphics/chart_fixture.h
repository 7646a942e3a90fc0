#pragma once
// A chart-like framebuffer for the presenting tests and benchmarks: rings,
// axes, a lobed curve and a row of short strokes, drawn with a plain loop
// (the suite's painter is not what is under test here).
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "console/framebuffer.h"

namespace sv::testing_support {

inline void PlainLine(Framebuffer& framebuffer, double x0, double y0, double x1, double y1,
                      uint8_t colour) {
  const int steps = static_cast<int>(std::max(std::fabs(x1 - x0), std::fabs(y1 - y0))) + 1;
  for (int i = 0; i <= steps; ++i) {
    const int x = static_cast<int>(std::lround(x0 + (x1 - x0) * i / steps));
    const int y = static_cast<int>(std::lround(y0 + (y1 - y0) * i / steps));
    if (framebuffer.Contains(x, y)) framebuffer.Set(x, y, colour);
  }
}

// A polar-plot-like picture of a few hundred lines in `colour` on
// `background`, scaled to the mode's size.
inline Framebuffer ChartLikeFramebuffer(int mode, int width, int height, int colour_count,
                                        uint8_t colour, uint8_t background) {
  Framebuffer framebuffer;
  framebuffer.Reset(mode, width, height, colour_count);
  framebuffer.SetBackground(background);
  framebuffer.SetForeground(colour);
  const double pi = std::acos(-1.0);
  const double centre_x = width * 0.4;
  const double centre_y = height * 0.62;
  const double ring_px = width * 0.07;
  const double squash = height / (width * 0.75);
  for (int ring = 1; ring <= 4; ++ring) {
    for (int degrees = 0; degrees < 360; degrees += 3) {
      const double a0 = degrees * pi / 180;
      const double a1 = (degrees + 3) * pi / 180;
      const double r = ring * ring_px;
      PlainLine(framebuffer, centre_x + r * std::cos(a0), centre_y - r * squash * std::sin(a0),
                centre_x + r * std::cos(a1), centre_y - r * squash * std::sin(a1), colour);
    }
  }
  PlainLine(framebuffer, 0, centre_y, width - 1, centre_y, colour);
  PlainLine(framebuffer, centre_x, 0, centre_x, height - 1, colour);
  for (int degrees = 0; degrees < 180; ++degrees) {
    const double a0 = degrees * pi / 180;
    const double a1 = (degrees + 1) * pi / 180;
    const double g0 = 4 * ring_px * std::fabs(std::sin(3 * a0));
    const double g1 = 4 * ring_px * std::fabs(std::sin(3 * a1));
    PlainLine(framebuffer, centre_x + g0 * std::cos(a0), centre_y - g0 * squash * std::sin(a0),
              centre_x + g1 * std::cos(a1), centre_y - g1 * squash * std::sin(a1), colour);
  }
  for (int i = 0; i < 40; ++i) {
    PlainLine(framebuffer, 10 + i * width / 42.0, 5, 18 + i * width / 42.0, 15, colour);
  }
  return framebuffer;
}

}  // namespace sv::testing_support
