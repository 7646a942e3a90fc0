#pragma once
// The pieces every reader of nec2c's text reports uses: the text one line at
// a time, and the numbers of a line as nec2c prints them in fixed columns.
#include <optional>
#include <string_view>
#include <vector>

namespace sv {

// The report's text one line at a time (a CR before the LF is dropped).
class LineCursor {
 public:
  explicit LineCursor(std::string_view text) : text_(text) {}
  bool AtEnd() const { return position_ >= text_.size(); }
  std::string_view NextLine();
  // Moves past the first line that holds `title`; false when there is none.
  bool SkipPast(std::string_view title);

 private:
  std::string_view text_;
  size_t position_ = 0;
};

// The numbers at the start of a line, read as the report prints them (fixed
// columns, which may run into each other: "7.5748E+02-5.6489E+02"); reading
// stops at the first text that is not a number. A number out of the range
// of a double is the fatal "illegal function call" naming `report_name`.
class NumberScanner {
 public:
  NumberScanner(std::string_view line, std::string_view report_name) : line_(line), report_name_(report_name) {}

  std::optional<double> Next();
  // Moves past blanks and one word of letters (the polarisation sense
  // "LINEAR", "RIGHT", "LEFT", blank for a null), if there is one.
  void SkipWord();
  // The first `count` numbers, or nothing when the line starts with fewer.
  std::optional<std::vector<double>> Take(size_t count);
  // What follows the numbers read so far, blanks dropped at both ends.
  std::string_view Rest() const;

 private:
  std::string_view line_;
  std::string_view report_name_;
  size_t position_ = 0;
};

// Whether a line holds nothing but blanks.
bool BlankLine(std::string_view line);

}  // namespace sv
