#pragma once
// The polar plot of a pattern data file: the gain of the longest element
// against the angle, as dB above the weakest direction, with dashed axes,
// ticks every db_per_div, dotted dB rings and captions, lettered in the
// stroke font in bright white on blue.
#include <string_view>

#include "console/machine.h"
#include "graphics/hardware_config.h"
#include "graphics/painter.h"
#include "polar/polar_config.h"
#include "polar/polar_layout.h"
#include "polar/polar_pattern.h"

namespace sv {

// Draws one plot: the captions, the curve (mirrored below the horizontal
// axis for the azimuth plot), the axes with their ticks and the rings, as
// many rings as horizontal tick rounds before one reached past the screen's
// edge. Tick rounds are counted as a 16-bit integer: a scale whose ticks
// never leave the screen ends in the fatal "overflow" instead of a hang.
// `wording` as for PolarCaptions.
void DrawPolarPlot(Painter& painter, PolarVariant variant, const PolarPattern& pattern,
                   const PolarScale& scale, const HardwareConfig& config, const PolarWording* wording = nullptr);

// Reads the pattern file (the record count shown in the top left corner of
// the text screen), reads "HDWRE.CFG", opens the plot screen, writes
// "POL_PLOT.CFG" and draws from the scale read back, then waits for a key.
// Returns with the plot on the screen and the graphics mode on.
void PlotPolarPattern(Machine& machine, std::string_view file_name);

}  // namespace sv
