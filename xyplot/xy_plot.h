#pragma once
// The XY plot engine: one XY data file from the text mode to the finished
// chart. Its two users, the plotter program and the antenna model program,
// differ only in the options below.
//
// The sequence: text mode (with the plot colours, if asked); "HDWRE.CFG";
// both passes over the data file with the running count at row 1, column 1;
// the check of the data, whose warning ends the whole program after a key;
// the configured graphics mode (with the colours again); the chart; and,
// when the settings word is exactly "ON", "Any key..." at the lower right
// and a wait for a key.
#include <optional>
#include <string_view>

#include "console/machine.h"
#include "graphics/hardware_config.h"
#include "xyplot/xy_file.h"

namespace sv {

// Significant digits of the tick labels in the two programs.
inline constexpr int kPlotterLabelDigits = 16;
inline constexpr int kModelLabelDigits = 15;

struct XyPlotOptions {
  std::string_view file_name;
  // Bright white (15) on blue (1), in the text mode and the graphics mode.
  bool set_colours = false;
  int label_digits = kPlotterLabelDigits;
  // After the final wait, read (and drop) the key that ended it.
  bool read_key_after_wait = false;
};

// What is wrong with data that cannot be plotted, in the order checked.
enum class XyDataFault {
  kXNotMonotonic,  // the first X is not the smallest or the last not the largest
  kXRangeZero,     // every X the same, a single group among them
  kYRangeZero,     // every Y value 0
};

std::optional<XyDataFault> CheckXyData(const XyDataSet& data);

// "WARNING!  X data are not monotonic.", "WARNING!  Error in X data.",
// "WARNING!  Error in Y data.".
std::string_view WarningText(XyDataFault fault);

// The whole sequence above. A data warning clears the text screen, beeps,
// shows its text at row 10, column 20 and "          Any key ..." at row
// 12, column 20, waits for a key, reads it and ends the program
// (EndProgram); a range
// too large to scale (beyond the double range once widened) is the fatal
// "overflow". Returns with the chart on the screen.
void RunXyPlot(Machine& machine, const XyPlotOptions& options);

// `data`'s lower Y limit raised to `floor` when it lies below it and every
// value lies at or above it (the widening of the first pass would show an
// SWR below 1).
void FloorYAxis(XyDataSet& data, double floor);

// The antenna model program's plot of one pattern file: the plot colours,
// 15 label digits, and the key of the final wait read and dropped.
void PlotXyFile(Machine& machine, std::string_view file_name);
// The same drawn for `config` rather than for HDWRE.CFG (a program that
// needs no such file); with `y_floor`, the Y axis starts no lower than it
// when every value lies at or above it (an SWR axis never shows values
// below 1).
void PlotXyFileFor(Machine& machine, std::string_view file_name, const HardwareConfig& config,
                   std::optional<double> y_floor = std::nullopt);

}  // namespace sv
