// The polar plot on the test machine: the pixels of the framebuffer, the
// file it leaves, the screens and the errors.
#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "graphics/screen_modes.h"
#include "polar_fixtures.h"
#include "support/pixel_art.h"

namespace sv {
namespace {

using testing_support::InkedPixels;
using testing_support::MadeUpPatternText;
using testing_support::Plot;
using testing_support::PreparePlot;
using testing_support::WorkedExamplePatternText;

using Pixels = std::set<std::pair<int, int>>;

bool Inked(const Framebuffer& screen, int x, int y) { return screen.Contains(x, y) && screen.At(x, y) != 0; }

std::vector<int> InkedColumns(const Framebuffer& screen, int y) {
  std::vector<int> columns;
  for (int x = 0; x < screen.width(); ++x) {
    if (Inked(screen, x, y)) columns.push_back(x);
  }
  return columns;
}

// G3 from -12.3 dBi everywhere to 7.9 dBi straight up: the curve is a spike
// along the vertical axis and the range is 20.2 dB.
double SpikeUp(int angle_deg) { return angle_deg == 90 ? 7.9 : -12.3; }

class SpikePlot : public testing::Test {
 protected:
  void SetUp() override {
    PreparePlot(test, "SV_ELPAT.DAT", MadeUpPatternText(SpikeUp));
    // An edited scale is rewritten before it is read.
    test.files().ReplaceFile("POL_PLOT.CFG", "1,1,1,1,1\r\n");
    test.Type("k");
    error = Plot(test, "SV_ELPAT.DAT");
  }
  TestMachine test;
  std::optional<FatalError> error;
};

TEST_F(SpikePlot, WritesTheScaleFileAndStaysInGraphicsAfterTheKey) {
  ASSERT_FALSE(error) << error->ReportText();
  EXPECT_EQ(test.files().ReadWholeFile("POL_PLOT.CFG"), " 45 , 35 , 5 , 3 , 10 \r\n");
  EXPECT_EQ(test.keys_left(), 0u);
  EXPECT_EQ(test.graphics().mode(), 9);
  EXPECT_EQ(test.graphics().foreground(), 15);
  EXPECT_EQ(test.graphics().background(), 1);
  for (auto [x, y] : InkedPixels(test.graphics())) ASSERT_EQ(test.graphics().At(x, y), 15) << x << "," << y;
  // The record count stays in the top left corner of the text screen.
  EXPECT_EQ(test.ScreenRows()[0], " 181");
}

TEST_F(SpikePlot, HorizontalTicksEvery71PixelsUntilOneLeavesTheScreen) {
  ASSERT_FALSE(error);
  // Row centre + 3 holds only the tick ends: 256 +- 71.1 k for k = 0 to 4;
  // left tick 4 at -28 is clipped and ends the rounds, so 611 is not drawn.
  EXPECT_EQ(InkedColumns(test.graphics(), 217 + 3), (std::vector<int>{43, 114, 185, 256, 327, 398, 469, 540}));
  EXPECT_EQ(InkedColumns(test.graphics(), 217 + 4), (std::vector<int>{256}));
}

TEST_F(SpikePlot, FourRingsOfDotsEveryTenDegrees) {
  ASSERT_FALSE(error);
  // The dots at 30 degrees of the rings 5, 10, 15 and 20 dB; a fifth ring
  // would put one at (564, 92).
  for (auto [x, y] : std::vector<std::pair<int, int>>{{318, 192}, {379, 167}, {441, 142}, {502, 117}}) {
    EXPECT_TRUE(Inked(test.graphics(), x, y)) << x << "," << y;
    EXPECT_EQ(testing_support::PixelArt(test.graphics(), x - 1, y - 1, 3, 3),
              (std::vector<std::string>{"...", ".#.", "..."}));
  }
  EXPECT_FALSE(Inked(test.graphics(), 564, 92));
}

TEST_F(SpikePlot, RecordAt90DegreesLiesStraightAboveTheCentre) {
  ASSERT_FALSE(error);
  // 20.2 dB x 10 pixels per dB above row 217: a solid line up to row 15,
  // where the dashed axis alone leaves every other row empty.
  for (int y = 15; y <= 217; ++y) EXPECT_TRUE(Inked(test.graphics(), 256, y)) << y;
  EXPECT_FALSE(Inked(test.graphics(), 256, 14));
  EXPECT_FALSE(Inked(test.graphics(), 256, 12));
  EXPECT_TRUE(Inked(test.graphics(), 256, 13));
}

TEST(PolarPlot, LeftTickExactlyOnColumnOneIsNotTheLastRound) {
  TestMachine test;
  // A 31 dB range on a layout 101 pixels wide: span 65 dB, 7.769 pixels per
  // 5 dB from centre 40, so left tick 5 lands on round(1.15) = 1, still on
  // the screen; round 6 (left -7, right 87) is the one that ends the ticks.
  auto spike = [](int angle_deg) { return angle_deg == 90 ? 19.0 : -12.0; };
  PreparePlot(test, "SV_ELPAT.DAT", MadeUpPatternText(spike));
  std::optional<FatalError> error = testing_support::PlotOnLayout(test, "SV_ELPAT.DAT", {9, 101, 350});
  ASSERT_FALSE(error) << error->ReportText();
  EXPECT_EQ(test.files().ReadWholeFile("POL_PLOT.CFG"), " 65 , 50 , 5 , 3 , 10 \r\n");
  // Row centre + 3 (217 + 3) holds only the tick ends of rounds 0 to 6.
  EXPECT_EQ(InkedColumns(test.graphics(), 220), (std::vector<int>{1, 9, 17, 24, 32, 40, 48, 56, 63, 71, 79, 87}));
  // Six rings: the dot at 30 degrees of ring 6 (30 dB, radii 46.6 and 210
  // pixels: 40.4 right, 105 up), and none of a seventh (47.1 right, 122.5
  // up, rounded to 122).
  EXPECT_TRUE(Inked(test.graphics(), 40 + 40, 217 - 105));
  EXPECT_FALSE(Inked(test.graphics(), 40 + 47, 217 - 122));
}

TEST(PolarPlot, FlatPatternIsTheCentrePixelAndOneRing) {
  TestMachine test;
  // Laid out for 320 x 200 on a 640 x 480 screen, so that the 5 dB ring,
  // as wide as the layout, shows where it runs past the layout's edge.
  PreparePlot(test, "SV_ELPAT.DAT", MadeUpPatternText([](int) { return -4.2; }));
  std::optional<FatalError> error = testing_support::PlotOnLayout(test, "SV_ELPAT.DAT", {12, 320, 200});
  ASSERT_FALSE(error) << error->ReportText();
  EXPECT_EQ(test.files().ReadWholeFile("POL_PLOT.CFG"), " 5 , 5 , 5 , 3 , 10 \r\n");
  // Below the layout's last row: the lower dots of ring 1 around (128, 124)
  // with radii 320 and 200, and the vertical axis's tick at 5 dB. A second
  // ring would add dots at (448, 470), (539, 430) and (618, 381).
  Pixels below;
  for (auto pixel : InkedPixels(test.graphics())) {
    if (pixel.second > 200) below.insert(pixel);
  }
  Pixels expected = {{405, 224}, {373, 253}, {334, 277}, {288, 297}, {19, 312},
                     {237, 312}, {72, 321},  {184, 321}, {128, 324}};
  for (int x = 125; x <= 131; ++x) expected.insert({x, 324});
  EXPECT_EQ(below, expected);
  // Around the centre only the two ticks of round 0 and the axis dashes:
  // every radius is 0, so the curve is the one centre pixel.
  EXPECT_EQ(testing_support::PixelArt(test.graphics(), 123, 119, 11, 11),
            (std::vector<std::string>{
                ".....#.....",
                "...........",
                ".....#.....",
                ".....#.....",
                ".....#.....",
                "#.#######.#",
                ".....#.....",
                ".....#.....",
                ".....#.....",
                "...........",
                ".....#.....",
            }));
}

// The first cell of each caption of the worked example's elevation plot:
// its capital or digit spans the rows from round(baseline - 8 scale) to the
// baseline.
struct CaptionCell {
  const char* caption;
  int left;  // first cell, as DrawText centres the padded text
  int width;
  int top;
  int baseline;
};

TEST(PolarPlot, CaptionsStandOnTheirBaselines) {
  TestMachine test;
  PreparePlot(test, "SV_ELPAT.DAT", WorkedExamplePatternText(PatternKind::kElevation));
  test.Type("k");
  ASSERT_FALSE(Plot(test, "SV_ELPAT.DAT"));
  const std::vector<CaptionCell> cells = {
      {"title line, S", 1, 5, 10, 18},
      {"parameter line, E", 1, 5, 27, 35},
      {"plot title at 1.05, E", 2, 5, 55, 63},
      {"MAX GAIN at 1.2, M", 4, 6, 78, 88},
      {"DB/DIV at 1.2, digit", 9, 6, 95, 105},
      {"footer, S", 17, 5, 332, 340},
  };
  for (const CaptionCell& cell : cells) {
    int top = -1;
    int bottom = -1;
    for (int y = cell.baseline - 15; y <= cell.baseline + 6; ++y) {
      for (int x = cell.left; x < cell.left + cell.width; ++x) {
        if (!Inked(test.graphics(), x, y)) continue;
        if (top < 0) top = y;
        bottom = y;
      }
    }
    EXPECT_EQ(top, cell.top) << cell.caption;
    EXPECT_EQ(bottom, cell.baseline) << cell.caption;
  }
}

// Rows strictly below the centre's ticks and above the footer.
constexpr int kFooterTop = 330;

bool HasInkedNeighbour(const Framebuffer& screen, int x, int y) {
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx) {
      if ((dx != 0 || dy != 0) && Inked(screen, x + dx, y + dy)) return true;
    }
  }
  return false;
}

