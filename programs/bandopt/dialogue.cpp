/*
 * Turns typed lines into a BandProblem, and a BandProblem's list of lines back into a screen or a
 * text file. The lines themselves are the only lasting state: StepOfLine works out which prompt a
 * line answers from the lines before it, PromptOf gives that prompt, StepFault checks the values
 * and Apply stores them. ReadAnswers replays this chain from the first line, so going back or
 * changing a line never needs an undo. The order of steps matters, because the yard check reads
 * the bands and the grid check reads the heights and the longest leg.
 */
#include "programs/bandopt/dialogue.h"

#include <cmath>
#include <functional>
#include <initializer_list>
#include <tuple>

#include "antenna/run_inputs.h"
#include "console/entry_reason.h"
#include "console/line_input.h"
#include "console/number_text.h"
#include "console/prompt_loop.h"
#include "console/text_screen.h"
#include "files/files.h"
#include "search/grid.h"

namespace sv {
namespace {

using Values = std::vector<long double>;
using Fault = std::optional<std::string>;

constexpr int kColumn = 3;
constexpr int kTitleRow = 1;
constexpr int kBandsHeadingRow = 2;
constexpr int kFirstBandRow = 3;
// The row just under the last band: with six bands on rows 3 to 8 this is row 9, which leaves row
// 10 to the take-off prompt.
constexpr int kBandsFullRow = kFirstBandRow + kMaxBands;
constexpr int kTakeoffRow = 10;
constexpr int kGridNoteRow = 14;
constexpr int kListRow = 3;
constexpr int kListPromptRow = 17;
constexpr int kChangeRow = 18;
constexpr size_t kListWidth = 79;

constexpr long double kHighestFrequencyMhz = 9999;

// The fault checks call this before comparing anything, because a comparison with NaN is false and
// a test such as v[0] > v[1] would let it pass.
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

// An empty line and one of only spaces or tabs count the same, since the search finds no other
// character in either. StepOfLine relies on this to see where the bands end.
bool Blank(std::string_view line) { return line.find_first_not_of(" \t") == std::string_view::npos; }

}  // namespace

// The ends of the ranges the dialogue takes (veemodel's where it has them).
constexpr RangeEnd kAboveZero{0, false};

// The first of `values` outside its range, as RangeReason words it.
Fault FirstOutside(const Values& v, std::initializer_list<std::tuple<const char*, size_t, std::optional<RangeEnd>,
                                                                     std::optional<RangeEnd>>> ranges) {
  // Ranges are tried in the order listed, so with several values outside, the first one named is
  // reported. The index is not checked here: the caller must pass a vector that holds every value
  // it lists.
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
  // Equal ends are accepted, so 14.1,14.1 is a band of one frequency, while 7.3,7.0 is refused.
  // The message carries the band number so that it can be matched to its row.
  if (!(v[0] <= v[1])) return band + " " + EntryNumber(v[0]) + "," + EntryNumber(v[1]) + ": low must not be above high";
  return std::nullopt;
}

Fault TakeoffFault(const Values& v) {
  if (!Finite(v)) return "take-off: not a number";
  const std::string angles = "take-off " + EntryNumber(v[0]) + "," + EntryNumber(v[1]) + ": ";
  // Whole degrees are demanded because Apply casts both angles to int; 12.5 would otherwise be cut
  // to 12 without a word. The azimuth has no such rule and may be a fraction.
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
  // A mast of no height is no design: the wires would lie on the ground.
  if (v[0] <= 0 || v[1] <= 0) return std::string("feed heights must be above 0");
  if (v[2] <= 0 || v[3] <= 0) return std::string("termination heights must be above 0");
  const RangeEnd low{0, true}, high{999, true};
  // Zero and negative heights were refused above, so what these ranges still catch is a height
  // over 999 m.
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
  // The phase along a leg grows with frequency, so the top edge of the highest band is the hardest
  // case. With bands 7.0,7.3 and 14.0,14.35 the leg is tested at 14.35 MHz, and a pass there
  // covers the lower ones.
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

// Needs the heights and the longest leg already in the problem, as its counts combine them with
// the steps typed here. The steps are checked to be above zero before AxisCount is called with
// them.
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
  // The shortest leg of the grid is one leg step, so a step longer than the longest leg would
  // leave no leg to try. The slack lets a step equal to the longest leg through despite rounding.
  if (v[3] > g.longest_leg_m + kGridBoundSlack) {
    return "leg step " + EntryNumber(v[3]) + ": must not be above the longest leg " + EntryNumber(g.longest_leg_m);
  }
  // Both height ranges share the one height step, v[4], but are counted and limited separately;
  // the message names the larger count.
  const double feeds = AxisCount(g.feed_low_m, g.feed_high_m, v[4]);
  const double terms = AxisCount(g.term_low_m, g.term_high_m, v[4]);
  if (feeds > kMaxHeightsPerRange || terms > kMaxHeightsPerRange) {
    return "height step " + EntryNumber(v[4]) + ": at most " + EntryNumber(kMaxHeightsPerRange) +
           " heights per range, this gives " +
           EntryNumber(std::max(feeds, terms));
  }
  // Every apex is combined with every leg, feed height and termination height, so the four counts
  // multiply: 10 apexes, 20 legs, 5 feed heights and 4 termination heights make 4000 designs. The
  // leg axis begins at v[3], the step itself, and not at zero.
  const double designs =
      AxisCount(v[0], v[1], v[2]) * AxisCount(v[3], g.longest_leg_m, v[3]) * feeds * terms;
  if (designs > kMaxGridDesigns) {
    return "grid of " + EntryNumber(designs) + " designs: at most " + EntryNumber(kMaxGridDesigns) +
           "; take larger steps";
  }
  return std::nullopt;
}

// Built from a default DesignGrid so that the note on the screen, the prompt's default and the
// answer list cannot disagree with it. The values must stand in the order in which Apply reads a
// grid answer.
std::string DefaultGridLine() {
  const DesignGrid grid;
  return EntryNumber(grid.apex_low_deg) + "," + EntryNumber(grid.apex_high_deg) + "," + EntryNumber(grid.apex_step_deg) +
         "," + EntryNumber(grid.leg_step_m) + "," + EntryNumber(grid.height_step_m);
}

Fault FeedLineFault(const Values& v) {
  if (!Finite(v)) return "feed line: not a number";
  if (Fault why = FirstOutside(v, {{"feed line", 0, kAboveZero, RangeEnd{99999, true}}})) return *why + " ohms";
  return std::nullopt;
}


namespace {

// The prompts after the bands, in order.
constexpr DialogueStep kFixedSteps[] = {DialogueStep::kTakeoff, DialogueStep::kGround, DialogueStep::kHeights,
                                        DialogueStep::kYard,    DialogueStep::kGrid,   DialogueStep::kFeedLine};
// StepOfLine uses this as the end of the dialogue: an index this far past the bands has no prompt.
constexpr size_t kFixedStepCount = std::size(kFixedSteps);

// The prompt of `step` (the row, the words, the values and default).
Prompt PromptOf(const StepAt& at) {
  switch (at.step) {
    case DialogueStep::kBand: {
      // Band 1 falls on row 3 and band 6 on row 8. Unlike the later steps, the row and the text
      // both depend on the band number.
      Prompt prompt(kFirstBandRow + static_cast<int>(at.band_number) - 1, kColumn,
                    "Band " + EntryNumber(at.band_number) + " (low,high)", 2);
      // An empty line ends the list once it holds a band.
      prompt.empty_checked = true;
      prompt.all_values = true;
      return prompt;
    }
    case DialogueStep::kTakeoff: {
      Prompt prompt(kTakeoffRow, kColumn, "Take-off angles lowest,highest and azimuth (deg)", 3);
      prompt.all_values = true;
      return prompt;
    }
    case DialogueStep::kGround: {
      Prompt prompt(kTakeoffRow + 1, kColumn, "Ground er,sigma (mhos/m) and wire diameter (cm)", 3);
      prompt.all_values = true;
      return prompt;
    }
    case DialogueStep::kHeights: {
      Prompt prompt(kTakeoffRow + 2, kColumn, "Heights (m) feed low,high and termination low,high", 4);
      prompt.all_values = true;
      return prompt;
    }
    case DialogueStep::kYard: {
      Prompt prompt(kTakeoffRow + 3, kColumn, "Longest leg, yard length, yard width (m)", 3);
      prompt.all_values = true;
      return prompt;
    }
    case DialogueStep::kGrid: {
      Prompt prompt(kGridNoteRow + 1, kColumn, "Grid", 5);
      // The default is given as a line to be read, not as numbers, so it has the same form as a
      // typed answer. The answer kept in the list can still be the empty line.
      prompt.empty_line = DefaultGridLine();
      prompt.all_values = true;
      return prompt;
    }
    case DialogueStep::kFeedLine: {
      Prompt prompt(kGridNoteRow + 2, kColumn,
                    "Feed line impedance for the SWR (ohms; Enter: " + EntryNumber(kDefaultFeedLineOhm) + ")", 1);
      prompt.empty_line = EntryNumber(kDefaultFeedLineOhm);
      prompt.all_values = true;
      return prompt;
    }
  }
  // Reached only by a value outside the enumeration, since each step returns in the switch.
  return Prompt(1, 1, "", 0);
}

// The check of `step` with the answers before it in `problem`.
Fault StepFault(const StepAt& at, const PromptAnswer& answer, const BandProblem& problem) {
  const Values& v = answer.values;
  switch (at.step) {
    case DialogueStep::kBand:
      // An empty line carries no values, so it must be settled here, before BandFault reads v[0]
      // and v[1]. It is refused while there is no band and otherwise ends the list.
      if (answer.empty) {
        if (problem.bands.empty()) return std::string("at least one band: type low,high in MHz, for example 7.0,7.3");
        return std::nullopt;
      }
      return BandFault(v, at.band_number);
    case DialogueStep::kTakeoff: return TakeoffFault(v);
    case DialogueStep::kGround: return GroundFault(v);
    case DialogueStep::kHeights: return HeightsFault(v);
    case DialogueStep::kYard: return YardFault(v, problem);
    case DialogueStep::kGrid: return GridFault(v, problem);
    case DialogueStep::kFeedLine: return FeedLineFault(v);
  }
  return std::nullopt;
}

// `problem` with the accepted answer of `step`.
void Apply(const StepAt& at, const PromptAnswer& answer, BandProblem& problem) {
  // Expects an answer that StepFault has accepted: the values are read by position with no check
  // of their number or range.
  const Values& v = answer.values;
  switch (at.step) {
    case DialogueStep::kBand:
      // The empty line that ends the bands is an accepted answer too, but it adds nothing to the
      // problem.
      if (!answer.empty) problem.bands.push_back({v[0], v[1]});
      return;
    case DialogueStep::kTakeoff:
      // The casts lose nothing, as TakeoffFault let through only whole numbers from 1 to 89.
      problem.lowest_takeoff_deg = static_cast<int>(v[0]);
      problem.highest_takeoff_deg = static_cast<int>(v[1]);
      problem.azimuth_deg = v[2];
      return;
    case DialogueStep::kGround:
      problem.ground_epsilon_r = v[0];
      problem.ground_sigma = v[1];
      problem.wire_diameter_cm = v[2];
      return;
    case DialogueStep::kHeights:
      problem.grid.feed_low_m = v[0];
      problem.grid.feed_high_m = v[1];
      problem.grid.term_low_m = v[2];
      problem.grid.term_high_m = v[3];
      return;
    case DialogueStep::kYard:
      // The longest leg goes into the grid and not beside the yard's sizes, because GridFault
      // takes it from there as the end of the leg axis.
      problem.grid.longest_leg_m = v[0];
      problem.yard_length_m = v[1];
      problem.yard_width_m = v[2];
      return;
    case DialogueStep::kGrid:
      problem.grid.apex_low_deg = v[0];
      problem.grid.apex_high_deg = v[1];
      problem.grid.apex_step_deg = v[2];
      problem.grid.leg_step_m = v[3];
      problem.grid.height_step_m = v[4];
      return;
    case DialogueStep::kFeedLine:
      problem.feed_line_ohm = v[0];
      return;
  }
}

void ShowTitle(Machine& machine) {
  PrintAt(machine, kTitleRow, kColumn, "BANDOPT   the best sloping V for your bands and yard, by exhaustive search");
}

void ShowGridNote(Machine& machine) {
  PrintAt(machine, kGridNoteRow, kColumn,
          "Grid: apex low,high,step (deg), leg step, height step (m); Enter: " + DefaultGridLine());
}

// The dialogue's screen with `answers` and the prompt of the next line.
void DrawDialogue(Machine& machine, const DialogueAnswers& answers) {
  machine.screen.Clear();
  ShowTitle(machine);
  PrintAt(machine, kBandsHeadingRow, kColumn, "Bands (MHz), one per line as low,high; an empty line ends the list.");
  size_t bands = 0;
  for (size_t i = 0; i < answers.size(); ++i) {
    const std::optional<StepAt> at = StepOfLine(answers, i);
    // A line past the last prompt has no row of its own, so drawing stops there.
    if (!at) break;
    const Prompt prompt = PromptOf(*at);
    PrintAt(machine, prompt.row, prompt.column, prompt.text + "? " + answers[i]);
    // The empty line that ends the list takes a band prompt as well, so only lines with text count
    // towards the notice that the bands are full.
    if (at->step == DialogueStep::kBand && !Blank(answers[i])) ++bands;
    if (at->step == DialogueStep::kGrid) ShowGridNote(machine);
  }
  if (bands == kMaxBands) PrintAt(machine, kBandsFullRow, kColumn, std::to_string(kMaxBands) + " bands: the most");
  const std::optional<StepAt> next = StepOfLine(answers, answers.size());
  // The loop draws the note when the grid is already answered; this covers the moment when the
  // grid is the next prompt, for instance after stepping back to it from the feed line.
  if (next && next->step == DialogueStep::kGrid) ShowGridNote(machine);
}

}  // namespace

std::optional<StepAt> StepOfLine(const DialogueAnswers& answers, size_t index) {
  size_t i = 0;
  // Walks the bands, since their number decides where the fixed steps begin. With the lines
  // "7.0,7.3", "" and a third, index 0 is band 1, index 1 is band 2 (the empty line answers it)
  // and index 2 is the take-off. Six bands use up the loop, so no empty line is expected after
  // them.
  for (size_t bands = 0; bands < kMaxBands; ++bands) {
    if (i == index) return StepAt{DialogueStep::kBand, bands + 1};
    // While the bands are still open, a prompt beyond the next one cannot be known: the next line
    // may be a band or the end of the list. The line just after the answers was already handled by
    // the test above.
    if (i >= answers.size()) return std::nullopt;
    // A blank first line does not end the bands. It stays the answer to band 1, where StepFault
    // refuses it.
    const bool ends = Blank(answers[i]) && bands > 0;
    ++i;
    if (ends) break;
  }
  if (index < i || index - i >= kFixedStepCount) return std::nullopt;
  return StepAt{kFixedSteps[index - i], 0};
}

std::string PromptText(const StepAt& at) { return PromptOf(at).text; }

AnswersRead ReadAnswers(const DialogueAnswers& answers, size_t count) {
  AnswersRead read;
  // Each line is checked against the problem built from the lines before it, and applied only when
  // accepted. On a refusal the problem holds the earlier answers, and `answered` is both their
  // number and the index of the refused line.
  for (size_t i = 0; i < count && i < answers.size(); ++i) {
    const std::optional<StepAt> at = StepOfLine(answers, i);
    // One band, its empty line and six fixed answers make 8 lines; a ninth lands here, and
    // `complete`, set by the eighth, is taken back.
    if (!at) {
      read.complete = false;
      read.refused = "no prompt is left for this line";
      return read;
    }
    const CheckedAnswer checked =
        CheckPromptLine(PromptOf(*at), answers[i], [&](const PromptAnswer& a) { return StepFault(*at, a, read.problem); });
    if (checked.refused) {
      read.complete = false;
      read.refused = *checked.refused;
      return read;
    }
    Apply(*at, checked.answer, read.problem);
    read.answered = i + 1;
    // Set anew for each line, so it is true only when the feed line was the last one accepted.
    read.complete = at->step == DialogueStep::kFeedLine;
  }
  return read;
}

// When the step cannot be placed yet, the result is the first index with no known prompt. With no
// answers at all, asking for the take-off gives 1, because band 1 is the only prompt known.
size_t FirstLineOf(const DialogueAnswers& answers, DialogueStep step) {
  for (size_t i = 0;; ++i) {
    const std::optional<StepAt> at = StepOfLine(answers, i);
    if (!at || at->step == step) return i;
  }
}

BandProblem AskRemainingPrompts(Machine& machine, DialogueAnswers& answers, std::string_view reason) {
  DrawDialogue(machine, answers);
  if (!reason.empty()) ShowEntryReason(machine, reason);
  std::string initial;
  for (;;) {
    // Read again from the start on each pass, so that an answer taken back by Esc leaves no trace
    // in the problem. The lines passed in must all be acceptable, since reading stops at a refused
    // one while the prompt below is chosen by the number of lines.
    const AnswersRead read = ReadAnswers(answers, answers.size());
    if (read.complete) return read.problem;
    const std::optional<StepAt> at = StepOfLine(answers, answers.size());
    Prompt prompt = PromptOf(*at);
    prompt.initial = initial;
    // Going back is offered only when there is an answer to go back to; the code after a missing
    // answer takes answers.back() and relies on this.
    prompt.back_on_escape = !answers.empty();
    const std::optional<PromptAnswer> answer = AskOrGoBack(
        machine, prompt, [&](const PromptAnswer& a) { return StepFault(*at, a, read.problem); },
        [&] { DrawDialogue(machine, answers); });
    if (!answer) {
      // Back one prompt: its answer is the entry to edit.
      initial = answers.back();
      answers.pop_back();
      DrawDialogue(machine, answers);
      continue;
    }
    // The old text belongs to the prompt that was stepped back to, so it must not appear as the
    // entry of the next one.
    initial.clear();
    answers.push_back(answer->line);
    if (at->step == DialogueStep::kBand && at->band_number == kMaxBands) {
      PrintAt(machine, kBandsFullRow, kColumn, std::to_string(kMaxBands) + " bands: the most");
    }
    // The screen is not redrawn between accepted answers, so the note has to be added here, just
    // before the grid is asked.
    if (at->step == DialogueStep::kYard) ShowGridNote(machine);
  }
}

BandProblem AskBandProblem(Machine& machine) {
  DialogueAnswers answers;
  return AskRemainingPrompts(machine, answers);
}

DialogueAnswers ChangeAnswer(const DialogueAnswers& answers, size_t index, const std::string& line) {
  std::vector<std::string> bands;
  size_t i = 0;
  // Splits off the bands by the same rule as StepOfLine: up to six lines, or until a blank one
  // that is not the first.
  while (i < answers.size() && bands.size() < kMaxBands && !(Blank(answers[i]) && !bands.empty())) {
    bands.push_back(answers[i++]);
  }
  const bool ended = i < answers.size() && bands.size() < kMaxBands;
  // Where the fixed answers start in the old list. The empty line is stepped over here and put
  // back below if it is still needed.
  const size_t fixed_from = i + (ended ? 1 : 0);
  if (index < bands.size()) {
    if (Blank(line) && index > 0) {
      // Emptying band 2 of 4 keeps band 1 alone, just as an empty line typed there would have
      // ended the list.
      bands.resize(index);
    } else {
      bands[index] = line;
    }
  } else if (index == bands.size() && ended) {
    if (!Blank(line)) bands.push_back(line);
  }
  DialogueAnswers changed = bands;
  // With fewer than six bands the empty line must follow, or the take-off answer would be read as
  // a band. Filling the sixth band must leave it out for the opposite reason: it would be read as
  // the take-off.
  if (bands.size() < kMaxBands) changed.emplace_back();
  for (size_t k = fixed_from; k < answers.size(); ++k) {
    // Both `index` and `k` count in the old list, so the match holds even when the bands have
    // grown or shrunk.
    changed.push_back(index == k ? line : answers[k]);
  }
  return changed;
}

namespace {

std::string AnswerRow(const DialogueAnswers& answers, size_t index) {
  const std::optional<StepAt> at = StepOfLine(answers, index);
  std::string row = (index + 1 < 10 ? " " : "") + std::to_string(index + 1) + "  " + (at ? PromptText(*at) : "") +
                    "? " + answers[index];
  // A blank answer would look like a missing one, so the row says what it stands for. The note is
  // added to the display only and not to the stored line.
  if (Blank(answers[index]) && at) {
    if (at->step == DialogueStep::kBand) row += "(empty: no more bands)";
    if (at->step == DialogueStep::kGrid) row += "(empty: " + DefaultGridLine() + ")";
    if (at->step == DialogueStep::kFeedLine) row += "(empty: " + EntryNumber(kDefaultFeedLineOhm) + ")";
  }
  // A long typed line is shown whole when its prompt is asked again.
  if (row.size() > kListWidth) row = row.substr(0, kListWidth - 3) + "...";
  return row;
}

void DrawAnswerList(Machine& machine, const DialogueAnswers& answers) {
  machine.screen.Clear();
  PrintAt(machine, kTitleRow, 1, "BANDOPT   your answers, as typed (SV_BEST.PRB)");
  // Six bands, or five and the empty line, with six fixed answers make at most 12 rows, 3 to 14,
  // clear of the list's prompt on row 17.
  for (size_t i = 0; i < answers.size(); ++i) PrintAt(machine, kListRow + static_cast<int>(i), 1, AnswerRow(answers, i));
}

// Answer `index` asked again below the list, its old line as the entry.
// False when Esc on the empty entry keeps the old answer.
bool AskAnswerAgain(Machine& machine, DialogueAnswers& answers, size_t index) {
  const std::optional<StepAt> at = StepOfLine(answers, index);
  // Only the lines before this one are read, so the new answer is judged by what precedes it.
  // Whether later answers still fit is left to ChangeAnswers, which reads them all on Enter.
  const AnswersRead before = ReadAnswers(answers, index);
  Prompt prompt = PromptOf(*at);
  prompt.row = kChangeRow;
  prompt.column = 1;
  prompt.initial = answers[index];
  prompt.back_on_escape = true;
  const std::optional<PromptAnswer> answer = AskOrGoBack(
      machine, prompt, [&](const PromptAnswer& a) { return StepFault(*at, a, before.problem); },
      [&] { DrawAnswerList(machine, answers); });
  if (!answer) return false;
  // Goes through ChangeAnswer and not a plain assignment, because a changed band can alter the
  // number of lines.
  answers = ChangeAnswer(answers, index, answer->line);
  return true;
}

}  // namespace

bool ChangeAnswers(Machine& machine, DialogueAnswers& answers) {
  for (;;) {
    DrawAnswerList(machine, answers);
    Prompt list(kListPromptRow, 1, "Answer to change (1-" + std::to_string(answers.size()) + "; Enter: search again)", 1);
    list.back_on_escape = true;
    list.empty_checked = true;
    list.all_values = true;
    const std::optional<PromptAnswer> choice = AskOrGoBack(
        machine, list,
        [&](const PromptAnswer& a) -> Fault {
          if (a.empty) return std::nullopt;
          const long double n = a.values[0];
          // The number becomes a size_t index below, so fractions, zero and anything above the
          // list's length must be refused here.
          if (n >= 1 && n <= static_cast<long double>(answers.size()) && WholeNumber(n)) return std::nullopt;
          return "answer " + EntryNumber(n) + ": a number from 1 to " + std::to_string(answers.size());
        },
        [&] { DrawAnswerList(machine, answers); });
    // Leaving with Esc does not undo changes already made: they were written to the caller's
    // answers one by one.
    if (!choice) return false;
    if (!choice->empty) {
      AskAnswerAgain(machine, answers, static_cast<size_t>(choice->values[0]) - 1);
      continue;
    }
    // The answers together: one that an earlier change made wrong (a leg
    // too long for a new band, a grid too large for new heights) is asked
    // again with its reason.
    const AnswersRead read = ReadAnswers(answers, answers.size());
    if (read.complete) return true;
    DrawAnswerList(machine, answers);
    Beep(machine);
    ShowEntryReason(machine, "answer " + std::to_string(read.answered + 1) + ": " +
                                 read.refused.value_or("no answer"));
    // The outcome is not needed: if Esc keeps the refused answer, the list comes back and the next
    // Enter refuses it again. The loop returns true only once the whole list is accepted.
    AskAnswerAgain(machine, answers, read.answered);
  }
}

std::string AnswersFileText(const DialogueAnswers& answers) {
  std::string text;
  // The last line gets its end too, which is what preserves an empty final answer, such as the
  // default feed line.
  for (const std::string& line : answers) text += line + "\r\n";
  return text;
}

DialogueAnswers AnswerLinesOf(std::string_view text) {
  DialogueAnswers lines;
  size_t start = 0;
  // "7.0,7.3" CR LF CR LF gives two lines, the second empty: `start` goes from 0 to 9 to 11, the
  // text's length, and the loop stops. A line end at the close of the text therefore adds no extra
  // empty line.
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.emplace_back(line);
    start = end + 1;
  }
  return lines;
}

std::optional<std::string> AnswersFileFault(const DialogueAnswers& lines) {
  const AnswersRead read = ReadAnswers(lines, lines.size());
  // A refusal is reported before an early end, as reading stopped at that line and those after it
  // were not looked at.
  if (read.refused) return "line " + std::to_string(read.answered + 1) + ": " + *read.refused;
  if (!read.complete) {
    const std::optional<StepAt> at = StepOfLine(lines, lines.size());
    return "line " + std::to_string(lines.size() + 1) + ": the file ends before the prompt \"" +
           (at ? PromptText(*at) : std::string()) + "\"";
  }
  return std::nullopt;
}

}  // namespace sv
