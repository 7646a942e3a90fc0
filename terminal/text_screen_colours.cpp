#include "terminal/text_screen_colours.h"

#include <array>
#include <cstdlib>

#include "console/fatal_error.h"

namespace sv {
namespace {

constexpr std::array<TextRgb, 16> kPcColours = {{
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
}};

constexpr int kCubeLevels[6] = {0, 95, 135, 175, 215, 255};

int NearestLevel(int value) {
  int best = 0;
  for (int level = 1; level < 6; ++level) {
    if (std::abs(kCubeLevels[level] - value) < std::abs(kCubeLevels[best] - value)) best = level;
  }
  return best;
}

// Relative brightness (Rec. 709 weights, in thousandths).
int Brightness(TextRgb colour) { return 2126 * colour.red + 7152 * colour.green + 722 * colour.blue; }

}  // namespace

TextRgb PcColourRgb(uint8_t pc_colour) {
  if (pc_colour > 15) Fail(kIllegalFunctionCall, "colour out of range");
  return kPcColours[pc_colour];
}

int NearestCubeColour(TextRgb colour) {
  // Each channel is a level of its own, so the nearest cube colour is the
  // nearest level of each.
  return 16 + 36 * NearestLevel(colour.red) + 6 * NearestLevel(colour.green) + NearestLevel(colour.blue);
}

bool ReversedWithoutColours(uint8_t foreground, uint8_t background) {
  return Brightness(PcColourRgb(background)) > Brightness(PcColourRgb(foreground));
}

}  // namespace sv
