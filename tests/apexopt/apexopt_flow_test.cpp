// The apexopt dialogue and chart on the test machine: the menu's rounding
// and re-print, the range checks of both charts with their messages, the
// data file and the hand-over.
#include "programs/apexopt/apexopt_flow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "machines/test_machine.h"
#include "support/cell_picture_check.h"
#include "xyplot/xy_plot.h"
#include "files/files.h"

namespace sv {
namespace {

using Rows = std::vector<std::string>;

// The menu fills rows 1 to 6, the option prompt follows on row 7 and a rejection's reason on row
// 8, so a repeated menu starts 8 rows further down.
const Rows kMenu = {"Select Option:", "", "   1 - Apex Angle vs Element Length (at 3 frequencies)", "",
                    "   2 - Apex Angle vs Frequency (for 3 element lengths)", ""};
// The prompts end in a blank, which stays visible once an entry follows it; where nothing has been
// typed, the expected row goes through Trimmed, as the screen rows come without trailing blanks.
const std::string kLengthsPrompt = "Enter Antenna Element Start & Stop Lengths (meters): ? ";
const std::string kFrequenciesPrompt = "Enter 3 Operating Frequencies (MHz): ? ";
const std::string kRangePrompt = "Enter Start & Stop Frequencies (MHz): ? ";
const std::string kElementsPrompt = "Enter 3 Antenna Element Lengths (meters): ? ";

std::string Trimmed(std::string text) {
  // For a text of blanks, or an empty one, the search returns npos, and npos + 1 wraps to 0, so
  // the whole text is erased.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// Runs apexopt on `keys`; the run ends at its hand-over or when the keys end.
std::optional<FatalError> RunWith(TestMachine& test, const std::string& keys) {
  // The keys are queued before the run starts. An empty result means that the program handed over
  // normally; keys that run out come back as a FatalError with kInputPastEnd.
  test.Type(keys);
  return test.Run(RunApexopt);
}

std::vector<std::string> FileLines(const TestMachine& test) {
  std::string content = test.files().ReadWholeFile("GRAFIX7.DAT");
  std::vector<std::string> lines;
  size_t start = 0;
  // The position moves past each CR LF, so a file that ends in one yields no extra empty line.
  while (start < content.size()) {
    size_t end = content.find("\r\n", start);
    if (end == std::string::npos) {
      ADD_FAILURE() << "a line without CR LF at the end of the file";
      break;
    }
    lines.push_back(content.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

std::vector<double> Fields(const std::string& line) {
  std::istringstream stream(line);
  std::vector<double> values;
  // Reading stops at the first field that is not a number, so callers check the count where they
  // depend on it.
  for (double value; stream >> value;) values.push_back(value);
  return values;
}

struct OptionCase {
  const char* typed;
  int chart;               // 0: rejected
  const char* reason = "";  // on the row under the prompt when rejected
};

// GoogleTest finds this by argument-dependent lookup; without it, a failing case would be shown as
// the raw bytes of the struct.
void PrintTo(const OptionCase& c, std::ostream* out) { *out << "option " << c.typed; }

class ApexoptMenu : public testing::TestWithParam<OptionCase> {};

TEST_P(ApexoptMenu, RoundsTheOptionHalvesToEvenAndRepeatsTheMenuBelowTheOld) {
  TestMachine test;
  // The option is the sole entry typed, so the run ends at whichever prompt comes next, and the
  // screen then shows whether that is the menu again or the first question of a chart.
  std::optional<FatalError> end = RunWith(test, std::string(GetParam().typed) + "\n");
  ASSERT_TRUE(end.has_value());
  EXPECT_EQ(end->error_number(), kInputPastEnd);
  Rows rows = test.ScreenRows();
  for (size_t i = 0; i < kMenu.size(); ++i) EXPECT_EQ(rows[i], kMenu[i]);
  EXPECT_EQ(rows[6], "   Enter number: ? " + std::string(GetParam().typed));
  // An accepted option has an empty reason, so the same check also proves that row 8 stays blank.
  EXPECT_EQ(rows[7], GetParam().reason);
  if (GetParam().chart == 0) {
    EXPECT_EQ(test.beep_count(), 1);
    for (size_t i = 0; i < kMenu.size(); ++i) EXPECT_EQ(rows[8 + i], kMenu[i]) << "row " << 9 + i;
    EXPECT_EQ(rows[14], "   Enter number: ?");
  } else {
    EXPECT_EQ(test.beep_count(), 0);
    EXPECT_EQ(rows[8], Trimmed(GetParam().chart == 1 ? kLengthsPrompt : kRangePrompt));
    // The cursor row counts from 1, so this is the row of rows[8], the prompt that is waiting.
    EXPECT_EQ(test.screen().cursor_row(), 9);
  }
  EXPECT_EQ(test.screen().At(1, 1).background, kBlue);
  EXPECT_EQ(test.screen().At(1, 1).foreground, kBrightWhite);
}

// Range checking follows rounding: 0.5 goes to the even 0 and is rejected, while 1.5 and 2.5 both
// go to 2. Rounding halves up would turn 2.5 into 3 and reject it. The message repeats the value
// as typed, not rounded, and drops the leading zero.
INSTANTIATE_TEST_SUITE_P(Cases, ApexoptMenu,
                         testing::Values(OptionCase{"0", 0, "option 0: must be 1 or 2"},
                                         OptionCase{"3", 0, "option 3: must be 1 or 2"},
                                         OptionCase{"-1", 0, "option -1: must be 1 or 2"},
                                         OptionCase{"0.5", 0, "option .5: must be 1 or 2"},
                                         OptionCase{"abc", 0, "not a number: \"abc\""},
                                         OptionCase{"1,2", 0, "1 value asked, 2 typed (a decimal comma? use a point)"},
                                         OptionCase{"1x", 0, "not a number: \"1x\""},
                                         OptionCase{"99999", 0, "option 99999: must be 1 or 2"}, OptionCase{"1", 1},
                                         OptionCase{"1.4", 1}, OptionCase{"1.5", 2},
                                         OptionCase{"2.5", 2}, OptionCase{"2", 2}));

// Chart 1 with start length 0: the undisturbed screen, the whole file and the
// hand-over.
TEST(ApexoptLengthChart, WritesTheChartAndHandsOverToThePlotter) {
  TestMachine test;
  std::optional<FatalError> end = RunWith(test, "1\n0,998.9\n7,14,31\n");
  // The streamed message is evaluated just when the assertion fails, that is, when end holds an
  // error, so the dereference never meets an empty optional.
  ASSERT_FALSE(end.has_value()) << end->ReportText();
  EXPECT_EQ(test.started_program(), "grafix7");
  EXPECT_EQ(test.beep_count(), 0);
  Rows rows = test.ScreenRows();
  EXPECT_EQ(rows[8], kLengthsPrompt + "0,998.9");
  EXPECT_EQ(rows[9], "");
  EXPECT_EQ(rows[10], kFrequenciesPrompt + "7,14,31");
  EXPECT_EQ(rows[12], "Complete:  100 %");
  EXPECT_EQ(rows[13], "");

  std::vector<std::string> lines = FileLines(test);
  // Six header lines and 101 points, the two ends included, for the 100 steps of the sweep.
  ASSERT_EQ(lines.size(), 107u);
  EXPECT_EQ(lines[0], ".65,.7,8,5,1,1,2,1,3,1,1,1,1,ON");
  EXPECT_EQ(lines[1], "Sloping Vee Antenna Optimum Apex Angle vs Element Length");
  EXPECT_EQ(lines[2], "Frequencies:  7/ 14/ 31 MHz");
  EXPECT_EQ(lines[3], "Element Length (meters)");
  EXPECT_EQ(lines[4], "Optimum Apex Angle (degrees)");
  EXPECT_EQ(lines[5], "Length (m)   Apex(F1)    Apex(F2)    Apex(F3)");
  // The start length 0 became 0.000001 m: a very short element, near 180.
  EXPECT_EQ(lines[6].substr(0, 9), "   0.0000");
  EXPECT_EQ(lines[106].substr(0, 9), " 998.9000");
  for (size_t i = 6; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    // The widths add up to 9 + 3 * (4 + 8) = 45.
    ASSERT_EQ(line.size(), 45u) << line;
    // Fields of 9, 8, 8, 8 characters from columns 1, 14, 26 and 38.
    for (size_t column : {9u, 21u, 33u}) EXPECT_EQ(line.substr(column, 4), "    ") << line;
    std::vector<double> values = Fields(line);
    ASSERT_EQ(values.size(), 4u) << line;
    // Point i - 6 lies that many hundredths into the range: i = 56 is the middle, about 499.45 m.
    // The tolerance covers the four printed decimals and the tiny start length left out of the
    // sum.
    EXPECT_NEAR(values[0], (998.9 - 0.000001) * (i - 6) / 100, 0.0002) << line;
    if (i == 6) {
      for (int k = 1; k <= 3; ++k) EXPECT_NEAR(values[k], 180, 0.002) << line;
    } else {
      // A higher frequency makes the element longer in wavelengths and the
      // optimum angle smaller.
      EXPECT_GT(values[1], values[2]) << line;
      EXPECT_GT(values[2], values[3]) << line;
    }
  }
  // The same length in wavelengths gives the same angle: 14 MHz at point
  // 21 (20 % of the range) and 7 MHz at point 41 (twice that length).
  EXPECT_EQ(lines[6 + 20].substr(25, 8), lines[6 + 40].substr(13, 8));
}

TEST(ApexoptLengthChart, FrequencyTooHighForTheStopLengthIsAskedAgainWithItsMessage) {
  TestMachine test;
  std::optional<FatalError> end = RunWith(test, "1\n0,998.9\n7,14,32\n");
  ASSERT_TRUE(end.has_value());
  EXPECT_EQ(test.beep_count(), 1);
  // The screen is cleared, so the accepted lengths are gone as well. The limit depends on the stop
  // length: 998.9 m * 32 MHz / 299.8 = 106.6 wavelengths is refused, while 31 MHz gives 103.3 and
  // passes in the test above.
  EXPECT_EQ(test.NonEmptyRows(),
            (Rows{"1:Frequency too high for element length ...", "3:" + Trimmed(kFrequenciesPrompt),
                  "20:frequency 32: 106.6 wavelengths at 998.9 m, at most 105"}));
  EXPECT_FALSE(test.files().Exists("GRAFIX7.DAT"));
}

struct RejectCase {
  const char* keys;  // after the option
  Rows rows;         // the screen at the repeated prompt
};

// PrintToString escapes the line ends, so the keys of a failing case show on one line.
void PrintTo(const RejectCase& c, std::ostream* out) { *out << testing::PrintToString(std::string(c.keys)); }

class ApexoptRejected : public testing::TestWithParam<RejectCase> {};

TEST_P(ApexoptRejected, BeepsClearsAndAsksTheSamePromptAgain) {
  TestMachine test;
  // The keys stop right after the rejected entry, so the run ends while the repeated prompt waits
  // and the screen is seen in that state.
  std::optional<FatalError> end = RunWith(test, GetParam().keys);
  ASSERT_TRUE(end.has_value());
  EXPECT_EQ(end->error_number(), kInputPastEnd);
  EXPECT_EQ(test.beep_count(), 1);
  EXPECT_EQ(test.NonEmptyRows(), GetParam().rows);
  EXPECT_FALSE(test.files().Exists("GRAFIX7.DAT"));
}

// The prompt asked again and the reason on row 20.
Rows Again(const std::string& prompt_row, const std::string& reason) { return {prompt_row, "20:" + reason}; }
// The number in front is the screen row. These strings are built from the prompts, and
// initialisation within one file follows the order of definition, so they must stay below them.
const std::string kLengthsAgain = "1:" + Trimmed(kLengthsPrompt);
const std::string kFrequenciesAgain = "2:" + Trimmed(kFrequenciesPrompt);
const std::string kRangeAgain = "1:" + Trimmed(kRangePrompt);
const std::string kElementsAgain = "2:" + Trimmed(kElementsPrompt);

// The cases for 10000 MHz and 1000 m pair the bad value with a tiny range: .001 m at 10000 MHz is
// about 0.03 wavelengths, so the list limit is the one rule that can reject it. The last case does
// the reverse, with values inside their lists but 200 m * 300 MHz / 299.8 = 200.1 wavelengths.
INSTANTIATE_TEST_SUITE_P(
    Cases, ApexoptRejected,
    testing::Values(
        RejectCase{"1\n-1,10\n", Again(kLengthsAgain, "start -1: must be at least 0 and below 999")},
        RejectCase{"1\n0,0\n", Again(kLengthsAgain, "stop 0: must be above 0 and below 999")},
        RejectCase{"1\n10,10\n", Again(kLengthsAgain, "stop 10: must be above the start 10")},
        RejectCase{"1\n20,10\n", Again(kLengthsAgain, "stop 10: must be above the start 20")},
        // the stop limit is strict
        RejectCase{"1\n0,999\n", Again(kLengthsAgain, "stop 999: must be above 0 and below 999")},
        RejectCase{"1\n0;10\n", Again(kLengthsAgain, "not a number: \"0;10\" (separate the values with commas)")},
        RejectCase{"1\n0,10,5\n", Again(kLengthsAgain, "2 values asked, 3 typed (a decimal comma? use a point)")},
        // only the third fails
        RejectCase{"1\n0,10\n7,14,0\n", Again(kFrequenciesAgain, "frequency 0: must be above 0 and at most 9999")},
        RejectCase{"1\n0,10\n7,-14,21\n", Again(kFrequenciesAgain, "frequency -14: must be above 0 and at most 9999")},
        RejectCase{"1\n0,.001\n7,14,10000\n",
                   Again(kFrequenciesAgain, "frequency 10000: must be above 0 and at most 9999")},
        RejectCase{"1\n0,10\n7,14,21,0\n",
                   Again(kFrequenciesAgain, "3 values asked, 4 typed (a decimal comma? use a point)")},
        RejectCase{"2\n-1,10\n", Again(kRangeAgain, "start -1: must be at least 0 and below 9999")},
        RejectCase{"2\n5,5\n", Again(kRangeAgain, "stop 5: must be above the start 5")},
        RejectCase{"2\n0,9999\n", Again(kRangeAgain, "stop 9999: must be above 0 and below 9999")},
        RejectCase{"2\nx\n", Again(kRangeAgain, "not a number: \"x\"")},
        RejectCase{"2\n0,10\n10,20,0\n", Again(kElementsAgain, "length 0: must be above 0 and at most 999")},
        RejectCase{"2\n0,.1\n10,20,1000\n", Again(kElementsAgain, "length 1000: must be above 0 and at most 999")},
        RejectCase{"2\n0,300\n10,20,200\n",
                   Rows{"1:Element length(s) too long for highest frequency ...", "3:" + Trimmed(kElementsPrompt),
                        "20:length 200: 200.1 wavelengths at 300 MHz, at most 105"}}));

// After menus repeated down the screen, an accepted entry with no reason
// shown leaves the rows of the reason alone: the last menu stays whole.
TEST(ApexoptMenu, RepeatedMenusStayWholeAfterTheEntriesThatFollow) {
  TestMachine test;
  // Three rejected options put the fourth menu on what would be row 25, so the screen has to
  // scroll; the menu is then found on row 14, moved up by 11.
  std::optional<FatalError> end = RunWith(test, "0\n0\n0\n1\n0,10\n");
  ASSERT_TRUE(end.has_value());
  const Rows rows = test.ScreenRows();
  const Rows expected_tail = {"   2 - Apex Angle vs Frequency (for 3 element lengths)", "", "   Enter number: ? 1", "",
                              kLengthsPrompt + "0,10", "", Trimmed(kFrequenciesPrompt)};
  // The slice covers rows 18 to 24. Its blank fourth entry is the row where a reason would have
  // stood, and the blank before the last prompt shows the same for the lengths.
  EXPECT_EQ(Rows(rows.begin() + 17, rows.begin() + 24), expected_tail);
  EXPECT_EQ(rows[13], "Select Option:");
  EXPECT_EQ(rows[15], "   1 - Apex Angle vs Element Length (at 3 frequencies)");
}

// A reason stays only while its prompt is asked again: the accepted entry
// takes it away.
TEST(ApexoptRejected, TheReasonGoesWithTheAcceptedEntry) {
  TestMachine test;
  std::optional<FatalError> end = RunWith(test, "1\n20,10\n10,20\n");
  ASSERT_TRUE(end.has_value());
  // kLengthsAgain was trimmed, so the blank before the entry is put back here. No row 20 in the
  // list means that the reason has been erased.
  EXPECT_EQ(test.NonEmptyRows(), (Rows{kLengthsAgain + " 10,20", "3:" + Trimmed(kFrequenciesPrompt)}));
}

TEST(ApexoptLimits, InclusiveListLimitsAndExactly105WavelengthsAreAccepted) {
  struct Case { const char* keys; };
  // 9999 MHz and 999 m are allowed in the lists; 0.0315 m at 9999 MHz is
  // about 1.05 wavelengths; 999 m x 31.5 MHz / 299.8 = 104.96 wavelengths.
  for (Case c : {Case{"1\n0,.0315\n7,14,9999\n"}, Case{"2\n0,31.5\n10,20,999\n"},
                 Case{"1\n0,998.9\n31,31,31\n"}}) {
    TestMachine test;
    std::optional<FatalError> end = RunWith(test, c.keys);
    EXPECT_FALSE(end.has_value()) << c.keys << ": " << end->ReportText();
    EXPECT_EQ(test.beep_count(), 0) << c.keys;
    EXPECT_EQ(test.started_program(), "grafix7") << c.keys;
  }
}

TEST(ApexoptFrequencyChart, StartFrequencyZeroKeepsItsZeroLengthPoint) {
  TestMachine test;
  std::optional<FatalError> end = RunWith(test, "2\n0,30\n10,20,40\n");
  ASSERT_FALSE(end.has_value()) << end->ReportText();
  std::vector<std::string> lines = FileLines(test);
  ASSERT_EQ(lines.size(), 107u);
  EXPECT_EQ(lines[1], "Sloping Vee Antenna Optimum Apex Angle vs Frequency");
  EXPECT_EQ(lines[2], "Lengths:  10/ 20/ 40 meters");
  EXPECT_EQ(lines[3], "Frequency (MHz)");
  EXPECT_EQ(lines[5], "Freq (MHz)   Apex(L1)    Apex(L2)    Apex(L3)");
  std::vector<double> first = Fields(lines[6]);
  // Chart 1 replaces a start of 0 by a tiny length and begins near 180 degrees; this chart keeps
  // the exact 0 and begins just above 80. Treating both starts alike would move the first point by
  // about 100 degrees.
  EXPECT_EQ(first[0], 0);
  for (int k = 1; k <= 3; ++k) {
    EXPECT_GT(first[k], 80) << lines[6];
    EXPECT_LE(first[k], 80.002) << lines[6];
  }
  // The single-precision step ends the range a little below 30, at about 29.9999993, which four
  // decimals print as 30.0000.
  EXPECT_EQ(Fields(lines[106])[0], 30);
  EXPECT_EQ(test.started_program(), "grafix7");
}

TEST(ApexoptSweep, TheStepIsTheSinglePrecisionHundredthOfTheRange) {
  // 0.01 is 0.009999999776 in single precision: 100 steps of 0 to 5.55555
  // end at 5.5555499 (5.5555), where an exact hundredth would give
  // 5.5555500000000002 (5.5556). Chart 1 starts at 0.000001 instead of 0.
  struct Case {
    const char* keys;
    const char* first_field;
    const char* last_field;
  };
  const Case cases[] = {
      {"1\n0,5.55555\n7,14,21\n", "   0.0000", "   5.5555"},
      {"2\n0,5.55555\n10,20,40\n", "   0.0000", "   5.5555"},
  };
  for (const Case& c : cases) {
    TestMachine test;
    std::optional<FatalError> end = RunWith(test, c.keys);
    ASSERT_FALSE(end.has_value()) << c.keys << ": " << end->ReportText();
    std::vector<std::string> lines = FileLines(test);
    ASSERT_EQ(lines.size(), 107u) << c.keys;
    // The small start length of chart 1 vanishes in four decimals, so both charts show the same
    // first field.
    EXPECT_EQ(lines[6].substr(0, 9), c.first_field) << c.keys;
    EXPECT_EQ(lines[106].substr(0, 9), c.last_field) << c.keys;
  }
}

TEST(ApexoptSweep, FailedSearchesGet999AndOneMessageRowEach) {
  // A table whose row 1 brackets no root: every point of a short-element
  // chart fails for all three curves.
  std::string data(kApexTableData);
  // Just the three characters of the number are replaced and the comma stays, so the table keeps
  // its shape. If the text were not found, replace would throw and the test would fail instead of
  // running on an unchanged table.
  data.replace(data.find("95.,"), 3, "41.");
  ApexTable failing = ParseApexTable(data);
  TestMachine test;
  ApexChartInputs inputs{ApexChart::kAgainstLength, 0.000001f, 1, {7, 14, 21}};
  std::vector<std::string> lines;
  // The sweep is called directly, without dialogue or file, so the lines hold the 101 points and
  // no header. They come out through the captured vector, as Run returns just the error.
  ASSERT_FALSE(test.Run([&](Machine& machine) { lines = SweepApexChart(machine, inputs, failing); }));
  ASSERT_EQ(lines.size(), 101u);
  EXPECT_EQ(lines[50], "   0.5000    999.0000    999.0000    999.0000");
  // Each curve fails at 101 points but leaves one message row, below the progress line on row 13.
  EXPECT_EQ(test.NonEmptyRows(), (Rows{"13:Complete:  100 %", "14:Error in bisection ...",
                                       "15:Error in bisection ...", "16:Error in bisection ..."}));
}

TEST(ApexoptFile, AFolderInTheWayIsFatalAndNothingIsStarted) {
  TestMachine test;
  // A directory with the name of the data file cannot be overwritten as a file, which forces the
  // write to fail after a complete dialogue.
  std::filesystem::create_directory(test.folder() / "GRAFIX7.DAT");
  std::optional<FatalError> end = RunWith(test, "1\n0,10\n7,14,21\n");
  ASSERT_TRUE(end.has_value());
  // Running out of keys would also end the run with an error, so this makes sure that the failure
  // came from somewhere else.
  EXPECT_NE(end->error_number(), kInputPastEnd);
  EXPECT_FALSE(test.started_program().has_value());
  EXPECT_TRUE(std::filesystem::is_directory(test.folder() / "GRAFIX7.DAT"));
}

}  // namespace
}  // namespace sv

namespace sv {
namespace {

// Both design charts, as grafix7 draws them, read in a terminal's cells:
// every title, caption and tick label shows whole as text, at 80 x 24 and
// larger, on either layout.
TEST(ApexoptCharts, EveryTextReadsInCells) {
  for (const char* keys : {"1\n0,998.9\n7,14,31\n", "2\n0,30\n10,20,40\n"}) {
    for (const char* hardware : {"9,640,350\r\n", "12,640,480\r\n"}) {
      TestMachine test;
      ASSERT_FALSE(RunWith(test, keys).has_value());
      // The second machine works in the folder of the first and so reads the GRAFIX7.DAT just
      // written there.
      TestMachine plotter(test.folder());
      // The two settings differ in height, 350 and 480 lines, so each chart is checked in both
      // layouts.
      plotter.files().ReplaceFile("HDWRE.CFG", hardware);
      plotter.Type("k");
      const std::optional<FatalError> end =
          plotter.Run([](Machine& machine) { RunXyPlot(machine, XyPlotOptions{.file_name = "GRAFIX7.DAT"}); });
      ASSERT_FALSE(end.has_value()) << end->ReportText();
      // Names the keys and the setting in any failure reported by the check below, which itself
      // knows neither.
      SCOPED_TRACE(std::string(keys) + hardware);
      testing_support::ExpectEveryTextShown(plotter.graphics());
    }
  }
}

}  // namespace
}  // namespace sv
