// Charts on the terminal machine, on a pseudo-terminal: a picture sent once
// per change of the chart, fitted to the terminal's cells and pixels, drawn
// again after a resize, fg and Ctrl-L; the text screen drawn whole when the
// program is back in text mode; the notice instead of a picture when
// pictures are off; the text screen again at the end, a fatal report seen;
// the snapshots at the key waits. (Ctrl-Z and signals with a chart shown are
// tested end to end, tests/e2e/terminal_chart.sh: a forked child of this
// process could not draw, libchafa's worker threads being left in the parent.)
#include <signal.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/fake_terminal.h"
#include "console/fatal_error.h"
#include "terminal/terminal_probe.h"
#include "terminal/terminal_size.h"
#include "support/pseudo_terminal.h"
#include "graphics/terminal_image.h"
#include "machines/chart_flows.h"
#include "machines/program_runner.h"
#include "machines/terminal_machine.h"

namespace sv {
namespace {

using testing_support::DrawFirstChart;
using testing_support::DrawSecondChart;
using testing_support::FakeTerminal;
using testing_support::FirstChart;
using testing_support::PseudoTerminal;
using testing_support::SecondChart;
using testing_support::SnapshotFolder;

constexpr const char* kTitle = "SLOPING VEE ANTENNA";
// How every picture begins (graphics/terminal_image.h).
constexpr const char* kPictureStart = "\x1b[H\x1b[0m\x1b[2J";
constexpr TerminalGraphics kSymbols{PixelMode::kSymbols, SymbolColours::kTrueColour};

size_t Count(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) {
    ++count;
  }
  return count;
}

bool Eventually(const std::function<bool()>& condition) {
  for (int i = 0; i < 500; ++i) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

// The output with each of `pictures` replaced by the clear it begins with,
// as the text cells see it, for the FakeTerminal.
std::string WithoutPictures(std::string output, const std::vector<std::string>& pictures) {
  for (const std::string& picture : pictures) {
    for (size_t at = output.find(picture); at != std::string::npos; at = output.find(picture, at)) {
      output.replace(at, picture.size(), kPictureStart);
    }
  }
  return output;
}

void Title(Machine& machine) {
  machine.screen.Locate(9, 30);
  machine.screen.Print(kTitle);
}

class TerminalCharts : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(terminal_.ok()) << "no pseudo-terminal";
    terminal_.SetSize(80, 25);
  }

  // Runs `flow` on a terminal machine while `user` plays the user.
  void Run(TerminalGraphics graphics, const std::function<void(Machine&)>& flow,
           const std::function<void()>& user) {
    terminal_.StartReading();
    std::thread user_thread(user);
    try {
      TerminalMachine machine(terminal_.slave(), terminal_.slave(), WorkingDirectory("."), graphics,
                              SnapshotWriter("test", snapshots_.path().string()));
      flow(machine.machine());
      machine.Finish();
    } catch (const FatalError& error) {
      ADD_FAILURE() << error.ReportText();
    }
    user_thread.join();
    output_ = terminal_.StopReading();
  }
  bool Shown(const std::string& text, size_t times = 1) {
    return Eventually([&] { return Count(terminal_.OutputSoFar(), text) >= times; });
  }

  PseudoTerminal terminal_;
  SnapshotFolder snapshots_;
  std::string output_;
};

