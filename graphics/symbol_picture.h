#pragma once
// A chart drawn with Unicode symbols in coloured cells, each cell in colours
// of the chart's own palette.
//
// The chart is first sampled to 8 x 8 points a cell (the resolution of
// libchafa's symbols). A point covering several pixels takes the colour
// that is not the background when there is one (the most frequent such),
// so that lines one pixel thin stay. Each cell then keeps the two colours
// it holds most points of; libchafa chooses the symbol that shows them best
// (blocks, box-drawing borders, spaces and Braille patterns: shapes that
// the fonts of Debian's terminals all have, Braille giving 2 x 4 dots a cell
// for the captions), and the symbol's two colours are those two, never
// libchafa's averages of them.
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
