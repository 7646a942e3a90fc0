// The two passes over an XY data file: settings and their clamps, text
// lines, data groups in their layouts, the widened Y range, the end of the
// data, and the files the reader rejects.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "console/fatal_error.h"
#include "machines/test_machine.h"
#include "xyplot/xy_file.h"
#include "files/files.h"

namespace sv {
namespace {

// Checks the two-pass XY reader on contents built as strings: a settings line, five text lines,
// then groups of one X and one Y per curve. The first pass yields the curve count, the texts, the
// group count and the ranges; its XyScan must then go to the second pass over the same content,
// which returns the settings and the values. Input the reader cannot use raises a FatalError,
// which the helpers turn into a value to compare. Some tests use a TestMachine instead, to cover
// stored files and the count shown on the screen.
constexpr char kSuiteSettings[] = ".65,.7,8,5,1,1,0,1,3,1,1,1,1,ON";
// No line here may hold a comma: the reader ends a text field at one, and the later fields would
// shift into the data.
constexpr char kTextLines[] =
    "Sloping Vee   F=  14.2 Mhz\r\n"
    "Er=13 S= 0.00500\r\n"
    "FRONT   Take-Off Angle (degrees)   BACK\r\n"
    "Power Gain (dBi)\r\n"
    "Eta(deg)   G1           G2           G3\r\n";

// A settings line with the given curve count, the suite's values otherwise.
std::string SettingsWithCurves(int curve_count) {
  // The count is the ninth field and goes in unchecked, so 0, 7 or -1 can be passed to provoke a
  // rejection.
  return ".65,.7,8,5,1,1,0,1," + std::to_string(curve_count) + ",1,1,1,1,ON";
}

// The data are appended as they stand, without a final line end, so a test decides exactly how its
// file ends.
std::string FileOf(const std::string& settings, const std::string& data) {
  return settings + "\r\n" + kTextLines + data;
}

void NoCount(int) {}

XyScan Scan(std::string_view content) { return ScanXyText(content, "T.DAT", NoCount); }

// Scans the same content first, so a fatal error out of this helper may come from either pass.
XyDataSet Load(std::string_view content) { return LoadXyText(content, "T.DAT", Scan(content), NoCount); }

// Catches FatalError alone; another kind of exception passes through and fails the test. The error
// is returned by value, so it can be examined after the handler has ended.
std::optional<FatalError> FatalOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const FatalError& error) {
    return error;
  }
  return std::nullopt;
}

// The error number of the fatal error, 0 when there is none.
int ErrorNumberOf(const std::function<void()>& action) {
  std::optional<FatalError> error = FatalOf(action);
  return error ? error->error_number() : 0;
}

TEST(XyFileRead, TheSuiteSettingsLineAndTextLines) {
  const std::string content = FileOf(kSuiteSettings, "0 -12.5 -9.5 -7\r\n10 1 2 3\r\n");
  XyScan scan = Scan(content);
  EXPECT_EQ(scan.curve_count, 3);
  // The line end is dropped but the runs of blanks inside the line stay.
  EXPECT_EQ(scan.text.title1, "Sloping Vee   F=  14.2 Mhz");
  EXPECT_EQ(scan.text.title2, "Er=13 S= 0.00500");
  EXPECT_EQ(scan.text.x_caption, "FRONT   Take-Off Angle (degrees)   BACK");
  EXPECT_EQ(scan.text.y_caption, "Power Gain (dBi)");
  EXPECT_EQ(scan.text.column_heading, "Eta(deg)   G1           G2           G3");

  XyPlotSettings settings = LoadXyText(content, "T.DAT", scan, NoCount).settings;
  // Exact equality needs the fraction in double precision: .65 held as a single would not equal
  // 0.65.
  EXPECT_EQ(settings.plot_height_fraction, 0.65);
  EXPECT_EQ(settings.plot_width_fraction, 0.7);
  EXPECT_EQ(settings.x_grid_lines, 8);
  EXPECT_EQ(settings.y_grid_lines, 5);
  EXPECT_EQ(settings.x_label_scale, 1);
  EXPECT_EQ(settings.y_label_scale, 1);
  EXPECT_EQ(settings.x_label_decimals, 0);
  EXPECT_EQ(settings.y_label_decimals, 1);
  EXPECT_EQ(settings.curve_count, 3);
  EXPECT_EQ(settings.title1_scale, 1);
  EXPECT_EQ(settings.title2_scale, 1);
  EXPECT_EQ(settings.x_caption_scale, 1);
  EXPECT_EQ(settings.y_caption_scale, 1);
  EXPECT_EQ(settings.wait_switch, "ON");
}