TEST_F(TerminalCharts, PictureOncePerChangeThenTheTextScreenWhole) {
  const std::string first = TerminalImage(FirstChart(), kSymbols, TerminalArea{80, 25});
  const std::string second = TerminalImage(SecondChart(), kSymbols, TerminalArea{80, 25});
  ASSERT_NE(first, second);
  Run(kSymbols, [](Machine& machine) {
    machine.screen.SetColours(kBrightWhite, kBlue);
    machine.screen.Clear();
    Title(machine);
    machine.display.Present();
    DrawFirstChart(machine.graphics);
    machine.display.Present();
    machine.display.Present();
    WaitAndReadKey(machine);
    DrawSecondChart(machine.graphics);
    Beep(machine);  // a wait of its own
    WaitAndReadKey(machine);
    // Back to text: the same title on the same colours as before the chart,
    // cells the terminal no longer shows.
    SelectScreenMode(machine, kTextMode);
    Title(machine);
    WaitAndReadKey(machine);
  }, [&] {
    EXPECT_TRUE(Shown(first));
    terminal_.Type("a");
    EXPECT_TRUE(Shown(second));
    terminal_.Type("b");
    EXPECT_TRUE(Shown(kTitle, 2));
    terminal_.Type("c");
  });
  EXPECT_EQ(Count(output_, first), 1u);
  EXPECT_EQ(Count(output_, second), 1u);
  EXPECT_EQ(Count(output_, kPictureStart), 2u) << "a picture sent more often than the chart changed";
  FakeTerminal shown;
  shown.Apply(WithoutPictures(output_, {first, second}));
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(shown.Text(9, 30, 19), kTitle) << "the text screen was not drawn whole after the chart";
  EXPECT_EQ(shown.At(1, 1).background, 44);
  EXPECT_EQ(shown.At(8, 80).background, 44);
  // One snapshot per key wait on a chart, each of its chart.
  EXPECT_EQ(snapshots_.FileNames(), (std::set<std::string>{"test-01.png", "test-02.png"}));
  EXPECT_FALSE(snapshots_.ShowsSecondChart("test-01.png"));
  EXPECT_TRUE(snapshots_.ShowsSecondChart("test-02.png"));
}

// A chart is fitted to the terminal as it is: its cells, its pixels when it
// tells them, and a terminal too small for the text screen shows the chart
// (no size notice). A program that ends in graphics mode ends with its text
// screen shown again, the picture taken away.
struct AreaCase {
  const char* name;
  TerminalArea area;
  PixelMode mode;
  std::string removal = "";  // what takes the picture away besides a clear
};

class TerminalChartAreas : public TerminalCharts, public testing::WithParamInterface<AreaCase> {};

TEST_P(TerminalChartAreas, PictureFittedToTheTerminal) {
  const AreaCase& c = GetParam();
  terminal_.SetSize(c.area.columns, c.area.rows, c.area.width_px, c.area.height_px);
  const TerminalGraphics graphics{c.mode, SymbolColours::kTrueColour};
  const std::string expected = TerminalImage(FirstChart(), graphics, c.area);
  Run(graphics, [](Machine& machine) {
    DrawFirstChart(machine.graphics);
    WaitAndReadKey(machine);
  }, [&] {
    EXPECT_TRUE(Shown(expected));
    terminal_.Type("k");
  });
  EXPECT_EQ(Count(output_, expected), 1u);
  const size_t picture_at = output_.find(expected);
  ASSERT_NE(picture_at, std::string::npos);
  // At the end the text screen again (the small terminal's notice), then the
  // ordinary way out.
  const std::string text_again =
      c.removal + (ScreenFits(TerminalSize{c.area.columns, c.area.rows}) ? AnsiRenderer::StartText()
                                                                        : std::string("\x1b[0m\x1b[?25l\x1b[H\x1b[2J"));
  EXPECT_NE(output_.find(text_again, picture_at + expected.size()), std::string::npos)
      << "the picture was not taken away at the end";
  // The text screen is empty: the shell's prompt goes to its first row.
  const std::string leave = "\x18\x1b[0m\x1b[?25h\x1b[1;1H\x1b[J";
  ASSERT_GE(output_.size(), leave.size());
  EXPECT_EQ(output_.substr(output_.size() - leave.size()), leave);
}

INSTANTIATE_TEST_SUITE_P(
    Areas, TerminalChartAreas,
    testing::Values(AreaCase{"Cells", TerminalArea{80, 25, 0, 0}, PixelMode::kSymbols},
                    AreaCase{"Small", TerminalArea{60, 20, 0, 0}, PixelMode::kSymbols},
                    AreaCase{"Pixels", TerminalArea{80, 25, 800, 500}, PixelMode::kSixel},
                    // Kitty's images outlive a clear: they are deleted too.
                    AreaCase{"Kitty", TerminalArea{80, 25, 800, 500}, PixelMode::kKitty,
                             "\x1b_Ga=d\x1b\\"}),
    [](const testing::TestParamInfo<AreaCase>& info) { return std::string(info.param.name); });

