// The stroke font and its drawing: the table's character set and shapes,
// glyphs at the pixels the rounding gives (the fractional points of "1",
// "+", "a" and "s" included), the centring of a text in its field, cells
// without glyphs, clipping at the screen's edges and the fatal cases.
#include "lettering/lettering.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "console/fatal_error.h"
#include "console/framebuffer.h"
#include "graphics/hardware_config.h"
#include "graphics/painter.h"
#include "graphics/screen_modes.h"
#include "lettering/glyph_table.h"
#include "machines/test_machine.h"
#include "support/fatal_of.h"
#include "support/pixel_art.h"
#include "files/files.h"

namespace sv {
namespace {

using testing_support::FatalOf;
using testing_support::InkedPixels;
using testing_support::PixelArt;
using Art = std::vector<std::string>;

Framebuffer Mode9Screen() {
  Framebuffer screen;
  SelectScreenMode(screen, 9);
  return screen;
}

size_t InkCount(const Art& art) {
  size_t count = 0;
  for (const std::string& row : art) count += static_cast<size_t>(std::count(row.begin(), row.end(), '#'));
  return count;
}

TEST(GlyphTable, HoldsTheSeventyOneCharactersInOrder) {
  std::span<const Glyph> table = GlyphTable();
  ASSERT_EQ(table.size(), 71u);
  ASSERT_EQ(kGlyphCharacters.size(), 71u);
  for (size_t i = 0; i < table.size(); ++i) {
    EXPECT_EQ(table[i].character, kGlyphCharacters[i]) << i;
    EXPECT_EQ(FindGlyph(kGlyphCharacters[i]), &table[i]);
    EXPECT_FALSE(table[i].polylines.empty());
    for (const GlyphPolyline& polyline : table[i].polylines) EXPECT_GE(polyline.size(), 2u) << table[i].character;
  }
  for (char letter = 'a'; letter <= 'z'; ++letter) {
    ASSERT_NE(FindGlyph(letter), nullptr) << letter;
    const char capital = static_cast<char>(letter - 'a' + 'A');
    ASSERT_NE(FindGlyph(capital), nullptr) << capital;
    EXPECT_NE(FindGlyph(letter)->polylines, FindGlyph(capital)->polylines) << letter;
  }
  for (char other : std::string(" %'*#?;!\"<>_[]\t\x01\x7f\xff")) EXPECT_EQ(FindGlyph(other), nullptr) << int(other);
}

TEST(GlyphTable, StaysInsideTheCellBoxesExceptWhereItReachesOut) {
  struct Extent {
    double left = 1e9, right = -1e9, bottom = 1e9, top = -1e9;
  };
  auto extent_of = [](const Glyph& glyph) {
    Extent e;
    for (const GlyphPolyline& polyline : glyph.polylines) {
      for (const GlyphPoint& p : polyline) {
        e.left = std::min(e.left, p.a), e.right = std::max(e.right, p.a);
        e.bottom = std::min(e.bottom, p.b), e.top = std::max(e.top, p.b);
      }
    }
    return e;
  };
  // The strokes that leave the 4-unit-wide box, and how far.
  const std::string reach_left = "ft";   // crossbars from a = -1
  for (const Glyph& glyph : GlyphTable()) {
    const char c = glyph.character;
    const Extent e = extent_of(glyph);
    const double expected_left = reach_left.find(c) != std::string::npos ? -1 : 0;
    double expected_right_limit = 4;
    if (c == 'a' || c == '+' || c == 'Q') expected_right_limit = 5;
    if (c == 'q') expected_right_limit = 7;
    EXPECT_GE(e.left, expected_left) << c;
    EXPECT_LE(e.right, expected_right_limit) << c;
    if (c == 'a' || c == '+' || c == 'Q' || c == 'q') { EXPECT_EQ(e.right, expected_right_limit) << c; }
    if (reach_left.find(c) != std::string::npos) { EXPECT_EQ(e.left, -1) << c; }
    const bool capital_or_digit = (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (capital_or_digit) {
      EXPECT_GE(e.bottom, c == 'Q' ? -1 : 0) << c;
      EXPECT_LE(e.top, 8) << c;
    }
    if (c >= 'a' && c <= 'z') {
      const bool ascender = std::string("bdfhklt").find(c) != std::string::npos;
      if (ascender) { EXPECT_EQ(e.top, 8) << c; }
      if (!ascender && c != 'i' && c != 'j') { EXPECT_LE(e.top, 5.1) << c; }
      double expected_bottom = 0;
      if (std::string("gjpy").find(c) != std::string::npos) expected_bottom = -3;
      if (c == 'q') expected_bottom = -4;
      EXPECT_EQ(e.bottom, expected_bottom) << c;
    }
  }
  EXPECT_EQ(extent_of(*FindGlyph(',')).bottom, -2);
}

TEST(GlyphTable, DotsAreTwoEqualPoints) {
  std::string dotted;
  for (const Glyph& glyph : GlyphTable()) {
    for (const GlyphPolyline& polyline : glyph.polylines) {
      if (polyline.size() == 2 && polyline[0] == polyline[1]) dotted.push_back(glyph.character);
    }
  }
  EXPECT_EQ(dotted, "ij::.");
}

TEST(DrawText, AbAtScaleOneFillsTwoCells) {
  Framebuffer screen = Mode9Screen();
  Painter painter(screen);
  DrawText(painter, "Ab", 0, 8, 1.0, 16);
  const Art expected = {
      "..#.....#.......",
      ".#.#....#.......",
      ".#.#....#.......",
      "#...#...####....",
      "#####...#...#...",
      "#...#...#...#...",
      "#...#...#...#...",
      "#...#...#...#...",
      "#...#...####....",
      "................",
  };
  EXPECT_EQ(PixelArt(screen, 0, 0, 16, 10), expected);
  EXPECT_EQ(InkedPixels(screen).size(), InkCount(expected));
}

// The framebuffer keeps each text as one text, where its cells start, and
// none of its strokes as lines; a glyph drawn alone is a text of its
// character; characters without a glyph are kept as blanks; lines drawn
// after a text are kept again.
TEST(DrawText, KeepsTheTextAndNotItsStrokesInTheDrawing) {
  Framebuffer screen = Mode9Screen();
  screen.SetForeground(14);
  Painter painter(screen);
  DrawText(painter, "Ab%c", 0, 20, 1.5, 100);
  DrawGlyph(painter, '7', 300, 40, 2.0);
  DrawGlyph(painter, '#', 310, 40, 2.0);
  painter.Line(0, 100, 10, 100);
  const ChartDrawing& drawing = screen.drawing();
  ASSERT_EQ(drawing.texts().size(), 2u);
  EXPECT_EQ(drawing.texts()[0].text, "Ab c");
  EXPECT_EQ(drawing.texts()[0].left_px, 26);  // width round(8 x 4 x 1.5) = 48, centred in 100
  EXPECT_EQ(drawing.texts()[0].baseline_px, 20);
  EXPECT_EQ(drawing.texts()[0].scale, 1.5);
  EXPECT_EQ(drawing.texts()[0].colour, 14);
  EXPECT_EQ(drawing.texts()[1].text, "7");
  EXPECT_EQ(drawing.texts()[1].left_px, 300);
  ASSERT_EQ(drawing.lines().size(), 1u) << "the glyphs' strokes are not kept";
  EXPECT_EQ(drawing.lines()[0].x2, 10);
  EXPECT_FALSE(drawing.lettering());
}

struct GlyphArtCase {
  const char* name;
  char character;
  int16_t x, baseline;
  int left, top;
  Art art;
};

TEST(DrawGlyph, FractionalPointsLandWhereHalvesToEvenPutThem) {
  const GlyphArtCase cases[] = {
      {"1 at x 0: 0.5 rounds to 0", '1', 0, 8, 0, 0,
       {"..#..", "###..", "..#..", "..#..", "..#..", "..#..", "..#..", "..#..", "#####"}},
      {"1 at x 1: 1.5 rounds to 2", '1', 1, 8, 0, 0,
       {"...#..", "..##..", "...#..", "...#..", "...#..", "...#..", "...#..", "...#..", ".#####"}},
      {"+ at x 0: 2.5 to 2, 5.5 to 6", '+', 0, 8, 0, 3,
       {"..#...", "..#...", "..#...", "######", "..#...", "..#..."}},
      {"+ at x 1: 3.5 to 4, 6.5 to 6", '+', 1, 9, 0, 4,
       {"....#..", "....#..", ".######", "....#..", "....#..", "....#.."}},
      {"a: heights 4.25 and 5.1", 'a', 0, 8, 0, 3,
       {".###..", ".####.", "#...#.", "#...#.", "#...#.", ".###.#"}},
      {"s: the compressed grid, 6.5 to 6", 's', 0, 9, 0, 4,
       {".###.", "#...#", "####.", "....#", "#...#", ".###."}},
  };
  for (const GlyphArtCase& c : cases) {
    Framebuffer screen = Mode9Screen();
    Painter painter(screen);
    DrawGlyph(painter, c.character, c.x, c.baseline, 1.0);
    const int width = static_cast<int>(c.art[0].size());
    const int height = static_cast<int>(c.art.size());
    EXPECT_EQ(PixelArt(screen, c.left, c.top, width, height), c.art) << c.name;
    EXPECT_EQ(InkedPixels(screen).size(), InkCount(c.art)) << c.name;  // nothing outside the picture
  }
}

TEST(DrawGlyph, TheScaledARoundsItsFractionalHeights) {
  Framebuffer screen = Mode9Screen();
  Painter painter(screen);
  DrawGlyph(painter, 'a', 0, 50, 5.0);
  // (4, 4.25) lands at (20, 50 - 21.25 = 28.75 -> 29); (3, 5.1) at
  // (15, 50 - 25.5 = 24.5 -> 24), the top row; the stroke between them is
  // a diagonal.
  EXPECT_NE(screen.At(20, 29), 0);
  EXPECT_EQ(screen.At(20, 28), 0);
  EXPECT_NE(screen.At(19, 28), 0);
  EXPECT_NE(screen.At(15, 24), 0);
  EXPECT_EQ(InkedPixels(screen).front().second, 24);
  EXPECT_EQ(InkedPixels(screen).back(), (std::pair<int, int>{25, 50}));  // the tail's end (5, 0)
}

TEST(DrawGlyph, DotIsOnePixelAtTwoScalesRightOfTheCell) {
  struct DotCase {
    int16_t x;
    double scale;
    int column;
  };
  const DotCase cases[] = {
      {10, 1, 12}, {10, 2, 14}, {10, 1.25, 12}, {11, 1.25, 14}, {0, 0.75, 2}, {3, 0.25, 4}, {-2, 1, 0},
  };
  for (const DotCase& c : cases) {
    Framebuffer screen = Mode9Screen();
    Painter painter(screen);
    DrawGlyph(painter, '.', c.x, 20, c.scale);
    EXPECT_EQ(InkedPixels(screen), (std::vector<std::pair<int, int>>{{c.column, 20}})) << c.x << " " << c.scale;
  }
}

TEST(DrawText, CaptionOfSeventySixAtScaleOnePointOhFive) {
  Framebuffer screen = Mode9Screen();
  Painter painter(screen);
  // Width round(638.4) = 638, start 2, cell i at round(8.4 (i - 1) + 2);
  // each dot two scaled units, 2.1 pixels, to the right of its cell.
  DrawText(painter, std::string(76, '.'), 1, 100, 1.05, 640);
  std::vector<std::pair<int, int>> inked = InkedPixels(screen);
  ASSERT_EQ(inked.size(), 76u);
  for (const auto& pixel : inked) EXPECT_EQ(pixel.second, 100);
  const std::pair<size_t, int> cells[] = {{0, 4}, {1, 12}, {2, 21}, {3, 29}, {5, 46}, {74, 626}, {75, 634}};
  for (const auto& [index, column] : cells) EXPECT_EQ(inked[index].first, column) << "cell " << index + 1;
}

TEST(DrawText, CaptionOfNinetyIsClippedOnBothSides) {
  Framebuffer screen = Mode9Screen();
  Painter painter(screen);
  // Width 720, start round(-40 + 1) = -39: cells 1 to 5 lie left of the
  // screen, where only the tail of the "q" in cell 5 (at -7, reaching a = 7)
  // touches column 0; cell 85 at 633 is the last one seen.
  std::string caption(90, 'H');
  caption[4] = 'q';
  DrawText(painter, caption, 1, 100, 1.0, 640);
  std::vector<std::pair<int, int>> column0;
  int rightmost = -1;
  for (const auto& pixel : InkedPixels(screen)) {
    if (pixel.first == 0) column0.push_back(pixel);
    rightmost = std::max(rightmost, pixel.first);
  }
  EXPECT_EQ(column0, (std::vector<std::pair<int, int>>{{0, 103}}));
  EXPECT_EQ(rightmost, 637);
  EXPECT_NE(screen.At(1, 100), 0);  // cell 6 at column 1
}

TEST(DrawText, CentresTheWholeTextHalvesToEven) {
  struct CentreCase {
    std::string text;
    int16_t left, field_width;
    int leftmost;
  };
  const CentreCase cases[] = {
      {"A", 0, 16, 4},    // start (16 - 8) / 2 = 4
      {"A ", 0, 16, 0},   // the blank is centred too
      {"A", 0, 15, 4},    // 3.5 -> 4
      {"A", 0, 17, 4},    // 4.5 -> 4
      {"A", 0, 13, 2},    // 2.5 -> 2
      {"A", 100, 8, 100},
      {" A", 100, 8, 104},  // a text wider than its field starts left of it
      {"%A", 10, 16, 18},   // a character without a glyph keeps its cell
  };
  for (const CentreCase& c : cases) {
    Framebuffer screen = Mode9Screen();
    Painter painter(screen);
    DrawText(painter, c.text, c.left, 50, 1.0, c.field_width);
    int leftmost = 10000;
    for (const auto& pixel : InkedPixels(screen)) leftmost = std::min(leftmost, pixel.first);
    EXPECT_EQ(leftmost, c.leftmost) << "\"" << c.text << "\" in " << c.field_width << " from " << c.left;
  }
}

TEST(DrawText, CharactersWithoutGlyphsLeaveTheirCellsEmpty) {
  Framebuffer with_marks = Mode9Screen();
  Painter marks_painter(with_marks);
  DrawText(marks_painter, "A%b?;c", 0, 30, 1.2, 200);
  Framebuffer with_blanks = Mode9Screen();
  Painter blanks_painter(with_blanks);
  DrawText(blanks_painter, "A b  c", 0, 30, 1.2, 200);
  EXPECT_EQ(with_marks.pixels(), with_blanks.pixels());
  EXPECT_FALSE(InkedPixels(with_marks).empty());

  for (const char* nothing : {"", "   ", "%'*#?;"}) {
    Framebuffer screen = Mode9Screen();
    Painter painter(screen);
    DrawText(painter, nothing, 0, 30, 1.0, 640);
    EXPECT_TRUE(InkedPixels(screen).empty()) << nothing;
  }
}

TEST(DrawText, DrawsInTheForegroundAndTouchesNothingElse) {
  Framebuffer screen = Mode9Screen();
  screen.SetForeground(14);
  screen.SetBackground(1);
  Painter painter(screen);
  DrawText(painter, "MAX GAIN", 0, 20, 1.0, 640);
  for (const auto& [x, y] : InkedPixels(screen)) ASSERT_EQ(screen.At(x, y), 14);
  EXPECT_EQ(screen.foreground(), 14);
  EXPECT_EQ(screen.background(), 1);
  EXPECT_EQ(screen.mode(), 9);
}

TEST(DrawText, FatalCases) {
  // "HDWRE.CFG" naming mode 0: the plot screen is the text screen, and the
  // first stroke of the first caption is the illegal function call.
  TestMachine test;
  test.files().ReplaceFile("HDWRE.CFG", "0,640,350\r\n");
  int strokes_tried = 0;
  std::optional<FatalError> error = test.Run([&](Machine& machine) {
    OpenPlotScreen(machine, ReadHardwareConfig(machine), true);
    Painter painter(machine.graphics);
    DrawText(painter, "      ", 0, 18, 1.0, 640);  // blanks draw nothing, so nothing fails
    ++strokes_tried;
    DrawText(painter, "  SLOPING", 0, 18, 1.0, 640);
    ++strokes_tried;
  });
  ASSERT_TRUE(error);
  EXPECT_EQ(error->error_number(), kIllegalFunctionCall);
  EXPECT_EQ(strokes_tried, 1);

  // A text so wide that its width leaves 16 bits.
  Framebuffer screen = Mode9Screen();
  Painter painter(screen);
  std::optional<FatalError> overflow = FatalOf([&] { DrawText(painter, std::string(41, 'W'), 0, 20, 100.0, 640); });
  ASSERT_TRUE(overflow);
  EXPECT_EQ(overflow->error_number(), kOverflow);
}

}  // namespace
}  // namespace sv
