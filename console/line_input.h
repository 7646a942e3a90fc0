#pragma once
// Typing at a prompt: the prompt followed by "? ", a line editor with echo,
// and the reading of numbers or of a text answer from the typed line.
#include <string>
#include <string_view>
#include <vector>

#include "console/machine.h"

namespace sv {

inline constexpr size_t kMaxInputLine = 255;

// Read one line at the cursor with echo: Backspace or Left arrow removes the
// last character, Esc the whole entry, Enter ends it (the cursor then moves
// to the start of the next row); keys beyond 255 characters are ignored.
std::string ReadLine(Machine& machine);

// The values of a typed line, `count` of them: missing or non-numeric ones
// read as 0, surplus ones are ignored.
std::vector<long double> ParseNumbers(std::string_view line, size_t count);

// A text answer: leading blanks and tabs skipped, then the text between
// double quotes, or up to the first comma or the end of the line.
std::string ParseText(std::string_view line);

// Print `prompt` and "? ", read a line, return `count` values.
std::vector<long double> ReadNumbers(Machine& machine, std::string_view prompt, size_t count);

// Print `prompt` and "? ", read a line, return the text answer.
std::string ReadText(Machine& machine, std::string_view prompt);

}  // namespace sv
