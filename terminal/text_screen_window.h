#pragma once
// Which part of the 80 x 25 text screen a terminal shows. A terminal of 25
// rows or more shows all of it. One of 24 rows shows a window of whole
// rows, chosen so that nothing written is lost where that can be helped:
// the top rows while the rows below them are blank, the bottom rows while
// the rows above them are blank (a 24-row terminal shows rows 2-25 of a
// title whose row 1 is empty and whose row 25 is not), and otherwise the
// rows ending at the cursor's row, so the row being typed on is seen. One of
// 23 rows (tmux's pane in a terminal of 24, its status line taking a row)
// shows those same 24 rows less one blank row that is not the visible
// cursor's: the row of the longest run of blank rows among them (the lowest
// such run), its first row when the run starts the window, else its last,
// so that the text keeps its layout; with no such row, 23 consecutive rows
// chosen by the rules for 24. Smaller terminals (the last words of a
// program) get consecutive rows by the same rules. A visible cursor is
// always inside the window. The columns are the first 80, or as many as the
// terminal has.
#include "console/text_screen.h"

namespace sv {

struct TextWindow {
  int first_row = 1;  // the screen row on the terminal's row 1
  int rows = kScreenRows;  // the terminal's rows it takes
  int columns = kScreenColumns;
  // A screen row inside the window that is not shown (0: none): the
  // terminal's rows from it on show the screen row below.
  int skipped_row = 0;
  bool operator==(const TextWindow&) const = default;

  // The screen row on terminal row `terminal_row` (1 to rows).
  int ScreenRow(int terminal_row) const {
    const int row = first_row + terminal_row - 1;
    return skipped_row != 0 && row >= skipped_row ? row + 1 : row;
  }
  // The terminal row of screen row `screen_row`, held to the window.
  int TerminalRow(int screen_row) const;
};

// The fewest terminal rows a window of the screen is fitted for (one blank
// row left out).
inline constexpr int kFewestWindowRows = kScreenRows - 2;

// The window for a terminal of `terminal_columns` x `terminal_rows` cells
// (each at least 1).
TextWindow ChooseTextWindow(const TextScreen& screen, int terminal_columns, int terminal_rows);

// Whether row `row` of the screen holds nothing but blanks, whatever their
// colours.
bool RowBlank(const TextScreen& screen, int row, int columns = kScreenColumns);

}  // namespace sv
