#include "console/line_input.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cfloat>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "machines/test_machine.h"

namespace sv {
namespace {

using testing::ElementsAre;

struct NumbersCase {
  std::string line;
  size_t count;
  std::vector<long double> expected;
};

class ParseNumbersTest : public testing::TestWithParam<NumbersCase> {};

TEST_P(ParseNumbersTest, ReadsValues) {
  const NumbersCase& c = GetParam();
  EXPECT_EQ(ParseNumbers(c.line, c.count), c.expected) << "line \"" << c.line << "\"";
}

INSTANTIATE_TEST_SUITE_P(
    DocumentedExamples, ParseNumbersTest,
    testing::Values(NumbersCase{"7,14,21", 3, {7, 14, 21}}, NumbersCase{" 7 , 14,21 ", 3, {7, 14, 21}},
                    NumbersCase{"7,,14", 3, {7, 0, 14}}, NumbersCase{"7", 3, {7, 0, 0}},
                    NumbersCase{"abc,5,6", 3, {0, 0, 0}}, NumbersCase{"7x,5,6", 3, {7, 0, 0}},
                    NumbersCase{"1E3", 3, {1000, 0, 0}}, NumbersCase{"&H10", 3, {16, 0, 0}},
                    NumbersCase{"     ", 3, {0, 0, 0}}));

INSTANTIATE_TEST_SUITE_P(
    Syntax, ParseNumbersTest,
    testing::Values(
        NumbersCase{"", 2, {0, 0}}, NumbersCase{"1,2,3,4", 3, {1, 2, 3}},
        NumbersCase{"5", 0, {}},
        // Tabs and line feeds are skipped like blanks.
        NumbersCase{"\t3\n,\n4\t", 2, {3, 4}},
        // A blank between two values is no separator: reading stops at "8".
        NumbersCase{"7 8,9", 3, {7, 0, 0}},
        // Signs, points and exponents in all their letters.
        NumbersCase{"-.5,+2.,-3", 3, {-0.5, 2, -3}}, NumbersCase{"1.5D2,2e-1,3E+1", 3, {150, 0.2L, 30}},
        NumbersCase{"4d1,25e0", 2, {40, 25}},
        // An exponent letter without digits ends the number and stops reading.
        NumbersCase{"2e,5", 2, {2, 0}}, NumbersCase{"2E+,5", 2, {2, 0}}, NumbersCase{"2.5.3,4", 2, {2.5, 0}},
        // A sign or point without digits is 0 and the reading goes on.
        NumbersCase{"-,5", 2, {0, 5}}, NumbersCase{".,5", 2, {0, 5}},
        NumbersCase{"+ 5", 2, {0, 0}},
        // Radix integers, letters in either case; a sign applies to them too.
        NumbersCase{"&hff,&O17,&q7,&B101", 4, {255, 15, 7, 5}}, NumbersCase{"-&H10", 1, {-16}},
        NumbersCase{"&H,3", 2, {0, 3}}, NumbersCase{"&B102,3", 2, {2, 0}}, NumbersCase{"&HFFFF", 1, {65535}},
        NumbersCase{"&HFFFFFFFFFFFFFFFFFFFF", 1, {static_cast<long double>(UINT64_MAX)}},
        NumbersCase{"&X1,2", 2, {0, 0}},
        // Leading zeros are not significant; only 18 significant digits count.
        NumbersCase{"000123.2500", 1, {123.25}},
        NumbersCase{"1234567890123456789", 1, {1234567890123456780.0L}},
        NumbersCase{"12345678901234567891234", 1, {12345678901234567800000.0L}},
        // No infinities: the largest finite value, or 0 below the range.
        NumbersCase{"1E99999,-1D5000,1E-99999,1E-5000", 4, {LDBL_MAX, -LDBL_MAX, 0, 0}},
        NumbersCase{"1" + std::string(6000, '0'), 1, {LDBL_MAX}},
        NumbersCase{"." + std::string(6000, '0') + "1", 1, {0}},
        NumbersCase{"1E" + std::string(500, '9'), 1, {LDBL_MAX}}));

// The slips FindTypingSlip refuses, with their reasons, and lines that read
// as typed (nothing refused) although some of their values read as 0.
struct SlipCase {
  std::string line;
  size_t count;
  std::optional<std::string> reason;
};

void PrintTo(const SlipCase& c, std::ostream* out) { *out << testing::PrintToString(c.line) << "/" << c.count; }

class TypingSlipTest : public testing::TestWithParam<SlipCase> {};

TEST_P(TypingSlipTest, NamesTheSlipOrNone) {
  const SlipCase& c = GetParam();
  EXPECT_EQ(FindTypingSlip(c.line, c.count), c.reason);
}

INSTANTIATE_TEST_SUITE_P(
    Slips, TypingSlipTest,
    testing::Values(
        SlipCase{"7,1,40,0,2", 3, "3 values asked, 5 typed (a decimal comma? use a point)"},
        SlipCase{"7,1", 1, "1 value asked, 2 typed (a decimal comma? use a point)"},
        SlipCase{"1,2,3,,,,9", 3, "3 values asked, 7 typed (a decimal comma? use a point)"},
        SlipCase{"fifteen", 1, "not a number: \"fifteen\""},
        SlipCase{"1O", 1, "not a number: \"1O\" (the letter O for a zero?)"},
        SlipCase{"O.5", 1, "not a number: \"O.5\" (the letter O for a zero?)"},
        SlipCase{"13;.005", 2, "not a number: \"13;.005\" (separate the values with commas)"},
        SlipCase{"7 8,9", 3, "not a number: \"7 8\" (separate the values with commas)"},
        SlipCase{"7 .3,7.5", 2, "not a number: \"7 .3\" (separate the values with commas)"},
        SlipCase{"7 -3", 2, "not a number: \"7 -3\" (separate the values with commas)"},
        // An O by no digit or point is a word, not a zero.
        SlipCase{"Oops,7", 2, "not a number: \"Oops\""}, SlipCase{"7,O", 2, "not a number: \"O\""},
        SlipCase{"13 deg", 1, "not a number: \"13 deg\""},
        SlipCase{"nan", 1, "not a number: \"nan\""}, SlipCase{"inf", 1, "not a number: \"inf\""},
        SlipCase{"-inf,2", 2, "not a number: \"-inf\""},
        // The slip in a later field is named, blanks around it trimmed.
        SlipCase{"28, 4x ,.2", 3, "not a number: \"4x\""},
        SlipCase{"abc,5,6", 3, "not a number: \"abc\""},
        SlipCase{"2e,5", 2, "not a number: \"2e\""}, SlipCase{"2.5.3,4", 2, "not a number: \"2.5.3\""},
        SlipCase{"&B102,3", 2, "not a number: \"&B102\""}, SlipCase{"+ 5", 2, "not a number: \"+ 5\" (separate the values with commas)"},
        // A long field is cut in the quote.
        SlipCase{"1" + std::string(40, 'x'), 1, "not a number: \"1" + std::string(20, 'x') + "...\""},
        // What reads as typed: empty fields, missing values, signs and
        // points alone (0), radix and exponent forms, blanks and a trailing comma.
        SlipCase{"7,,14", 3, std::nullopt}, SlipCase{"7", 3, std::nullopt}, SlipCase{"", 2, std::nullopt},
        SlipCase{"   ", 3, std::nullopt}, SlipCase{" 7 , 14,21 ", 3, std::nullopt},
        SlipCase{"1,2,3,", 3, std::nullopt}, SlipCase{"1,2,3, , ", 3, std::nullopt},
        SlipCase{"-,5", 2, std::nullopt}, SlipCase{".,5", 2, std::nullopt},
        SlipCase{"&H10,1E3,1.5D2", 3, std::nullopt}, SlipCase{"\t3\n,\n4\t", 2, std::nullopt}));

// A slip never changes what the line reads as: the values are those of
// ParseNumbers for every line.
TEST(TypingSlip, ReadTypedNumbersReadsTheValuesOfParseNumbers) {
  for (const std::string line : {"7,1,40,0,2", "fifteen", "1O", "13;.005", "7,,14"}) {
    TestMachine test;
    test.Type(line + "\n");
    std::optional<TypedNumbers> typed;
    test.Run([&](Machine& machine) { typed = ReadTypedNumbers(machine, "P", 3); });
    ASSERT_TRUE(typed.has_value());
    EXPECT_EQ(typed->values, ParseNumbers(line, 3)) << line;
    EXPECT_EQ(typed->slip, FindTypingSlip(line, 3)) << line;
  }
}

TEST(ParseNumbersConversion, IsCorrectlyRoundedInExtendedPrecision) {
  // 0.1 must come out as the long double nearest to 0.1, not a double's 0.1.
  EXPECT_EQ(ParseNumbers("0.1", 1)[0], std::strtold("0.1", nullptr));
  EXPECT_NE(ParseNumbers("0.1", 1)[0], static_cast<long double>(0.1));
  // The 19th and later significant digits are dropped before rounding.
  EXPECT_EQ(ParseNumbers(".1234567890123456789999", 1)[0], std::strtold("0.123456789012345678", nullptr));
  EXPECT_EQ(ParseNumbers("0.000123456789012345678999e3", 1)[0], std::strtold("0.123456789012345678", nullptr));
  EXPECT_EQ(ParseNumbers("1D-2", 1)[0], std::strtold("0.01", nullptr));
}

struct TextCase {
  std::string line;
  std::string expected;
};

class ParseTextTest : public testing::TestWithParam<TextCase> {};

TEST_P(ParseTextTest, ReadsAnswer) { EXPECT_EQ(ParseText(GetParam().line), GetParam().expected); }

INSTANTIATE_TEST_SUITE_P(
    Cases, ParseTextTest,
    testing::Values(TextCase{"Y", "Y"}, TextCase{"Y ", "Y "}, TextCase{"  \tyes", "yes"},
                    TextCase{"a ,b", "a "}, TextCase{"no, thanks", "no"}, TextCase{"", ""},
                    TextCase{"   ", ""}, TextCase{"\"a, b\" rest", "a, b"}, TextCase{"  \"open", "open"},
                    TextCase{"x\"y\"", "x\"y\""}, TextCase{",", ""}));

// The line editor, through the test machine's keyboard and screen.
class ReadLineTest : public testing::Test {
 protected:
  // Runs ReadLine and returns the typed line; fails the test on an error.
  std::string Read() {
    std::string line;
    std::optional<FatalError> error = test_machine.Run([&](Machine& machine) { line = ReadLine(machine); });
    EXPECT_FALSE(error.has_value()) << error->ReportText();
    return line;
  }

