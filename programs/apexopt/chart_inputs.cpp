#include "programs/apexopt/chart_inputs.h"

#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/entry_reason.h"
#include "console/line_input.h"
#include "console/number_text.h"
#include "console/word_wrap.h"
#include "console/rounding.h"

namespace sv {
namespace {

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

// Why a start/stop pair is refused (start >= 0, stop > 0, stop > start,
// both below `limit`), or nothing.
std::optional<std::string> RangeRefusal(double start, double stop, double limit) {
  const std::optional<RangeEnd> below_limit = RangeEnd{limit, false};
  if (auto reason = OutOfRangeReason("start", start, RangeEnd{0, true}, below_limit)) return reason;
  if (auto reason = OutOfRangeReason("stop", stop, RangeEnd{0, false}, below_limit)) return reason;
  if (!(stop > start)) return "stop " + EntryNumber(stop) + ": must be above the start " + EntryNumber(start);
  return std::nullopt;
}

// Why a list of three is refused: the first value outside (0, limit].
std::optional<std::string> ListRefusal(const std::array<double, 3>& values, std::string_view name, double limit) {
  for (double value : values) {
    if (auto reason = OutOfRangeReason(name, value, RangeEnd{0, false}, RangeEnd{limit, true})) return reason;
  }
  return std::nullopt;
}

// The first curve whose value x `stop` / 299.8 makes the longest element
// longer than 105 wavelengths, as the reason ("frequency 32: 106.6
// wavelengths at 998.9 m, at most 105"), or nothing.
std::optional<std::string> LongestElementRefusal(const std::array<double, 3>& values, std::string_view name,
                                                 double stop, std::string_view stop_unit) {
  for (double value : values) {
    const double wavelengths = value * stop / 299.8f;
    if (wavelengths > kLongestElementWavelengths) {
      return std::string(name) + " " + EntryNumber(value) + ": " + EntryNumber(wavelengths, 4) +
             " wavelengths at " + EntryNumber(stop) + " " + std::string(stop_unit) + ", at most " +
             EntryNumber(kLongestElementWavelengths);
    }
  }
  return std::nullopt;
}

// The two values of a start/stop prompt, asked until accepted.
std::array<double, 2> AskRange(Machine& machine, std::string_view prompt, double limit) {
  // Rows 20-22 may hold a scrolled menu until a reason has been shown.
  bool reason_shown = false;
  for (;;) {
    TypedNumbers typed = ReadTypedNumbers(machine, prompt, 2);
    const double start = static_cast<double>(typed.values[0]);
    const double stop = static_cast<double>(typed.values[1]);
    std::optional<std::string> reason = typed.slip ? typed.slip : RangeRefusal(start, stop, limit);
    if (!reason) {
      if (reason_shown) ClearEntryReason(machine);
      return {start, stop};
    }
    BeepAndClear(machine);
    ShowEntryReason(machine, *reason);
    reason_shown = true;
  }
}

// The list of three after an empty line, asked until each value is within
// (0, limit] and none makes the longest element too long; `too_long` is
// then shown on row 1 of the cleared screen. `name` names a value in the
// reasons, `stop_unit` the unit of the range's stop.
std::array<double, 3> AskList(Machine& machine, std::string_view prompt, std::string_view name, double limit,
                              double stop, std::string_view stop_unit, std::string_view too_long) {
  bool reason_shown = false;
  for (;;) {
    machine.screen.NewLine();
    TypedNumbers typed = ReadTypedNumbers(machine, prompt, 3);
    std::array<double, 3> values{};
    for (size_t k = 0; k < 3; ++k) values[k] = static_cast<double>(typed.values[k]);
    std::optional<std::string> reason = typed.slip ? typed.slip : ListRefusal(values, name, limit);
    if (reason) {
      BeepAndClear(machine);
      ShowEntryReason(machine, *reason);
      reason_shown = true;
      continue;
    }
    reason = LongestElementRefusal(values, name, stop, stop_unit);
    if (reason) {
      machine.screen.Clear();
      Beep(machine);
      machine.screen.PrintLine(too_long);
      ShowEntryReason(machine, *reason);
      reason_shown = true;
      continue;
    }
    if (reason_shown) ClearEntryReason(machine);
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
    TypedNumbers typed = ReadTypedNumbers(machine, "   Enter number: ", 1);
    const long double option = typed.values[0];
    if (!typed.slip && (IsChartOption(option, 1) || IsChartOption(option, 2))) {
      screen.NewLine();
      return IsChartOption(option, 1) ? ApexChart::kAgainstLength : ApexChart::kAgainstFrequency;
    }
    Beep(machine);
    // The reason stands on the row the empty line takes otherwise; the menu
    // follows below it again.
    for (const std::string& line :
         WrapWords(typed.slip ? *typed.slip : "option " + EntryNumber(option) + ": must be 1 or 2",
                   kScreenColumns)) {
      screen.PrintLine(line);
    }
  }
}

ApexChartInputs AskLengthChart(Machine& machine) {
  ApexChartInputs inputs{};
  inputs.chart = ApexChart::kAgainstLength;
  std::array<double, 2> range =
      AskRange(machine, "Enter Antenna Element Start & Stop Lengths (meters): ", 999);
  inputs.sweep_start = range[0] == 0 ? 0.000001f : range[0];
  inputs.sweep_stop = range[1];
  inputs.curve_values = AskList(machine, "Enter 3 Operating Frequencies (MHz): ", "frequency", 9999,
                                inputs.sweep_stop, "m", "Frequency too high for element length ...");
  return inputs;
}

ApexChartInputs AskFrequencyChart(Machine& machine) {
  ApexChartInputs inputs{};
  inputs.chart = ApexChart::kAgainstFrequency;
  std::array<double, 2> range = AskRange(machine, "Enter Start & Stop Frequencies (MHz): ", 9999);
  inputs.sweep_start = range[0];
  inputs.sweep_stop = range[1];
  inputs.curve_values = AskList(machine, "Enter 3 Antenna Element Lengths (meters): ", "length", 999,
                                inputs.sweep_stop, "MHz", "Element length(s) too long for highest frequency ...");
  return inputs;
}

}  // namespace sv
