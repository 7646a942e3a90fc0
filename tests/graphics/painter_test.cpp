// The painter: end points rounded halves to even, the pixels of a line,
// clipping that keeps exactly the on-screen pixels of the unclipped line,
// style masks and their phase along a continuing line, rectangles, single
// pixels, and the fatal cases (text mode, positions beyond 16 bits).
#include "graphics/painter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <limits>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "console/fatal_error.h"
#include "console/framebuffer.h"
#include "console/rounding.h"
#include "graphics/screen_modes.h"
#include "support/fatal_of.h"
#include "support/pixel_art.h"

namespace sv {
namespace {

using testing_support::FatalOf;
using testing_support::InkedPixels;
using testing_support::PixelArt;
using Pixels = std::vector<std::pair<int, int>>;

// A small screen keeps the pictures readable and the exhaustive checks quick;
// the painter knows the screen only by its width and height.
Framebuffer SmallScreen(int width = 12, int height = 8) {
  Framebuffer framebuffer;
  framebuffer.Reset(9, width, height, 16);
  return framebuffer;
}

Pixels Sorted(Pixels pixels) {
  std::sort(pixels.begin(), pixels.end(), [](const auto& p, const auto& q) {
    return p.second != q.second ? p.second < q.second : p.first < q.first;
  });
  return pixels;
}

struct LineCase {
  const char* name;
  double x1, y1, x2, y2;
  Pixels pixels;
};

TEST(PainterLine, RoundsEndPointsHalvesToEvenAndStepsAlongTheLongerAxis) {
  const LineCase cases[] = {
      {"halves of even pixels go down", 0.5, 2.5, 4.5, 2.5, {{0, 2}, {1, 2}, {2, 2}, {3, 2}, {4, 2}}},
      {"halves of odd pixels go up", 1.5, 3.5, 3.5, 3.5, {{2, 4}, {3, 4}, {4, 4}}},
      {"just below and above a half", 1.4999, 0, 2.5001, 0, {{1, 0}, {2, 0}, {3, 0}}},
      {"minus one half is zero", -0.5, -0.5, -0.5, 1.5, {{0, 0}, {0, 1}, {0, 2}}},
      {"shallow: ties away from the start", 0, 0, 4, 2, {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}}},
      {"the same line drawn backwards", 4, 2, 0, 0, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}}},
      {"steep", 0, 0, 1, 3, {{0, 0}, {0, 1}, {1, 2}, {1, 3}}},
      {"steep upward to the left", 3, 5, 1, 0, {{1, 0}, {1, 1}, {2, 2}, {2, 3}, {3, 4}, {3, 5}}},
      {"diagonal", 5, 1, 2, 4, {{5, 1}, {4, 2}, {3, 3}, {2, 4}}},
      {"zero length is one pixel", 3.4, 2.6, 3.4, 2.6, {{3, 3}}},
  };
  for (const LineCase& c : cases) {
    Framebuffer screen = SmallScreen();
    Painter painter(screen);
    painter.Line(c.x1, c.y1, c.x2, c.y2);
    EXPECT_EQ(InkedPixels(screen), Sorted(c.pixels)) << c.name;
  }
}

TEST(PainterLine, PixelPositionsAreTheSuitesSixteenBitRounding) {
  // Quarters (halves included) across the whole 16-bit range and beyond
  // it, and values a hair off a half: the pen lands where RoundToInt16
  // puts it, and fails where it fails.
  std::vector<double> values;
  for (double value = -32800; value <= 32800; value += 0.25) values.push_back(value);
  for (double half : {-32768.5, -2.5, -0.5, 0.5, 2.5, 32767.5}) {
    values.push_back(std::nextafter(half, -1e9));
    values.push_back(std::nextafter(half, 1e9));
  }
  values.push_back(-0.0);
  values.push_back(1e300);
  values.push_back(-1e300);
  Framebuffer screen = SmallScreen();
  Painter painter(screen);
  for (double value : values) {
    std::optional<FatalError> expected_error;
    int16_t expected = 0;
    expected_error = FatalOf([&] { expected = RoundToInt16(value); });
    std::optional<FatalError> error = FatalOf([&] { painter.MoveTo(value, 0); });
    ASSERT_EQ(error.has_value(), expected_error.has_value()) << value;
    if (error) {
      EXPECT_EQ(error->error_number(), expected_error->error_number());
    } else {
      ASSERT_EQ(painter.pen_x(), expected) << value;
    }
  }
}

