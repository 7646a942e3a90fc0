#include "terminal/ansi_renderer.h"

#include <algorithm>

#include "console/fatal_error.h"
#include "terminal/text_screen_colours.h"

namespace sv {
namespace {

// ANSI colour order (black, red, green, yellow, blue, magenta, cyan, white)
// of the PC colours 0-7 (black, blue, green, cyan, red, magenta, brown, gray).
constexpr int kAnsiOfPcColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// A cell no model holds: a cell of the terminal whose content is not known.
constexpr Cell kUnknownCell{'\0', 0xFF, 0xFF};

int AnsiColour(uint8_t pc_colour, int normal_base, int bright_base) {
  if (pc_colour > 15) Fail(kIllegalFunctionCall, "colour out of range");
  return pc_colour < 8 ? normal_base + kAnsiOfPcColour[pc_colour]
                       : bright_base + kAnsiOfPcColour[pc_colour - 8];
}

void AppendCursorPosition(std::string& out, int row, int column) {
  out += "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H";
}

std::string RgbParameters(TextRgb colour) {
  return std::to_string(colour.red) + ";" + std::to_string(colour.green) + ";" + std::to_string(colour.blue);
}

// Only printable ASCII goes to the terminal; anything else in a cell would
// move the terminal's cursor or start a sequence.
char Glyph(char character) { return character >= 0x20 && character <= 0x7e ? character : '?'; }

}  // namespace

int AnsiForeground(uint8_t pc_colour) { return AnsiColour(pc_colour, 30, 90); }
int AnsiBackground(uint8_t pc_colour) { return AnsiColour(pc_colour, 40, 100); }

std::string ColourSequence(TextColours colours, uint8_t foreground, uint8_t background) {
  switch (colours) {
    case TextColours::kNone:
      return ReversedWithoutColours(foreground, background) ? "\x1b[0;7m" : "\x1b[0m";
    case TextColours::kPalette:
      return "\x1b[" + std::to_string(AnsiForeground(foreground)) + ";" +
             std::to_string(AnsiBackground(background)) + "m";
    case TextColours::kCube256:
      return "\x1b[38;5;" + std::to_string(NearestCubeColour(PcColourRgb(foreground))) + ";48;5;" +
             std::to_string(NearestCubeColour(PcColourRgb(background))) + "m";
    case TextColours::kTrueColour:
      return "\x1b[38;2;" + RgbParameters(PcColourRgb(foreground)) + ";48;2;" +
             RgbParameters(PcColourRgb(background)) + "m";
  }
  Fail(kInternalError, "unknown text colours");
}

AnsiRenderer::AnsiRenderer(TextColours colours) : colours_(colours) {
  for (int pair = 0; pair < 256; ++pair) {
    sequences_[pair] = ColourSequence(colours_, static_cast<uint8_t>(pair / 16), static_cast<uint8_t>(pair % 16));
  }
  Invalidate();
}

void AnsiRenderer::Invalidate() {
  drawn_.fill(kUnknownCell);
  drawn_window_.reset();
  drawn_change_count_.reset();
  pair_.reset();
  cursor_visible_.reset();
}

std::string AnsiRenderer::StartText() { return "\x1b[0m\x1b[H\x1b[2J"; }

std::string AnsiRenderer::LeaveText() {
  // CAN ends a sequence a signal may have cut short.
  return "\x18\x1b[0m\x1b[?25h\x1b[" + std::to_string(kScreenRows) + ";1H\r\n";
}

std::string AnsiRenderer::EndText(const TextScreen& screen, const TextWindow& window, int terminal_rows) {
  int last_text_row = 0;  // on the terminal
  for (int row = 1; row <= window.rows; ++row) {
    if (!RowBlank(screen, window.ScreenRow(row), window.columns)) last_text_row = row;
  }
  std::string text = "\x18\x1b[0m\x1b[?25h";
  if (last_text_row >= terminal_rows) {
    AppendCursorPosition(text, terminal_rows, 1);
    text += "\r\n";
  } else {
    AppendCursorPosition(text, last_text_row + 1, 1);
  }
  return text + "\x1b[J";
}

std::string AnsiRenderer::Update(const TextScreen& screen, const TextWindow& window) {
  if (drawn_window_ == window && drawn_change_count_ == screen.change_count()) return {};
  std::string out;
  if (drawn_window_ != window) {
    // Another window: everything on the terminal moves.
    Invalidate();
    out = StartText();
    drawn_window_ = window;
  }
  drawn_change_count_ = screen.change_count();
  // Where the terminal's cursor stands; after the last column it is not
  // known (terminals differ in how they hold a pending wrap).
  int terminal_row = 0;
  int terminal_column = 0;
  for (int row = 1; row <= window.rows; ++row) {
    const int screen_row = window.ScreenRow(row);
    for (int column = 1; column <= window.columns; ++column) {
      const Cell& cell = screen.At(screen_row, column);
      Cell& drawn = drawn_[(screen_row - 1) * kScreenColumns + (column - 1)];
      if (cell == drawn) continue;
      if (terminal_row != row || terminal_column != column) AppendCursorPosition(out, row, column);
      const int pair = cell.foreground * 16 + cell.background;
      if (cell.foreground > 15 || cell.background > 15) Fail(kIllegalFunctionCall, "colour out of range");
      if (pair_ != pair) {
        out += sequences_[pair];
        pair_ = pair;
      }
      out.push_back(Glyph(cell.character));
      drawn = cell;
      terminal_row = column < window.columns ? row : 0;
      terminal_column = column + 1;
    }
  }
  const int cursor_row = window.TerminalRow(screen.cursor_row());
  const int cursor_column = std::min(screen.cursor_column(), window.columns);
  AppendCursorPosition(out, cursor_row, cursor_column);
  if (cursor_visible_ != screen.cursor_visible()) {
    out += screen.cursor_visible() ? "\x1b[?25h" : "\x1b[?25l";
    cursor_visible_ = screen.cursor_visible();
  }
  return out;
}

}  // namespace sv
