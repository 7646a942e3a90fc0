// The drawn chart, pixel by pixel: the frame in both screen heights, grid
// lines and ticks, the X labels (their row, their count, the 12.5 example,
// an exponent label moving the labels after it), the six curve styles, a
// curve drawn back and forth in file order, the captions' places in title
// 1's size, the notice and "Any key..." on the bottom line.
#include "xyplot/xy_chart.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "support/pixel_art.h"
#include "xyplot/chart_fixture.h"
#include "xyplot/xy_plot.h"

namespace sv {
namespace {

using testing_support::ChartFileText;
using testing_support::ChartSettings;
using testing_support::GlyphsAlone;
using testing_support::Inked;
using testing_support::PixelArt;
using testing_support::PrepareChart;
using Cells = std::vector<std::pair<char, int>>;

// The framebuffer after the plotter's engine has drawn `file_text`.
Framebuffer Plot(const std::string& file_text, const std::string& hardware = "9,640,350", std::string keys = "") {
  TestMachine machine;
  PrepareChart(machine, file_text, hardware);
  machine.Type(keys);
  auto error = machine.Run([](Machine& m) { RunXyPlot(m, XyPlotOptions{.file_name = testing_support::kChartFile}); });
  EXPECT_FALSE(error) << error->ReportText();
  return machine.graphics();
}

ChartSettings NoWait(ChartSettings settings = {}) {
  settings.wait_switch = "OFF";
  return settings;
}

// X 0 to 180 in steps of 20, one flat curve at -10: it lies on row 175,
// away from the upper half of the frame.
std::vector<std::string> FlatCurve() {
  std::vector<std::string> lines;
  for (int x = 0; x <= 180; x += 20) lines.push_back(std::to_string(x) + "  -10");
  return lines;
}

// Cells of number texts whose first character (after the sign blank) is at x.
Cells Digits(const std::vector<std::pair<std::string, int>>& labels) {
  Cells cells;
  for (const auto& [text, x] : labels) {
    for (size_t k = 0; k < text.size(); ++k) {
      if (text[k] != '+') cells.emplace_back(text[k], x + 8 * static_cast<int>(k));
    }
  }
  return cells;
}

TEST(XyChart, FrameGridAndTicksOn640x350) {
  const Framebuffer screen = Plot(ChartFileText(NoWait(), FlatCurve()));
  // The outline from (96, 61) to (546, 289), and nothing just outside it.
  for (int x = 96; x <= 546; ++x) {
    EXPECT_TRUE(Inked(screen, x, 61) && Inked(screen, x, 289)) << x;
  }
  for (int y = 61; y <= 289; ++y) {
    EXPECT_TRUE(Inked(screen, 96, y) && Inked(screen, 546, y)) << y;
  }
  EXPECT_FALSE(Inked(screen, 96, 60));
  EXPECT_FALSE(Inked(screen, 547, 100));
  // Vertical grid lines every 50 pixels, every second pixel from the top;
  // horizontal ones every 38 rows, every second pixel from the left.
  for (int x : {146, 196, 446, 496}) {
    for (int y = 62; y < 99; ++y) EXPECT_EQ(Inked(screen, x, y), (y - 61) % 2 == 0) << x << "," << y;
  }
  EXPECT_FALSE(Inked(screen, 145, 63));
  EXPECT_FALSE(Inked(screen, 545, 63));  // no grid line at the frame's own edge
  for (int x = 100; x < 146; ++x) EXPECT_EQ(Inked(screen, x, 99), (x - 96) % 2 == 0) << x;
  EXPECT_TRUE(Inked(screen, 100, 251) && !Inked(screen, 100, 252) && !Inked(screen, 100, 250));
  // Ticks 3 pixels either side of the frame's edge.
  for (int y = 290; y <= 292; ++y) EXPECT_TRUE(Inked(screen, 146, y)) << y;
  EXPECT_FALSE(Inked(screen, 146, 293));
  for (int x = 93; x <= 95; ++x) EXPECT_TRUE(Inked(screen, x, 99)) << x;
  EXPECT_FALSE(Inked(screen, 92, 99));
  // The flat curve.
  for (int x = 97; x < 546; ++x) EXPECT_TRUE(Inked(screen, x, 175)) << x;
}

TEST(XyChart, TenXLabelsForEightGridLinesOnRow303) {
  const Framebuffer screen = Plot(ChartFileText(NoWait(), FlatCurve()));
  // Each label starts 5 pixels per character of its whole part and decimals
  // left of its grid position; the sign cell stays blank.
  const Framebuffer labels =
      GlyphsAlone(9,
                  Digits({{"0", 94}, {"20", 139}, {"40", 189}, {"60", 239}, {"80", 289}, {"100", 334},
                          {"120", 384}, {"140", 434}, {"160", 484}, {"180", 534}}),
                  303);
  // Rows 293-310 right of the Y labels hold the X labels alone.
  EXPECT_EQ(PixelArt(screen, 88, 293, 552, 18), PixelArt(labels, 88, 293, 552, 18));
}

TEST(XyChart, NoGridLinesGiveOneIntervalAndTwoLabelsPerAxis) {
  ChartSettings settings = NoWait();
  settings.x_grid_lines = 0;
  settings.y_grid_lines = 0;
  const Framebuffer screen = Plot(ChartFileText(settings, FlatCurve()));
  // Inside the frame only the curve; no ticks below it.
  for (int y = 62; y < 289; ++y) {
    for (int x = 97; x < 544; ++x) ASSERT_EQ(Inked(screen, x, y), y == 175) << x << "," << y;
  }
  for (int x = 97; x < 544; ++x) ASSERT_FALSE(Inked(screen, x, 290)) << x;
  const Framebuffer x_labels = GlyphsAlone(9, Digits({{"0", 94}, {"180", 532}}), 303);
  EXPECT_EQ(PixelArt(screen, 88, 293, 552, 18), PixelArt(x_labels, 88, 293, 552, 18));
  // Y labels -9 at the top (baseline 65) and -11 at the bottom (293), each
  // 5 pixels per character of (6 + whole part + 1 decimal) left of the frame.
  const Framebuffer top_label = GlyphsAlone(9, Digits({{"-9", 51}}), 65);
  EXPECT_EQ(PixelArt(screen, 0, 50, 96, 20), PixelArt(top_label, 0, 50, 96, 20));
  const Framebuffer bottom_label = GlyphsAlone(9, Digits({{"-11", 46}}), 293);
  EXPECT_EQ(PixelArt(screen, 0, 280, 90, 20), PixelArt(bottom_label, 0, 280, 90, 20));
}

TEST(XyChart, FrameAndLabelRowOn640x200) {
  const Framebuffer screen = Plot(ChartFileText(NoWait(), FlatCurve()), "8,640,200");
  for (auto [x, y] : std::vector<std::pair<int, int>>{{96, 35}, {546, 35}, {96, 167}, {546, 167}}) {
    EXPECT_TRUE(Inked(screen, x, y)) << x << "," << y;
  }
  EXPECT_FALSE(Inked(screen, 96, 34));
  EXPECT_FALSE(Inked(screen, 96, 168));
  // 22-row grid spacing: the lines at 57, 79, ... 145.
  EXPECT_TRUE(Inked(screen, 98, 57) && Inked(screen, 98, 145));
  EXPECT_FALSE(Inked(screen, 98, 56) || Inked(screen, 98, 58));
  const Framebuffer labels = GlyphsAlone(8, Digits({{"0", 94}, {"100", 334}, {"180", 534}}), 181);
  EXPECT_EQ(PixelArt(screen, 88, 171, 50, 12), PixelArt(labels, 88, 171, 50, 12));
  EXPECT_EQ(PixelArt(screen, 330, 171, 40, 12), PixelArt(labels, 330, 171, 40, 12));
  EXPECT_EQ(PixelArt(screen, 530, 171, 40, 12), PixelArt(labels, 530, 171, 40, 12));
}

TEST(XyChart, LabelOfTwelveAndAHalfStandsOneBlankCellAnd25PixelsLeftOfItsGridLine) {
  ChartSettings settings = NoWait();
  settings.x_grid_lines = 1;
  settings.x_label_decimals = 2;
  // The grid line is at 96 + 224 = 320; the label's cells start at 295.
  const Framebuffer screen = Plot(ChartFileText(settings, {"0 1", "25 2"}));
  const Framebuffer label = GlyphsAlone(9, Digits({{"12.5", 303}}), 303);
  EXPECT_EQ(PixelArt(screen, 250, 293, 150, 18), PixelArt(label, 250, 293, 150, 18));
}

TEST(XyChart, AnExponentLabelSetsTheDecimalsOfTheLabelsAfterIt) {
  ChartSettings settings = NoWait();
  settings.x_grid_lines = 1;
  const Framebuffer screen = Plot(ChartFileText(settings, {"0 1", "2E16 2"}));
  // " 1E+16" is 6 characters: the decimals become 6, so " 2E+16" starts
  // 5 x (6 + 6) pixels left of the right edge, not 5 x (0 + 6).
  const Framebuffer labels = GlyphsAlone(9, Digits({{"1E+16", 298}, {"2E+16", 492}}), 303);
  EXPECT_EQ(PixelArt(screen, 250, 293, 390, 18), PixelArt(labels, 250, 293, 390, 18));
}

TEST(XyChart, SixCurveStylesWithCurveSixDashedLikeCurveThree) {
  ChartSettings settings = NoWait();
  settings.x_grid_lines = 0;
  settings.y_grid_lines = 0;
  settings.curve_count = 6;
  const Framebuffer screen = Plot(ChartFileText(settings, {"0 1 2 3 4 5 6", "1 1 2 3 4 5 6"}));
  struct Curve {
    int row;
    uint16_t style;
  };
  const Curve curves[] = {{285, 0xFFFF}, {245, 0xF0F0}, {205, 0xFF00}, {165, 0xCCCC}, {125, 0x2492}, {85, 0xFF00}};
  for (const Curve& curve : curves) {
    // Pixel k of the path from the left edge (96) to the right (544): the
    // first point, then the mask from its most significant bit, running on.
    for (int k = 1; k < 448; ++k) {
      const bool drawn = (curve.style >> (15 - k % 16)) & 1;
      ASSERT_EQ(Inked(screen, 96 + k, curve.row), drawn) << "row " << curve.row << " pixel " << k;
    }
  }
  EXPECT_EQ(PixelArt(screen, 96, 205, 449, 1), PixelArt(screen, 96, 85, 449, 1));
}

TEST(XyChart, XValuesOneThreeTwoFourAreDrawnBackAndForthInFileOrder) {
  const Framebuffer screen = Plot(ChartFileText(NoWait(), {"1 0", "3 10", "2 5", "4 10"}));
  // Points (96, 289), (396, 82), (246, 185), (546, 82): the last segment
  // climbs from the third point to the right edge...
  EXPECT_TRUE(Inked(screen, 396, 82) && Inked(screen, 246, 185));
  EXPECT_TRUE(Inked(screen, 471, 107) || Inked(screen, 471, 108));
  // ...where X sorted would give a flat top from 396 to 546.
  EXPECT_FALSE(Inked(screen, 471, 82));
}

TEST(XyChart, CaptionsSitInUnitsOfTitleOnesSize) {
  // Title 1 at size 1.5, title 2 at 1, X caption at 1, Y caption at 0.5 on
  // a 640 x 480 screen (frame rows 84 to 396).
  const std::string file = ChartFileText(NoWait(), FlatCurve(), "Elevation", "Second title", "Take-Off Angle",
                                         "Gain (dBi)");
  std::string sized = file;
  sized.replace(0, sized.find("\r\n"), ".65,.7,8,5,1,1,0,1,1,1.5,1,1,.5,OFF");
  const Framebuffer screen = Plot(sized, "12,640,480");

  Framebuffer expected;
  SelectScreenMode(expected, 12);
  Painter painter(expected);
  DrawText(painter, "Elevation", 0, 32, 1.5, 640);          // 84 - 35 x 1.5 = 31.5
  DrawText(painter, "Second title", 0, 54, 1, 640);         // 84 - 20 x 1.5
  DrawText(painter, "Y AXIS - Gain (dBi)", 0, 75, 0.5, 640);  // 84 - 6 x 1.5
  DrawText(painter, "Take-Off Angle", 0, 432, 1, 640);      // 396 + 36 x 1
  EXPECT_EQ(PixelArt(screen, 100, 0, 540, 84), PixelArt(expected, 100, 0, 540, 84));
  EXPECT_EQ(PixelArt(screen, 0, 411, 640, 40), PixelArt(expected, 0, 411, 640, 40));
}

TEST(XyChart, NoticeAndAnyKeyOnTheBottomLine) {
  ChartSettings waiting;
  const Framebuffer with_wait = Plot(ChartFileText(waiting, FlatCurve()), "9,640,350", "q");
  const Framebuffer without = Plot(ChartFileText(NoWait(), FlatCurve()));

  Framebuffer notice;
  SelectScreenMode(notice, 9);
  Painter painter(notice);
  DrawText(painter, kChartNotice, 0, 343, 1, 640);
  EXPECT_EQ(PixelArt(without, 0, 330, 640, 20), PixelArt(notice, 0, 330, 640, 20));
  // "Any key..." 243 pixels right of centre, on the same baseline; nothing
  // else differs.
  DrawText(painter, "Any key...", 243, 343, 1, 640);
  EXPECT_EQ(PixelArt(with_wait, 0, 330, 640, 20), PixelArt(notice, 0, 330, 640, 20));
  EXPECT_EQ(PixelArt(with_wait, 0, 0, 640, 330), PixelArt(without, 0, 0, 640, 330));
}

}  // namespace
}  // namespace sv
