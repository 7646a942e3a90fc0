#pragma once
// A chart drawn afresh in a terminal's character cells from the shapes the
// chart was drawn with (the framebuffer's drawing, console/chart_drawing.h),
// for terminals that show no pixels: the picture that stays readable in 80
// x 24 cells, where a raster of the pixels loses its lettering.
//
// The chart's W x H pixels are spread over `columns` x `rows` cells, each
// cell W / columns by H / rows pixels. In each cell, the first of these that
// falls in it is shown:
// - Lettering, as terminal text. A text's visible characters (those with a
//   glyph; others show blank, as in the pixels) stay one run of cells,
//   centred on where the text stands in the pixels, on the row of the middle
//   of its capitals, held inside the picture. The glyphs a number label
//   draws one by one form one run again. A run that would touch another
//   text (without one blank cell between them) goes to the nearest free row,
//   one or two rows up or down.
// - Curves and dots (lines drawn from the pen, single pixels, slanted
//   lines): Braille dots, 2 x 4 to a cell, with the line's style mask
//   applied dot by dot. A chart's numbered curves (DrawnLine::curve) take
//   dashes of their own instead, whose gaps are a cell's width or longer
//   (solid, dashes, short dashes, spaced dashes, dots, dash and dot), so
//   that the six stay apart at 80 x 24, and each its colour of
//   kCellCurveColours (graphics/cell_colours.h); a legend's sample of one
//   is its dashes on the cells of its line, its name in its colour.
// - Straight horizontal and vertical lines (frame, ticks, grid, axes): light
//   box-drawing lines joined where they meet (corners, tees, crosses); a
//   dotted line (any style mask but solid) alone in its cell is the light
//   quadruple dash.
// Each cell is drawn in its shape's colour on the framebuffer's background,
// both as the palette shows them (graphics/palette.h).
#include <string>
#include <vector>

#include "console/framebuffer.h"
#include "graphics/terminal_image.h"

namespace sv {

// The picture's cells as UTF-8 text, one string per row, without colours.
// Nothing for a framebuffer without pixels.
std::vector<std::string> CellPictureRows(const Framebuffer& framebuffer, int columns, int rows);

// The picture on `columns` x `rows` cells from the top left: each row placed
// by a cursor move to its row, column 1, its colours set as `colours` says
// (as SymbolPicture's).
std::string CellPicture(const Framebuffer& framebuffer, int columns, int rows, SymbolColours colours);

}  // namespace sv
