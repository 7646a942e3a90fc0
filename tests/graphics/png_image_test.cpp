/*
 * Encodes framebuffers as PNG, decodes the bytes again and compares the result with what the
 * screen would show. The pixel comparison takes its expected colours from ShownPalette, so
 * separate checks against literal colours guard against a mistake in the palette itself. The
 * recorded pixel shape and the refusal to encode a text-mode framebuffer are tested apart from the
 * picture's contents.
 */
#include "graphics/png_image.h"

#include <gtest/gtest.h>

#include "console/fatal_error.h"
#include "graphics/chart_fixture.h"
#include "graphics/palette.h"
#include "graphics/png_decode.h"

namespace sv {
namespace {

using testing_support::ChartLikeFramebuffer;
using testing_support::DecodePng;
using testing_support::DecodedPng;

// Every decoded pixel against the colour the palette rule shows it in.
void ExpectShownPixels(const Framebuffer& framebuffer, const DecodedPng& decoded) {
  // The sizes must agree before the loop, which indexes the decoded bytes by the framebuffer's
  // coordinates and could otherwise read past their end.
  ASSERT_EQ(decoded.width, framebuffer.width());
  ASSERT_EQ(decoded.height, framebuffer.height());
  const ShownColours shown = ShownPalette(framebuffer);
  int wrong = 0;
  for (int y = 0; y < framebuffer.height(); ++y) {
    for (int x = 0; x < framebuffer.width(); ++x) {
      const uint8_t* rgb = &decoded.rgb[3 * (static_cast<size_t>(y) * decoded.width + x)];
      const Rgb expected = shown[framebuffer.At(x, y)];
      // The count goes up only on a mismatch, and just the first five are reported one by one, so
      // a wholly wrong picture does not flood the log.
      if (Rgb{rgb[0], rgb[1], rgb[2]} != expected && ++wrong <= 5) {
        ADD_FAILURE() << "pixel (" << x << ", " << y << ") value " << int(framebuffer.At(x, y));
      }
    }
  }
  EXPECT_EQ(wrong, 0);
}

TEST(EncodePng, SixteenColourChartDecodesToItsShownColours) {
  // Every colour on a blue background, in bands, over a chart in white.
  Framebuffer framebuffer = ChartLikeFramebuffer(9, 640, 350, 16, 15, 1);
  // The last 50 rows get 640 / 40 = 16 bands, one for each value from 0 to 15.
  for (int y = 300; y < 350; ++y) {
    for (int x = 0; x < 640; ++x) framebuffer.Set(x, y, static_cast<uint8_t>(x / 40));
  }
  std::optional<DecodedPng> decoded = DecodePng(EncodePng(framebuffer));
  ASSERT_TRUE(decoded.has_value());
  ExpectShownPixels(framebuffer, *decoded);
  // Spot checks that do not lean on the palette code.
  const uint8_t* background = &decoded->rgb[3 * (349 * 640 + 0)];  // value 0: blue
  EXPECT_EQ((Rgb{background[0], background[1], background[2]}), (Rgb{0x00, 0x00, 0xAA}));
  // Row 320 lies inside the bands, and column 14 * 40 = 560 is the first pixel of the band with
  // value 14.
  const uint8_t* yellow = &decoded->rgb[3 * (320 * 640 + 14 * 40)];
  EXPECT_EQ((Rgb{yellow[0], yellow[1], yellow[2]}), (Rgb{0xFF, 0xFF, 0x55}));
}

TEST(EncodePng, TwoColourChartDecodesToWhiteInkOnTheBackground) {
  const Framebuffer framebuffer = ChartLikeFramebuffer(2, 640, 200, 2, 1, 0);
  std::optional<DecodedPng> decoded = DecodePng(EncodePng(framebuffer));
  ASSERT_TRUE(decoded.has_value());
  ExpectShownPixels(framebuffer, *decoded);
  int white = 0;
  int black = 0;
  for (size_t i = 0; i < decoded->rgb.size(); i += 3) {
    const Rgb colour{decoded->rgb[i], decoded->rgb[i + 1], decoded->rgb[i + 2]};
    white += colour == Rgb{0xFF, 0xFF, 0xFF};
    black += colour == Rgb{0, 0, 0};
  }
  // The lower bound keeps a blank picture from passing; the sum then rules out any third colour.
  EXPECT_GT(white, 1000);
  EXPECT_EQ(white + black, 640 * 200);
}

TEST(EncodePng, RecordsThePixelAspectOfAFourToThreeScreen) {
  struct AspectCase {
    int mode, width, height, colours;
    // Densities, so the inverse of the pixel's shape: 3 * width to 4 * height in lowest terms. For
    // 640 x 200 that is 1920 to 800, or 12 to 5.
    uint32_t x_per_unit, y_per_unit;
  };
  // Pixel width : height = 4 / width : 3 / height, given as y : x per unit.
  const AspectCase cases[] = {
      {9, 640, 350, 16, 48, 35},  // 35:48, narrow pixels
      {12, 640, 480, 16, 1, 1},   // square
      {7, 320, 200, 16, 6, 5},
      {2, 640, 200, 2, 12, 5},
  };
  for (const AspectCase& c : cases) {
    Framebuffer framebuffer;
    framebuffer.Reset(c.mode, c.width, c.height, c.colours);
    std::optional<DecodedPng> decoded = DecodePng(EncodePng(framebuffer));
    ASSERT_TRUE(decoded.has_value());
    ASSERT_TRUE(decoded->pixels_per_unit.has_value()) << c.width << " x " << c.height;
    EXPECT_EQ(decoded->pixels_per_unit->first, c.x_per_unit) << c.width << " x " << c.height;
    EXPECT_EQ(decoded->pixels_per_unit->second, c.y_per_unit) << c.width << " x " << c.height;
  }
}

TEST(EncodePng, TextModeHasNoPictureToSave) {
  Framebuffer text_mode;
  try {
    EncodePng(text_mode);
    // Reached only when nothing was thrown; FAIL then ends the test.
    FAIL() << "a text-mode framebuffer was encoded";
  } catch (const FatalError& error) {
    EXPECT_EQ(error.error_number(), kIllegalFunctionCall);
  }
}

}  // namespace
}  // namespace sv
