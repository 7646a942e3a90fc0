#pragma once
// Test helper: a small VT terminal that interprets what the terminal machine
// sends, so that tests check what a user would see rather than bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "terminal/ansi_renderer.h"
#include "console/text_screen.h"
#include "terminal/text_screen_colours.h"
#include "terminal/text_screen_window.h"

namespace sv::testing_support {

// Taller than the model; understands what the renderer may send: cursor
// position, SGR colours (16-colour numbers, 256-colour indexes, 24-bit
// values), reverse video and reset, clear, erase below and to the end of the
// line, cursor visibility, CAN, BEL, CR and LF, printable ASCII. Anything
// else is a test failure.
class FakeTerminal {
 public:
  static constexpr int kRows = 30;
  static constexpr int kDefault = -1;
  // A colour of the 256-colour table is kIndexed + its index, a 24-bit one
  // kRgb + 0xRRGGBB; 16-colour SGR numbers stand as themselves.
  static constexpr int kIndexed = 1000;
  static constexpr int kRgb = 0x2000000;
  struct Cell {
    char character = ' ';
    int foreground = kDefault;
    int background = kDefault;
    bool reverse = false;
  };

  FakeTerminal() : cells_(kRows * kScreenColumns) {}

  void Apply(const std::string& text) {
    // ASSERTs inside return from this function only; the caller checks
    // HasFatalFailure() where it matters.
    size_t at = 0;
    while (at < text.size()) {
      char c = text[at++];
      if (c == '\x1b') {
        ASSERT_LT(at, text.size());
        ASSERT_EQ(text[at], '[') << "only CSI sequences expected";
        size_t end = text.find_first_of("HJKmhl", at);
        ASSERT_NE(end, std::string::npos);
        Csi(text.substr(at + 1, end - at - 1), text[end]);
        at = end + 1;
      } else if (c == '\x18') {  // CAN: cancels a sequence; none is open between sequences
      } else if (c == '\a') {
        ++bells_;
      } else if (c == '\r') {
        column_ = 1;
      } else if (c == '\n') {
        if (row_ < kRows) ++row_;
      } else {
        ASSERT_TRUE(c >= 0x20 && c <= 0x7e) << "raw byte " << int(c) << " sent to the terminal";
        if (column_ > kScreenColumns) {  // pending wrap
          column_ = 1;
          ++row_;
        }
        cells_[Index(row_, column_)] = Cell{c, foreground_, background_, reverse_};
        ++column_;
      }
    }
  }

  const Cell& At(int row, int column) const { return cells_[Index(row, column)]; }
  int row() const { return row_; }
  int column() const { return column_; }
  bool cursor_visible() const { return cursor_visible_; }
  int bells() const { return bells_; }
  // The characters of a row from `column` on, `length` of them.
  std::string Text(int row, int column, int length) const {
    std::string text;
    for (int c = column; c < column + length && c <= kScreenColumns; ++c) text += At(row, c).character;
    return text;
  }
  int foreground() const { return foreground_; }
  int background() const { return background_; }

 private:
  static int Index(int row, int column) { return (row - 1) * kScreenColumns + column - 1; }

