#include "terminal/ansi_renderer.h"

#include <gtest/gtest.h>

#include <string>

#include "terminal/text_screen_colours.h"
#include "support/fake_terminal.h"

namespace sv {
namespace {

using testing_support::ExpectTerminalShows;
using testing_support::FakeTerminal;

TEST(AnsiColours, PcColoursMapToAnsiCodes) {
  struct Mapping {
    uint8_t pc;
    int foreground;
    int background;
  };
  const Mapping kMappings[] = {
      {kBlack, 30, 40},        {kBlue, 34, 44},          {kGreen, 32, 42},
      {kCyan, 36, 46},         {kRed, 31, 41},           {kMagenta, 35, 45},
      {kBrown, 33, 43},        {kLightGray, 37, 47},     {kDarkGray, 90, 100},
      {kLightBlue, 94, 104},   {kLightGreen, 92, 102},   {kLightCyan, 96, 106},
      {kLightRed, 91, 101},    {kLightMagenta, 95, 105}, {kYellow, 93, 103},
      {kBrightWhite, 97, 107},
  };
  for (const Mapping& m : kMappings) {
    EXPECT_EQ(AnsiForeground(m.pc), m.foreground) << int(m.pc);
    EXPECT_EQ(AnsiBackground(m.pc), m.background) << int(m.pc);
  }
}

int PrintableCount(const std::string& output) {
  int count = 0;
  for (size_t at = 0; at < output.size(); ++at) {
    if (output[at] == '\x1b') {
      at = output.find_first_of("HJmhl", at);
    } else {
      ++count;
    }
  }
  return count;
}

class AnsiRendererTest : public testing::Test {
 protected:
  void SetUp() override { terminal_.Apply(AnsiRenderer::StartText()); }
  std::string Draw() {
    std::string output = renderer_.Update(screen_);
    terminal_.Apply(output);
    return output;
  }

