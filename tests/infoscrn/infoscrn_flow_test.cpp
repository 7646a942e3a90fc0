// The information page: where its lines stand, the hidden cursor, and the
// wait of 273 ticks that keys do not end.
#include "programs/infoscrn/infoscrn_flow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "machines/test_machine.h"

namespace sv {
namespace {

TEST(InfoscrnPage, TwentyOneLinesFromRow4WithTheCursorHidden) {
  TestMachine test;
  ASSERT_FALSE(test.Run(RunInfoscrn).has_value());
  std::vector<std::string> rows = test.ScreenRows();
  for (int row = 1; row <= 3; ++row) EXPECT_EQ(rows[row - 1], "") << "row " << row;
  for (size_t i = 0; i < kInfoPage.size(); ++i) EXPECT_EQ(rows[3 + i], kInfoPage[i]) << "row " << 4 + i;
  EXPECT_EQ(rows[24], "");
  EXPECT_FALSE(test.screen().cursor_visible());
  // The current colours, none set: the screen's defaults.
  EXPECT_EQ(test.screen().At(4, 6).foreground, kLightGray);
  EXPECT_EQ(test.screen().At(4, 6).background, kBlack);
}

TEST(InfoscrnPage, BlocksKeepTheirLayout) {
  // Paragraphs of 3, 4 and 5 lines indented by 5, an address block of 4
  // lines indented by 23, a closing line; empty lines between; none over 77.
  const std::string kinds = "PPP-PPPP-PPPPP-AAAA-P";
  ASSERT_EQ(kinds.size(), kInfoPage.size());
  for (size_t i = 0; i < kInfoPage.size(); ++i) {
    std::string_view line = kInfoPage[i];
    EXPECT_LE(line.size(), 77u) << line;
    if (kinds[i] == '-') {
      EXPECT_TRUE(line.empty()) << "line " << i + 1;
      continue;
    }
    const size_t indent = kinds[i] == 'A' ? 23 : 5;
    EXPECT_EQ(line.find_first_not_of(' '), indent) << line;
  }
}

TEST(InfoscrnWait, Lasts273TicksAndDropsTheKeysTypedMeanwhile) {
  TestMachine test;
  test.Type("xyz\n");
  const uint64_t start = test.ticks();
  ASSERT_FALSE(test.Run(RunInfoscrn).has_value());
  // 273 ticks of the 18.2 Hz clock: 14.99 s, the page's 15 seconds.
  const uint64_t waited = test.ticks() - start;
  EXPECT_EQ(waited, 273u);
  EXPECT_EQ(std::lround(static_cast<double>(waited) / kTicksPerSecond * 100), 1499) << waited << " ticks";
  // The keys did not end the wait, and none is left for what reads next.
  EXPECT_EQ(test.keys_left(), 0u);
  EXPECT_FALSE(test.started_program().has_value());
}

}  // namespace
}  // namespace sv
