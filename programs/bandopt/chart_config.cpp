/*
 * Decides by the presence of the settings file which layout the charts get, which note the table
 * shows and whether grafix7 can run.
 */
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
  // The remainder is cut off by the length of kHardwareConfigAdvice, so the advice must go on
  // starting with that text.
  return "No " + std::string(kHardwareConfigFile) + " here: the charts use " +
         std::to_string(kDefaultChartConfig.screen_mode) + "," + std::to_string(kDefaultChartConfig.screen_width) + "," +
         std::to_string(kDefaultChartConfig.screen_height) + where;
}

std::string RunGrafix7With(Machine& machine, std::string_view chart_file) {
  if (!machine.files.Exists(kHardwareConfigFile)) {
    return "G: grafix7 needs " + std::string(kHardwareConfigFile) + " in this folder (for example 12,640,480)";
  }
  // Called for its check alone; the layout it returns is not needed here.
  CheckHardwareConfigForPlots(machine);
  // The chart must be in place before grafix7 starts, and it replaces whatever GRAFIX7.DAT held.
  machine.files.ReplaceFile("GRAFIX7.DAT", machine.files.ReadWholeFile(chart_file));
  const int status = machine.programs.RunToEnd("grafix7");
  if (status == 0) return "";
  return "grafix7 ended with status " + std::to_string(status) + ": run grafix7 here to see why";
}

}  // namespace sv
