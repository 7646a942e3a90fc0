#include "programs/veemodel/dialogue.h"

#include <functional>
#include <vector>

#include "console/line_input.h"
#include "console/number_text.h"
#include "graphics/screen_modes.h"
#include "machines/program_arguments.h"

namespace sv {
namespace {

using Values = std::vector<long double>;

// The text mode (leaving a chart's graphics mode), cleared in 15 on 1.
void SelectTextScreen(Machine& machine) {
  machine.screen.SetColours(kBrightWhite, kBlue);
  SelectScreenMode(machine, kTextMode);
}

void BeepAndClear(Machine& machine) {
  Beep(machine);
  machine.screen.Clear();
}

// Prompt at (row, kPromptColumn) until `accepted` holds for the typed values.
Values AskUntilAccepted(Machine& machine, int row, std::string_view prompt, size_t count,
                        const std::function<bool(const Values&)>& accepted) {
  for (;;) {
    machine.screen.Locate(row, kPromptColumn);
    Values values = ReadNumbers(machine, prompt, count);
    if (accepted(values)) return values;
    BeepAndClear(machine);
  }
}

bool Within(long double value, long double low, long double high) {
  return value >= low && value <= high;
}

// The title screen's version line, "     Ver.  2.0     ": the suite's version
// (the one --version shows) in a field of 19 columns from column 30, so that
// the screen keeps its layout whatever the number.
constexpr size_t kVersionFieldWidth = 19;
constexpr std::string_view kVersionLead = "     Ver.  ";

// One-line notice of the title screen, from column 21 of row 25.
constexpr std::string_view kTitleNotice = "Terminated sloping-V antenna over real ground";

}  // namespace

std::string TitleVersionLine(std::string_view version) {
  std::string line = std::string(kVersionLead) + std::string(version);
  // A longer version runs on to the right rather than losing digits.
  if (line.size() < kVersionFieldWidth) line.resize(kVersionFieldWidth, ' ');
  return line;
}

void ShowTitleScreen(Machine& machine) {
  SelectTextScreen(machine);
  TextScreen& screen = machine.screen;
  screen.Locate(25, 21);
  screen.Print(kTitleNotice);
  screen.Locate(1, 1);
  screen.Locate(9, 30);
  screen.PrintLine("SLOPING VEE ANTENNA");
  screen.Locate(11, 30);
  screen.PrintLine(TitleVersionLine(SuiteVersion()));
  screen.Locate(15, 35);
  screen.PrintLine("Any key ...");
  WaitAndReadKey(machine);
}

void AskFrequencyApexDiameter(Machine& machine, RunInputs& inputs) {
  machine.screen.Clear();
  Values values = AskUntilAccepted(
      machine, 3, "Enter Frequency (MHz), Apex Angle (Deg), Wire Diameter (cm)", 3,
      [](const Values& v) {
        return v[0] > 0 && v[0] <= 9999 && v[1] > 0 && v[1] <= 180 && v[2] > 0 && v[2] <= 100;
      });
  inputs.frequency_mhz = values[0];
  inputs.apex_deg = values[1];
  inputs.wire_diameter_cm = values[2];
}

void AskGround(Machine& machine, RunInputs& inputs) {
  Values values = AskUntilAccepted(
      machine, 5, "Enter ground dielectric constant and conductivity (mhos/m)", 2,
      [](const Values& v) { return Within(v[0], 1, 99) && Within(v[1], 0, 99); });
  inputs.ground_epsilon_r = values[0];
  inputs.ground_sigma = values[1];
}

void ShowInputResistance(Machine& machine, long double input_resistance_ohm) {
  machine.screen.Clear();
  machine.screen.Locate(3, kPromptColumn);
  machine.screen.PrintLine(FormatMasked("Input resistance = ####.### ohms", {input_resistance_ohm}));
  machine.screen.NewLine();
}

void AskPatternAzimuth(Machine& machine, RunInputs& inputs) {
  inputs.pattern_azimuth_deg =
      AskUntilAccepted(machine, 5, "Enter azimuth angle (deg) for elevation pattern calculation:", 1,
                       [](const Values& v) { return Within(v[0], -90, 90); })[0];
}

void AskFeedHeight(Machine& machine, RunInputs& inputs) {
  inputs.feed_height_m = AskUntilAccepted(machine, 7, "Enter height of feed point (meters)", 1,
                                          [](const Values& v) { return Within(v[0], 0, 999); })[0];
}

void AskTerminationHeight(Machine& machine, RunInputs& inputs) {
  inputs.term_height_m = AskUntilAccepted(machine, 9, "Enter height of termination (meters)", 1,
                                          [](const Values& v) { return Within(v[0], 0, 999); })[0];
}

void AskElementLengths(Machine& machine, RunInputs& inputs, const RunValues& run_values) {
  Values values = AskUntilAccepted(
      machine, 11, "Three radiating element lengths (meters), in order", 3, [&run_values](const Values& v) {
        // The longest leg decides whether the model can compute the phases.
        return v[0] > 0 && v[1] > 0 && v[2] > 0 && v[1] >= v[0] && v[2] >= v[1] &&
               LegPhaseComputable(run_values, v[2]);
      });
  for (size_t i = 0; i < 3; ++i) inputs.element_length[i] = values[i];
}

void AskTakeoff(Machine& machine, RunInputs& inputs, int takeoff_of_max_deg) {
  for (;;) {
    SelectTextScreen(machine);
    machine.screen.Locate(10, kPromptColumn);
    machine.screen.PrintLine("INFO:  At " + ConsoleNumber(inputs.pattern_azimuth_deg, kDoubleDigits) +
                             " deg Azimuth, maximum gain is at " +
                             ConsoleNumber(takeoff_of_max_deg, kSingleDigits) + " deg Take-Off angle");
    machine.screen.Locate(12, kPromptColumn);
    long double takeoff_deg = ReadNumbers(machine, "Take-Off Angle for Azimuth Pattern", 1)[0];
    if (takeoff_deg > 0 && takeoff_deg <= 89) {
      inputs.takeoff_deg = takeoff_deg;
      return;
    }
    Beep(machine);
  }
}

void ShowSlopeWarning(Machine& machine) {
  machine.screen.Clear();
  Beep(machine);
  machine.screen.Locate(10, 20);
  machine.screen.PrintLine("WARNING!  Error in slope angle calculation ...");
  machine.screen.NewLine();
  machine.screen.NewLine();
  ReadText(machine, "");
}

void ShowComputing(Machine& machine) {
  machine.screen.Clear();
  machine.screen.Locate(10, 32);
  machine.screen.PrintLine("Computing ...");
  // The sweep does not wait for anything: show the screen before it starts.
  machine.display.Present();
}

bool AskAnotherRun(Machine& machine) {
  SelectTextScreen(machine);
  for (;;) {
    machine.screen.Locate(10, 42);
    machine.screen.Print("         ");
    machine.screen.Locate(10, 25);
    std::string answer = ReadText(machine, "Another Run (Y/N)");
    if (answer == "Y" || answer == "y") return true;
    if (answer == "N" || answer == "n") return false;
    Beep(machine);
  }
}

}  // namespace sv
