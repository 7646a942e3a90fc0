// Tick label numbers: rounding to the label's decimals, the length that
// places a label, and the lettering cell by cell with the decimals variable
// that an exponent label changes.
#include "xyplot/number_label.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "graphics/screen_modes.h"
#include "support/pixel_art.h"
#include "xyplot/chart_fixture.h"

namespace sv {
namespace {

using testing_support::GlyphsAlone;

TEST(RoundToDecimals, NearestWithHalvesToEven) {
  struct Case {
    double value;
    int decimals;
    double rounded;
  };
  const Case cases[] = {
      {2.5, 0, 2},          {3.5, 0, 4},       {-2.5, 0, -2},         {0.125, 2, 0.12},
      {0.375, 2, 0.38},     {12.5, 2, 12.5},   {-7.25, 1, -7.2},      {123456.789, 0, 123457},
      {1.0 / 3, 4, 0.3333}, {0, 18, 0},
      // Nothing left to round: the value stays, no infinity appears.
      {1e300, 18, 1e300},   {-1.5e17, 3, -1.5e17},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RoundToDecimals(c.value, c.decimals), c.rounded) << c.value << " to " << c.decimals;
  }
}

TEST(WholePartLength, CountsTheSignPositionAndTheDigitsOfTheTruncatedValue) {
  EXPECT_EQ(WholePartLength(12.5, 16), 3);     // " 12"
  EXPECT_EQ(WholePartLength(-12.7, 16), 3);    // "-12"
  EXPECT_EQ(WholePartLength(-0.5, 16), 2);     // " 0"
  EXPECT_EQ(WholePartLength(0.25, 16), 2);     // " 0"
  EXPECT_EQ(WholePartLength(1e20, 16), 6);     // " 1E+20"
  EXPECT_EQ(WholePartLength(1e15, 16), 17);    // sixteen digits are shown plainly
  EXPECT_EQ(WholePartLength(1e15, 15), 6);     // fifteen are not: " 1E+15"
}

struct LabelCase {
  const char* name;
  double value;
  int decimals;
  int digit_count;
  // The characters lettered, by cell (0 is the cell at x).
  std::vector<std::pair<char, int>> cells;
  int decimals_after;
};

// The cells of `text` from cell 0, without its blanks and "+".
std::vector<std::pair<char, int>> CellsOf(const std::string& text) {
  std::vector<std::pair<char, int>> cells;
  for (size_t k = 0; k < text.size(); ++k) {
    if (text[k] != ' ' && text[k] != '+') cells.emplace_back(text[k], static_cast<int>(k));
  }
  return cells;
}

TEST(DrawNumber, LettersTheRoundedTextCellByCell) {
  const LabelCase cases[] = {
      {"12.5 after one blank cell", 12.5, 2, 16, {{'1', 1}, {'2', 2}, {'.', 3}, {'5', 4}}, 2},
      {"rounded to one decimal", 12.345, 1, 16, {{'1', 1}, {'2', 2}, {'.', 3}, {'3', 4}}, 1},
      {"minus and no zero before the point", -0.05, 2, 16, {{'-', 0}, {'.', 1}, {'0', 2}, {'5', 3}}, 2},
      {"no trailing zeros", 7, 2, 16, {{'7', 1}}, 2},
      {"a half to even", 0.125, 2, 16, {{'.', 1}, {'1', 2}, {'2', 3}}, 2},
      {"zero", -0.4, 0, 16, {{'0', 1}}, 0},
      // Exponent form: the decimals variable becomes the text's length,
      // and the "+" keeps its cell empty.
      {"exponent", 1e20, 0, 16, CellsOf(" 1E+20"), 6},
      {"fifteen digits", 1e15, 0, 15, CellsOf(" 1E+15"), 6},
      {"sixteen digits plainly", 1e15, 0, 16, CellsOf(" 1000000000000000"), 0},
      // 23 characters: the variable is cut to 18, the label still shows its
      // whole exponent.
      {"long exponent", 1.234567890123456e300, 1, 16, CellsOf(" 1.234567890123456E+300"), 18},
      {"more decimals than digits", 1.0 / 3, 18, 15, CellsOf(" .333333333333333"), 18},
  };
  for (const LabelCase& c : cases) {
    Framebuffer screen;
    SelectScreenMode(screen, 9);
    Painter painter(screen);
    int decimals = c.decimals;
    DrawNumber(painter, c.value, decimals, 100, 200, 1.0, c.digit_count);
    std::vector<std::pair<char, int>> expected;
    for (const auto& [character, cell] : c.cells) expected.emplace_back(character, 100 + 8 * cell);
    EXPECT_EQ(screen.pixels(), GlyphsAlone(9, expected, 200).pixels()) << c.name;
    EXPECT_EQ(decimals, c.decimals_after) << c.name;
  }
}

TEST(DrawNumber, CellsGrowWithTheSize) {
  Framebuffer screen;
  SelectScreenMode(screen, 9);
  Painter painter(screen);
  int decimals = 1;
  DrawNumber(painter, -2.5, decimals, 50, 100, 2.5, 16);

  Framebuffer expected;
  SelectScreenMode(expected, 9);
  Painter reference(expected);
  // Cells 20 pixels apart: "-" at 50, "2" at 70, "." at 90, "5" at 110.
  DrawGlyph(reference, '-', 50, 100, 2.5);
  DrawGlyph(reference, '2', 70, 100, 2.5);
  DrawGlyph(reference, '.', 90, 100, 2.5);
  DrawGlyph(reference, '5', 110, 100, 2.5);
  EXPECT_EQ(screen.pixels(), expected.pixels());
}

}  // namespace
}  // namespace sv
