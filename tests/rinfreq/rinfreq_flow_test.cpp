// The rinfreq dialogue and chart on the test machine: the prompts with their
// checks, the header, the data lines in their mask, the progress row and the
// hand-over.
#include "programs/rinfreq/rinfreq_flow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "antenna/input_resistance.h"
#include "machines/test_machine.h"
#include "support/cell_picture_check.h"
#include "xyplot/xy_plot.h"
#include "files/files.h"

namespace sv {
namespace {

using Rows = std::vector<std::string>;

// The three prompt constants end at the question mark. Tests that expect a typed answer add the
// separating space themselves, while the rejected cases compare the bare prompt.
const std::string kDiameterPrompt = "Enter element diameter (cm): ?";
const std::string kAnglesPrompt = "Enter three apex angles (degrees): ?";
const std::string kFrequencyPrompt = "Enter start/stop frequencies (MHz): ?";

// Queues the whole key script before the program starts, so nothing can be typed in reaction to
// the screen. An empty result means the flow ran to its end. A script that runs out while a prompt
// still waits comes back as the error kInputPastEnd, which the rejected cases use to stop the
// dialogue.
std::optional<FatalError> RunWith(TestMachine& test, const std::string& keys) {
  test.Type(keys);
  return test.Run(RunRinfreq);
}

// Cuts the chart file at each CR LF and keeps blank lines as empty strings, so indexes match file
// positions. Text after the last CR LF would be dropped silently, hence the check on the ending.
// It is an EXPECT because gtest's ASSERT macros cannot be used in a function that returns a value.
std::vector<std::string> FileLines(const TestMachine& test) {
  std::string content = test.files().ReadWholeFile("GRAFIX7.DAT");
  EXPECT_TRUE(content.ends_with("\r\n"));
  std::vector<std::string> lines;
  for (size_t start = 0, end; (end = content.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(content.substr(start, end - start));
  }
  return lines;
}

// Reads numbers separated by blanks and stops at the first token that is not one. In a data line,
// index 0 is the frequency and 1 to 3 are the resistances in the order the apex angles were typed.
// A line starting with a percent marker gives an empty vector.
std::vector<double> Fields(const std::string& line) {
  std::istringstream stream(line);
  std::vector<double> values;
  for (double value; stream >> value;) values.push_back(value);
  return values;
}

TEST(RinfreqChart, WorkedValuesHeaderScreenAndHandOver) {
  TestMachine test;
  std::optional<FatalError> end = RunWith(test, "0.2\n30,60,90\n30,30\n");
  ASSERT_FALSE(end.has_value()) << end->ReportText();
  EXPECT_EQ(test.started_program(), "grafix7");
  EXPECT_EQ(test.beep_count(), 0);
  EXPECT_EQ(test.NonEmptyRows(), (Rows{"1:" + kDiameterPrompt + " 0.2", "3:" + kAnglesPrompt + " 30,60,90",
                                       "5:" + kFrequencyPrompt + " 30,30", "15:Complete:  100 %"}));
  std::vector<std::string> lines = FileLines(test);
  // Six header lines, then 101 data lines: both end points and the 99 between them.
  ASSERT_EQ(lines.size(), 107u);
  EXPECT_EQ(lines[0], ".65,.7,8,5,1,1,2,1,3,1,1,1,1,ON");
  EXPECT_EQ(lines[1], "Sloping Vee Antenna - Rin vs Frequency");
  // The diameter is printed from the number read, not from the typed text, so 0.2 comes out as .2.
  EXPECT_EQ(lines[2], "Diameter =  .2 cm   Apex Angles:  30/ 60/ 90 degrees");
  EXPECT_EQ(lines[3], "Frequency (MHz)");
  EXPECT_EQ(lines[4], "Input Resistance (Ohms)");
  EXPECT_EQ(lines[5], "Freq (MHz)    Rin (Ohms)");
  // Start equal to stop: 101 identical lines; 60 and 90 degrees give the
  // worked values, and 30 degrees agrees with the antenna model's formula.
  const std::string line = lines[6];
  EXPECT_EQ(line.substr(0, 7), " 30.000");
  EXPECT_EQ(line.substr(24, 7), " 729.44");
  EXPECT_EQ(line.substr(36, 7), " 771.03");
  // The last field starts at column 36 and is 7 wide, so a length of 43 means nothing follows it.
  EXPECT_EQ(line.size(), 43u);
  // The model takes metres and radians: wavelength 299.8 / 30 = 9.993 m, wire radius 0.2 cm / 2 =
  // 0.001 m, and half the apex angle, 15 degrees.
  const double apex30 = static_cast<double>(InputResistance(299.8f / 30.0L, 0.001L, 15 * M_PIl / 180));
  // The file holds two decimals, so rounding alone can move the value by 0.005; the tolerance sits
  // just above that.
  EXPECT_NEAR(Fields(line)[1], apex30, 0.006);
  for (size_t i = 6; i < lines.size(); ++i) EXPECT_EQ(lines[i], line) << "line " << i + 1;
}

TEST(RinfreqChart, StartAboveStopRunsDownwards) {
  TestMachine test;
  ASSERT_FALSE(RunWith(test, "0.2\n30,60,90\n30,10\n").has_value());
  std::vector<std::string> lines = FileLines(test);
  ASSERT_EQ(lines.size(), 107u);
  EXPECT_EQ(lines[6].substr(0, 7), " 30.000");
  // The step is (10 - 30) / 100 = -0.2 MHz. Data starts at index 6, so index 56 is point 50: 30 -
  // 50 x 0.2 = 20.
  EXPECT_EQ(lines[56].substr(0, 7), " 20.000");
  EXPECT_EQ(lines[106].substr(0, 7), " 10.000");
  for (size_t i = 7; i < lines.size(); ++i) {
    std::vector<double> previous = Fields(lines[i - 1]), current = Fields(lines[i]);
    EXPECT_LT(current[0], previous[0]) << lines[i];
    // A lower frequency is a longer wavelength and a higher resistance.
    for (int k = 1; k <= 3; ++k) EXPECT_GT(current[k], previous[k]) << lines[i];
  }
}

TEST(RinfreqChart, ValuesTooWideForTheirFieldsGetThePercentMarker) {
  // 1000 MHz does not fit "###.###"; a wire of 1E-40 cm makes the
  // resistance above 10000 ohms, too wide for "####.##".
  TestMachine test;
  ASSERT_FALSE(RunWith(test, "1E-40\n30,60,90\n1000,1000\n").has_value());
  std::vector<std::string> lines = FileLines(test);
  ASSERT_EQ(lines.size(), 107u);
  const std::string& line = lines[6];
  // The marker is put in front and no digit is cut, so the field grows from 7 to 9 characters and
  // later columns shift. The other fields are therefore split at blanks, not taken by position.
  EXPECT_EQ(line.substr(0, 9), "%1000.000") << line;
  std::vector<std::string> fields;
  std::istringstream stream(line);
  for (std::string field; stream >> field;) fields.push_back(field);
  ASSERT_EQ(fields.size(), 4u) << line;
  for (int k = 1; k <= 3; ++k) {
    EXPECT_EQ(fields[k][0], '%') << line;
    EXPECT_GT(std::stod(fields[k].substr(1)), 10000) << line;
  }
}

// The keys hold valid answers for the earlier prompts, then one bad answer and nothing more, so
// the run ends at the repeated prompt with its screen intact.
struct RejectCase {
  const char* keys;
  Rows rows;  // the screen at the prompt asked again
};

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of RejectCase.
// Going through std::string shows the keys quoted, with line ends escaped.
void PrintTo(const RejectCase& c, std::ostream* out) { *out << testing::PrintToString(std::string(c.keys)); }

class RinfreqRejected : public testing::TestWithParam<RejectCase> {};

TEST_P(RinfreqRejected, BeepsClearsAndAsksThatPromptAgain) {
  TestMachine test;
  std::optional<FatalError> end = RunWith(test, GetParam().keys);
  ASSERT_TRUE(end.has_value());
  EXPECT_EQ(end->error_number(), kInputPastEnd);
  EXPECT_EQ(test.beep_count(), 1);
  // The comparison covers the whole screen: earlier prompts must be gone, and the repeated prompt
  // moves to row 1 even if it first stood on row 3 or 5.
  EXPECT_EQ(test.NonEmptyRows(), GetParam().rows);
  EXPECT_FALSE(test.files().Exists("GRAFIX7.DAT"));
  EXPECT_FALSE(test.started_program().has_value());
}

// The prompt asked again and the reason on row 20.
Rows Again(const std::string& prompt, const std::string& reason) { return {"1:" + prompt, "20:" + reason}; }

INSTANTIATE_TEST_SUITE_P(
    Cases, RinfreqRejected,
    testing::Values(RejectCase{"0\n", Again(kDiameterPrompt, "diameter 0: must be above 0")},
                    RejectCase{"-0.2\n", Again(kDiameterPrompt, "diameter -.2: must be above 0")},
                    RejectCase{"abc\n", Again(kDiameterPrompt, "not a number: \"abc\"")},
                    RejectCase{"0,2\n", Again(kDiameterPrompt, "1 value asked, 2 typed (a decimal comma? use a point)")},
                    // reads as infinite
                    RejectCase{"1E5000\n", Again(kDiameterPrompt, "diameter: too large for the chart")},
                    RejectCase{".2\n30,60,0\n", Again(kAnglesPrompt, "apex 0: must be above 0 and below 360")},
                    RejectCase{".2\n360,60,90\n", Again(kAnglesPrompt, "apex 360: must be above 0 and below 360")},
                    RejectCase{".2\n30,-60,90\n", Again(kAnglesPrompt, "apex -60: must be above 0 and below 360")},
                    // the third reads as 0
                    RejectCase{".2\n30,60\n", Again(kAnglesPrompt, "apex 0: must be above 0 and below 360")},
                    RejectCase{".2\n30;60;90\n",
                               Again(kAnglesPrompt, "not a number: \"30;60;90\" (separate the values with commas)")},
                    RejectCase{".2\n30,60,90\n0,30\n", Again(kFrequencyPrompt, "frequency 0: must be above 0")},
                    RejectCase{".2\n30,60,90\n10,-30\n", Again(kFrequencyPrompt, "frequency -30: must be above 0")},
                    RejectCase{".2\n30,60,90\n1O,30\n",
                               Again(kFrequencyPrompt, "not a number: \"1O\" (the letter O for a zero?)")}));

// A wire of 10 cm with an apex of 1 degree falls below 0 ohms above about
// 4.6 MHz: the chart is written as computed, and the screen says which
// curve and where, for a moment (ticks, no key) before the hand-over.
TEST(RinfreqChart, CurvesAtOrBelowZeroOhmsAreNamedOnTheScreenAndTheChartStays) {
  TestMachine test;
  const uint64_t ticks_before = test.ticks();
  std::optional<FatalError> end = RunWith(test, "10\n1,30,90\n1,30\n");
  ASSERT_FALSE(end.has_value()) << end->ReportText();
  EXPECT_EQ(test.started_program(), "grafix7");
  EXPECT_EQ(test.beep_count(), 0);
  // No key is left over and none was missing, so the pause neither reads nor waits for one.
  EXPECT_EQ(test.keys_left(), 0u);
  EXPECT_GE(test.ticks() - ticks_before, 73u);
  const Rows rows = test.NonEmptyRows();
  ASSERT_EQ(rows.size(), 6u) << testing::PrintToString(rows);
  EXPECT_EQ(rows[3], "15:Complete:  100 %");
  EXPECT_EQ(rows[4], "17:The resistance formula does not hold where a curve is at 0 ohms or below:");
  // The step is (30 - 1) / 100 = 0.29 MHz. Point 13 lies at 1 + 13 x 0.29 = 4.770, and points 13
  // to 100 make 88.
  EXPECT_EQ(rows[5], "18:Curve 1 (apex 1): 0 ohms or below from 4.770 to 30.000 MHz, 88 of 101 points");
  // The file holds the values as computed: the curve's last value below 0.
  const std::vector<std::string> lines = FileLines(test);
  ASSERT_EQ(lines.size(), 107u);
  EXPECT_LT(Fields(lines[106])[1], 0);
  // Index 18 is point 12, at 4.480 MHz, the last above zero; index 19 is point 13, where the
  // notice's range begins.
  EXPECT_GT(Fields(lines[18])[1], 0);
  EXPECT_LE(Fields(lines[19])[1], 0);
}

TEST(RinfreqChart, NoNoticeAndNoWaitWhenEveryValueIsAboveZero) {
  TestMachine test;
  const uint64_t ticks_before = test.ticks();
  ASSERT_FALSE(RunWith(test, "0.2\n30,60,90\n3,30\n").has_value());
  // Exact equality works because prompts, sweep and file writing leave the tick count alone; any
  // pause would show.
  EXPECT_EQ(test.ticks(), ticks_before);
  EXPECT_EQ(test.NonEmptyRows().back(), "15:Complete:  100 %");
}

TEST(RinfreqChart, AcceptedAfterARejectionGoesOnFromTheRepeatedPrompt) {
  TestMachine test;
  ASSERT_FALSE(RunWith(test, "0.2\n30,60,90\n0,30\n10,30\n").has_value());
  EXPECT_EQ(test.beep_count(), 1);
  // The script gives diameter and angles once, so only the frequency prompt is repeated. The
  // reason on row 20 must be gone after the accepted answer.
  EXPECT_EQ(test.NonEmptyRows(), (Rows{"1:" + kFrequencyPrompt + " 10,30", "15:Complete:  100 %"}));
  EXPECT_EQ(FileLines(test)[6].substr(0, 7), " 10.000");
  EXPECT_EQ(test.started_program(), "grafix7");
}

TEST(RinfreqChart, AWavelengthBeyondTheDoubleRangeIsFatalWithoutAFile) {
  TestMachine test;
  // 1E-310 passes the check for above 0, but 299.8 / 1E-310 is about 3E312, past the double limit
  // of about 1.8E308. The failure must come before the file is written.
  std::optional<FatalError> end = RunWith(test, "0.2\n30,60,90\n1E-310,1\n");
  ASSERT_TRUE(end.has_value());
  EXPECT_EQ(end->error_number(), kOverflow);
  EXPECT_FALSE(test.files().Exists("GRAFIX7.DAT"));
  EXPECT_FALSE(test.started_program().has_value());
}

TEST(RinfreqProgress, ShowsEachPercentAtRow15) {
  TestMachine test;
  RinChartInputs inputs{0.2, {30, 60, 90}, 10, 20};
  // Calls the sweep directly, without the dialogue, so the progress row is the only text on the
  // screen.
  ASSERT_FALSE(test.Run([&](Machine& machine) {
    EXPECT_EQ(SweepRinChart(machine, inputs).data_lines.size(), 101u);
  }));
  EXPECT_EQ(test.NonEmptyRows(), (Rows{"15:Complete:  100 %"}));
  EXPECT_EQ(test.screen().RowText(15).substr(0, 20), "Complete:  100 %    ");
  EXPECT_EQ(test.screen().cursor_row(), 16);
}

}  // namespace
}  // namespace sv

namespace sv {
namespace {

// The resistance chart, as grafix7 draws it, read in a terminal's cells:
// every title, caption and tick label shows whole as text.
TEST(RinfreqChart, EveryTextReadsInCells) {
  for (const char* hardware : {"9,640,350\r\n", "12,640,480\r\n"}) {
    TestMachine test;
    ASSERT_FALSE(RunWith(test, "0.2\n30,60,90\n3,30\n").has_value());
    // The second machine opens the first one's folder and so draws the very file the flow wrote,
    // standing in for the hand-over. The hardware file must be in place before the run.
    TestMachine plotter(test.folder());
    plotter.files().ReplaceFile("HDWRE.CFG", hardware);
    plotter.Type("k");
    const std::optional<FatalError> end =
        plotter.Run([](Machine& machine) { RunXyPlot(machine, XyPlotOptions{.file_name = "GRAFIX7.DAT"}); });
    ASSERT_FALSE(end.has_value()) << end->ReportText();
    SCOPED_TRACE(hardware);
    testing_support::ExpectEveryTextShown(plotter.graphics());
  }
}

}  // namespace
}  // namespace sv
