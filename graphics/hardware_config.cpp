#include "graphics/hardware_config.h"

#include <string>

#include "console/file_fields.h"
#include "graphics/screen_modes.h"

namespace sv {

HardwareConfig HardwareConfigFromText(std::string_view content) {
  FieldReader reader(content, kHardwareConfigFile);
  HardwareConfig config;
  config.screen_mode = static_cast<int16_t>(reader.ReadInteger());
  config.screen_width = static_cast<int16_t>(reader.ReadInteger());
  config.screen_height = static_cast<int16_t>(reader.ReadInteger());
  return config;
}

HardwareConfig ReadHardwareConfig(Machine& machine) {
  std::string content = machine.files.ReadWholeFile(kHardwareConfigFile);
  return HardwareConfigFromText(content);
}

void OpenPlotScreen(Machine& machine, const HardwareConfig& config, bool set_colours) {
  SelectScreenMode(machine, config.screen_mode);
  if (set_colours) {
    machine.graphics.SetForeground(15);
    machine.graphics.SetBackground(1);
  }
}

}  // namespace sv
