// The plotter program: "GRAFIX7.DAT" after "HDWRE.CFG", the screen cleared
// at the start, and the start's text mode again on every way out: after the
// chart, after a warning, after a fatal error while drawing.
#include "programs/grafix7/grafix7_flow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "xyplot/chart_fixture.h"
#include "files/files.h"

namespace sv {
namespace {

using testing_support::ChartFileText;
using testing_support::ChartSettings;

std::string Chart(const std::string& word, const std::vector<std::string>& data = {"0 1", "10 2", "20 3"}) {
  ChartSettings settings;
  settings.wait_switch = word;
  return ChartFileText(settings, data);
}

struct PlotterRun {
  std::optional<FatalError> error;
  bool program_ended;
  int mode_at_end;
  std::vector<std::string> rows;
  size_t keys_left;
};

// `file_name`: the data file the plotter is given (none: GRAFIX7.DAT), under
// which `data_file` is stored.
PlotterRun RunPlotter(const char* hardware, const std::string& data_file, const std::string& keys = "",
                      const std::optional<std::string>& file_name = std::nullopt) {
  TestMachine machine;
  if (hardware) machine.files().ReplaceFile("HDWRE.CFG", hardware);
  if (!data_file.empty()) machine.files().ReplaceFile(file_name.value_or("GRAFIX7.DAT"), data_file);
  machine.screen().Locate(5, 1);
  machine.screen().Print("from before");
  machine.Type(keys);
  PlotterRun run;
  run.error = machine.Run([&](Machine& m) {
    if (file_name) {
      RunGrafix7(m, *file_name);
    } else {
      RunGrafix7(m);
    }
  });
  run.program_ended = machine.program_ended();
  run.mode_at_end = machine.graphics().mode();
  run.rows = machine.NonEmptyRows();
  run.keys_left = machine.keys_left();
  return run;
}

TEST(Grafix7, DrawsWaitsAndEndsInTheTextModeItStartedIn) {
  PlotterRun run = RunPlotter("9,640,350", Chart("ON"), "q");
  ASSERT_FALSE(run.error) << run.error->ReportText();
  EXPECT_EQ(run.mode_at_end, 0);
  EXPECT_EQ(run.keys_left, 0u) << "the key that ends the wait is the plotter's";
  EXPECT_TRUE(run.rows.empty()) << "the text mode again: a cleared screen";

  // Without a key the wait finds the input ended, in the chart's mode; the
  // text mode comes back on that way out too.
  run = RunPlotter("9,640,350", Chart("ON"));
  ASSERT_TRUE(run.error);
  EXPECT_EQ(run.error->error_number(), kInputPastEnd);
  EXPECT_EQ(run.mode_at_end, 0);
}

// A file named on the command line is drawn in place of GRAFIX7.DAT, which
// is not read then; its faults name it.
TEST(Grafix7, DrawsTheNamedFile) {
  PlotterRun run = RunPlotter("9,640,350", Chart("ON"), "q", "SV_CMP1.DAT");
  ASSERT_FALSE(run.error) << run.error->ReportText();
  EXPECT_EQ(run.keys_left, 0u) << "the chart waits for its key";
  EXPECT_EQ(run.mode_at_end, 0);
  // Without its key the named chart's wait finds the input ended.
  EXPECT_EQ(RunPlotter("9,640,350", Chart("ON"), "", "SV_CMP1.DAT").error->error_number(), kInputPastEnd);

  run = RunPlotter("9,640,350", "", "q", "SV_CMP2.DAT");
  ASSERT_TRUE(run.error);
  EXPECT_EQ(run.error->ReportText(), "Error 53 (file not found: SV_CMP2.DAT)");
  run = RunPlotter("9,640,350", ".65,.7,8,5,1,1,0,1,3,1,1,1,1,ON\r\n", "q", "SV_AZPAT.DAT");
  ASSERT_TRUE(run.error);
  EXPECT_EQ(run.error->ReportText(), "Error 62 (input past end: SV_AZPAT.DAT)");
}

TEST(Grafix7, AnotherSettingsWordEndsAtOnce) {
  // No key typed: a wait would find the input ended.
  for (const char* word : {"OFF", "on", "NO", "On"}) {
    PlotterRun run = RunPlotter("9,640,350", Chart(word));
    ASSERT_FALSE(run.error) << word << ": " << run.error->ReportText();
    EXPECT_EQ(run.mode_at_end, 0) << word;
  }
}

TEST(Grafix7, MissingOrShortFilesAreReportedBeforeAnyDrawing) {
  struct Case {
    const char* name;
    const char* hardware;
    std::string data_file;
    int error_number;
    std::string report;
  };
  const Case cases[] = {
      {"no data file", "9,640,350", "", kFileNotFound, "Error 53 (file not found: GRAFIX7.DAT)"},
      // "HDWRE.CFG" is read first: its faults win over the data file's.
      {"neither file", nullptr, "", kFileNotFound, "Error 53 (file not found: HDWRE.CFG)"},
      {"short HDWRE.CFG, no data file", "9,640", "", kInputPastEnd, "Error 62 (input past end: HDWRE.CFG)"},
      {"short data file", "9,640,350", ".65,.7,8,5,1,1,0,1,3,1,1,1,1,ON\r\nTitle\r\n", kInputPastEnd,
       "Error 62 (input past end: GRAFIX7.DAT)"},
  };
  for (const Case& c : cases) {
    PlotterRun run = RunPlotter(c.hardware, c.data_file);
    ASSERT_TRUE(run.error) << c.name;
    EXPECT_EQ(run.error->error_number(), c.error_number) << c.name;
    EXPECT_EQ(run.error->ReportText(), c.report) << c.name;
    EXPECT_EQ(run.mode_at_end, 0) << c.name;
    EXPECT_TRUE(run.rows.empty()) << c.name << ": the screen is cleared at the start";
  }
}

// A mode the plotter cannot draw in is reported once the data file has been
// read, naming HDWRE.CFG and the value; the data file's own faults come
// first.
TEST(Grafix7, AModeThatCannotBeDrawnInIsNamedAfterTheDataFileWasRead) {
  struct Case {
    const char* hardware;
    std::string data_file;
    std::string report;
  };
  const Case cases[] = {
      {"0,640,480", Chart("ON"), "Error 5 (illegal function call: HDWRE.CFG selects screen mode 0, the text mode)"},
      {"3,720,348", Chart("ON"),
       "Error 5 (illegal function call: HDWRE.CFG selects screen mode 3, no such mode)"},
      {"-1,640,480", Chart("OFF"),
       "Error 5 (illegal function call: HDWRE.CFG selects screen mode -1, no such mode)"},
      {"3,720,348", "", "Error 53 (file not found: GRAFIX7.DAT)"},
  };
  for (const Case& c : cases) {
    PlotterRun run = RunPlotter(c.hardware, c.data_file, "q");
    ASSERT_TRUE(run.error) << c.hardware;
    EXPECT_EQ(run.error->ReportText(), c.report) << c.hardware;
    EXPECT_EQ(run.error->advice(), "") << c.hardware;
    EXPECT_EQ(run.mode_at_end, 0) << c.hardware;
    EXPECT_EQ(run.keys_left, 1u) << c.hardware;
  }
}

TEST(Grafix7, AWarningEndsTheProgramInTextMode) {
  PlotterRun run = RunPlotter("9,640,350", Chart("ON", {"1 1", "2 2", "0 3"}), "q");
  ASSERT_FALSE(run.error) << run.error->ReportText();
  EXPECT_TRUE(run.program_ended);
  EXPECT_EQ(run.mode_at_end, 0);
  EXPECT_EQ(run.rows, (std::vector<std::string>{"10:                   WARNING!  X data are not monotonic.",
                                                "12:                             Any key ..."}));
}

TEST(Grafix7, AFatalErrorWhileDrawingLeavesTheGraphicsMode) {
  // A width fraction that puts the frame beyond 16 bits fails in the
  // configured mode.
  std::string file = Chart("ON");
  file.replace(0, file.find("\r\n"), ".65,-100,8,5,1,1,0,1,1,1,1,1,1,ON");
  PlotterRun run = RunPlotter("9,640,350", file, "q");
  ASSERT_TRUE(run.error);
  EXPECT_EQ(run.error->error_number(), kOverflow);
  EXPECT_EQ(run.mode_at_end, 0);
}

}  // namespace
}  // namespace sv
