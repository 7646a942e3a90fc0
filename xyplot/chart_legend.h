#pragma once
// The legend of an XY chart: which curve is which. A data file asks for one
// through its column heading (line 6, which the chart otherwise leaves
// alone): a heading that holds "|" and splits there into exactly one name
// for the X column and one for each curve ("Eta(deg) | model | NEC-2")
// names the curves. A heading without "|", or with another number of names,
// draws no legend, so the charts of files that do not ask for one stay as
// they were.
//
// The legend stands to the right of the frame, from its top down: one row
// per named curve, a short line in the curve's style and its name, lettered
// left-aligned from that row's start. Curve 6 has the dashes of curve 3, and
// the legend shows them so.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/painter.h"
#include "xyplot/plot_frame.h"

namespace sv {

inline constexpr char kLegendSeparator = '|';

// The curves' names (blanks around each removed) when `column_heading` asks
// for a legend of `curve_count` curves; otherwise nothing.
std::optional<std::vector<std::string>> LegendNames(std::string_view column_heading, int curve_count);

// Geometry of the legend, in pixels at letter size 1.
inline constexpr int kLegendGap = 6;            // from the frame's right edge to the line
inline constexpr int kLegendLineLength = 16;    // the line of each row
inline constexpr int kLegendTextGap = 8;        // from the line to the name
inline constexpr int kLegendFirstBaseline = 10; // below the frame's top
inline constexpr int kLegendRowPitch = 14;
inline constexpr int kLegendLineRaise = 3;      // the line above the baseline

// The legend of `names` (curve k+1 is names[k]; an empty name gets no row)
// beside `frame`; a name that runs off the screen is clipped.
void DrawLegend(Painter& painter, const PlotFrame& frame, const std::vector<std::string>& names);

}  // namespace sv
