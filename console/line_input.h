#pragma once
// Typing at a prompt: the prompt followed by "? ", a line editor with echo,
// and the reading of numbers or of a text answer from the typed line.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/machine.h"

namespace sv {

inline constexpr size_t kMaxInputLine = 255;

// Read one line at the cursor with echo: Backspace or Left arrow removes the
// last character, Esc or Ctrl-U the whole entry, Enter ends it (the cursor
// then moves to the start of the next row); keys beyond 255 characters are
// ignored.
std::string ReadLine(Machine& machine);

// ReadLine with `initial` already typed (shown and editable: Enter keeps
// it). With `back_on_escape`, Esc on an empty entry ends the entry with
// `back` set (the caller goes back one step) instead of doing nothing.
struct EditedLine {
  std::string line;
  bool back = false;
};
EditedLine EditLine(Machine& machine, std::string_view initial, bool back_on_escape);

// How many values a line holds up to its last field that holds anything:
// "5,20,0" 3, "5,,0" 3 (the empty field reads as 0), "5,20,," 2, "" 0.
size_t TypedValueCount(std::string_view line);

// The values of a typed line, `count` of them: missing or non-numeric ones
// read as 0, surplus ones are ignored.
std::vector<long double> ParseNumbers(std::string_view line, size_t count);

// What in a typed line ParseNumbers would read as something else than was
// meant, as the reason to show: text left over that no value consumed
// (`not a number: "fifteen"`, the field quoted, with a hint where a slip is
// likely: a letter O, a semicolon, a blank between values), or more values
// than `count` (`3 values asked, 5 typed (a decimal comma? use a point)`).
// Nothing for a line that reads as typed: empty fields and missing values
// (which read as 0) are no slip, nor are empty fields after the last value.
std::optional<std::string> FindTypingSlip(std::string_view line, size_t count);

// A text answer: leading blanks and tabs skipped, then the text between
// double quotes, or up to the first comma or the end of the line.
std::string ParseText(std::string_view line);

// Print `prompt` and "? ", read a line, return `count` values.
std::vector<long double> ReadNumbers(Machine& machine, std::string_view prompt, size_t count);

// The values of a typed line and its slip (FindTypingSlip), if it has one.
struct TypedNumbers {
  std::vector<long double> values;
  std::optional<std::string> slip;
};

// Print `prompt` and "? ", read a line, return its `count` values and slip.
TypedNumbers ReadTypedNumbers(Machine& machine, std::string_view prompt, size_t count);

// Print `prompt` and "? ", read a line, return the text answer.
std::string ReadText(Machine& machine, std::string_view prompt);

}  // namespace sv
