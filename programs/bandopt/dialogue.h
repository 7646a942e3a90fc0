#pragma once
// bandopt's dialogue: seven steps, one typed line each (the bands one line
// per band), in an order a script can follow, on rows 1 to 16, asked
// through the prompt loop (console/prompt_loop.h). A rejected entry beeps,
// draws the dialogue again and shows, on the reason row, why: a typing slip
// (FindTypingSlip), fewer values than asked, or the entry and its limits.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/machine.h"
#include "bandproblem/band_problem.h"

namespace sv {

// The checks of each step on the values typed (as the line reader read
// them): the line to show when they are refused, or nothing. `bands` are the
// bands accepted before this one.
std::optional<std::string> BandFault(const std::vector<long double>& v, size_t band_number);
std::optional<std::string> TakeoffFault(const std::vector<long double>& v);
std::optional<std::string> GroundFault(const std::vector<long double>& v);
std::optional<std::string> HeightsFault(const std::vector<long double>& v);
// The longest leg's phase must be one the model computes at the highest
// frequency of `problem`'s bands.
std::optional<std::string> YardFault(const std::vector<long double>& v, const BandProblem& problem);
// Also the size of the grid (at most kMaxGridDesigns designs, at most
// kMaxHeightsPerRange heights per height range), with the ranges of `problem`.
std::optional<std::string> GridFault(const std::vector<long double>& v, const BandProblem& problem);
std::optional<std::string> FeedLineFault(const std::vector<long double>& v);

// The grid's line when it is left empty: DesignGrid's defaults,
// "10,120,1,1,1".
std::string DefaultGridLine();

// The lines that answer the dialogue's prompts, in order, exactly as typed:
// one per band, the empty line that ends the bands (none after the sixth),
// then the take-off angles, the ground, the heights, the yard, the grid and
// the feed line (an empty line for a default). SV_BEST.PRB holds them.
using DialogueAnswers = std::vector<std::string>;

inline constexpr std::string_view kAnswersFileName = "SV_BEST.PRB";

enum class DialogueStep { kBand, kTakeoff, kGround, kHeights, kYard, kGrid, kFeedLine };
struct StepAt {
  DialogueStep step;
  size_t band_number;  // from 1, for kBand
};

// The prompt that line `index` of `answers` answers, given the lines before
// it; nothing past the last prompt.
std::optional<StepAt> StepOfLine(const DialogueAnswers& answers, size_t index);
// The words of its prompt ("Heights (m) feed low,high and termination
// low,high").
std::string PromptText(const StepAt& at);

// The first `count` lines of `answers` read as the dialogue reads them:
// the problem so far, how many lines were accepted, why the next was not,
// and whether the feed line, the last prompt, was answered.
struct AnswersRead {
  BandProblem problem;
  size_t answered = 0;
  std::optional<std::string> refused;
  bool complete = false;
};
AnswersRead ReadAnswers(const DialogueAnswers& answers, size_t count);

// The index of the line that answers `step` (the first band's for kBand).
size_t FirstLineOf(const DialogueAnswers& answers, DialogueStep step);

// The dialogue on a cleared screen from the prompt after `answers`, each
// accepted line added to them, until the feed line is answered. Esc on an
// empty entry goes back one prompt, its answer the entry to edit. After
// the sixth band "6 bands: the most" stands under the bands.
// `reason`, when given, stands on the reason row under the first prompt.
BandProblem AskRemainingPrompts(Machine& machine, DialogueAnswers& answers, std::string_view reason = {});
// The whole dialogue.
BandProblem AskBandProblem(Machine& machine);

// `answers` with line `index` changed to `line`: a band made empty ends the
// bands there (the later ones go), the empty line after the bands made a
// band adds it (and an empty line after it, below six bands).
DialogueAnswers ChangeAnswer(const DialogueAnswers& answers, size_t index, const std::string& line);

// Key E: the answers listed, numbered; a number asks that prompt again
// with its old line as the entry (Enter keeps it, Esc on the empty entry
// too). True when Enter on the list asks for the search again (every
// answer accepted together); false for Esc on the list's empty entry.
bool ChangeAnswers(Machine& machine, DialogueAnswers& answers);

// SV_BEST.PRB's text: each line and CR LF.
std::string AnswersFileText(const DialogueAnswers& answers);
// The lines of a file of answers (LF or CR LF; a last line may lack its end).
DialogueAnswers AnswerLinesOf(std::string_view text);
// Why the lines do not answer the dialogue exactly ("line 6: feed heights
// must be above 0", "line 9: the file ends before the prompt "Grid"", a
// line after the last prompt), or nothing.
std::optional<std::string> AnswersFileFault(const DialogueAnswers& lines);

}  // namespace sv