TEST(TerminalChartAreasMeaning, KnownPixelsMakeAnotherSixelPicture) {
  EXPECT_NE(TerminalImage(FirstChart(), PixelMode::kSixel, TerminalArea{80, 25, 800, 500}),
            TerminalImage(FirstChart(), PixelMode::kSixel, TerminalArea{80, 25, 0, 0}));
}

// While a chart waits, a resize, a continue and Ctrl-L each draw it again,
// fitted to the terminal's size then; back in text mode the text is whole.
struct ChartRedrawCase {
  const char* name;
  std::function<void(PseudoTerminal&)> event;
  TerminalArea area_after;
};

class TerminalChartRedraws : public TerminalCharts, public testing::WithParamInterface<ChartRedrawCase> {};

TEST_P(TerminalChartRedraws, ChartDrawnAgainDuringTheWait) {
  const std::string before = TerminalImage(FirstChart(), kSymbols, TerminalArea{80, 25});
  const std::string after = TerminalImage(FirstChart(), kSymbols, GetParam().area_after);
  Run(kSymbols, [](Machine& machine) {
    DrawFirstChart(machine.graphics);
    WaitAndReadKey(machine);
    SelectScreenMode(machine, kTextMode);
    Title(machine);
  }, [&] {
    EXPECT_TRUE(Shown(before));
    GetParam().event(terminal_);
    // EXPECT, not ASSERT: the key must be typed so that the program ends.
    EXPECT_TRUE(Eventually([&] {
      return Count(terminal_.OutputSoFar(), kPictureStart) == 2 &&
             terminal_.OutputSoFar().find(after, terminal_.OutputSoFar().find(before) + 1) !=
                 std::string::npos;
    })) << "the chart was not drawn again, fitted to the terminal";
    terminal_.Type("k");
  });
  FakeTerminal shown;
  shown.Apply(WithoutPictures(output_, {before, after}));
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(shown.Text(9, 30, 19), kTitle);
}

INSTANTIATE_TEST_SUITE_P(
    Events, TerminalChartRedraws,
    testing::Values(ChartRedrawCase{"Resize",
                                    [](PseudoTerminal& terminal) {
                                      terminal.SetSize(100, 30);
                                      ::kill(::getpid(), SIGWINCH);
                                    },
                                    TerminalArea{100, 30}},
                    ChartRedrawCase{"Continue", [](PseudoTerminal&) { ::kill(::getpid(), SIGCONT); },
                                    TerminalArea{80, 25}},
                    ChartRedrawCase{"CtrlL", [](PseudoTerminal& terminal) { terminal.Type("\x0c"); },
                                    TerminalArea{80, 25}}),
    [](const testing::TestParamInfo<ChartRedrawCase>& info) { return std::string(info.param.name); });

// Pictures off: the text screen stays, row 25 says that a chart is not
// shown, and the row is the text screen's again in text mode.
TEST_F(TerminalCharts, WithoutPicturesANoticeOnTheLastRow) {
  constexpr const char* kNotice = "Chart not shown (SLOPINGVEE_GRAPHICS=none): mode 12, 640 x 480";
  bool title_kept = false;
  std::string row_25;
  Run(TerminalGraphics{PixelMode::kNone}, [](Machine& machine) {
    Title(machine);
    machine.screen.Locate(25, 1);
    machine.screen.Print(std::string(79, 'x'));
    DrawFirstChart(machine.graphics);
    WaitAndReadKey(machine);
    DrawSecondChart(machine.graphics);
    WaitAndReadKey(machine);
    SelectScreenMode(machine, kTextMode);
    Title(machine);
  }, [&] {
    EXPECT_TRUE(Shown(kNotice));
    FakeTerminal during;
    during.Apply(terminal_.OutputSoFar());
    title_kept = during.Text(9, 30, 19) == kTitle;
    row_25 = during.Text(25, 1, 80);
    EXPECT_TRUE(during.At(25, 1).reverse);
    terminal_.Type("ab");
  });
  EXPECT_TRUE(title_kept);
  EXPECT_EQ(row_25, std::string(kNotice) + std::string(80 - std::string(kNotice).size(), ' '));
  EXPECT_EQ(Count(output_, kNotice), 1u) << "the notice is written again although it did not change";
  EXPECT_EQ(output_.find(kPictureStart), std::string::npos);
  EXPECT_TRUE(snapshots_.FileNames().size() == 2) << "snapshots are saved with the pictures off too";
  FakeTerminal shown;
  shown.Apply(output_);
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(shown.Text(9, 30, 19), kTitle);
  EXPECT_EQ(shown.Text(25, 1, 80), std::string(80, ' '));
  EXPECT_FALSE(shown.At(25, 1).reverse);
}

