/*
 * Pulls the feed impedance, the power budget and the first pattern out of a solver's text report
 * in one forward pass. A single LineCursor goes from section to section and never turns back, so
 * the sections must stand in that order. Each stage skips to its title, passes over headings
 * because they do not start with enough numbers, and takes values by label or column position.
 * Whatever is missing ends in Fail, so a report that is returned has all its parts filled.
 */
#include "nec/nec_report.h"

#include <cmath>
#include <optional>
#include <string>

#include "console/fatal_error.h"
#include "nec/nec_report_text.h"

namespace sv {
namespace {

constexpr std::string_view kInputSection = "ANTENNA INPUT PARAMETERS";
constexpr std::string_view kPowerSection = "POWER BUDGET";
constexpr std::string_view kPatternSection = "RADIATION PATTERNS";
// Lines of column headings between a section title and its first row.
constexpr int kMaxHeadingLines = 8;

// Does not return, so callers go on below the call as if the section had been found.
[[noreturn]] void FailMissing(std::string_view report_name, std::string_view what) {
  Fail(kInputPastEnd, std::string(report_name) + " has no " + std::string(what));
}

// Tag, segment, voltage (2), current (2), impedance (2): eight numbers.
constexpr size_t kSourceLineNumbers = 8;
// Theta, phi, vertical, horizontal and total gain, the axial ratio and the
// tilt; after the sense word the magnitude and phase of E(theta) and E(phi).
constexpr size_t kPatternRowNumbers = 5;
constexpr size_t kPolarisationNumbers = 2;
constexpr size_t kFieldNumbers = 4;

// The five lines of the power budget, each "LABEL = value unit".
struct BudgetLine {
  std::string_view label;
  double NecPowerBudget::*field;
};
constexpr BudgetLine kBudgetLines[] = {
    {"INPUT POWER", &NecPowerBudget::input_power_w},
    {"RADIATED POWER", &NecPowerBudget::radiated_power_w},
    {"STRUCTURE LOSS", &NecPowerBudget::structure_loss_w},
    {"NETWORK LOSS", &NecPowerBudget::network_loss_w},
    {"EFFICIENCY", &NecPowerBudget::efficiency_percent},
};
// Blank and unknown lines count too, which leaves room for three besides the five wanted.
constexpr int kMaxBudgetLines = 8;

// Finds each value by its label, so the five lines may come in another order; `found` keeps which
// labels have given a value.
NecPowerBudget ReadPowerBudget(LineCursor& lines, std::string_view report_name) {
  NecPowerBudget budget;
  bool found[std::size(kBudgetLines)] = {};
  size_t found_count = 0;
  for (int line_number = 0; line_number < kMaxBudgetLines && !lines.AtEnd(); ++line_number) {
    std::string_view line = lines.NextLine();
    const size_t text_start = line.find_first_not_of(" \t");
    if (text_start == std::string_view::npos) {
      if (found_count > 0) break;  // the blank line after the budget
      // A blank line before the first value is only spacing under the title, though it uses up one
      // of the eight lines.
      continue;
    }
    line.remove_prefix(text_start);
    for (size_t i = 0; i < std::size(kBudgetLines); ++i) {
      // A label that has given its value is passed over, so the first value stands if the label
      // comes again.
      if (found[i] || !line.starts_with(kBudgetLines[i].label)) continue;
      const size_t equals = line.find('=');
      if (equals == std::string_view::npos) break;
      // Scanning starts behind the equals sign and stops after one number, so the unit is ignored:
      // "= 1.0E+00 Watts" gives 1.
      std::optional<double> value = NumberScanner(line.substr(equals + 1), report_name).Next();
      if (!value) break;
      budget.*kBudgetLines[i].field = *value;
      found[i] = true;
      ++found_count;
      break;
    }
  }
  for (size_t i = 0; i < std::size(kBudgetLines); ++i) {
    if (!found[i]) FailMissing(report_name, std::string(kBudgetLines[i].label) + " under " + std::string(kPowerSection));
  }
  return budget;
}

// The field columns of a pattern row whose five gains were read.
void ReadFieldColumns(NumberScanner& scanner, NecPatternPoint& point, size_t row_number, std::string_view report_name) {
  // The scanner still stands behind the five gains, so this reads the sixth and seventh numbers of
  // the row.
  std::optional<std::vector<double>> polarisation = scanner.Take(kPolarisationNumbers);
  std::optional<std::vector<double>> field;
  if (polarisation) {
    // Take would stop at the letters of the sense word; where the column is blank, only blanks are
    // passed.
    scanner.SkipWord();
    field = scanner.Take(kFieldNumbers);
  }
  // Also empty when the polarisation numbers were missing, so one test covers both.
  if (!field) {
    Fail(kIllegalFunctionCall, std::string(report_name) + ": row " + std::to_string(row_number) + " of " +
                                   std::string(kPatternSection) + " has no field columns");
  }
  // Elements 0 and 2 are the magnitudes; the phases at 1 and 3 are read only to prove the row
  // complete.
  point.e_theta_v_per_m = (*field)[0];
  point.e_phi_v_per_m = (*field)[2];
}

}  // namespace

NecReport ReadNecReport(std::string_view text, std::string_view report_name) {
  NecReport report;
  LineCursor lines(text);
  if (!lines.SkipPast(kInputSection)) FailMissing(report_name, "feed-point impedance (" + std::string(kInputSection) + ")");
  bool source_found = false;
  // The source line follows its column headings; a blank line first means
  // the section has none.
  for (int heading = 0; heading <= kMaxHeadingLines && !lines.AtEnd() && !source_found; ++heading) {
    // The loop allows nine lines: eight headings and the source line itself.
    std::string_view line = lines.NextLine();
    if (line.find_first_not_of(" \t") == std::string_view::npos) break;
    std::optional<std::vector<double>> source = NumberScanner(line, report_name).Take(kSourceLineNumbers);
    if (source) {
      // Counting from zero, tag and segment are 0 and 1, voltage 2 and 3, current 4 and 5, which
      // leaves 6 and 7 for the impedance.
      report.feed_resistance_ohm = (*source)[6];
      report.feed_reactance_ohm = (*source)[7];
      source_found = true;
    }
  }
  if (!source_found) FailMissing(report_name, "source line under " + std::string(kInputSection));

  if (!lines.SkipPast(kPowerSection)) FailMissing(report_name, "power budget (" + std::string(kPowerSection) + ")");
  report.power = ReadPowerBudget(lines, report_name);

  if (!lines.SkipPast(kPatternSection)) FailMissing(report_name, "radiation pattern (" + std::string(kPatternSection) + ")");
  int heading_lines = 0;
  while (!lines.AtEnd()) {
    NumberScanner scanner(lines.NextLine(), report_name);
    std::optional<std::vector<double>> row = scanner.Take(kPatternRowNumbers);
    if (row) {
      NecPatternPoint point;
      point.theta_deg = (*row)[0];
      point.phi_deg = (*row)[1];
      point.vertical_gain_dbi = (*row)[2];
      point.horizontal_gain_dbi = (*row)[3];
      point.total_gain_dbi = (*row)[4];
      // The row is not stored yet, hence size() + 1 to number rows from one in the message.
      ReadFieldColumns(scanner, point, report.pattern.size() + 1, report_name);
      report.pattern.push_back(point);
    } else if (!report.pattern.empty() || ++heading_lines > kMaxHeadingLines) {
      // Once there are rows, the first line that is not one ends the pattern, so a second pattern
      // is not read. Before any row, eight such lines are passed over and the ninth gives up.
      break;
    }
  }
  if (report.pattern.empty()) FailMissing(report_name, "rows under " + std::string(kPatternSection));
  return report;
}

}  // namespace sv