  void Csi(const std::string& parameters, char final_byte) {
    if (final_byte == 'h' || final_byte == 'l') {
      ASSERT_EQ(parameters, "?25");
      cursor_visible_ = final_byte == 'h';
    } else if (final_byte == 'J') {
      ASSERT_TRUE(parameters == "2" || parameters.empty()) << parameters;
      // 2: everything; none: from the cursor to the end of the screen.
      const size_t from = parameters == "2" ? 0 : Index(row_, std::min(column_, kScreenColumns));
      for (size_t at = from; at < cells_.size(); ++at) cells_[at] = Cell{' ', foreground_, background_};
    } else if (final_byte == 'K') {
      ASSERT_EQ(parameters, "");
      for (int column = column_; column <= kScreenColumns; ++column) {
        cells_[Index(row_, column)] = Cell{' ', foreground_, background_, reverse_};
      }
    } else if (final_byte == 'H') {
      int row = 1, column = 1;
      if (!parameters.empty()) {
        ASSERT_EQ(std::sscanf(parameters.c_str(), "%d;%d", &row, &column), 2);
      }
      ASSERT_TRUE(row >= 1 && row <= kRows && column >= 1 && column <= kScreenColumns);
      row_ = row;
      column_ = column;
    } else {  // 'm'
      std::vector<int> codes;
      size_t at = 0;
      while (at <= parameters.size()) {
        size_t end = parameters.find(';', at);
        if (end == std::string::npos) end = parameters.size();
        codes.push_back(at == end ? 0 : std::stoi(parameters.substr(at, end - at)));
        at = end + 1;
      }
      for (size_t i = 0; i < codes.size(); ++i) {
        const int code = codes[i];
        if ((code == 38 || code == 48) && i + 1 < codes.size()) {
          int& target = code == 38 ? foreground_ : background_;
          if (codes[i + 1] == 5 && i + 2 < codes.size()) {
            target = kIndexed + codes[i + 2];
            i += 2;
          } else if (codes[i + 1] == 2 && i + 4 < codes.size()) {
            target = kRgb + (codes[i + 2] << 16) + (codes[i + 3] << 8) + codes[i + 4];
            i += 4;
          } else {
            ADD_FAILURE() << "malformed extended colour in " << parameters;
            return;
          }
          continue;
        }
        if (code == 0) {
          foreground_ = background_ = kDefault;
          reverse_ = false;
        } else if (code == 7) {
          reverse_ = true;
        } else if ((code >= 30 && code <= 37) || (code >= 90 && code <= 97)) {
          foreground_ = code;
        } else if ((code >= 40 && code <= 47) || (code >= 100 && code <= 107)) {
          background_ = code;
        } else {
          ADD_FAILURE() << "unexpected SGR " << code;
        }
      }
    }
  }

  std::vector<Cell> cells_;
  int row_ = 1;
  int column_ = 1;
  int foreground_ = kDefault;
  int background_ = kDefault;
  bool reverse_ = false;
  bool cursor_visible_ = true;
  int bells_ = 0;
};

// How the terminal shows a model cell's colours in `colours`.
struct ShownColours {
  int foreground;
  int background;
  bool reverse;
};
inline ShownColours ExpectedColours(TextColours colours, uint8_t foreground, uint8_t background) {
  auto rgb = [](uint8_t pc) {
    const TextRgb c = PcColourRgb(pc);
    return FakeTerminal::kRgb + (c.red << 16) + (c.green << 8) + c.blue;
  };
  switch (colours) {
    case TextColours::kNone:
      return {FakeTerminal::kDefault, FakeTerminal::kDefault, ReversedWithoutColours(foreground, background)};
    case TextColours::kPalette:
      return {AnsiForeground(foreground), AnsiBackground(background), false};
    case TextColours::kCube256:
      return {FakeTerminal::kIndexed + NearestCubeColour(PcColourRgb(foreground)),
              FakeTerminal::kIndexed + NearestCubeColour(PcColourRgb(background)), false};
    case TextColours::kTrueColour:
      return {rgb(foreground), rgb(background), false};
  }
  return {};
}

// Every model cell of `window` as the terminal shows it, in `colours`, and
// the cursor.
inline void ExpectTerminalShows(const FakeTerminal& terminal, const TextScreen& screen,
                                TextColours colours = TextColours::kPalette,
                                const TextWindow& window = TextWindow{}) {
  int mismatches = 0;
  for (int row = 1; row <= window.rows; ++row) {
    for (int column = 1; column <= window.columns; ++column) {
      const Cell& cell = screen.At(window.first_row + row - 1, column);
      const FakeTerminal::Cell& shown = terminal.At(row, column);
      const ShownColours expected = ExpectedColours(colours, cell.foreground, cell.background);
      const char glyph = cell.character >= 0x20 && cell.character <= 0x7e ? cell.character : '?';
      const bool same = shown.character == glyph && shown.foreground == expected.foreground &&
                        shown.background == expected.background && shown.reverse == expected.reverse;
      if (!same && ++mismatches <= 5) {
        ADD_FAILURE() << "row " << row << " column " << column << ": model '" << cell.character
                      << "' " << int(cell.foreground) << "/" << int(cell.background)
                      << ", terminal '" << shown.character << "' " << shown.foreground << "/"
                      << shown.background << (shown.reverse ? " reversed" : "");
      }
    }
  }
  const int cursor_row = std::clamp(screen.cursor_row() - window.first_row + 1, 1, window.rows);
  EXPECT_EQ(terminal.row(), cursor_row);
  EXPECT_EQ(terminal.column(), std::min(screen.cursor_column(), window.columns));
  EXPECT_EQ(terminal.cursor_visible(), screen.cursor_visible());
}

}  // namespace sv::testing_support
