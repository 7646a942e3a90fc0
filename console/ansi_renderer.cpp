#include "console/ansi_renderer.h"

#include "console/fatal_error.h"

namespace sv {
namespace {

// ANSI colour order (black, red, green, yellow, blue, magenta, cyan, white)
// of the PC colours 0-7 (black, blue, green, cyan, red, magenta, brown, gray).
constexpr int kAnsiOfPcColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

int AnsiColour(uint8_t pc_colour, int normal_base, int bright_base) {
  if (pc_colour > 15) Fail(kIllegalFunctionCall, "colour out of range");
  return pc_colour < 8 ? normal_base + kAnsiOfPcColour[pc_colour]
                       : bright_base + kAnsiOfPcColour[pc_colour - 8];
}

void AppendCursorPosition(std::string& out, int row, int column) {
  out += "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H";
}

// Only printable ASCII goes to the terminal; anything else in a cell would
// move the terminal's cursor or start a sequence.
char Glyph(char character) { return character >= 0x20 && character <= 0x7e ? character : '?'; }

}  // namespace

int AnsiForeground(uint8_t pc_colour) { return AnsiColour(pc_colour, 30, 90); }
int AnsiBackground(uint8_t pc_colour) { return AnsiColour(pc_colour, 40, 100); }

AnsiRenderer::AnsiRenderer() { Invalidate(); }

void AnsiRenderer::Invalidate() {
  drawn_.fill(Cell{});
  drawn_change_count_.reset();
  colours_.reset();
  cursor_visible_.reset();
}

std::string AnsiRenderer::StartText() { return "\x1b[0m\x1b[H\x1b[2J"; }

std::string AnsiRenderer::LeaveText() {
  // CAN ends a sequence a signal may have cut short.
  return "\x18\x1b[0m\x1b[?25h\x1b[" + std::to_string(kScreenRows) + ";1H\r\n";
}

std::string AnsiRenderer::Update(const TextScreen& screen) {
  if (drawn_change_count_ == screen.change_count()) return {};
  drawn_change_count_ = screen.change_count();
  std::string out;
  // Where the terminal's cursor stands; after column 80 it is not known
  // (terminals differ in how they hold a pending wrap).
  int terminal_row = 0;
  int terminal_column = 0;
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      const Cell& cell = screen.At(row, column);
      Cell& drawn = drawn_[(row - 1) * kScreenColumns + (column - 1)];
      if (cell == drawn) continue;
      if (terminal_row != row || terminal_column != column) {
        AppendCursorPosition(out, row, column);
      }
      Colours colours{cell.foreground, cell.background};
      if (colours_ != colours) {
        out += "\x1b[" + std::to_string(AnsiForeground(cell.foreground)) + ";" +
               std::to_string(AnsiBackground(cell.background)) + "m";
        colours_ = colours;
      }
      out.push_back(Glyph(cell.character));
      drawn = cell;
      terminal_row = column < kScreenColumns ? row : 0;
      terminal_column = column + 1;
    }
  }
  int cursor_column = screen.cursor_column() > kScreenColumns ? kScreenColumns : screen.cursor_column();
  AppendCursorPosition(out, screen.cursor_row(), cursor_column);
  if (cursor_visible_ != screen.cursor_visible()) {
    out += screen.cursor_visible() ? "\x1b[?25h" : "\x1b[?25l";
    cursor_visible_ = screen.cursor_visible();
  }
  return out;
}

}  // namespace sv