struct SettingsCase {
  std::string name;
  std::string settings_line;
  XyPlotSettings expected;
};

TEST(XyFileRead, SettingsAreRoundedAndClampedToWhatTheEngineDraws) {
  // The expected values follow the order of the settings line: height and width fractions, grid
  // lines, label scales, label decimals, curve count, four text scales, wait word. Height is held
  // to 0.2 to 0.9, width just to 0.9 at most, grid lines to 0 to 25, scales to 0.5 to 5, decimals
  // to 0 to 4. Whole-number settings round before use, so 2.5 grid lines become 2 and 3.5 become
  // 4, while a label scale of 2.5 stays 2.5.
  const SettingsCase cases[] = {
      {"below the bounds, and on is not ON", "0.1,0.1,-2,-2,0.1,0.4,-1,-1,1,0.2,0.49,-1,0,on",
       {0.2, 0.1, 0, 0, 0.5, 0.5, 0, 0, 1, 0.5, 0.5, 0.5, 0.5, "on"}},
      {"above the bounds", "0.95,2,30,26,9,5.01,6,6,2,7,5.5,100,6,ON",
       {0.9, 0.9, 25, 25, 5, 5, 4, 4, 2, 5, 5, 5, 5, "ON"}},
      {"on the bounds", "0.2,0.9,0,25,0.5,5,0,4,6,0.5,5,0.5,5,ON",
       {0.2, 0.9, 0, 25, 0.5, 5, 0, 4, 6, 0.5, 5, 0.5, 5, "ON"}},
      {"no lower bound for the width", "0.5,-3,1,1,1,1,1,1,1,1,1,1,1,x",
       {0.5, -3, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, "x"}},
      {"integers round halves to even", "0.5,0.5,2.5,3.5,1.5,2.5,1.5,2.5,2.5,1,1,1,1,ON",
       {0.5, 0.5, 2, 4, 1.5, 2.5, 2, 2, 2, 1, 1, 1, 1, "ON"}},
      {"blank-separated with a quoted word", " .3  .4  1  2  1  1  1  1  1  1  1  1  1  \"ON\"",
       {0.3, 0.4, 1, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, "ON"}},
  };
  for (const SettingsCase& c : cases) {
    std::string data = "1";
    // The group needs as many Y values as the rounded curve count, two for 2.5; with fewer the
    // reader would run past the end of the input.
    for (int k = 0; k < c.expected.curve_count; ++k) data += " 5";
    data += "\r\n";
    const XyPlotSettings got = Load(FileOf(c.settings_line, data)).settings;
    const XyPlotSettings& want = c.expected;
    SCOPED_TRACE(c.name);
    EXPECT_EQ(got.plot_height_fraction, want.plot_height_fraction);
    EXPECT_EQ(got.plot_width_fraction, want.plot_width_fraction);
    EXPECT_EQ(got.x_grid_lines, want.x_grid_lines);
    EXPECT_EQ(got.y_grid_lines, want.y_grid_lines);
    EXPECT_EQ(got.x_label_scale, want.x_label_scale);
    EXPECT_EQ(got.y_label_scale, want.y_label_scale);
    EXPECT_EQ(got.x_label_decimals, want.x_label_decimals);
    EXPECT_EQ(got.y_label_decimals, want.y_label_decimals);
    EXPECT_EQ(got.curve_count, want.curve_count);
    EXPECT_EQ(got.title1_scale, want.title1_scale);
    EXPECT_EQ(got.title2_scale, want.title2_scale);
    EXPECT_EQ(got.x_caption_scale, want.x_caption_scale);
    EXPECT_EQ(got.y_caption_scale, want.y_caption_scale);
    EXPECT_EQ(got.wait_switch, want.wait_switch);
  }
}

TEST(XyFileRead, AnIntegerSettingBeyond16BitsIsAnOverflow) {
  // 40000 is above 32767, the largest signed 16-bit value. It must fail rather than be clamped to
  // 25 grid lines, so the range check comes before the clamp; likewise 1e9 curves are an overflow
  // and not a bad curve count.
  for (const char* line : {".65,.7,40000,5,1,1,0,1,3,1,1,1,1,ON", ".65,.7,8,5,1,1,0,1,1e9,1,1,1,1,ON"}) {
    const std::string content = FileOf(line, "0 1 2 3\r\n1 2 3 4\r\n");
    std::optional<FatalError> error = FatalOf([&] { Load(content); });
    ASSERT_TRUE(error) << line;
    EXPECT_EQ(error->error_number(), kOverflow) << line;
  }
}