TEST(PainterLine, DrawsInTheForegroundColourOfTheMoment) {
  Framebuffer screen = SmallScreen();
  Painter painter(screen);
  screen.SetForeground(3);
  painter.Line(0, 0, 2, 0);
  screen.SetForeground(12);
  painter.Point(1, 1);
  EXPECT_EQ(screen.At(0, 0), 3);
  EXPECT_EQ(screen.At(2, 0), 3);
  EXPECT_EQ(screen.At(1, 1), 12);
}

TEST(PainterLine, PointIsOnePixelAndMovesThePen) {
  Framebuffer screen = SmallScreen();
  Painter painter(screen);
  painter.Point(6.5, 2.5);
  EXPECT_EQ(InkedPixels(screen), (Pixels{{6, 2}}));
  EXPECT_EQ(painter.pen_x(), 6);
  EXPECT_EQ(painter.pen_y(), 2);
}

// The pixels of the line from (x1, y1) to (x2, y2) that lie on the screen,
// one step at a time with no clipping arithmetic: at step i along the longer
// axis the shorter one is off by i * minor / n rounded to nearest, ties away
// from the start.
Pixels ReferencePixels(int x1, int y1, int x2, int y2, int width, int height) {
  const bool x_major = std::abs(x2 - x1) >= std::abs(y2 - y1);
  const int64_t n = std::max(std::abs(x2 - x1), std::abs(y2 - y1));
  const int64_t minor = std::min(std::abs(x2 - x1), std::abs(y2 - y1));
  const int u_sign = (x_major ? x2 - x1 : y2 - y1) < 0 ? -1 : 1;
  const int v_sign = (x_major ? y2 - y1 : x2 - x1) < 0 ? -1 : 1;
  Pixels pixels;
  for (int64_t i = 0; i <= n; ++i) {
    int64_t offset = n == 0 ? 0 : (2 * i * minor + n) / (2 * n);
    int64_t u = (x_major ? x1 : y1) + u_sign * i;
    int64_t v = (x_major ? y1 : x1) + v_sign * offset;
    int64_t x = x_major ? u : v;
    int64_t y = x_major ? v : u;
    if (x >= 0 && y >= 0 && x < width && y < height) pixels.emplace_back(static_cast<int>(x), static_cast<int>(y));
  }
  std::set<std::pair<int, int>> unique(pixels.begin(), pixels.end());
  return Sorted(Pixels(unique.begin(), unique.end()));
}

TEST(PainterClipping, KeepsExactlyTheOnScreenPixelsOfTheUnclippedLine) {
  constexpr int kWidth = 37;
  constexpr int kHeight = 23;
  std::mt19937 random(20240607);
  // End points near the screen, beyond its edges, and anywhere in 16 bits.
  std::uniform_int_distribution<int> near(-40, 80);
  std::uniform_int_distribution<int> anywhere(-32768, 32767);
  for (int trial = 0; trial < 6000; ++trial) {
    // Start and end points on the rows and columns just inside and just
    // outside the edges, where an off-by-one in the clipping shows.
    const int edges[] = {-1, 0, kWidth - 1, kWidth, kHeight - 1, kHeight};
    auto coordinate = [&](int kind) {
      if (kind == 0 && random() % 4 == 0) return edges[random() % 6];
      return kind == 0 ? near(random) : anywhere(random);
    };
    int kind = trial % 3;  // both near, one far, both far
    int x1 = coordinate(kind == 2 ? 1 : 0);
    int y1 = coordinate(kind == 2 ? 1 : 0);
    int x2 = coordinate(kind >= 1 ? 1 : 0);
    int y2 = coordinate(kind >= 1 ? 1 : 0);
    if (trial % 7 == 0) y2 = y1 + (trial % 5) - 2;  // nearly flat lines, far along
    y2 = std::clamp(y2, -32768, 32767);
    Framebuffer screen = SmallScreen(kWidth, kHeight);
    Painter painter(screen);
    painter.Line(x1, y1, x2, y2);
    Pixels expected = ReferencePixels(x1, y1, x2, y2, kWidth, kHeight);
    ASSERT_EQ(InkedPixels(screen), expected)
        << "line (" << x1 << ", " << y1 << ") to (" << x2 << ", " << y2 << ")";
    // One write per pixel drawn: none went past the screen's memory either.
    ASSERT_EQ(screen.change_count(), 1 + expected.size())
        << "line (" << x1 << ", " << y1 << ") to (" << x2 << ", " << y2 << ")";
  }
}

