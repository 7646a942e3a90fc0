#pragma once
// The colours a framebuffer is shown in: the 16-colour EGA/VGA palette and
// the rule that turns a pixel's palette index into the colour on screen for
// the framebuffer's mode.
//
// The rule, by the framebuffer's colour count:
// - Every mode: pixel value 0 is the background and shows in the current
//   background colour, kEgaPalette[background & 15].
// - 16 colours (modes 7, 8, 9, 12): pixel value p shows kEgaPalette[p & 15],
//   exactly as drawn, even where that equals the background.
// - 4 colours (mode 1): values 1, 2 and 3 are the mode's own colours, light
//   cyan, light magenta and bright white (the bright CGA palette); a value of
//   4 or more is a 16-colour index the program chose (the suite's plots draw
//   in 15) and shows kEgaPalette[p & 15].
// - 2 colours (modes 2, 10, 11): every non-zero value is the one ink, bright
//   white.
// - In the 2- and 4-colour modes the ink must stay visible: a non-zero pixel
//   whose colour would equal the background colour shows instead in bright
//   white on a dark background or black on a light one. These modes cannot
//   show a line in the background colour, so a user expects the line.
#include <array>
#include <cstdint>

#include "console/framebuffer.h"

namespace sv {

struct Rgb {
  uint8_t red = 0;
  uint8_t green = 0;
  uint8_t blue = 0;
  bool operator==(const Rgb&) const = default;
};

inline constexpr std::array<Rgb, 16> kEgaPalette = {{
    {0x00, 0x00, 0x00},  // 0 black
    {0x00, 0x00, 0xAA},  // 1 blue
    {0x00, 0xAA, 0x00},  // 2 green
    {0x00, 0xAA, 0xAA},  // 3 cyan
    {0xAA, 0x00, 0x00},  // 4 red
    {0xAA, 0x00, 0xAA},  // 5 magenta
    {0xAA, 0x55, 0x00},  // 6 brown
    {0xAA, 0xAA, 0xAA},  // 7 light grey
    {0x55, 0x55, 0x55},  // 8 dark grey
    {0x55, 0x55, 0xFF},  // 9 light blue
    {0x55, 0xFF, 0x55},  // 10 light green
    {0x55, 0xFF, 0xFF},  // 11 light cyan
    {0xFF, 0x55, 0x55},  // 12 light red
    {0xFF, 0x55, 0xFF},  // 13 light magenta
    {0xFF, 0xFF, 0x55},  // 14 yellow
    {0xFF, 0xFF, 0xFF},  // 15 bright white
}};

// How far apart two colours are: the square of their distance in RGB,
// which picks the nearest palette colour.
constexpr int DistanceSquared(Rgb a, Rgb b) {
  const int red = a.red - b.red;
  const int green = a.green - b.green;
  const int blue = a.blue - b.blue;
  return red * red + green * green + blue * blue;
}

// The colour of every possible pixel value of `framebuffer`, indexed by the
// value: one table per presentation instead of the rule per pixel.
using ShownColours = std::array<Rgb, 256>;
ShownColours ShownPalette(const Framebuffer& framebuffer);

// The colour one pixel value is shown in (the rule above).
Rgb ShownColour(const Framebuffer& framebuffer, uint8_t pixel);

}  // namespace sv
