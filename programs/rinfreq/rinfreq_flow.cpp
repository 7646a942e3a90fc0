/*
 * Charts the input resistance of a sloping V over frequency for three apex angles. RunRinfreq asks
 * for the diameter, the angles and the frequency range, sweeps the range into formatted data
 * lines, writes them to GRAFIX7.DAT and starts grafix7, which draws that file; the file carries
 * the chart to the plotter, so it must be written before the start. During the sweep the points at
 * or below 0 ohms are recorded per curve, and a notice about them is shown before the plotter
 * takes the screen.
 */
#include "programs/rinfreq/rinfreq_flow.h"

#include <cmath>
#include <functional>
#include <optional>

#include "console/entry_reason.h"
#include "console/fatal_error.h"
#include "console/line_input.h"
#include "console/number_text.h"
#include "console/word_wrap.h"
#include "files/files.h"
#include "xyplot/xy_file_write.h"

namespace sv {
namespace {

using Values = std::vector<long double>;

constexpr int kProgressRow = 15;
// The column just after "Complete: ", which is 10 characters long, so that only the percentage is
// rewritten.
constexpr int kProgressColumn = 11;

const double kPi = 4 * std::atan(1.0);

// Why one typed value is refused, or nothing.
using ValueRefusal = std::function<std::optional<std::string>(double)>;

// A slip in reading the line comes before the range checks, and the values are then checked in
// order up to the first refusal, so one reason is shown at a time. A refusal discards the line's
// good values too: all of them are asked for again.
std::vector<double> AskUntilAccepted(Machine& machine, std::string_view prompt, size_t count,
                                     const ValueRefusal& refusal) {
  bool reason_shown = false;
  for (;;) {
    TypedNumbers typed = ReadTypedNumbers(machine, prompt, count);
    std::vector<double> values(typed.values.begin(), typed.values.end());
    std::optional<std::string> reason = typed.slip;
    for (size_t k = 0; k < values.size() && !reason; ++k) reason = refusal(values[k]);
    if (!reason) {
      if (reason_shown) ClearEntryReason(machine);
      return values;
    }
    Beep(machine);
    machine.screen.Clear();
    ShowEntryReason(machine, *reason);
    reason_shown = true;
  }
}

// A value above 0 that a double holds (a typed 1E5000 does not).
ValueRefusal FinitePositive(std::string_view name) {
  // Infinity is tested first because the range has no upper end to stop it. The lambda keeps a
  // view of the name, not a copy, so the text must outlive it; the callers here pass literals.
  return [name](double value) -> std::optional<std::string> {
    if (!std::isfinite(value)) return std::string(name) + ": too large for the chart";
    return OutOfRangeReason(name, value, RangeEnd{0, false}, std::nullopt);
  };
}

// Rows of the notice on curves at or below 0 ohms, under the progress line.
constexpr int kNoticeRow = 17;
// How long the notice stays before the chart is shown: about 4 seconds.
constexpr uint64_t kNoticeHoldTicks = 73;

std::string FrequencyText(double frequency_mhz) {
  std::string text = FormatMasked("###.###", {frequency_mhz});
  text.erase(0, text.find_first_not_of(' '));
  return text;
}

}  // namespace

// Wavelength and circumference must share a unit, since only their ratio counts. An apex of 60
// degrees, a wire 0.2 cm thick and 10 MHz give 120 ln(0.5) = -83.2, less 72, plus 120 ln(29.98 /
// 0.006283) = 1016.5: about 861 ohms. The dialogue's apex range, 0 to 360 without its ends, keeps
// the sine of the half angle above 0, as the logarithm needs.
double ChartInputResistance(double apex_deg, double wavelength_m, double wire_circumference_m) {
  return 120 * std::log(std::sin(apex_deg * kPi / 180 / 2)) - 72 +
         120 * std::log(wavelength_m / wire_circumference_m);
}

RinChartInputs AskRinChart(Machine& machine) {
  RinChartInputs inputs{};
  inputs.wire_diameter_cm =
      AskUntilAccepted(machine, "Enter element diameter (cm): ", 1, FinitePositive("diameter"))[0];
  machine.screen.NewLine();
  std::vector<double> angles = AskUntilAccepted(
      machine, "Enter three apex angles (degrees): ", 3,
      [](double apex) { return OutOfRangeReason("apex", apex, RangeEnd{0, false}, RangeEnd{360, false}); });
  for (size_t k = 0; k < 3; ++k) inputs.apex_angles_deg[k] = angles[k];
  machine.screen.NewLine();
  std::vector<double> range =
      AskUntilAccepted(machine, "Enter start/stop frequencies (MHz): ", 2, FinitePositive("frequency"));
  inputs.start_frequency_mhz = range[0];
  inputs.stop_frequency_mhz = range[1];
  return inputs;
}

XyTextLines RinChartText(const RinChartInputs& inputs) {
  const auto& angles = inputs.apex_angles_deg;
  return {"Sloping Vee Antenna - Rin vs Frequency",
          "Diameter = " + FormatFree(inputs.wire_diameter_cm, kDoubleDigits) + " cm   Apex Angles: " +
              FormatFree(angles[0], kDoubleDigits) + "/" + FormatFree(angles[1], kDoubleDigits) + "/" +
              FormatFree(angles[2], kDoubleDigits) + " degrees",
          "Frequency (MHz)", "Input Resistance (Ohms)", "Freq (MHz)    Rin (Ohms)"};
}

RinSweep SweepRinChart(Machine& machine, const RinChartInputs& inputs) {
  TextScreen& screen = machine.screen;
  const double wire_radius_m = 0.005f * inputs.wire_diameter_cm;
  // A hundredth of the span, so that the number of steps done is also the percentage: from 3 to 30
  // MHz the step is 0.27 and 50% stands at 16.5 MHz. A start above the stop makes the step
  // negative and the sweep runs downwards.
  const double frequency_step_mhz = 0.01f * (inputs.stop_frequency_mhz - inputs.start_frequency_mhz);
  const double wire_circumference_m = kPi * 2 * wire_radius_m;

  screen.Locate(kProgressRow, 1);
  screen.PrintLine("Complete: ");
  RinSweep sweep;
  for (int16_t point_index = 1; point_index <= kRinSweepPoints; ++point_index) {
    screen.Locate(kProgressRow, kProgressColumn);
    screen.PrintLine(ConsoleNumber(point_index - 1, kSingleDigits) + "%   ");
    const double frequency_mhz = (point_index - 1) * frequency_step_mhz + inputs.start_frequency_mhz;
    const double wavelength_m = 299.8f / frequency_mhz;
    std::array<long double, 4> fields{frequency_mhz, 0, 0, 0};
    for (size_t k = 0; k < 3; ++k) {
      const double resistance_ohm =
          ChartInputResistance(inputs.apex_angles_deg[k], wavelength_m, wire_circumference_m);
      // Reached, for example, when a tiny frequency makes the wavelength overflow to infinity.
      // GRAFIX7.DAT is written only after the sweep, so it is still unchanged here.
      if (!std::isfinite(resistance_ohm)) {
        Fail(kOverflow, "input resistance out of range at " + FormatFree(frequency_mhz, kDoubleDigits) +
                            " MHz");
      }
      fields[k + 1] = resistance_ohm;
      // The formula falls as the frequency rises, so a curve's points at or below 0 ohms form one
      // run, which its first and last frequency describe. The points stay in the data lines all
      // the same.
      if (resistance_ohm <= 0) {
        NonPositiveSpan& span = sweep.non_positive[k];
        if (span.points == 0) span.first_mhz = frequency_mhz;
        span.last_mhz = frequency_mhz;
        ++span.points;
      }
    }
    sweep.data_lines.push_back(FormatMasked("###.###     ####.##     ####.##     ####.##", fields));
  }
  return sweep;
}

std::vector<std::string> NonPositiveNotice(const RinChartInputs& inputs, const RinSweep& sweep) {
  std::vector<std::string> lines;
  for (size_t k = 0; k < 3; ++k) {
    const NonPositiveSpan& span = sweep.non_positive[k];
    if (span.points == 0) continue;
    const std::string where = span.points == 1 ? "at " + FrequencyText(span.first_mhz) + " MHz"
                                               : "from " + FrequencyText(span.first_mhz) + " to " +
                                                     FrequencyText(span.last_mhz) + " MHz";
    lines.push_back("Curve " + std::to_string(k + 1) + " (apex " + EntryNumber(inputs.apex_angles_deg[k]) +
                    "): 0 ohms or below " + where + ", " + std::to_string(span.points) + " of " +
                    std::to_string(kRinSweepPoints) + " points");
  }
  // The heading goes in last, so that an empty result still means there is nothing to tell.
  if (!lines.empty()) {
    lines.insert(lines.begin(), "The resistance formula does not hold where a curve is at 0 ohms or below:");
  }
  return lines;
}

void RunRinfreq(Machine& machine) {
  TextScreen& screen = machine.screen;
  machine.screen.SetColours(kBrightWhite, kBlue);
  machine.screen.Clear();
  // The chart's file is written after the whole dialogue: a folder where it
  // cannot be is reported before it.
  CheckFilesReplaceable(machine.files, {"GRAFIX7.DAT"});
  RinChartInputs inputs = AskRinChart(machine);
  RinSweep sweep = SweepRinChart(machine, inputs);
  WriteXyFile(machine.files, "GRAFIX7.DAT", kDesignChartSettingsLine, RinChartText(inputs), sweep.data_lines);
  const std::vector<std::string> notice = NonPositiveNotice(inputs, sweep);
  if (!notice.empty()) {
    // The chart stays as computed; the screen says where it does not hold,
    // for a moment before the plotter takes it (no key is read: a script's
    // keys are the plotter's).
    int row = kNoticeRow;
    // When the rows run out, the break ends only the current line, but row stays past the limit,
    // so the later lines print nothing either.
    for (const std::string& line : notice) {
      for (const std::string& part : WrapWords(line, kScreenColumns)) {
        if (row > kScrollBottomRow) break;
        screen.Locate(row++, 1);
        screen.Print(part);
      }
    }
    screen.Locate(kProgressRow + 1, 1);
    machine.clock.SleepUntilTick(machine.clock.Ticks() + kNoticeHoldTicks);
  }
  machine.programs.StartInPlace("grafix7");
}

}  // namespace sv
