#include "programs/bandopt/dialogue.h"

#include <cmath>
#include <functional>
#include <initializer_list>
#include <tuple>

#include "antenna/run_inputs.h"
#include "console/entry_reason.h"
#include "console/prompt_loop.h"
#include "console/number_text.h"
#include "search/grid.h"

namespace sv {
namespace {

using Values = std::vector<long double>;
using Fault = std::optional<std::string>;

constexpr int kColumn = 3;
constexpr int kTitleRow = 1;
constexpr int kBandsHeadingRow = 2;
constexpr int kFirstBandRow = 3;
constexpr int kTakeoffRow = 10;
constexpr int kGroundRow = 11;
constexpr int kHeightsRow = 12;
constexpr int kYardRow = 13;
constexpr int kGridNoteRow = 14;
constexpr int kGridRow = 15;
constexpr int kFeedLineRow = 16;

constexpr long double kHighestFrequencyMhz = 9999;

bool Finite(const Values& v) {
  for (long double x : v) {
    if (!std::isfinite(x)) return false;
  }
  return true;
}

bool Within(long double value, long double low, long double high) {
  return WithinRange(value, RangeEnd{low, true}, RangeEnd{high, true});
}

bool WholeNumber(long double value) { return value == std::floor(value); }

void ShowTitle(Machine& machine) {
  PrintAt(machine, kTitleRow, kColumn, "BANDOPT   the best sloping V for your bands and yard, by exhaustive search");
}

// One step: the prompt at `row` until `fault` accepts its values; `draw`
// shows what the step shows before its prompt after a refusal (the title,
// and for the bands those accepted so far). An empty line gives
// `empty_line` instead, when there is one.
Values AskStep(Machine& machine, int row, std::string_view prompt, size_t count,
               const std::function<Fault(const Values&)>& fault, const std::function<void()>& draw,
               std::optional<std::string_view> empty_line = std::nullopt) {
  Prompt step{row, kColumn, std::string(prompt), count};
  if (empty_line) step.empty_line = std::string(*empty_line);
  return AskUntilAccepted(
             machine, step, [&](const PromptAnswer& answer) { return fault(answer.values); }, draw)
      .values;
}

}  // namespace

// The ends of the ranges the dialogue takes (veemodel's where it has them).
constexpr RangeEnd kAboveZero{0, false};

// The first of `values` outside its range, as RangeReason words it.
Fault FirstOutside(const Values& v, std::initializer_list<std::tuple<const char*, size_t, std::optional<RangeEnd>,
                                                                     std::optional<RangeEnd>>> ranges) {
  for (const auto& [name, index, low, high] : ranges) {
    if (!WithinRange(v[index], low, high)) return RangeReason(name, v[index], low, high);
  }
  return std::nullopt;
}

Fault BandFault(const Values& v, size_t band_number) {
  if (!Finite(v)) return "band " + EntryNumber(band_number) + ": not a number";
  const std::string band = "band " + EntryNumber(band_number);
  if (Fault why = FirstOutside(v, {{"low", 0, kAboveZero, RangeEnd{kHighestFrequencyMhz, true}},
                                    {"high", 1, kAboveZero, RangeEnd{kHighestFrequencyMhz, true}}})) {
    return band + " " + *why + " MHz";
  }
  if (!(v[0] <= v[1])) return band + " " + EntryNumber(v[0]) + "," + EntryNumber(v[1]) + ": low must not be above high";
  return std::nullopt;
}

Fault TakeoffFault(const Values& v) {
  if (!Finite(v)) return "take-off: not a number";
  const std::string angles = "take-off " + EntryNumber(v[0]) + "," + EntryNumber(v[1]) + ": ";
  if (!WholeNumber(v[0]) || !WholeNumber(v[1]) || !Within(v[0], 1, 89) || !Within(v[1], 1, 89)) {
    return angles + "whole degrees from 1 to 89";
  }
  if (v[0] > v[1]) return angles + "lowest must not be above highest";
  return FirstOutside(v, {{"azimuth", 2, RangeEnd{-90, true}, RangeEnd{90, true}}});
}

Fault GroundFault(const Values& v) {
  if (!Finite(v)) return "ground: not a number";
  return FirstOutside(v, {{"dielectric constant", 0, RangeEnd{1, true}, RangeEnd{99, true}},
                          {"conductivity", 1, RangeEnd{0, true}, RangeEnd{99, true}},
                          {"wire diameter", 2, kAboveZero, RangeEnd{100, true}}});
}

Fault HeightsFault(const Values& v) {
  if (!Finite(v)) return "heights: not a number";
  const RangeEnd low{0, true}, high{999, true};
  if (Fault why = FirstOutside(v, {{"feed low", 0, low, high},
                                    {"feed high", 1, low, high},
                                    {"termination low", 2, low, high},
                                    {"termination high", 3, low, high}})) {
    return why;
  }
  if (v[0] > v[1]) return "feed heights " + EntryNumber(v[0]) + "," + EntryNumber(v[1]) + ": low must not be above high";
  if (v[2] > v[3]) {
    return "termination heights " + EntryNumber(v[2]) + "," + EntryNumber(v[3]) + ": low must not be above high";
  }
  return std::nullopt;
}

Fault YardFault(const Values& v, const BandProblem& problem) {
  if (!Finite(v)) return "yard: not a number";
  if (Fault why = FirstOutside(v, {{"longest leg", 0, kAboveZero, std::nullopt},
                                    {"yard length", 1, kAboveZero, std::nullopt},
                                    {"yard width", 2, kAboveZero, std::nullopt}})) {
    return why;
  }
  long double highest_mhz = 0;
  for (const Band& band : problem.bands) highest_mhz = std::max(highest_mhz, band.high_mhz);
  RunInputs inputs;
  inputs.frequency_mhz = highest_mhz;
  inputs.apex_deg = 90;
  RunValues values;
  DeriveWaveValues(inputs, ComputeModelConstants(), values);
  if (!LegPhaseComputable(values, v[0])) {
    return "longest leg " + EntryNumber(v[0]) + ": too many wavelengths for the model at " + EntryNumber(highest_mhz) +
           " MHz";
  }
  return std::nullopt;
}

Fault GridFault(const Values& v, const BandProblem& problem) {
  if (!Finite(v)) return "grid: not a number";
  const RangeEnd apex_high{180, true};
  if (Fault why = FirstOutside(v, {{"apex low", 0, kAboveZero, apex_high}, {"apex high", 1, kAboveZero, apex_high}})) {
    return why;
  }
  if (v[0] > v[1]) return "apex " + EntryNumber(v[0]) + "," + EntryNumber(v[1]) + ": low must not be above high";
  if (Fault why = FirstOutside(v, {{"apex step", 2, kAboveZero, std::nullopt},
                                    {"leg step", 3, kAboveZero, std::nullopt},
                                    {"height step", 4, kAboveZero, std::nullopt}})) {
    return why;
  }
  const DesignGrid& g = problem.grid;
  if (v[3] > g.longest_leg_m + kGridBoundSlack) {
    return "leg step " + EntryNumber(v[3]) + ": must not be above the longest leg " + EntryNumber(g.longest_leg_m);
  }
  const double feeds = AxisCount(g.feed_low_m, g.feed_high_m, v[4]);
  const double terms = AxisCount(g.term_low_m, g.term_high_m, v[4]);
  if (feeds > kMaxHeightsPerRange || terms > kMaxHeightsPerRange) {
    return "height step " + EntryNumber(v[4]) + ": at most 1000 heights per range, this gives " +
           EntryNumber(std::max(feeds, terms));
  }
  const double designs =
      AxisCount(v[0], v[1], v[2]) * AxisCount(v[3], g.longest_leg_m, v[3]) * feeds * terms;
  if (designs > kMaxGridDesigns) {
    return "grid of " + EntryNumber(designs) + " designs: at most 200000000; take larger steps";
  }
  return std::nullopt;
}

Fault FeedLineFault(const Values& v) {
  if (!Finite(v)) return "feed line: not a number";
  if (Fault why = FirstOutside(v, {{"feed line", 0, kAboveZero, RangeEnd{99999, true}}})) return *why + " ohms";
  return std::nullopt;
}

namespace {

void DrawBands(Machine& machine, const std::vector<Band>& bands) {
  ShowTitle(machine);
  PrintAt(machine, kBandsHeadingRow, kColumn, "Bands (MHz), one per line as low,high; an empty line ends the list.");
  for (size_t i = 0; i < bands.size(); ++i) {
    PrintAt(machine, kFirstBandRow + static_cast<int>(i), kColumn,
            "Band " + EntryNumber(i + 1) + " (low,high)? " + EntryNumber(bands[i].low_mhz) + "," +
                EntryNumber(bands[i].high_mhz));
  }
}

void AskBands(Machine& machine, BandProblem& problem) {
  problem.bands.clear();
  DrawBands(machine, problem.bands);
  while (problem.bands.size() < kMaxBands) {
    const size_t number = problem.bands.size() + 1;
    Prompt prompt{kFirstBandRow + static_cast<int>(problem.bands.size()), kColumn,
                  "Band " + EntryNumber(number) + " (low,high)", 2};
    // An empty line ends the list once it holds a band.
    prompt.empty_checked = true;
    const PromptAnswer answer = AskUntilAccepted(
        machine, prompt,
        [&](const PromptAnswer& typed) -> Fault {
          if (typed.empty) {
            if (problem.bands.empty()) return "at least one band: type low,high in MHz, for example 7.0,7.3";
            return std::nullopt;
          }
          return BandFault(typed.values, number);
        },
        [&] { DrawBands(machine, problem.bands); });
    if (answer.empty) break;
    problem.bands.push_back({answer.values[0], answer.values[1]});
  }
}

void AskTakeoff(Machine& machine, BandProblem& problem) {
  const Values v = AskStep(machine, kTakeoffRow, "Take-off angles lowest,highest and azimuth (deg)", 3, TakeoffFault,
                           [&] { ShowTitle(machine); });
  problem.lowest_takeoff_deg = static_cast<int>(v[0]);
  problem.highest_takeoff_deg = static_cast<int>(v[1]);
  problem.azimuth_deg = v[2];
}

void AskGround(Machine& machine, BandProblem& problem) {
  const Values v = AskStep(machine, kGroundRow, "Ground er,sigma (mhos/m) and wire diameter (cm)", 3, GroundFault,
                           [&] { ShowTitle(machine); });
  problem.ground_epsilon_r = v[0];
  problem.ground_sigma = v[1];
  problem.wire_diameter_cm = v[2];
}

void AskHeights(Machine& machine, BandProblem& problem) {
  const Values v = AskStep(machine, kHeightsRow, "Heights (m) feed low,high and termination low,high", 4,
                           HeightsFault, [&] { ShowTitle(machine); });
  problem.grid.feed_low_m = v[0];
  problem.grid.feed_high_m = v[1];
  problem.grid.term_low_m = v[2];
  problem.grid.term_high_m = v[3];
}

void AskYard(Machine& machine, BandProblem& problem) {
  const Values v = AskStep(machine, kYardRow, "Longest leg, yard length, yard width (m)", 3,
                           [&](const Values& values) { return YardFault(values, problem); },
                           [&] { ShowTitle(machine); });
  problem.grid.longest_leg_m = v[0];
  problem.yard_length_m = v[1];
  problem.yard_width_m = v[2];
}

void DrawGridNote(Machine& machine) {
  ShowTitle(machine);
  PrintAt(machine, kGridNoteRow, kColumn, "Grid: apex low,high,step (deg), leg step, height step (m); Enter: " +
                                     std::string(kDefaultGridLine));
}

void AskGrid(Machine& machine, BandProblem& problem) {
  DrawGridNote(machine);
  const Values v = AskStep(machine, kGridRow, "Grid", 5, [&](const Values& values) { return GridFault(values, problem); },
                           [&] { DrawGridNote(machine); }, kDefaultGridLine);
  problem.grid.apex_low_deg = v[0];
  problem.grid.apex_high_deg = v[1];
  problem.grid.apex_step_deg = v[2];
  problem.grid.leg_step_m = v[3];
  problem.grid.height_step_m = v[4];
}

void AskFeedLine(Machine& machine, BandProblem& problem) {
  problem.feed_line_ohm = AskStep(machine, kFeedLineRow, "Feed line impedance for the SWR (ohms; Enter: 600)", 1,
                                  FeedLineFault, [&] { ShowTitle(machine); }, "600")[0];
}

}  // namespace

BandProblem AskBandProblem(Machine& machine) {
  BandProblem problem;
  machine.screen.Clear();
  AskBands(machine, problem);
  AskTakeoff(machine, problem);
  AskGround(machine, problem);
  AskHeightsToFeedLine(machine, problem);
  return problem;
}

void AskHeightsToFeedLine(Machine& machine, BandProblem& problem) {
  AskHeights(machine, problem);
  AskYard(machine, problem);
  AskGridAndFeedLine(machine, problem);
}

void AskGridAndFeedLine(Machine& machine, BandProblem& problem) {
  AskGrid(machine, problem);
  AskFeedLine(machine, problem);
}

}  // namespace sv
