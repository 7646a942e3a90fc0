/*
 * Fits the 25-row text screen to a smaller terminal by choosing which screen rows to show.
 * ChooseTextWindow clamps the terminal's size and takes a run of consecutive rows, placed by where
 * the blank rows and the cursor are. At exactly 23 rows it places a 24-row window first and then
 * drops one blank row from it. TerminalRow maps a screen row back through the result.
 */
#include "terminal/text_screen_window.h"

#include <algorithm>

namespace sv {
namespace {

bool RowsBlank(const TextScreen& screen, int first_row, int last_row) {
  for (int row = first_row; row <= last_row; ++row) {
    if (!RowBlank(screen, row)) return false;
  }
  return true;
}

// The window of `rows` consecutive rows.
TextWindow ConsecutiveWindow(const TextScreen& screen, int columns, int rows) {
  TextWindow window;
  window.columns = columns;
  window.rows = rows;
  if (window.rows == kScreenRows) return window;
  const int last_first_row = kScreenRows - window.rows + 1;
  const int cursor_row = screen.cursor_row();
  const bool cursor_free = !screen.cursor_visible();
  if (RowsBlank(screen, window.rows + 1, kScreenRows) && (cursor_free || cursor_row <= window.rows)) {
    window.first_row = 1;
  } else if (RowsBlank(screen, 1, last_first_row - 1) && (cursor_free || cursor_row >= last_first_row)) {
    window.first_row = last_first_row;
  } else {
    // With 24 rows, a cursor on row 25 gives first row 2; one on row 10 gives -13, held to 1.
    window.first_row = std::clamp(cursor_row - window.rows + 1, 1, last_first_row);
  }
  return window;
}

// The blank row of `window` (of one row more than the terminal has) to
// leave out; 0: none.
int RowToSkip(const TextScreen& screen, const TextWindow& window) {
  const int first = window.first_row;
  const int last = window.first_row + window.rows - 1;
  const auto droppable = [&](int row) {
    return RowBlank(screen, row) && !(screen.cursor_visible() && screen.cursor_row() == row);
  };
  int best_start = 0;
  int best_length = 0;
  for (int row = first; row <= last;) {
    if (!droppable(row)) {
      ++row;
      continue;
    }
    const int start = row;
    while (row <= last && droppable(row)) ++row;
    // With >= a later run of equal length replaces the earlier one, so the lowest wins.
    if (row - start >= best_length) {
      best_start = start;
      best_length = row - start;
    }
  }
  if (best_length == 0) return 0;
  return best_start == first ? first : best_start + best_length - 1;
}

}  // namespace

int TextWindow::TerminalRow(int screen_row) const {
  int row = screen_row - first_row + 1;
  // With first_row 1 and skipped_row 10, screen row 12 lands on terminal row 11.
  if (skipped_row != 0 && screen_row > skipped_row) --row;
  return std::clamp(row, 1, rows);
}

bool RowBlank(const TextScreen& screen, int row, int columns) {
  for (int column = 1; column <= columns; ++column) {
    if (screen.At(row, column).character != ' ') return false;
  }
  return true;
}

TextWindow ChooseTextWindow(const TextScreen& screen, int terminal_columns, int terminal_rows) {
  const int columns = std::clamp(terminal_columns, 1, kScreenColumns);
  const int rows = std::clamp(terminal_rows, 1, kScreenRows);
  if (rows != kFewestWindowRows) return ConsecutiveWindow(screen, columns, rows);
  TextWindow window = ConsecutiveWindow(screen, columns, rows + 1);
  const int skipped = RowToSkip(screen, window);
  // Nothing can be dropped, so the window is placed afresh for 23 rows.
  if (skipped == 0) return ConsecutiveWindow(screen, columns, rows);
  window.rows = rows;
  if (skipped == window.first_row) {
    // Dropping the last of the 24 rows needs no mark, as the smaller row count already excludes
    // it.
    ++window.first_row;  // the same rows as a window that starts below it
  } else if (skipped != window.first_row + rows) {
    window.skipped_row = skipped;
  }
  return window;
}

}  // namespace sv
