#pragma once
// The pixel geometry of one XY chart: the frame's size is a whole number of
// grid spacings, while its top-left corner is placed from the unadjusted
// fractions of the screen, so the frame is not exactly centred.
#include <cstdint>

#include "xyplot/xy_file.h"

namespace sv {

struct PlotFrame {
  int16_t frame_width_0, frame_height_0;  // the fractions of the screen
  int16_t x_spacing, y_spacing;           // one grid interval
  int16_t frame_width, frame_height;      // (grid lines + 1) intervals
  int16_t frame_left, frame_top, frame_right, frame_bottom;
  bool operator==(const PlotFrame&) const = default;
};

// Every real becomes a whole pixel by rounding, halves to even; a size
// beyond 16 bits is the fatal "overflow".
PlotFrame ComputePlotFrame(int screen_width, int screen_height, const XyPlotSettings& settings);

}  // namespace sv
