/*
 * Asks for the search's limits, solves a selection of near-best designs with NEC-2, then shows and
 * files the judged answer. RunMatchSearchWith drives it: the MatchAsked from the prompts sets the
 * plateau search, the chosen designs are paired with the terminations, and the run is judged into
 * one MatchAnswer. The title, table, notes and file writer read that answer, while AnswerScreen
 * adds the band, chart and message that the keys change. The files are written before the keys are
 * read, because the chart keys open them by name.
 */
#include "programs/bandopt/match_search.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>

#include "bandcheck/plateau_choice.h"
#include "console/entry_reason.h"
#include "console/fatal_error.h"
#include "console/line_input.h"
#include "console/prompt_loop.h"
#include "console/number_text.h"
#include "console/text_screen.h"
#include "graphics/screen_modes.h"
#include "nec/nec_batch.h"
#include "programs/bandopt/bandopt_flow.h"
#include "programs/bandopt/chart_config.h"
#include "programs/bandopt/nec_check.h"
#include "programs/bandopt/next_band_key.h"
#include "programs/bandopt/typed_ahead.h"
#include "search/grid.h"
#include "search/plateau_search.h"
#include "xyplot/xy_plot.h"

namespace sv {
namespace {

constexpr int kColumn = 3;
constexpr int kTitleRow = 2;
// The prompts start at the first column, two rows apart: the longest with its
// "? " fills a row, and the answer typed after it goes onto the row below.
constexpr int kPromptColumn = 1;
constexpr int kFirstPromptRow = 4;
constexpr int kPromptRowStep = 2;
// Clear of the prompts: they stand on rows 4, 6 and 8, and a long answer to the last may run onto
// row 9. Later messages are placed relative to this row.
constexpr int kProgressRow = 11;
constexpr int kTableRow = 3;
constexpr int kKeysRow = 22;
constexpr size_t kTableRows = 12;
// Rows longer than this are cut by Fit; MatchTitle also uses it to choose its wording.
constexpr size_t kMaxRow = 79;
// The least wait, in ticks, before the progress line is painted again while the count of finished
// decks stands still.
constexpr uint64_t kProgressTicks = 4;

constexpr std::string_view kTitle = "NEC-2 match search over the gain plateau";
constexpr std::string_view kMarginPrompt =
    "Designs within how many dB of the best, at most how many solved (Enter: 0.5,40)";
constexpr std::string_view kLayoutPrompt = "Resistors at the legs' ends or at the ground, E or G (Enter: E)";

// Cuts a long row to exactly `width`, dots included: 85 characters become 76 and "...". The width
// must be at least 3, or the unsigned subtraction wraps. FitFromColumn passes 77, so that a row
// begun in column 3 ends in column 79.
std::string Fit(std::string row, size_t width = kMaxRow) {
  if (row.size() > width) row = row.substr(0, width - 3) + "...";
  return row;
}
// A row printed from kColumn on.
std::string FitFromColumn(std::string row) { return Fit(std::move(row), kMaxRow - (kColumn - 1)); }

std::string Masked(std::string_view mask, long double value) { return FormatMasked(mask, {value}); }
std::string Trimmed(std::string_view mask, long double value) {
  const std::string text = Masked(mask, value);
  // A text without a non-blank character makes find_first_not_of return npos; the min turns that
  // into the text's length, so substr gives an empty string instead of throwing.
  return text.substr(std::min(text.size(), text.find_first_not_of(' ')));
}


using Refusal = std::optional<std::string>;

// Reads v[0] and v[1] unchecked, so it belongs to a prompt of two values. The flag in a RangeEnd
// says whether the end itself is accepted: a margin of 0 is refused, one of kMaxPlateauDb is not.
Refusal MarginRefusal(const PromptAnswer& answer) {
  const std::vector<long double>& v = answer.values;
  if (Refusal why = OutOfRangeReason("margin", v[0], RangeEnd{0, false}, RangeEnd{kMaxPlateauDb, true})) return why;
  if (Refusal why = OutOfRangeReason("designs solved", v[1], RangeEnd{1, true},
                                     RangeEnd{static_cast<long double>(kMaxMatchDesigns), true})) {
    return why;
  }
  // Without this, 2.5 would pass the range check and be cut to 2 without a word when AskMatch
  // converts it to size_t.
  if (v[1] != std::floor(v[1])) return "designs solved " + EntryNumber(v[1]) + ": must be a whole number";
  return std::nullopt;
}

// The layout typed, "E" for an empty line.
std::string LayoutTyped(const PromptAnswer& answer) { return answer.empty ? "E" : ParseText(answer.line); }

// Compares the whole text, so "GROUND" is refused as well as "X". AskMatch relies on this when it
// looks at the first letter alone.
Refusal LayoutRefusal(const PromptAnswer& answer) {
  const std::string text = LayoutTyped(answer);
  if (text == "E" || text == "e" || text == "G" || text == "g") return std::nullopt;
  return "\"" + text + "\": E (the legs' ends) or G (the ground)";
}

// The three prompts; nothing when Esc came on an empty entry.
std::optional<MatchAsked> AskMatch(Machine& machine) {
  MatchAsked asked;
  std::vector<std::string> answered;
  // Repaints the title and the prompts already answered, for AskOrGoBack to call. It holds
  // `answered` by reference, so each later prompt's redraw includes the answers echoed before it.
  auto redraw = [&] {
    PrintAt(machine, kTitleRow, kColumn, kTitle);
    for (size_t k = 0; k < answered.size(); ++k) {
      PrintAt(machine, kFirstPromptRow + kPromptRowStep * static_cast<int>(k), kPromptColumn, answered[k]);
    }
  };
  auto echo = [&](std::string_view prompt, const PromptAnswer& answer) {
    answered.push_back(std::string(prompt) + "? " + answer.line);
  };

  Prompt margin{kFirstPromptRow, kPromptColumn, std::string(kMarginPrompt), 2};
  // Stands in for an empty line, so margin_answer has both values when they are read below.
  margin.empty_line = "0.5,40";
  margin.back_on_escape = true;
  const std::optional<PromptAnswer> margin_answer = AskOrGoBack(machine, margin, MarginRefusal, redraw);
  if (!margin_answer) return std::nullopt;
  asked.within_db = static_cast<double>(margin_answer->values[0]);
  asked.design_count = static_cast<size_t>(margin_answer->values[1]);
  echo(kMarginPrompt, *margin_answer);

  // An empty line: the one termination of the N check's default.
  const std::string termination_default = EntryNumber(kDefaultTerminationOhm);
  const std::string termination_prompt = "Terminations (ohms) low,high,step (Enter: " + termination_default + ")";
  Prompt terminations{kFirstPromptRow + kPromptRowStep, kPromptColumn, termination_prompt, 3};
  terminations.empty_line = termination_default;
  terminations.back_on_escape = true;
  const std::optional<PromptAnswer> termination_answer = AskOrGoBack(
      machine, terminations,
      [&](const PromptAnswer& answer) {
        // Run here for its refusal alone; the accepted line is read again below for its values.
        // Both calls must put the same default in place of an empty line, or the line checked
        // would not be the line used.
        return ReadTerminations(answer.empty ? termination_default : answer.line).refused;
      },
      redraw);
  if (!termination_answer) return std::nullopt;
  asked.terminations_ohm =
      ReadTerminations(termination_answer->empty ? termination_default : termination_answer->line).ohms;
  echo(termination_prompt, *termination_answer);

  // Asks for no numbers: text_answer hands the line over as typed, for LayoutTyped to read.
  Prompt layout{kFirstPromptRow + 2 * kPromptRowStep, kPromptColumn, std::string(kLayoutPrompt), 0};
  layout.text_answer = true;
  layout.back_on_escape = true;
  const std::optional<PromptAnswer> layout_answer = AskOrGoBack(machine, layout, LayoutRefusal, redraw);
  if (!layout_answer) return std::nullopt;
  // LayoutRefusal has let through one of E, e, G and g, so the text has a first character and
  // anything but G means the legs' ends.
  asked.layout = std::toupper(static_cast<unsigned char>(LayoutTyped(*layout_answer)[0])) == 'G'
                     ? LoadLayout::kGround
                     : LoadLayout::kLegEnd;
  return asked;
}

// How far each axis of the grid reaches, for ChoosePlateauDesigns to set distances against. The
// reach is taken from the first and last values the grid really makes, not from the limits entered
// for it.
DesignSpans SpansOf(const DesignGrid& grid) {
  const std::vector<long double> legs = LegValues(grid.leg_step_m, grid.longest_leg_m);
  const std::vector<long double> feeds = AxisValues(grid.feed_low_m, grid.feed_high_m, grid.height_step_m);
  const std::vector<long double> terms = AxisValues(grid.term_low_m, grid.term_high_m, grid.height_step_m);
  auto span = [](const std::vector<long double>& values) {
    // An axis without values has reach 0; front() and back() may not be called on an empty vector.
    return values.empty() ? 0.0 : static_cast<double>(values.back() - values.front());
  };
  const std::vector<long double> apexes = AxisValues(grid.apex_low_deg, grid.apex_high_deg, grid.apex_step_deg);
  // Filled by position: apex, leg, feed height, termination height. A change to the order of
  // DesignSpans must be made here too.
  return DesignSpans{span(apexes), span(legs), span(feeds), span(terms)};
}

std::string SecondsLeftText(double seconds) {
  return "about " + ProgressSecondsText(static_cast<long double>(seconds)) + " s left";
}

// The chart the answer screen shows or hands over, and its band.
enum class MatchChart { kFront, kGain, kSwr };

// Holds the problem and the answer by reference, so both must outlive it; in RunMatchSearchWith
// they do. `band` counts from 0, and `last` is the chart that G hands over.
struct AnswerScreen {
  const BandProblem& problem;
  const MatchAnswer& answer;
  size_t band = 0;
  MatchChart last = MatchChart::kFront;
  // What G said when grafix7 was not run or ended otherwise, shown once.
  std::string message;
};

std::string ChartFile(const AnswerScreen& screen, MatchChart chart) {
  // The screen counts bands from 0, the file names from 1. The front's chart covers the whole
  // answer and takes no band.
  const int band = static_cast<int>(screen.band) + 1;
  switch (chart) {
    case MatchChart::kFront: return std::string(kMatchChartFileName);
    case MatchChart::kGain: return MatchBandChartFileName(band, NecChart::kWantedGain);
    case MatchChart::kSwr: return MatchBandChartFileName(band, NecChart::kSwr);
  }
  return "";
}

// Declared ahead because ShowAnswer prints the key lines from this table, which is defined after
// it.
const KeyTable<AnswerScreen>& AnswerKeys();

}  // namespace

// Within 79 columns for every count the search allows (up to 999 solved of
// a plateau of the whole grid): "designs" is left out where it would not fit.
std::string MatchTitle(const MatchAnswer& answer) {
  for (const char* designs : {" designs", ""}) {
    std::string title = "NEC-2 match: " + std::to_string(answer.chosen.size()) + " of " +
                        std::to_string(answer.plateau_size) + designs + " within " + EntryNumber(answer.within_db) +
                        " dB, loads " + (answer.layout == LoadLayout::kGround ? "at the ground (G)" : "at the legs' ends (E)");
    if (title.size() <= kMaxRow) return title;
  }
  // The last resort when neither wording fits: the margin and the layout are dropped, and the
  // counts stay.
  return Fit("NEC-2 match: " + std::to_string(answer.chosen.size()) + " of " + std::to_string(answer.plateau_size));
}

namespace {

void ShowAnswer(Machine& machine, const AnswerScreen& screen) {
  // Set at each painting, since a chart plotted by a key may have left the screen in a graphics
  // mode.
  SelectScreenMode(machine, kTextMode);
  machine.screen.SetColours(kBrightWhite, kBlue);
  machine.screen.Clear();
  const MatchAnswer& answer = screen.answer;
  PrintAt(machine, 1, 1,
          Fit(MatchTitle(answer)));
  PrintAt(machine, 2, 1, "The front: no other solved design has a higher NEC-2 merit and a lower SWR.");
  int row = kTableRow;
  for (const std::string& text : MatchTableRows(answer, kTableRows)) PrintAt(machine, row++, 1, text);
  row = std::max(row + 1, 17);
  for (const std::string& text : MatchNoteRows(screen.problem, answer)) PrintAt(machine, row++, 1, text);
  if (!screen.message.empty()) PrintAt(machine, 21, 1, Fit(screen.message));
  const KeyTable<AnswerScreen>& keys = AnswerKeys();
  // The number after an entry's texts in AnswerKeys picks its line: entries with 0 stand on this
  // one, those with 1 on the next.
  PrintAt(machine, kKeysRow, 1, Fit(KeyLine(keys, screen, 0, "  ")));
  PrintAt(machine, kKeysRow + 1, 1, Fit(KeyLine(keys, screen, 1, "   ")));
}

// Builds the entry of a key that plots one chart. `label` is captured as a bare pointer into a
// table that lives until the program ends, so pass string literals.
ScreenKey<AnswerScreen> ChartKey(const char* key, const char* label, MatchChart chart) {
  return {key, key, "", 0, [label](const AnswerScreen&) { return std::string(label); }, nullptr,
          [chart](Machine& machine, AnswerScreen& screen, char) {
            const std::string name = ChartFile(screen, chart);
            // A chart may not have been written, as when no two solves differ in merit. The key
            // then beeps and `last` keeps its value.
            if (!machine.files.Exists(name)) return KeyDone::kBeep;
            PlotXyFile(machine, name);
            screen.last = chart;
            return KeyDone::kShowAgain;
          }};
}

// Built once, at the first call. The entry with empty key texts has no handler: it puts the band's
// number into the key line, ahead of W and S, which depend on it.
const KeyTable<AnswerScreen>& AnswerKeys() {
  static const KeyTable<AnswerScreen> keys = {
      ChartKey("C", "C: SWR against merit", MatchChart::kFront),
      {"", "", "", 0,
       [](const AnswerScreen& screen) { return "Band " + std::to_string(screen.band + 1) + " of the recommended:"; },
       nullptr, nullptr},
      ChartKey("W", "W: gain", MatchChart::kGain),
      ChartKey("S", "S: SWR", MatchChart::kSwr),
      {"G", "G", "", 1, [](const AnswerScreen&) { return std::string("G: grafix7 and back"); }, nullptr,
       [](Machine& machine, AnswerScreen& screen, char) {
         const std::string name = ChartFile(screen, screen.last);
         if (!machine.files.Exists(name)) return KeyDone::kBeep;
         // Kept on the screen state because kShowAgain repaints everything; the repaint in
         // RunMatchSearchWith prints the message, then clears it.
         screen.message = RunGrafix7With(machine, name);
         return KeyDone::kShowAgain;
       }},
      NextBandKey<AnswerScreen>("", 1, "B: next band", &AnswerScreen::band),
      {std::string(1, kEscapeKey) + "Q", "Esc, Q", "", 1,
       [](const AnswerScreen&) { return std::string("Esc, Q: back to the table"); }, nullptr,
       [](Machine&, AnswerScreen&, char) { return KeyDone::kLeave; }},
  };
  return keys;
}

// Prints the lines on rows one below the other and waits for a key. Present comes first, so that
// the text is visible while the wait blocks.
void Message(Machine& machine, int row, const std::vector<std::string>& lines) {
  for (const std::string& line : lines) PrintAt(machine, row++, kColumn, FitFromColumn(line));
  machine.display.Present();
  WaitAndReadKey(machine);
}

}  // namespace

// Turns a line into resistances or into one reason for refusal. The checks run from the form of
// the line to its values, then to their number, and each returns at the first fault found, so
// `ohms` is filled only when `refused` is empty.
TerminationsTyped ReadTerminations(std::string_view line) {
  TerminationsTyped typed;
  if (Refusal slip = FindTypingSlip(line, 3)) {
    typed.refused = slip;
    return typed;
  }
  // The fields by their place: the last one typed says how many were meant.
  const size_t fields = TypedValueCount(line);
  const std::vector<long double> v = ParseNumbers(line, 3);
  const RangeEnd above_zero{0, false}, lowest{kLowestTerminationOhm, true}, highest{kHighestTerminationOhm, true};
  // Checked before the fields are counted, since v[0] is the single value in one form and the low
  // end in the other.
  if (Refusal why = OutOfRangeReason("termination", v[0], lowest, highest)) {
    typed.refused = why;
    return typed;
  }
  if (fields <= 1) {
    typed.ohms = {static_cast<double>(v[0])};
    return typed;
  }
  // Two values are ambiguous without a step: "400,800" is refused with "2 typed".
  if (fields != 3) {
    typed.refused = "one resistance, or three values (low,high,step): " + std::to_string(fields) + " typed";
    return typed;
  }
  // The high end may equal the low end but not lie below it.
  if (Refusal why = OutOfRangeReason("high end", v[1], RangeEnd{v[0], true}, highest)) {
    typed.refused = why;
    return typed;
  }
  // Must come before the count: a step of 0 or less would never lead from the low end to the high
  // one.
  if (Refusal why = OutOfRangeReason("step", v[2], above_zero, highest)) {
    typed.refused = why;
    return typed;
  }
  // Counted before they are made: a tiny step is refused, not allocated.
  const double count = AxisCount(v[0], v[1], v[2]);
  // "400,800,50" asks for more than six values and is refused here. Each value multiplies the
  // solves, since every chosen design is solved with it on each band.
  if (count > kMaxMatchTerminations) {
    typed.refused = EntryNumber(count) + " terminations from " + EntryNumber(v[0]) + " to " + EntryNumber(v[1]) +
                    " by " + EntryNumber(v[2]) + ": at most " + std::to_string(kMaxMatchTerminations);
    return typed;
  }
  const std::vector<long double> values = AxisValues(v[0], v[1], v[2]);
  for (long double ohm : values) typed.ohms.push_back(static_cast<double>(ohm));
  return typed;
}

// Builds text alone and prints nothing. `max_rows` counts the front's rows without the two
// headings, and must be at least 1 for the recommended design to have a row to take.
std::vector<std::string> MatchTableRows(const MatchAnswer& answer, size_t max_rows) {
  // Each heading ends where its field does.
  constexpr size_t kWidths[] = {1, 6, 7, 6, 6, 6, 7, 7, 7, 7, 6, 5, 6};
  // Sets each label flush right in its field. The widths must agree with the masks of the rows
  // below: the balun's six are four of mask and two of ":1", and the whole row comes to 77. A
  // label wider than its field would wrap the unsigned subtraction.
  auto heading = [&](std::initializer_list<std::string_view> labels) {
    std::string row;
    size_t k = 0;
    for (std::string_view label : labels) row += std::string(kWidths[k++] - label.size(), ' ') + std::string(label);
    return row;
  };
  std::vector<std::string> rows{
      heading({"", "Apex", "Leg", "Feed", "Ends", "Loads", "Merit", "(dBi)", "Worst", "SWR", "Balun", "F/B", "Loss"}),
      heading({"", "deg", "m", "m", "m", "ohm", "Model", "NEC-2", "line", "50 ohm", "ratio", "dB", "%"}),
  };
  // Holds places in answer.solved rather than copies, so that they can be compared with
  // `recommended`, which is such a place too.
  std::vector<size_t> front;
  for (size_t k = 0; k < answer.solved.size(); ++k) {
    if (answer.solved[k].on_front) front.push_back(k);
  }
  // Stable, so that solves with equal worst SWR stay in case order.
  std::stable_sort(front.begin(), front.end(), [&](size_t a, size_t b) {
    return answer.solved[a].summary.worst_swr < answer.solved[b].summary.worst_swr;
  });
  if (front.size() > max_rows) {
    const auto shown_end = front.begin() + static_cast<std::ptrdiff_t>(max_rows);
    // Looked for among the rows that will be kept, before the resize drops the others.
    const bool shown = answer.recommended && std::find(front.begin(), shown_end, *answer.recommended) != shown_end;
    front.resize(max_rows);
    // With 15 on the front, room for 12 and the recommended one 14th, rows 1 to 11 stay and it
    // takes the 12th. The order by SWR still holds, as it came from behind them.
    if (answer.recommended && !shown) front.back() = *answer.recommended;
  }
  for (size_t k : front) {
    const MatchSolved& s = answer.solved[k];
    const Design& d = answer.chosen.at(s.design).design;
    const MatchSummary& m = s.summary;
    // An empty `recommended` equals no k, so without a recommendation no row gets the mark. The
    // model's merit comes from `chosen`, NEC-2's from the summary. A design without a loss figure
    // shows a dash in a field of the same six characters.
    rows.push_back(Fit(std::string(answer.recommended == k ? ">" : " ") + Masked("####.#", d.apex_deg) +
                       Masked(" ####.#", d.leg_m) + Masked(" ###.#", d.feed_height_m) + Masked(" ###.#", d.term_height_m) +
                       Masked(" #####", s.termination_ohm) + Masked(" ###.##", answer.chosen.at(s.design).merit_dbi) +
                       Masked(" ###.##", m.nec_merit_dbi) + Masked(" ###.##", m.worst_swr) +
                       Masked(" ###.##", m.balun.worst_swr_50) + Masked("  ##", m.balun.ratio) + ":1" +
                       Masked(" ##.#", m.worst_front_to_back_db) +
                       (m.termination_loss_percent ? Masked(" ###.#", *m.termination_loss_percent) : "     -")));
  }
  return rows;
}

// The rows under the table; their number depends on what there is to say about the recommendation.
std::vector<std::string> MatchNoteRows(const BandProblem& problem, const MatchAnswer& answer) {
  std::vector<std::string> rows;
  size_t on_front = 0;
  for (const MatchSolved& s : answer.solved) on_front += s.on_front ? 1 : 0;
  // `solved` holds the solves that ended, failures included. Of 120 cases with 100 ended and 4 of
  // them failed, the row reads 96 solved, 4 failed and, from the test below, 20 stopped.
  std::string counts = "Solved " + std::to_string(answer.solved.size() - answer.FailedCount()) + " of " +
                       std::to_string(answer.case_count) + " (designs x terminations), " +
                       std::to_string(answer.FailedCount()) + " failed";
  if (answer.solved.size() < answer.case_count) {
    counts += ", " + std::to_string(answer.case_count - answer.solved.size()) + " stopped";
  }
  rows.push_back(Fit(counts + "; " + std::to_string(on_front) + " on the front."));
  if (answer.recommended) {
    const MatchSummary& r = answer.solved[*answer.recommended].summary;
    const MatchSolved* best = answer.ModelsBest();
    // The comparison needs the model's best to have ended and succeeded. If it did not, the other
    // branch says which of the two was missing.
    if (best != nullptr && best->summary.ok()) {
      const MatchSummary& b = best->summary;
      // The difference is printed without its sign and the word gives the direction. Equal merits,
      // as when the recommended design is the model's best, read "above".
      rows.push_back(Fit(">: recommended, " + Trimmed("###.##", std::abs(r.nec_merit_dbi - b.nec_merit_dbi)) + " dB " +
                         (r.nec_merit_dbi < b.nec_merit_dbi ? "below" : "above") +
                         " the model's best design in NEC-2 merit, its worst"));
      // Ends the sentence begun in the row before, so the two rows must stay together and in this
      // order.
      rows.push_back(Fit("SWR " + Trimmed("####.##", r.worst_swr) + " against " + Trimmed("####.##", b.worst_swr) +
                         " on the " + EntryNumber(problem.feed_line_ohm) + " ohm line."));
    } else {
      rows.push_back(Fit(">: recommended; the model's best design " +
                         std::string(best == nullptr ? "was not solved" : "failed in NEC-2") + "."));
    }
  }
  rows.push_back("NEC-2's numbers are the ones to build by; Model is the model's merit.");
  rows.push_back("Files: SV_MATCH.CSV, SV_MATCH1.NEC/.OUT/.S1P .., SV_MATCHC.DAT");
  return rows;
}

// The entry for bandopt's own table: its help text, its place on the key line and its action. The
// search runs to its end inside the handler, and the table is then shown again.
ScreenKey<TableScreen> MatchSearchTableKey() {
  return {std::string(1, kMatchSearchKey), std::string(1, kMatchSearchKey),
          "the match search: NEC-2 across the gain plateau for the feed match\n"
          "and front-to-back (asks the margin and designs, the terminations,\n"
          "the loads' layout E or G; Esc stops the solves, keeps those solved)",
          1, [](const TableScreen&) { return std::string(kMatchSearchKeyLine); }, nullptr,
          [](Machine& machine, TableScreen& screen, char) {
            RunMatchSearch(machine, screen.problem);
            return KeyDone::kShowAgain;
          }};
}

void RunMatchSearch(Machine& machine, const BandProblem& problem) {
  const std::optional<NecSolver> solver = FindNecSolver();
  // The check needs a solver to test. When none was found, the empty value is passed on, and
  // RunMatchSearchWith reports it after the prompts.
  if (solver) RefuseNecSolverWithGroundFault(*solver);
  RunMatchSearchWith(machine, problem, solver, NecSolverSlots());
}

// One search from the prompts to the last key of the answer screen. Returns early when Esc leaves
// the prompts, when the grid has no buildable design and when nothing can be recommended.
void RunMatchSearchWith(Machine& outer, const BandProblem& problem, const std::optional<NecSolver>& solver,
                        unsigned parallel) {
  TypedAheadMachine typed(outer);
  TypedAheadKeyboard& typed_ahead = typed.keyboard;
  Machine& machine = typed.machine;
  machine.screen.SetColours(kBrightWhite, kBlue);
  machine.screen.Clear();
  PrintAt(machine, kTitleRow, kColumn, kTitle);
  const std::optional<MatchAsked> asked = AskMatch(machine);
  if (!asked) return;
  // Fail must not return, since `solver` is dereferenced further down.
  if (!solver) {
    PrintAt(machine, kProgressRow, kColumn, "The NEC-2 solver is missing: nothing is solved or written.");
    Fail(kFileNotFound, "no NEC-2 solver (neither the suite's nor nec2c on PATH); build it with: " +
                            std::string(kNecInstallHint) + " (" + std::string(kNecInstallWhere) + ")");
  }

  // The plateau: the search is as quick as the table's (the keys typed
  // meanwhile, Esc too, is left for the solves).
  PrintAt(machine, kProgressRow, kColumn, "Finding every design within " + EntryNumber(asked->within_db) + " dB of the best ...");
  machine.display.Present();
  const PlateauOutcome plateau = SearchPlateau(problem, asked->within_db, [](uint64_t) { return true; });
  if (plateau.designs.empty()) {
    Message(machine, kProgressRow + 2,
            {"No design of the grid can be built: nothing solved or written.", "A key returns to the table."});
    return;
  }
  // The chooser takes bare designs. They are copied in plateau order, so that the indexes it
  // returns fit plateau.designs, from which the ranked entries are taken.
  std::vector<Design> plateau_designs;
  for (const RankedDesign& d : plateau.designs) plateau_designs.push_back(d.design);
  std::vector<RankedDesign> chosen;
  for (size_t k : ChoosePlateauDesigns(plateau_designs, SpansOf(problem.grid), asked->design_count)) {
    chosen.push_back(plateau.designs[k]);
  }
  std::vector<MatchCase> cases;
  std::vector<size_t> case_design;
  // Designs outside, terminations inside: with 2 designs and 3 terminations, cases 0 to 2 belong
  // to design 0 and 3 to 5 to design 1. case_design runs parallel to `cases` and leads from a case
  // back to its place in `chosen`; the first case is thus the model's best with the first
  // termination.
  for (size_t d = 0; d < chosen.size(); ++d) {
    for (double ohm : asked->terminations_ohm) {
      cases.push_back(MatchCase{chosen[d].design, ohm});
      case_design.push_back(d);
    }
  }

  PrintAt(machine, kProgressRow, kColumn,
          FitFromColumn(std::to_string(plateau.designs.size()) + " designs within " + EntryNumber(asked->within_db) +
              " dB; solving " + std::to_string(cases.size()) + " with " + solver->executable.string()));
  // Watches the outer keyboard directly, while the keys it passes on are held in typed_ahead.
  EscProgress watch(machine, outer.keyboard, kProgressRow + 1, kColumn);
  uint64_t shown_at = 0;
  // A count no run reaches, so that the first call paints whatever the clock says.
  size_t shown_done = SIZE_MAX;
  auto progress_line = [&](const MatchProgress& progress) {
    const uint64_t now = watch.ElapsedTicks();
    if (progress.decks_done == shown_done && now < shown_at + kProgressTicks) return;
    std::string left = "time left: estimating";
    // Before the first deck is done there is no mean time to reckon with, and the division would
    // be by zero.
    if (progress.decks_done > 0) {
      // Elapsed time per finished deck, times the decks to go: 60 of 240 done in 30 s give 0.5 s
      // each and 90 s left. Elapsed time already reflects solves running side by side. Decks are
      // counted because they end more often than cases, which need all their bands.
      left = SecondsLeftText(static_cast<double>(watch.Seconds()) / static_cast<double>(progress.decks_done) *
                             static_cast<double>(progress.deck_count - progress.decks_done));
    }
    watch.Show("NEC-2: " + std::to_string(progress.cases_done) + " of " + std::to_string(progress.case_count) +
               " designs solved, " + left);
    shown_done = progress.decks_done;
    shown_at = now;
  };
  // Painted before the solves begin, so that the row is not blank until the first report. Each
  // case has one deck per band.
  progress_line(MatchProgress{0, cases.size(), 0, cases.size() * problem.bands.size()});
  const MatchRun run = RunMatchSolves(*solver, machine.files, problem, cases, asked->layout, parallel,
                                      [&](const MatchProgress& progress) {
                                        std::vector<Key> meanwhile;
                                        const bool going = watch.Going(meanwhile);
                                        // Held before the stop is acted on, so that keys read
                                        // together with Esc are kept as well.
                                        typed_ahead.Hold(meanwhile);
                                        if (!going) return false;
                                        progress_line(progress);
                                        return true;
                                      });
  // The solves' own decks and reports (one pair per design, termination and
  // band: hundreds of files) have served their purpose once the answer is
  // judged and the recommended design's are copied to SV_MATCHb.NEC/.OUT;
  // they are removed on every way out, so that the folder keeps only the
  // files the manual names.
  struct CaseFilesRemoval {
    const WorkingDirectory& files;
    const std::vector<PlannedDeck>& plan;
    // Runs when the function is left, after the answer screen has closed. It is declared after
    // `run` and so destroyed before it, while the plan it refers to still exists.
    ~CaseFilesRemoval() {
      for (const PlannedDeck& deck : plan) {
        files.RemoveWorkFile(deck.deck_name);
        files.RemoveWorkFile(deck.report_name);
      }
    }
  } const case_files_removal{machine.files, run.plan};
  const MatchAnswer answer =
      JudgeMatchRun(chosen, plateau.designs.size(), cases, case_design, run, asked->within_db, asked->layout);
  // Reached when no solve can be recommended; the return leaves WriteMatchFiles uncalled.
  if (!answer.recommended) {
    // Esc is given as the reason only if no solve ended at all. If some ended, the first one's
    // failure is quoted, even after a stop.
    std::string why = run.stopped && answer.solved.empty()
                          ? "Match search stopped with Esc before any design was solved:"
                          : "NEC-2 solved none of the designs (" +
                                (answer.solved.empty() ? std::string("none ended") : answer.solved.front().summary.failure) +
                                "):";
    Message(machine, kProgressRow + 3, {why, "nothing is written. A key returns to the table."});
    return;
  }
  AnswerScreen screen{problem, answer, 0, MatchChart::kFront, ""};
  ShowAnswer(machine, screen);
  // Shown before the files are written, so that the answer can be read meanwhile.
  machine.display.Present();
  WriteMatchFiles(machine.files, problem, answer);
  RunKeyTable(machine, AnswerKeys(), screen, [&] {
    // The message is cleared after it is painted, so the next repaint leaves it out.
    ShowAnswer(machine, screen);
    screen.message.clear();
  });
}

}  // namespace sv
