#pragma once
// Draws the TextScreen model on an ANSI/VT terminal: the window of it that
// the terminal shows (terminal/text_screen_window.h), from the terminal's
// top-left corner, in the colours the terminal has (TextColours). Only cells
// that differ from what was drawn last are written; a change of window
// clears the terminal and draws every cell of the new one.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "terminal/terminal_description.h"
#include "console/text_screen.h"
#include "terminal/text_screen_window.h"

namespace sv {

// SGR numbers of the 16 PC colours: 30-37 and 90-97 as foreground, 40-47
// and 100-107 as background (PC blue 1 is ANSI blue 34/44, PC brown 6 is
// ANSI yellow 33/43, PC bright white 15 is 97/107).
int AnsiForeground(uint8_t pc_colour);
int AnsiBackground(uint8_t pc_colour);

// The SGR sequence that sets a cell's colours in `colours`: palette numbers,
// 256-colour cube indexes (38;5 / 48;5), 24-bit values (38;2 / 48;2), or for
// kNone the terminal's defaults, reversed where ReversedWithoutColours says.
std::string ColourSequence(TextColours colours, uint8_t foreground, uint8_t background);

class AnsiRenderer {
 public:
  explicit AnsiRenderer(TextColours colours = TextColours::kPalette);

  // Resets the attributes, clears the terminal and homes the cursor.
  static std::string StartText();
  // Leaves the terminal to the shell at any moment (a signal): the sequence
  // in progress cancelled, attributes reset, the cursor shown, on the line
  // below row 25.
  static std::string LeaveText();
  // Leaves the terminal at the end of a program, where `window` of `screen`
  // is drawn on a terminal of `terminal_rows` rows: as LeaveText, but the
  // cursor goes to column 1 of the row after the last row that holds text,
  // and the rows from there down are cleared in the terminal's colours, so
  // the last words stay on the screen above the shell's prompt (a last row
  // of text scrolls up by one).
  static std::string EndText(const TextScreen& screen, const TextWindow& window, int terminal_rows);

  // Forget what was drawn: the next Update() clears the terminal and draws
  // every cell.
  void Invalidate();

  // The output that brings the terminal from what was drawn last to
  // `window` of `screen`, the cursor included; empty when neither has
  // changed.
  std::string Update(const TextScreen& screen, const TextWindow& window = TextWindow{});

 private:
  TextColours colours_;
  // The SGR sequence of every foreground/background pair.
  std::array<std::string, 256> sequences_;
  // Cells as drawn; an impossible cell where the terminal's is not known.
  std::array<Cell, kScreenRows * kScreenColumns> drawn_{};
  std::optional<TextWindow> drawn_window_;
  std::optional<uint64_t> drawn_change_count_;
  // The terminal's current colour pair (foreground * 16 + background) and
  // cursor visibility, once set.
  std::optional<int> pair_;
  std::optional<bool> cursor_visible_;
};

}  // namespace sv
