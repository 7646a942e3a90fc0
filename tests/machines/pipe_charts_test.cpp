// Charts on the pipe machine: the transcript's line for each chart shown,
// the snapshots at the key waits in graphics mode and their numbering, and
// the program's name and SLOPINGVEE_SNAPSHOTS reaching them from the runner.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "console/fatal_error.h"
#include "support/fd_pair.h"
#include "support/pseudo_terminal.h"
#include "machines/chart_flows.h"
#include "machines/pipe_machine.h"
#include "machines/program_runner.h"

namespace sv {
namespace {

using testing_support::DrawFirstChart;
using testing_support::DrawSecondChart;
using testing_support::Pipe;
using testing_support::ScopedEnvironment;
using testing_support::SnapshotFolder;

// Text (its row still pending), then four key waits on charts and one in
// text mode:
//  1. the first chart;          2. the same chart again, a new wait;
//  3. the second chart, its wait asked twice before the key is read;
//  4. text mode again.
void ChartsAndWaits(Machine& machine) {
  machine.screen.Print("before");
  DrawFirstChart(machine.graphics);
  WaitAndReadKey(machine);
  WaitAndReadKey(machine);
  DrawSecondChart(machine.graphics);
  machine.keyboard.WaitForKey();
  machine.keyboard.WaitForKey();
  machine.keyboard.ReadKey();
  SelectScreenMode(machine, kTextMode);
  machine.screen.PrintLine("after");
  WaitAndReadKey(machine);
}

struct TranscriptCase {
  const char* name;
  bool snapshots;
  const char* transcript;
};

class PipeChartTranscript : public testing::TestWithParam<TranscriptCase> {};

TEST_P(PipeChartTranscript, OneLinePerChartShownBeforeItsWait) {
  SnapshotFolder folder;
  Pipe input, output;
  input.Write("abcd");
  input.CloseWrite();
  {
    PipeMachine machine(input.read_fd(), output.write_fd(), WorkingDirectory("."),
                        SnapshotWriter("chart", GetParam().snapshots
                                                    ? std::optional<std::string_view>(folder.path().string())
                                                    : std::nullopt));
    ChartsAndWaits(machine.machine());
    machine.Finish();
  }
  output.CloseWrite();
  EXPECT_EQ(output.ReadAll(), GetParam().transcript);
  if (!GetParam().snapshots) {
    EXPECT_TRUE(folder.FileNames().empty());
    return;
  }
  // One snapshot per wait in graphics mode, each the chart of its wait.
  EXPECT_EQ(folder.FileNames(), (std::set<std::string>{"chart-01.png", "chart-02.png", "chart-03.png"}));
  EXPECT_FALSE(folder.ShowsSecondChart("chart-01.png"));
  EXPECT_FALSE(folder.ShowsSecondChart("chart-02.png"));
  EXPECT_TRUE(folder.ShowsSecondChart("chart-03.png"));
}

INSTANTIATE_TEST_SUITE_P(
    Snapshots, PipeChartTranscript,
    testing::Values(
        // Without snapshots a line marks each new picture only.
        TranscriptCase{"Off", false,
                       "before\n"
                       "[chart: mode 12, 640 x 480]\n"
                       "[chart: mode 12, 640 x 480]\n"
                       "after\n"},
        // With them every wait on a chart saves one and says so.
        TranscriptCase{"On", true,
                       "before\n"
                       "[chart: mode 12, 640 x 480, saved chart-01.png]\n"
                       "[chart: mode 12, 640 x 480, saved chart-02.png]\n"
                       "[chart: mode 12, 640 x 480, saved chart-03.png]\n"
                       "after\n"}),
    [](const testing::TestParamInfo<TranscriptCase>& info) { return std::string(info.param.name); });

// A program that ends while its chart is still on the screen, never waited
// on, is announced at the end; no snapshot, for no key was waited for.
TEST(PipeCharts, ChartAtTheEndIsAnnounced) {
  SnapshotFolder folder;
  Pipe input, output;
  input.CloseWrite();
  {
    PipeMachine machine(input.read_fd(), output.write_fd(), WorkingDirectory("."),
                        SnapshotWriter("chart", folder.path().string()));
    SelectScreenMode(machine.machine().graphics, 9);
    machine.Finish();
    machine.Finish();  // again after a fatal report: no second line
  }
  output.CloseWrite();
  EXPECT_EQ(output.ReadAll(), "[chart: mode 9, 640 x 350]\n");
  EXPECT_TRUE(folder.FileNames().empty());
}

// Through the runner: snapshots named after the program, from
// SLOPINGVEE_SNAPSHOTS; a folder that is not there stops the program before
// its flow runs, with the report on standard error.
TEST(PipeCharts, RunnerNamesTheSnapshotsAfterTheProgram) {
  SnapshotFolder folder;
  ScopedEnvironment snapshots("SLOPINGVEE_SNAPSHOTS", folder.path().string());
  Pipe input, output, errors;
  input.Write("k");
  input.CloseWrite();
  int status = RunProgramOn("grafix7", [](Machine& machine) {
    DrawFirstChart(machine.graphics);
    WaitAndReadKey(machine);
    SelectScreenMode(machine, kTextMode);
  }, ProgramStreams{input.read_fd(), output.write_fd(), errors.write_fd()}, WorkingDirectory("."));
  output.CloseWrite();
  errors.CloseWrite();
  EXPECT_EQ(status, 0);
  EXPECT_EQ(output.ReadAll(), "[chart: mode 12, 640 x 480, saved grafix7-01.png]\n");
  EXPECT_EQ(errors.ReadAll(), "");
  EXPECT_EQ(folder.FileNames(), (std::set<std::string>{"grafix7-01.png"}));
}

TEST(PipeCharts, MissingSnapshotFolderStopsTheProgramAtOnce) {
  SnapshotFolder folder;
  const std::string missing = (folder.path() / "missing").string();
  ScopedEnvironment snapshots("SLOPINGVEE_SNAPSHOTS", missing);
  Pipe input, output, errors;
  input.CloseWrite();
  bool ran = false;
  int status = RunProgramOn("veemodel", [&](Machine&) { ran = true; },
                            ProgramStreams{input.read_fd(), output.write_fd(), errors.write_fd()},
                            WorkingDirectory("."));
  output.CloseWrite();
  errors.CloseWrite();
  EXPECT_EQ(status, kPathFileAccessError);
  EXPECT_FALSE(ran);
  const std::string report = errors.ReadAll();
  // The report reads like every other: no program name before it.
  EXPECT_EQ(report, "Error 75 (SLOPINGVEE_SNAPSHOTS: no folder " + missing + ")\n");
}

// A program that fails while its chart is shown (a file it writes after
// drawing, say): the chart's line first, the report last, as on a text
// screen; the report also on standard error.
TEST(PipeCharts, FatalReportAtAChartIsTheLastLine) {
  Pipe input, output, errors;
  input.CloseWrite();
  int status = RunProgramOn("veemodel", [](Machine& machine) {
    machine.screen.Print("Computing ...");
    DrawFirstChart(machine.graphics);
    Fail(kDiskFull, "cannot write POL_PLOT.CFG: No space left on device");
  }, ProgramStreams{input.read_fd(), output.write_fd(), errors.write_fd()}, WorkingDirectory("."));
  output.CloseWrite();
  errors.CloseWrite();
  EXPECT_EQ(status, kDiskFull);
  EXPECT_EQ(output.ReadAll(),
            "Computing ...\n"
            "[chart: mode 12, 640 x 480]\n"
            "Error 61 (cannot write POL_PLOT.CFG: No space left on device)\n");
  EXPECT_EQ(errors.ReadAll(), "Error 61 (cannot write POL_PLOT.CFG: No space left on device)\n");
}

// Keys from a terminal, transcript into a pipe (`| tee`): the chart's line
// is out before the wait, so whoever reads the transcript sees the chart is
// waiting for a key.
TEST(PipeCharts, WithTerminalKeysTheLineComesBeforeTheKey) {
  testing_support::PseudoTerminal terminal;
  ASSERT_TRUE(terminal.ok());
  Pipe output;
  std::string seen;
  std::thread user([&] {
    char buffer[256];
    for (int tries = 0; tries < 500 && seen.find("]\n") == std::string::npos; ++tries) {
      pollfd entry{output.read_fd(), POLLIN, 0};
      if (::poll(&entry, 1, 10) > 0) {
        ssize_t count = ::read(output.read_fd(), buffer, sizeof buffer);
        if (count > 0) seen.append(buffer, static_cast<size_t>(count));
      }
    }
    terminal.Type("k");  // typed anyway, so that the program ends
  });
  int status = RunProgramOn("test", [](Machine& machine) {
    DrawFirstChart(machine.graphics);
    WaitAndReadKey(machine);
  }, ProgramStreams{terminal.slave(), output.write_fd(), 2}, WorkingDirectory("."));
  user.join();
  EXPECT_EQ(status, 0);
  EXPECT_EQ(seen, "[chart: mode 12, 640 x 480]\n");
}

}  // namespace
}  // namespace sv