struct LayoutCase {
  std::string name;
  std::string data;
};

TEST(XyFileRead, DataGroupsReadTheSameInEveryLayout) {
  // A group is complete after four numbers, wherever the lines break, and blanks, tabs, commas and
  // line ends all separate numbers. D works as an exponent letter like E, in either case:
  // -98.765d-1 is -9.8765 and -.71234D+1 is -7.1234. The exponent case also ends without a line
  // end, which must not lose the last value.
  const LayoutCase cases[] = {
      {"blank-separated fixed-width fields",
       "    0   -12.3456    -9.8765    -7.1234\r\n   10     1.0000     2.0000     3.0000\r\n"},
      {"spread over two lines", "0 -12.3456\r\n-9.8765 -7.1234\r\n10 1\r\n2 3\r\n"},
      {"comma-separated", "0,-12.3456,-9.8765,-7.1234\r\n10,1,2,3\r\n"},
      {"two groups on one line", "0 -12.3456 -9.8765 -7.1234 10 1 2 3\r\n"},
      {"LF line ends", "0 -12.3456 -9.8765 -7.1234\n10 1 2 3\n"},
      {"trailing blanks and tabs on the lines", "0 -12.3456 -9.8765 -7.1234 \t \r\n10 1 2 3\t\r\n"},
      {"exponent forms", "0e0 -1.23456E1 -98.765d-1 -.71234D+1\r\n1e1 1 2 3"},
      {"overflow markers", "%0 %-12.3456 -9.8765 -7.1234\r\n%10.000 1 2 3\r\n"},
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.name);
    XyDataSet data = Load(FileOf(kSuiteSettings, c.data));
    ASSERT_EQ(data.point_count, 2);
    EXPECT_EQ(data.x, (std::vector<double>{0, 10}));
    // Guards the indexing below. The values are stored by curve and then by group, so y[0] holds
    // the first Y of both groups.
    ASSERT_EQ(data.y.size(), 3u);
    EXPECT_EQ(data.y[0], (std::vector<double>{-12.3456, 1}));
    EXPECT_EQ(data.y[1], (std::vector<double>{-9.8765, 2}));
    EXPECT_EQ(data.y[2], (std::vector<double>{-7.1234, 3}));
  }
}

// A number too wide for its print mask is written with a leading %. The reader has to skip the
// mark and keep the number, so %-2000.500 gives -2000.5, and the value counts towards the range as
// well.
TEST(XyFileRead, TheOverflowMarkerDoesNotReadAsZero) {
  XyDataSet data = Load(FileOf(SettingsWithCurves(1), "    0.000    5.000\r\n%1000.000 %-2000.500\r\n"));
  EXPECT_EQ(data.x, (std::vector<double>{0, 1000}));
  EXPECT_EQ(data.y[0], (std::vector<double>{5, -2000.5}));
  EXPECT_EQ(data.x_max, 1000);
}

struct RangeCase {
  std::string name;
  std::string data;  // three curves
  // The X bounds are the plain extremes of the data; the Y bounds are those expected after
  // widening.
  double x_min, x_max, y_min, y_max;
};

