#include "programs/bandopt/nec_check.h"

#include <algorithm>
#include <cmath>

#include "bandcheck/opt_csv.h"
#include "console/entry_reason.h"
#include "console/fatal_error.h"
#include "console/prompt_loop.h"
#include "console/word_wrap.h"
#include "graphics/hardware_config.h"
#include "programs/bandopt/chart_config.h"
#include "console/number_text.h"
#include "console/text_screen.h"
#include "graphics/screen_modes.h"
#include "nec/nec_batch.h"
#include "nec/nec_deck.h"
#include "programs/bandopt/bandopt_flow.h"
#include "programs/bandopt/build_sheet.h"
#include "programs/bandopt/dialogue.h"
#include "programs/bandopt/match_search.h"
#include "programs/bandopt/nec_check_files.h"
#include "programs/bandopt/next_band_key.h"
#include "programs/bandopt/nec_views.h"
#include "programs/bandopt/nec_wire_charts.h"
#include "programs/bandopt/typed_ahead.h"
#include "xyplot/xy_plot.h"

namespace sv {
namespace {

constexpr int kColumn = 3;
constexpr int kPromptRow = 4;
constexpr int kProgressRow = 6;
constexpr int kRowsRow = 4;
constexpr int kKeysRow = 22;
constexpr int kNotesRow = kKeysRow - 1;
constexpr size_t kBandsOnScreen = 3;
constexpr size_t kMaxRow = 79;
// The progress line is written again at most this often (ticks), and at
// each deck that ends.
constexpr uint64_t kProgressTicks = 4;

// A row of 85 characters becomes its first 76 and three dots, 79 in all; one of 79 or fewer stays
// as it is.
std::string Fit(std::string row) {
  if (row.size() > kMaxRow) row = row.substr(0, kMaxRow - 3) + "...";
  return row;
}

std::string Masked(std::string_view mask, long double value) { return FormatMasked(mask, {value}); }

// R in 7 columns, then jX in 9: " -j1234.5".
std::string ImpedanceText(double r_ohm, double x_ohm) {
  // The sign goes in front of the j, so the mask gets only the magnitude.
  return Masked("#####.#", r_ohm) + (x_ohm < 0 ? " -j" : " +j") + Masked("####.#", std::abs(x_ohm));
}

// The first failure of a band: its frequency and reason.
std::string FirstFailure(const BandCheck& band) {
  for (const FrequencyCheck& f : band.frequencies) {
    // Rounded to whole kHz, so a frequency such as 14.174999 reads 14.175.
    if (!f.ok()) return EntryNumber(std::round(f.frequency_mhz * 1000) / 1000) + " MHz: " + f.failure;
  }
  return "";
}

// Whether Esc stopped the solve of the band's deck.
bool Stopped(const BandCheck& band) {
  return std::any_of(band.frequencies.begin(), band.frequencies.end(),
                     [](const FrequencyCheck& f) { return f.failure_kind == CheckFailure::kStopped; });
}

bool AnyBandSolved(const std::vector<DesignCheck>& checks) {
  for (const DesignCheck& check : checks) {
    for (const BandCheck& band : check.bands) {
      if (band.WorstWantedGain()) return true;
    }
  }
  return false;
}

// Why a band shows no numbers: the one reason of a deck whose every
// frequency failed alike (the solve itself failed, or its report holds
// none of them), else how many failed and the first.
std::string FailureText(const BandCheck& band) {
  if (Stopped(band)) return std::string(kStoppedFailure);
  const FrequencyCheck& first = band.frequencies.front();
  const bool alike = std::all_of(band.frequencies.begin(), band.frequencies.end(),
                                 [&](const FrequencyCheck& f) { return f.failure == first.failure; });
  if (alike && band.frequencies.size() > 1) {
    switch (first.failure_kind) {
      case CheckFailure::kNotInReport:
        return "NEC-2 failed: its report holds none of the frequencies";
      case CheckFailure::kCannotModel:
        return first.failure;  // "NEC-2 cannot model this design: ..."
      case CheckFailure::kSolve:
        // The row names the design and band; the deck need not be named again.
        return "NEC-2 failed: " + first.failure_cause;
      default:
        return "NEC-2 failed: " + first.failure;
    }
  }
  return "NEC-2 failed at " + std::to_string(band.FailedCount()) + " of " + std::to_string(band.frequencies.size()) +
         " (" + FirstFailure(band) + ")";
}

// The rows of one design on one band: one with the numbers, or the reason
// NEC-2 gave none, wrapped between words under its first row's reason.
std::vector<std::string> BandRows(int rank, int band_number, const BandReport& model, const BandCheck& nec) {
  const std::string start = Masked(" #", rank) + Masked("   #", band_number) + Masked("   ####.##", model.worst_wanted_gain_dbi);
  const std::optional<double> worst_gain = nec.WorstWantedGain();
  const std::optional<double> worst_swr = nec.WorstSwr();
  if (!worst_gain || !worst_swr) {
    const std::string indent(start.size() + 2, ' ');
    std::vector<std::string> rows = WrapWords(FailureText(nec), kMaxRow - indent.size());
    for (std::string& row : rows) row = indent + row;
    rows.front().replace(0, start.size(), start);
    return rows;
  }
  const FrequencyCheck& centre = nec.Centre();
  return {Fit(start + Masked(" ####.##", *worst_gain) +
             Masked(" ###.##", *worst_gain - static_cast<double>(model.worst_wanted_gain_dbi)) +
             Masked("    ##", model.centre_takeoff_deg) + Masked("    ##", centre.lobe.TakeoffDeg()) + "  " +
             ImpedanceText(centre.feed_r_ohm, centre.feed_x_ohm) + Masked(" ####.##", model.worst_swr) +
             Masked(" ####.##", *worst_swr) + (nec.Converged() ? "" : " *"))};
}

// The termination resistance typed at the prompt; a refused entry beeps,
// shows the prompt again and why on the suite's reason row.
// Nothing when Esc on the empty entry goes back to the table.
std::optional<double> AskTerminationOhm(Machine& machine) {
  Prompt prompt{kPromptRow, kColumn,
                "Termination resistance of the NEC-2 decks in ohms (empty: " + EntryNumber(kDefaultTerminationOhm) + ")",
                1};
  prompt.empty_line = EntryNumber(kDefaultTerminationOhm);
  prompt.back_on_escape = true;
  const std::optional<PromptAnswer> answer = AskOrGoBack(
      machine, prompt,
      [](const PromptAnswer& typed) -> std::optional<std::string> {
        const long double ohm = typed.values[0];
        const RangeEnd low{kLowestTerminationOhm, true}, high{kHighestTerminationOhm, true};
        if (std::isfinite(ohm) && WithinRange(ohm, low, high)) return std::nullopt;
        return RangeReason("termination resistance", ohm, low, high);
      },
      [&] { PrintAt(machine, 2, kColumn, "NEC-2 check of the best designs"); });
  if (!answer) return std::nullopt;
  return static_cast<double>(answer->values[0]);
}

std::vector<Design> CheckDesigns(const std::vector<DesignReport>& reports) {
  std::vector<Design> designs;
  for (size_t d = 0; d < reports.size() && d < kMaxCheckedDesigns; ++d) {
    designs.push_back(reports[d].ranked.design);
  }
  return designs;
}

[[noreturn]] void ReportMissingSolver(Machine& machine, const BandProblem& problem,
                                      const std::vector<DesignReport>& reports, double termination_ohm) {
  for (const PlannedDeck& deck : PlanBandDecks(problem, CheckDesigns(reports), termination_ohm)) {
    if (!deck.text.empty()) machine.files.ReplaceFile(deck.deck_name, deck.text);
  }
  const std::string suite_solver = "../" + std::string(kSuiteNecSolverFolder) + "/" + std::string(kNecSolverName);
  PrintAt(machine, kProgressRow, kColumn, "The NEC-2 solver is missing: no " + suite_solver + " beside bandopt,");
  PrintAt(machine, kProgressRow + 1, kColumn, "and no nec2c on PATH. The decks SV_OPT11.NEC .. are written; to");
  PrintAt(machine, kProgressRow + 2, kColumn, "check them, build the suite's solver (Debian's nec2c with a fix):");
  PrintAt(machine, kProgressRow + 4, kColumn + 4, kNecInstallHint);
  PrintAt(machine, kProgressRow + 6, kColumn, "(" + std::string(kNecInstallWhere) + "),");
  PrintAt(machine, kProgressRow + 7, kColumn, "and run bandopt again.");
  Fail(kFileNotFound, "no NEC-2 solver (neither " + suite_solver + " nor nec2c on PATH); decks written; build it with: " +
                          std::string(kNecInstallHint) + " (" + std::string(kNecInstallWhere) + ")");
}

// What the check's screen shows and which chart it is at.
struct CheckScreen {
  const BandProblem& problem;
  const std::vector<DesignReport>& reports;
  const std::vector<DesignCheck>& checks;
  // NEC-2's azimuth cut of each design and band.
  const std::vector<std::vector<AzimuthCut>>& cuts;
  double termination_ohm = 0;
  size_t design = 0, band = 0;  // from 0
  // The kind of chart shown last; G hands over that kind for the design
  // and band the key line names (the gain chart before any is shown).
  NecChart last_kind = NecChart::kWantedGain;
  // The table's second view (key F): front-to-back and the terminations.
  bool figures = false;
  // Asked at the first build sheet (key K), kept for the others.
  std::optional<double> transmitter_w;
  std::string message;  // a word on the notes' row after a key, once
};

const KeyTable<CheckScreen>& CheckScreenKeys();

void ShowCheckScreen(Machine& machine, CheckScreen& screen) {
  SelectScreenMode(machine, kTextMode);
  machine.screen.SetColours(kBrightWhite, kBlue);
  machine.screen.Clear();
  // The title wraps (long resistances typed) onto the files' row, which
  // then stands in the blank row above the table.
  const std::vector<std::string> title = WrapWords(
      "NEC-2 check of the " +
          (screen.checks.size() == 1 ? std::string("best design") : std::to_string(screen.checks.size()) + " best") +
          " (" + EntryNumber(screen.termination_ohm) + " ohm loads to ground, " +
          EntryNumber(screen.problem.feed_line_ohm) + " ohm line)",
      kMaxRow);
  int title_row = 1;
  for (size_t i = 0; i < title.size() && title_row < kRowsRow - 1; ++i) PrintAt(machine, title_row++, 1, title[i]);
  PrintAt(machine, title_row, 1,
          Fit("Files: SV_OPT11.NEC/.OUT/.S1P .., SV_OPT1.S1P, " + std::string(kOptCsvFileName) +
              ", SV_OPT11W/S/Z/I.DAT"));
  // The bands in pages of as many as fit above the merits (a failure's
  // reason may take more than one row), the page of the screen's band shown.
  const auto rows_of = [&](size_t first, size_t count) {
    return screen.figures ? NecFigureRows(screen.problem, screen.checks, first, count)
                          : NecCheckRows(screen.problem, screen.reports, screen.checks, first, count);
  };
  const std::vector<std::string> merits = NecMeritRows(screen.reports, screen.checks);
  const size_t room = static_cast<size_t>(kNotesRow - kRowsRow) - merits.size() - 1;
  size_t first_band = 0, count = 0;
  for (size_t b = 0; b < screen.problem.bands.size(); ++b) {
    if (count > 0 && (rows_of(first_band, count + 1).size() > room || count == kBandsOnScreen)) {
      if (b > screen.band) break;
      first_band = b;
      count = 0;
    }
    ++count;
  }
  int row = kRowsRow;
  for (const std::string& text : rows_of(first_band, count)) {
    if (row >= kNotesRow - static_cast<int>(merits.size()) - 1) break;
    PrintAt(machine, row++, 1, text);
  }
  ++row;
  for (const std::string& text : merits) PrintAt(machine, row++, 1, text);
  PrintAt(machine, kNotesRow, 1,
          !screen.message.empty() ? Fit(screen.message)
          : screen.figures        ? "Per kW into the feed where a termination is hottest.  Front/back: W less behind"
                                  : "W: mean gain at the wanted angles.  *: coarse centre off by > " +
                                        EntryNumber(kConvergedGainDb) + " dB or " +
                                        std::to_string(kConvergedTakeoffDeg) + " deg");
  screen.message.clear();
  PrintAt(machine, kKeysRow, 1,
          Fit("Design " + std::to_string(screen.design + 1) + ", band " + std::to_string(screen.band + 1) +
              ":  " + KeyLine(CheckScreenKeys(), screen, 0, "  ")));
  PrintAt(machine, kKeysRow + 1, 1, Fit(KeyLine(CheckScreenKeys(), screen, 1, "  ")));
}

// The data file of a chart of the screen's design and band, when NEC-2
// gave it points (a chart needs two solved frequencies).
std::optional<std::string> ChartOfScreen(const CheckScreen& screen, NecChart chart) {
  const int rank = static_cast<int>(screen.design) + 1, band = static_cast<int>(screen.band) + 1;
  const std::vector<FrequencyCheck>& frequencies = screen.checks[screen.design].bands[screen.band].frequencies;
  const auto solved = std::count_if(frequencies.begin(), frequencies.end(), [](const FrequencyCheck& f) { return f.ok(); });
  if (solved < 2) return std::nullopt;
  // NEC-2's own charts were written when they had something to show.
  if ((chart == NecChart::kImpedance || chart == NecChart::kCurrents) &&
      !WireChartText(screen.problem, screen.reports.at(screen.design), rank, band, screen.checks[screen.design], chart)) {
    return std::nullopt;
  }
  return NecChartFileName(rank, band, chart);
}

bool ShowChart(Machine& machine, CheckScreen& screen, NecChart chart) {
  const std::optional<std::string> name = ChartOfScreen(screen, chart);
  if (!name) return false;
  // An SWR below 1 means nothing: its axis starts at 1 at the lowest.
  PlotXyFileFor(machine, *name, BandoptChartConfig(machine),
                chart == NecChart::kSwr ? std::optional<double>(1) : std::nullopt);
  screen.last_kind = chart;
  return true;
}

// Whether the design has a solved frequency to draw its Smith chart from.
bool AnySolved(const DesignCheck& check) {
  return std::any_of(check.bands.begin(), check.bands.end(), [](const BandCheck& band) {
    return std::any_of(band.frequencies.begin(), band.frequencies.end(), [](const FrequencyCheck& f) { return f.ok(); });
  });
}

// A key of an XY chart of the screen's design and band.
ScreenKey<CheckScreen> ChartKey(const char* key, std::string label, NecChart chart) {
  return {key, key, "", 0, [label](const CheckScreen&) { return label; }, nullptr,
          [chart](Machine& machine, CheckScreen& screen, char) {
            return ShowChart(machine, screen, chart) ? KeyDone::kShowAgain : KeyDone::kBeep;
          }};
}

// The check screen's keys, in the order of its key lines.
const KeyTable<CheckScreen>& CheckScreenKeys() {
  static const KeyTable<CheckScreen> keys{
      ChartKey("W", "W: gain", NecChart::kWantedGain),
      ChartKey("S", "S: SWR", NecChart::kSwr),
      ChartKey("Z", "Z: R, X", NecChart::kImpedance),
      {"R", "R", "", 0, [](const CheckScreen&) { return std::string("R: Smith"); }, nullptr,
       [](Machine& machine, CheckScreen& screen, char) {
         const DesignCheck& check = screen.checks[screen.design];
         if (!AnySolved(check)) return KeyDone::kBeep;
         ShowSmithChart(machine, screen.problem, screen.reports.at(screen.design), check,
                        static_cast<int>(screen.design) + 1, static_cast<int>(screen.band) + 1, screen.termination_ohm);
         return KeyDone::kShowAgain;
       }},
      ChartKey("I", "I: currents", NecChart::kCurrents),
      {"A", "A", "", 0, [](const CheckScreen&) { return std::string("A: azimuth"); }, nullptr,
       [](Machine& machine, CheckScreen& screen, char) {
         const AzimuthCut& cut = screen.cuts.at(screen.design).at(screen.band);
         if (!cut.ok()) return KeyDone::kBeep;
         ShowAzimuthPattern(machine, screen.problem, screen.reports.at(screen.design).ranked.design, cut,
                            screen.termination_ohm);
         return KeyDone::kShowAgain;
       }},
      {"G", "G", "", 1, [](const CheckScreen&) { return std::string("G: grafix7 and back"); }, nullptr,
       [](Machine& machine, CheckScreen& screen, char) -> KeyDone {
         const std::optional<std::string> name = ChartOfScreen(screen, screen.last_kind);
         if (!name) return KeyDone::kBeep;
         screen.message = RunGrafix7With(machine, *name);
         return KeyDone::kShowAgain;
       }},
      {"K", "K", "", 1, [](const CheckScreen&) { return std::string("K: build sheet"); }, nullptr,
       [](Machine& machine, CheckScreen& screen, char) {
         if (!screen.transmitter_w) {
           const auto title = [&] {
             PrintAt(machine, 2, kColumn, "Build sheet of design " + std::to_string(screen.design + 1));
           };
           machine.screen.Clear();
           title();
           screen.transmitter_w = AskTransmitterPower(machine, kPromptRow, title);
           // Esc on the empty entry: back to the check, no sheet.
           if (!screen.transmitter_w) return KeyDone::kShowAgain;
         }
         ShowBuildSheet(machine, BuildSheetDesign{screen.problem, screen.reports.at(screen.design),
                                                  screen.checks[screen.design], static_cast<int>(screen.design) + 1,
                                                  screen.termination_ohm, *screen.transmitter_w});
         return KeyDone::kShowAgain;
       }},
      {"F", "F", "", 1,
       [](const CheckScreen& screen) { return std::string(screen.figures ? "F: feed" : "F: power"); }, nullptr,
       [](Machine&, CheckScreen& screen, char) {
         screen.figures = !screen.figures;
         return KeyDone::kShowAgain;
       }},
      {"D", "D", "", 1,
       [](const CheckScreen& screen) { return screen.checks.size() > 1 ? std::string("D: design") : ""; },
       [](const CheckScreen& screen, char) { return screen.checks.size() > 1; },
       [](Machine&, CheckScreen& screen, char) {
         screen.design = (screen.design + 1) % screen.checks.size();
         return KeyDone::kShowAgain;
       }},
      NextBandKey<CheckScreen>("", 1, "B: band", &CheckScreen::band),
      {std::string(1, kEscapeKey) + "Q", "Esc, Q", "", 1,
       [](const CheckScreen&) { return std::string("Esc, Q: back"); }, nullptr,
       [](Machine&, CheckScreen&, char) { return KeyDone::kLeave; }},
  };
  return keys;
}

}  // namespace

std::vector<std::string> NecCheckRows(const BandProblem& problem, const std::vector<DesignReport>& reports,
                                      const std::vector<DesignCheck>& checks, size_t first_band, size_t band_count) {
  std::vector<std::string> rows{
      "         Worst wanted W (dBi)    Take-off    NEC-2 feed, centre  Worst SWR",
      " D   B     Model   NEC-2   Diff Model NEC-2        R       jX   Model   NEC-2",
  };
  for (size_t b = first_band; b < problem.bands.size() && b < first_band + band_count; ++b) {
    for (size_t d = 0; d < checks.size(); ++d) {
      for (std::string& row : BandRows(static_cast<int>(d) + 1, static_cast<int>(b) + 1, reports.at(d).bands.at(b),
                                       checks[d].bands.at(b))) {
        rows.push_back(std::move(row));
      }
    }
  }
  return rows;
}

std::vector<std::string> NecMeritRows(const std::vector<DesignReport>& reports,
                                      const std::vector<DesignCheck>& checks) {
  // The model's rank of design d is d + 1, its place in the reports. NEC-2 ranks of 2, 1, 3
  // therefore mark designs 1 and 2 and leave 3 unmarked.
  const std::vector<int> nec_ranks = NecRanks(checks);
  std::vector<std::string> rows{"Design  Merit (dBi): model  NEC-2    Rank: model  NEC-2"};
  bool differs = false;
  for (size_t d = 0; d < checks.size(); ++d) {
    // Without a merit the row shows " failed", seven characters like the mask it replaces, so the
    // rank columns stay in line.
    const std::optional<double> merit = checks[d].Merit();
    const bool other_rank = nec_ranks[d] != static_cast<int>(d) + 1;
    differs = differs || other_rank;
    // Each field ends under the last letter of its heading.
    rows.push_back(Masked("   #", static_cast<long double>(d + 1)) +
                   Masked("               ####.##", reports.at(d).ranked.merit_dbi) +
                   (merit ? Masked("####.##", *merit) : std::string(" failed")) +
                   Masked("              #", static_cast<long double>(d + 1)) +
                   Masked("      #", static_cast<long double>(nec_ranks[d])) + (other_rank ? "  <- differs" : ""));
  }
  rows.push_back(differs ? "<- differs: NEC-2 ranks the design otherwise than the model."
                         : "NEC-2 keeps the model's order.");
  return rows;
}

// A missing solver is passed on rather than refused here, so that RunNecCheckWith can still ask
// for the resistance and write the decks.
void RunNecCheck(Machine& machine, const BandProblem& problem, const std::vector<DesignReport>& reports) {
  const std::optional<NecSolver> solver = FindNecSolver();
  // A solver with the ground fault gives wrong answers over real ground:
  // refused at once, before the prompt (veecheck's check).
  if (solver) RefuseNecSolverWithGroundFault(*solver);
  RunNecCheckWith(machine, problem, reports, solver, NecSolverSlots());
}

void RunNecCheckWith(Machine& outer, const BandProblem& problem, const std::vector<DesignReport>& reports,
                     const std::optional<NecSolver>& solver, unsigned parallel) {
  TypedAheadMachine typed_ahead(outer);
  Machine& machine = typed_ahead.machine;
  machine.screen.SetColours(kBrightWhite, kBlue);
  machine.screen.Clear();
  PrintAt(machine, 2, kColumn, "NEC-2 check of the best designs");
  const std::optional<double> asked_ohm = AskTerminationOhm(machine);
  if (!asked_ohm) return;
  const double termination_ohm = *asked_ohm;
  if (!solver) ReportMissingSolver(machine, problem, reports, termination_ohm);
  const std::vector<Design> designs = CheckDesigns(reports);

  EscProgress watch(machine, typed_ahead.keyboard.under(), kProgressRow + 1, kColumn);
  uint64_t shown_at = 0;
  size_t shown_done = SIZE_MAX;
  PrintAt(machine, kProgressRow, kColumn, "Solving with " + solver->executable.string());
  machine.display.Present();
  const auto keep_going = [&](const NecBatchProgress& progress) {
    std::vector<Key> held;
    const bool going = watch.Going(held);
    typed_ahead.keyboard.Hold(held);
    if (!going) return false;
    const uint64_t now = watch.ElapsedTicks();
    if (progress.done != shown_done || now >= shown_at + kProgressTicks) {
      watch.Show("NEC-2: " + std::to_string(progress.done) + " of " + std::to_string(progress.total) +
                 " decks solved, " + std::to_string(progress.running) + " running");
      shown_done = progress.done;
      shown_at = now;
    }
    return true;
  };
  const BandCheckResult result =
      RunBandCheckKeepingFinished(*solver, machine.files, problem, designs, termination_ohm, parallel, keep_going);
  // Esc before any band was solved whole leaves nothing to show; after,
  // the bands solved are shown and the others say so.
  if (result.stopped && !AnyBandSolved(result.checks)) {
    PrintAt(machine, kProgressRow + 3, kColumn, "NEC-2 check stopped with Esc: the solvers are ended, and no");
    PrintAt(machine, kProgressRow + 4, kColumn, "report of theirs is written. A key returns to the table.");
    WaitAndReadKey(machine);
    return;
  }
  const std::vector<DesignCheck>& checks = result.checks;
  std::vector<ModelAtNecFrequencies> model;
  // Then the azimuth cuts, at the take-off angles the band decks found; a
  // stop leaves them failed as stopped, and the bands solved are shown.
  bool stopped = result.stopped;
  std::vector<std::vector<AzimuthCut>> cuts(checks.size());
  for (size_t d = 0; d < checks.size(); ++d) {
    cuts[d].resize(checks[d].bands.size());
    for (AzimuthCut& cut : cuts[d]) cut.failure = std::string(kStoppedFailure);
  }
  if (!stopped) {
    PrintAt(machine, kProgressRow + 2, kColumn, "and the azimuth patterns at the main lobes' take-off angles");
    shown_done = SIZE_MAX;
    std::optional<std::vector<std::vector<AzimuthCut>>> solved =
        RunAzimuthCuts(*solver, machine.files, problem, designs, checks, termination_ohm, parallel, keep_going);
    if (solved) {
      cuts = std::move(*solved);
    } else {
      stopped = true;
    }
  }
  for (size_t d = 0; d < checks.size(); ++d) model.push_back(ModelAtFrequencies(problem, reports[d].ranked.design, checks[d]));
  WriteNecCheckFiles(machine.files, problem, reports, checks, model, termination_ohm);
  CheckScreen screen{problem,  reports, checks, cuts, termination_ohm, 0, 0, NecChart::kWantedGain,
                     false,    std::nullopt, ""};
  if (stopped) screen.message = "Stopped with Esc: what was not solved says so.";
  ShowCheckScreen(machine, screen);
  RunKeyTable(machine, CheckScreenKeys(), screen, [&] { ShowCheckScreen(machine, screen); });
}

ScreenKey<TableScreen> NecCheckTableKey() {
  return {std::string(1, kNecCheckKey), std::string(1, kNecCheckKey),
          "the NEC-2 check of the three best across every band (asks the\n"
          "terminations' resistance, empty: " + EntryNumber(kDefaultTerminationOhm) + " ohms; Esc stops the solves,\n"
          "keeping the bands solved); G there runs grafix7 and comes back",
          1, [](const TableScreen&) { return std::string(kNecCheckKeyLine); }, nullptr,
          [](Machine& machine, TableScreen& screen, char) {
            screen.nec_checked = true;
            RunNecCheck(machine, screen.problem, screen.reports);
            return KeyDone::kShowAgain;
          }};
}

void RunBandoptWithNecCheck(Machine& machine, const std::optional<std::string>& answers_file) {
  RunBandoptWith(machine, {NecCheckTableKey(), MatchSearchTableKey()}, answers_file);
}

}  // namespace sv
