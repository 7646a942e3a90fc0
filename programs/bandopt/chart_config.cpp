#include "programs/bandopt/chart_config.h"

#include "files/files.h"

namespace sv {

HardwareConfig BandoptChartConfig(Machine& machine) {
  if (!machine.files.Exists(kHardwareConfigFile)) return kDefaultChartConfig;
  return CheckHardwareConfigForPlots(machine);
}

std::optional<std::string> MissingChartConfigNote(Machine& machine) {
  if (machine.files.Exists(kHardwareConfigFile)) return std::nullopt;
  // The advice without its first words, which the note says its own way:
  // where a file to copy stands.
  const std::string where = HardwareConfigAdvice().substr(kHardwareConfigAdvice.size());
  return "No " + std::string(kHardwareConfigFile) + " here: the charts use " +
         std::to_string(kDefaultChartConfig.screen_mode) + "," + std::to_string(kDefaultChartConfig.screen_width) + "," +
         std::to_string(kDefaultChartConfig.screen_height) + where;
}

}  // namespace sv
