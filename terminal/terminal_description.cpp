#include "terminal/terminal_description.h"

#include <curses.h>
#include <term.h>

#include <cstdlib>

namespace sv {
namespace {

// What one terminfo entry says; nothing when the entry cannot be found.
struct TerminfoEntry {
  bool cursor_addressing = false;
  int colour_count = -1;  // -1: no `colors` capability
  bool direct_colour = false;  // the `RGB` or tmux's `Tc` extension
};

bool HasFlag(const char* name) { return tigetflag(const_cast<char*>(name)) > 0; }

std::optional<TerminfoEntry> LookUp(const std::string& term) {
  int error = 0;
  // Descriptor -1: only the entry is read; no terminal is touched.
  if (setupterm(term.c_str(), -1, &error) != OK) return std::nullopt;
  TerminfoEntry entry;
  const char* cup_text = tigetstr(const_cast<char*>("cup"));
  entry.cursor_addressing = cup_text != nullptr && cup_text != reinterpret_cast<char*>(-1);
  entry.colour_count = tigetnum(const_cast<char*>("colors"));
  // `RGB` is a flag in most entries; a few give it as a number or a string.
  entry.direct_colour = HasFlag("RGB") || HasFlag("Tc") || tigetnum(const_cast<char*>("RGB")) > 0;
  del_curterm(cur_term);
  return entry;
}

bool Set(const std::optional<std::string>& value) { return value && !value->empty(); }

std::optional<std::string> Variable(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

}  // namespace

TerminalDescription DescribeTerminal(const TerminalEnvironment& environment) {
  TerminalDescription description;
  std::optional<TerminfoEntry> entry;
  if (Set(environment.term)) entry = LookUp(*environment.term);
  if (entry) {
    description.cursor_addressing = entry->cursor_addressing;
    if (entry->direct_colour || entry->colour_count >= (1 << 24)) {
      description.colours = TextColours::kTrueColour;
    } else if (entry->colour_count >= 256) {
      description.colours = TextColours::kCube256;
    } else if (entry->colour_count >= 8) {
      description.colours = TextColours::kPalette;
    } else {
      description.colours = TextColours::kNone;
    }
  }
  if (environment.colorterm == "truecolor" || environment.colorterm == "24bit") {
    description.colours = TextColours::kTrueColour;
  }
  if (Set(environment.no_color)) description.colours = TextColours::kNone;
  return description;
}

TerminalDescription DescribeTerminalOfProcess() {
  return DescribeTerminal({Variable("TERM"), Variable("COLORTERM"), Variable("NO_COLOR")});
}

}  // namespace sv
