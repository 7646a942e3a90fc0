// Writing an XY data file, and reading back what was written.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "console/fatal_error.h"
#include "console/number_text.h"
#include "machines/test_machine.h"
#include "xyplot/xy_file.h"
#include "xyplot/xy_file_write.h"

namespace sv {
namespace {

// Composes XY files from a settings line, five text lines and data lines, and checks the exact
// text, the refusal of lines that would not read back, and the round trip through the reader.
// XyFileText builds and checks the text; WriteXyFile stores that same text, replacing an earlier
// file. The round trip then runs the scan and the load in that order on the stored file.
const XyTextLines kText{"Title one", "Title two", "X caption", "Y caption", "X      Y1"};

TEST(XyFileWrite, EveryLineEndsWithCrLfAndNothingFollows) {
  EXPECT_EQ(XyFileText(kDesignChartSettingsLine, kText, {" 1.00  2.0", " 2.00  3.5"}),
            ".65,.7,8,5,1,1,2,1,3,1,1,1,1,ON\r\nTitle one\r\nTitle two\r\nX caption\r\nY caption\r\n"
            "X      Y1\r\n 1.00  2.0\r\n 2.00  3.5\r\n");
  // Empty text lines are still written, since the reader takes the texts by position: one line end
  // for the settings and five for the texts.
  EXPECT_EQ(XyFileText("s", XyTextLines{}, {}), "s\r\n\r\n\r\n\r\n\r\n\r\n");
}

TEST(XyFileWrite, LinesThatWouldNotReadBackAreRefused) {
  struct Case {
    std::string name;
    std::string settings;
    XyTextLines text;
    std::vector<std::string> data;
  };
  const std::string settings(kPatternSettingsLine);
  // A comma would split a text line into two fields, an extra line end would shift what follows,
  // and a Ctrl-Z would end the data early.
  const Case cases[] = {
      {"comma in a title", settings, {"Gain, dBi", "b", "c", "d", "e"}, {}},
      {"comma in the column heading", settings, {"a", "b", "c", "d", "X,Y"}, {}},
      {"line end in a caption", settings, {"a", "b", "c\r\n", "d", "e"}, {}},
      {"text line over 255 characters", settings, {"a", std::string(256, 'x'), "c", "d", "e"}, {}},
      {"LF in the settings line", settings + "\n", kText, {}},
      {"line end in a data line", settings, kText, {"1 2", "3 4\r\n5 6"}},
      {"Ctrl-Z in a data line", settings, kText, {"1 2\x1a"}},
  };
  for (const Case& c : cases) {
    try {
      XyFileText(c.settings, c.text, c.data);
      // Reached just when nothing was thrown; it records the failure and lets the remaining cases
      // run.
      ADD_FAILURE() << c.name << ": accepted";
    } catch (const FatalError& error) {
      EXPECT_EQ(error.error_number(), kIllegalFunctionCall) << c.name;
    }
  }
  // Commas are fine in the data lines and the settings line; 255 characters in a text line too.
  EXPECT_NO_THROW(XyFileText(settings, {std::string(255, 'x'), "b", "c", "d", "e"}, {"1,2"}));
}

TEST(XyFileWrite, AWrittenFileReadsBackIncludingValuesTooWideForTheirMask) {
  TestMachine test;
  // The first field is six wide and two blanks follow, so the second starts at index 8. It has
  // seven places, one too few for 1234.500, and so the % stands at index 8.
  const std::string mask = "####.#  ###.###  ###.###  ###.###";
  std::vector<std::string> lines;
  lines.push_back(FormatMasked(mask, {0.0L, -12.3456L, -9.8765L, -7.1234L}));
  lines.push_back(FormatMasked(mask, {90.0L, 1234.5L, -2.0L, 0.5L}));   // 1234.5 is too wide
  lines.push_back(FormatMasked(mask, {12345.0L, 3.0L, -1500.25L, 0.0L}));  // so are 12345 and -1500.25
  ASSERT_EQ(lines[1].find('%'), 8u) << lines[1];

  WriteXyFile(test.files(), "SV_ELPAT.DAT", kPatternSettingsLine, kText, lines);
  EXPECT_EQ(test.files().ReadWholeFile("SV_ELPAT.DAT"), XyFileText(kPatternSettingsLine, kText, lines));

  XyScan scan = ScanXyFile(test.machine(), "SV_ELPAT.DAT");
  EXPECT_EQ(scan.text.title1, kText.title1);
  EXPECT_EQ(scan.text.column_heading, kText.column_heading);
  XyDataSet data = LoadXyFile(test.machine(), "SV_ELPAT.DAT", scan);
  // Tells the two settings lines apart: the design chart line asks for 2 decimals here.
  EXPECT_EQ(data.settings.x_label_decimals, 0);
  EXPECT_EQ(data.point_count, 3);
  EXPECT_EQ(data.x, (std::vector<double>{0, 90, 12345}));
  // The mask rounds to three decimals, so -12.3456 comes back as -12.346, while the values marked
  // with % keep their full size.
  EXPECT_EQ(data.y[0], (std::vector<double>{-12.346, 1234.5, 3}));
  EXPECT_EQ(data.y[1], (std::vector<double>{-9.877, -2, -1500.25}));
  EXPECT_EQ(data.y[2], (std::vector<double>{-7.123, 0.5, 0}));
  // Both extremes are values that overflowed their mask, so the range depends on reading past the
  // mark.
  EXPECT_EQ(data.y_max, 1234.5 * static_cast<double>(1.1f));
  EXPECT_EQ(data.y_min, -1500.25 * static_cast<double>(1.1f));
}

TEST(XyFileWrite, ReplacingAFileLeavesOnlyTheNewText) {
  TestMachine test;
  WriteXyFile(test.files(), "GRAFIX7.DAT", kDesignChartSettingsLine, kText, {"1 2", "3 4", "5 6"});
  // Shorter than the first text; writing over it in place would leave old data lines at the end.
  WriteXyFile(test.files(), "GRAFIX7.DAT", kDesignChartSettingsLine, kText, {"7 8"});
  EXPECT_EQ(test.files().ReadWholeFile("GRAFIX7.DAT"), XyFileText(kDesignChartSettingsLine, kText, {"7 8"}));
}

}  // namespace
}  // namespace sv
