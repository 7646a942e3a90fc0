/*
 * Picks the rows and columns of the text screen to show, testing for blank rows outside the window
 * first and falling back on the cursor's row.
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

}  // namespace

bool RowBlank(const TextScreen& screen, int row, int columns) {
  for (int column = 1; column <= columns; ++column) {
    if (screen.At(row, column).character != ' ') return false;
  }
  return true;
}

TextWindow ChooseTextWindow(const TextScreen& screen, int terminal_columns, int terminal_rows) {
  TextWindow window;
  window.columns = std::clamp(terminal_columns, 1, kScreenColumns);
  window.rows = std::clamp(terminal_rows, 1, kScreenRows);
  if (window.rows == kScreenRows) return window;
  // The last start that still fills the window: 2 for 24 rows, 6 for 20.
  const int last_first_row = kScreenRows - window.rows + 1;
  const int cursor_row = screen.cursor_row();
  const bool cursor_free = !screen.cursor_visible();
  // Tested first, so the top wins when the rows at both ends are blank.
  if (RowsBlank(screen, window.rows + 1, kScreenRows) && (cursor_free || cursor_row <= window.rows)) {
    window.first_row = 1;
  } else if (RowsBlank(screen, 1, last_first_row - 1) && (cursor_free || cursor_row >= last_first_row)) {
    window.first_row = last_first_row;
  } else {
    // With 20 rows, a cursor on row 23 gives rows 4-23; one on row 10 gives -9, raised to 1.
    window.first_row = std::clamp(cursor_row - window.rows + 1, 1, last_first_row);
  }
  return window;
}

}  // namespace sv
