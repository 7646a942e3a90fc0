#include "programs/veemodel/dialogue.h"

#include <cmath>
#include <functional>
#include <initializer_list>
#include <optional>
#include <vector>

#include "antenna/input_resistance.h"
#include "antenna/leg_geometry.h"
#include "console/entry_reason.h"
#include "console/line_input.h"
#include "console/number_text.h"
#include "graphics/screen_modes.h"
#include "machines/program_arguments.h"

namespace sv {
namespace {

using Values = std::vector<long double>;
// Why typed values are refused, or nothing when they are accepted.
using Refusal = std::optional<std::string>;

// The text mode (leaving a chart's graphics mode), cleared in 15 on 1.
void SelectTextScreen(Machine& machine) {
  machine.screen.SetColours(kBrightWhite, kBlue);
  SelectScreenMode(machine, kTextMode);
}

void BeepAndClear(Machine& machine) {
  Beep(machine);
  machine.screen.Clear();
}

void ShowReason(Machine& machine, std::string_view reason) {
  ShowEntryReason(machine, reason, kReasonRow, kPromptColumn);
}

void ClearReason(Machine& machine) { ClearEntryReason(machine, kReasonRow); }

// Prompt at (row, kPromptColumn) until the typed line reads as typed and
// `refusal` finds nothing wrong with its values; a refused entry beeps,
// clears the screen and shows its reason on the reason row. `before_prompt`
// draws what the prompt's screen shows besides (a line of typical values).
Values AskUntilAccepted(Machine& machine, int row, std::string_view prompt, size_t count,
                        const std::function<Refusal(const Values&)>& refusal,
                        const std::function<void()>& before_prompt = {}) {
  bool reason_shown = false;
  for (;;) {
    if (before_prompt) before_prompt();
    machine.screen.Locate(row, kPromptColumn);
    TypedNumbers typed = ReadTypedNumbers(machine, prompt, count);
    Refusal reason = typed.slip ? typed.slip : refusal(typed.values);
    if (!reason) {
      if (reason_shown) ClearReason(machine);
      return typed.values;
    }
    BeepAndClear(machine);
    ShowReason(machine, *reason);
    reason_shown = true;
  }
}

constexpr RangeEnd Above(long double value) { return {value, false}; }
constexpr RangeEnd AtLeast(long double value) { return {value, true}; }
constexpr RangeEnd AtMost(long double value) { return {value, true}; }

// The reason for the first value outside its range, or nothing.
struct RangeCheck {
  const char* name;
  std::optional<RangeEnd> low;
  std::optional<RangeEnd> high;
};

Refusal FirstOutOfRange(const Values& values, std::initializer_list<RangeCheck> checks) {
  size_t i = 0;
  for (const RangeCheck& check : checks) {
    const long double value = values[i++];
    if (Refusal reason = OutOfRangeReason(check.name, value, check.low, check.high)) return reason;
  }
  return std::nullopt;
}

// The title screen's version line, "     Ver.  2.0     ": the suite's version
// (the one --version shows) in a field of 19 columns from column 30, so that
// the screen keeps its layout whatever the number.
constexpr size_t kVersionFieldWidth = 19;
constexpr std::string_view kVersionLead = "     Ver.  ";

// The input resistance of the first prompt's frequency, apex and wire, as
// the run derives it.
long double FirstPromptInputResistance(const Values& values, const ModelConstants& constants) {
  RunInputs inputs;
  inputs.frequency_mhz = values[0];
  inputs.apex_deg = values[1];
  inputs.wire_diameter_cm = values[2];
  RunValues run_values;
  DeriveWaveValues(inputs, constants, run_values);
  return InputResistance(run_values.wavelength_m, run_values.wire_radius_m, run_values.half_apex_rad);
}

// What the Enter that the slope warning waits for does.
constexpr std::string_view kSlopeWarningEnter = "Enter: the heights and lengths are asked again";

// Typical ground values, on the ground prompt's screen.
constexpr std::string_view kTypicalGround =
    "Typical: poor 5,.001   average 13,.005   good 20,.03   sea 81,5";
constexpr int kTypicalGroundRow = 7;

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

void AskFrequencyApexDiameter(Machine& machine, RunInputs& inputs, const ModelConstants& constants) {
  machine.screen.Clear();
  Values values = AskUntilAccepted(
      machine, 3, "Enter Frequency (MHz), Apex Angle (Deg), Wire Diameter (cm)", 3,
      [&constants](const Values& v) -> Refusal {
        Refusal out_of_range = FirstOutOfRange(v, {{"frequency", Above(0), AtMost(9999)},
                                                   {"apex", Above(0), AtMost(180)},
                                                   {"wire", Above(0), AtMost(100)}});
        if (out_of_range) return out_of_range;
        // The resistance turns the feed current into input power: at or
        // below 0 the formula is outside its range and no gain is meaningful.
        const long double resistance_ohm = FirstPromptInputResistance(v, constants);
        if (resistance_ohm > 0) return std::nullopt;
        std::string shown = FormatMasked("####.###", {resistance_ohm});
        shown.erase(0, shown.find_first_not_of(' '));
        return "input resistance " + shown + " ohms: must be above 0 (wider apex or thinner wire)";
      });
  inputs.frequency_mhz = values[0];
  inputs.apex_deg = values[1];
  inputs.wire_diameter_cm = values[2];
}

void AskGround(Machine& machine, RunInputs& inputs) {
  Values values = AskUntilAccepted(
      machine, 5, "Enter ground dielectric constant and conductivity (mhos/m)", 2,
      [](const Values& v) {
        return FirstOutOfRange(v, {{"dielectric constant", AtLeast(1), AtMost(99)},
                                   {"conductivity", AtLeast(0), AtMost(99)}});
      },
      [&machine] {
        machine.screen.Locate(kTypicalGroundRow, kPromptColumn);
        machine.screen.Print(kTypicalGround);
      });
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
                       [](const Values& v) { return FirstOutOfRange(v, {{"azimuth", AtLeast(-90), AtMost(90)}}); })[0];
}

void AskFeedHeight(Machine& machine, RunInputs& inputs) {
  inputs.feed_height_m =
      AskUntilAccepted(machine, 7, "Enter height of feed point (meters)", 1, [](const Values& v) {
        return FirstOutOfRange(v, {{"feed height", AtLeast(0), AtMost(999)}});
      })[0];
}

void AskTerminationHeight(Machine& machine, RunInputs& inputs) {
  inputs.term_height_m =
      AskUntilAccepted(machine, 9, "Enter height of termination (meters)", 1, [](const Values& v) {
        return FirstOutOfRange(v, {{"termination height", AtLeast(0), AtMost(999)}});
      })[0];
}

void AskElementLengths(Machine& machine, RunInputs& inputs, const RunValues& run_values) {
  Values values = AskUntilAccepted(
      machine, 11, "Three radiating element lengths (meters), in order", 3,
      [&run_values](const Values& v) -> Refusal {
        const std::string typed = EntryNumber(v[0]) + ", " + EntryNumber(v[1]) + ", " + EntryNumber(v[2]);
        if (!(v[0] > 0 && v[1] > 0 && v[2] > 0)) return "lengths must be above 0: " + typed;
        if (!(v[1] >= v[0] && v[2] >= v[1])) return "lengths must not fall: " + typed;
        // The longest leg decides whether the model can compute the phases.
        if (!LegPhaseComputable(run_values, v[2])) {
          return "length " + EntryNumber(v[2]) + ": must be at most " +
                 EntryNumber(kMaxLegPhaseRad / run_values.wave_number, 3) + " m at this frequency";
        }
        return std::nullopt;
      });
  for (size_t i = 0; i < 3; ++i) inputs.element_length[i] = values[i];
}

void AskTakeoff(Machine& machine, RunInputs& inputs, int takeoff_of_max_deg) {
  Refusal reason;
  for (;;) {
    SelectTextScreen(machine);
    if (reason) ShowReason(machine, *reason);
    machine.screen.Locate(10, kPromptColumn);
    machine.screen.PrintLine("INFO:  At " + ConsoleNumber(inputs.pattern_azimuth_deg, kDoubleDigits) +
                             " deg Azimuth, maximum gain is at " +
                             ConsoleNumber(takeoff_of_max_deg, kSingleDigits) + " deg Take-Off angle");
    machine.screen.Locate(12, kPromptColumn);
    TypedNumbers typed = ReadTypedNumbers(machine, "Take-Off Angle for Azimuth Pattern", 1);
    reason = typed.slip ? typed.slip : FirstOutOfRange(typed.values, {{"take-off", Above(0), AtMost(89)}});
    if (!reason) {
      // The screen is cleared before every INFO line: only a shown reason is there.
      ClearReason(machine);
      inputs.takeoff_deg = typed.values[0];
      return;
    }
    Beep(machine);
  }
}

std::string SlopeWarningReason(const RunInputs& inputs, const RunValues& values, const ModelConstants& constants) {
  const long double height_difference_m = std::fabs(inputs.term_height_m - inputs.feed_height_m);
  std::string reason = "legs cannot meet at the apex angle";
  for (long double length_m : inputs.element_length) {
    const LegGeometry geometry = ComputeLegGeometry(length_m, inputs, values, constants);
    if (geometry.slope_ok && geometry.buildable) continue;
    if (length_m < height_difference_m) {
      reason = "legs shorter than the height difference " + EntryNumber(height_difference_m) + " m";
    } else {
      const long double degrees = 45 / constants.quarter_pi;
      reason = EntryNumber(length_m) + " m legs slope " +
               EntryNumber(std::fabs(geometry.slope_rad) * degrees, 3) + " deg, apex " +
               EntryNumber(inputs.apex_deg) + " allows at most " +
               EntryNumber(90 - inputs.apex_deg / 2, 4) + " deg";
    }
    break;
  }
  return reason;
}

void ShowSlopeWarning(Machine& machine, std::string_view reason) {
  machine.screen.Clear();
  Beep(machine);
  machine.screen.Locate(10, 20);
  machine.screen.PrintLine("WARNING!  Error in slope angle calculation ...");
  ShowEntryReason(machine, reason, 11, kPromptColumn);
  machine.screen.Locate(12, kPromptColumn);
  machine.screen.Print(kSlopeWarningEnter);
  machine.screen.Locate(13, 1);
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
    if (answer == "Y" || answer == "y" || answer == "N" || answer == "n") {
      ClearReason(machine);
      return answer == "Y" || answer == "y";
    }
    Beep(machine);
    ShowReason(machine, "answer \"" + answer.substr(0, 24) + "\": Y for another run, N for the end");
  }
}

}  // namespace sv
