#include "programs/veecheck/veecheck_flow.h"

#include <cmath>

#include "console/fatal_error.h"
#include "console/number_text.h"
#include "console/text_screen.h"
#include "nec/nec_deck.h"
#include "nec/nec_report.h"

namespace sv {
namespace {

constexpr int kColumn = 3;
constexpr int kTableRow = 6;

// Column headings over the data rows below (their fields end in the same
// columns).
constexpr std::string_view kHeading1 = "  Length  Take-off (deg)   Main lobe gain (dBi)           Feed point (ohms)";
constexpr std::string_view kHeading2 = "     (m) Model NEC-2 Diff     Model   NEC-2    Diff   Model R NEC-2 R      jX";

std::string Masked(std::string_view mask, double value) { return FormatMasked(mask, {static_cast<long double>(value)}); }

// A take-off angle with "b" after it when the lobe is at the back.
std::string TakeoffText(const MainLobe& lobe) {
  return Masked("###", lobe.TakeoffDeg()) + (lobe.AtBack() ? "b" : " ");
}

std::string ReactanceText(double reactance_ohm) {
  return std::string(reactance_ohm < 0 ? "-j" : "+j") + Masked("####.#", std::abs(reactance_ohm));
}

std::string TableRow(const LengthCheck& check, int length_number) {
  if (!check.NecSolutionPhysical()) {
    return "  " + Masked("####.#", check.element_length_m) + "   " + TakeoffText(check.model) +
           "  NEC-2 failed: feed R" + Masked("######.#", check.nec_resistance_ohm) + " ohms, see " +
           NecReportFileName(length_number);
  }
  return "  " + Masked("####.#", check.element_length_m) + "   " + TakeoffText(check.model) + " " +
         TakeoffText(check.nec) + " " + Masked("####", check.TakeoffDifferenceDeg()) + "   " +
         Masked("####.##", check.model.gain_dbi) + " " + Masked("####.##", check.nec.gain_dbi) + " " +
         Masked("####.##", check.GainDifferenceDb()) + "   " + Masked("#####.#", check.model_resistance_ohm) + " " +
         Masked("#####.#", check.nec_resistance_ohm) + " " + ReactanceText(check.nec_reactance_ohm);
}

void PrintAt(Machine& machine, int row, int column, std::string_view text) {
  machine.screen.Locate(row, column);
  machine.screen.PrintLine(text);
}

void ShowDesign(Machine& machine, const PatternDesign& design) {
  machine.screen.SetColours(kBrightWhite, kBlue);
  machine.screen.Clear();
  PrintAt(machine, 2, kColumn, design.text.title1);
  PrintAt(machine, 3, kColumn, design.text.title2);
  PrintAt(machine, 4, kColumn, "Design values as rounded in SV_ELPAT.DAT");
}

[[noreturn]] void ReportMissingSolver(Machine& machine) {
  const std::string suite_solver = "../" + std::string(kSuiteNecSolverFolder) + "/" + std::string(kNecSolverName);
  PrintAt(machine, kTableRow, kColumn, "The NEC-2 solver is missing: no " + suite_solver + " beside veecheck,");
  PrintAt(machine, kTableRow + 1, kColumn, "and no nec2c on PATH. The decks " + NecDeckFileName(1) + " .. " +
                                               NecDeckFileName(3) + " are written;");
  PrintAt(machine, kTableRow + 2, kColumn, "to check them, build the suite's solver (Debian's nec2c with a fix):");
  PrintAt(machine, kTableRow + 4, kColumn + 4, kNecInstallHint);
  PrintAt(machine, kTableRow + 6, kColumn, "(" + std::string(kNecInstallWhere) + "),");
  PrintAt(machine, kTableRow + 7, kColumn, "and run veecheck again.");
  Fail(kFileNotFound, "no NEC-2 solver (neither " + suite_solver + " nor nec2c on PATH); decks written; build it with: " +
                          std::string(kNecInstallHint) + " (" + std::string(kNecInstallWhere) + ")");
}

void ShowTable(Machine& machine, const std::array<LengthCheck, 3>& checks) {
  std::vector<std::string> rows = ComparisonTableRows(checks);
  for (size_t i = 0; i < rows.size(); ++i) PrintAt(machine, kTableRow + static_cast<int>(i), 1, rows[i]);
  int row = kTableRow + static_cast<int>(rows.size()) + 1;
  PrintAt(machine, row++, kColumn, "Diff: NEC-2 minus model.  NEC-2: Sommerfeld/Norton ground, 600 ohm loads");
  PrintAt(machine, row++, kColumn, "at the legs' far ends wired down to ground, segments of at most 1/20 wave.");
  PrintAt(machine, row++, kColumn, "Model R: from the rounded design values.  Reports: SV_NEC1.OUT .. 3.OUT");
  bool back_lobe = false;
  for (const LengthCheck& check : checks) back_lobe = back_lobe || check.model.AtBack() || check.nec.AtBack();
  if (back_lobe) PrintAt(machine, row++, kColumn, "b: main lobe at the back, take-off counted from the back horizon.");
  PrintAt(machine, 22, kColumn, "Any key to plot the comparison (GRAFIX7.DAT) ...");
}

}  // namespace

void WriteNecDecks(const WorkingDirectory& files, const PatternDesign& design) {
  std::array<std::string, 3> decks;
  for (int i = 0; i < 3; ++i) decks[static_cast<size_t>(i)] = NecDeckText(NecDesignOf(design, i));
  for (int i = 0; i < 3; ++i) files.ReplaceFile(NecDeckFileName(i + 1), decks[static_cast<size_t>(i)]);
}

std::array<LengthCheck, 3> SolveAndCompare(const WorkingDirectory& files, const NecSolver& solver,
                                           const PatternDesign& design,
                                           const std::function<void(std::string_view deck_name)>& before_solve) {
  std::array<LengthCheck, 3> checks;
  for (int i = 0; i < 3; ++i) {
    const std::string deck_name = NecDeckFileName(i + 1);
    const std::string report_name = NecReportFileName(i + 1);
    before_solve(deck_name);
    const std::string report_text = SolveNecDeck(solver, files, deck_name, report_name);
    checks[static_cast<size_t>(i)] = CompareLength(design, i, ReadNecReport(report_text, report_name), report_name);
  }
  return checks;
}

std::vector<std::string> ComparisonTableRows(const std::array<LengthCheck, 3>& checks) {
  std::vector<std::string> rows{std::string(kHeading1), std::string(kHeading2)};
  for (size_t i = 0; i < checks.size(); ++i) rows.push_back(TableRow(checks[i], static_cast<int>(i) + 1));
  return rows;
}

void RunVeecheck(Machine& machine) {
  const std::optional<NecSolver> solver = FindNecSolver();
  // A solver with the ground fault gives wrong answers over real ground: it
  // is refused at once, before the design is read.
  if (solver) RefuseNecSolverWithGroundFault(*solver);
  RunVeecheckWith(machine, solver);
}

void RunVeecheckWith(Machine& machine, const std::optional<NecSolver>& solver) {
  const PatternDesign design =
      ReadPatternDesign(machine.files.ReadWholeFile(kElevationFileName), kElevationFileName);
  ShowDesign(machine, design);
  WriteNecDecks(machine.files, design);
  if (!solver) ReportMissingSolver(machine);

  const std::array<LengthCheck, 3> checks =
      SolveAndCompare(machine.files, *solver, design, [&machine](std::string_view deck_name) {
        PrintAt(machine, kTableRow, kColumn, "Solving " + std::string(deck_name) + " with nec2c ...");
        machine.display.Present();
      });
  ShowDesign(machine, design);
  ShowTable(machine, checks);
  WaitAndReadKey(machine);

  machine.files.ReplaceFile(kComparisonChartName, ComparisonChartText(design, checks));
  machine.programs.StartInPlace("grafix7");
}

}  // namespace sv
