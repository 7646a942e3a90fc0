/*
 * Turns pixel values and curve numbers into palette indexes, and characters into UTF-8, for
 * pictures drawn in cells; nothing is kept between calls, so the index table is built once per
 * picture and then looked up.
 */
#include "graphics/cell_colours.h"

#include "graphics/palette.h"

namespace sv {
namespace {

constexpr int kPaletteSize = 16;

}  // namespace

std::array<uint8_t, 256> PaletteIndexOfValues(const Framebuffer& framebuffer) {
  const ShownColours shown = ShownPalette(framebuffer);
  std::array<uint8_t, 256> index_of{};
  for (size_t value = 0; value < shown.size(); ++value) {
    int best = 0;
    for (int index = 1; index < kPaletteSize; ++index) {
      // Strictly nearer only, so of equally near entries the lowest index wins.
      if (DistanceSquared(shown[value], kEgaPalette[index]) <
          DistanceSquared(shown[value], kEgaPalette[best])) {
        best = index;
      }
    }
    index_of[value] = static_cast<uint8_t>(best);
  }
  return index_of;
}

void AppendUtf8(std::string& text, char32_t character) {
  if (character < 0x80) {
    text.push_back(static_cast<char>(character));
  } else if (character < 0x800) {
    text.push_back(static_cast<char>(0xc0 | (character >> 6)));
    text.push_back(static_cast<char>(0x80 | (character & 0x3f)));
  } else {
    // Three bytes reach up to U+FFFF, the highest character this may be given: U+2502 becomes e2
    // 94 82.
    text.push_back(static_cast<char>(0xe0 | (character >> 12)));
    text.push_back(static_cast<char>(0x80 | ((character >> 6) & 0x3f)));
    text.push_back(static_cast<char>(0x80 | (character & 0x3f)));
  }
}

uint8_t CellCurveColour(int curve, uint8_t background, uint8_t own) {
  // Curve numbers past the list wrap round (6 takes entry 0); a negative one must be kept out by
  // the caller.
  const uint8_t colour = kCellCurveColours[static_cast<size_t>(curve) % kCellCurveColours.size()];
  return colour == background ? own : colour;
}

TextColours TextColoursOf(SymbolColours colours) {
  switch (colours) {
    case SymbolColours::kTrueColour:
      return TextColours::kTrueColour;
    case SymbolColours::k256:
      return TextColours::kCube256;
    case SymbolColours::k16:
      // Leaves the switch for the palette return, which also serves a value outside the
      // enumeration.
      break;
  }
  return TextColours::kPalette;
}

}  // namespace sv
