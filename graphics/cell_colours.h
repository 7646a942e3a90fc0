#pragma once
// What the pictures drawn in character cells (symbol_picture.h,
// cell_picture.h) share: the palette colour each pixel value shows as, the
// text screen's colour sequences they set, and UTF-8.
#include <array>
#include <cstdint>
#include <string>

#include "console/framebuffer.h"
#include "graphics/terminal_image.h"
#include "terminal/terminal_description.h"

namespace sv {

// The PC palette index (0-15) of each pixel value of `framebuffer` as shown
// (graphics/palette.h; every shown colour is one of the palette's, the
// nearest should one not be).
std::array<uint8_t, 256> PaletteIndexOfValues(const Framebuffer& framebuffer);

// The text screen's colours (terminal/ansi_renderer.h's ColourSequence) of
// a picture's colours.
TextColours TextColoursOf(SymbolColours colours);

void AppendUtf8(std::string& text, char32_t character);

// The curves a chart in cells tells apart by dashes and colours.
inline constexpr int kCellCurveCount = 6;

// The PC palette colours of a chart's curves 1-6 in cells, whatever colour
// the chart draws them in: bright white, yellow, light cyan, light green,
// light magenta, light red: bright colours that stay apart from each other
// and from the charts' blue or black in every terminal's palette.
inline constexpr std::array<uint8_t, kCellCurveCount> kCellCurveColours = {15, 14, 11, 10, 13, 12};

// The colour of curve `curve` (0-5) on `background` (palette indexes):
// its colour of the list, or `own` (the chart's own colour for it) where
// the list's is the background.
uint8_t CellCurveColour(int curve, uint8_t background, uint8_t own);

}  // namespace sv
