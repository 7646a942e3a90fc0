/*
 * Works out the colour of all 256 pixel values from the framebuffer's colour count and background,
 * so any 8-bit pixel indexes the table in range. The single-value query builds the whole table on
 * each call, so loops should fetch the table once.
 */
#include "graphics/palette.h"

namespace sv {
namespace {

constexpr Rgb kBlack = kEgaPalette[0];
constexpr Rgb kBrightWhite = kEgaPalette[15];
// The 4-colour mode's own colours for the values 1 to 3.
constexpr std::array<Rgb, 4> kFourColourInks = {kEgaPalette[0], kEgaPalette[11], kEgaPalette[13],
                                                kEgaPalette[15]};

bool IsLight(Rgb colour) {
  // Perceived brightness (ITU-R BT.601 weights) above the middle.
  return 299 * colour.red + 587 * colour.green + 114 * colour.blue > 1000 * 127;
}

Rgb ContrastingInk(Rgb background) { return IsLight(background) ? kBlack : kBrightWhite; }

Rgb InkOf(int colour_count, uint8_t pixel) {
  if (colour_count == 2) return kBrightWhite;
  // A value of 4 or more would overrun this table and falls through to the 16-colour palette.
  if (colour_count == 4 && pixel < 4) return kFourColourInks[pixel];
  return kEgaPalette[pixel & 15];
}

}  // namespace

ShownColours ShownPalette(const Framebuffer& framebuffer) {
  const int colour_count = framebuffer.colour_count();
  const Rgb background = kEgaPalette[framebuffer.background() & 15];
  const bool keep_visible = colour_count < 16;
  ShownColours shown;
  shown[0] = background;
  for (int value = 1; value < 256; ++value) {
    Rgb ink = InkOf(colour_count, static_cast<uint8_t>(value));
    // In mode 1 on background 11, value 1 is also light cyan; its weighted sum 204170 exceeds
    // 127000, so it shows black.
    if (keep_visible && ink == background) ink = ContrastingInk(background);
    shown[static_cast<size_t>(value)] = ink;
  }
  return shown;
}

Rgb ShownColour(const Framebuffer& framebuffer, uint8_t pixel) {
  return ShownPalette(framebuffer)[pixel];
}

}  // namespace sv
