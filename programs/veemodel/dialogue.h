#pragma once
// The prompts of a run and their range checks. Each Ask routine shows its
// prompt at its place; a rejected entry beeps, clears the screen and shows
// the same prompt again, until the values are accepted.
#include <string>
#include <string_view>

#include "antenna/run_inputs.h"
#include "console/machine.h"

namespace sv {

inline constexpr int kPromptColumn = 3;

// The title screen's version line: "     Ver.  " and `version` in 19
// columns ("     Ver.  2.0     " for the suite's version).
std::string TitleVersionLine(std::string_view version);
void ShowTitleScreen(Machine& machine);
// Frequency, apex and wire; refused also when they give an input
// resistance at or below 0 ohms, where its formula does not hold.
void AskFrequencyApexDiameter(Machine& machine, RunInputs& inputs, const ModelConstants& constants);
// The ground, with a line of typical values under the prompt.
void AskGround(Machine& machine, RunInputs& inputs);
void ShowInputResistance(Machine& machine, long double input_resistance_ohm);
void AskPatternAzimuth(Machine& machine, RunInputs& inputs);
void AskFeedHeight(Machine& machine, RunInputs& inputs);
void AskTerminationHeight(Machine& machine, RunInputs& inputs);
// Lengths in order, each > 0, the longest with a phase the model computes
// (LegPhaseComputable, with the wave values of the run).
void AskElementLengths(Machine& machine, RunInputs& inputs, const RunValues& run_values);
// Steps 15 and 16: the INFO line, then the take-off prompt; a rejected
// entry shows the INFO line again above the prompt.
void AskTakeoff(Machine& machine, RunInputs& inputs, int takeoff_of_max_deg);
// Why the legs cannot meet the apex angle at the heights given (the first
// length that fails).
std::string SlopeWarningReason(const RunInputs& inputs, const RunValues& values, const ModelConstants& constants);
// The warning for legs that cannot meet the apex angle, with `reason` and
// what Enter does under it; waits for a line.
void ShowSlopeWarning(Machine& machine, std::string_view reason);
// "Computing ..." on a cleared screen while a sweep runs, presented at once.
void ShowComputing(Machine& machine);
// Whether the operator wants another run (Y/y) or the end (N/n).
bool AskAnotherRun(Machine& machine);

}  // namespace sv
