/*
 * Keeps a grid of coloured character cells with a 1-based cursor and tells an observer about a
 * printed row once the cursor leaves it. Print and NewLine set row_pending_; LeaveRow clears it
 * and reports the row, so it has to run before the cursor row changes or the cells are cleared or
 * scrolled.
 */
#include "console/text_screen.h"

#include <algorithm>

#include "console/fatal_error.h"

namespace sv {

TextScreen::TextScreen() { cells_.fill(Cell{}); }

void TextScreen::SetColours(uint8_t foreground, uint8_t background) {
  if (foreground > 15 || background > 15) Fail(kIllegalFunctionCall, "colour out of range");
  foreground_ = foreground;
  background_ = background;
}

void TextScreen::Clear() {
  LeaveRow();
  cells_.fill(Cell{' ', foreground_, background_});
  cursor_row_ = 1;
  cursor_column_ = 1;
  ++change_count_;
}

void TextScreen::Locate(int row, int column) {
  if (row < 1 || row > kScreenRows || column < 1 || column > kScreenColumns) {
    Fail(kIllegalFunctionCall, "cursor position " + std::to_string(row) + "," +
                                   std::to_string(column) + " outside the screen");
  }
  // Moving within the row keeps it pending, so a row printed in pieces is reported once.
  if (row != cursor_row_) LeaveRow();
  cursor_row_ = row;
  cursor_column_ = column;
  ++change_count_;
}

void TextScreen::Print(std::string_view text) {
  for (char character : text) {
    // A full row leaves the cursor one past the last column; the wrap waits for the next
    // character, so a line that exactly fills the row adds no blank one.
    if (cursor_column_ > kScreenColumns) NewLine();
    cells_[Index(cursor_row_, cursor_column_)] = Cell{character, foreground_, background_};
    ++cursor_column_;
    row_pending_ = true;
  }
  ++change_count_;
}

void TextScreen::PrintLine(std::string_view text) {
  Print(text);
  NewLine();
}

void TextScreen::NewLine() {
  // Set even when nothing was printed, so empty lines are reported too.
  row_pending_ = true;
  LeaveRow();
  cursor_column_ = 1;
  // Below kScrollBottomRow nothing scrolls and the cursor stays on its row.
  if (cursor_row_ == kScrollBottomRow) {
    ScrollUp();
  } else if (cursor_row_ < kScrollBottomRow) {
    ++cursor_row_;
  }
  ++change_count_;
}

void TextScreen::BlankRow(int row) {
  if (row < 1 || row > kScreenRows) Fail(kIllegalFunctionCall, "row " + std::to_string(row) + " outside the screen");
  std::fill(cells_.begin() + Index(row, 1), cells_.begin() + Index(row, 1) + kScreenColumns,
            Cell{' ', foreground_, background_});
  ++change_count_;
}

void TextScreen::SetCursorVisible(bool visible) {
  cursor_visible_ = visible;
  ++change_count_;
}

void TextScreen::FlushPendingRow() { LeaveRow(); }

std::string TextScreen::RowText(int row) const {
  std::string text;
  text.reserve(kScreenColumns);
  for (int column = 1; column <= kScreenColumns; ++column) text.push_back(At(row, column).character);
  return text;
}

std::string TextScreen::RowTextTrimmed(int row) const {
  std::string text = RowText(row);
  // On a blank row the search gives npos, and npos + 1 wraps to 0, erasing everything.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

void TextScreen::LeaveRow() {
  if (!row_pending_) return;
  row_pending_ = false;
  if (observer_ != nullptr) observer_->RowLeft(*this, cursor_row_);
}

void TextScreen::ScrollUp() {
  std::copy(cells_.begin() + kScreenColumns, cells_.begin() + kScrollBottomRow * kScreenColumns,
            cells_.begin());
  std::fill(cells_.begin() + (kScrollBottomRow - 1) * kScreenColumns,
            cells_.begin() + kScrollBottomRow * kScreenColumns,
            Cell{' ', foreground_, background_});
}

}  // namespace sv
