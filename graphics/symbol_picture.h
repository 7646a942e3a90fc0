#pragma once
// A chart drawn with Unicode symbols in coloured cells, each cell in colours
// of the chart's own palette.
//
// The chart is first sampled to 8 x 8 points a cell. A point covering
// several pixels takes the colour that is not the background when there is
// one (the most frequent such), so that lines one pixel thin stay. Each
// cell then keeps the two colours it holds most points of (points of a
// third colour count as the nearer of the two), and shows the second as
// ink on the first with one symbol:
// - a line at most two points thin across the cell: the one-eighth blocks
//   at its edges (U+2594, U+2581, U+258F, U+2595), the light box-drawing
//   lines in between (U+2500, U+2502), so chart lines stay thin and whole;
// - otherwise the ink on the cell's 2 x 4 grid (a part with any ink is
//   ink): the block element of exactly that shape (halves, quadrants, lower
//   quarters, full), else the Braille pattern of it, the finest shapes a
//   cell of a terminal's font has. Block elements and box drawing are in
//   every terminal font or drawn by the terminal itself; Braille patterns
//   come with Debian's DejaVu fonts.
// libchafa's symbol matcher is not used here: it averages the colours under
// a symbol (a one-pixel line becomes a blend) and drops thin lines.
#include <string>

#include "console/framebuffer.h"
#include "graphics/terminal_image.h"

namespace sv {

// The picture on `columns` x `rows` cells from the top left: each row
// placed by a cursor move to its row, column 1, and the colours set as
// `colours` says (38;2 / 48;2 exact, 38;5 / 48;5 the nearest of the 6 x 6 x
// 6 cube, or the 16 terminal colours of the PC palette's indices).
std::string SymbolPicture(const Framebuffer& framebuffer, int columns, int rows,
                          SymbolColours colours);

// The SGR parameters that select PC palette colour `index` (0-15) as the
// foreground or background in `colours`: "38;2;0;0;170", "48;5;19", "44".
std::string PaletteColourParameters(int index, bool foreground, SymbolColours colours);

}  // namespace sv