TEST(PainterClipping, LinesThroughTheScreenFromFarAway) {
  Framebuffer screen;
  SelectScreenMode(screen, 9);
  Painter painter(screen);
  // The diagonal from the corners of the 16-bit plane: exactly (i, i).
  painter.Line(-32768, -32768, 32767, 32767);
  Pixels diagonal;
  for (int i = 0; i < 350; ++i) diagonal.emplace_back(i, i);
  EXPECT_EQ(InkedPixels(screen), diagonal);

  Framebuffer edges;
  SelectScreenMode(edges, 9);
  Painter edge_painter(edges);
  edge_painter.Line(-32768, -1, 32767, -1);    // just above the screen
  edge_painter.Line(640, -32768, 640, 32767);  // just right of it
  edge_painter.Line(-5, 355, 700, 400);        // below it
  EXPECT_TRUE(InkedPixels(edges).empty());
  edge_painter.Line(-32768, 349, 32767, 349);  // the last row, whole
  EXPECT_EQ(InkedPixels(edges).size(), 640u);
}

TEST(PainterStyle, MaskBitsRunFromTheMostSignificantOnePixelEach) {
  struct StyleCase {
    uint16_t style;
    const char* row;
  };
  const StyleCase cases[] = {
      {0xFFFF, "####################"},
      {0xF0F0, "####....####....####"},
      {0x8000, "#...............#..."},
      {0x0001, "...............#...."},
      {0xAAAA, "#.#.#.#.#.#.#.#.#.#."},
      {0x0000, "...................."},
  };
  for (const StyleCase& c : cases) {
    Framebuffer screen = SmallScreen(20, 2);
    Painter painter(screen);
    painter.Line(0, 0, 19, 0, c.style);
    EXPECT_EQ(PixelArt(screen, 0, 0, 20, 1)[0], c.row) << std::hex << c.style;
  }
  // Drawn from the right, the pattern starts at the right end.
  Framebuffer screen = SmallScreen(20, 2);
  Painter painter(screen);
  painter.Line(19, 1, 0, 1, 0xF000);
  EXPECT_EQ(PixelArt(screen, 0, 1, 20, 1)[0], "####............####");
  Framebuffer short_line = SmallScreen(20, 2);
  Painter short_painter(short_line);
  short_painter.Line(19, 0, 4, 0, 0xF000);
  EXPECT_EQ(PixelArt(short_line, 0, 0, 20, 1)[0], "................####");
}

TEST(PainterStyle, ClippedPixelsStillCountInThePattern) {
  Framebuffer screen = SmallScreen(20, 1);
  Painter painter(screen);
  painter.Line(-6, 0, 19, 0, 0xF0F0);  // pixels -6 .. -3 on, -2 .. 1 off, ...
  EXPECT_EQ(PixelArt(screen, 0, 0, 20, 1)[0], "..####....####....##");
}

