/*
 * Runs a grid search for antenna designs and then a key-driven table of the results.
 * SearchUntilFound repeats the dialogue and the search until there is at least one design, which
 * the later use of reports.front() depends on. Keys typed while searching are collected by
 * SearchWithProgress and put into HeldKeysKeyboard, from which the table loop reads them. The
 * result files are written once, before that loop, and the chart keys read them back. TableState
 * carries the shown band and the last charted band between redraws.
 */
#include "programs/bandopt/bandopt_flow.h"

#include <cctype>
#include <deque>

#include "console/entry_reason.h"
#include "console/number_text.h"
#include "console/text_screen.h"
#include "files/files.h"
#include "graphics/hardware_config.h"
#include "graphics/screen_modes.h"
#include "programs/bandopt/best_charts.h"
#include "programs/bandopt/best_files.h"
#include "programs/bandopt/best_table.h"
#include "programs/bandopt/dialogue.h"
#include "search/grid.h"
#include "xyplot/xy_plot.h"

namespace sv {
namespace {

constexpr int kColumn = 3;
constexpr int kProgressRow = 18;
constexpr int kTableRow = 5;
constexpr int kKeysRow = 22;
// The progress line comes once a search has taken this long.
constexpr double kProgressAfterSeconds = 0.3;

// The keyboard of the rest of a run: the keys typed during a search first,
// then the machine's.
class HeldKeysKeyboard : public Keyboard {
 public:
  // Only a reference is kept, so the wrapped keyboard must outlive this object.
  explicit HeldKeysKeyboard(Keyboard& keyboard) : keyboard_(keyboard) {}
  // Appended at the end, so keys are read in the order they were typed.
  void Hold(const std::vector<Key>& keys) { held_.insert(held_.end(), keys.begin(), keys.end()); }
  bool KeyWaiting() override { return !held_.empty() || keyboard_.KeyWaiting(); }
  std::optional<Key> ReadKey() override {
    if (held_.empty()) return keyboard_.ReadKey();
    const Key key = held_.front();
    held_.pop_front();
    return key;
  }
  void WaitForKey() override {
    // With a key held this returns at once; waiting on the machine's keyboard would block although
    // a key is ready.
    if (held_.empty()) keyboard_.WaitForKey();
  }
  void LineEntry(bool typing) override { keyboard_.LineEntry(typing); }
  void DropTypedKeys() override {
    // Both places are emptied, or a key typed during the search would outlive the request to drop
    // it.
    held_.clear();
    keyboard_.DropTypedKeys();
  }
  bool KeysTyped() override { return keyboard_.KeysTyped(); }

