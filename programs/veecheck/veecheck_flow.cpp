/*
 * Runs the whole check: reads the model's pattern file, writes the NEC-2 decks, has them solved,
 * writes the comparison charts and then shows a table whose keys open the charts. RunVeecheck does
 * the checks that need no design and finds the solver; RunVeecheckWith does the rest in a fixed
 * order. Decks come before the test for a solver, so that they exist even when none is found, and
 * charts come before the table, since its keys plot them from disk. One set of LengthCheck records
 * feeds the charts, the table and its notes.
 */
#include "programs/veecheck/veecheck_flow.h"

#include <algorithm>
#include <cmath>

#include "console/fatal_error.h"
#include "console/key_table.h"
#include "console/number_text.h"
#include "console/text_screen.h"
#include "graphics/hardware_config.h"
#include "files/files.h"
#include "graphics/screen_modes.h"
#include "nec/nec_deck.h"
#include "nec/nec_report.h"
#include "xyplot/xy_plot.h"

namespace sv {
namespace {

constexpr int kColumn = 3;
// The rows from here down share out the screen: two headings and three lengths take rows 6 to 10,
// and the notes start at row 12. With all four optional notes there are seven, which end at row
// 18. Row 21 is for grafix7's failure and rows 22 and 23 are for the keys.
constexpr int kTableRow = 6;
constexpr int kKeysRow = 22;

// Column headings over the data rows below (their fields end in the same
// columns).
constexpr std::string_view kHeading1 = "  Length  Take-off (deg)   Main lobe gain (dBi)           Feed point (ohms)";
constexpr std::string_view kHeading2 = "     (m) Model NEC-2 Diff     Model   NEC-2    Diff   Model R NEC-2 R      jX";

std::string Masked(std::string_view mask, double value) { return FormatMasked(mask, {static_cast<long double>(value)}); }

// A take-off angle with "b" after it when the lobe is at the back.
std::string TakeoffText(const MainLobe& lobe) {
  // A blank takes the place of the "b" for a front lobe, so that the columns after it stay in
  // line.
  return Masked("###", lobe.TakeoffDeg()) + (lobe.AtBack() ? "b" : " ");
}

std::string ReactanceText(double reactance_ohm) {
  // The sign goes before the j and the size is printed without it: -35.2 ohms becomes "-j" and
  // then 35.2 in its field.
  return std::string(reactance_ohm < 0 ? "-j" : "+j") + Masked("####.#", std::abs(reactance_ohm));
}

std::string TableRow(const LengthCheck& check) {
  // Asked before the physical test, which is also false for a length that was not solved and would
  // report it as a failed solve.
  if (!check.Solved()) {
    return "  " + Masked("####.#", check.element_length_m) + "   " + TakeoffText(check.model) +
           "  not checked: NEC-2 would need " + std::to_string(check.unsolved_segments) + " segments (at most " +
           std::to_string(kMaxTotalSegments) + ")";
  }
  // A failed solve shows the model's angle and the reason in place of numbers, and names the
  // report to look in.
  if (!check.NecSolutionPhysical()) {
    return "  " + Masked("####.#", check.element_length_m) + "   " + TakeoffText(check.model) + "  NEC-2 failed: " +
           check.nec.FailureReason() + ", see " + check.nec.report_name;
  }
  // The blanks and field widths here must match the two heading lines. The star goes at the very
  // end, so it moves no column.
  return "  " + Masked("####.#", check.element_length_m) + "   " + TakeoffText(check.model) + " " +
         TakeoffText(check.nec.lobe) + " " + Masked("####", check.TakeoffDifferenceDeg()) + "   " +
         Masked("####.##", check.model.gain_dbi) + " " + Masked("####.##", check.nec.lobe.gain_dbi) + " " +
         Masked("####.##", check.GainDifferenceDb()) + "   " + Masked("#####.#", check.model_resistance_ohm) + " " +
         Masked("#####.#", check.nec.resistance_ohm) + " " + ReactanceText(check.nec.reactance_ohm) +
         (check.NecConverged() ? "" : "*");
}

// The design to check is a run of veemodel's in this folder: without it,
// the report says so.
std::string ReadElevationFile(Machine& machine) {
  try {
    return machine.files.ReadWholeFile(kElevationFileName);
  } catch (const FatalError& error) {
    // Only a missing file gets the advice; any other error, such as one in reading, goes on
    // unchanged.
    if (error.error_number() != kFileNotFound) throw;
    throw error.WithAdvice(std::string(kElevationFileName) +
                           " is written by veemodel: run veemodel in this folder first, then veecheck");
  }
}

void ShowDesign(Machine& machine, const PatternDesign& design) {
  machine.screen.SetColours(kBrightWhite, kBlue);
  // Clearing after the colours are set lays the new background over the whole screen. It also
  // removes a progress line or an older table.
  machine.screen.Clear();
  PrintAt(machine, 2, kColumn, design.text.title1);
  PrintAt(machine, 3, kColumn, design.text.title2);
  PrintAt(machine, 4, kColumn, "Design values as rounded in SV_ELPAT.DAT");
}

// Prints the advice on the screen and then ends with the fatal "file not found". It relies on the
// decks having been written already, as its text says so.
[[noreturn]] void ReportMissingSolver(Machine& machine, bool skipped_lengths) {
  const std::string suite_solver = "../" + std::string(kSuiteNecSolverFolder) + "/" + std::string(kNecSolverName);
  constexpr int coarse = kCoarseSegmentsPerWavelength;
  PrintAt(machine, kTableRow, kColumn, "The NEC-2 solver is missing: no " + suite_solver + " beside veecheck,");
  PrintAt(machine, kTableRow + 1, kColumn, "and no nec2c on PATH. The decks " + NecDeckFileName(1) + " .. " +
                                               NecDeckFileName(3) + " are written");
  PrintAt(machine, kTableRow + 2, kColumn, "(and the coarser " + NecDeckFileName(1, coarse) + " .. " +
                                               NecDeckFileName(3, coarse) + "); to check them, build the");
  PrintAt(machine, kTableRow + 3, kColumn, "suite's solver (Debian's nec2c with a fix):");
  PrintAt(machine, kTableRow + 5, kColumn + 4, kNecInstallHint);
  PrintAt(machine, kTableRow + 7, kColumn, "(" + std::string(kNecInstallWhere) + "),");
  PrintAt(machine, kTableRow + 8, kColumn, "and run veecheck again.");
  // Without this note a user would look in vain for the decks of a skipped length, which the lines
  // above seem to promise.
  if (skipped_lengths) {
    PrintAt(machine, kTableRow + 10, kColumn,
            "(A length whose deck would need more than " + std::to_string(kMaxTotalSegments) +
                " segments gets no deck.)");
  }
  // The message repeats the essentials of the screen text, so that the error alone tells what is
  // missing and how to get it.
  Fail(kFileNotFound, "no NEC-2 solver (neither " + suite_solver + " nor nec2c on PATH); decks written; build it with: " +
                          std::string(kNecInstallHint) + " (" + std::string(kNecInstallWhere) + ")");
}

// The overview in grafix7, which returns here: its status, 0 after a chart.
// HDWRE.CFG is checked first, as the charts of the other keys read it, so
// that its report is veecheck's own and stays on the screen.
int ShowOverviewInPlotter(Machine& machine) {
  CheckHardwareConfigForPlots(machine);
  return machine.programs.RunToEnd("grafix7");
}

// What the table's keys work on.
struct TableScreen {
  // References, not copies: the design and the checks must outlive the screen, as the locals of
  // RunVeecheckWith do while the key loop runs.
  const PatternDesign& design;
  const std::array<LengthCheck, 3>& checks;
  int plotter_status = 0;  // of grafix7 run by the last key, 0 after any other
};

// The one list of keys: it drives the key loop, the two key lines under the table and the help
// text. It is built once, on the first call. The number in each entry picks the key line it stands
// on, 0 for the upper and 1 for the lower.
const KeyTable<TableScreen>& TableKeys() {
  // Turns a fixed text into the label function an entry needs. It keeps only the pointer, so it
  // may be given string literals but not a temporary string's text.
  const auto label = [](const char* text) { return [text](const TableScreen&) { return std::string(text); }; };
  static const KeyTable<TableScreen> keys{
      {"123", "1, 2, 3", "the chart of that length (it reads HDWRE.CFG); a key returns", 0,
       label("1, 2, 3: chart of that length"), nullptr,
       [](Machine& machine, TableScreen& screen, char key) {
         // Cleared before plotting, so that a failure of an earlier grafix7 run isn't shown again
         // after this key.
         screen.plotter_status = 0;
         // The digit gives the file number: '2' - '0' is 2, which opens SV_CMP2.DAT.
         PlotXyFile(machine, LengthChartFileName(key - '0'));
         return KeyDone::kShowAgain;
       }},
      {"A", "A", "the three charts in turn, a key after each", 0, label("A: all three"), nullptr,
       [](Machine& machine, TableScreen& screen, char) {
         screen.plotter_status = 0;
         for (int i = 1; i <= 3; ++i) PlotXyFile(machine, LengthChartFileName(i));
         return KeyDone::kShowAgain;
       }},
      {"G", "G",
       "runs the grafix7 beside veecheck with the overview; the key\n"
       "that ends its chart is grafix7's, then the table again",
       0, label("G: all six in grafix7"), nullptr,
       [](Machine& machine, TableScreen& screen, char) {
         // The status is kept for the redraw that follows, which prints it when it isn't 0.
         screen.plotter_status = ShowOverviewInPlotter(machine);
         return KeyDone::kShowAgain;
       }},
      {std::string(1, kEscapeKey) + "Q", "Esc, Q", "ends veecheck (status 0); all files stay", 1,
       [](const TableScreen&) {
         return "Esc, Q: end   (charts " + LengthChartFileName(1) + " .. " + LengthChartFileName(3) + ", overview " +
                std::string(kComparisonChartName) + ")";
       },
       nullptr, [](Machine&, TableScreen&, char) { return KeyDone::kLeave; }},
  };
  return keys;
}

void ShowTable(Machine& machine, const TableScreen& screen) {
  std::vector<std::string> rows = ComparisonTableRows(screen.checks);
  for (size_t i = 0; i < rows.size(); ++i) PrintAt(machine, kTableRow + static_cast<int>(i), 1, rows[i]);
  // One empty row is left after the table: five rows from row 6 end at 10, so the notes begin at
  // 12.
  int row = kTableRow + static_cast<int>(rows.size()) + 1;
  for (const std::string& note : ComparisonTableNotes(screen.checks)) PrintAt(machine, row++, kColumn, note);
  PrintAt(machine, kKeysRow, kColumn, KeyLine(TableKeys(), screen, 0, "   "));
  PrintAt(machine, kKeysRow + 1, kColumn, KeyLine(TableKeys(), screen, 1, "   "));
}

// The table again after a key; grafix7's failure under the keys.
void ShowDesignAndTable(Machine& machine, const TableScreen& screen) {
  // A chart may have left a graphics mode on, so text mode comes back before anything is printed.
  SelectScreenMode(machine, kTextMode);
  ShowDesign(machine, screen.design);
  ShowTable(machine, screen);
  // Printed last, since ShowDesign clears the screen.
  if (screen.plotter_status != 0) {
    PrintAt(machine, kKeysRow - 1, kColumn,
            "grafix7 ended with status " + std::to_string(screen.plotter_status) + ": run grafix7 here to see why");
  }
}

}  // namespace

// Returns the fine segment count of each length, also of those too large to solve, because the
// table reports that count. The deck texts are all made before the first file is replaced, so an
// error in making one leaves the files on disk as they were.
FineSegments WriteNecDecks(const WorkingDirectory& files, const PatternDesign& design) {
  FineSegments fine_segments{};
  std::vector<std::pair<std::string, std::string>> decks;
  for (int i = 0; i < 3; ++i) {
    const NecDesign length = NecDesignOf(design, i);
    fine_segments[static_cast<size_t>(i)] = NecTotalSegments(length, kFineSegmentsPerWavelength);
    // The fine count decides for both decks: above the limit neither the fine nor the coarse one
    // is made. A count equal to the limit is still accepted.
    if (fine_segments[static_cast<size_t>(i)] > kMaxTotalSegments) continue;
    for (int segments : kSegmentations) {
      decks.emplace_back(NecDeckFileName(i + 1, segments), NecDeckText(length, segments));
    }
  }
  for (const auto& [name, text] : decks) files.ReplaceFile(name, text);
  return fine_segments;
}

// Needs the decks WriteNecDecks wrote and the segment counts it returned, for the same design. The
// callback is called before each solve with the deck's name, which lets the caller show progress
// while the solver is busy.
std::array<LengthCheck, 3> SolveAndCompare(const WorkingDirectory& files, const NecSolver& solver,
                                           const PatternDesign& design, const FineSegments& segments,
                                           const std::function<void(std::string_view deck_name)>& before_solve) {
  std::array<LengthCheck, 3> checks;
  for (int i = 0; i < 3; ++i) {
    // The same test as in WriteNecDecks, so a length without decks is never handed to the solver.
    if (segments[static_cast<size_t>(i)] > kMaxTotalSegments) {
      checks[static_cast<size_t>(i)] = UnsolvedLength(design, i, segments[static_cast<size_t>(i)]);
      continue;
    }
    std::array<NecSolve, 2> solves;
    // The order of kSegmentations matters: the first solve is passed on as the fine one and the
    // second as the coarse one.
    for (size_t k = 0; k < kSegmentations.size(); ++k) {
      const std::string deck_name = NecDeckFileName(i + 1, kSegmentations[k]);
      const std::string report_name = NecReportFileName(i + 1, kSegmentations[k]);
      before_solve(deck_name);
      const std::string report_text = SolveNecDeck(solver, files, deck_name, report_name);
      // Only the reading of the report is inside the try; an error from the solve itself passes
      // through with its own message.
      try {
        solves[k] = NecSolveOf(ReadNecReport(report_text, report_name), design.azimuth_deg, report_name);
      } catch (const FatalError& error) {
        // A report the solver ended well but that is not a report of the
        // deck (cut short, garbled, another cut) is the solver's failure,
        // as a solve that ends with an error is.
        Fail(kDeviceIoError, "nec2c's report of " + deck_name + " cannot be read: " + error.what_failed());
      }
    }
    checks[static_cast<size_t>(i)] = CompareLength(design, i, std::move(solves[0]), std::move(solves[1]));
  }
  return checks;
}

// The headings come first, then one row for each length in order. ShowTable prints them from
// column 1, so the rows bring their own indentation.
std::vector<std::string> ComparisonTableRows(const std::array<LengthCheck, 3>& checks) {
  std::vector<std::string> rows{std::string(kHeading1), std::string(kHeading2)};
  for (const LengthCheck& check : checks) rows.push_back(TableRow(check));
  return rows;
}

std::vector<std::string> ComparisonTableNotes(const std::array<LengthCheck, 3>& checks) {
  // These three lines stand under every table; the ones added below appear only when a row has the
  // mark or text they explain.
  std::vector<std::string> notes{
      "Diff: NEC-2 minus model.  NEC-2: Sommerfeld/Norton ground, " + NecCardNumber(kTerminationOhm) + " ohm loads",
      "at the legs' far ends wired down to ground, segments of at most 1/40 wave.",
      "Model R: from the rounded design values.  Reports: SV_NEC1.OUT .. SV_NEC3.OUT",
  };
  bool back_lobe = false, unconverged = false, failed = false, unsolved = false;
  for (const LengthCheck& check : checks) {
    // A failed row shows the model's take-off angle only.
    back_lobe = back_lobe || check.model.AtBack() || (check.NecSolutionPhysical() && check.nec.lobe.AtBack());
    // Counts a length whose fine solve is good but whose coarse one failed or differs, which are
    // the rows that end in a star. A failed fine solve has its own note.
    unconverged = unconverged || (check.NecSolutionPhysical() && !check.NecConverged());
    failed = failed || (check.Solved() && !check.NecSolutionPhysical());
    unsolved = unsolved || !check.Solved();
  }
  if (back_lobe) notes.push_back("b: main lobe at the back, take-off counted from the back horizon.");
  if (unconverged) notes.push_back("*: the 1/20-wave solve (SV_NEC1C.OUT ..) differs by > " + ConvergenceLimitsText("deg") + ".");
  if (failed) notes.push_back("NEC-2 failed: feed R, radiated power or efficiency (0-100 %) impossible.");
  if (unsolved) {
    notes.push_back("not checked: more than " + std::to_string(kMaxTotalSegments) +
                    " segments (1/40 wave) would take too long here.");
  }
  return notes;
}

// All four texts are made before the first file is replaced: a curve with a wrong number of points
// then ends the run with the older charts untouched.
void WriteComparisonCharts(const WorkingDirectory& files, const PatternDesign& design,
                           const std::array<LengthCheck, 3>& checks) {
  std::array<std::string, 3> charts;
  for (int i = 0; i < 3; ++i) charts[static_cast<size_t>(i)] = LengthChartText(design, i, checks[static_cast<size_t>(i)]);
  const std::string overview = ComparisonChartText(design, checks);
  for (int i = 0; i < 3; ++i) files.ReplaceFile(LengthChartFileName(i + 1), charts[static_cast<size_t>(i)]);
  files.ReplaceFile(kComparisonChartName, overview);
}

// Every file the check writes: the decks, the solver's reports, the charts.
std::vector<std::string> VeecheckFileNames() {
  // Must name each file the run writes, or a folder problem with that file would show up only
  // after the solves. With two segmentations that is 3 x 5 + 1 = 16 names.
  std::vector<std::string> names;
  for (int i = 1; i <= 3; ++i) {
    for (int segments : kSegmentations) {
      names.push_back(NecDeckFileName(i, segments));
      names.push_back(NecReportFileName(i, segments));
    }
    names.push_back(LengthChartFileName(i));
  }
  names.emplace_back(kComparisonChartName);
  return names;
}

std::string TableKeyUsage() { return KeyUsage(TableKeys()); }

void RunVeecheck(Machine& machine) {
  // The files are written after the solves: a folder where they cannot be
  // is reported before anything is solved.
  CheckFilesReplaceable(machine.files, VeecheckFileNames());
  const std::optional<NecSolver> solver = FindNecSolver();
  // A solver with the ground fault gives wrong answers over real ground: it
  // is refused at once, before the design is read.
  if (solver) RefuseNecSolverWithGroundFault(*solver);
  // The solver may be empty here; its absence is reported later, once the decks are written.
  RunVeecheckWith(machine, solver);
}

// Takes the solver as an argument, empty for none, and does no search or ground-fault test of its
// own: those are the caller's part.
void RunVeecheckWith(Machine& machine, const std::optional<NecSolver>& solver) {
  const PatternDesign design = ReadPatternDesign(ReadElevationFile(machine), kElevationFileName);
  ShowDesign(machine, design);
  const FineSegments segments = WriteNecDecks(machine.files, design);
  const bool skipped_lengths =
      std::any_of(segments.begin(), segments.end(), [](int count) { return count > kMaxTotalSegments; });
  // Does not return, so the solver can be dereferenced below.
  if (!solver) ReportMissingSolver(machine, skipped_lengths);

  const std::array<LengthCheck, 3> checks =
      SolveAndCompare(machine.files, *solver, design, segments, [&machine](std::string_view deck_name) {
        // Two blanks at the end wipe what a longer name left: SV_NEC2.NEC follows SV_NEC1C.NEC on
        // the same row and is one character shorter.
        PrintAt(machine, kTableRow, kColumn, "Solving " + std::string(deck_name) + " with nec2c ...  ");
        // Brings the line to the display before the solve starts, which may take a while.
        machine.display.Present();
      });
  WriteComparisonCharts(machine.files, design, checks);
  TableScreen screen{design, checks};
  // Drawn anew to clear the progress line, which stands on the row of the table's first heading.
  ShowDesign(machine, design);
  ShowTable(machine, screen);
  // The redraw reads the same screen object the key actions change, which is how grafix7's status
  // gets under the table.
  RunKeyTable(machine, TableKeys(), screen, [&] { ShowDesignAndTable(machine, screen); });
}

}  // namespace sv
