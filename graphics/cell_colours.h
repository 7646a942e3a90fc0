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

}  // namespace sv
