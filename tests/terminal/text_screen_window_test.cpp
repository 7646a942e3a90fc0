// Which rows of the 80 x 25 screen a smaller terminal shows.
#include "terminal/text_screen_window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sv {
namespace {

// One row of the table that drives the suite: the screen is set up from the text rows and cursor,
// and first_row is the answer the window choice must give for a terminal of that height.
struct WindowCase {
  const char* name;
  std::vector<int> text_rows;  // rows that hold text
  int cursor_row;
  // A hidden cursor has no pull on the window: with rows 1 and 12 written and the cursor on row
  // 25, 24 rows start at 2 if it shows and at 1 if not.
  bool cursor_visible;
  int terminal_rows;
  // Counted from 1, so 20 rows starting at 6 show rows 6 to 25.
  int first_row;  // expected
};

class TextWindows : public testing::TestWithParam<WindowCase> {};

TEST_P(TextWindows, ShowRowsThatLoseNothing) {
  const WindowCase& c = GetParam();
  TextScreen screen;
  for (int row : c.text_rows) {
    screen.Locate(row, 40);
    screen.Print("x");
  }
  // Comes after the loop because its Locate calls move the same cursor.
  screen.Locate(c.cursor_row, 1);
  screen.SetCursorVisible(c.cursor_visible);
  const TextWindow window = ChooseTextWindow(screen, 80, c.terminal_rows);
  EXPECT_EQ(window.first_row, c.first_row);
  // A terminal of 50 rows still gets a window of 25.
  EXPECT_EQ(window.rows, std::min(c.terminal_rows, kScreenRows));
  EXPECT_EQ(window.columns, kScreenColumns);
}

// When text can't all fit, a visible cursor decides: in TwentyRowsCursorBelowText the window is
// rows 4 to 23, ending on the cursor and losing written rows 1 and 25. The names become test
// names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextWindows,
    testing::Values(
        // 24 rows.
        WindowCase{"Row25Blank", {1, 12, 24}, 24, true, 24, 1},
        WindowCase{"Row1BlankRow25Written", {9, 25}, 16, true, 24, 2},  // a title screen
        WindowCase{"BothWrittenCursorOnRow25", {1, 25}, 25, true, 24, 2},
        WindowCase{"BothWrittenCursorAbove", {1, 25}, 10, true, 24, 1},
        WindowCase{"Row25BlankButTheCursorIsThere", {1, 12}, 25, true, 24, 2},
        WindowCase{"Row25BlankHiddenCursorThere", {1, 12}, 25, false, 24, 1},
        WindowCase{"Row1BlankButTheCursorIsThere", {12, 25}, 1, true, 24, 1},
        // The cursor on the last row of the window, the first row of the
        // bottom window: inside it.
        WindowCase{"BothBlankCursorOnRow24", {12}, 24, true, 24, 1},
        WindowCase{"Row1BlankRow25WrittenCursorOnRow2", {12, 25}, 2, true, 24, 2},
        WindowCase{"EmptyScreen", {}, 1, true, 24, 1},
        // Smaller terminals (the end of a program): the same rules.
        WindowCase{"TwentyRowsTextAtTheTop", {1, 11}, 12, true, 20, 1},
        WindowCase{"TwentyRowsTextAtTheBottom", {9, 25}, 16, false, 20, 6},
        WindowCase{"TwentyRowsCursorBelowText", {1, 22, 25}, 23, true, 20, 4},
        // Tall enough: everything.
        WindowCase{"TwentyFiveRows", {1, 25}, 25, true, 25, 1},
        WindowCase{"Fifty", {1, 25}, 25, true, 50, 1}),
    [](const testing::TestParamInfo<WindowCase>& info) { return std::string(info.param.name); });

TEST(TextWindow, ColumnsAreCutToTheTerminal) {
  TextScreen screen;
  EXPECT_EQ(ChooseTextWindow(screen, 60, 20).columns, 60);
  EXPECT_EQ(ChooseTextWindow(screen, 200, 60).columns, kScreenColumns);
}

TEST(TextWindow, BlankRowsAreBlanksInAnyColour) {
  TextScreen screen;
  screen.SetColours(kBlack, kLightGray);
  screen.Clear();
  EXPECT_TRUE(RowBlank(screen, 1));
  screen.Locate(1, 80);
  screen.Print(".");
  EXPECT_FALSE(RowBlank(screen, 1));
  // The third argument is the last column looked at, so the dot in column 80 doesn't count.
  EXPECT_TRUE(RowBlank(screen, 1, 79)) << "a character beyond the columns shown";
}

}  // namespace
}  // namespace sv
