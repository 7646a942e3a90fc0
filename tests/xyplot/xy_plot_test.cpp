// The plot sequence on the test machine: the data warnings (texts, places,
// beep, key wait, end of the whole program) and their order, the wait of
// "ON" and what each program does with its key, colours, the running count,
// and the fatal ends of missing files, a rejected mode and values too large.
#include "xyplot/xy_plot.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "xyplot/chart_fixture.h"
#include "files/files.h"

namespace sv {
namespace {

using testing_support::ChartFileText;
using testing_support::ChartSettings;
using testing_support::Inked;
using testing_support::kChartFile;
using testing_support::PrepareChart;

void PlotterPlot(Machine& machine) { RunXyPlot(machine, XyPlotOptions{.file_name = kChartFile}); }
void ModelPlot(Machine& machine) { PlotXyFile(machine, kChartFile); }

const std::string kWarningKeyRow = "12:                             Any key ...";

TEST(XyPlot, DataThatCannotBePlottedWarnsAndEndsTheProgram) {
  struct Case {
    std::vector<std::string> data;
    std::string warning;
  };
  const Case cases[] = {
      {{"1 5", "2 6", "3 7", "0 8"}, "WARNING!  X data are not monotonic."},
      {{"3 5", "1 6", "2 7"}, "WARNING!  X data are not monotonic."},
      // The first x the smallest, the last not the largest; and the other way.
      {{"0 5", "2 6", "1 7"}, "WARNING!  X data are not monotonic."},
      {{"1 5", "0 6", "2 7"}, "WARNING!  X data are not monotonic."},
      // Checked before the zero Y range.
      {{"1 0", "2 0", "3 0", "0 0"}, "WARNING!  X data are not monotonic."},
      {{"4 5"}, "WARNING!  Error in X data."},
      {{"2 5", "2 6", "2 7"}, "WARNING!  Error in X data."},
      {{"1 0", "2 0", "3 0"}, "WARNING!  Error in Y data."},
      // Both ranges zero: the X range is checked first.
      {{"2 0", "2 0", "2 0"}, "WARNING!  Error in X data."},
  };
  for (const Case& c : cases) {
    for (auto* plot : {&PlotterPlot, &ModelPlot}) {
      TestMachine machine;
      PrepareChart(machine, ChartFileText(ChartSettings{}, c.data));
      machine.Type("k");
      bool returned = false;
      auto error = machine.Run([&](Machine& m) {
        plot(m);
        returned = true;
      });
      ASSERT_FALSE(error) << error->ReportText();
      EXPECT_TRUE(machine.program_ended()) << c.warning;
      EXPECT_FALSE(returned) << c.warning;
      EXPECT_EQ(machine.NonEmptyRows(), (std::vector<std::string>{"10:                   " + c.warning, kWarningKeyRow}));
      EXPECT_EQ(machine.beep_count(), 1);
      EXPECT_EQ(machine.keys_left(), 0u) << "the key that ends the warning is read";
      EXPECT_FALSE(machine.graphics().graphics_on());
    }
  }
}

TEST(XyPlot, AWarningWithoutAKeyIsInputPastEnd) {
  TestMachine machine;
  PrepareChart(machine, ChartFileText(ChartSettings{}, {"4 5"}));
  auto error = machine.Run(PlotterPlot);
  ASSERT_TRUE(error);
  EXPECT_EQ(error->error_number(), kInputPastEnd);
  EXPECT_FALSE(machine.program_ended());
}

TEST(XyPlot, TheWaitOfOnAndWhatEachProgramDoesWithItsKey) {
  const std::vector<std::string> data = {"0 1", "10 2"};
  struct Case {
    const char* word;
    void (*plot)(Machine&);
    bool waits;
    size_t keys_left;
  };
  // Only the exact word "ON" waits; case counts.
  const Case cases[] = {
      {"ON", &PlotterPlot, true, 1},  // waited for; the plotter ends without reading it
      {"ON", &ModelPlot, true, 0},    // read and dropped
      {"on", &PlotterPlot, false, 1},
      {"on", &ModelPlot, false, 1},
      {"NO", &PlotterPlot, false, 1},
      {"NO", &ModelPlot, false, 1},
      {"OFF", &ModelPlot, false, 1},
  };
  for (const Case& c : cases) {
    ChartSettings settings;
    settings.wait_switch = c.word;
    TestMachine machine;
    PrepareChart(machine, ChartFileText(settings, data));
    machine.Type("k");
    auto error = machine.Run(c.plot);
    ASSERT_FALSE(error) << error->ReportText();
    EXPECT_FALSE(machine.program_ended());
    EXPECT_EQ(machine.keys_left(), c.keys_left) << c.word;
    EXPECT_EQ(machine.graphics().mode(), 9) << "returns with the chart on the screen";
    // Without a key, a wait finds the input ended; no wait returns.
    TestMachine keyless;
    PrepareChart(keyless, ChartFileText(settings, data));
    auto keyless_error = keyless.Run(c.plot);
    EXPECT_EQ(keyless_error.has_value(), c.waits) << c.word;
    if (keyless_error) { EXPECT_EQ(keyless_error->error_number(), kInputPastEnd) << c.word; }
  }
  // Without a key, "ON" ends in input past end once the chart is drawn.
  TestMachine machine;
  PrepareChart(machine, ChartFileText(ChartSettings{}, data));
  auto error = machine.Run(PlotterPlot);
  ASSERT_TRUE(error);
  EXPECT_EQ(error->error_number(), kInputPastEnd);
  EXPECT_TRUE(machine.graphics().graphics_on());
}

TEST(XyPlot, TheModelProgramPlotsInWhiteOnBlueThePlotterInTheModesColours) {
  ChartSettings settings;
  settings.wait_switch = "OFF";
  const std::string file = ChartFileText(settings, {"0 1", "10 2"});
  {
    TestMachine machine;
    PrepareChart(machine, file, "2,640,200");
    ASSERT_FALSE(machine.Run(ModelPlot));
    EXPECT_EQ(machine.screen().foreground(), kBrightWhite);
    EXPECT_EQ(machine.screen().background(), kBlue);
    EXPECT_EQ(machine.graphics().foreground(), kBrightWhite);
    EXPECT_EQ(machine.graphics().background(), kBlue);
    EXPECT_EQ(machine.graphics().At(96, 35), kBrightWhite);
  }
  {
    TestMachine machine;
    PrepareChart(machine, file, "2,640,200");
    ASSERT_FALSE(machine.Run(PlotterPlot));
    EXPECT_EQ(machine.screen().foreground(), kLightGray);
    EXPECT_EQ(machine.screen().background(), kBlack);
    EXPECT_EQ(machine.graphics().foreground(), 1);
    EXPECT_EQ(machine.graphics().background(), 0);
    EXPECT_EQ(machine.graphics().At(96, 35), 1);
  }
}

TEST(XyPlot, TheTextModeComesFirstAndKeepsTheCountOfTheGroups) {
  ChartSettings settings;
  settings.wait_switch = "OFF";
  std::vector<std::string> data;
  for (int x = 0; x < 37; ++x) data.push_back(std::to_string(x) + " " + std::to_string(x % 5));
  TestMachine machine;
  PrepareChart(machine, ChartFileText(settings, data));
  machine.screen().Locate(5, 1);
  machine.screen().Print("left over");
  ASSERT_FALSE(machine.Run(PlotterPlot));
  EXPECT_EQ(machine.NonEmptyRows(), std::vector<std::string>{"1: 37"});
}

// A layout taller than its mode would be clipped: the plot stops with the
// notice of what fits once the data are read, before the mode is opened.
TEST(XyPlot, ALayoutTallerThanTheModeIsNotDrawn) {
  ChartSettings settings;
  settings.wait_switch = "OFF";
  TestMachine machine;
  PrepareChart(machine, ChartFileText(settings, {"0 1", "10 2"}), "2,640,350");
  const std::optional<FatalError> error = machine.Run(PlotterPlot);
  ASSERT_TRUE(error);
  EXPECT_EQ(error->what_failed(), "illegal function call: HDWRE.CFG's 640 x 350 is larger than mode 2");
  EXPECT_FALSE(machine.graphics().graphics_on());
}

TEST(XyPlot, FatalEnds) {
  ChartSettings settings;
  settings.wait_switch = "OFF";
  struct Case {
    const char* name;
    const char* hardware;  // nullptr: no HDWRE.CFG
    std::string data_file;  // empty: no data file
    int error_number;
    std::string what_failed;
    bool counted;  // the count was shown: the data were read
  };
  const Case cases[] = {
      {"no HDWRE.CFG", nullptr, ChartFileText(settings, {"0 1", "1 2"}), kFileNotFound, "HDWRE.CFG", false},
      {"no data file", "9,640,350", "", kFileNotFound, kChartFile, false},
      {"short data file", "9,640,350", settings.Line() + "\r\ntitle\r\n", kInputPastEnd, kChartFile, false},
      {"mode 4, after both passes", "4,320,200", ChartFileText(settings, {"0 1", "1 2"}), kIllegalFunctionCall,
       "mode 4", true},
      {"Y widened beyond the double range", "9,640,350", ChartFileText(settings, {"0 1", "1 1.7E308"}),
       kOverflow, kChartFile, true},
      {"X range beyond the double range", "9,640,350", ChartFileText(settings, {"-1.5E308 1", "1.5E308 2"}),
       kOverflow, kChartFile, true},
  };
  for (const Case& c : cases) {
    TestMachine machine;
    if (c.hardware) machine.files().ReplaceFile("HDWRE.CFG", c.hardware);
    if (!c.data_file.empty()) machine.files().ReplaceFile(kChartFile, c.data_file);
    auto error = machine.Run(PlotterPlot);
    ASSERT_TRUE(error) << c.name;
    EXPECT_EQ(error->error_number(), c.error_number) << c.name;
    EXPECT_NE(error->what_failed().find(c.what_failed), std::string::npos) << c.name << ": " << error->what_failed();
    EXPECT_EQ(machine.screen().RowTextTrimmed(1) == " 2", c.counted) << c.name;
    EXPECT_FALSE(machine.graphics().graphics_on()) << c.name;
  }
}

}  // namespace
}  // namespace sv

namespace sv {
namespace {

// An SWR axis starts at 1 at the lowest: the widened limit is raised to the
// floor, unless a value lies below it.
TEST(FloorYAxis, RaisesTheWidenedLimitOnlyWhenEveryValueIsAbove) {
  struct Case {
    std::vector<std::vector<double>> y;
    double y_min;
    double floored;
  } cases[] = {
      {{{1.0, 1.5}, {1.2, 2.0}}, 0.9, 1.0},
      {{{1.1, 1.5}}, 0.99, 1.0},
      {{{1.3, 1.5}}, 1.17, 1.17},  // already above
      {{{0.8, 1.5}}, 0.72, 0.72},  // a value below: kept
  };
  for (const Case& c : cases) {
    XyDataSet data{};
    data.y = c.y;
    data.y_min = c.y_min;
    FloorYAxis(data, 1.0);
    EXPECT_EQ(data.y_min, c.floored) << c.y_min;
  }
}

}  // namespace
}  // namespace sv
