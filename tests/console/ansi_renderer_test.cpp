/*
 * Checks the renderer by playing its output into a fake terminal and comparing what that terminal
 * shows with the screen model. The fixture tests change screen_, then call Draw, which turns the
 * changes into one string and applies it to terminal_. One renderer serves all the draws of a
 * test, so a later draw builds on what the earlier ones have put on the terminal. How much was
 * redrawn is judged by counting the characters outside escape sequences.
 */
#include "console/ansi_renderer.h"

#include <gtest/gtest.h>

#include <string>

#include "fake_terminal.h"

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
  // ANSI numbers red 31 and blue 34, the reverse of their order in the PC palette, so the codes
  // cannot be had by adding 30 to the PC number. The bright half starts at 90 instead of 30, and a
  // background is its foreground plus 10 throughout.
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
      // Jumps to the letter that ends the sequence; the loop's own step then moves past it.
      // "\x1b[3;20H28" thus counts 2.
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
  // Every update has to reach the terminal, because the next one carries only the differences. The
  // string is returned as well so that a test can measure it.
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
  // Columns 75 to 80 take "wraps " and the remaining 16 characters go on in row 13.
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

  // The 17 characters of the prompt left the cursor at column 20, so only columns 20 and 21
  // change.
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
  // Without a change not even a cursor sequence may be sent.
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
  // Visibility is the only change here, and it alone must cause output.
  screen_.SetCursorVisible(true);
  Draw();
  EXPECT_TRUE(terminal_.cursor_visible());
}

TEST_F(AnsiRendererTest, ControlCharactersInCellsAreNotSentRaw) {
  screen_.Locate(4, 1);
  screen_.Print(std::string("a\x07\x1b[2J\n\x7f\xe9", 9));
  Draw();  // the fake terminal fails on any raw control byte
  ExpectTerminalShows(terminal_, screen_);
  // The bell byte \x07 was printed second, so column 2 is where its replacement shows.
  EXPECT_EQ(terminal_.At(4, 2).character, '?');
}

TEST_F(AnsiRendererTest, LeavingResetsColoursShowsCursorBelowTheScreen) {
  screen_.SetColours(kBrightWhite, kBlue);
  screen_.SetCursorVisible(false);
  screen_.Clear();
  Draw();
  terminal_.Apply(AnsiRenderer::LeaveText());
  EXPECT_EQ(terminal_.foreground(), FakeTerminal::kDefault);
  EXPECT_EQ(terminal_.background(), FakeTerminal::kDefault);
  EXPECT_TRUE(terminal_.cursor_visible());
  // One row below the picture, so that later output does not write over it.
  EXPECT_EQ(terminal_.row(), kScreenRows + 1);
  EXPECT_EQ(terminal_.column(), 1);
  // The picture stays.
  EXPECT_EQ(terminal_.At(kScreenRows, 1).background, 44);
}

}  // namespace
}  // namespace sv
