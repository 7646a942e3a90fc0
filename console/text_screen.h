#pragma once
// The 80 x 25 text screen as the programs see it: cells of character,
// foreground and background colour, a cursor, and the rules of printing.
// Every machine keeps this same model; the terminal machine draws it with
// ANSI sequences and the pipe machine writes it out row by row as a
// transcript, both through the observer.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace sv {

inline constexpr int kScreenRows = 25;
inline constexpr int kScreenColumns = 80;
// Line ends on the last row of the scroll area (rows 1-24) scroll it; row 25
// is reached only by Locate and never scrolls.
inline constexpr int kScrollBottomRow = 24;

// The 16 PC colours by number.
enum PcColour : uint8_t {
  kBlack = 0, kBlue = 1, kGreen = 2, kCyan = 3, kRed = 4, kMagenta = 5, kBrown = 6,
  kLightGray = 7, kDarkGray = 8, kLightBlue = 9, kLightGreen = 10, kLightCyan = 11,
  kLightRed = 12, kLightMagenta = 13, kYellow = 14, kBrightWhite = 15,
};

struct Cell {
  char character = ' ';
  uint8_t foreground = kLightGray;
  uint8_t background = kBlack;
  bool operator==(const Cell&) const = default;
};

class TextScreen;

// Told when the cursor leaves a row it has printed on (by a line end, a
// wrap, a locate to another row or a clear), before the row changes; and
// when the program asks for everything pending to be shown.
class ScreenObserver {
 public:
  virtual ~ScreenObserver() = default;
  virtual void RowLeft(const TextScreen& screen, int row) = 0;
};

class TextScreen {
 public:
  TextScreen();

  void SetObserver(ScreenObserver* observer) { observer_ = observer; }

  // Colours for what is printed and cleared from now on (0-15 each).
  void SetColours(uint8_t foreground, uint8_t background);
  // Fill the screen with blanks in the current background; cursor home.
  void Clear();
  // Cursor to (row, column), counted from 1. Outside the screen is the
  // fatal "illegal function call".
  void Locate(int row, int column);
  // Print at the cursor; characters past column 80 continue on the next row.
  void Print(std::string_view text);
  // Print, then a line end.
  void PrintLine(std::string_view text);
  // Cursor to column 1 of the next row; on row 24 the rows 1-24 scroll up.
  void NewLine();
  // Blanks in the current colours over a whole row, the cursor staying
  // where it is. It prints nothing: an observer is not told of it (a
  // transcript keeps what the row showed).
  void BlankRow(int row);
  void SetCursorVisible(bool visible);
  // Report the row the cursor stands on as left, if anything is pending on it
  // (the end of a program, a fatal error).
  void FlushPendingRow();

  int cursor_row() const { return cursor_row_; }
  // 81 right after column 80 has been written: the next character wraps.
  int cursor_column() const { return cursor_column_; }
  bool cursor_visible() const { return cursor_visible_; }
  // Something was printed on the cursor's row since it was last left.
  bool row_pending() const { return row_pending_; }
  uint8_t foreground() const { return foreground_; }
  uint8_t background() const { return background_; }
  const Cell& At(int row, int column) const { return cells_[Index(row, column)]; }
  // The 80 characters of a row.
  std::string RowText(int row) const;
  // The row without its trailing blanks.
  std::string RowTextTrimmed(int row) const;
  // Grows on every change, so that a renderer can tell when to redraw.
  uint64_t change_count() const { return change_count_; }

 private:
  static int Index(int row, int column) { return (row - 1) * kScreenColumns + (column - 1); }
  void LeaveRow();
  void ScrollUp();

  std::array<Cell, kScreenRows * kScreenColumns> cells_;
  int cursor_row_ = 1;
  int cursor_column_ = 1;
  bool cursor_visible_ = true;
  bool row_pending_ = false;
  uint8_t foreground_ = kLightGray;
  uint8_t background_ = kBlack;
  uint64_t change_count_ = 0;
  ScreenObserver* observer_ = nullptr;
};

}  // namespace sv
