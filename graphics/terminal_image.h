#pragma once
// Showing a framebuffer in a terminal: which kind of picture the terminal is
// sent (sixels, the kitty or iTerm2 image protocols, or Unicode symbols with
// colours), how large the picture is, and the bytes that draw it.
//
// The picture keeps the 4:3 aspect of the original screens whatever the
// framebuffer's pixel size (a 640 x 350 chart is not shown 640:350), fills
// as much of the terminal as that allows, and stands at the top left.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/framebuffer.h"
#include "terminal/terminal_probe.h"

namespace sv {

// kCells draws the chart afresh in character cells (graphics/cell_picture.h),
// its lettering as text; kSymbols shows its pixels with Unicode symbols
// (graphics/symbol_picture.h).
enum class PixelMode { kSixel, kKitty, kIterm, kSymbols, kCells, kNone };

// The colours a symbols picture is drawn with.
enum class SymbolColours { k16, k256, kTrueColour };

struct TerminalGraphics {
  PixelMode pixel_mode = PixelMode::kCells;
  SymbolColours symbol_colours = SymbolColours::kTrueColour;
  // The terminal is to be asked what it can show (SLOPINGVEE_GRAPHICS is
  // unset): the terminal machine does so at start (GraphicsFromAnswers).
  bool ask_terminal = false;
  // What the terminal reported; 0 = not known. A cell's pixels, and the
  // largest sixel picture.
  int cell_width_px = 0;
  int cell_height_px = 0;
  int max_sixel_width_px = 0;
  int max_sixel_height_px = 0;
  bool operator==(const TerminalGraphics&) const = default;
};

// "sixel", "kitty", "iterm", "symbols", "cells", "none" (any case) and
// their mode;
// nothing for any other text.
std::optional<PixelMode> PixelModeNamed(std::string_view name);
std::string_view PixelModeName(PixelMode mode);

// The graphics of the terminal described by `environment` ("NAME=value"
// entries, as the process environment holds them).
// - SLOPINGVEE_GRAPHICS set and not empty: its pixel mode. Any other value
//   than the five names is the fatal "illegal function call" naming the
//   variable and the accepted values: a typing error should be seen at
//   once, not turn silently into some other picture.
// - Otherwise libchafa's terminal database judges the environment (TERM,
//   TERM_PROGRAM, ...): the kitty image protocol when the terminal has it,
//   then iTerm2's (the environment names iTerm2), then sixels, else cells.
// The symbol colours always come from the detection: true colour, else 256,
// else 16 colours. Without the variable, ask_terminal is set: the detection
// is only the fallback for a terminal that does not answer.
TerminalGraphics ChooseTerminalGraphics(const std::vector<std::string>& environment);
// The same for this process's own environment.
TerminalGraphics ChooseTerminalGraphicsOfProcess();

// The graphics of a terminal that gave `answers` (terminal/terminal_probe.h)
// while it was `columns` x `rows` cells; `detected` is what the environment
// says (ChooseTerminalGraphics), used where the terminal did not answer.
// - No answer at all: `detected` as it is.
// - Otherwise the kitty protocol when the kitty query was answered "OK",
//   else sixels when DA1 has attribute 4, else the iTerm2 protocol when the
//   environment names iTerm2 (its terminals answer no query for it), else
//   cells. The symbol colours stay those of `detected`.
// - The cell size is CSI 16 t's, else CSI 14 t's text area over the cells,
//   when either gives a cell of a size fonts have; the largest sixel
//   picture is XTSMGRAPHICS'.
TerminalGraphics GraphicsFromAnswers(const TerminalAnswers& answers, TerminalGraphics detected,
                                     int columns, int rows);

// The terminal's size in character cells and, when the terminal tells it
// (TIOCGWINSZ's ws_xpixel and ws_ypixel), in pixels; 0 = not known.
struct TerminalArea {
  int columns = 80;
  int rows = 25;
  int width_px = 0;
  int height_px = 0;
};

// Where a picture goes: `columns` x `rows` cells from the top left, each
// cell `cell_width_px` x `cell_height_px` pixels.
struct PictureCells {
  int columns = 0;
  int rows = 0;
  int cell_width_px = 0;
  int cell_height_px = 0;
  bool operator==(const PictureCells&) const = default;
};

// The largest 4:3 picture in whole cells inside `area`: the side that
// limits it is used whole and the other rounded to the nearest cell.
// Cells are width_px / columns by height_px / rows pixels when both pixel
// sizes are known and give cells of at least 4 x 6 pixels (no font is
// smaller), otherwise 8 x 16 (1:2). An area of no cells counts as
// 80 x 25. Sizes no terminal has are held to at most 1000 x 500 cells and
// a 4096 x 3072-pixel picture, so that garbage from the terminal cannot
// make a picture of gigabytes.
PictureCells FitPicture(TerminalArea area);
// The cells the picture of `graphics.pixel_mode` takes in `area`: as above,
// with the cell size the terminal reported (when known) instead of the
// area's pixels over its cells; a sixel picture at most the largest the
// terminal reported, and every picture but symbols on all rows but the
// last (see TerminalImage). A cells picture takes every cell of the area:
// it is drawn for the cells, not fitted as pixels.
PictureCells FitPicture(TerminalArea area, const TerminalGraphics& graphics);

// The bytes that show `framebuffer` in a terminal of `area`: cursor home,
// attributes reset and screen cleared, then the picture at the top left.
// Symbols fill the fitted cells of the whole area, each row placed by its
// own cursor move (so it does not depend on how the terminal treats line
// ends). Each cell shows two colours of the chart itself, the two it holds
// most of, in the nearest colour of the terminal's kind (the 16 terminal
// colours, the 6 x 6 x 6 cube of the 256, or exactly), never a blend.
// Sixel, kitty and iTerm2 pictures are fitted to all rows but the last,
// which stays free: a terminal moves the cursor below such a picture and
// would scroll the screen if the picture reached the bottom. A kitty
// picture is a PNG file (graphics/png_image.h) of the chart already scaled
// to the fitted cells' pixels (ScaledForPicture), sent in chunks of 4096
// base64 bytes: the terminal shows it pixel for pixel, for a terminal that
// shrinks a picture itself drops thin strokes. A cells picture fills the
// whole area (graphics/cell_picture.h). Nothing
// for PixelMode::kNone or a framebuffer without pixels (text mode). A pure
// function: the caller writes the result.
// `framebuffer` resampled to `width_px` x `height_px` pixels (at least 1
// each) keeping every stroke: each new pixel takes the most frequent
// non-background value (not 0) of the pixels it covers (of values as
// frequent, the first in reading order), else the background, and covers
// at least one pixel. Mode, colour count and colours
// are the framebuffer's, so that it shows in the same colours.
Framebuffer ScaledForPicture(const Framebuffer& framebuffer, int width_px, int height_px);

std::string TerminalImage(const Framebuffer& framebuffer, PixelMode mode, TerminalArea area,
                          SymbolColours symbol_colours = SymbolColours::kTrueColour);
std::string TerminalImage(const Framebuffer& framebuffer, TerminalGraphics graphics,
                          TerminalArea area);

}  // namespace sv