TEST(PainterStyle, ContinuingLinesCarryThePatternOnWithoutRepeatingTheSharedPixel) {
  // One long line and the same line in pieces give the same dashes.
  Framebuffer whole = SmallScreen(40, 1);
  Painter whole_painter(whole);
  whole_painter.Line(0, 0, 39, 0, 0xE38E);
  Framebuffer pieces = SmallScreen(40, 1);
  Painter pieces_painter(pieces);
  pieces_painter.MoveTo(0, 0);
  for (int x : {1, 2, 5, 5, 11, 12, 30, 39}) pieces_painter.LineTo(x, 0, 0xE38E);
  EXPECT_EQ(PixelArt(pieces, 0, 0, 40, 1), PixelArt(whole, 0, 0, 40, 1));

  // A Line followed by LineTo: the count goes on from the Line's last pixel.
  Framebuffer joined = SmallScreen(40, 1);
  Painter joined_painter(joined);
  joined_painter.Line(0, 0, 6, 0, 0xE38E);
  joined_painter.LineTo(39, 0, 0xE38E);
  EXPECT_EQ(PixelArt(joined, 0, 0, 40, 1), PixelArt(whole, 0, 0, 40, 1));

  // A new Line starts the pattern again at its first bit.
  Framebuffer restarted = SmallScreen(40, 1);
  Painter restarted_painter(restarted);
  restarted_painter.Line(0, 0, 2, 0, 0xC000);
  restarted_painter.Line(3, 0, 5, 0, 0xC000);
  EXPECT_EQ(PixelArt(restarted, 0, 0, 8, 1)[0], "##.##...");
}

TEST(PainterStyle, ContinuingAroundACorner) {
  Framebuffer screen = SmallScreen(8, 8);
  Painter painter(screen);
  painter.MoveTo(0, 0);
  painter.LineTo(5, 0, 0xCCCC);  // pixels 0..5 of the path: ##..##
  painter.LineTo(5, 5, 0xCCCC);  // pixels 6..10 down the side: ..##.
  const std::vector<std::string> expected = {
      "##..##..", "........", "........", ".....#..",
      ".....#..", "........", "........", "........",
  };
  EXPECT_EQ(PixelArt(screen, 0, 0, 8, 8), expected);
}

TEST(PainterLineTo, StartsFromTheCentreThenFromTheLastPoint) {
  Framebuffer screen = SmallScreen(12, 8);
  Painter painter(screen);
  painter.LineTo(6, 2);   // from (6, 4), drawing its start pixel
  painter.LineTo(8, 2);   // from (6, 2)
  painter.LineTo(8, 2);   // zero length after a line: nothing new
  const std::vector<std::string> expected = {
      "............", "............", "......###...", "......#.....",
      "......#.....", "............", "............", "............",
  };
  EXPECT_EQ(PixelArt(screen, 0, 0, 12, 8), expected);
  EXPECT_EQ(painter.pen_x(), 8);
  EXPECT_EQ(painter.pen_y(), 2);
}

TEST(PainterRectangle, OutlineOfAnyCornerOrderClippedAtTheEdges) {
  struct RectangleCase {
    const char* name;
    double x1, y1, x2, y2;
    std::vector<std::string> art;
  };
  const RectangleCase cases[] = {
      {"corners top left, bottom right", 1, 1, 5, 4, {"......", ".#####", ".#...#", ".#...#", ".#####", "......"}},
      {"corners bottom right, top left", 5, 4, 1, 1, {"......", ".#####", ".#...#", ".#...#", ".#####", "......"}},
      {"rounded corners", 0.5, 1.5, 4.5, 3.5, {"......", "......", "#####.", "#...#.", "#####.", "......"}},
      {"one column", 2, 1, 2, 4, {"......", "..#...", "..#...", "..#...", "..#...", "......"}},
      {"one pixel", 3, 3, 3, 3, {"......", "......", "......", "...#..", "......", "......"}},
      {"off the top left", -3, -2, 2, 3, {"..#...", "..#...", "..#...", "###...", "......", "......"}},
      // An edge on the column or row just past the screen is off it; a
      // column at x == width must not come out in column 0 of the next row.
      {"right edge at x == width", 3, 1, 6, 4, {"......", "...###", "...#..", "...#..", "...###", "......"}},
      {"wholly right of the screen", 6, 0, 9, 5, {"......", "......", "......", "......", "......", "......"}},
      {"bottom edge at y == height", 1, 3, 4, 6, {"......", "......", "......", ".####.", ".#..#.", ".#..#."}},
  };
  for (const RectangleCase& c : cases) {
    Framebuffer screen = SmallScreen(6, 6);
    Painter painter(screen);
    painter.Rectangle(c.x1, c.y1, c.x2, c.y2);
    EXPECT_EQ(PixelArt(screen, 0, 0, 6, 6), c.art) << c.name;
  }
}

