/*
 * Takes one data file from text mode to a finished chart. RunXyPlotFor holds the whole sequence,
 * and the public plot functions only choose its options, configuration and Y floor. The file is
 * scanned for its ranges and captions, then loaded with that scan. Flooring and both checks come
 * before the graphics screen is opened, so a data warning appears in text mode and the drawing
 * code never gets a zero or infinite range.
 */
#include "xyplot/xy_plot.h"

#include <cmath>
#include <string>

#include "console/fatal_error.h"
#include "console/program_end.h"
#include "graphics/hardware_config.h"
#include "graphics/painter.h"
#include "graphics/screen_modes.h"
#include "xyplot/xy_chart.h"

namespace sv {
namespace {

void SelectPlotColours(Machine& machine) {
  machine.screen.SetColours(kBrightWhite, kBlue);
}

// Does not return, and RunXyPlotFor relies on that: nothing after the call guards against faulty
// data.
[[noreturn]] void WarnAndEnd(Machine& machine, XyDataFault fault) {
  machine.screen.Clear();
  Beep(machine);
  machine.screen.Locate(10, 20);
  machine.screen.PrintLine(WarningText(fault));
  machine.screen.Locate(12, 20);
  machine.screen.PrintLine("          Any key ...");
  machine.keyboard.WaitForKey();
  // The key is the warning's: a caller the program returns to goes on after it.
  machine.keyboard.ReadKey();
  EndProgram();
}

// Widened limits of huge values, or their differences, can leave the
// double range; nothing could be scaled by them.
void CheckScalable(const XyDataSet& data, std::string_view file_name) {
  // The differences are tested too, since finite limits can be too far apart: -1.5e308 and 1.5e308
  // differ by 3e308, which a double cannot hold.
  const double values[] = {data.x_min, data.x_max, data.y_min, data.y_max, data.x_max - data.x_min,
                           data.y_max - data.y_min};
  for (double value : values) {
    if (!std::isfinite(value)) Fail(kOverflow, "overflow: the values of " + std::string(file_name) + " are too large to plot");
  }
}

}  // namespace

// Compares only the two ends with the limits, so X values 0, 5, 3, 10 pass. front() and back()
// need at least one group, which the scan ensures by refusing a file without data.
std::optional<XyDataFault> CheckXyData(const XyDataSet& data) {
  if (data.x.front() != data.x_min || data.x.back() != data.x_max) return XyDataFault::kXNotMonotonic;
  if (data.x_max - data.x_min == 0) return XyDataFault::kXRangeZero;
  // Equal Y values other than 0 still have a range, as the scan widens the limits: all 5 gives 4.5
  // to 5.5.
  if (data.y_max - data.y_min == 0) return XyDataFault::kYRangeZero;
  return std::nullopt;
}

std::string_view WarningText(XyDataFault fault) {
  switch (fault) {
    case XyDataFault::kXNotMonotonic:
      return "WARNING!  X data are not monotonic.";
    case XyDataFault::kXRangeZero:
      return "WARNING!  Error in X data.";
    case XyDataFault::kYRangeZero:
      return "WARNING!  Error in Y data.";
  }
  // Reached only by a value that is none of the enumerators.
  return "WARNING!";
}

namespace {

bool AllAtOrAbove(const XyDataSet& data, double floor) {
  for (const std::vector<double>& curve : data.y) {
    for (double y : curve) {
      if (y < floor) return false;
    }
  }
  return true;
}

// RunXyPlot for `given`, or for HDWRE.CFG when nothing is given.
void RunXyPlotFor(Machine& machine, const XyPlotOptions& options, const std::optional<HardwareConfig>& given,
                  std::optional<double> y_floor) {
  if (options.set_colours) SelectPlotColours(machine);
  SelectScreenMode(machine, kTextMode);
  // HDWRE.CFG is read only when the caller gives no configuration.
  const HardwareConfig config = given ? *given : ReadHardwareConfig(machine);
  const XyScan scan = ScanXyFile(machine, options.file_name);
  XyDataSet data = LoadXyFile(machine, options.file_name, scan);
  // Must precede the checks, so that they judge the limits the chart will use.
  if (y_floor) FloorYAxis(data, *y_floor);
  if (std::optional<XyDataFault> fault = CheckXyData(data)) WarnAndEnd(machine, *fault);
  CheckScalable(data, options.file_name);

  OpenPlotScreen(machine, config, options.set_colours);
  Painter painter = PlotPainter(machine, config);
  // The captions come from the scan, because the loaded data set does not carry the text lines.
  DrawXyChart(painter, config.screen_width, config.screen_height, data, scan.text, options.label_digits);

  // Any other word, "on" included, returns at once with the chart on the screen.
  if (data.settings.wait_switch != "ON") return;
  DrawWaitPrompt(painter, config.screen_width, config.screen_height);
  machine.keyboard.WaitForKey();
  // Without this option the key stays unread for whoever reads the keyboard next.
  if (options.read_key_after_wait) machine.keyboard.ReadKey();
}

}  // namespace

void FloorYAxis(XyDataSet& data, double floor) {
  // With floor 1 and a smallest value of 1.05, the widened limit 0.945 becomes 1. A single value
  // of 0.9 leaves the limit alone, since raising it would put that point below the frame.
  if (data.y_min < floor && AllAtOrAbove(data, floor)) data.y_min = floor;
}

void RunXyPlot(Machine& machine, const XyPlotOptions& options) {
  // No configuration and no floor: the hardware file decides the screen, and the Y axis keeps its
  // widened limits.
  RunXyPlotFor(machine, options, std::nullopt, std::nullopt);
}

void PlotXyFile(Machine& machine, std::string_view file_name) {
  RunXyPlot(machine, XyPlotOptions{.file_name = file_name,
                                   .set_colours = true,
                                   .label_digits = kModelLabelDigits,
                                   .read_key_after_wait = true});
}

void PlotXyFileFor(Machine& machine, std::string_view file_name, const HardwareConfig& config,
                   std::optional<double> y_floor) {
  RunXyPlotFor(machine,
               XyPlotOptions{.file_name = file_name,
                             .set_colours = true,
                             .label_digits = kModelLabelDigits,
                             .read_key_after_wait = true},
               config, y_floor);
}

}  // namespace sv
