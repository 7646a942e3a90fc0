#include "nec/nec_report.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <optional>
#include <string>

#include "console/fatal_error.h"

namespace sv {
namespace {

constexpr std::string_view kInputSection = "ANTENNA INPUT PARAMETERS";
constexpr std::string_view kPowerSection = "POWER BUDGET";
constexpr std::string_view kPatternSection = "RADIATION PATTERNS";
// Lines of column headings between a section title and its first row.
constexpr int kMaxHeadingLines = 8;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The report's text one line at a time.
class LineCursor {
 public:
  explicit LineCursor(std::string_view text) : text_(text) {}
  bool AtEnd() const { return position_ >= text_.size(); }
  std::string_view NextLine() {
    size_t end = text_.find('\n', position_);
    if (end == std::string_view::npos) end = text_.size();
    std::string_view line = text_.substr(position_, end - position_);
    position_ = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
  }
  // Moves past the first line that holds `title`; false when there is none.
  bool SkipPast(std::string_view title) {
    while (!AtEnd()) {
      if (NextLine().find(title) != std::string_view::npos) return true;
    }
    return false;
  }

 private:
  std::string_view text_;
  size_t position_ = 0;
};

// The numbers at the start of a line, read as the report prints them (fixed
// columns, which may run into each other: "7.5748E+02-5.6489E+02"); reading
// stops at the first text that is not a number. `report_name` is for the
// report of a number out of range.
class NumberScanner {
 public:
  NumberScanner(std::string_view line, std::string_view report_name) : line_(line), report_name_(report_name) {}

  std::optional<double> Next() {
    while (position_ < line_.size() && (line_[position_] == ' ' || line_[position_] == '\t')) ++position_;
    size_t start = position_, at = position_;
    if (at < line_.size() && (line_[at] == '+' || line_[at] == '-')) ++at;
    size_t digits = 0;
    while (at < line_.size() && IsDigit(line_[at])) ++at, ++digits;
    if (at < line_.size() && line_[at] == '.') {
      ++at;
      while (at < line_.size() && IsDigit(line_[at])) ++at, ++digits;
    }
    if (digits == 0) return std::nullopt;
    if (at < line_.size() && (line_[at] == 'E' || line_[at] == 'e')) {
      size_t exponent = at + 1;
      if (exponent < line_.size() && (line_[exponent] == '+' || line_[exponent] == '-')) ++exponent;
      if (exponent < line_.size() && IsDigit(line_[exponent])) {
        at = exponent;
        while (at < line_.size() && IsDigit(line_[at])) ++at;
      }
    }
    std::string_view number = line_.substr(start, at - start);
    if (number.front() == '+') number.remove_prefix(1);
    double value = 0;
    std::from_chars_result result = std::from_chars(number.data(), number.data() + number.size(), value);
    if (result.ec != std::errc() || !std::isfinite(value)) {
      Fail(kIllegalFunctionCall, "number out of range in " + std::string(report_name_) + ": " + std::string(number));
    }
    position_ = at;
    return value;
  }

  // Moves past blanks and one word of letters (the polarisation sense
  // "LINEAR", "RIGHT", "LEFT", blank for a null), if there is one.
  void SkipWord() {
    while (position_ < line_.size() && (line_[position_] == ' ' || line_[position_] == '\t')) ++position_;
    while (position_ < line_.size() && std::isalpha(static_cast<unsigned char>(line_[position_]))) ++position_;
  }

  // The first `count` numbers, or nothing when the line starts with fewer.
  std::optional<std::vector<double>> Take(size_t count) {
    std::vector<double> values;
    while (values.size() < count) {
      std::optional<double> value = Next();
      if (!value) return std::nullopt;
      values.push_back(*value);
    }
    return values;
  }

 private:
  std::string_view line_;
  std::string_view report_name_;
  size_t position_ = 0;
};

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
constexpr int kMaxBudgetLines = 8;

NecPowerBudget ReadPowerBudget(LineCursor& lines, std::string_view report_name) {
  NecPowerBudget budget;
  bool found[std::size(kBudgetLines)] = {};
  size_t found_count = 0;
  for (int line_number = 0; line_number < kMaxBudgetLines && !lines.AtEnd(); ++line_number) {
    std::string_view line = lines.NextLine();
    const size_t text_start = line.find_first_not_of(" \t");
    if (text_start == std::string_view::npos) {
      if (found_count > 0) break;  // the blank line after the budget
      continue;
    }
    line.remove_prefix(text_start);
    for (size_t i = 0; i < std::size(kBudgetLines); ++i) {
      if (found[i] || !line.starts_with(kBudgetLines[i].label)) continue;
      const size_t equals = line.find('=');
      if (equals == std::string_view::npos) break;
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
  std::optional<std::vector<double>> polarisation = scanner.Take(kPolarisationNumbers);
  std::optional<std::vector<double>> field;
  if (polarisation) {
    scanner.SkipWord();
    field = scanner.Take(kFieldNumbers);
  }
  if (!field) {
    Fail(kIllegalFunctionCall, std::string(report_name) + ": row " + std::to_string(row_number) + " of " +
                                   std::string(kPatternSection) + " has no field columns");
  }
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
    std::string_view line = lines.NextLine();
    if (line.find_first_not_of(" \t") == std::string_view::npos) break;
    std::optional<std::vector<double>> source = NumberScanner(line, report_name).Take(kSourceLineNumbers);
    if (source) {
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
      ReadFieldColumns(scanner, point, report.pattern.size() + 1, report_name);
      report.pattern.push_back(point);
    } else if (!report.pattern.empty() || ++heading_lines > kMaxHeadingLines) {
      break;
    }
  }
  if (report.pattern.empty()) FailMissing(report_name, "rows under " + std::string(kPatternSection));
  return report;
}

}  // namespace sv
