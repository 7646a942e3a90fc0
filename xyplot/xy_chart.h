#pragma once
// Drawing one XY chart on the graphics screen, once the data are read and
// checked: the notice line, the frame, the dotted grid with its ticks, the
// tick labels of both axes, the curves in their six styles, the four
// captions and, when the column heading names the curves, their legend
// (xyplot/chart_legend.h), all placed from the screen size the hardware
// configuration gives.
#include <array>
#include <cstdint>
#include <string_view>

#include "graphics/painter.h"
#include "xyplot/plot_frame.h"
#include "xyplot/xy_file.h"

namespace sv {

// The one-line notice centred on the bottom line of every chart.
inline constexpr std::string_view kChartNotice = "Sloping Vee antenna design suite";

inline constexpr uint16_t kGridStyle = 0xAAAA;
// Curves 1 to 6; curve 6 repeats the dashes of curve 3.
inline constexpr std::array<uint16_t, kMaxCurveCount> kCurveStyles = {0xFFFF, 0xF0F0, 0xFF00,
                                                                      0xCCCC, 0x2492, 0xFF00};

// The chart of `data` with the captions of `text`, on a screen of
// `screen_width` x `screen_height` pixels (which need not be the
// framebuffer's own size: what falls off it is clipped). Labels use
// `digit_count` significant digits. The data must have passed the check of
// the plot (first X the smallest, last X the largest, neither range 0).
// Returns the frame it drew.
PlotFrame DrawXyChart(Painter& painter, int screen_width, int screen_height, const XyDataSet& data,
                      const XyTextLines& text, int digit_count);

// "Any key..." on the notice's line, round(0.38 x width) right of centre.
void DrawWaitPrompt(Painter& painter, int screen_width, int screen_height);

}  // namespace sv
