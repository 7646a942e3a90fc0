#pragma once
// The XY data file that carries every chart of the suite: a settings line of
// thirteen numbers and one word, five text lines, then groups of one X value
// and `curve_count` Y values until the end of the file. It is read in two
// passes: ScanXyFile counts the groups and finds the ranges, LoadXyFile reads
// the settings (clamped to what the plot engine can draw) and the values.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "console/machine.h"

namespace sv {

inline constexpr int kMaxCurveCount = 6;
// The group count is a 16-bit count.
inline constexpr int kMaxPointCount = 32767;

struct XyPlotSettings {
  double plot_height_fraction, plot_width_fraction;
  int x_grid_lines, y_grid_lines;
  double x_label_scale, y_label_scale;
  int x_label_decimals, y_label_decimals, curve_count;
  double title1_scale, title2_scale, x_caption_scale, y_caption_scale;
  std::string wait_switch;  // "ON" (exactly) makes the engine wait for a key
};

struct XyTextLines {
  std::string title1, title2, x_caption, y_caption, column_heading;
};

// What the first pass finds.
struct XyScan {
  int curve_count;
  XyTextLines text;
  int point_count;
  // Over all groups and curves; the Y limits are widened by 10 % of their own
  // magnitude away from the data.
  double x_min, x_max, y_min, y_max;
};

struct XyDataSet {
  XyPlotSettings settings;
  int point_count;
  std::vector<double> x;               // x[j] is group j+1
  std::vector<std::vector<double>> y;  // y[k][j] is curve k+1 of group j+1
  double x_min, x_max, y_min, y_max;   // as the first pass found them
};

// Told the running group count after every group a pass has read.
using ShowGroupCount = std::function<void(int group_count)>;

// The two passes over the text of a file, without a machine. A curve count
// outside 1 to 6, a file without any data group, or one with more groups than
// 32767 is the fatal "illegal function call"; a file that ends inside the
// settings line, the text lines or a group is the fatal "input past end".
// Blanks, tabs and line ends after the last group are ignored.
XyScan ScanXyText(std::string_view content, std::string_view file_name, const ShowGroupCount& show_count);
// `scan` must come from the same content; a file that differs from what the
// first pass saw (another curve count or group count) is the fatal "illegal
// function call".
XyDataSet LoadXyText(std::string_view content, std::string_view file_name, const XyScan& scan,
                     const ShowGroupCount& show_count);

// The passes over a file of the working directory (or one a user named with
// its folder, WorkingDirectory::ReadNamedFile): each reads the file afresh
// (a missing file is the fatal "file not found") and shows the running group
// count at row 1, column 1 of the text screen; at its end the count row is
// shown as finished (a transcript holds it once per pass).
XyScan ScanXyFile(Machine& machine, std::string_view file_name);
XyDataSet LoadXyFile(Machine& machine, std::string_view file_name, const XyScan& scan);

}  // namespace sv