// Inked pixels below the centre that are neither on the vertical axis, nor
// on one of its ticks, nor a lone ring dot.
std::vector<std::pair<int, int>> CurvePixelsBelowCentre(const Framebuffer& screen, int centre_x, int centre_y) {
  std::vector<std::pair<int, int>> found;
  for (int y = centre_y + 4; y < kFooterTop; ++y) {
    const bool tick_row = Inked(screen, centre_x - 3, y) && Inked(screen, centre_x + 3, y);
    for (int x = 0; x < screen.width(); ++x) {
      if (!Inked(screen, x, y) || x == centre_x) continue;
      if (tick_row && std::abs(x - centre_x) <= 3) continue;
      if (!HasInkedNeighbour(screen, x, y)) continue;
      found.emplace_back(x, y);
    }
  }
  return found;
}

TEST(PolarPlot, ElevationDrawsNothingBelowTheCentreButAxisTicksAndRings) {
  TestMachine test;
  PreparePlot(test, "SV_ELPAT.DAT", WorkedExamplePatternText(PatternKind::kElevation));
  test.Type("k");
  ASSERT_FALSE(Plot(test, "SV_ELPAT.DAT"));
  EXPECT_EQ(CurvePixelsBelowCentre(test.graphics(), 256, 217), (std::vector<std::pair<int, int>>{}));
  // The upper half has its curve.
  EXPECT_GT(InkedPixels(test.graphics()).size(), 1500u);
}

