// The legend of an XY chart: which column headings ask for one, the names a
// writer may give, and the legend drawn beside the frame of a chart that
// otherwise stays pixel for pixel what a heading without names draws.
#include "xyplot/chart_legend.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "console/fatal_error.h"
#include "graphics/cell_picture.h"
#include "machines/test_machine.h"
#include "xyplot/chart_fixture.h"
#include "xyplot/xy_file.h"
#include "xyplot/xy_file_write.h"
#include "xyplot/xy_plot.h"

namespace sv {
namespace {

using testing_support::ChartFileText;
using testing_support::ChartSettings;
using testing_support::GlyphsAlone;
using testing_support::Inked;
using testing_support::PixelArt;
using testing_support::PrepareChart;
using Names = std::optional<std::vector<std::string>>;

TEST(LegendNames, OnlyAHeadingThatNamesEveryColumnAsksForALegend) {
  struct Case {
    std::string heading;
    int curve_count;
    Names names;
  };
  const Case cases[] = {
      {"Eta(deg)   G1           G2           G3", 3, std::nullopt},  // the suite's own headings
      {"Length (m)   Apex(F1)    Apex(F2)    Apex(F3)", 3, std::nullopt},
      {"", 1, std::nullopt},
      {"Eta(deg) | model | NEC-2", 2, std::vector<std::string>{"model", "NEC-2"}},
      {"  x|  a  b |c  ", 2, std::vector<std::string>{"a  b", "c"}},
      {"x | | c", 2, std::vector<std::string>{"", "c"}},
      {"Eta(deg) | model | NEC-2", 3, std::nullopt},  // a name too few
      {"Eta(deg) | model | NEC-2", 1, std::nullopt},  // one too many
      {"model | NEC-2", 2, std::nullopt},             // no name for X
      {"|", 1, std::vector<std::string>{""}},
  };
  for (const Case& c : cases) EXPECT_EQ(LegendNames(c.heading, c.curve_count), c.names) << c.heading;
}

TEST(LegendHeading, NamesReadBackAsWrittenAndOthersAreRefused) {
  const std::vector<std::string> names{"model 20 m", "NEC-2 20 m"};
  const std::string heading = LegendHeading("Eta(deg)", names);
  EXPECT_EQ(heading, "Eta(deg) | model 20 m | NEC-2 20 m");
  EXPECT_EQ(LegendNames(heading, 2), names);
  // Through a whole file and its reader.
  const std::string file = XyFileText(".65,.7,8,5,1,1,0,1,2,1,1,1,1,ON", {"t1", "t2", "x", "y", heading}, {"0 1 2"});
  EXPECT_EQ(LegendNames(ScanXyText(file, "F.DAT", [](int) {}).text.column_heading, 2), names);
  for (const std::string bad : {"a|b", "a,b", "", " a", "a ", "\"a", "a\r"}) {
    EXPECT_THROW(LegendHeading("X", {bad}), FatalError) << bad;
    EXPECT_THROW(LegendHeading(bad, {"a"}), FatalError) << bad;
  }
}

// Three flat curves on 640 x 350: frame (96, 61) to (546, 289).
std::string FlatChart(const std::string& heading) {
  ChartSettings settings;
  settings.wait_switch = "OFF";
  settings.curve_count = 3;
  std::string text = ChartFileText(settings, {"0 -10 -8 -6", "180 -10 -8 -6"});
  text.replace(text.find("\r\nheading\r\n"), 11, "\r\n" + heading + "\r\n");
  return text;
}

Framebuffer Plot(const std::string& file_text) {
  TestMachine machine;
  PrepareChart(machine, file_text);
  auto error = machine.Run([](Machine& m) { RunXyPlot(m, XyPlotOptions{.file_name = testing_support::kChartFile}); });
  EXPECT_FALSE(error) << error->ReportText();
  return machine.graphics();
}

TEST(ChartLegend, BesideTheFrameOneRowPerCurveInItsStyleWithItsName) {
  const Framebuffer plain = Plot(FlatChart("X   Y1   Y2   Y3"));
  const Framebuffer legend = Plot(FlatChart("X | solid | dashed | long"));
  // Left of the legend nothing differs; the plain chart has nothing there.
  constexpr int kFrameRight = 546, kFrameTop = 61;
  constexpr int kLineLeft = kFrameRight + kLegendGap;
  EXPECT_EQ(PixelArt(legend, 0, 0, kLineLeft, 350), PixelArt(plain, 0, 0, kLineLeft, 350));
  EXPECT_EQ(PixelArt(plain, kLineLeft, kFrameTop, 640 - kLineLeft, 60),
            std::vector<std::string>(60, std::string(640 - kLineLeft, '.')));
  // The three rows: the line in the curve's style from its most
  // significant bit, the name from its cell on.
  const uint16_t styles[] = {0xFFFF, 0xF0F0, 0xFF00};
  const char* names[] = {"solid", "dashed", "long"};
  for (int k = 0; k < 3; ++k) {
    const int baseline = kFrameTop + kLegendFirstBaseline + k * kLegendRowPitch;
    const int line_y = baseline - kLegendLineRaise;
    for (int i = 0; i <= kLegendLineLength; ++i) {
      EXPECT_EQ(Inked(legend, kLineLeft + i, line_y), ((styles[k] >> (15 - i % 16)) & 1) != 0)
          << names[k] << " pixel " << i;
    }
    const int text_left = kLineLeft + kLegendLineLength + kLegendTextGap;
    std::vector<std::pair<char, int>> cells;
    for (int i = 0; names[k][i] != '\0'; ++i) cells.emplace_back(names[k][i], text_left + 8 * i);
    const Framebuffer alone = GlyphsAlone(9, cells, baseline);
    EXPECT_EQ(PixelArt(legend, text_left, baseline - 10, 640 - text_left, 12),
              PixelArt(alone, text_left, baseline - 10, 640 - text_left, 12))
        << names[k];
  }
}

// In a terminal's cells the legend's rows (14 pixels apart) can be closer
// than a cell; a name moved to a free row keeps its sample beside it. The
// sample is its curve's dashes in dots, as the curve is drawn in cells:
// at 80 columns its three cells tell the six apart.
TEST(ChartLegend, InCellsEachNameHasItsSampleOnItsRow) {
  ChartSettings settings;
  settings.wait_switch = "OFF";
  settings.curve_count = 6;
  std::string text = ChartFileText(settings, {"0 -10 -8 -6 -4 -2 0", "180 -10 -8 -6 -4 -2 0"});
  const char* names[] = {"alpha", "bravo", "charlie", "delta", "echo", "foxtrot"};
  // Solid, dashes, short dashes, spaced dashes, dots, dash and dot.
  const std::string samples[] = {"⠒⠒⠒", "⠒⠒ ", "⠒ ⠒", "⠒  ", "⠂  ", "⠒ ⠂"};
  text.replace(text.find("\r\nheading\r\n"), 11,
               "\r\nX | alpha | bravo | charlie | delta | echo | foxtrot\r\n");
  for (const char* hardware : {"9,640,350", "12,640,480"}) {
    TestMachine machine;
    PrepareChart(machine, text, hardware);
    auto error = machine.Run([](Machine& m) { RunXyPlot(m, XyPlotOptions{.file_name = testing_support::kChartFile}); });
    ASSERT_FALSE(error) << error->ReportText();
    for (const auto& [columns, rows] : {std::pair{80, 24}, std::pair{80, 25}, std::pair{120, 40}}) {
      const std::vector<std::string> picture = CellPictureRows(machine.graphics(), columns, rows);
      for (const char* const& name : names) {
        SCOPED_TRACE(std::string(hardware) + " " + std::to_string(columns) + "x" + std::to_string(rows) + " " + name);
        int found = 0;
        for (const std::string& row : picture) {
          const size_t at = row.find(name);
          if (at == std::string::npos) continue;
          ++found;
          // The last cell before the name that is not blank: the sample's
          // Braille dots (three bytes).
          const size_t end = row.find_last_not_of(' ', at - 1) + 1;
          const std::string before = end >= 3 ? row.substr(end - 3, 3) : "";
          EXPECT_TRUE(before.starts_with("\u2800") || before.starts_with("\xe2\xa0"))
              << "before the name: \"" << before << "\" in\n" << row;
          if (columns == 80) {
            const size_t k = static_cast<size_t>(&name - names);
            EXPECT_EQ(row.substr(at - samples[k].size(), samples[k].size()), samples[k]) << row;
          }
        }
        EXPECT_EQ(found, 1);
      }
    }
  }
}

TEST(ChartLegend, AHeadingThatDoesNotNameEveryCurveDrawsNone) {
  const Framebuffer plain = Plot(FlatChart("X   Y1   Y2   Y3"));
  for (const char* heading : {"X | a | b", "X | a | b | c | d", "a|b"}) {
    EXPECT_EQ(Plot(FlatChart(heading)).pixels(), plain.pixels()) << heading;
  }
  // An empty name leaves its row out: the next names move up, and the
  // third row stays empty.
  const Framebuffer skipped = Plot(FlatChart("X | | dashed | long"));
  const Framebuffer named = Plot(FlatChart("X | solid | dashed | long"));
  const int third_line_y = 61 + kLegendFirstBaseline - kLegendLineRaise + 2 * kLegendRowPitch;
  EXPECT_FALSE(Inked(skipped, 546 + kLegendGap + 1, third_line_y));
  EXPECT_TRUE(Inked(named, 546 + kLegendGap + 1, third_line_y));
  // Its first row is the dashed curve's, as the second row of the other.
  const int first_line_y = third_line_y - 2 * kLegendRowPitch;
  EXPECT_EQ(PixelArt(skipped, 546 + kLegendGap, first_line_y, kLegendLineLength + 1, 1),
            PixelArt(named, 546 + kLegendGap, first_line_y + kLegendRowPitch, kLegendLineLength + 1, 1));
}

}  // namespace
}  // namespace sv
