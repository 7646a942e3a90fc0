// Selecting screen modes: the table's sizes and colours, the cleared screen,
// the text mode, rejected numbers, and the start mode given back at the end.
#include "graphics/screen_modes.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "console/fatal_error.h"
#include "graphics/painter.h"
#include "machines/test_machine.h"
#include "support/fatal_of.h"
#include "support/pixel_art.h"

namespace sv {
namespace {

using testing_support::FatalOf;
using testing_support::InkedPixels;

TEST(SelectScreenMode, EachListedModeGivesItsSizeColoursAndAClearedScreen) {
  struct ModeCase {
    int mode, width, height, colour_count;
  };
  const ModeCase cases[] = {
      {1, 320, 200, 4},   {2, 640, 200, 2},   {7, 320, 200, 16},  {8, 640, 200, 16},
      {9, 640, 350, 16},  {10, 640, 350, 2},  {11, 640, 480, 2},  {12, 640, 480, 16},
  };
  for (const ModeCase& c : cases) {
    Framebuffer screen;
    // Each case starts from a used screen, with a line across mode 12 and a changed background, so
    // the clean state checked below must come from the second switch and not from a new
    // framebuffer.
    SelectScreenMode(screen, 12);
    Painter(screen).Line(0, 0, 639, 479);
    screen.SetBackground(4);
    SelectScreenMode(screen, c.mode);
    EXPECT_EQ(screen.mode(), c.mode);
    EXPECT_TRUE(screen.graphics_on());
    EXPECT_EQ(screen.width(), c.width) << c.mode;
    EXPECT_EQ(screen.height(), c.height) << c.mode;
    EXPECT_EQ(screen.colour_count(), c.colour_count) << c.mode;
    // Drawing starts in the highest colour number: 15, 3 or 1 for 16, 4 or 2 colours.
    EXPECT_EQ(screen.foreground(), c.colour_count - 1) << c.mode;
    EXPECT_EQ(screen.background(), 0) << c.mode;
    EXPECT_TRUE(InkedPixels(screen).empty()) << c.mode;
    ASSERT_NE(FindGraphicsMode(c.mode), nullptr);
  }
  // With each case found above, equal counts mean that the table lists no further mode.
  EXPECT_EQ(GraphicsModes().size(), std::size(cases));
}

TEST(SelectScreenMode, UnlistedNumbersAreAnIllegalFunctionCallAndChangeNothing) {
  // Gaps between the listed modes, the number just past the last one, a negative number and the
  // 16-bit extremes.
  for (int mode : {3, 4, 5, 6, 13, -1, -32768, 99, 32767}) {
    Framebuffer screen;
    SelectScreenMode(screen, 9);
    // This one pixel shows later that the rejected call neither cleared nor resized the screen.
    Painter(screen).Point(5, 5);
    std::optional<FatalError> error = FatalOf([&] { SelectScreenMode(screen, mode); });
    ASSERT_TRUE(error) << mode;
    EXPECT_EQ(error->error_number(), kIllegalFunctionCall) << mode;
    EXPECT_NE(error->what_failed().find(std::to_string(mode)), std::string::npos);
    EXPECT_EQ(screen.mode(), 9);
    EXPECT_EQ(InkedPixels(screen).size(), 1u);
    EXPECT_EQ(FindGraphicsMode(mode), nullptr);
  }
  // Mode 0 can be selected, as the next test does, but it is text and so has no entry among the
  // graphics modes.
  EXPECT_EQ(FindGraphicsMode(0), nullptr);
}

TEST(SelectScreenMode, TextModeDropsThePixelsAndClearsTheTextScreen) {
  TestMachine test;
  Machine& machine = test.machine();
  // A background other than the default shows at the end that clearing fills the cells with the
  // current colour.
  machine.screen.SetColours(15, 1);
  machine.screen.PrintLine("before the chart");
  SelectScreenMode(machine, 9);
  EXPECT_EQ(test.ScreenRows()[0], "before the chart");  // the text screen waits behind the chart
  SelectScreenMode(machine, 0);
  EXPECT_FALSE(test.graphics().graphics_on());
  EXPECT_EQ(test.graphics().width(), 0);
  EXPECT_TRUE(test.graphics().pixels().empty());
  EXPECT_TRUE(test.NonEmptyRows().empty());
  EXPECT_EQ(machine.screen.cursor_row(), 1);
  EXPECT_EQ(machine.screen.At(1, 1).background, 1);
}

TEST(StartModeKeeper, GivesBackTheStartModeAtTheEndAndAfterAFatalError) {
  TestMachine test;
  std::optional<FatalError> error = test.Run([](Machine& machine) {
    // The keeper must be made before the first mode switch, because it takes the mode it finds as
    // the one to restore. Here Fail leaves the scope by an exception, so the restoring has to
    // happen during unwinding.
    StartModeKeeper keeper(machine);
    SelectScreenMode(machine, 12);
    Painter(machine.graphics).Line(0, 0, 10, 10);
    Fail(kInputPastEnd, "input past end");
  });
  ASSERT_TRUE(error);
  EXPECT_EQ(test.graphics().mode(), 0);

  // A program started while a graphics mode is on ends in it, cleared.
  TestMachine started_in_graphics;
  SelectScreenMode(started_in_graphics.machine(), 1);
  started_in_graphics.Run([](Machine& machine) {
    StartModeKeeper keeper(machine);
    EXPECT_EQ(keeper.start_mode(), 1);
    SelectScreenMode(machine, 0);
  });
  EXPECT_EQ(started_in_graphics.graphics().mode(), 1);
  EXPECT_EQ(started_in_graphics.graphics().width(), 320);

  // Ending in the start mode leaves the screen as it is.
  TestMachine unchanged;
  // Selecting mode 0 clears the text screen, as tested above, so a keeper that switched even when
  // the mode had not changed would wipe out the program's last message.
  unchanged.Run([](Machine& machine) {
    StartModeKeeper keeper(machine);
    machine.screen.PrintLine("Error 53");
  });
  EXPECT_EQ(unchanged.ScreenRows()[0], "Error 53");
}

}  // namespace
}  // namespace sv