 private:
  Keyboard& keyboard_;
  std::deque<Key> held_;
};

void PrintAt(Machine& machine, int row, int column, std::string_view text) {
  machine.screen.Locate(row, column);
  machine.screen.PrintLine(text);
}

std::string Seconds(double seconds) {
  std::string text = FormatMasked("#####.#", {static_cast<long double>(seconds)});
  // The mask pads on the left to seven characters: 2.34 comes as "    2.3" and is cut to "2.3".
  return text.substr(text.find_first_not_of(' '));
}

struct TableState {
  size_t band_index = 0;
  // Starts at 0, so G pressed before any band chart hands over the chart of band 1.
  size_t last_chart_band = 0;  // from 0
};

void ShowTable(Machine& machine, const BandProblem& problem, const std::vector<DesignReport>& reports,
               const SearchSummary& summary, const TableState& state, std::string_view extra_key_line) {
  machine.screen.SetColours(kBrightWhite, kBlue);
  // The table is also redrawn after charts and plans, so text mode is selected before any row is
  // printed.
  SelectScreenMode(machine, kTextMode);
  const std::vector<std::string> titles = TableTitleRows(problem, summary);
  for (size_t i = 0; i < titles.size(); ++i) PrintAt(machine, 1 + static_cast<int>(i), 1, titles[i]);
  const std::vector<std::string> rows = TableRows(problem, reports, state.band_index);
  for (size_t i = 0; i < rows.size(); ++i) PrintAt(machine, kTableRow + static_cast<int>(i), 1, rows[i]);
  const std::vector<std::string> notes = TableNoteRows(summary);
  // The notes follow the table wherever it ends. Titles, table and notes have to fit above
  // kKeysRow, because the key lines are printed last and at fixed rows.
  int row = kTableRow + static_cast<int>(rows.size());
  for (const std::string& note : notes) PrintAt(machine, row++, 1, note);
  const std::string bands = problem.bands.size() == 1 ? "1" : "1-" + std::to_string(problem.bands.size());
  std::string keys = bands + ": band chart  P: patterns  Y: yard plan  G: grafix7";
  if (problem.bands.size() > 1) keys += "  B: next band";
  PrintAt(machine, kKeysRow, 1, keys);
  std::string last = "Esc, Q: end";
  if (!extra_key_line.empty()) last += "   " + std::string(extra_key_line);
  PrintAt(machine, kKeysRow + 1, 1, last);
}

// `problem` is changed in place by the repeated prompts, so on return it is the one the outcome
// belongs to. `seconds` covers the last search only, not the dialogue or earlier tries.
SearchOutcome SearchUntilFound(Machine& machine, HeldKeysKeyboard& keyboard, BandProblem& problem,
                               double& seconds) {
  for (;;) {
    std::vector<Key> held;
    const uint64_t start = machine.clock.Ticks();
    SearchOutcome outcome = SearchWithProgress(machine, problem, held);
    seconds = static_cast<double>(machine.clock.Ticks() - start) / kTicksPerSecond;
    // Done before the outcome is looked at: keys typed ahead of an Esc are kept too and wait for
    // the next prompt.
    keyboard.Hold(held);
    // Tested before the empty result, so a search cut short isn't reported as a grid with nothing
    // to build.
    if (outcome.stopped) {
      machine.screen.Clear();
      ShowEntryReason(machine, "search stopped with Esc: nothing written; the grid again");
      AskGridAndFeedLine(machine, problem);
      continue;
    }
    if (outcome.best.empty()) {
      Beep(machine);
      machine.screen.Clear();
      ShowEntryReason(machine, "no design of the " + EntryNumber(outcome.counts.grid_designs) +
                                   " of the grid can be built in the yard: other ranges");
      AskHeightsToFeedLine(machine, problem);
      continue;
    }
    return outcome;
  }
}

}  // namespace

SearchOutcome SearchWithProgress(Machine& machine, const BandProblem& problem, std::vector<Key>& held) {
  const uint64_t total = static_cast<uint64_t>(GridDesignCount(problem.grid));
  const uint64_t start = machine.clock.Ticks();
  // Shown and presented before the search starts, because the progress line comes only from the
  // callback and not before kProgressAfterSeconds.
  PrintAt(machine, kProgressRow - 1, kColumn, "Searching " + EntryNumber(total) + " designs ...");
  machine.display.Present();
  // Asked once, so the whole search treats the input in the same way.
  const bool typed = machine.keyboard.KeysTyped();
  return SearchDesigns(problem, [&](uint64_t done) {
    // A script's bytes are no keys typed during the search: they stay for
    // the table.
    while (typed && machine.keyboard.KeyWaiting()) {
      const std::optional<Key> key = machine.keyboard.ReadKey();
      if (!key) break;
      // An extended key is ruled out first, so its character code can't be taken for Esc.
      // Returning false stops the search, and the Esc itself isn't held.
      if (!key->extended() && key->character == kEscapeKey) return false;
      // Collected in a separate vector because machine.keyboard may be the held queue itself:
      // putting keys straight back there would keep KeyWaiting true and this loop running for
      // ever.
      held.push_back(*key);
    }
    const double seconds = static_cast<double>(machine.clock.Ticks() - start) / kTicksPerSecond;
    if (seconds >= kProgressAfterSeconds) {
      machine.screen.Locate(kProgressRow, kColumn);
      // The blanks at the end cover the rest of a longer earlier line.
      machine.screen.Print(EntryNumber(done) + " of " + EntryNumber(total) + " designs, " + Seconds(seconds) +
                           " s   (Esc stops)   ");
      machine.display.Present();
    }
    return true;
  });
}

// The null handler is tested before it is called, so here an unknown key just beeps.
void RunBandopt(Machine& machine) { RunBandoptWith(machine, nullptr, ""); }

void RunBandoptWith(Machine& original, const TableKey& extra_key, std::string_view extra_key_line) {
  // The band charts read HDWRE.CFG: a missing one is reported now, and so
  // is a folder where the files of a search cannot be written.
  CheckHardwareConfigForPlots(original);
  std::vector<std::string> file_names{std::string(kBestCsvName), std::string(kBestKeysName), "GRAFIX7.DAT"};
  // The number of bands isn't known before the dialogue, so the names for all kMaxBands are
  // checked. Chart names count from 1.
  for (int b = 1; b <= kMaxBands; ++b) file_names.push_back(BandChartName(static_cast<size_t>(b)));
  CheckFilesReplaceable(original.files, file_names);
  HeldKeysKeyboard keyboard(original.keyboard);
  // The same services with only the keyboard exchanged. From here on the code must use `machine`:
  // reading through `original` would pass over the held keys.
  Machine machine{original.screen, keyboard,       original.speaker, original.clock,
                  original.files,  original.graphics, original.display, original.programs};
  machine.screen.SetColours(kBrightWhite, kBlue);
  machine.screen.Clear();
  BandProblem problem = AskBandProblem(machine);
  double seconds = 0;
  const SearchOutcome outcome = SearchUntilFound(machine, keyboard, problem, seconds);
  const std::vector<DesignReport> reports = ReportDesigns(problem, outcome.best);
  const SearchSummary summary{outcome.counts, outcome.reevaluated, seconds};

  // The table is shown first; the files are complete before the first key
  // is read.
  TableState state;
  ShowTable(machine, problem, reports, summary, state, extra_key_line);
  machine.display.Present();
  WriteBestFiles(machine.files, problem, reports);
  for (;;) {
    const Key key = WaitAndReadKey(machine);
    // Extended keys become 0, which matches no command. The cast to unsigned char is needed
    // because toupper is undefined for negative values other than EOF.
    const char c = key.extended() ? 0 : static_cast<char>(std::toupper(static_cast<unsigned char>(key.character)));
    // A digit beyond the number of bands fails here and goes on down the chain: with three bands,
    // 5 reaches the extra key test and otherwise beeps.
    if (c >= '1' && c <= '6' && static_cast<size_t>(c - '0') <= problem.bands.size()) {
      state.last_chart_band = static_cast<size_t>(c - '1');
      PlotXyFile(machine, BandChartName(state.last_chart_band + 1));
    } else if (c == 'P') {
      ShowElevationPatterns(machine, problem, reports.front());
    } else if (c == 'Y') {
      ShowYardPlan(machine, problem, reports.front());
    } else if (c == 'B' && problem.bands.size() > 1) {
      // Wraps to the first band: with three bands the index runs 0, 1, 2, 0.
      state.band_index = (state.band_index + 1) % problem.bands.size();
    } else if (c == 'G') {
      // grafix7 reads its chart from this fixed name, so the band's file is copied there before
      // the start.
      machine.files.ReplaceFile("GRAFIX7.DAT", machine.files.ReadWholeFile(BandChartName(state.last_chart_band + 1)));
      machine.programs.StartInPlace("grafix7");
    } else if (c == kEscapeKey || c == 'Q') {
      // Nothing is left to save, since the files were written before the first key was read.
      return;
    } else if (!(extra_key && c != 0 && extra_key(machine, c, problem, reports))) {
      Beep(machine);
      // The table is still on the screen after an unknown key, so the redraw below is skipped.
      continue;
    }
    ShowTable(machine, problem, reports, summary, state, extra_key_line);
  }
}

}  // namespace sv
