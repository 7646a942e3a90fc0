#include "programs/rinfreq/rinfreq_flow.h"

#include <cmath>
#include <functional>

#include "console/fatal_error.h"
#include "console/line_input.h"
#include "console/number_text.h"
#include "xyplot/xy_file_write.h"

namespace sv {
namespace {

using Values = std::vector<long double>;

constexpr int kProgressRow = 15;
constexpr int kProgressColumn = 11;

const double kPi = 4 * std::atan(1.0);

std::vector<double> AskUntilAccepted(Machine& machine, std::string_view prompt, size_t count,
                                     const std::function<bool(double)>& accepted) {
  for (;;) {
    Values typed = ReadNumbers(machine, prompt, count);
    std::vector<double> values(typed.begin(), typed.end());
    bool all_accepted = true;
    for (double value : values) all_accepted = all_accepted && accepted(value);
    if (all_accepted) return values;
    Beep(machine);
    machine.screen.Clear();
  }
}

}  // namespace

double ChartInputResistance(double apex_deg, double wavelength_m, double wire_circumference_m) {
  return 120 * std::log(std::sin(apex_deg * kPi / 180 / 2)) - 72 +
         120 * std::log(wavelength_m / wire_circumference_m);
}

RinChartInputs AskRinChart(Machine& machine) {
  RinChartInputs inputs{};
  auto finite_positive = [](double value) { return std::isfinite(value) && value > 0; };
  inputs.wire_diameter_cm =
      AskUntilAccepted(machine, "Enter element diameter (cm): ", 1, finite_positive)[0];
  machine.screen.NewLine();
  std::vector<double> angles = AskUntilAccepted(machine, "Enter three apex angles (degrees): ", 3,
                                                [](double apex) { return apex > 0 && apex < 360; });
  for (size_t k = 0; k < 3; ++k) inputs.apex_angles_deg[k] = angles[k];
  machine.screen.NewLine();
  std::vector<double> range =
      AskUntilAccepted(machine, "Enter start/stop frequencies (MHz): ", 2, finite_positive);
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

std::vector<std::string> SweepRinChart(Machine& machine, const RinChartInputs& inputs) {
  TextScreen& screen = machine.screen;
  const double wire_radius_m = 0.005f * inputs.wire_diameter_cm;
  const double frequency_step_mhz = 0.01f * (inputs.stop_frequency_mhz - inputs.start_frequency_mhz);
  const double wire_circumference_m = kPi * 2 * wire_radius_m;

  screen.Locate(kProgressRow, 1);
  screen.PrintLine("Complete: ");
  std::vector<std::string> data_lines;
  for (int16_t point_index = 1; point_index <= kRinSweepPoints; ++point_index) {
    screen.Locate(kProgressRow, kProgressColumn);
    screen.PrintLine(ConsoleNumber(point_index - 1, kSingleDigits) + "%   ");
    const double frequency_mhz = (point_index - 1) * frequency_step_mhz + inputs.start_frequency_mhz;
    const double wavelength_m = 299.8f / frequency_mhz;
    std::array<long double, 4> fields{frequency_mhz, 0, 0, 0};
    for (size_t k = 0; k < 3; ++k) {
      const double resistance_ohm =
          ChartInputResistance(inputs.apex_angles_deg[k], wavelength_m, wire_circumference_m);
      if (!std::isfinite(resistance_ohm)) {
        Fail(kOverflow, "input resistance out of range at " + FormatFree(frequency_mhz, kDoubleDigits) +
                            " MHz");
      }
      fields[k + 1] = resistance_ohm;
    }
    data_lines.push_back(FormatMasked("###.###     ####.##     ####.##     ####.##", fields));
  }
  return data_lines;
}

void RunRinfreq(Machine& machine) {
  machine.screen.SetColours(kBrightWhite, kBlue);
  machine.screen.Clear();
  RinChartInputs inputs = AskRinChart(machine);
  std::vector<std::string> data_lines = SweepRinChart(machine, inputs);
  WriteXyFile(machine.files, "GRAFIX7.DAT", kDesignChartSettingsLine, RinChartText(inputs), data_lines);
  machine.programs.StartInPlace("grafix7");
}

}  // namespace sv
