/*
 * Turns the column heading into curve names and draws them as a column of sample lines and names
 * beside the frame. LegendNames decides whether there is a legend at all, and hands on the names
 * with the X column's removed. An index into its result is therefore a curve index, which
 * DrawLegend uses for both the name and the line style.
 */
#include "xyplot/chart_legend.h"

#include "lettering/lettering.h"
#include "xyplot/xy_chart.h"

namespace sv {
namespace {

std::string_view Trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

std::optional<std::vector<std::string>> LegendNames(std::string_view column_heading, int curve_count) {
  if (column_heading.find(kLegendSeparator) == std::string_view::npos) return std::nullopt;
  std::vector<std::string> names;
  for (size_t start = 0;;) {
    const size_t end = column_heading.find(kLegendSeparator, start);
    // For the last name `end` is npos, and substr cuts the oversized count to what is left. A
    // heading that ends in "|" gives an empty last name, which still counts.
    names.emplace_back(Trimmed(column_heading.substr(start, end - start)));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  if (static_cast<int>(names.size()) != curve_count + 1) return std::nullopt;
  names.erase(names.begin());  // the X column's
  return names;
}

void DrawLegend(Painter& painter, const PlotFrame& frame, const std::vector<std::string>& names) {
  const int line_left = frame.frame_right + kLegendGap;
  const int line_right = line_left + kLegendLineLength;
  // With these constants the line runs from 6 to 22 pixels right of the frame and the name starts
  // at 30.
  const int text_left = line_right + kLegendTextGap;
  int baseline = frame.frame_top + kLegendFirstBaseline;
  for (size_t k = 0; k < names.size() && k < kCurveStyles.size(); ++k) {
    // Skipped before the baseline moves, so an unnamed curve leaves no gap and the later ones keep
    // their own styles.
    if (names[k].empty()) continue;
    const double line_y = baseline - kLegendLineRaise;
    {
      const ChartDrawing::CurveScope sample(painter.framebuffer().drawing(), static_cast<int>(k));
      painter.Line(line_left, line_y, line_right, line_y, kCurveStyles[k]);
    }
    painter.framebuffer().drawing().KeyLastLineToNextText();
    // A field as wide as the name: it starts where the field does.
    const auto width = static_cast<int16_t>(8 * names[k].size());
    DrawText(painter, names[k], static_cast<int16_t>(text_left), static_cast<int16_t>(baseline), 1, width);
    baseline += kLegendRowPitch;
  }
}

}  // namespace sv
