/*
 * Draws the whole chart in pixels from data that are already loaded and checked. DrawXyChart
 * computes the frame once and passes it with the data and settings to the helpers through one
 * ChartContext, so grid, labels, curves and captions are all placed from the same geometry. The
 * curves divide by the X and Y ranges, hence the check that must come first. DrawWaitPrompt is a
 * separate step for the caller, and shares the notice's row.
 */
#include "xyplot/xy_chart.h"

#include <optional>
#include <string>
#include <vector>

#include "console/rounding.h"
#include "xyplot/chart_legend.h"
#include "lettering/lettering.h"
#include "xyplot/number_label.h"

namespace sv {
namespace {

// Single-precision factors of the bottom line's baseline and of the prompt's
// offset to the right of the centred notice.
constexpr double kBottomLine = 0.98f;
constexpr double kPromptOffset = 0.38f;

// Holds references only, so it must not outlive the arguments and the local frame of the
// DrawXyChart call that builds it.
struct ChartContext {
  Painter& painter;
  const PlotFrame& frame;
  const XyDataSet& data;
  const XyPlotSettings& settings;
  int16_t screen_width;
  int digit_count;
};

void DrawXGridAndTicks(const ChartContext& chart) {
  const PlotFrame& frame = chart.frame;
  const double tick = 3 * chart.settings.x_label_scale;
  // Covers the inner grid positions only; the frame's own edges come from the rectangle and get no
  // ticks.
  for (int i = 1; i <= chart.settings.x_grid_lines; ++i) {
    const double x = frame.frame_left + i * frame.x_spacing;
    chart.painter.Line(x, frame.frame_bottom - tick, x, frame.frame_bottom + tick);
    chart.painter.Line(x, frame.frame_top, x, frame.frame_bottom, kGridStyle);
  }
}

// One label at every grid position, both frame edges included.
void DrawXLabels(const ChartContext& chart) {
  const PlotFrame& frame = chart.frame;
  const XyPlotSettings& settings = chart.settings;
  // The caller's decimals variable of this axis: an exponent label changes
  // it for the labels after it.
  int decimals = settings.x_label_decimals;
  // Grid lines cut the range into one interval more than their number: 8 lines over 0 to 90 give
  // steps of 10 and, with both edges, 10 labels.
  const double x_step = (chart.data.x_max - chart.data.x_min) / (settings.x_grid_lines + 1);
  const int16_t label_y = RoundToInt16(10 * settings.x_label_scale + frame.frame_bottom + 4);
  for (int i = 1; i <= settings.x_grid_lines + 2; ++i) {
    // Rounded before its length is taken, so that the position fits the text shown: at 2 decimals
    // 9.999 becomes 10, whose whole part takes 3 cells with its sign position instead of 2.
    const double value = RoundToDecimals((i - 1) * x_step + chart.data.x_min, decimals);
    const int whole_length = WholePartLength(value, chart.digit_count);
    // Moves the label left by 5 pixels per character at scale 1: 2 decimals and a whole part of 3
    // put its start 25 pixels left of the grid position. This uses `decimals` as the label before
    // left it; a change made by DrawNumber below moves the next label, not this one.
    const int16_t label_x = RoundToInt16(frame.frame_left - 5 * settings.x_label_scale * (decimals + whole_length) +
                                         (i - 1) * frame.x_spacing);
    DrawNumber(chart.painter, value, decimals, label_x, label_y, settings.x_label_scale, chart.digit_count);
  }
}

void DrawYGridAndTicks(const ChartContext& chart) {
  const PlotFrame& frame = chart.frame;
  const double tick = 3 * chart.settings.y_label_scale;
  for (int i = 1; i <= chart.settings.y_grid_lines; ++i) {
    const double y = frame.frame_top + i * frame.y_spacing;
    chart.painter.Line(frame.frame_left - tick, y, frame.frame_left + tick, y);
    chart.painter.Line(frame.frame_left, y, frame.frame_right, y, kGridStyle);
  }
}

// From the top of the frame downward.
void DrawYLabels(const ChartContext& chart) {
  const PlotFrame& frame = chart.frame;
  const XyPlotSettings& settings = chart.settings;
  int decimals = settings.y_label_decimals;
  const double y_step = (chart.data.y_max - chart.data.y_min) / (settings.y_grid_lines + 1);
  for (int i = 1; i <= settings.y_grid_lines + 2; ++i) {
    // Counts down from y_max because pixel rows grow downward, so label i stands at the same
    // height as its grid line.
    const double value = RoundToDecimals(chart.data.y_max - (i - 1) * y_step, decimals);
    const int whole_length = WholePartLength(value, chart.digit_count);
    // The 6 extra characters push the label clear of the centred position used on the X axis: 3
    // decimals and a whole part of 2 start it 55 pixels left of the frame at scale 1.
    const int16_t label_x =
        RoundToInt16(frame.frame_left - 5 * settings.y_label_scale * (6 + whole_length + decimals));
    const int16_t label_y = RoundToInt16((i - 1) * frame.y_spacing + frame.frame_top + 4 * settings.y_label_scale);
    DrawNumber(chart.painter, value, decimals, label_x, label_y, settings.y_label_scale, chart.digit_count);
  }
}

// Each curve is one path, so its dashes run on from segment to segment. Its
// first point stands on the left frame edge (the check has made X(1) the
// smallest X).
void DrawCurves(const ChartContext& chart) {
  const PlotFrame& frame = chart.frame;
  const XyDataSet& data = chart.data;
  const double x_range = data.x_max - data.x_min;
  const double y_range = data.y_max - data.y_min;
  // Turns a Y value into a pixel row, with y_max at the frame's top. For limits 0 and 10, a top of
  // 50 and a height of 200, the value 7.5 lands on row 100.
  auto py = [&](double y) { return frame.frame_top + frame.frame_height * (data.y_max - y) / y_range; };
  // The passes over the file refuse a curve count outside 1 to 6, which keeps k within
  // kCurveStyles.
  for (int k = 0; k < data.settings.curve_count; ++k) {
    const std::vector<double>& curve = data.y[k];
    const ChartDrawing::CurveScope curve_lines(chart.painter.framebuffer().drawing(), k);
    // Gives the path its start, so the loop below begins at the second point.
    chart.painter.Point(frame.frame_left, py(curve[0]));
    for (int j = 1; j < data.point_count; ++j) {
      const double px = frame.frame_left + frame.frame_width * (data.x[j] - data.x_min) / x_range;
      chart.painter.LineTo(px, py(curve[j]), kCurveStyles[k]);
    }
  }
}

// The offsets of both titles and of the Y caption are in title 1's size.
void DrawCaptions(const ChartContext& chart, const XyTextLines& text) {
  const PlotFrame& frame = chart.frame;
  const XyPlotSettings& settings = chart.settings;
  // The field is the full screen width from column 0, so captions are centred on the screen and
  // not on the frame.
  auto centred = [&](std::string_view caption, double y, double size) {
    DrawText(chart.painter, caption, 0, RoundToInt16(y), size, chart.screen_width);
  };
  // At title1_scale 2 the two titles stand 70 and 40 pixels above the frame and the Y caption 12,
  // whatever their own sizes are.
  centred(text.title1, frame.frame_top - 35 * settings.title1_scale, settings.title1_scale);
  centred(text.title2, frame.frame_top - 20 * settings.title1_scale, settings.title2_scale);
  centred(text.x_caption, frame.frame_bottom + 36 * settings.x_caption_scale, settings.x_caption_scale);
  centred("Y AXIS - " + text.y_caption, frame.frame_top - 6 * settings.title1_scale, settings.y_caption_scale);
}

}  // namespace

PlotFrame DrawXyChart(Painter& painter, int screen_width, int screen_height, const XyDataSet& data,
                      const XyTextLines& text, int digit_count) {
  // Comes before any drawing, so a frame size that overflows ends the run with nothing drawn.
  const PlotFrame frame = ComputePlotFrame(screen_width, screen_height, data.settings);
  const int16_t width = RoundToInt16(screen_width);
  const ChartContext chart{painter, frame, data, data.settings, width, digit_count};

  // On a screen 480 pixels high the baseline is row 470.
  DrawText(painter, kChartNotice, 0, RoundToInt16(kBottomLine * screen_height), 1, width);
  painter.Rectangle(frame.frame_left, frame.frame_top, frame.frame_right, frame.frame_bottom);
  DrawXGridAndTicks(chart);
  DrawXLabels(chart);
  DrawYGridAndTicks(chart);
  DrawYLabels(chart);
  DrawCurves(chart);
  DrawCaptions(chart, text);
  // Only a file whose column heading names the curves gets a legend.
  if (std::optional<std::vector<std::string>> names = LegendNames(text.column_heading, data.settings.curve_count)) {
    DrawLegend(painter, frame, *names);
  }
  return frame;
}

void DrawWaitPrompt(Painter& painter, int screen_width, int screen_height) {
  const int16_t width = RoundToInt16(screen_width);
  // The field keeps the full screen width but starts further right, which moves its centre: at 640
  // pixels it starts at 243 and the prompt is centred near column 563, beside the notice.
  DrawText(painter, "Any key...", RoundToInt16(kPromptOffset * screen_width),
           RoundToInt16(kBottomLine * screen_height), 1, width);
}

}  // namespace sv
