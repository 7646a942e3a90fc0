// The veemodel dialogue on the test machine: keys in, then the screen, the
// beeps and the files. A run whose scripted keys end stops with "input past
// end" at the next prompt, which is where the screen is inspected.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "graphics/hardware_config.h"
#include "machines/program_arguments.h"
#include "machines/test_machine.h"
#include "programs/veemodel/dialogue.h"
#include "programs/veemodel/veemodel_flow.h"
#include "files/files.h"

namespace sv {
namespace {

using Rows = std::vector<std::string>;

const std::string kFirstPrompt = "  Enter Frequency (MHz), Apex Angle (Deg), Wire Diameter (cm)? ";
const std::string kGroundPrompt = "  Enter ground dielectric constant and conductivity (mhos/m)? ";
const std::string kAzimuthPrompt = "  Enter azimuth angle (deg) for elevation pattern calculation:? ";
const std::string kFeedPrompt = "  Enter height of feed point (meters)? ";
const std::string kTermPrompt = "  Enter height of termination (meters)? ";
const std::string kLengthsPrompt = "  Three radiating element lengths (meters), in order? ";
const std::string kTakeoffPrompt = "  Take-Off Angle for Azimuth Pattern? ";
const std::string kTypicalGroundRow = "7:  Typical: poor 5,.001   average 13,.005   good 20,.03   sea 81,5";
const std::string kAgainPrompt = "                        Another Run (Y/N)? ";

// The keys that end the waits of the charts of a pattern: its polar plot,
// then its XY chart.
const std::string kChartKeys = "kk";

// Keys of the worked example up to (not including) the take-off angle.
const std::string kWorkedExample = "x28,40,.2\n13,.005\n0\n10\n10\n20,30,40\n" + kChartKeys;

// A test machine with the screen set-up the charts read.
class VeemodelMachine : public TestMachine {
 public:
  VeemodelMachine() { files().ReplaceFile("HDWRE.CFG", "9,640,350\r\n"); }
};

std::string Trimmed(std::string text) {
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// Runs veemodel until its keys end; returns the error that ended it.
int RunUntilKeysEnd(TestMachine& test) {
  std::optional<FatalError> error = test.Run(RunVeemodel);
  return error ? error->error_number() : 0;
}

TEST(VeemodelTitle, ShowsTitleInWhiteOnBlueAndWaitsForAKey) {
  VeemodelMachine test;
  EXPECT_EQ(RunUntilKeysEnd(test), kInputPastEnd);
  Rows rows = test.ScreenRows();
  EXPECT_EQ(rows[8], std::string(29, ' ') + "SLOPING VEE ANTENNA");
  EXPECT_EQ(rows[10], std::string(29, ' ') + "     Ver.  2.0");
  EXPECT_EQ(rows[14], std::string(34, ' ') + "Any key ...");
  // The maker's notice starts at column 21 of row 25.
  EXPECT_EQ(rows[24].substr(0, 20), std::string(20, ' '));
  EXPECT_NE(rows[24][20], ' ');
  EXPECT_EQ(test.screen().At(9, 30).foreground, kBrightWhite);
  EXPECT_EQ(test.screen().At(1, 1).background, kBlue);
}

// The title's version is the one --version prints, in the same 19 columns
// whatever its length.
TEST(VeemodelTitle, VersionLineIsTheSuiteVersionInItsField) {
  EXPECT_EQ(TitleVersionLine("2.0"), "     Ver.  2.0     ");
  EXPECT_EQ(TitleVersionLine("2.10.3"), "     Ver.  2.10.3  ");
  EXPECT_EQ(TitleVersionLine("12.345.6789"), "     Ver.  12.345.6789");
  EXPECT_EQ(TitleVersionLine(SuiteVersion()).size(), 19u);
  EXPECT_NE(VersionText("veemodel").find(" " + std::string(SuiteVersion()) + "\n"), std::string::npos);
}

TEST(VeemodelDialogue, WorkedExampleShowsTheInputResistance) {
  VeemodelMachine test;
  test.Type("x28,40,.2\n13,.005\n");
  EXPECT_EQ(RunUntilKeysEnd(test), kInputPastEnd);
  EXPECT_EQ(test.NonEmptyRows(),
            (Rows{"3:  Input resistance =  692.148 ohms", "5:" + Trimmed(kAzimuthPrompt)}));
  EXPECT_EQ(test.screen().cursor_row(), 5);
  EXPECT_EQ(test.screen().cursor_column(), static_cast<int>(kAzimuthPrompt.size()) + 1);
  EXPECT_EQ(test.beep_count(), 0);
}

// Every bound of the dialogue: keys before the entry, the entry, whether it
// is accepted, and the prompt shown next (the same one, alone on a cleared
// screen, after a rejection).
struct BoundCase {
  const char* name;
  std::string keys_before;
  std::string entry;
  bool accepted;
  int next_row;
  std::string next_prompt;
  std::string reason = "";  // on row 20 after a rejection
};

class VeemodelBounds : public testing::TestWithParam<BoundCase> {};

TEST_P(VeemodelBounds, AcceptsOrBeepsAndRepeats) {
  const BoundCase& bound = GetParam();
  VeemodelMachine test;
  test.Type("x" + bound.keys_before + bound.entry + "\n");
  EXPECT_EQ(RunUntilKeysEnd(test), kInputPastEnd);
  if (bound.accepted) {
    EXPECT_EQ(test.beep_count(), 0);
    EXPECT_EQ(test.screen().RowText(bound.next_row).substr(0, bound.next_prompt.size()),
              bound.next_prompt);
  } else {
    EXPECT_EQ(test.beep_count(), 1);
    Rows expected{std::to_string(bound.next_row) + ":" + Trimmed(bound.next_prompt), "20:  " + bound.reason};
    // The ground prompt's screen shows typical values under it.
    if (bound.next_prompt == kGroundPrompt) expected.insert(expected.begin() + 1, kTypicalGroundRow);
    EXPECT_EQ(test.NonEmptyRows(), expected);
  }
}

const std::string kToGround = "28,40,.2\n";
const std::string kToAzimuth = kToGround + "13,.005\n";
const std::string kToFeed = kToAzimuth + "0\n";
const std::string kToTerm = kToFeed + "10\n";
const std::string kToLengths = kToTerm + "10\n";

INSTANTIATE_TEST_SUITE_P(
    EveryBound, VeemodelBounds,
    testing::Values(
        BoundCase{"Apex180Diameter100", "", "28,180,100", true, 5, kGroundPrompt},
        BoundCase{"Apex0", "", "28,0,.2", false, 3, kFirstPrompt, "apex 0: must be above 0 and at most 180"},
        BoundCase{"ApexAbove180", "", "28,180.5,.2", false, 3, kFirstPrompt, "apex 180.5: must be above 0 and at most 180"},
        BoundCase{"Diameter0", "", "28,40,0", false, 3, kFirstPrompt, "wire 0: must be above 0 and at most 100"},
        BoundCase{"DiameterAbove100", "", "28,40,100.01", false, 3, kFirstPrompt, "wire 100.01: must be above 0 and at most 100"},
        BoundCase{"OnlyOneNumber", "", "28", false, 3, kFirstPrompt, "apex 0: must be above 0 and at most 180"},
        // 9999 MHz with a wide apex and a thin wire: the resistance is above 0.
        BoundCase{"Frequency9999", "", "9999,180,.001", true, 5, kGroundPrompt},
        // At or below 0 ohms the resistance formula does not hold.
        BoundCase{"ResistanceNegative", "", "7.1,1,10", false, 3, kFirstPrompt,
                  "input resistance -52.861 ohms: must be above 0 (wider apex or thinner wire)"},
        BoundCase{"ResistanceAt9999MHz", "", "9999,40,.2", false, 3, kFirstPrompt,
                  "input resistance -13.216 ohms: must be above 0 (wider apex or thinner wire)"},
        BoundCase{"FrequencyAbove9999", "", "9999.5,40,.2", false, 3, kFirstPrompt, "frequency 9999.5: must be above 0 and at most 9999"},
        BoundCase{"Frequency0", "", "0,40,.2", false, 3, kFirstPrompt, "frequency 0: must be above 0 and at most 9999"},
        BoundCase{"FrequencyNegative", "", "-7,40,.2", false, 3, kFirstPrompt, "frequency -7: must be above 0 and at most 9999"},
        BoundCase{"FreeSpaceGround", kToGround, "1,0", true, 5, kAzimuthPrompt},
        BoundCase{"Epsilon99Sigma99", kToGround, "99,99", true, 5, kAzimuthPrompt},
        BoundCase{"EpsilonBelow1", kToGround, ".99,0", false, 5, kGroundPrompt, "dielectric constant .99: must be at least 1 and at most 99"},
        BoundCase{"EpsilonAbove99", kToGround, "99.5,0", false, 5, kGroundPrompt, "dielectric constant 99.5: must be at least 1 and at most 99"},
        BoundCase{"SigmaNegative", kToGround, "13,-.001", false, 5, kGroundPrompt, "conductivity -.001: must be at least 0 and at most 99"},
        BoundCase{"SigmaAbove99", kToGround, "13,99.01", false, 5, kGroundPrompt, "conductivity 99.01: must be at least 0 and at most 99"},
        BoundCase{"AzimuthMinus90", kToAzimuth, "-90", true, 7, kFeedPrompt},
        BoundCase{"Azimuth90", kToAzimuth, "90", true, 7, kFeedPrompt},
        BoundCase{"AzimuthAbove90", kToAzimuth, "90.5", false, 5, kAzimuthPrompt, "azimuth 90.5: must be at least -90 and at most 90"},
        BoundCase{"AzimuthBelowMinus90", kToAzimuth, "-90.5", false, 5, kAzimuthPrompt, "azimuth -90.5: must be at least -90 and at most 90"},
        BoundCase{"FeedHeight0", kToFeed, "0", true, 9, kTermPrompt},
        BoundCase{"FeedHeight999", kToFeed, "999", true, 9, kTermPrompt},
        BoundCase{"FeedHeightAbove999", kToFeed, "999.1", false, 7, kFeedPrompt, "feed height 999.1: must be at least 0 and at most 999"},
        BoundCase{"FeedHeightNegative", kToFeed, "-1", false, 7, kFeedPrompt, "feed height -1: must be at least 0 and at most 999"},
        BoundCase{"TermHeight0", kToTerm, "0", true, 11, kLengthsPrompt},
        BoundCase{"TermHeight999", kToTerm, "999", true, 11, kLengthsPrompt},
        BoundCase{"TermHeightAbove999", kToTerm, "999.1", false, 9, kTermPrompt, "termination height 999.1: must be at least 0 and at most 999"},
        BoundCase{"LengthsNotInOrder", kToLengths, "10,9,12", false, 11, kLengthsPrompt, "lengths must not fall: 10, 9, 12"},
        BoundCase{"LengthsThirdShorter", kToLengths, "10,12,11", false, 11, kLengthsPrompt, "lengths must not fall: 10, 12, 11"},
        BoundCase{"LengthZero", kToLengths, "0,9,12", false, 11, kLengthsPrompt, "lengths must be above 0: 0, 9, 12"},
        BoundCase{"LengthsMissing", kToLengths, "10,20", false, 11, kLengthsPrompt, "lengths must be above 0: 10, 20, 0"},
        // Lengths whose phase the model cannot compute: clamped to the
        // largest long double, far beyond a double, beyond 1e12 rad.
        // Typing slips: text that no value reads, or more values than asked.
        BoundCase{"DecimalCommas", "", "7,1,40,0,2", false, 3, kFirstPrompt,
                  "3 values asked, 5 typed (a decimal comma? use a point)"},
        BoundCase{"WordForAHeight", kToFeed, "fifteen", false, 7, kFeedPrompt, "not a number: \"fifteen\""},
        BoundCase{"LetterO", kToFeed, "1O", false, 7, kFeedPrompt, "not a number: \"1O\" (the letter O for a zero?)"},
        BoundCase{"Semicolon", kToGround, "13;.005", false, 5, kGroundPrompt,
                  "not a number: \"13;.005\" (separate the values with commas)"},
        BoundCase{"NaN", kToAzimuth, "nan", false, 5, kAzimuthPrompt, "not a number: \"nan\""},
        BoundCase{"Inf", kToTerm, "inf", false, 9, kTermPrompt, "not a number: \"inf\""},
        BoundCase{"SlipInTheSecondValue", "", "28,4O,.2", false, 3, kFirstPrompt,
                  "not a number: \"4O\" (the letter O for a zero?)"},
        // Empty fields and missing values still read as 0.
        BoundCase{"EmptyFieldIsZero", kToAzimuth, ",", true, 7, kFeedPrompt},
        BoundCase{"TrailingComma", kToGround, "13,.005,", true, 5, kAzimuthPrompt},
        BoundCase{"LengthsLargestLongDouble", kToLengths, "1e4933,1e4933,1e4933", false, 11, kLengthsPrompt,
                  "length 1.18973149535723E+4932: must be at most 1.7E+12 m at this frequency"},
        BoundCase{"LengthBeyondADouble", kToLengths, "20,30,1e5000", false, 11, kLengthsPrompt,
                  "length 1.18973149535723E+4932: must be at most 1.7E+12 m at this frequency"},
        BoundCase{"Length1e308", kToLengths, "20,30,1e308", false, 11, kLengthsPrompt,
                  "length 1E+308: must be at most 1.7E+12 m at this frequency"}),
    [](const testing::TestParamInfo<BoundCase>& info) { return std::string(info.param.name); });

TEST(VeemodelDialogue, EqualLengthsStartTheElevationSweep) {
  VeemodelMachine test;
  test.Type("x" + kToLengths + "10,10,10\n" + kChartKeys);
  EXPECT_EQ(RunUntilKeysEnd(test), kInputPastEnd);
  EXPECT_EQ(test.beep_count(), 0);
  EXPECT_TRUE(test.files().Exists("SV_ELPAT.DAT"));
  EXPECT_EQ(test.screen().RowText(12).substr(0, kTakeoffPrompt.size()), kTakeoffPrompt);
}

TEST(VeemodelRun, WorkedExampleShowsTakeoffOfTheMaximumAndWritesBothFiles) {
  VeemodelMachine test;
  test.Type(kWorkedExample);
  EXPECT_EQ(RunUntilKeysEnd(test), kInputPastEnd);
  EXPECT_EQ(test.NonEmptyRows(),
            (Rows{"10:  INFO:  At  0  deg Azimuth, maximum gain is at  13  deg Take-Off angle",
                  "12:" + Trimmed(kTakeoffPrompt)}));
  EXPECT_TRUE(test.files().Exists("SV_ELPAT.DAT"));
  EXPECT_FALSE(test.files().Exists("SV_AZPAT.DAT"));

  test.Type("13\n");
  EXPECT_EQ(RunUntilKeysEnd(test), kInputPastEnd);
}

// After each pattern file its polar plot, then its XY chart, each drawn
// from the file in white on blue, wait for their keys; the text screen comes
// back after them.
TEST(VeemodelCharts, EachPatternFileIsShownAsAPolarPlot) {
  VeemodelMachine test;
  test.Type("x28,40,.2\n13,.005\n0\n10\n10\n20,30,40\n");
  EXPECT_EQ(RunUntilKeysEnd(test), kInputPastEnd);
  EXPECT_EQ(test.graphics().mode(), 9);
  EXPECT_EQ(test.files().ReadWholeFile("POL_PLOT.CFG"), " 55 , 40 , 5 , 3 , 10 \r\n");
  // The record count over "Computing ...": the plot keeps the text screen.
  EXPECT_EQ(test.NonEmptyRows(), (Rows{"1: 181", "10:" + std::string(31, ' ') + "Computing ..."}));
  // The elevation plot's horizontal axis on row 217, dashed from column 1.
  EXPECT_NE(test.graphics().At(1, 217), 0);
  EXPECT_EQ(test.graphics().At(2, 217), 0);
  EXPECT_EQ(test.graphics().At(1, 199), 0);

  VeemodelMachine azimuth;
  azimuth.Type(kWorkedExample + "13\n");
  EXPECT_EQ(RunUntilKeysEnd(azimuth), kInputPastEnd);
  EXPECT_TRUE(azimuth.files().Exists("SV_AZPAT.DAT"));
  // The azimuth plot's axis on row 199.
  EXPECT_NE(azimuth.graphics().At(1, 199), 0);
  EXPECT_EQ(azimuth.graphics().At(1, 217), 0);
}

TEST(VeemodelCharts, EachPatternFileIsShownAsAnXyChart) {
  // One key past each polar plot.
  for (const std::string& keys : {std::string("x28,40,.2\n13,.005\n0\n10\n10\n20,30,40\nk"), kWorkedExample + "13\nk"}) {
    VeemodelMachine test;
    test.Type(keys);
    EXPECT_EQ(RunUntilKeysEnd(test), kInputPastEnd);
    EXPECT_EQ(test.graphics().mode(), 9);
    EXPECT_EQ(test.graphics().foreground(), kBrightWhite);
    EXPECT_EQ(test.graphics().background(), kBlue);
    EXPECT_EQ(test.graphics().At(96, 61), kBrightWhite) << "the frame's corner";
    // The count of the file's 181 groups, from both passes.
    EXPECT_EQ(test.NonEmptyRows(), Rows{"1: 181"});
  }
  VeemodelMachine test;
  test.Type(kWorkedExample);
  EXPECT_EQ(RunUntilKeysEnd(test), kInputPastEnd);
  EXPECT_EQ(test.graphics().mode(), 0) << "the INFO screen is in the text mode";
}

// HDWRE.CFG is checked before the title screen: a file the charts could
// not use ends the run at once with the report of the first chart, the
// advice line under it, no key read, nothing shown and no file written.
struct StartCheckCase {
  const char* name;
  std::optional<std::string> hardware_config;  // nothing: no file
  int error_number;
  std::string what_failed;
};

TEST(VeemodelStart, HardwareConfigIsCheckedBeforeTheTitleScreen) {
  const StartCheckCase cases[] = {
      {"missing", std::nullopt, kFileNotFound, "file not found: HDWRE.CFG"},
      {"text mode", "0,640,480\r\n", kIllegalFunctionCall,
       "illegal function call: HDWRE.CFG selects screen mode 0, the text mode"},
      {"mode 3", "3,720,348\r\n", kIllegalFunctionCall,
       "illegal function call: HDWRE.CFG selects screen mode 3, no such mode"},
      {"mode 13", "13,640,480\r\n", kIllegalFunctionCall,
       "illegal function call: HDWRE.CFG selects screen mode 13, no such mode"},
      {"two numbers", "12,640\r\n", kInputPastEnd, "input past end: HDWRE.CFG"},
      {"empty", "", kInputPastEnd, "input past end: HDWRE.CFG"},
  };
  for (const StartCheckCase& c : cases) {
    TestMachine test;
    if (c.hardware_config) test.files().ReplaceFile("HDWRE.CFG", *c.hardware_config);
    test.Type(kWorkedExample);
    std::optional<FatalError> error = test.Run(RunVeemodel);
    ASSERT_TRUE(error.has_value()) << c.name;
    EXPECT_EQ(error->error_number(), c.error_number) << c.name;
    EXPECT_EQ(error->what_failed(), c.what_failed) << c.name;
    EXPECT_EQ(error->advice(), HardwareConfigAdvice()) << c.name;
    EXPECT_EQ(test.keys_left(), kWorkedExample.size()) << c.name;
    EXPECT_TRUE(test.NonEmptyRows().empty()) << c.name;
    EXPECT_FALSE(test.graphics().graphics_on()) << c.name;
    EXPECT_FALSE(test.files().Exists("SV_ELPAT.DAT")) << c.name;
    EXPECT_FALSE(test.files().Exists("POL_PLOT.CFG")) << c.name;
  }
}

// A machine whose HDWRE.CFG is removed while the elevation pattern is
// computed (at the flow's Present before the sweep): the file was there at
// the start, and is read again at the first chart.
class ConfigRemovedDuringTheRun : public VeemodelMachine {
 private:
  void Present() override { std::filesystem::remove(folder() / "HDWRE.CFG"); }
};

TEST(VeemodelCharts, HardwareConfigGoneAtTheFirstChartEndsTheRunAfterThePatternFile) {
  ConfigRemovedDuringTheRun test;
  test.Type(kWorkedExample);
  std::optional<FatalError> error = test.Run(RunVeemodel);
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->ReportText(), "Error 53 (file not found: HDWRE.CFG)");
  EXPECT_EQ(error->advice(), HardwareConfigAdvice()) << "every read of the file says what it holds";
  EXPECT_TRUE(test.files().Exists("SV_ELPAT.DAT"));
}

TEST(VeemodelRun, RejectedTakeoffShowsTheInfoLineAgainWithTheReason) {
  const std::pair<const char*, const char*> cases[] = {
      {"0", "take-off 0: must be above 0 and at most 89"},
      {"89.5", "take-off 89.5: must be above 0 and at most 89"},
      {"-5", "take-off -5: must be above 0 and at most 89"},
      {"13 deg", "not a number: \"13 deg\""},
      {"13,5", "1 value asked, 2 typed (a decimal comma? use a point)"},
  };
  for (const auto& [entry, reason] : cases) {
    VeemodelMachine test;
    test.Type(kWorkedExample + entry + "\n");
    EXPECT_EQ(RunUntilKeysEnd(test), kInputPastEnd) << entry;
    EXPECT_EQ(test.beep_count(), 1) << entry;
    EXPECT_EQ(test.NonEmptyRows(),
              (Rows{"10:  INFO:  At  0  deg Azimuth, maximum gain is at  13  deg Take-Off angle",
                    "12:" + Trimmed(kTakeoffPrompt), "20:  " + std::string(reason)}))
        << entry;
  }
}

TEST(VeemodelRun, AcceptedTakeoffWritesTheAzimuthFileAndAsksForAnotherRun) {
  VeemodelMachine test;
  test.Type(kWorkedExample + "89\n" + kChartKeys);
  EXPECT_EQ(RunUntilKeysEnd(test), kInputPastEnd);
  EXPECT_TRUE(test.files().Exists("SV_AZPAT.DAT"));
  EXPECT_EQ(test.NonEmptyRows(), Rows{"10:" + Trimmed(kAgainPrompt)});
}

// The answers to "Another Run": Y and y start a new run at the frequency
// prompt, N and n end the program; anything else beeps and asks again on
// the same screen.
struct AnswerCase {
  const char* answer;
  enum Outcome { kNewRun, kEnd, kAskAgain } outcome;
};

class VeemodelRunAgain : public testing::TestWithParam<AnswerCase> {};

TEST_P(VeemodelRunAgain, Answers) {
  const AnswerCase& answer = GetParam();
  VeemodelMachine test;
  test.Type(kWorkedExample + "13\n" + kChartKeys + answer.answer + "\n");
  std::optional<FatalError> error = test.Run(RunVeemodel);
  switch (answer.outcome) {
    case AnswerCase::kEnd:
      EXPECT_FALSE(error.has_value());
      EXPECT_EQ(test.beep_count(), 0);
      break;
    case AnswerCase::kNewRun:
      ASSERT_TRUE(error.has_value());
      EXPECT_EQ(test.beep_count(), 0);
      EXPECT_EQ(test.NonEmptyRows(), Rows{"3:" + Trimmed(kFirstPrompt)});
      break;
    case AnswerCase::kAskAgain:
      ASSERT_TRUE(error.has_value());
      EXPECT_EQ(test.beep_count(), 1);
      // Not cleared: the old answer is still there, the nine blanks erased
      // the question mark and the start of what followed it.
      EXPECT_EQ(test.screen().RowText(10).substr(0, kAgainPrompt.size()), kAgainPrompt);
      EXPECT_EQ(test.screen().cursor_row(), 10);
      EXPECT_EQ(test.screen().cursor_column(), static_cast<int>(kAgainPrompt.size()) + 1);
      break;
  }
}

INSTANTIATE_TEST_SUITE_P(
    EveryAnswer, VeemodelRunAgain,
    testing::Values(AnswerCase{"Y", AnswerCase::kNewRun}, AnswerCase{"y", AnswerCase::kNewRun},
                    AnswerCase{" Y", AnswerCase::kNewRun}, AnswerCase{"Y,more", AnswerCase::kNewRun},
                    AnswerCase{"N", AnswerCase::kEnd}, AnswerCase{"n", AnswerCase::kEnd},
                    AnswerCase{"yes", AnswerCase::kAskAgain}, AnswerCase{"", AnswerCase::kAskAgain},
                    AnswerCase{"Y ", AnswerCase::kAskAgain}, AnswerCase{"x", AnswerCase::kAskAgain}),
    [](const testing::TestParamInfo<AnswerCase>& info) {
      // Letters kept, anything else spelled out, so every answer has a name.
      std::string name = "Answer";
      for (char c : std::string(info.param.answer)) {
        if (std::isalnum(static_cast<unsigned char>(c))) {
          name += c == 'y' || c == 'n' ? std::string("Lower") + static_cast<char>(c - 32) : std::string(1, c);
        } else {
          name += c == ' ' ? "Blank" : "Comma";
        }
      }
      return name == "Answer" ? std::string("AnswerEmpty") : name;
    });

TEST(VeemodelRunAgain, RejectedLongAnswerIsPartlyErasedBeforeTheQuestionReturns) {
  VeemodelMachine test;
  test.Type(kWorkedExample + "13\n" + kChartKeys + "abcdefghijk\n");
  EXPECT_EQ(RunUntilKeysEnd(test), kInputPastEnd);
  // "? " at columns 42-43 and the answer from column 44: nine blanks from
  // column 42 leave the answer's last four characters.
  EXPECT_EQ(test.screen().RowTextTrimmed(10), kAgainPrompt + std::string(7, ' ') + "hijk");
}

// Legs that cannot meet the apex angle: the warning, then the heights are
// asked again; no pattern file is written and earlier ones stay as they were.
TEST(VeemodelSlopeWarning, ImpossibleLegsWarnWithTheReasonAndAskTheHeightsAgain) {
  struct Case {
    const char* heights_and_lengths;
    const char* reason;
  };
  for (Case geometry : {Case{"0\n20\n30,30,30\n", "30 m legs slope 41.8 deg, apex 170 allows at most 5 deg"},
                        Case{"0\n50\n10,20,30\n", "legs shorter than the height difference 50 m"},
                        Case{"50\n0\n60,60,60\n", "60 m legs slope 56.4 deg, apex 170 allows at most 5 deg"},
                        Case{"0\n30\n30,40,50\n", "30 m legs slope 90 deg, apex 170 allows at most 5 deg"}}) {
    const std::string keys = "x28,170,.2\n13,.005\n0\n" + std::string(geometry.heights_and_lengths);
    VeemodelMachine warned;
    warned.Type(keys);
    EXPECT_EQ(RunUntilKeysEnd(warned), kInputPastEnd) << geometry.heights_and_lengths;
    EXPECT_EQ(warned.NonEmptyRows(),
              (Rows{"10:" + std::string(19, ' ') + "WARNING!  Error in slope angle calculation ...",
                    "11:  " + std::string(geometry.reason), "12:  Enter: the heights and lengths are asked again",
                    "13:?"}));
    EXPECT_EQ(warned.screen().cursor_row(), 13);
    EXPECT_EQ(warned.screen().cursor_column(), 3);

    VeemodelMachine test;
    test.files().ReplaceFile("SV_ELPAT.DAT", "old\r\n");
    test.Type(keys + "ok\n");
    EXPECT_EQ(RunUntilKeysEnd(test), kInputPastEnd) << geometry.heights_and_lengths;
    EXPECT_EQ(test.beep_count(), 1);
    EXPECT_EQ(test.NonEmptyRows(), Rows{"7:" + Trimmed(kFeedPrompt)});
    EXPECT_EQ(test.files().ReadWholeFile("SV_ELPAT.DAT"), "old\r\n");
    EXPECT_FALSE(test.files().Exists("SV_AZPAT.DAT"));
  }
}

TEST(VeemodelSlopeWarning, CorrectedHeightsAfterTheWarningComputeTheRun) {
  VeemodelMachine test;
  test.Type("x28,170,.2\n13,.005\n0\n0\n20\n30,30,30\n\n10\n10\n30,30,30\n" + kChartKeys);
  EXPECT_EQ(RunUntilKeysEnd(test), kInputPastEnd);
  EXPECT_TRUE(test.files().Exists("SV_ELPAT.DAT"));
  EXPECT_EQ(test.screen().RowText(12).substr(0, kTakeoffPrompt.size()), kTakeoffPrompt);
}

TEST(VeemodelRun, StraightWireFedAtItsCentreComputes) {
  VeemodelMachine test;
  test.Type("x28,180,.2\n13,.005\n0\n10\n10\n20,30,40\n" + kChartKeys);
  EXPECT_EQ(RunUntilKeysEnd(test), kInputPastEnd);
  EXPECT_EQ(test.beep_count(), 0);
  EXPECT_TRUE(test.files().Exists("SV_ELPAT.DAT"));
}

TEST(VeemodelRun, ComputingIsPresentedBeforeEachSweep) {
  VeemodelMachine test;
  test.Type(kWorkedExample + "13\n");
  EXPECT_EQ(RunUntilKeysEnd(test), kInputPastEnd);
  const Rows computing = {"10:" + std::string(31, ' ') + "Computing ..."};
  ASSERT_EQ(test.presented_screens().size(), 2u);
  for (const std::vector<std::string>& screen : test.presented_screens()) {
    Rows non_empty;
    for (size_t row = 0; row < screen.size(); ++row) {
      if (!screen[row].empty()) non_empty.push_back(std::to_string(row + 1) + ":" + screen[row]);
    }
    EXPECT_EQ(non_empty, computing);
  }
}

TEST(VeemodelRun, InfoLineShowsTheAzimuthWithFifteenDigits) {
  VeemodelMachine test;
  test.Type("x28,40,.2\n13,.005\n12.3456789\n10\n10\n20,30,40\n" + kChartKeys);
  EXPECT_EQ(RunUntilKeysEnd(test), kInputPastEnd);
  EXPECT_EQ(test.screen().RowTextTrimmed(10).substr(0, 35), "  INFO:  At  12.3456789  deg Azimut");
}

TEST(VeemodelRun, EachRejectedEntryBeepsAndWaitsExactlyEightTicks) {
  VeemodelMachine test;
  const uint64_t start = test.ticks();
  test.Type("x28,0,.2\n28,40,0\n28,40,.2\n.5,0\n");
  EXPECT_EQ(RunUntilKeysEnd(test), kInputPastEnd);
  EXPECT_EQ(test.beep_count(), 3);
  EXPECT_EQ(test.ticks(), start + 3 * 8);
}

// The longest leg's phase k L may reach 1e12 rad and no further, with k =
// 2 pi / wavelength and the wavelength 299.8 / f, 299.8 in single precision.
// Lengths a relative 1e-15 either side of that bound, at the lowest, a
// middle and the highest frequency.
std::string LengthText(long double length_m) {
  char text[64];
  std::snprintf(text, sizeof text, "%.21Lg", length_m);
  return text;
}

TEST(VeemodelDialogue, LongestLegPhaseOfAtMostTenToTheTwelveRadians) {
  const long double pi = 4 * atanl(1.0L);
  for (const char* frequency : {".001", "14", "9999"}) {
    const long double wavelength_m = static_cast<long double>(299.8f) / std::strtold(frequency, nullptr);
    const long double bound_m = 1e12L * wavelength_m / (2 * pi);
    // A wide apex and a thin wire: the input resistance stays above 0 up to 9999 MHz.
    const std::string keys = "x" + std::string(frequency) + ",120,.01\n13,.005\n0\n10\n10\n20,30,";
    {
      VeemodelMachine test;
      test.files().ReplaceFile("SV_ELPAT.DAT", "previous el\r\n");
      test.Type(keys + LengthText(bound_m * (1 + 1e-15L)) + "\n");
      EXPECT_EQ(RunUntilKeysEnd(test), kInputPastEnd);
      EXPECT_EQ(test.beep_count(), 1) << frequency << " MHz";
      ASSERT_EQ(test.NonEmptyRows().size(), 2u) << testing::PrintToString(test.NonEmptyRows());
      EXPECT_EQ(test.NonEmptyRows()[0], "11:" + Trimmed(kLengthsPrompt)) << frequency << " MHz";
      EXPECT_TRUE(test.NonEmptyRows()[1].starts_with("20:  length ")) << test.NonEmptyRows()[1];
      EXPECT_NE(test.NonEmptyRows()[1].find(": must be at most "), std::string::npos)
          << test.NonEmptyRows()[1];
      EXPECT_EQ(test.files().ReadWholeFile("SV_ELPAT.DAT"), "previous el\r\n");
    }
    {
      VeemodelMachine test;
      test.Type(keys + LengthText(bound_m * (1 - 1e-15L)) + "\n");
      EXPECT_EQ(RunUntilKeysEnd(test), kInputPastEnd);
      EXPECT_EQ(test.beep_count(), 0) << frequency << " MHz";
      // The sweep ran: every gain was finite, or no file would be written.
      EXPECT_TRUE(test.files().Exists("SV_ELPAT.DAT")) << frequency << " MHz";
    }
  }
}

}  // namespace
}  // namespace sv
