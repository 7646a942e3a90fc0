#pragma once
// Draws the TextScreen model on an ANSI/VT terminal in its top-left 80 x 25
// cells: row r, column c of the model is row r, column c of the terminal.
// Only cells that differ from what was drawn last are written.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "console/text_screen.h"

namespace sv {

// SGR numbers of the 16 PC colours: 30-37 and 90-97 as foreground, 40-47
// and 100-107 as background (PC blue 1 is ANSI blue 34/44, PC brown 6 is
// ANSI yellow 33/43, PC bright white 15 is 97/107).
int AnsiForeground(uint8_t pc_colour);
int AnsiBackground(uint8_t pc_colour);

class AnsiRenderer {
 public:
  // What the terminal shows after StartText(): blanks as in a fresh model.
  AnsiRenderer();

  // Resets the attributes, clears the terminal and homes the cursor.
  static std::string StartText();
  // Leaves the terminal to the shell: the sequence in progress cancelled,
  // attributes reset, the cursor shown, on the line below row 25.
  static std::string LeaveText();

  // Forget what was drawn: the terminal has been cleared with StartText()
  // (or shows something else), so the next Update() draws every cell.
  void Invalidate();

  // The output that brings the terminal from what was drawn last to
  // `screen`, the cursor included; empty when the model has not changed.
  std::string Update(const TextScreen& screen);

 private:
  struct Colours {
    uint8_t foreground;
    uint8_t background;
    bool operator==(const Colours&) const = default;
  };

  std::array<Cell, kScreenRows * kScreenColumns> drawn_{};
  std::optional<uint64_t> drawn_change_count_;
  // The terminal's current colours and cursor visibility, once set.
  std::optional<Colours> colours_;
  std::optional<bool> cursor_visible_;
};

}  // namespace sv
