#pragma once
// The layout bandopt's charts are drawn for: HDWRE.CFG's when the folder
// has one (checked as every chart checks it), else 12,640,480, so that
// the search and its table need no settings file.
#include <optional>
#include <string>

#include "console/machine.h"
#include "graphics/hardware_config.h"

namespace sv {

inline constexpr HardwareConfig kDefaultChartConfig{12, 640, 480};

HardwareConfig BandoptChartConfig(Machine& machine);

// The note the table shows when the folder has no HDWRE.CFG: the layout
// the charts use and where an example stands; nothing when it has one.
std::optional<std::string> MissingChartConfigNote(Machine& machine);

}  // namespace sv
