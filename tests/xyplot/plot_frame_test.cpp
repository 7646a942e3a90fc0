// The chart's frame: sizes made whole grid intervals, the corner placed from
// the unadjusted fractions, and sizes beyond 16 bits.
#include "xyplot/plot_frame.h"

#include <gtest/gtest.h>

#include "support/fatal_of.h"

namespace sv {
namespace {

XyPlotSettings Settings(double height_fraction, double width_fraction, int x_grid_lines, int y_grid_lines) {
  XyPlotSettings settings{};
  settings.plot_height_fraction = height_fraction;
  settings.plot_width_fraction = width_fraction;
  settings.x_grid_lines = x_grid_lines;
  settings.y_grid_lines = y_grid_lines;
  return settings;
}

struct FrameCase {
  const char* name;
  int width, height;
  XyPlotSettings settings;
  PlotFrame frame;
};

TEST(PlotFrame, SizesAndCorners) {
  const FrameCase cases[] = {
      {"640x350 suite", 640, 350, Settings(.65, .7, 8, 5), {448, 228, 50, 38, 450, 228, 96, 61, 546, 289}},
      // 22-row spacing: the frame is 132 rows high though 130 were asked.
      {"640x200 suite", 640, 200, Settings(.65, .7, 8, 5), {448, 130, 50, 22, 450, 132, 96, 35, 546, 167}},
      {"640x480 suite", 640, 480, Settings(.65, .7, 8, 5), {448, 312, 50, 52, 450, 312, 96, 84, 546, 396}},
      {"no grid lines", 640, 350, Settings(.65, .7, 0, 0), {448, 228, 448, 228, 448, 228, 96, 61, 544, 289}},
      // 64 / 9 rounds to 7: the frame shrinks to 63 while its left edge
      // stays where the 10 % frame would begin.
      {"narrow", 640, 350, Settings(.2, .1, 8, 5), {64, 70, 7, 12, 63, 72, 288, 140, 351, 212}},
      {"25 grid lines", 320, 200, Settings(.9, .9, 25, 25), {288, 180, 11, 7, 286, 182, 16, 10, 302, 192}},
  };
  for (const FrameCase& c : cases) {
    EXPECT_EQ(ComputePlotFrame(c.width, c.height, c.settings), c.frame) << c.name;
  }
}

TEST(PlotFrame, AFrameBeyondSixteenBitsIsAnOverflow) {
  auto error = testing_support::FatalOf([] { ComputePlotFrame(640, 350, Settings(.65, -100, 8, 5)); });
  ASSERT_TRUE(error);
  EXPECT_EQ(error->error_number(), kOverflow);
}

}  // namespace
}  // namespace sv
