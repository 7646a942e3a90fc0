/*
 * Asks the system for a terminal's size, judges whether the text screen fits, and builds the
 * notice text; a failed query becomes an empty optional, which the fit check accepts.
 */
#include "terminal/terminal_size.h"

#include <sys/ioctl.h>

#include <algorithm>
#include <vector>

#include "console/text_screen.h"

namespace sv {

std::optional<TerminalSize> QueryTerminalSize(int fd) {
  winsize size{};
  // One zero count makes the whole size unknown, so a returned size has at least one column and
  // one row, while pixel sizes may be 0.
  if (::ioctl(fd, TIOCGWINSZ, &size) != 0 || size.ws_col == 0 || size.ws_row == 0) {
    return std::nullopt;
  }
  return TerminalSize{size.ws_col, size.ws_row, size.ws_xpixel, size.ws_ypixel};
}

bool ScreenFits(const std::optional<TerminalSize>& size) {
  return !size || (size->columns >= kScreenColumns && size->rows >= kSmallestTerminalRows);
}

std::string SizeNoticeText(const TerminalSize& size) {
  const std::string needed = std::to_string(kScreenColumns) + " x " + std::to_string(kSmallestTerminalRows);
  const std::string there = std::to_string(size.columns) + " x " + std::to_string(size.rows);
  const std::vector<std::string> lines = {
      "Terminal too small:",
      there + " here,",
      needed + " needed.",
      "Enlarge the window to go on;",
      "Ctrl-C ends the program.",
  };
  // Colours reset, cursor hidden, cleared; one line per row from row 1.
  std::string text = "\x1b[0m\x1b[?25l\x1b[H\x1b[2J";
  const int rows = std::min(size.rows, static_cast<int>(lines.size()));
  for (int row = 0; row < rows; ++row) {
    text += "\x1b[" + std::to_string(row + 1) + ";1H";
    // Cut so that a line cannot wrap: 10 columns leave "Terminal t". A negative count would become
    // a huge size_t, hence the max.
    text += lines[row].substr(0, static_cast<size_t>(std::max(size.columns, 0)));
  }
  return text;
}

}  // namespace sv
