/*
 * Drives an 80 x 25 text screen through its cursor, then reads back cells, row texts, the cursor
 * and the change count. The fixture attaches a recorder before the first call, so its list covers
 * every row the screen reports during a test, in order. Printing makes a row pending, and a line
 * end, a wrap, a move to another row, a flush or a clear reports it once. The error test works on
 * screens of its own and expects exceptions instead.
 */
#include "console/text_screen.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/fatal_error.h"

namespace sv {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Records every RowLeft as "row:text of the row at that moment".
class RowRecorder : public ScreenObserver {
 public:
  void RowLeft(const TextScreen& screen, int row) override {
    // The text has to be taken inside the call: the screen is live, and a scroll or clear right
    // after it changes what the row holds.
    rows_left.push_back(std::to_string(row) + ":" + screen.RowTextTrimmed(row));
  }
  std::vector<std::string> rows_left;
};

class TextScreenTest : public testing::Test {
 protected:
  void SetUp() override { screen.SetObserver(&recorder); }

  TextScreen screen;
  RowRecorder recorder;
};

TEST_F(TextScreenTest, ClearFillsWithBackgroundAndHomesCursor) {
  screen.Locate(10, 20);
  screen.Print("text");
  screen.SetColours(kBrightWhite, kBlue);
  screen.Clear();
  EXPECT_EQ(screen.cursor_row(), 1);
  EXPECT_EQ(screen.cursor_column(), 1);
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      // ASSERT stops at the first wrong cell, so a broken clear gives one message instead of up to
      // 2000.
      ASSERT_EQ(screen.At(row, column), (Cell{' ', kBrightWhite, kBlue})) << row << "," << column;
    }
  }
}

TEST_F(TextScreenTest, PrintUsesCurrentColoursAndMovesCursor) {
  screen.SetColours(kYellow, kRed);
  screen.Locate(5, 3);
  screen.Print("ab");
  EXPECT_EQ(screen.At(5, 3), (Cell{'a', kYellow, kRed}));
  EXPECT_EQ(screen.At(5, 4), (Cell{'b', kYellow, kRed}));
  // The cursor now stands on this cell, but only printing colours a cell, so it keeps its default
  // value.
  EXPECT_EQ(screen.At(5, 5), Cell{});
  EXPECT_EQ(screen.cursor_column(), 5);
}

TEST_F(TextScreenTest, PrintWrapsPastColumn80) {
  screen.Locate(2, 79);
  screen.Print("ab");
  // Column 80 written: the cursor waits past it, still on the row.
  EXPECT_EQ(screen.cursor_row(), 2);
  EXPECT_EQ(screen.cursor_column(), 81);
  screen.Print("c");
  // RowText counts from 0, so index 78 is column 79.
  EXPECT_EQ(screen.RowText(2).substr(78), "ab");
  EXPECT_EQ(screen.RowTextTrimmed(3), "c");
  EXPECT_EQ(screen.cursor_row(), 3);
  EXPECT_EQ(screen.cursor_column(), 2);
}

TEST_F(TextScreenTest, FullRowThenLineEndIsOneLineEnd) {
  // The 80th character leaves the cursor at column 81 of row 1, so the line end still belongs to
  // row 1. A wrap done at once would end on row 3 and report a blank row 2 as well.
  screen.PrintLine(std::string(80, 'x'));
  EXPECT_EQ(screen.cursor_row(), 2);
  EXPECT_EQ(screen.cursor_column(), 1);
  EXPECT_THAT(recorder.rows_left, ElementsAre("1:" + std::string(80, 'x')));
}

// Rows 1-25 hold "row N".
void FillRows(TextScreen& screen) {
  for (int row = 1; row <= kScreenRows; ++row) {
    // Each row is reached with Locate because a line end on row 24 would scroll the rows already
    // filled.
    screen.Locate(row, 1);
    screen.Print("row " + std::to_string(row));
  }
}

TEST_F(TextScreenTest, LineEndOnRow24ScrollsRows1To24AndLeavesRow25) {
  FillRows(screen);
  // Changed after filling, so the checks on row 24 can tell the current colours from those of the
  // rows that moved up.
  screen.SetColours(kBrightWhite, kBlue);
  screen.Locate(24, 7);
  screen.NewLine();
  EXPECT_EQ(screen.RowTextTrimmed(1), "row 2");
  EXPECT_EQ(screen.RowTextTrimmed(23), "row 24");
  EXPECT_EQ(screen.RowTextTrimmed(24), "");
  EXPECT_EQ(screen.At(24, 1), (Cell{' ', kBrightWhite, kBlue}));
  EXPECT_EQ(screen.At(24, 80), (Cell{' ', kBrightWhite, kBlue}));
  EXPECT_EQ(screen.RowTextTrimmed(25), "row 25");
  EXPECT_EQ(screen.cursor_row(), 24);
  EXPECT_EQ(screen.cursor_column(), 1);
}

