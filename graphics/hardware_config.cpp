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
  config.screen_mode = NextNumber(reader);
  config.screen_width = NextNumber(reader);
  config.screen_height = NextNumber(reader);
  return config;
}

HardwareConfig ReadHardwareConfig(Machine& machine) {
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

std::string ModeFailureText(int mode) {
  std::string text = "illegal function call: " + std::string(kHardwareConfigFile) + " selects screen mode " +
                     std::to_string(mode);
  if (mode == kTextMode) return text + ", the text mode";
  return text + ", no such mode";
}

HardwareConfig CheckHardwareConfigForPlots(Machine& machine) {
  const HardwareConfig config = ReadHardwareConfig(machine);
  if (FindGraphicsMode(config.screen_mode) == nullptr) {
    throw FatalError(kIllegalFunctionCall, ModeFailureText(config.screen_mode)).WithAdvice(HardwareConfigAdvice());
  }
  return config;
}

void OpenPlotScreen(Machine& machine, const HardwareConfig& config, bool set_colours) {
  if (config.screen_mode != kTextMode && FindGraphicsMode(config.screen_mode) == nullptr) {
    Fail(kIllegalFunctionCall, ModeFailureText(config.screen_mode));
  }
  SelectScreenMode(machine, config.screen_mode);
  if (set_colours) {
    machine.graphics.SetForeground(15);
    machine.graphics.SetBackground(1);
  }
}

Painter PlotPainter(Machine& machine, const HardwareConfig& config) {
  if (config.screen_mode == kTextMode) return Painter(machine.graphics, ModeFailureText(kTextMode));
  return Painter(machine.graphics);
}

}  // namespace sv
