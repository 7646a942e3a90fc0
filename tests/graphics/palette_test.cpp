/*
 * Checks the fixed colour table and the rule that turns a stored pixel value into the colour
 * shown. The rule is tested from a table of cases: each one sets up a small framebuffer with a
 * mode, a colour count and a background, then asks both ShownColour and ShownPalette about the
 * same pixel, so the single lookup and the whole palette must agree. The cases are grouped by
 * colour count, because that decides whether a value is shown as it is or replaced to keep the ink
 * visible.
 */
#include "graphics/palette.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>

namespace sv {

// GoogleTest finds this by argument-dependent lookup, which would not see it inside the unnamed
// namespace below. A failed comparison then prints a colour as #AA5500 instead of raw bytes.
void PrintTo(const Rgb& colour, std::ostream* out) {
  char text[16];
  std::snprintf(text, sizeof text, "#%02X%02X%02X", colour.red, colour.green, colour.blue);
  *out << text;
}

namespace {

// Taken from the table under test, so the cases below check which entry is chosen; the literals in
// the next test pin what some entries hold.
constexpr Rgb kBlack = kEgaPalette[0];
constexpr Rgb kBlue = kEgaPalette[1];
constexpr Rgb kBrown = kEgaPalette[6];
constexpr Rgb kLightGrey = kEgaPalette[7];
constexpr Rgb kLightCyan = kEgaPalette[11];
constexpr Rgb kLightMagenta = kEgaPalette[13];
constexpr Rgb kYellow = kEgaPalette[14];
constexpr Rgb kWhite = kEgaPalette[15];

TEST(EgaPalette, HoldsTheSixteenAdapterColours) {
  EXPECT_EQ(kEgaPalette[1], (Rgb{0x00, 0x00, 0xAA}));
  EXPECT_EQ(kEgaPalette[6], (Rgb{0xAA, 0x55, 0x00}));  // brown, not dark yellow
  EXPECT_EQ(kEgaPalette[8], (Rgb{0x55, 0x55, 0x55}));
  EXPECT_EQ(kEgaPalette[14], (Rgb{0xFF, 0xFF, 0x55}));
}

struct ShownCase {
  // Becomes the end of the test's name, so it must be unique and hold only letters, digits and
  // underscores.
  const char* name;
  int mode;
  int colour_count;
  uint8_t background;
  // May exceed colour_count: 16 + 6 = 22 in a 16-colour mode shows entry 6.
  uint8_t pixel;
  Rgb shown;
};

class ShownColours : public testing::TestWithParam<ShownCase> {};

TEST_P(ShownColours, FollowTheModesRule) {
  const ShownCase& c = GetParam();
  Framebuffer framebuffer;
  framebuffer.Reset(c.mode, 8, 8, c.colour_count);
  framebuffer.SetBackground(c.background);
  EXPECT_EQ(ShownColour(framebuffer, c.pixel), c.shown);
  EXPECT_EQ(ShownPalette(framebuffer)[c.pixel], c.shown);
}

// In the four-colour cases 1, 2 and 3 show entries 11, 13 and 15, while 4 and 14 select their own
// entry.
INSTANTIATE_TEST_SUITE_P(
    Modes, ShownColours,
    testing::Values(
        // Pixel 0 is the background, in the current background colour.
        ShownCase{"Sixteen_ZeroIsBackground", 9, 16, 1, 0, kBlue},
        ShownCase{"Sixteen_ZeroDefaultBlack", 12, 16, 0, 0, kBlack},
        ShownCase{"Sixteen_IndexAsDrawn", 9, 16, 1, 14, kYellow},
        ShownCase{"Sixteen_WhiteOnBlue", 9, 16, 1, 15, kWhite},
        // A 16-colour mode draws faithfully, even invisibly.
        ShownCase{"Sixteen_BackgroundColourStays", 9, 16, 1, 1, kBlue},
        ShownCase{"Sixteen_HighBitsIgnored", 12, 16, 0, 16 + 6, kBrown},
        ShownCase{"Four_ZeroIsBackground", 1, 4, 1, 0, kBlue},
        ShownCase{"Four_OwnColourOne", 1, 4, 0, 1, kLightCyan},
        ShownCase{"Four_OwnColourTwo", 1, 4, 0, 2, kLightMagenta},
        ShownCase{"Four_DefaultForeground", 1, 4, 0, 3, kWhite},
        ShownCase{"Four_PlotsWhiteOnBlue", 1, 4, 1, 15, kWhite},
        ShownCase{"Four_ChosenIndex", 1, 4, 0, 14, kYellow},
        // The ink stays visible: never the background's own colour.
        ShownCase{"Four_WhiteOnWhiteTurnsBlack", 1, 4, 15, 3, kBlack},
        ShownCase{"Four_CyanOnCyanTurnsBlack", 1, 4, 11, 1, kBlack},
        ShownCase{"Four_IndexOnSameTurnsWhite", 1, 4, 4, 4, kWhite},
        ShownCase{"Two_ZeroIsBackground", 2, 2, 1, 0, kBlue},
        ShownCase{"Two_OneIsWhite", 11, 2, 0, 1, kWhite},
        ShownCase{"Two_PlotsFifteenOnBlue", 11, 2, 1, 15, kWhite},
        ShownCase{"Two_AnyInkIsWhite", 2, 2, 0, 4, kWhite},
        ShownCase{"Two_InkOnWhiteIsBlack", 10, 2, 15, 1, kBlack},
        ShownCase{"Two_InkOnLightGreyStaysWhite", 2, 2, 7, 1, kWhite},
        ShownCase{"Two_LightGreyBackgroundShown", 2, 2, 7, 0, kLightGrey}),
    [](const testing::TestParamInfo<ShownCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sv
