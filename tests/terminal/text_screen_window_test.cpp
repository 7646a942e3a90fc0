// Which rows of the 80 x 25 screen a smaller terminal shows.
#include "terminal/text_screen_window.h"

#include <gtest/gtest.h>

#include <algorithm>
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

// 23 rows (tmux's pane in a terminal of 24): the window chosen for 24, less
// one blank row that is not the visible cursor's, so that every written row
// stays on the terminal; with none, 23 consecutive rows by the rules for 24.
struct Window23Case {
  const char* name;
  std::vector<int> text_rows;
  int cursor_row;
  bool cursor_visible;
  int first_row;    // expected
  int skipped_row;  // expected
  bool all_shown;   // every written row on the terminal
};

class TextWindows23 : public testing::TestWithParam<Window23Case> {};

TEST_P(TextWindows23, LeaveOutOneBlankRowOfTheWindowFor24) {
  const Window23Case& c = GetParam();
  TextScreen screen;
  for (int row : c.text_rows) {
    screen.Locate(row, 40);
    screen.Print("x");
  }
  screen.Locate(c.cursor_row, 1);
  screen.SetCursorVisible(c.cursor_visible);
  const TextWindow window = ChooseTextWindow(screen, 80, 23);
  EXPECT_EQ(window.first_row, c.first_row);
  EXPECT_EQ(window.skipped_row, c.skipped_row);
  EXPECT_EQ(window.rows, 23);
  std::vector<int> shown;
  for (int row = 1; row <= 23; ++row) {
    shown.push_back(window.ScreenRow(row));
    EXPECT_EQ(window.TerminalRow(window.ScreenRow(row)), row);
    if (row > 1) {
      EXPECT_GT(shown[row - 1], shown[row - 2]) << "the rows keep their order";
    }
  }
  EXPECT_GE(shown.front(), 1);
  EXPECT_LE(shown.back(), kScreenRows);
  bool all_shown = true;
  for (int row : c.text_rows) all_shown = all_shown && std::count(shown.begin(), shown.end(), row) == 1;
  EXPECT_EQ(all_shown, c.all_shown);
  if (c.cursor_visible) {
    EXPECT_EQ(window.ScreenRow(window.TerminalRow(c.cursor_row)), c.cursor_row) << "the cursor's row is shown";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextWindows23,
    testing::Values(
        // veemodel's title: rows 2-25 as at 24, less the last of the blank
        // rows 16-24 (the longest run).
        Window23Case{"TitleScreen", {9, 11, 15, 25}, 16, false, 2, 24, true},
        // Rows 1-24 as at 24, less row 23: the cursor keeps row 24.
        Window23Case{"CursorOnABlankRow24", {1, 12}, 24, true, 1, 23, true},
        // The longest run inside the window; of two as long, the lower.
        Window23Case{"BlankRunsInside", {1, 5, 9, 20, 24}, 24, true, 1, 19, true},
        Window23Case{"TwoRunsAsLong", {1, 12, 23, 24}, 24, true, 1, 22, true},
        // A run that starts the window: its first row goes, the window
        // starts below it.
        Window23Case{"RunStartsTheWindow", {13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25}, 25, true, 3, 0,
                     true},
        // A run that ends it: the window of 23 from the same row.
        Window23Case{"OnlyTheLastRowBlank",
                     {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23}, 23, false,
                     1, 0, true},
        // No blank row but the cursor's: 23 rows ending at the cursor.
        Window23Case{"OnlyTheCursorsRowBlank",
                     {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25}, 12,
                     true, 1, 0, false},
        Window23Case{"EveryRowWritten",
                     {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25}, 25,
                     true, 3, 0, false}),
    [](const testing::TestParamInfo<Window23Case>& info) { return std::string(info.param.name); });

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