TEST(XyFileRead, TheYRangeIsWidenedAwayFromTheDataByTheSinglePrecisionFactors) {
  // The float literals are widened to double, which keeps their single-precision error. A bound
  // moves away from the data according to its sign: a positive maximum or negative minimum is
  // multiplied by 1.1f, a positive minimum or negative maximum by 0.9f, and zero stays zero. Thus
  // 2 to 10 becomes about 1.8 to 11, and -10 to -2 about -11 to -1.8.
  const double widen = 1.1f;
  const double narrow = 0.9f;
  const RangeCase cases[] = {
      {"positive", "0 2 5 10\r\n1 3 4 6\r\n", 0, 1, 2 * narrow, 10 * widen},
      {"negative", "0 -10 -5 -2\r\n1 -3 -4 -6\r\n", 0, 1, -10 * widen, -2 * narrow},
      {"up to zero", "0 -5 -1 0\r\n1 -2 -3 -4\r\n", 0, 1, -5 * widen, 0},
      {"from zero", "0 0 1 2\r\n1 3 4 5\r\n", 0, 1, 0, 5 * widen},
      {"extremes in later groups and curves", "5 1 1 1\r\n2 1 0.5 1\r\n7 1 1 4\r\n3 1 1 1\r\n", 2, 7,
       0.5 * narrow, 4 * widen},
      {"single group", "4 -1 2 3\r\n", 4, 4, -1 * widen, 3 * widen},
  };
  for (const RangeCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string content = FileOf(kSuiteSettings, c.data);
    XyScan scan = Scan(content);
    EXPECT_EQ(scan.x_min, c.x_min);
    EXPECT_EQ(scan.x_max, c.x_max);
    EXPECT_EQ(scan.y_min, c.y_min);
    EXPECT_EQ(scan.y_max, c.y_max);
    // The second pass has to report the range already found by the first, without widening it
    // again.
    XyDataSet data = LoadXyText(content, "T.DAT", scan, NoCount);
    EXPECT_EQ(data.x_min, c.x_min);
    EXPECT_EQ(data.x_max, c.x_max);
    EXPECT_EQ(data.y_min, c.y_min);
    EXPECT_EQ(data.y_max, c.y_max);
  }
  // The single-precision factors, not the double ones.
  XyScan scan = Scan(FileOf(kSuiteSettings, "0 2 5 10\r\n"));
  // 2 * 0.9f lies about 5e-8 below 1.8, and 10 * 1.1f about 2.4e-7 above 11. The tolerances let
  // these differences through, and the inequalities prove that they are there.
  EXPECT_NEAR(scan.y_min, 1.8, 1e-6);
  EXPECT_NE(scan.y_min, 2 * 0.9);
  EXPECT_NEAR(scan.y_max, 11, 1e-5);
  EXPECT_NE(scan.y_max, 10 * 1.1);
}

TEST(XyFileRead, TheDataEndAtCtrlZOrAtTrailingBlanks) {
  const std::string groups = "0 1 2 3\r\n1 2 3 4\r\n";
  // White space after the last group must not count as the start of a third one, which would end
  // in input past end. Whatever follows a Ctrl-Z is ignored, even numbers.
  const std::string endings[] = {
      "",          "\x1a",        "\x1agarbage 1 2 3",  "\r\n",      "\r\n\r\n   \r\n",
      "\t \n\n",   "  \x1a",      "\r\n\r\n\x1a\r\n",
  };
  for (const std::string& ending : endings) {
    SCOPED_TRACE("ending \"" + ending + "\"");
    XyDataSet data = Load(FileOf(kSuiteSettings, groups + ending));
    EXPECT_EQ(data.point_count, 2);
    EXPECT_EQ(data.x, (std::vector<double>{0, 1}));
    EXPECT_EQ(data.y[2], (std::vector<double>{3, 4}));
  }
  // A Ctrl-Z inside the data ends them there.
  EXPECT_EQ(Scan(FileOf(kSuiteSettings, "0 1 2 3\r\n\x1a" "1 2 3 4\r\n")).point_count, 1);
}

struct RejectedCase {
  std::string name;
  std::string content;
  int error_number;
  // Compared as the whole text, file name included.
  std::string what_failed;
};

