/*
 * Splits a text into lines and a line into numbers. Both classes hold a view and a position that
 * only moves forward, so the caller's text must outlive them and the lines they hand out. A
 * NumberScanner is made for one line, and its reads continue from where the last one stopped.
 */
#include "nec/nec_report_text.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <string>

#include "console/fatal_error.h"

namespace sv {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

// Ask AtEnd() first: behind a last line without LF the position is size + 1, where substr would
// throw.
std::string_view LineCursor::NextLine() {
  size_t end = text_.find('\n', position_);
  if (end == std::string_view::npos) end = text_.size();
  std::string_view line = text_.substr(position_, end - position_);
  position_ = end + 1;
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

// The line with the title is used up, so NextLine() gives the one below it; a failed search leaves
// the cursor at the end.
bool LineCursor::SkipPast(std::string_view title) {
  while (!AtEnd()) {
    if (NextLine().find(title) != std::string_view::npos) return true;
  }
  return false;
}

// Finds the end of the number by hand, which separates columns that touch: in
// "7.5748E+02-5.6489E+02" the first call stops at the second minus, and the next call takes that
// as its sign.
std::optional<double> NumberScanner::Next() {
  while (position_ < line_.size() && IsBlank(line_[position_])) ++position_;
  size_t start = position_, at = position_;
  if (at < line_.size() && (line_[at] == '+' || line_[at] == '-')) ++at;
  size_t digits = 0;
  while (at < line_.size() && IsDigit(line_[at])) ++at, ++digits;
  if (at < line_.size() && line_[at] == '.') {
    ++at;
    while (at < line_.size() && IsDigit(line_[at])) ++at, ++digits;
  }
  // A lone sign or point is no number either; the position then stays in front of it.
  if (digits == 0) return std::nullopt;
  if (at < line_.size() && (line_[at] == 'E' || line_[at] == 'e')) {
    // The exponent counts only if a digit follows, so "5E" gives 5 and leaves the E unread.
    size_t exponent = at + 1;
    if (exponent < line_.size() && (line_[exponent] == '+' || line_[exponent] == '-')) ++exponent;
    if (exponent < line_.size() && IsDigit(line_[exponent])) {
      at = exponent;
      while (at < line_.size() && IsDigit(line_[at])) ++at;
    }
  }
  std::string_view number = line_.substr(start, at - start);
  // std::from_chars accepts a leading minus but no plus.
  if (number.front() == '+') number.remove_prefix(1);
  double value = 0;
  std::from_chars_result result = std::from_chars(number.data(), number.data() + number.size(), value);
  if (result.ec != std::errc() || !std::isfinite(value)) {
    Fail(kIllegalFunctionCall, "number out of range in " + std::string(report_name_) + ": " + std::string(number));
  }
  position_ = at;
  return value;
}

// The cast is needed because isalpha is undefined for negative char values.
void NumberScanner::SkipWord() {
  while (position_ < line_.size() && IsBlank(line_[position_])) ++position_;
  while (position_ < line_.size() && std::isalpha(static_cast<unsigned char>(line_[position_]))) ++position_;
}

// Counts from the current position. When it returns nothing, the numbers already read stay used
// up.
std::optional<std::vector<double>> NumberScanner::Take(size_t count) {
  std::vector<double> values;
  while (values.size() < count) {
    std::optional<double> value = Next();
    if (!value) return std::nullopt;
    values.push_back(*value);
  }
  return values;
}

std::string_view NumberScanner::Rest() const {
  std::string_view rest = line_.substr(std::min(position_, line_.size()));
  const size_t first = rest.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return rest.substr(first, rest.find_last_not_of(" \t") - first + 1);
}

bool BlankLine(std::string_view line) { return line.find_first_not_of(" \t") == std::string_view::npos; }

}  // namespace sv