TEST_F(TextScreenTest, WrapOnRow24ScrollsToo) {
  FillRows(screen);
  screen.Locate(24, 80);
  screen.Print("yz");
  // "row 24" takes columns 1-6, the blanks 7-79 and "y" column 80. "z" finds no room, so the
  // screen scrolls first and "z" starts the new row 24.
  EXPECT_EQ(screen.RowTextTrimmed(23), "row 24" + std::string(73, ' ') + "y");
  EXPECT_EQ(screen.RowTextTrimmed(24), "z");
  EXPECT_EQ(screen.RowTextTrimmed(22), "row 23");
  EXPECT_EQ(screen.RowTextTrimmed(25), "row 25");
}

TEST_F(TextScreenTest, LineEndsBelowRow24DoNotScroll) {
  FillRows(screen);
  screen.Locate(10, 1);
  screen.NewLine();
  EXPECT_EQ(screen.cursor_row(), 11);
  EXPECT_EQ(screen.RowTextTrimmed(1), "row 1");
}

TEST_F(TextScreenTest, ObserverHearsOfEveryRowLeftAfterPrinting) {
  screen.Print("first");
  screen.NewLine();              // line end
  screen.Print("second");
  screen.Locate(2, 30);          // same row: not left
  screen.Print("!");
  screen.Locate(5, 1);           // another row
  screen.Locate(6, 1);           // nothing printed on row 5
  screen.Locate(8, 78);
  screen.Print("wrap");          // "wra" fills row 8, "p" wraps to row 9
  screen.FlushPendingRow();
  screen.FlushPendingRow();      // nothing pending any more
  screen.Print("x");
  screen.Clear();
  // "second" ends at column 6 and "!" stands at 30, hence 23 blanks. Row 5 is missing because
  // nothing was printed there. The flush reports "p" but leaves the cursor on row 9, so "x" makes
  // the row pending again and Clear reports all of it, "px", before erasing.
  EXPECT_THAT(recorder.rows_left,
              ElementsAre("1:first", "2:second" + std::string(23, ' ') + "!",
                          "8:" + std::string(77, ' ') + "wra", "9:p", "9:px"));
}

TEST_F(TextScreenTest, ObserverSeesRow24BeforeItScrolls) {
  screen.Locate(24, 1);
  screen.Print("bottom");
  screen.NewLine();
  // The report carries the number the row had before the scroll, although its text is on row 23
  // afterwards.
  EXPECT_THAT(recorder.rows_left, ElementsAre("24:bottom"));
  EXPECT_EQ(screen.RowTextTrimmed(23), "bottom");
}

TEST_F(TextScreenTest, EmptyLineEndIsReportedAsBlankRow) {
  // A line end counts as output even without a character, so row 1 is reported. Row 2, where the
  // cursor lands, got nothing and stays out of the list.
  screen.NewLine();
  screen.Locate(3, 1);
  EXPECT_THAT(recorder.rows_left, ElementsAre("1:"));
}

TEST_F(TextScreenTest, ClearWithNothingPrintedReportsNothing) {
  screen.Clear();
  screen.Locate(4, 4);
  EXPECT_THAT(recorder.rows_left, IsEmpty());
}

TEST_F(TextScreenTest, EveryChangeRaisesChangeCount) {
  uint64_t before = screen.change_count();
  screen.Print("a");
  EXPECT_GT(screen.change_count(), before);
  // Read again before each step, so that every change must raise the count by itself.
  before = screen.change_count();
  screen.Clear();
  EXPECT_GT(screen.change_count(), before);
  before = screen.change_count();
  screen.SetCursorVisible(false);
  EXPECT_GT(screen.change_count(), before);
  EXPECT_FALSE(screen.cursor_visible());
}

TEST(TextScreenErrors, LocateOutsideScreenAndBadColoursAreIllegalFunctionCall) {
  struct BadCall {
    int row, column;
  };
  // Each call is one step outside a limit. Column 81 is refused here although the cursor may wait
  // there after a full row.
  for (BadCall call : {BadCall{0, 1}, BadCall{26, 1}, BadCall{1, 0}, BadCall{1, 81}}) {
    TextScreen screen;
    try {
      screen.Locate(call.row, call.column);
      ADD_FAILURE() << "no error for " << call.row << "," << call.column;
    } catch (const FatalError& error) {
      EXPECT_EQ(error.error_number(), kIllegalFunctionCall);
    }
  }
  TextScreen screen;
  screen.Locate(25, 80);  // the corner itself is on the screen
  try {
    screen.SetColours(16, 1);
    ADD_FAILURE() << "no error for colour 16";
  } catch (const FatalError& error) {
    EXPECT_EQ(error.error_number(), kIllegalFunctionCall);
  }
}

}  // namespace
}  // namespace sv