TEST(XyFileRead, FilesTheReaderCannotUseAreFatal) {
  const std::string groups = "0 1 2 3\r\n1 2 3 4\r\n";
  // Data that stop within a group are input past end, but a file with no group at all is an
  // illegal function call. In the comma case "A, B" fills two text fields, so "heading" falls into
  // the data and leaves five entries; groups of two then break off in the third.
  const RejectedCase cases[] = {
      {"no curves", FileOf(SettingsWithCurves(0), "1\r\n2\r\n"), kIllegalFunctionCall,
       "T.DAT: curve count 0 is not 1 to 6"},
      {"seven curves", FileOf(SettingsWithCurves(7), "1 2 3 4 5 6 7 8\r\n"), kIllegalFunctionCall,
       "T.DAT: curve count 7 is not 1 to 6"},
      {"negative curve count", FileOf(SettingsWithCurves(-1), groups), kIllegalFunctionCall,
       "T.DAT: curve count -1 is not 1 to 6"},
      {"curve count 6.5 rounds to 6, 7.5 to 8",
       FileOf(".65,.7,8,5,1,1,0,1,7.5,1,1,1,1,ON", "1 2 3 4 5 6 7 8 9\r\n"), kIllegalFunctionCall,
       "T.DAT: curve count 8 is not 1 to 6"},
      {"no data group", FileOf(kSuiteSettings, ""), kIllegalFunctionCall, "T.DAT: no data groups"},
      {"only blank lines after the text lines", FileOf(kSuiteSettings, "\r\n \r\n\t\r\n"),
       kIllegalFunctionCall, "T.DAT: no data groups"},
      {"end inside the settings line", ".65,.7,8,5,1", kInputPastEnd, "input past end: T.DAT"},
      {"end after the settings line", std::string(kSuiteSettings) + "\r\n", kInputPastEnd,
       "input past end: T.DAT"},
      {"end inside the text lines", std::string(kSuiteSettings) + "\r\nTitle\r\nSubtitle\r\n", kInputPastEnd,
       "input past end: T.DAT"},
      {"a comma in a text line shifts the later fields",
       SettingsWithCurves(1) + "\r\nA, B\r\nC\r\nD\r\nE\r\nheading\r\n1 1\r\n2 2\r\n", kInputPastEnd,
       "input past end: T.DAT"},
      {"end inside the last group", FileOf(kSuiteSettings, "0 1 2 3\r\n1 2 3\r\n"), kInputPastEnd,
       "input past end: T.DAT"},
      {"end inside the only group", FileOf(kSuiteSettings, "0 1"), kInputPastEnd, "input past end: T.DAT"},
      {"Ctrl-Z inside a group", FileOf(kSuiteSettings, "0 1 2 3\r\n1 2\x1a 3 4\r\n"), kInputPastEnd,
       "input past end: T.DAT"},
  };
  for (const RejectedCase& c : cases) {
    std::optional<FatalError> error = FatalOf([&] { Scan(c.content); });
    // Leaves the test at the first case that is accepted, since the lines below dereference the
    // error.
    ASSERT_TRUE(error) << c.name;
    EXPECT_EQ(error->error_number(), c.error_number) << c.name;
    EXPECT_EQ(error->what_failed(), c.what_failed) << c.name;
  }
  // 6.5 itself rounds to 6 and is accepted.
  EXPECT_EQ(Scan(FileOf(".65,.7,8,5,1,1,0,1,6.5,1,1,1,1,ON", "1 2 3 4 5 6 7\r\n")).curve_count, 6);
}

TEST(XyFileRead, TheGroupCountStopsAt32767) {
  std::string groups;
  for (int i = 1; i <= kMaxPointCount; ++i) groups += std::to_string(i) + " 1\r\n";
  const std::string full = FileOf(SettingsWithCurves(1), groups);
  XyDataSet data = Load(full);
  // Compared with the literal, so a changed kMaxPointCount fails here.
  EXPECT_EQ(data.point_count, 32767);
  EXPECT_EQ(data.x.back(), 32767);

  // The contents already end with a line end, so this adds group 32768, one above the limit.
  std::optional<FatalError> error = FatalOf([&] { Scan(full + "32768 1\r\n"); });
  ASSERT_TRUE(error);
  EXPECT_EQ(error->error_number(), kIllegalFunctionCall);
  EXPECT_EQ(error->what_failed(), "T.DAT: more than 32767 data groups");
}

TEST(XyFileRead, BothPassesShowTheRunningCountOnRowOne) {
  std::string groups;
  for (int i = 0; i < 37; ++i) groups += std::to_string(i) + " -1 -2 -3\r\n";
  TestMachine test;
  test.files().ReplaceFile("GRAFIX7.DAT", FileOf(kSuiteSettings, groups));
  // Puts the cursor on another row to show that the count goes to row one regardless and leaves
  // other text alone.
  test.screen().Locate(5, 10);
  test.screen().Print("other text");

  XyScan scan = ScanXyFile(test.machine(), "GRAFIX7.DAT");
  EXPECT_EQ(scan.point_count, 37);
  EXPECT_EQ(test.NonEmptyRows(), (std::vector<std::string>{"1: 37", "5:         other text"}));

  // Clears the 37 of the first pass, so the one checked below can come from the second pass alone.
  test.screen().Clear();
  XyDataSet data = LoadXyFile(test.machine(), "GRAFIX7.DAT", scan);
  EXPECT_EQ(data.point_count, 37);
  EXPECT_EQ(data.x[36], 36);
  EXPECT_EQ(test.NonEmptyRows(), (std::vector<std::string>{"1: 37"}));
}

