/*
 * Computes three curves of optimum apex angle over a swept length or frequency and leaves them in
 * a file for the plotter. RunApexopt asks for the chart and its inputs, SweepApexChart turns them
 * into data lines, and ApexChartText supplies the titles that go before them. The chart kind
 * chosen at the menu decides in both functions whether curve_values are frequencies or lengths.
 * The file must be complete before grafix7 is started.
 */
#include "programs/apexopt/apexopt_flow.h"

#include "charts/apex_model.h"
#include "console/number_text.h"
#include "files/files.h"
#include "xyplot/xy_file_write.h"

namespace sv {
namespace {

constexpr int kProgressRow = 13;
// "Complete: " fills columns 1 to 10, so the percentage starts right after it and the label is
// printed just once.
constexpr int kProgressColumn = 11;

// The order is that of the curves: the first value belongs to the column headed F1 or L1.
std::string SlashedValues(const std::array<double, 3>& values) {
  return FormatFree(values[0], kDoubleDigits) + "/" + FormatFree(values[1], kDoubleDigits) + "/" +
         FormatFree(values[2], kDoubleDigits);
}

}  // namespace

XyTextLines ApexChartText(const ApexChartInputs& inputs) {
  if (inputs.chart == ApexChart::kAgainstLength) {
    return {"Sloping Vee Antenna Optimum Apex Angle vs Element Length",
            "Frequencies: " + SlashedValues(inputs.curve_values) + " MHz", "Element Length (meters)",
            "Optimum Apex Angle (degrees)", "Length (m)   Apex(F1)    Apex(F2)    Apex(F3)"};
  }
  return {"Sloping Vee Antenna Optimum Apex Angle vs Frequency",
          "Lengths: " + SlashedValues(inputs.curve_values) + " meters", "Frequency (MHz)",
          "Optimum Apex Angle (degrees)", "Freq (MHz)   Apex(L1)    Apex(L2)    Apex(L3)"};
}

std::vector<std::string> SweepApexChart(Machine& machine, const ApexChartInputs& inputs,
                                        const ApexTable& table) {
  TextScreen& screen = machine.screen;
  const bool against_length = inputs.chart == ApexChart::kAgainstLength;
  // A hundred steps make 101 points. 0.01f is slightly below 0.01, so the last point falls a trace
  // short of the stop: 10 to 20 ends near 19.9999998.
  const double step = 0.01f * (inputs.sweep_stop - inputs.sweep_start);
  // Chart 1 divides by the wavelengths, computed once; chart 2 multiplies
  // by the lengths and divides by 299.8 at every point.
  std::array<double, 3> wavelengths_m{};
  // Only for chart 1, where curve_values are frequencies: 10 MHz gives about 29.98 m. The prompt
  // accepts only values above 0, so the division is defined.
  if (against_length) {
    for (size_t k = 0; k < 3; ++k) wavelengths_m[k] = 299.8f / inputs.curve_values[k];
  }

  screen.Locate(kProgressRow, 1);
  screen.Print("Complete: ");
  std::vector<std::string> data_lines;
  for (int16_t point_index = 1; point_index <= kApexSweepPoints; ++point_index) {
    screen.Locate(kProgressRow, kProgressColumn);
    // With 101 points the index less one is the percentage itself, 0 to 100. The trailing blanks
    // wipe what an earlier text left.
    screen.PrintLine(ConsoleNumber(point_index - 1, kSingleDigits) + "%   ");
    const double sweep_value = step * (point_index - 1) + inputs.sweep_start;
    std::array<long double, 4> fields{sweep_value, 0, 0, 0};
    for (size_t k = 0; k < 3; ++k) {
      // Both branches give the element length in wavelengths, the only quantity the table is
      // searched by.
      const double length_wavelengths = against_length
                                            ? sweep_value / wavelengths_m[k]
                                            : sweep_value * inputs.curve_values[k] / 299.8f;
      OptimumApex optimum = OptimumApexAngle(table, length_wavelengths);
      // A failed search doesn't end the sweep: its value still goes into the line, so each line
      // keeps four fields. The message lands below the progress row, to which the next point
      // returns.
      if (optimum.status != kBisectionConverged) screen.PrintLine("Error in bisection ...");
      fields[k + 1] = optimum.apex_deg;
    }
    data_lines.push_back(FormatMasked("####.####    ###.####    ###.####    ###.####", fields));
  }
  return data_lines;
}

void RunApexopt(Machine& machine) {
  machine.screen.SetColours(kBrightWhite, kBlue);
  machine.screen.Clear();
  // The chart's file is written after the whole dialogue: a folder where it
  // cannot be is reported before it.
  CheckFilesReplaceable(machine.files, {"GRAFIX7.DAT"});
  ApexChart chart = AskChartOption(machine);
  const ApexTable table = LoadApexTable();
  // The inputs carry the chart kind along, so the sweep and the titles can't disagree about it.
  ApexChartInputs inputs =
      chart == ApexChart::kAgainstLength ? AskLengthChart(machine) : AskFrequencyChart(machine);
  std::vector<std::string> data_lines = SweepApexChart(machine, inputs, table);
  WriteXyFile(machine.files, "GRAFIX7.DAT", kDesignChartSettingsLine, ApexChartText(inputs), data_lines);
  machine.programs.StartInPlace("grafix7");
}

}  // namespace sv
