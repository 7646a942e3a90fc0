/*
 * Words the refusal of an entered number and puts it on the text screen. A value is tested against
 * optional ends, and only a failing one is turned into a sentence built from those same ends.
 * Showing a reason blanks its rows first, so a shorter one leaves nothing of a longer one behind.
 */
#include "console/entry_reason.h"

#include <algorithm>
#include <vector>

#include "console/number_text.h"
#include "console/word_wrap.h"

namespace sv {

void ShowEntryReason(Machine& machine, std::string_view reason, int row, int column) {
  TextScreen& screen = machine.screen;
  const int cursor_row = screen.cursor_row();
  // The column can stand past 80 after a full row, so it is capped before being restored.
  const int cursor_column = std::min(screen.cursor_column(), kScreenColumns);
  ClearEntryReason(machine, row);
  // Column 1 gives a width of 80, column 11 gives 70.
  const std::vector<std::string> lines = WrapWords(reason, static_cast<size_t>(kScreenColumns - column + 1));
  for (size_t i = 0; i < lines.size() && i < static_cast<size_t>(kReasonRows); ++i) {
    const int line_row = row + static_cast<int>(i);
    // Lines that would fall below the scroll area are dropped, as are those after the third.
    if (line_row > kScrollBottomRow) break;
    screen.Locate(line_row, column);
    screen.Print(lines[i]);
  }
  screen.Locate(cursor_row, cursor_column);
}

void ClearEntryReason(Machine& machine, int row) {
  for (int line_row = row; line_row < row + kReasonRows && line_row <= kScrollBottomRow; ++line_row) {
    machine.screen.BlankRow(line_row);
  }
}

std::string RangeReason(std::string_view name, long double value, std::optional<RangeEnd> low,
                        std::optional<RangeEnd> high) {
  std::string text = std::string(name) + " " + EntryNumber(value) + ": must be ";
  if (low) text += (low->inclusive ? "at least " : "above ") + EntryNumber(low->value);
  // Joins the halves only when both ends exist.
  if (low && high) text += " and ";
  if (high) text += (high->inclusive ? "at most " : "below ") + EntryNumber(high->value);
  return text;
}

bool WithinRange(long double value, std::optional<RangeEnd> low, std::optional<RangeEnd> high) {
  // Negating the accepting comparison makes a NaN fail whenever an end is given.
  if (low && !(low->inclusive ? value >= low->value : value > low->value)) return false;
  if (high && !(high->inclusive ? value <= high->value : value < high->value)) return false;
  return true;
}

std::optional<std::string> OutOfRangeReason(std::string_view name, long double value, std::optional<RangeEnd> low,
                                            std::optional<RangeEnd> high) {
  if (WithinRange(value, low, high)) return std::nullopt;
  return RangeReason(name, value, low, high);
}

}  // namespace sv
