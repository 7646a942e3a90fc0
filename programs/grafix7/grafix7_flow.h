#pragma once
// The chart viewer: draws the chart held in "GRAFIX7.DAT" (or the XY data
// file it is given, such as a pattern file or veecheck's "SV_CMP1.DAT") with
// the screen set-up of "HDWRE.CFG", in the modes' own colours, waits for a
// key when the file asks for it, and ends in the video mode it started in, on
// every way out (a data warning and a fatal error included).
#include <string_view>

#include "console/machine.h"

namespace sv {

inline constexpr std::string_view kPlotterDataFile = "GRAFIX7.DAT";

// The name of the data file is resolved in the machine's working folder (a
// name with a folder in it, or an absolute one, is taken as it stands);
// "HDWRE.CFG" is always the working folder's.
void RunGrafix7(Machine& machine, std::string_view data_file_name = kPlotterDataFile);

}  // namespace sv
