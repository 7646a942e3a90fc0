#pragma once
// The input resistance chart program: wire diameter, three apex angles and a
// frequency range, the resistance of each angle at 101 frequencies written to
// "GRAFIX7.DAT", and the hand-over to the plotter.
#include <array>
#include <string>
#include <vector>

#include "console/machine.h"
#include "xyplot/xy_file.h"

namespace sv {

inline constexpr int kRinSweepPoints = 101;

struct RinChartInputs {
  double wire_diameter_cm;
  std::array<double, 3> apex_angles_deg;
  double start_frequency_mhz;
  double stop_frequency_mhz;
};

// The input resistance in ohms of a full apex angle at one wavelength, in
// this program's grouping: 120 ln(sin(apex pi/180 / 2)) - 72 + 120 ln(wavelength
// / circumference).
double ChartInputResistance(double apex_deg, double wavelength_m, double wire_circumference_m);

// The three prompts; each repeats (one beep, a cleared screen, the reason
// on the reason row) until its line reads without a typing slip and its
// values are accepted: a diameter above 0, angles between 0 and 360
// degrees (exclusive), frequencies above 0.
RinChartInputs AskRinChart(Machine& machine);

XyTextLines RinChartText(const RinChartInputs& inputs);

// The frequencies of one curve at which its resistance is at or below 0
// ohms (where the formula does not hold), in sweep order.
struct NonPositiveSpan {
  int points = 0;
  double first_mhz = 0;
  double last_mhz = 0;
};

struct RinSweep {
  std::vector<std::string> data_lines;  // the 101 data lines
  std::array<NonPositiveSpan, 3> non_positive{};
};

// The sweep with its progress line at row 15. A value that is not a finite
// number (a range so extreme that the wavelength or a logarithm overflows)
// is the fatal "overflow", before any file is written.
RinSweep SweepRinChart(Machine& machine, const RinChartInputs& inputs);

// The lines that say which curves fall to 0 ohms or below, and where; none
// when every value is above 0.
std::vector<std::string> NonPositiveNotice(const RinChartInputs& inputs, const RinSweep& sweep);

// The dialogue, the sweep, GRAFIX7.DAT, then the hand-over. When a curve
// falls to 0 ohms or below the chart is written as computed and the notice
// stands from row 17 for about 4 seconds before the hand-over.
void RunRinfreq(Machine& machine);

}  // namespace sv
