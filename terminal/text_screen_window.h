#pragma once
// Which part of the 80 x 25 text screen a terminal shows. A terminal of 25
// rows or more shows all of it. One of fewer rows shows a window of whole
// rows, chosen so that nothing written is lost where that can be helped:
// the top rows while the rows below them are blank, the bottom rows while
// the rows above them are blank (a 24-row terminal shows rows 2-25 of a
// title whose row 1 is empty and whose row 25 is not), and otherwise the
// rows ending at the cursor's row, so the row being typed on is seen. A
// visible cursor is always inside the window. The columns are the first
// 80, or as many as the terminal has.
#include "console/text_screen.h"

namespace sv {

struct TextWindow {
  int first_row = 1;  // the screen row on the terminal's row 1
  int rows = kScreenRows;
  int columns = kScreenColumns;
  bool operator==(const TextWindow&) const = default;
};

// The window for a terminal of `terminal_columns` x `terminal_rows` cells
// (each at least 1).
TextWindow ChooseTextWindow(const TextScreen& screen, int terminal_columns, int terminal_rows);

// Whether row `row` of the screen holds nothing but blanks, whatever their
// colours.
bool RowBlank(const TextScreen& screen, int row, int columns = kScreenColumns);

}  // namespace sv
