/*
 * Turns the three numbers of the settings file into an open plot screen, or into a fatal error
 * that tells the user what to put in the file. ReadHardwareConfig reads and parses;
 * CheckHardwareConfigForPlots adds the mode and size checks without touching the display, and
 * OpenPlotScreen checks again before it switches modes. The text mode is let through by
 * OpenPlotScreen, and the painter from PlotPainter then reports it at the first line drawn.
 */
#include "graphics/hardware_config.h"

#include <string>

#include "console/fatal_error.h"
#include "files/file_fields.h"
#include "graphics/screen_modes.h"
#include "files/files.h"
#include "files/installation.h"

namespace sv {

namespace {

// The next number of the file. The field reader reads an empty field before
// a line end as 0; here a number that only blank lines or a trailing comma
// stand for is missing, so that a file of two numbers and an empty line is
// "input past end" like one without the empty line.
int16_t NextNumber(FieldReader& reader) {
  if (reader.OnlyBlankRest()) Fail(kInputPastEnd, "input past end: " + std::string(kHardwareConfigFile));
  return static_cast<int16_t>(reader.ReadInteger());
}

}  // namespace

HardwareConfig HardwareConfigFromText(std::string_view content) {
  FieldReader reader(content, kHardwareConfigFile);
  HardwareConfig config;
  // Each read moves the reader on, so these three statements must keep the file's order.
  config.screen_mode = NextNumber(reader);
  config.screen_width = NextNumber(reader);
  config.screen_height = NextNumber(reader);
  return config;
}

HardwareConfig ReadHardwareConfig(Machine& machine) {
  // Reading and parsing share the try, so a missing file and one with too few numbers both gain
  // the advice.
  try {
    std::string content = machine.files.ReadWholeFile(kHardwareConfigFile);
    return HardwareConfigFromText(content);
  } catch (const FatalError& error) {
    throw error.WithAdvice(HardwareConfigAdvice());
  }
}

std::string HardwareConfigAdviceFor(const std::optional<std::filesystem::path>& installed_example) {
  std::string advice(kHardwareConfigAdvice);
  if (installed_example) return advice + "; copy " + installed_example->string() + " here";
  return advice + " (make run keeps one in work/, make install puts one in PREFIX/" +
         std::string(kInstalledExamplesFolder) + "/)";
}

std::string HardwareConfigAdvice() {
  const std::optional<std::filesystem::path> programs = RunningProgramFolder();
  return HardwareConfigAdviceFor(programs ? InstalledExample(*programs, kHardwareConfigFile) : std::nullopt);
}

// Call this only for a mode already found unusable: any number but the text mode's is described as
// no such mode.
std::string ModeFailureText(int mode) {
  std::string text = "illegal function call: " + std::string(kHardwareConfigFile) + " selects screen mode " +
                     std::to_string(mode);
  if (mode == kTextMode) return text + ", the text mode";
  return text + ", no such mode";
}

namespace {

std::string SizeText(int width, int height) { return std::to_string(width) + " x " + std::to_string(height); }

// Looks at the mode's own pixels, not the configured layout: 640 x 350 holds a chart, 640 x 200
// does not.
bool HoldsChart(const ScreenMode& mode) {
  return mode.width >= kSmallestChartWidth && mode.height >= kSmallestChartHeight;
}

// The advice under a chart that does not fit `mode`: the sizes that fit it.
std::string FitAdvice(const ScreenMode& mode) {
  const std::string name = std::to_string(mode.mode);
  const std::string own = name + "," + std::to_string(mode.width) + "," + std::to_string(mode.height);
  if (HoldsChart(mode)) {
    return "Charts fit mode " + name + " from " + SizeText(kSmallestChartWidth, kSmallestChartHeight) + " to " +
           SizeText(mode.width, mode.height) + ", for example " + own;
  }
  std::string modes;
  for (const ScreenMode& candidate : GraphicsModes()) {
    if (HoldsChart(candidate)) modes += (modes.empty() ? "" : ", ") + std::to_string(candidate.mode);
  }
  return "Charts fit mode " + name + " only at its own size, " + own + "; modes " + modes + " fit more";
}

}  // namespace

void CheckChartFits(const HardwareConfig& config) {
  const ScreenMode* mode = FindGraphicsMode(config.screen_mode);
  // Without a table entry there is no size to compare with, so callers must test the mode
  // themselves.
  if (mode == nullptr) return;
  const std::string layout = std::string(kHardwareConfigFile) + "'s " +
                             SizeText(config.screen_width, config.screen_height);
  std::string failure;
  // Exceeding the mode in one direction is enough, and this is tested first: 1280 x 200 in mode 12
  // is reported as too large, not too small.
  if (config.screen_width > mode->width || config.screen_height > mode->height) {
    failure = layout + " is larger than mode " + std::to_string(mode->mode);
  } else if ((config.screen_width < kSmallestChartWidth || config.screen_height < kSmallestChartHeight) &&
             (config.screen_width != mode->width || config.screen_height != mode->height)) {
    // Reached when a side is below the minimum and the layout is not the mode's own size: mode 2
    // takes 640 x 200 but refuses 640 x 190.
    failure = layout + " is too small for a chart";
  } else {
    return;
  }
  throw FatalError(kIllegalFunctionCall, "illegal function call: " + failure).WithAdvice(FitAdvice(*mode));
}

HardwareConfig CheckHardwareConfigForPlots(Machine& machine) {
  const HardwareConfig config = ReadHardwareConfig(machine);
  // Must come before CheckChartFits, which returns silently for a mode it cannot find.
  if (FindGraphicsMode(config.screen_mode) == nullptr) {
    throw FatalError(kIllegalFunctionCall, ModeFailureText(config.screen_mode)).WithAdvice(HardwareConfigAdvice());
  }
  // A chart that does not fit says what fits instead.
  CheckChartFits(config);
  return config;
}

void OpenPlotScreen(Machine& machine, const HardwareConfig& config, bool set_colours) {
  if (config.screen_mode != kTextMode && FindGraphicsMode(config.screen_mode) == nullptr) {
    Fail(kIllegalFunctionCall, ModeFailureText(config.screen_mode));
  }
  // Has to precede SelectScreenMode, which clears the screen, so that a refused layout leaves the
  // display as it was.
  CheckChartFits(config);
  SelectScreenMode(machine, config.screen_mode);
  // Set after the switch, since selecting a mode brings in its default colours.
  if (set_colours) {
    machine.graphics.SetForeground(15);
    machine.graphics.SetBackground(1);
  }
}

Painter PlotPainter(Machine& machine, const HardwareConfig& config) {
  // The painter keeps this text and fails with it when a line is drawn while graphics are off.
  if (config.screen_mode == kTextMode) return Painter(machine.graphics, ModeFailureText(kTextMode));
  return Painter(machine.graphics);
}

}  // namespace sv