TEST(PainterRectangle, EachPixelDrawnOnceAndThePenAtTheSecondCorner) {
  Framebuffer screen = SmallScreen(8, 8);
  Painter painter(screen);
  painter.Rectangle(6, 5, 1, 1);
  EXPECT_EQ(InkedPixels(screen).size(), 18u);  // 2 x 6 + 2 x 3
  EXPECT_EQ(painter.pen_x(), 1);
  EXPECT_EQ(painter.pen_y(), 1);
  // Set() counts the changes, so a pixel drawn twice would count twice.
  uint64_t before = screen.change_count();
  painter.Rectangle(0, 0, 3, 2);
  EXPECT_EQ(screen.change_count() - before, 10u);
}

TEST(PainterFailures, DrawingInTextModeIsAnIllegalFunctionCall) {
  Framebuffer text;  // a new framebuffer is in text mode
  Painter painter(text);
  const std::function<void()> drawings[] = {
      [&] { painter.Line(0, 0, 10, 10); },
      [&] { painter.LineTo(1, 1); },
      [&] { painter.Point(0, 0); },
      [&] { painter.Rectangle(0, 0, 5, 5); },
  };
  for (const auto& drawing : drawings) {
    std::optional<FatalError> error = FatalOf(drawing);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->error_number(), kIllegalFunctionCall);
  }
  // After the switch back to text, the same painter fails again.
  Framebuffer screen;
  SelectScreenMode(screen, 12);
  Painter graphics_painter(screen);
  graphics_painter.Line(0, 0, 5, 5);
  SelectScreenMode(screen, 0);
  std::optional<FatalError> error = FatalOf([&] { graphics_painter.Line(0, 0, 5, 5); });
  ASSERT_TRUE(error);
  EXPECT_EQ(error->error_number(), kIllegalFunctionCall);
}

TEST(PainterFailures, EndPointsBeyondSixteenBitsAreAnOverflowAndDrawNothing) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double bad_lines[][4] = {
      {0, 0, 32767.5, 0},   // rounds to 32768
      {-32768.6, 0, 5, 5},  // rounds to -32769
      {0, 0, 5, 1e9},
      {nan, 0, 5, 5},
      {0, 0, 5, -std::numeric_limits<double>::infinity()},
  };
  for (const auto& line : bad_lines) {
    Framebuffer screen = SmallScreen();
    Painter painter(screen);
    std::optional<FatalError> error = FatalOf([&] { painter.Line(line[0], line[1], line[2], line[3]); });
    ASSERT_TRUE(error) << line[0] << " " << line[1] << " " << line[2] << " " << line[3];
    EXPECT_EQ(error->error_number(), kOverflow);
    EXPECT_TRUE(InkedPixels(screen).empty());
  }
  // The extremes that round inside 16 bits are fine (and clipped).
  Framebuffer screen = SmallScreen();
  Painter painter(screen);
  painter.Line(-32768.5, 0, 32767.4, 0);
  EXPECT_EQ(InkedPixels(screen).size(), 12u);
  EXPECT_TRUE(FatalOf([&] { painter.LineTo(40000, 0); }));
  EXPECT_TRUE(FatalOf([&] { painter.Rectangle(0, 0, 5, 33000); }));
}

}  // namespace
}  // namespace sv
