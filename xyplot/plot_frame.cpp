/*
 * Turns the screen size and the plot settings into whole-pixel frame geometry, working from the
 * wanted size to the grid spacing, then the final size and last the edges.
 */
#include "xyplot/plot_frame.h"

#include "console/rounding.h"

namespace sv {

PlotFrame ComputePlotFrame(int screen_width, int screen_height, const XyPlotSettings& settings) {
  const double width = screen_width;
  const double height = screen_height;
  const int x_intervals = settings.x_grid_lines + 1;
  const int y_intervals = settings.y_grid_lines + 1;
  PlotFrame frame{};
  frame.frame_width_0 = RoundToInt16(width * settings.plot_width_fraction);
  frame.frame_height_0 = RoundToInt16(height * settings.plot_height_fraction);
  // The spacing is rounded before the size is built from it, so the last interval ends exactly on
  // the frame's edge: 512 pixels in 10 intervals give a spacing of 51 and a frame 510 wide.
  frame.x_spacing = RoundToInt16(static_cast<double>(frame.frame_width_0) / x_intervals);
  frame.y_spacing = RoundToInt16(static_cast<double>(frame.frame_height_0) / y_intervals);
  frame.frame_width = RoundToInt16(x_intervals * frame.x_spacing);
  frame.frame_height = RoundToInt16(y_intervals * frame.y_spacing);
  frame.frame_left = RoundToInt16(width * (1 - settings.plot_width_fraction) / 2);
  frame.frame_top = RoundToInt16(height * (1 - settings.plot_height_fraction) / 2);
  frame.frame_right = RoundToInt16(frame.frame_left + frame.frame_width);
  frame.frame_bottom = RoundToInt16(frame.frame_top + frame.frame_height);
  return frame;
}

}  // namespace sv