  TestMachine test_machine;
  TextScreen& screen = test_machine.screen();
};

TEST_F(ReadLineTest, EchoesAndEndsWithLineEnd) {
  screen.Print("Frequency? ");
  test_machine.Type("14.2,3\n");
  EXPECT_EQ(Read(), "14.2,3");
  EXPECT_THAT(test_machine.NonEmptyRows(), ElementsAre("1:Frequency? 14.2,3"));
  EXPECT_EQ(screen.cursor_row(), 2);
  EXPECT_EQ(screen.cursor_column(), 1);
  EXPECT_EQ(test_machine.keys_left(), 0u);
}

TEST_F(ReadLineTest, BackspaceDeleteAndLeftArrowRemoveLastCharacter) {
  screen.Print("? ");
  test_machine.Type("12\b3");
  test_machine.Type("4\x7f");
  test_machine.PressExtended(kScanLeft);
  test_machine.Type("9\n");
  EXPECT_EQ(Read(), "19");
  EXPECT_THAT(test_machine.NonEmptyRows(), ElementsAre("1:? 19"));
}

TEST_F(ReadLineTest, EscapeAndCtrlURemoveWholeEntryButNotPrompt) {
  for (const char* clear : {"\x1b", "\x15"}) {
    TestMachine machine;
    machine.screen().Print("? ");
    machine.Type("abc" + std::string(clear));
    machine.Type("\b\bxy\n");  // removing past the entry must keep the prompt
    std::string line;
    machine.Run([&](Machine& m) { line = ReadLine(m); });
    EXPECT_EQ(line, "xy") << testing::PrintToString(clear);
    EXPECT_THAT(machine.NonEmptyRows(), ElementsAre("1:? xy")) << testing::PrintToString(clear);
  }
}

TEST_F(ReadLineTest, IgnoresControlCharactersAndOtherExtendedKeys) {
  test_machine.Type("\x01" "a\tb\x7e");
  test_machine.PressExtended(kScanRight);
  test_machine.PressExtended(kScanF1);
  test_machine.Type("\xe9" "c\n");
  EXPECT_EQ(Read(), "ab~c");
  EXPECT_THAT(test_machine.NonEmptyRows(), ElementsAre("1:ab~c"));
}

TEST_F(ReadLineTest, RemovingAcrossWrapGoesBackToColumn80) {
  screen.Locate(3, 76);
  test_machine.Type("abcdefg");  // a-e fill 76-80, f and g go to row 4
  test_machine.Type("\b\b\b");   // removes g, f and e
  test_machine.Type("XY\n");
  EXPECT_EQ(Read(), "abcdXY");
  EXPECT_EQ(screen.RowText(3).substr(75), "abcdX");
  EXPECT_EQ(screen.RowTextTrimmed(4), "Y");
  EXPECT_EQ(screen.cursor_row(), 5);
}

TEST_F(ReadLineTest, EscapeAfterWrapAndScrollClearsEveryCell) {
  // Entry starting on row 24 wraps: the screen scrolls and the entry's first
  // part moves to row 23.
  screen.Locate(24, 1);
  screen.Print("? ");
  test_machine.Type(std::string(100, '7'));
  test_machine.Type("\x1b" "5\n");
  EXPECT_EQ(Read(), "5");
  EXPECT_EQ(screen.RowTextTrimmed(23), "? 5");
  EXPECT_EQ(screen.RowTextTrimmed(24), "");
}

TEST_F(ReadLineTest, KeysBeyond255CharactersAreIgnored) {
  test_machine.Type(std::string(254, 'a') + "bcd\n");
  std::string line = Read();
  EXPECT_EQ(line, std::string(254, 'a') + "b");
  // Three full rows and 15 characters on the fourth; "c" and "d" not echoed.
  EXPECT_EQ(screen.RowTextTrimmed(4), std::string(14, 'a') + "b");
}

TEST_F(ReadLineTest, RoomFreedByBackspaceCanBeUsedAgain) {
  test_machine.Type(std::string(255, 'a') + "\bz\n");
  EXPECT_EQ(Read(), std::string(254, 'a') + "z");
}

TEST_F(ReadLineTest, RunningOutOfKeysIsInputPastEnd) {
  test_machine.Type("12");
  std::optional<FatalError> error = test_machine.Run([](Machine& machine) { ReadLine(machine); });
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->error_number(), kInputPastEnd);
}

TEST(ReadNumbersTest, ShowsPromptWithQuestionMarkAndParsesLine) {
  TestMachine test_machine;
  test_machine.Type("0.2, 7\n");
  std::vector<long double> values;
  ASSERT_FALSE(test_machine.Run([&](Machine& machine) {
    values = ReadNumbers(machine, "Enter element diameter (cm): ", 3);
  }));
  EXPECT_THAT(values, ElementsAre(std::strtold("0.2", nullptr), 7, 0));
  EXPECT_THAT(test_machine.NonEmptyRows(), ElementsAre("1:Enter element diameter (cm): ? 0.2, 7"));
  EXPECT_EQ(test_machine.screen().cursor_row(), 2);
}

TEST(ReadTextTest, ShowsPromptAndKeepsTrailingBlanks) {
  TestMachine test_machine;
  test_machine.Type("  Y \n");
  std::string answer;
  ASSERT_FALSE(test_machine.Run([&](Machine& machine) { answer = ReadText(machine, "Another run (Y/N)"); }));
  EXPECT_EQ(answer, "Y ");
  EXPECT_THAT(test_machine.NonEmptyRows(), ElementsAre("1:Another run (Y/N)?   Y"));
}

}  // namespace
}  // namespace sv