// The pixels of row y that touch another inked pixel: the curve, the axes
// and the ticks, without the lone ring dots (whose sines are not exactly
// symmetric: sin 150 degrees is a little below 0.5, sin 210 a little beyond).
std::vector<int> ConnectedColumns(const Framebuffer& screen, int y) {
  std::vector<int> columns;
  for (int x : InkedColumns(screen, y)) {
    if (HasInkedNeighbour(screen, x, y)) columns.push_back(x);
  }
  return columns;
}

TEST(PolarPlot, AzimuthCurveIsMirroredBelowTheAxis) {
  TestMachine test;
  PreparePlot(test, "SV_AZPAT.DAT", WorkedExamplePatternText(PatternKind::kAzimuth));
  test.Type("k");
  ASSERT_FALSE(Plot(test, "SV_AZPAT.DAT"));
  const Framebuffer& screen = test.graphics();
  EXPECT_FALSE(CurvePixelsBelowCentre(screen, 256, 199).empty());
  // Between the captions (down to row 110) and the footer, every row at
  // distance d below the centre equals the row d above it.
  for (int d = 1; 199 - d > 110; ++d) {
    EXPECT_EQ(ConnectedColumns(screen, 199 + d), ConnectedColumns(screen, 199 - d)) << d;
  }
}