// A fatal error while a chart is shown: the report, printed on the text
// screen, is what the terminal shows at the end.
TEST_F(TerminalCharts, FatalReportAfterAChartIsSeen) {
  testing_support::ScopedEnvironment graphics("SLOPINGVEE_GRAPHICS", "symbols");
  const std::string picture_start = kPictureStart;
  terminal_.StartReading();
  std::thread user([&] {
    EXPECT_TRUE(Shown(picture_start));
    terminal_.Type("k");
  });
  int status = RunProgramOn("test", [](Machine& machine) {
    DrawFirstChart(machine.graphics);
    WaitAndReadKey(machine);
    Fail(kOverflow, "overflow");
  }, ProgramStreams{terminal_.slave(), terminal_.slave(), 2}, WorkingDirectory("."));
  user.join();
  output_ = terminal_.StopReading();
  EXPECT_EQ(status, kOverflow);
  const size_t text_at = output_.rfind(AnsiRenderer::StartText());
  ASSERT_NE(text_at, std::string::npos);
  ASSERT_GT(text_at, output_.find(picture_start)) << "no text screen after the chart";
  FakeTerminal shown;
  shown.Apply(output_.substr(text_at));
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(shown.Text(1, 1, 19), "Error 6 (overflow) ");
}

// Asked at start, a terminal answers as xterm with sixels would, with keys
// typed before, between and after the answers: the keys come in order, no
// answer becomes a key, and the chart is sixels of the reported limit.
TEST_F(TerminalCharts, AskingTheTerminalKeepsTheKeysAndTakesNoAnswerAsAKey) {
  terminal_.SetSize(150, 60, 1204, 784);
  const std::string attributes = "\x1b[?63;1;2;4;6;9;15;16;22;28c";
  terminal_.Type("a\x1b[A" + attributes + "\x1b[?2;0;400;300S" + attributes + "b" +
                 "\x1b[?2;0;400;300S" + attributes + attributes + attributes + "c");
  TerminalGraphics graphics{PixelMode::kSymbols, SymbolColours::kTrueColour};
  graphics.ask_terminal = true;
  std::vector<Key> keys;
  Run(graphics, [&](Machine& machine) {
    for (int i = 0; i < 4; ++i) keys.push_back(WaitAndReadKey(machine));
    EXPECT_FALSE(machine.keyboard.KeyWaiting()) << "an answer became a key";
    DrawFirstChart(machine.graphics);
    machine.display.Present();
  }, [] {});
  ASSERT_EQ(keys.size(), 4u);
  EXPECT_EQ(keys[0].character, 'a');
  EXPECT_EQ(keys[1].scan_code, kScanUp);
  EXPECT_EQ(keys[2].character, 'b');
  EXPECT_EQ(keys[3].character, 'c');
  // The queries went out, and the chart is sixels within 400 x 300 px.
  EXPECT_NE(output_.find(std::string(ProbeQueries())), std::string::npos);
  const size_t raster = output_.find("q\"1;1;");
  ASSERT_NE(raster, std::string::npos) << "no sixel picture";
  int width_px = 0;
  int height_px = 0;
  ASSERT_EQ(std::sscanf(output_.c_str() + raster, "q\"1;1;%d;%d", &width_px, &height_px), 2);
  EXPECT_LE(width_px, 400);
  EXPECT_LE(height_px, 300);
  EXPECT_GT(width_px, 300);
}

}  // namespace
}  // namespace sv
