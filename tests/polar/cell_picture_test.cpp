// veemodel's charts (the worked example's polar plots and XY charts) drawn
// in character cells, against the committed text pictures in
// cell_pictures/ (looked over by eye, in tmux and alacritty as well); and
// at several terminal sizes, every text of each chart shown whole as
// terminal text. A picture that differs is written beside the build's test
// programs (cell_pictures/*.txt in the working folder of the test) and
// printed, to look at and, when the change is meant, to commit.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "graphics/cell_picture.h"
#include "support/cell_picture_check.h"
#include "polar/polar_fixtures.h"
#include "xyplot/xy_plot.h"

namespace sv {
namespace {

using testing_support::ExpectEveryTextShown;
using testing_support::PreparePlot;
using testing_support::WorkedExamplePatternText;

using testing_support::Joined;

std::string Committed(const std::string& name) {
  std::ifstream file(std::string(SV_CELL_PICTURES_DIR) + "/" + name);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

void ExpectPicture(const Framebuffer& chart, int columns, int rows, const std::string& name) {
  const std::string drawn = Joined(CellPictureRows(chart, columns, rows));
  const std::string committed = Committed(name);
  if (drawn != committed) {
    std::filesystem::create_directories("cell_pictures");
    std::ofstream("cell_pictures/" + name) << drawn;
  }
  EXPECT_TRUE(drawn == committed) << name << " as drawn now:\n" << drawn;
}

struct ChartCase {
  std::string name;
  PatternKind kind;
  bool polar;
  std::string hardware;
};

const ChartCase kCharts[] = {
    {"elevation_polar", PatternKind::kElevation, true, "12,640,480\r\n"},
    {"azimuth_polar", PatternKind::kAzimuth, true, "9,640,350\r\n"},
    {"elevation_xy", PatternKind::kElevation, false, "12,640,480\r\n"},
    {"azimuth_xy", PatternKind::kAzimuth, false, "9,640,350\r\n"},
};

// The chart on a test machine, left on its screen after its key.
void DrawChart(TestMachine& test, const ChartCase& chart) {
  const std::string file_name = chart.kind == PatternKind::kElevation ? "SV_ELPAT.DAT" : "SV_AZPAT.DAT";
  PreparePlot(test, file_name, WorkedExamplePatternText(chart.kind), chart.hardware);
  test.Type("k");
  const auto failure = test.Run([&](Machine& machine) {
    if (chart.polar) {
      PlotPolarPattern(machine, file_name);
    } else {
      PlotXyFile(machine, file_name);
    }
  });
  ASSERT_FALSE(failure.has_value()) << failure->ReportText();
  ASSERT_TRUE(test.graphics().graphics_on());
}

TEST(CellPicture, WorkedExampleChartsAt80x24AsCommitted) {
  for (const ChartCase& chart : kCharts) {
    TestMachine test;
    DrawChart(test, chart);
    ExpectPicture(test.graphics(), 80, 24, chart.name + "_80x24.txt");
  }
}

TEST(CellPicture, EveryTextOfEveryChartShownWholeAtEachSize) {
  for (const ChartCase& chart : kCharts) {
    for (const char* hardware : {"9,640,350\r\n", "12,640,480\r\n"}) {
      TestMachine test;
      ChartCase at = chart;
      at.hardware = hardware;
      DrawChart(test, at);
      SCOPED_TRACE(chart.name + " " + hardware);
      ExpectEveryTextShown(test.graphics());
    }
  }
}

}  // namespace
}  // namespace sv