TEST(XyFileRead, ALaterShorterPassLeavesNoStrayDigitOfTheCount) {
  auto groups = [](int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += std::to_string(i) + " -1 -2 -3\r\n";
    return text;
  };
  TestMachine test;
  test.files().ReplaceFile("LONG.DAT", FileOf(kSuiteSettings, groups(100)));
  test.files().ReplaceFile("SHORT.DAT", FileOf(kSuiteSettings, groups(9)));
  ScanXyFile(test.machine(), "LONG.DAT");
  EXPECT_EQ(test.NonEmptyRows(), (std::vector<std::string>{"1: 100"}));
  // Printing " 9" over " 100" without erasing the rest would leave " 900".
  ScanXyFile(test.machine(), "SHORT.DAT");
  EXPECT_EQ(test.NonEmptyRows(), (std::vector<std::string>{"1: 9"}));
}

// Both passes append to one list, which shows that the count includes the group just read and
// starts again at 1 in the second pass.
TEST(XyFileRead, TheCountIsShownAfterEveryGroup) {
  std::vector<int> shown;
  const std::string content = FileOf(SettingsWithCurves(1), "1 1\r\n2 2\r\n3 3\r\n");
  XyScan scan = ScanXyText(content, "T.DAT", [&](int count) { shown.push_back(count); });
  LoadXyText(content, "T.DAT", scan, [&](int count) { shown.push_back(count); });
  EXPECT_EQ(shown, (std::vector<int>{1, 2, 3, 1, 2, 3}));
}

TEST(XyFileRead, AMissingFileIsFileNotFound) {
  TestMachine test;
  std::optional<FatalError> error = test.Run([](Machine& machine) { ScanXyFile(machine, "NONE.DAT"); });
  ASSERT_TRUE(error);
  EXPECT_EQ(error->error_number(), kFileNotFound);

  // A usable scan result, so that the missing file is what makes the second pass fail.
  XyScan scan = Scan(FileOf(SettingsWithCurves(1), "1 1\r\n2 2\r\n"));
  error = test.Run([&](Machine& machine) { LoadXyFile(machine, "NONE.DAT", scan); });
  ASSERT_TRUE(error);
  EXPECT_EQ(error->error_number(), kFileNotFound);
}

TEST(XyFileRead, ASecondPassOverADifferentFileIsFatal) {
  const std::string first = FileOf(SettingsWithCurves(1), "1 1\r\n2 2\r\n3 3\r\n");
  const XyScan scan = Scan(first);
  const RejectedCase cases[] = {
      {"more groups", FileOf(SettingsWithCurves(1), "1 1\r\n2 2\r\n3 3\r\n4 4\r\n"), kIllegalFunctionCall,
       "T.DAT: more data groups than the first pass counted"},
      {"fewer groups", FileOf(SettingsWithCurves(1), "1 1\r\n2 2\r\n"), kIllegalFunctionCall,
       "T.DAT: fewer data groups than the first pass counted"},
      {"another curve count", FileOf(SettingsWithCurves(2), "1 1 1\r\n2 2 2\r\n3 3 3\r\n"),
       kIllegalFunctionCall, "T.DAT: curve count changed since the first pass"},
  };
  for (const RejectedCase& c : cases) {
    // Calls the second pass directly with the scan of three groups and one curve. Load would scan
    // the changed content itself and find nothing to disagree with.
    std::optional<FatalError> error = FatalOf([&] { LoadXyText(c.content, "T.DAT", scan, NoCount); });
    ASSERT_TRUE(error) << c.name;
    EXPECT_EQ(error->error_number(), c.error_number) << c.name;
    EXPECT_EQ(error->what_failed(), c.what_failed) << c.name;
  }
  // A scan result that no file can give is refused before anything is allocated.
  XyScan huge = scan;
  // Far above the 32767 groups a scan can count, though the content itself is fine.
  huge.point_count = 1 << 30;
  EXPECT_EQ(ErrorNumberOf([&] { LoadXyText(first, "T.DAT", huge, NoCount); }), kIllegalFunctionCall);
  XyScan no_curves = scan;
  no_curves.curve_count = 0;
  EXPECT_EQ(ErrorNumberOf([&] { LoadXyText(first, "T.DAT", no_curves, NoCount); }), kIllegalFunctionCall);
}

}  // namespace
}  // namespace sv