TEST(PolarPlot, OtherFileNameCentresAtTheCornerWithoutTitle) {
  TestMachine test;
  PreparePlot(test, "PATTERN.DAT", MadeUpPatternText(SpikeUp));
  test.Type("k");
  ASSERT_FALSE(Plot(test, "PATTERN.DAT"));
  // Axes through (0, 0): the horizontal one on row 0 from column 1, the
  // vertical one on column 0 from row 1, both dashed, and the ticks of round
  // 0, which is already left of column 1: no rings.
  EXPECT_EQ(testing_support::PixelArt(test.graphics(), 0, 0, 8, 6),
            (std::vector<std::string>{"####.#.#", "#.......", "#.......", "#.......", "........", "#......."}));
  // No plot title: the rows of its letters hold only the dashed axis.
  for (int y = 50; y <= 70; ++y) {
    EXPECT_EQ(InkedColumns(test.graphics(), y), y % 2 == 1 ? std::vector<int>{0} : std::vector<int>{}) << y;
  }
}

struct ErrorCase {
  const char* name;
  std::string hardware_config;  // empty: no HDWRE.CFG
  bool pattern_present;
  std::string keys;
  int error_number;
  std::string names;  // what the report names
  bool scale_written;
};

class PolarPlotErrors : public testing::TestWithParam<ErrorCase> {};

TEST_P(PolarPlotErrors, EndTheProgramWithTheSuiteReport) {
  const ErrorCase& c = GetParam();
  TestMachine test;
  if (!c.hardware_config.empty()) test.files().ReplaceFile("HDWRE.CFG", c.hardware_config);
  if (c.pattern_present) test.files().ReplaceFile("SV_ELPAT.DAT", MadeUpPatternText(SpikeUp));
  test.Type(c.keys);
  std::optional<FatalError> error = Plot(test, "SV_ELPAT.DAT");
  ASSERT_TRUE(error);
  EXPECT_EQ(error->error_number(), c.error_number);
  EXPECT_NE(error->what_failed().find(c.names), std::string::npos) << error->what_failed();
  EXPECT_EQ(test.files().Exists("POL_PLOT.CFG"), c.scale_written);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PolarPlotErrors,
    testing::Values(
        ErrorCase{"MissingPattern", "9,640,350", false, "k", kFileNotFound, "SV_ELPAT.DAT", false},
        ErrorCase{"MissingHardwareConfig", "", true, "k", kFileNotFound, "HDWRE.CFG", false},
        ErrorCase{"ShortHardwareConfig", "9,640", true, "k", kInputPastEnd, "HDWRE.CFG", false},
        // The mode is rejected when the screen opens, before the scale file.
        ErrorCase{"RejectedMode", "4,320,200", true, "k", kIllegalFunctionCall,
                  "HDWRE.CFG selects screen mode 4, no such mode", false},
        // Text mode opens; the first caption stroke is the failure, naming
        // the file that chose it.
        ErrorCase{"TextMode", "0,640,350", true, "k", kIllegalFunctionCall,
                  "HDWRE.CFG selects screen mode 0, the text mode", true},
        // The drawn plot waits for a key the script does not have.
        ErrorCase{"NoKey", "9,640,350", true, "", kInputPastEnd, "", true}),
    [](const testing::TestParamInfo<ErrorCase>& info) { return std::string(info.param.name); });

TEST(PolarPlot, RejectedModeFailsAfterTheDataFileWasRead) {
  TestMachine test;
  PreparePlot(test, "SV_ELPAT.DAT", MadeUpPatternText(SpikeUp), "3,720,348");
  std::optional<FatalError> error = Plot(test, "SV_ELPAT.DAT");
  ASSERT_TRUE(error);
  EXPECT_EQ(error->error_number(), kIllegalFunctionCall);
  EXPECT_EQ(test.ScreenRows()[0], " 181");
  EXPECT_FALSE(test.graphics().graphics_on());
}

TEST(PolarPlot, TextModeFailsAtTheFirstCaptionStrokeWithNothingDrawn) {
  TestMachine test;
  PreparePlot(test, "SV_ELPAT.DAT", MadeUpPatternText(SpikeUp, "Title"), "0,640,350");
  test.Type("k");
  std::optional<FatalError> error = Plot(test, "SV_ELPAT.DAT");
  ASSERT_TRUE(error);
  EXPECT_EQ(error->error_number(), kIllegalFunctionCall);
  EXPECT_EQ(test.keys_left(), 1u);
  EXPECT_EQ(test.files().ReadWholeFile("POL_PLOT.CFG"), " 45 , 35 , 5 , 3 , 10 \r\n");
}

}  // namespace
}  // namespace sv
