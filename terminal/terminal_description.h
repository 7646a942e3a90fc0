#pragma once
// What a terminal can do with the text screen, as terminfo (ncurses'
// libtinfo) describes the terminal named by TERM, and as the environment's
// conventions ask: COLORTERM=truecolor or 24bit promises 24-bit colour,
// NO_COLOR (set and not empty) asks for the terminal's own colours.
#include <cstdint>
#include <optional>
#include <string>

namespace sv {

// How the 16 colours of the text screen are sent.
enum class TextColours {
  // None: the terminal's default colours, reverse video where a cell's
  // background is lighter than its text (NO_COLOR, or a terminal without
  // colours).
  kNone,
  // The terminal's 16-colour palette (SGR 30-37, 90-97; 40-47, 100-107).
  kPalette,
  // The nearest colours of the 256-colour table's 6 x 6 x 6 cube.
  kCube256,
  // The exact colours as 24-bit RGB.
  kTrueColour,
};

struct TerminalDescription {
  // The terminal can move its cursor to any cell (terminfo `cup`); without
  // it (TERM=dumb) there is no full-screen text screen.
  bool cursor_addressing = true;
  TextColours colours = TextColours::kPalette;
  bool operator==(const TerminalDescription&) const = default;
};

// The environment values the description depends on; nothing = unset.
struct TerminalEnvironment {
  std::optional<std::string> term;
  std::optional<std::string> colorterm;
  std::optional<std::string> no_color;
};

// The description of the terminal `environment.term` names, looked up in the
// terminfo database. A terminal terminfo does not know (no entry, no TERM)
// is taken as an ANSI terminal with the 16-colour palette, as most are.
TerminalDescription DescribeTerminal(const TerminalEnvironment& environment);

// The same for this process's TERM, COLORTERM and NO_COLOR.
TerminalDescription DescribeTerminalOfProcess();

}  // namespace sv
