#include "nec/nec_report.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <string>

#include "console/fatal_error.h"

namespace sv {
namespace {

constexpr std::string_view kInputSection = "ANTENNA INPUT PARAMETERS";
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
// Theta, phi, vertical, horizontal and total gain.
constexpr size_t kPatternRowNumbers = 5;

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

  if (!lines.SkipPast(kPatternSection)) FailMissing(report_name, "radiation pattern (" + std::string(kPatternSection) + ")");
  int heading_lines = 0;
  while (!lines.AtEnd()) {
    std::optional<std::vector<double>> row = NumberScanner(lines.NextLine(), report_name).Take(kPatternRowNumbers);
    if (row) {
      report.pattern.push_back({(*row)[0], (*row)[1], (*row)[4]});
    } else if (!report.pattern.empty() || ++heading_lines > kMaxHeadingLines) {
      break;
    }
  }
  if (report.pattern.empty()) FailMissing(report_name, "rows under " + std::string(kPatternSection));
  return report;
}

}  // namespace sv
