#pragma once
// Writing an XY data file: the settings line, the five text lines and the
// data lines, each ended by CR LF, nothing after the last line end. The data
// lines come formatted by the writer (a numeric field mask per line).
#include <string>
#include <string_view>
#include <vector>

#include "files/files.h"
#include "xyplot/xy_file.h"

namespace sv {

// The settings lines the suite's writers use: the pattern files, and the
// design charts (2 decimals in the X labels).
inline constexpr std::string_view kPatternSettingsLine = ".65,.7,8,5,1,1,0,1,3,1,1,1,1,ON";
inline constexpr std::string_view kDesignChartSettingsLine = ".65,.7,8,5,1,1,2,1,3,1,1,1,1,ON";

// The whole file text. A line that would not read back as written is the
// fatal "illegal function call": a CR, LF or Ctrl-Z in any line, and in a
// text line also a comma (the reader splits there) or more than 255
// characters (the reader's field limit).
std::string XyFileText(std::string_view settings_line, const XyTextLines& text,
                       const std::vector<std::string>& data_lines);

// A column heading that names the columns for the chart's legend
// (xyplot/chart_legend.h): "<x name> | <curve 1> | <curve 2> ...". A name
// holding "|", a comma, a line end or Ctrl-Z, or an empty one, is the fatal
// "illegal function call" (the legend would not read back as written).
std::string LegendHeading(std::string_view x_name, const std::vector<std::string>& curve_names);

// Replace `file_name` in `files` with that text, atomically.
void WriteXyFile(const WorkingDirectory& files, std::string_view file_name, std::string_view settings_line,
                 const XyTextLines& text, const std::vector<std::string>& data_lines);

}  // namespace sv
