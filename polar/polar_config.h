#pragma once
// "POL_PLOT.CFG", the dB scale of one polar plot: written from the gain range
// of the pattern, then read back, and the plot is drawn from what was read.
// One line of five numbers, each in free format followed by one blank,
// separated by commas: " 45 , 35 , 5 , 3 , 10 " and CR LF.
#include <cstdint>
#include <string>
#include <string_view>

#include "files/files.h"

namespace sv {

inline constexpr std::string_view kPolarConfigFile = "POL_PLOT.CFG";

struct PolarScale {
  double x_span_db = 0;      // dB spanned by the full screen width
  double y_span_db = 0;      // dB spanned by the full screen height
  double db_per_div = 0;     // dB between two ticks, two rings
  int16_t tick_half_px = 0;  // half length of an axis tick
  double ring_step_deg = 0;  // angle between two dots of a ring
  bool operator==(const PolarScale&) const = default;
};

// The scale written for gains from `gain_min` to `gain_max` dBi:
// x_span_db = 5 + 5 ((2 |max - min|) \ 5), y_span_db = 5 + 5 ((x_span_db 5/7)
// \ 5), 5 dB per division, ticks 3 pixels each side, a ring dot every 10
// degrees. A range too wide for the 16-bit integer division is the fatal
// "overflow".
PolarScale PolarScaleForGains(double gain_min, double gain_max);

// The file's text, CR LF included.
std::string PolarConfigText(const PolarScale& scale);

// The five values in the field syntax of the suite's files, the tick length
// rounded to a 16-bit integer. Fewer than five numbers is the fatal "input
// past end" naming the file. No value is checked against any other.
PolarScale PolarConfigFromText(std::string_view content);

// Replaces "POL_PLOT.CFG" in `files` with the text of `scale` and reads it
// back from the disk.
PolarScale WriteAndReadPolarConfig(const WorkingDirectory& files, const PolarScale& scale);

}  // namespace sv
