#pragma once
// The menu and the prompts of the optimum apex angle charts. Every prompt
// repeats until its values are accepted: a rejected entry (a typing slip or
// a value out of range) beeps, clears the screen and shows its reason on
// the reason row (kReasonRow) under the prompt; the menu alone is printed
// again below the old one, after a line with the reason.
#include <array>

#include "console/machine.h"

namespace sv {

enum class ApexChart { kAgainstLength = 1, kAgainstFrequency = 2 };

// The swept range and the three fixed values of the curves: lengths in
// metres and frequencies in MHz (chart 1), or the reverse (chart 2).
struct ApexChartInputs {
  ApexChart chart;
  double sweep_start;
  double sweep_stop;
  std::array<double, 3> curve_values;
};

// The menu until 1 or 2 is chosen (the typed number rounded, halves to even).
ApexChart AskChartOption(Machine& machine);
// Chart 1: start/stop lengths, then the three frequencies.
ApexChartInputs AskLengthChart(Machine& machine);
// Chart 2: start/stop frequencies, then the three lengths.
ApexChartInputs AskFrequencyChart(Machine& machine);

}  // namespace sv
