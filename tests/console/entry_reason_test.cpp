/*
 * Checks the wording of range messages, the matching range test, and how a reason is placed on and
 * removed from the text screen. The range cases are plain calls that compare a string or a truth
 * value. The screen cases write through a test machine and read back its non-empty rows as
 * "row:text", so leading blanks in an expected row stand for the starting column. The last case
 * works on a bare screen with an observer attached.
 */
#include "console/entry_reason.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "machines/test_machine.h"

namespace sv {
namespace {

using Rows = std::vector<std::string>;

TEST(RangeReason, NamesTheEntryTheValueAndBothEnds) {
  EXPECT_EQ(RangeReason("apex", 0, RangeEnd{0, false}, RangeEnd{180, true}), "apex 0: must be above 0 and at most 180");
  EXPECT_EQ(RangeReason("dielectric constant", .99L, RangeEnd{1, true}, RangeEnd{99, true}),
            "dielectric constant .99: must be at least 1 and at most 99");
  EXPECT_EQ(RangeReason("stop", 9999, RangeEnd{0, false}, RangeEnd{9999, false}), "stop 9999: must be above 0 and below 9999");
  EXPECT_EQ(RangeReason("diameter", -0.2L, RangeEnd{0, false}, std::nullopt), "diameter -.2: must be above 0");
  EXPECT_EQ(RangeReason("x", 1e20L, std::nullopt, RangeEnd{5, true}), "x 1E+20: must be at most 5");
}

TEST(WithinRange, HonoursEachEndsInclusion) {
  // An end carries its value and whether that value itself is allowed; std::nullopt leaves that
  // side open.
  const RangeEnd above0{0, false}, at_most180{180, true};
  EXPECT_FALSE(WithinRange(0, above0, at_most180));
  EXPECT_TRUE(WithinRange(1e-30L, above0, at_most180));
  EXPECT_TRUE(WithinRange(180, above0, at_most180));
  EXPECT_FALSE(WithinRange(180.000001L, above0, at_most180));
  EXPECT_TRUE(WithinRange(0, RangeEnd{0, true}, std::nullopt));
  EXPECT_FALSE(WithinRange(5, std::nullopt, RangeEnd{5, false}));
}

TEST(EntryReason, StandsOnItsRowWrappedAndTheCursorStaysWhereItWas) {
  TestMachine test;
  TextScreen& screen = test.screen();
  screen.Locate(3, 7);
  // From column 3 only 78 cells remain for these 91 characters, so the text breaks at its blank
  // and the second line starts in column 3 too.
  ShowEntryReason(test.machine(), std::string(60, 'a') + " " + std::string(30, 'b'), kReasonRow, 3);
  EXPECT_EQ(test.NonEmptyRows(), (Rows{"20:  " + std::string(60, 'a'), "21:  " + std::string(30, 'b')}));
  EXPECT_EQ(screen.cursor_row(), 3);
  EXPECT_EQ(screen.cursor_column(), 7);
  // A shorter one replaces it whole.
  ShowEntryReason(test.machine(), "apex 0: must be above 0 and at most 180");
  // The earlier reason also filled row 21, so this fails if only the first row is blanked before
  // the new text is written.
  EXPECT_EQ(test.NonEmptyRows(), Rows{"20:apex 0: must be above 0 and at most 180"});
  ClearEntryReason(test.machine());
  EXPECT_TRUE(test.NonEmptyRows().empty());
  EXPECT_EQ(screen.cursor_row(), 3);
}

// A reason uses the row to its last column: one that ends on column 80
// stays one line, one a character longer wraps its last word.
TEST(EntryReason, FillsTheRowToColumn80) {
  struct Case {
    int column;
    std::string reason;
    Rows rows;
  };
  const std::string words = std::string(39, 'a') + " " + std::string(40, 'b');  // 80 characters
  // Column 11 leaves 70 cells: 30 + 1 + 39 characters just fit, while 30 + 1 + 40 make 71 and send
  // the last word to row 21, indented by the same ten blanks.
  const Case cases[] = {
      {1, words, {"20:" + words}},
      {1, words + "c", {"20:" + std::string(39, 'a'), "21:" + std::string(40, 'b') + "c"}},
      {11, std::string(30, 'a') + " " + std::string(39, 'b'),
       {"20:" + std::string(10, ' ') + std::string(30, 'a') + " " + std::string(39, 'b')}},
      {11, std::string(30, 'a') + " " + std::string(40, 'b'),
       {"20:" + std::string(10, ' ') + std::string(30, 'a'), "21:" + std::string(10, ' ') + std::string(40, 'b')}},
  };
  for (const Case& c : cases) {
    TestMachine test;
    ShowEntryReason(test.machine(), c.reason, kReasonRow, c.column);
    EXPECT_EQ(test.NonEmptyRows(), c.rows) << c.reason.size() << " characters from column " << c.column;
  }
}

// A reason near the bottom keeps to the scrolling rows: row 24 is used,
// row 25 never.
TEST(EntryReason, ReachesRow24AndNeverTheLastRow) {
  TestMachine test;
  test.screen().Locate(25, 1);
  test.screen().Print("status");
  // The three words need a row each, but only rows 23 and 24 are available, so the 20 c's are
  // dropped and the status line stays.
  ShowEntryReason(test.machine(), std::string(70, 'a') + " " + std::string(70, 'b') + " " + std::string(20, 'c'), 23);
  EXPECT_EQ(test.NonEmptyRows(), (Rows{"23:" + std::string(70, 'a'), "24:" + std::string(70, 'b'), "25:status"}));
  ClearEntryReason(test.machine(), 23);
  EXPECT_EQ(test.NonEmptyRows(), Rows{"25:status"});
}

// Blanking a row is no printing: the observer (a transcript) is not told.
TEST(TextScreenBlankRow, BlanksInTheCurrentColoursWithoutReportingTheRow) {
  struct Recorder : ScreenObserver {
    std::vector<int> rows;
    void RowLeft(const TextScreen&, int row) override { rows.push_back(row); }
  } recorder;
  TextScreen screen;
  screen.SetObserver(&recorder);
  screen.SetColours(kBrightWhite, kBlue);
  screen.Locate(20, 1);
  screen.Print("reason");
  screen.Locate(5, 1);
  // Moving the cursor off the printed row is what reports it, so row 20 is already recorded once
  // before the blanking.
  ASSERT_EQ(recorder.rows, std::vector<int>{20});
  screen.BlankRow(20);
  EXPECT_EQ(screen.RowTextTrimmed(20), "");
  EXPECT_EQ(screen.At(20, 1).background, kBlue);
  // Leaving another row gives a wrongly pending report of row 20 the chance to appear; row 5 had
  // nothing printed on it and adds no entry.
  screen.Locate(6, 1);
  EXPECT_EQ(recorder.rows, std::vector<int>{20});
  EXPECT_EQ(screen.cursor_row(), 6);
}

}  // namespace
}  // namespace sv
