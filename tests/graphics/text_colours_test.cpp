// The text screen's 16 colours are the graphics palette's: a chart and the
// text screen around it show the same blue.
#include <gtest/gtest.h>

#include "terminal/text_screen_colours.h"
#include "graphics/palette.h"

namespace sv {
namespace {

TEST(TextColours, SameAsTheGraphicsPalette) {
  for (uint8_t colour = 0; colour < 16; ++colour) {
    const TextRgb text = PcColourRgb(colour);
    const Rgb graphics = kEgaPalette[colour];
    EXPECT_EQ(text.red, graphics.red) << int(colour);
    EXPECT_EQ(text.green, graphics.green) << int(colour);
    EXPECT_EQ(text.blue, graphics.blue) << int(colour);
  }
}

}  // namespace
}  // namespace sv
