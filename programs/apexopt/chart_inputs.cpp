#include "programs/apexopt/chart_inputs.h"

#include <cmath>
#include <string_view>
#include <vector>

#include "console/line_input.h"
#include "console/rounding.h"

namespace sv {
namespace {

using Values = std::vector<long double>;

constexpr double kLongestElementWavelengths = 105;

void BeepAndClear(Machine& machine) {
  Beep(machine);
  machine.screen.Clear();
}

// The typed option rounded to a whole number, halves to even; a value
// beyond 16 bits is no option at all rather than an overflow.
bool IsChartOption(long double value, int option) {
  if (!(std::fabs(value) < 32767)) return false;
  return RoundToInt16(value) == option;
}

// start >= 0, stop > 0, stop > start, both below `limit`.
bool AcceptedRange(double start, double stop, double limit) {
  return start >= 0 && stop > 0 && stop > start && stop < limit && start < limit;
}

// Each of the three in 0 < value <= limit.
bool AcceptedList(const std::array<double, 3>& values, double limit) {
  for (double value : values) {
    if (!(value > 0 && value <= limit)) return false;
  }
  return true;
}

// Whether `value` x `stop` / 299.8 keeps every curve within 105 wavelengths.
bool WithinLongestElement(const std::array<double, 3>& values, double stop) {
  for (double value : values) {
    if (value * stop / 299.8f > kLongestElementWavelengths) return false;
  }
  return true;
}

// The two values of a start/stop prompt, asked until accepted.
std::array<double, 2> AskRange(Machine& machine, std::string_view prompt, double limit) {
  for (;;) {
    Values typed = ReadNumbers(machine, prompt, 2);
    const double start = static_cast<double>(typed[0]);
    const double stop = static_cast<double>(typed[1]);
    if (AcceptedRange(start, stop, limit)) return {start, stop};
    BeepAndClear(machine);
  }
}

// The list of three after an empty line, asked until each value is within
// (0, limit] and none makes the longest element too long; `too_long` is
// then shown on row 1 of the cleared screen.
std::array<double, 3> AskList(Machine& machine, std::string_view prompt, double limit, double stop,
                              std::string_view too_long) {
  for (;;) {
    machine.screen.NewLine();
    Values typed = ReadNumbers(machine, prompt, 3);
    std::array<double, 3> values{};
    for (size_t k = 0; k < 3; ++k) values[k] = static_cast<double>(typed[k]);
    if (!AcceptedList(values, limit)) {
      BeepAndClear(machine);
      continue;
    }
    if (!WithinLongestElement(values, stop)) {
      machine.screen.Clear();
      Beep(machine);
      machine.screen.PrintLine(too_long);
      continue;
    }
    return values;
  }
}

}  // namespace

ApexChart AskChartOption(Machine& machine) {
  TextScreen& screen = machine.screen;
  for (;;) {
    screen.PrintLine("Select Option:");
    screen.NewLine();
    screen.PrintLine("   1 - Apex Angle vs Element Length (at 3 frequencies)");
    screen.NewLine();
    screen.PrintLine("   2 - Apex Angle vs Frequency (for 3 element lengths)");
    screen.NewLine();
    long double typed = ReadNumbers(machine, "   Enter number: ", 1)[0];
    screen.NewLine();
    if (IsChartOption(typed, 1)) return ApexChart::kAgainstLength;
    if (IsChartOption(typed, 2)) return ApexChart::kAgainstFrequency;
    Beep(machine);
  }
}

ApexChartInputs AskLengthChart(Machine& machine) {
  ApexChartInputs inputs{};
  inputs.chart = ApexChart::kAgainstLength;
  std::array<double, 2> range =
      AskRange(machine, "Enter Antenna Element Start & Stop Lengths (meters): ", 999);
  inputs.sweep_start = range[0] == 0 ? 0.000001f : range[0];
  inputs.sweep_stop = range[1];
  inputs.curve_values = AskList(machine, "Enter 3 Operating Frequencies (MHz): ", 9999, inputs.sweep_stop,
                                "Frequency too high for element length ...");
  return inputs;
}

ApexChartInputs AskFrequencyChart(Machine& machine) {
  ApexChartInputs inputs{};
  inputs.chart = ApexChart::kAgainstFrequency;
  std::array<double, 2> range = AskRange(machine, "Enter Start & Stop Frequencies (MHz): ", 9999);
  inputs.sweep_start = range[0];
  inputs.sweep_stop = range[1];
  inputs.curve_values = AskList(machine, "Enter 3 Antenna Element Lengths (meters): ", 999,
                                inputs.sweep_stop, "Element length(s) too long for highest frequency ...");
  return inputs;
}

}  // namespace sv
