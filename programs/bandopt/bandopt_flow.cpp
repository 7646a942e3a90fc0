#include "programs/bandopt/bandopt_flow.h"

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
#include "programs/bandopt/typed_ahead.h"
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

void ShowTable(Machine& machine, const TableScreen& screen, const KeyTable<TableScreen>& keys) {
  const BandProblem& problem = screen.problem;
  machine.screen.SetColours(kBrightWhite, kBlue);
  SelectScreenMode(machine, kTextMode);
  const std::vector<std::string> titles = TableTitleRows(problem, screen.summary);
  for (size_t i = 0; i < titles.size(); ++i) PrintAt(machine, 1 + static_cast<int>(i), 1, titles[i]);
  const std::vector<std::string> rows = TableRows(problem, screen.reports, screen.band_index);
  for (size_t i = 0; i < rows.size(); ++i) PrintAt(machine, kTableRow + static_cast<int>(i), 1, rows[i]);
  const std::vector<std::string> notes = TableNoteRows(screen.summary);
  int row = kTableRow + static_cast<int>(rows.size());
  for (const std::string& note : notes) PrintAt(machine, row++, 1, note);
  PrintAt(machine, kKeysRow, 1, KeyLine(keys, screen, 0, "  "));
  PrintAt(machine, kKeysRow + 1, 1, KeyLine(keys, screen, 1, "   "));
}

SearchOutcome SearchUntilFound(Machine& machine, TypedAheadKeyboard& keyboard, BandProblem& problem,
                               double& seconds) {
  for (;;) {
    std::vector<Key> held;
    const uint64_t start = machine.clock.Ticks();
    SearchOutcome outcome = SearchWithProgress(machine, problem, held);
    seconds = static_cast<double>(machine.clock.Ticks() - start) / kTicksPerSecond;
    keyboard.Hold(held);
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
  EscProgress progress(machine, machine.keyboard, kProgressRow, kColumn);
  PrintAt(machine, kProgressRow - 1, kColumn, "Searching " + EntryNumber(total) + " designs ...");
  machine.display.Present();
  return SearchDesigns(problem, [&](uint64_t done) {
    if (!progress.Going(held)) return false;
    if (progress.Seconds() >= kProgressAfterSeconds) {
      progress.Show(EntryNumber(done) + " of " + EntryNumber(total) + " designs");
    }
    return true;
  });
}

KeyTable<TableScreen> BandoptTableKeys() {
  const auto always = [](const char* text) { return [text](const TableScreen&) { return std::string(text); }; };
  return {
      {"123456", "1 .. 6", "the wanted-angle gain of the three best across that band", 0,
       [](const TableScreen& screen) {
         const size_t count = screen.problem.bands.size();
         return (count == 1 ? std::string("1") : "1-" + std::to_string(count)) + ": band chart";
       },
       [](const TableScreen& screen, char key) { return static_cast<size_t>(key - '0') <= screen.problem.bands.size(); },
       [](Machine& machine, TableScreen& screen, char key) {
         screen.last_chart_band = static_cast<size_t>(key - '1');
         PlotXyFile(machine, BandChartName(screen.last_chart_band + 1));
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
       "hands over to the grafix7 beside bandopt: the band chart\n"
       "shown last (band 1 before any) as GRAFIX7.DAT",
       0, always("G: grafix7"), nullptr,
       [](Machine& machine, TableScreen& screen, char) {
         machine.files.ReplaceFile("GRAFIX7.DAT", machine.files.ReadWholeFile(BandChartName(screen.last_chart_band + 1)));
         machine.programs.StartInPlace("grafix7");
         return KeyDone::kShowAgain;
       }},
      {"B", "B", "the next band's columns in the table", 0,
       [](const TableScreen& screen) { return screen.problem.bands.size() > 1 ? std::string("B: next band") : ""; },
       [](const TableScreen& screen, char) { return screen.problem.bands.size() > 1; },
       [](Machine&, TableScreen& screen, char) {
         screen.band_index = (screen.band_index + 1) % screen.problem.bands.size();
         return KeyDone::kShowAgain;
       }},
      {std::string(1, kEscapeKey) + "Q", "Esc, Q", "ends bandopt (status 0); all files stay", 1, always("Esc, Q: end"),
       nullptr, [](Machine&, TableScreen&, char) { return KeyDone::kLeave; }},
  };
}

void RunBandopt(Machine& machine) { RunBandoptWith(machine, {}); }

void RunBandoptWith(Machine& original, const KeyTable<TableScreen>& extra_keys) {
  // The band charts read HDWRE.CFG: a missing one is reported now, and so
  // is a folder where the files of a search cannot be written.
  CheckHardwareConfigForPlots(original);
  std::vector<std::string> file_names{std::string(kBestCsvName), std::string(kBestKeysName), "GRAFIX7.DAT"};
  for (int b = 1; b <= kMaxBands; ++b) file_names.push_back(BandChartName(static_cast<size_t>(b)));
  CheckFilesReplaceable(original.files, file_names);
  TypedAheadMachine typed_ahead(original);
  Machine& machine = typed_ahead.machine;
  machine.screen.SetColours(kBrightWhite, kBlue);
  machine.screen.Clear();
  BandProblem problem = AskBandProblem(machine);
  double seconds = 0;
  const SearchOutcome outcome = SearchUntilFound(machine, typed_ahead.keyboard, problem, seconds);
  const std::vector<DesignReport> reports = ReportDesigns(problem, outcome.best);
  const SearchSummary summary{outcome.counts, outcome.reevaluated, seconds};

  KeyTable<TableScreen> keys = BandoptTableKeys();
  keys.insert(keys.end(), extra_keys.begin(), extra_keys.end());
  TableScreen screen{problem, reports, summary};
  // The table is shown first; the files are complete before the first key
  // is read.
  ShowTable(machine, screen, keys);
  machine.display.Present();
  WriteBestFiles(machine.files, problem, reports);
  RunKeyTable(machine, keys, screen, [&] { ShowTable(machine, screen, keys); });
}

}  // namespace sv