  TextScreen screen_;
  AnsiRenderer renderer_;
  FakeTerminal terminal_;
};

TEST_F(AnsiRendererTest, TerminalShowsTheModelCellByCell) {
  screen_.SetColours(kBrightWhite, kBlue);
  screen_.Clear();
  screen_.Locate(9, 30);
  screen_.Print("SLOPING VEE ANTENNA");
  screen_.SetColours(kYellow, kRed);
  screen_.Locate(12, 75);
  screen_.Print("wraps over the row end");
  screen_.SetColours(kBlack, kLightGray);
  screen_.Locate(25, 71);
  screen_.Print("last cell!");  // ends in row 25, column 80
  Draw();
  ExpectTerminalShows(terminal_, screen_);
  EXPECT_EQ(terminal_.At(9, 30).foreground, 97);
  EXPECT_EQ(terminal_.At(9, 30).background, 44);
}

TEST_F(AnsiRendererTest, OnlyChangedCellsAreRedrawn) {
  screen_.SetColours(kBrightWhite, kBlue);
  screen_.Clear();
  screen_.Locate(3, 3);
  screen_.Print("Enter Frequency? ");
  Draw();

  screen_.Print("28");
  std::string output = Draw();
  EXPECT_EQ(PrintableCount(output), 2) << output;
  ExpectTerminalShows(terminal_, screen_);

  // Same characters in other colours are changed cells too.
  screen_.SetColours(kYellow, kBlue);
  screen_.Locate(3, 3);
  screen_.Print("Enter");
  output = Draw();
  EXPECT_EQ(PrintableCount(output), 5) << output;
  ExpectTerminalShows(terminal_, screen_);
}

TEST_F(AnsiRendererTest, NothingIsSentWhileTheModelIsUnchanged) {
  screen_.Print("x");
  EXPECT_FALSE(Draw().empty());
  EXPECT_EQ(Draw(), "");
  // A cursor move changes no cell: only the cursor goes.
  screen_.Locate(7, 9);
  std::string output = Draw();
  EXPECT_EQ(PrintableCount(output), 0) << output;
  ExpectTerminalShows(terminal_, screen_);
}

TEST_F(AnsiRendererTest, CursorFollowsTheModel) {
  screen_.SetCursorVisible(false);
  screen_.Locate(1, 75);
  screen_.Print("abcdef");  // cursor column 81: shown on column 80
  Draw();
  ExpectTerminalShows(terminal_, screen_);
  EXPECT_FALSE(terminal_.cursor_visible());
  screen_.SetCursorVisible(true);
  Draw();
  EXPECT_TRUE(terminal_.cursor_visible());
}

TEST_F(AnsiRendererTest, ControlCharactersInCellsAreNotSentRaw) {
  screen_.Locate(4, 1);
  screen_.Print(std::string("a\x07\x1b[2J\n\x7f\xe9", 9));
  Draw();  // the fake terminal fails on any raw control byte
  ExpectTerminalShows(terminal_, screen_);
  EXPECT_EQ(terminal_.At(4, 2).character, '?');
}

// The same screen in each kind of colours: every cell as the terminal shows
// it, and the exact colours of a few (the PC blue is #0000AA, the nearest
// cube colour #0000AF is 19).
struct ColoursCase {
  const char* name;
  TextColours colours;
  int white_on_blue_foreground;
  int white_on_blue_background;
};

class AnsiRendererColours : public testing::TestWithParam<ColoursCase> {};

TEST_P(AnsiRendererColours, EveryCellInTheTerminalsColours) {
  const ColoursCase& c = GetParam();
  TextScreen screen;
  screen.SetColours(kBrightWhite, kBlue);
  screen.Clear();
  screen.Locate(9, 30);
  screen.Print("SLOPING VEE ANTENNA");
  screen.SetColours(kBlack, kLightGray);
  screen.Locate(25, 1);
  screen.Print("a bar in reverse");
  screen.SetColours(kYellow, kBrown);
  screen.Locate(12, 1);
  screen.Print("yellow on brown");
  AnsiRenderer renderer(c.colours);
  FakeTerminal terminal;
  terminal.Apply(renderer.Update(screen));
  ASSERT_FALSE(HasFatalFailure());
  testing_support::ExpectTerminalShows(terminal, screen, c.colours);
  EXPECT_EQ(terminal.At(9, 30).foreground, c.white_on_blue_foreground);
  EXPECT_EQ(terminal.At(9, 30).background, c.white_on_blue_background);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, AnsiRendererColours,
    testing::Values(ColoursCase{"Palette", TextColours::kPalette, 97, 44},
                    ColoursCase{"Cube256", TextColours::kCube256, FakeTerminal::kIndexed + 231,
                                FakeTerminal::kIndexed + 19},
                    ColoursCase{"TrueColour", TextColours::kTrueColour, FakeTerminal::kRgb + 0xFFFFFF,
                                FakeTerminal::kRgb + 0x0000AA},
                    ColoursCase{"None", TextColours::kNone, FakeTerminal::kDefault, FakeTerminal::kDefault}),
    [](const testing::TestParamInfo<ColoursCase>& info) { return std::string(info.param.name); });

TEST(AnsiColours, CubeColoursAreTheNearestPerChannel) {
  struct Nearest {
    uint8_t pc;
    int index;
  };
  // 0xAA = 170 is nearest 175 (level 3), 0x55 = 85 nearest 95 (level 1).
  const Nearest kNearest[] = {{kBlack, 16},     {kBlue, 19},       {kBrown, 130},
                              {kLightGray, 145}, {kDarkGray, 59},   {kLightBlue, 63},
                              {kYellow, 227},    {kBrightWhite, 231}};
  for (const Nearest& n : kNearest) EXPECT_EQ(NearestCubeColour(PcColourRgb(n.pc)), n.index) << int(n.pc);
}

TEST(AnsiColours, WithoutColoursOnlyDarkOnLightIsReversed) {
  EXPECT_FALSE(ReversedWithoutColours(kBrightWhite, kBlue));
  EXPECT_FALSE(ReversedWithoutColours(kLightGray, kBlack));
  EXPECT_FALSE(ReversedWithoutColours(kYellow, kRed));
  EXPECT_TRUE(ReversedWithoutColours(kBlack, kLightGray));
  EXPECT_TRUE(ReversedWithoutColours(kBlue, kBrightWhite));
  EXPECT_FALSE(ReversedWithoutColours(kBlue, kBlue));
}

// A 24-row window of the screen: row r of the screen on row r - first + 1
// of the terminal, and a change of window draws the terminal whole.
TEST_F(AnsiRendererTest, WindowRowsGoToTheTerminalsRows) {
  screen_.SetColours(kBrightWhite, kBlue);
  screen_.Clear();
  screen_.Locate(9, 30);
  screen_.Print("SLOPING VEE ANTENNA");
  screen_.Locate(25, 21);
  screen_.Print("the last row");
  const TextWindow lower{2, 24, 80};
  std::string output = renderer_.Update(screen_, lower);
  terminal_.Apply(output);
  testing_support::ExpectTerminalShows(terminal_, screen_, TextColours::kPalette, lower);
  EXPECT_EQ(terminal_.Text(24, 21, 12), "the last row");
  EXPECT_EQ(output.find("\x1b[25;"), std::string::npos) << "a row beyond the terminal's 24";

  // Typing in the same window sends only the new cells.
  screen_.Print("!");
  output = renderer_.Update(screen_, lower);
  EXPECT_EQ(PrintableCount(output), 1) << output;

  // Back to rows 1-24: cleared, and every cell of the window drawn.
  const TextWindow upper{1, 24, 80};
  output = renderer_.Update(screen_, upper);
  EXPECT_EQ(output.rfind(AnsiRenderer::StartText(), 0), 0u) << "no clear first";
  EXPECT_EQ(PrintableCount(output), 24 * 80);
  terminal_.Apply(output);
  testing_support::ExpectTerminalShows(terminal_, screen_, TextColours::kPalette, upper);
  EXPECT_EQ(terminal_.Text(9, 30, 19), "SLOPING VEE ANTENNA");
}

// After Invalidate every cell is drawn, blanks in the default colours of a
// fresh model included: the terminal's own background is not the PC black.
TEST_F(AnsiRendererTest, InvalidatedTerminalGetsEveryCell) {
  Draw();
  renderer_.Invalidate();
  const std::string output = Draw();
  EXPECT_EQ(PrintableCount(output), kScreenRows * kScreenColumns);
  EXPECT_EQ(terminal_.At(25, 80).background, 40);
}

// The end of a program: the shell's prompt on the row after the last text,
// the rows from there cleared in the terminal's colours.
struct EndCase {
  const char* name;
  int last_text_row;      // on the screen; 0: none
  TextWindow window;
  int terminal_rows;
  int prompt_row;         // where the cursor stands afterwards
  bool scrolls;           // a line end at the bottom row
};

class AnsiRendererEnds : public testing::TestWithParam<EndCase> {};

TEST_P(AnsiRendererEnds, PromptBelowTheLastWords) {
  const EndCase& c = GetParam();
  TextScreen screen;
  screen.SetColours(kBrightWhite, kBlue);
  screen.Clear();
  if (c.last_text_row > 0) {
    screen.Locate(c.last_text_row, 1);
    screen.Print("Error 53 (file not found: HDWRE.CFG)");
  }
  AnsiRenderer renderer;
  FakeTerminal terminal;
  terminal.Apply(renderer.Update(screen, c.window));
  const std::string end = AnsiRenderer::EndText(screen, c.window, c.terminal_rows);
  terminal.Apply(end);
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(end.find("\r\n") != std::string::npos, c.scrolls) << end;
  // (The fake terminal does not scroll: a line end at the bottom goes below it.)
  EXPECT_EQ(terminal.row(), c.prompt_row);
  EXPECT_EQ(terminal.column(), 1);
  EXPECT_TRUE(terminal.cursor_visible());
  EXPECT_EQ(terminal.foreground(), FakeTerminal::kDefault);
  if (c.last_text_row > 0) {
    const int shown_row = c.last_text_row - c.window.first_row + 1;
    EXPECT_EQ(terminal.Text(shown_row, 1, 9), "Error 53 ");
    EXPECT_EQ(terminal.At(shown_row, 1).background, 44);
  }
  if (!c.scrolls) {
    EXPECT_EQ(terminal.At(c.prompt_row, 1).background, FakeTerminal::kDefault) << "not cleared below";
    EXPECT_EQ(terminal.At(c.prompt_row, 80).background, FakeTerminal::kDefault);
    if (c.prompt_row < c.window.rows) {
      EXPECT_EQ(terminal.At(c.window.rows, 1).background, FakeTerminal::kDefault);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Ends, AnsiRendererEnds,
    testing::Values(EndCase{"ReportOnRow1", 1, TextWindow{1, 25, 80}, 25, 2, false},
                    EndCase{"ReportOnRow11", 11, TextWindow{1, 25, 80}, 25, 12, false},
                    EndCase{"NothingWritten", 0, TextWindow{1, 25, 80}, 25, 1, false},
                    // The last row of the terminal holds text: one line end scrolls it up.
                    EndCase{"ReportOnTheLastRow", 25, TextWindow{1, 25, 80}, 25, 26, true},
                    EndCase{"WindowOfTwenty", 18, TextWindow{4, 20, 60}, 20, 16, false},
                    EndCase{"TallerTerminal", 25, TextWindow{1, 25, 80}, 30, 26, false}),
    [](const testing::TestParamInfo<EndCase>& info) { return std::string(info.param.name); });

TEST_F(AnsiRendererTest, LeavingResetsColoursShowsCursorBelowTheScreen) {
  screen_.SetColours(kBrightWhite, kBlue);
  screen_.SetCursorVisible(false);
  screen_.Clear();
  Draw();
  terminal_.Apply(AnsiRenderer::LeaveText());
  EXPECT_EQ(terminal_.foreground(), FakeTerminal::kDefault);
  EXPECT_EQ(terminal_.background(), FakeTerminal::kDefault);
  EXPECT_TRUE(terminal_.cursor_visible());
  EXPECT_EQ(terminal_.row(), kScreenRows + 1);
  EXPECT_EQ(terminal_.column(), 1);
  // The picture stays.
  EXPECT_EQ(terminal_.At(kScreenRows, 1).background, 44);
}

}  // namespace
}  // namespace sv
