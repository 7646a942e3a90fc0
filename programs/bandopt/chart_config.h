#pragma once
// The layout bandopt's charts are drawn for: HDWRE.CFG's when the folder
// has one (checked as every chart checks it), else 12,640,480, so that
// the search and its table need no settings file.
#include <optional>
#include <string>
#include <string_view>

#include "console/machine.h"
#include "graphics/hardware_config.h"

namespace sv {

inline constexpr HardwareConfig kDefaultChartConfig{12, 640, 480};

HardwareConfig BandoptChartConfig(Machine& machine);

// The note the table shows when the folder has no HDWRE.CFG: the layout
// the charts use and where an example stands; nothing when it has one.
std::optional<std::string> MissingChartConfigNote(Machine& machine);

// Key G: grafix7 run to its end with the chart `chart_file` as GRAFIX7.DAT,
// then the caller's screen again. grafix7 reads HDWRE.CFG: without one it
// is not run; a bad one is reported as every chart reports it. The word to
// show after it, if any (why it was not run, its status when not 0).
std::string RunGrafix7With(Machine& machine, std::string_view chart_file);

}  // namespace sv
