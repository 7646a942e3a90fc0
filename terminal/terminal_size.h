#pragma once
// The size of the terminal the 80 x 25 screen is drawn on, and the notice
// shown instead while the terminal is smaller than 80 x 23 (a terminal of
// 23 or 24 rows shows a window of the screen, terminal/text_screen_window.h).
#include <optional>
#include <string>

#include "terminal/text_screen_window.h"

namespace sv {

// The fewest rows a terminal shows the text screen in.
inline constexpr int kSmallestTerminalRows = kFewestWindowRows;

struct TerminalSize {
  int columns = 0;
  int rows = 0;
  // The pixel size, when the terminal tells it; 0 = not known.
  int width_px = 0;
  int height_px = 0;
};

// The size the terminal reports (TIOCGWINSZ: cells, and pixels where the
// terminal fills them in); nothing when it reports no cells (0 x 0, as a
// fresh pseudo-terminal may) or is no terminal.
std::optional<TerminalSize> QueryTerminalSize(int fd);

// Whether the terminal shows the screen: 80 x 23 or larger. An unknown size
// is taken to fit.
bool ScreenFits(const std::optional<TerminalSize>& size);

// The output that clears the terminal and shows, from its top-left corner
// and cut to what fits, the size needed and the size there is.
std::string SizeNoticeText(const TerminalSize& size);

}  // namespace sv
