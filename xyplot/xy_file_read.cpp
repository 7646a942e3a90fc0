// The two passes over the text of an XY data file.
#include <algorithm>

#include "console/fatal_error.h"
#include "files/file_fields.h"
#include "xyplot/xy_file.h"

namespace sv {
namespace {

// Does not return, so code after a failed check can rely on the condition it tested.
[[noreturn]] void Reject(std::string_view file_name, const std::string& why) {
  Fail(kIllegalFunctionCall, std::string(file_name) + ": " + why);
}

void CheckCurveCount(int curve_count, std::string_view file_name) {
  if (curve_count < 1 || curve_count > kMaxCurveCount) {
    Reject(file_name, "curve count " + std::to_string(curve_count) + " is not 1 to 6");
  }
}

// The order of the reads is the order of the lines in the file.
XyTextLines ReadTextLines(FieldReader& reader) {
  XyTextLines text;
  text.title1 = reader.ReadText();
  text.title2 = reader.ReadText();
  text.x_caption = reader.ReadText();
  text.y_caption = reader.ReadText();
  text.column_heading = reader.ReadText();
  return text;
}

// Both limits must have the value's own type, so integer settings take 0 and 25 where real ones
// take 0.5 and 5.0.
template <typename Value>
Value Clamped(Value value, Value low, Value high) {
  if (value < low) return low;
  if (value > high) return high;
  return value;
}

// Widening factors, single-precision constants.
constexpr double kWiden = 1.1f;
// Multiplying a negative maximum or a positive minimum by this moves it away from the data.
constexpr double kNarrow = 0.9f;

}  // namespace

// Reads past the settings, keeping only the curve count, then takes the text lines and runs
// through the groups for their number and ranges. No values are stored; LoadXyText uses the result
// to size its arrays.
XyScan ScanXyText(std::string_view content, std::string_view file_name, const ShowGroupCount& show_count) {
  FieldReader reader(content, file_name);
  // The curve count is the ninth field, so eight numbers come before it.
  for (int field = 1; field <= 8; ++field) reader.SkipNumber();
  XyScan scan{};
  scan.curve_count = reader.ReadInteger();
  for (int field = 10; field <= 13; ++field) reader.SkipNumber();
  reader.ReadText();  // the wait switch, read again by the second pass
  // Must come before the groups are read, because `y` below has room for only kMaxCurveCount
  // values.
  CheckCurveCount(scan.curve_count, file_name);
  scan.text = ReadTextLines(reader);

  int count = 0;
  while (!reader.OnlyBlankRest()) {
    // Tested only when more data follows, so a file of exactly 32767 groups is accepted.
    if (count == kMaxPointCount) Reject(file_name, "more than 32767 data groups");
    double x = reader.ReadNumber();
    double y[kMaxCurveCount];
    for (int k = 0; k < scan.curve_count; ++k) y[k] = reader.ReadNumber();
    ++count;
    show_count(count);
    // The first group starts the ranges; the zeros that `scan` begins with would otherwise count
    // as data. Its other curves are taken in by the loop below.
    if (count == 1) {
      scan.x_min = scan.x_max = x;
      scan.y_min = scan.y_max = y[0];
    }
    if (x >= scan.x_max) scan.x_max = x;
    if (x <= scan.x_min) scan.x_min = x;
    for (int k = 0; k < scan.curve_count; ++k) {
      if (y[k] >= scan.y_max) scan.y_max = y[k];
      if (y[k] <= scan.y_min) scan.y_min = y[k];
    }
  }
  if (count == 0) Reject(file_name, "no data groups");
  scan.point_count = count;
  // The factor depends on the sign, so that each limit moves outward: data from -20 to 50 give
  // about -22 to 55, and data from 20 to 50 give about 18 to 55. A limit of zero stays zero.
  scan.y_max *= scan.y_max > 0 ? kWiden : kNarrow;
  scan.y_min *= scan.y_min > 0 ? kNarrow : kWiden;
  return scan;
}

// Sizes the arrays from `scan`, reads the same content again from its start, and fails unless the
// counts agree with the first pass. The ranges are copied from `scan` and not computed again.
XyDataSet LoadXyText(std::string_view content, std::string_view file_name, const XyScan& scan,
                     const ShowGroupCount& show_count) {
  CheckCurveCount(scan.curve_count, file_name);
  // Checked before the count sizes the vectors below.
  if (scan.point_count < 1 || scan.point_count > kMaxPointCount) {
    Reject(file_name, "group count " + std::to_string(scan.point_count) + " is not 1 to 32767");
  }
  XyDataSet data{};
  data.point_count = scan.point_count;
  data.x.assign(scan.point_count, 0.0);
  data.y.assign(scan.curve_count, std::vector<double>(scan.point_count, 0.0));
  data.x_min = scan.x_min;
  data.x_max = scan.x_max;
  data.y_min = scan.y_min;
  data.y_max = scan.y_max;

  FieldReader reader(content, file_name);
  XyPlotSettings& settings = data.settings;
  settings.plot_height_fraction = reader.ReadNumber();
  settings.plot_width_fraction = reader.ReadNumber();
  settings.x_grid_lines = reader.ReadInteger();
  settings.y_grid_lines = reader.ReadInteger();
  settings.x_label_scale = reader.ReadNumber();
  settings.y_label_scale = reader.ReadNumber();
  settings.x_label_decimals = reader.ReadInteger();
  settings.y_label_decimals = reader.ReadInteger();
  settings.curve_count = reader.ReadInteger();
  settings.title1_scale = reader.ReadNumber();
  settings.title2_scale = reader.ReadNumber();
  settings.x_caption_scale = reader.ReadNumber();
  settings.y_caption_scale = reader.ReadNumber();
  settings.wait_switch = reader.ReadText();
  // `data.y` has one row for each curve of `scan`, while the chart loops over the count in the
  // settings, so the two must be equal.
  if (settings.curve_count != scan.curve_count) Reject(file_name, "curve count changed since the first pass");

  // From here on, settings out of range are moved to the nearest limit and do not reject the file.
  settings.plot_height_fraction = Clamped(settings.plot_height_fraction, 0.2, 0.9);
  settings.plot_width_fraction = std::min(settings.plot_width_fraction, 0.9);
  // The lower limit of 0 also keeps the number of intervals, grid lines + 1, at 1 or more where
  // the frame and label steps divide by it.
  settings.x_grid_lines = Clamped(settings.x_grid_lines, 0, 25);
  settings.y_grid_lines = Clamped(settings.y_grid_lines, 0, 25);
  settings.x_label_scale = Clamped(settings.x_label_scale, 0.5, 5.0);
  settings.y_label_scale = Clamped(settings.y_label_scale, 0.5, 5.0);
  settings.x_label_decimals = Clamped(settings.x_label_decimals, 0, 4);
  settings.y_label_decimals = Clamped(settings.y_label_decimals, 0, 4);
  settings.title1_scale = Clamped(settings.title1_scale, 0.5, 5.0);
  settings.title2_scale = Clamped(settings.title2_scale, 0.5, 5.0);
  settings.x_caption_scale = Clamped(settings.x_caption_scale, 0.5, 5.0);
  settings.y_caption_scale = Clamped(settings.y_caption_scale, 0.5, 5.0);

  // The call is still needed to move the reader on to the first group.
  ReadTextLines(reader);  // the engine uses the first pass's text lines

  int index = 0;
  while (!reader.OnlyBlankRest()) {
    // Stops before the write below would run past the end of the arrays.
    if (index == data.point_count) Reject(file_name, "more data groups than the first pass counted");
    data.x[index] = reader.ReadNumber();
    for (int k = 0; k < scan.curve_count; ++k) data.y[k][index] = reader.ReadNumber();
    ++index;
    show_count(index);
  }
  // With fewer groups, the unfilled tail would stay at zero and be drawn as points.
  if (index != data.point_count) Reject(file_name, "fewer data groups than the first pass counted");
  return data;
}

}  // namespace sv
