#pragma once
// The chart viewer: draws the chart held in "GRAFIX7.DAT" with the screen
// set-up of "HDWRE.CFG", in the modes' own colours, waits for a key when the
// file asks for it, and ends in the video mode it started in, on every way
// out (a data warning and a fatal error included).
#include <string_view>

#include "console/machine.h"

namespace sv {

inline constexpr std::string_view kPlotterDataFile = "GRAFIX7.DAT";

void RunGrafix7(Machine& machine);

}  // namespace sv
