#include "programs/bandopt/bandopt_flow.h"

#include "console/entry_reason.h"
#include "console/fatal_error.h"
#include "console/number_text.h"
#include "console/text_screen.h"
#include "files/files.h"
#include "graphics/hardware_config.h"
#include "graphics/screen_modes.h"
#include "programs/bandopt/best_charts.h"
#include "programs/bandopt/best_files.h"
#include "programs/bandopt/chart_config.h"
#include "programs/bandopt/next_band_key.h"
#include "programs/bandopt/typed_ahead.h"
#include "search/grid.h"
#include "xyplot/xy_plot.h"

namespace sv {
namespace {

// Neighbouring rows are used as well: row 17 has the heading of the search, row 21 the message
// after a key and row 23 the second key line. Moving one of these constants moves its neighbour
// too.
constexpr int kColumn = 3;
constexpr int kProgressRow = 18;
constexpr int kKeysRow = 22;
// The progress line comes once a search has taken this long.
constexpr double kProgressAfterSeconds = 0.3;

// Draws the whole table from `screen` and also updates it: the count of notes shown is worked out
// anew and the message is used up. It is the redraw step of RunKeyTable too, so it has to give a
// full screen whatever a chart left behind.
void ShowTable(Machine& machine, TableScreen& screen, const KeyTable<TableScreen>& keys) {
  const BandProblem& problem = screen.problem;
  machine.screen.SetColours(kBrightWhite, kBlue);
  SelectScreenMode(machine, kTextMode);
  std::vector<std::string> rows = TableTitleRows(problem, screen.summary);
  for (std::string& row : TableRows(problem, screen.reports, screen.band_index)) rows.push_back(std::move(row));
  for (size_t i = 0; i < rows.size(); ++i) PrintAt(machine, 1 + static_cast<int>(i), 1, rows[i]);
  // The notes fill the rows down to the keys, each whole; from the first
  // that does not fit they are behind key I, which the key line then offers.
  int row = 1 + static_cast<int>(rows.size());
  // A message takes row 21, so the notes may then run only to row 20; without one they may use row
  // 21.
  const int last_row = kKeysRow - 1 - (screen.message.empty() ? 0 : 1);
  screen.notes_shown = 0;
  for (const std::vector<std::string>& note : screen.notes) {
    // A note of three rows starting at row 19 ends at 19 + 3 - 1 = 21: it fits without a message
    // and is held back with one. Stopping here, not skipping, keeps the notes shown an unbroken
    // run from the first, which is what `notes_shown` counts.
    if (row + static_cast<int>(note.size()) - 1 > last_row) break;
    for (const std::string& text : note) PrintAt(machine, row++, 1, text);
    ++screen.notes_shown;
  }
  if (!screen.message.empty()) PrintAt(machine, kKeysRow - 1, 1, screen.message);
  // Cleared once printed, so the next drawing gives its row back to the notes.
  screen.message.clear();
  PrintAt(machine, kKeysRow, 1, KeyLine(keys, screen, 0, "  "));
  PrintLastAt(machine, kKeysRow + 1, 1, KeyLine(keys, screen, 1, "   "));
}

// Every note on a page of its own; a key returns.
void ShowAllNotes(Machine& machine, const TableScreen& screen) {
  machine.screen.Clear();
  int row = 1;
  for (const std::vector<std::string>& note : screen.notes) {
    for (const std::string& text : note) {
      if (row < kKeysRow) PrintAt(machine, row++, 1, text);
    }
  }
  PrintAt(machine, kKeysRow + 1, 1, "A key returns to the table");
  WaitAndReadKey(machine);
}

// The search until it finds designs: a search stopped with Esc asks the
// grid again, one that finds none the heights and what follows.
SearchOutcome SearchUntilFound(Machine& machine, TypedAheadKeyboard& keyboard, DialogueAnswers& answers,
                               BandProblem& problem, double& seconds) {
  for (;;) {
    std::vector<Key> held;
    const uint64_t start = machine.clock.Ticks();
    SearchOutcome outcome = SearchWithProgress(machine, problem, held);
    seconds = static_cast<double>(machine.clock.Ticks() - start) / kTicksPerSecond;
    // The keys typed during the search go back to the keyboard before a prompt or the table reads
    // one; later, they would arrive behind newer keys.
    keyboard.Hold(held);
    // Tested before the empty result, so that a search cut short is not reported as a grid without
    // a buildable design.
    if (outcome.stopped) {
      // Dropping the lines from the grid on leaves the earlier answers standing, and
      // AskRemainingPrompts goes on from there. It fills `answers` and `problem` together, so the
      // two stay in step.
      answers.resize(FirstLineOf(answers, DialogueStep::kGrid));
      problem = AskRemainingPrompts(machine, answers, "search stopped with Esc: nothing written; the grid again");
      continue;
    }
    if (outcome.best.empty()) {
      Beep(machine);
      answers.resize(FirstLineOf(answers, DialogueStep::kHeights));
      problem = AskRemainingPrompts(machine, answers,
                                    "no design of the " + EntryNumber(outcome.counts.grid_designs) +
                                        " of the grid can be built in the yard: other ranges");
      continue;
    }
    return outcome;
  }
}

// The order counts: ShowTable fills the screen from the front, so the notes put first are the last
// to be cut. Each text is wrapped by itself to stay one unit that is shown whole or not at all.
std::vector<std::vector<std::string>> TableNotes(Machine& machine, const BandProblem& problem,
                                                 const std::vector<DesignReport>& reports,
                                                 const SearchSummary& summary, bool nec_dropped) {
  std::vector<std::string> texts;
  if (nec_dropped) texts.emplace_back("The NEC-2 check of the earlier answers is dropped: N checks these designs.");
  if (const std::optional<std::string> note = MissingChartConfigNote(machine)) texts.push_back(*note);
  for (std::string& text : DesignNotes(problem, reports)) texts.push_back(std::move(text));
  for (std::string& text : SearchNotes(summary)) texts.push_back(std::move(text));
  std::vector<std::vector<std::string>> notes;
  for (const std::string& text : texts) notes.push_back(TableWrapped(text));
  return notes;
}

}  // namespace

SearchOutcome SearchWithProgress(Machine& machine, const BandProblem& problem, std::vector<Key>& held) {
  const uint64_t total = static_cast<uint64_t>(GridDesignCount(problem.grid));
  EscProgress progress(machine, machine.keyboard, kProgressRow, kColumn);
  PrintAt(machine, kProgressRow - 1, kColumn, "Searching " + EntryNumber(total) + " designs ...");
  machine.display.Present();
  return SearchDesigns(problem, [&](uint64_t done) {
    // Going comes before the test of the time, so Esc also works before the progress line appears.
    // Returning false ends the search.
    if (!progress.Going(held)) return false;
    if (progress.Seconds() >= kProgressAfterSeconds) {
      progress.Show(EntryNumber(done) + " of " + EntryNumber(total) + " designs");
    }
    return true;
  });
}

// Each entry gives its keys, their name, the usage text, the key line, the label, the condition
// (nullptr for none) and the action. kShowAgain has the table drawn again; kLeave ends
// RunKeyTable.
KeyTable<TableScreen> BandoptTableKeys() {
  // The label function keeps only the pointer, which stays good after this function returns
  // because the texts passed are string literals.
  const auto always = [](const char* text) { return [text](const TableScreen&) { return std::string(text); }; };
  return {
      {"123456", "1 .. 6", "the wanted-angle gain of the three best across that band", 0,
       [](const TableScreen& screen) {
         const size_t count = screen.problem.bands.size();
         return (count == 1 ? std::string("1") : "1-" + std::to_string(count)) + ": band chart";
       },
       [](const TableScreen& screen, char key) { return static_cast<size_t>(key - '0') <= screen.problem.bands.size(); },
       [](Machine& machine, TableScreen& screen, char key) {
         // Key 3 gives index 2 and so SV_BAND3.DAT. The condition above refuses a digit beyond the
         // number of bands: with three bands, key 4 fails as 4 > 3. The index is kept for key G.
         screen.last_chart_band = static_cast<size_t>(key - '1');
         PlotXyFileFor(machine, BandChartName(screen.last_chart_band + 1), BandoptChartConfig(machine));
         return KeyDone::kShowAgain;
       }},
      {"P", "P", "the best design's elevation patterns at the band centres", 0, always("P: patterns"), nullptr,
       [](Machine& machine, TableScreen& screen, char) {
         ShowElevationPatterns(machine, screen.problem, screen.reports.front());
         return KeyDone::kShowAgain;
       }},
      {"Y", "Y", "the plan of the yard with the best design", 0, always("Y: yard plan"), nullptr,
       [](Machine& machine, TableScreen& screen, char) {
         ShowYardPlan(machine, screen.problem, screen.reports.front());
         return KeyDone::kShowAgain;
       }},
      {"G", "G",
       "runs the grafix7 beside bandopt with the band chart shown last\n"
       "(band 1 before any) as GRAFIX7.DAT, then the table again",
       0, always("G: grafix7 and back"), nullptr,
       [](Machine& machine, TableScreen& screen, char) {
         screen.message = RunGrafix7With(machine, BandChartName(screen.last_chart_band + 1));
         return KeyDone::kShowAgain;
       }},
      NextBandKey<TableScreen>("the next band's columns in the table", 0, "B: next band", &TableScreen::band_index),
      {"Q", "Q", "ends bandopt (status 0); all files stay", 1, always("Q: end"), nullptr,
       [](Machine&, TableScreen&, char) { return KeyDone::kLeave; }},
      {"E" + std::string(1, kEscapeKey), "E, Esc",
       "the answers, numbered: a number asks that prompt again (Enter\n"
       "keeps the old answer), Enter on the list searches again",
       1, always("E, Esc: change an answer"), nullptr,
       [](Machine& machine, TableScreen& screen, char) {
         if (!ChangeAnswers(machine, screen.answers)) return KeyDone::kShowAgain;
         // Q leaves the table with kLeave as well; this flag is what tells RunBandoptWith to go
         // round again.
         screen.search_again = true;
         return KeyDone::kLeave;
       }},
      {"I", "I", "all the notes under the table, when the screen cuts them", 1,
       [](const TableScreen& screen) {
         return screen.notes_shown < screen.notes.size() ? std::string("I: more notes") : "";
       },
       [](const TableScreen& screen, char) { return screen.notes_shown < screen.notes.size(); },
       [](Machine& machine, TableScreen& screen, char) {
         ShowAllNotes(machine, screen);
         return KeyDone::kShowAgain;
       }},
  };
}

void RunBandopt(Machine& machine) { RunBandoptWith(machine, {}); }

void RunBandoptWith(Machine& original, const KeyTable<TableScreen>& extra_keys,
                    const std::optional<std::string>& answers_file) {
  // The charts need no HDWRE.CFG, but a wrong one is reported now, and so
  // is a folder where the files of a search cannot be written.
  if (original.files.Exists(kHardwareConfigFile)) CheckHardwareConfigForPlots(original);
  std::vector<std::string> file_names{std::string(kBestCsvName), std::string(kBestKeysName),
                                      std::string(kAnswersFileName), "GRAFIX7.DAT"};
  // The number of bands is not known before the dialogue, so the chart names of all possible bands
  // are checked.
  for (int b = 1; b <= kMaxBands; ++b) file_names.push_back(BandChartName(static_cast<size_t>(b)));
  CheckFilesReplaceable(original.files, file_names);
  DialogueAnswers answers;
  if (answers_file) {
    answers = AnswerLinesOf(original.files.ReadNamedFile(*answers_file));
    if (const std::optional<std::string> fault = AnswersFileFault(answers)) {
      Fail(kIllegalFunctionCall, *answers_file + " " + *fault);
    }
  }
  TypedAheadMachine typed_ahead(original);
  // From here on only `machine` is used, not `original`, so that keys held during a search reach
  // whatever reads keys next.
  Machine& machine = typed_ahead.machine;
  machine.screen.SetColours(kBrightWhite, kBlue);
  machine.screen.Clear();
  BandProblem problem;
  if (answers_file) {
    // AnswersFileFault has found nothing to refuse, so these lines answer the dialogue to its end.
    problem = ReadAnswers(answers, answers.size()).problem;
    int row = 1;
    for (const std::string& text : TableWrapped("BANDOPT   the answers of " + *answers_file)) {
      PrintAt(machine, row++, 1, text);
    }
  } else {
    problem = AskRemainingPrompts(machine, answers);
  }
  KeyTable<TableScreen> keys = BandoptTableKeys();
  keys.insert(keys.end(), extra_keys.begin(), extra_keys.end());
  bool nec_dropped = false;
  for (;;) {
    double seconds = 0;
    const SearchOutcome outcome = SearchUntilFound(machine, typed_ahead.keyboard, answers, problem, seconds);
    const std::vector<DesignReport> reports = ReportDesigns(problem, outcome.best);
    const SearchSummary summary{outcome.counts, outcome.reevaluated, seconds};
    // The screen keeps references to `problem`, `reports`, `summary` and `answers`. They are
    // declared before it, and `problem` gets a new value only after RunKeyTable has returned.
    TableScreen screen(problem, reports, summary, answers);
    screen.notes = TableNotes(machine, problem, reports, summary, nec_dropped);
    // The table is shown first; the files are complete before the first
    // key is read.
    ShowTable(machine, screen, keys);
    machine.display.Present();
    WriteBestFiles(machine.files, problem, reports);
    // WriteBestFiles throws when a file cannot be replaced, so the answers are written only after
    // the results are.
    machine.files.ReplaceFile(kAnswersFileName, AnswersFileText(answers));
    RunKeyTable(machine, keys, screen, [&] { ShowTable(machine, screen, keys); });
    if (!screen.search_again) return;
    // Carried over by hand, as the next round starts with a new TableScreen whose flag is false.
    nec_dropped = screen.nec_checked;
    problem = ReadAnswers(answers, answers.size()).problem;
    machine.screen.Clear();
  }
}

}  // namespace sv
