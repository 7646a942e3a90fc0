#include "console/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "console/fatal_error.h"

namespace sv {
namespace {

struct FreeCase {
  long double value;
  int digit_count;
  const char* expected;
};

class FormatFreeTest : public testing::TestWithParam<FreeCase> {};

TEST_P(FormatFreeTest, GivesText) {
  const FreeCase& c = GetParam();
  EXPECT_EQ(FormatFree(c.value, c.digit_count), c.expected) << "value " << static_cast<double>(c.value);
}

INSTANTIATE_TEST_SUITE_P(
    DocumentedExamples, FormatFreeTest,
    testing::Values(FreeCase{0, 15, " 0"}, FreeCase{7, 15, " 7"}, FreeCase{7.1, 15, " 7.1"},
                    FreeCase{0.2, 15, " .2"}, FreeCase{-0.05, 15, "-.05"}, FreeCase{14.2, 15, " 14.2"},
                    FreeCase{1.0 / 3.0, 15, " .333333333333333"},
                    FreeCase{2.0 / 3.0, 15, " .666666666666667"},
                    FreeCase{1e14, 15, " 100000000000000"}, FreeCase{1e15, 15, " 1E+15"},
                    FreeCase{1.5e-16, 15, " 1.5E-16"}, FreeCase{12345678, 7, " 1.234568E+7"},
                    FreeCase{99.99999999, 7, " 100"}));

INSTANTIATE_TEST_SUITE_P(
    Edges, FormatFreeTest,
    testing::Values(
        // Negative zero is zero.
        FreeCase{-0.0L, 15, " 0"},
        // A single-precision value shows its float digits only as far as N reaches.
        FreeCase{static_cast<long double>(0.1f), 7, " .1"},
        FreeCase{static_cast<long double>(299.8f), 7, " 299.8"},
        FreeCase{static_cast<long double>(299.8f), 15, " 299.799987792969"},
        // The 18-digit expansion of the double 0.1 shows at N = 18.
        FreeCase{0.1, 18, " .100000000000000006"},
        // Carry through every kept digit raises the exponent.
        FreeCase{9.9999999, 7, " 10"}, FreeCase{-0.99999996, 7, "-1"},
        FreeCase{999999.96, 7, " 1000000"}, FreeCase{9999999.6, 7, " 1E+7"},
        // Plain while the decimals fit in N, exponent form beyond.
        FreeCase{1e-5, 15, " .00001"}, FreeCase{1e-15, 15, " .000000000000001"},
        FreeCase{1e-16, 15, " 1E-16"}, FreeCase{-1.25e-9, 4, "-1.25E-9"},
        FreeCase{1234.5, 4, " 1235"}, FreeCase{12345, 4, " 1.235E+4"},
        FreeCase{0.015625, 6, " .015625"}, FreeCase{0.015625, 4, " 1.563E-2"},
        FreeCase{123456.5, 16, " 123456.5"}, FreeCase{1e100, 15, " 1E+100"},
        FreeCase{-2.5e-300, 15, "-2.5E-300"}, FreeCase{123456789012345678.0L, 18, " 123456789012345678"},
        FreeCase{1.0L / 3.0L, 18, " .333333333333333333"},
        // Out-of-range digit counts are taken as the nearest allowed one.
        FreeCase{2.0 / 3.0, 0, " .7"}, FreeCase{1.0L / 3.0L, 40, " .333333333333333333"},
        // Never reached by the programs, but must not crash.
        FreeCase{std::numeric_limits<long double>::infinity(), 15, " Inf"},
        FreeCase{-std::numeric_limits<long double>::infinity(), 15, "-Inf"},
        FreeCase{std::numeric_limits<long double>::quiet_NaN(), 15, " NaN"},
        FreeCase{std::numeric_limits<long double>::max(), 7, " 1.189731E+4932"},
        FreeCase{std::numeric_limits<long double>::denorm_min(), 4, " 3.645E-4951"}));

TEST(ConsoleNumberTest, IsFreeFormatAndOneBlank) {
  EXPECT_EQ(ConsoleNumber(7, kDoubleDigits), " 7 ");
  EXPECT_EQ(ConsoleNumber(-0.05, kDoubleDigits), "-.05 ");
  EXPECT_EQ(ConsoleNumber(12345678, kSingleDigits), " 1.234568E+7 ");
}

// The text joined into reasons, titles and file fields: the free format
// without its leading blank, 15 digits unless told, the sign kept.
TEST(EntryNumberTest, IsFreeFormatWithoutTheLeadingBlank) {
  EXPECT_EQ(EntryNumber(0), "0");
  EXPECT_EQ(EntryNumber(-90), "-90");
  EXPECT_EQ(EntryNumber(0.2L), ".2");
  EXPECT_EQ(EntryNumber(1e20L), "1E+20");
  EXPECT_EQ(EntryNumber(1.0L / 3.0L), ".333333333333333");
  EXPECT_EQ(EntryNumber(12.3456L, 3), "12.3");
  EXPECT_EQ(EntryNumber(std::numeric_limits<long double>::quiet_NaN()), "NaN");
}

struct MaskCase {
  const char* mask;
  std::vector<long double> values;
  const char* expected;
};

class FormatMaskedTest : public testing::TestWithParam<MaskCase> {};

TEST_P(FormatMaskedTest, GivesLine) {
  const MaskCase& c = GetParam();
  EXPECT_EQ(FormatMasked(c.mask, c.values), c.expected) << "mask \"" << c.mask << "\"";
}

INSTANTIATE_TEST_SUITE_P(
    DocumentedExamples, FormatMaskedTest,
    testing::Values(MaskCase{"###.###", {7.5}, "  7.500"}, MaskCase{"###.###", {-7.5}, " -7.500"},
                    MaskCase{"###.###", {0.0005}, "  0.001"},
                    MaskCase{"###.###", {999.9996}, "%1000.000"},
                    MaskCase{"####.##", {-999.5}, "-999.50"},
                    MaskCase{"####.##", {-1000}, "%-1000.00"},
                    MaskCase{"Input resistance = ####.### ohms", {52.3416}, "Input resistance =   52.342 ohms"},
                    MaskCase{"###", {2.5}, "  3"}, MaskCase{"###.####", {999}, "999.0000"},
                    MaskCase{"#.##", {0.125}, "0.13"}));

INSTANTIATE_TEST_SUITE_P(
    Fields, FormatMaskedTest,
    testing::Values(
        // Half-up, also for negative values, on the 18-digit expansion.
        MaskCase{"###", {-2.5}, " -3"}, MaskCase{"#.#", {0.05}, "0.1"},
        MaskCase{"##.##", {1.005}, " 1.00"},  // 1.005 is 1.00499999999999989...
        MaskCase{"###", {0.4}, "  0"},
        MaskCase{"####.####", {static_cast<long double>(299.8f)}, " 299.8000"},
        // The sign takes an integer position; "0" only where one is left.
        MaskCase{"##", {-5}, "-5"}, MaskCase{"##", {-10}, "%-10"}, MaskCase{"##.##", {-0.5}, "-0.50"},
        MaskCase{"#.##", {-0.5}, "-.50"}, MaskCase{"#.##", {0.5}, "0.50"},
        MaskCase{".##", {0.5}, ".50"}, MaskCase{".##", {1.5}, "%1.50"},
        MaskCase{"###.", {12.5}, " 13."},
        // A negative value that rounds to zero keeps its sign.
        MaskCase{"##.##", {-0.0004}, "-0.00"},
        // Carry out of the integer digits.
        MaskCase{"##", {99.5}, "%100"}, MaskCase{"##.#", {9.96}, "10.0"},
        // Values far below the field's last decimal.
        MaskCase{"#.###", {1e-300}, "0.000"}, MaskCase{"#.###", {-1e-300}, "-.000"},
        // Out of range: the marker and the free-format text.
        MaskCase{"###.#", {1e20}, "%1E+20"}, MaskCase{"###.#", {-1e20}, "%-1E+20"},
        MaskCase{"###", {std::numeric_limits<long double>::infinity()}, "%Inf"},
        MaskCase{"###", {std::numeric_limits<long double>::quiet_NaN()}, "%NaN"}));

INSTANTIATE_TEST_SUITE_P(
    Lines, FormatMaskedTest,
    testing::Values(
        MaskCase{"Sloping Vee   F=####.# Mhz   Azimuth=### deg   Apex Angle=##.# deg",
                 {14.2, 45, 62.25},
                 "Sloping Vee   F=  14.2 Mhz   Azimuth= 45 deg   Apex Angle=62.3 deg"},
        MaskCase{"Er=## S=##.#####   Hf=###.# Ht=###.# L=###.#/###.#/###.# m  D=##.## cm",
                 {13, 0.005, 10, 2, 30, 45, 60, 0.2},
                 "Er=13 S= 0.00500   Hf= 10.0 Ht=  2.0 L= 30.0/ 45.0/ 60.0 m  D= 0.20 cm"},
        MaskCase{"###    ####.####    ####.####    ####.####",
                 {90, -3.25, 1.5, -10.125},
                 " 90      -3.2500       1.5000     -10.1250"},
        // Fewer values than fields: the line ends after the last value's text.
        MaskCase{"A=## B=## C", {1}, "A= 1 B="},
        // More values than fields: the mask starts over, leading text included.
        MaskCase{"<##>", {1, 2, 3}, "< 1>< 2>< 3>"},
        MaskCase{"x=#.# y=#.#;", {1, 2, 3}, "x=1.0 y=2.0;x=3.0 y="},
        // A full stop that stands away from "#" is literal text.
        MaskCase{"L. ## m.", {5}, "L.  5 m."},
        // No values: only the text before the first field.
        MaskCase{"Title ##", {}, "Title "}, MaskCase{"plain text", {}, "plain text"},
        // A widened field widens the line.
        MaskCase{"[##.#]", {-123.45}, "[%-123.5]"}));

TEST(FormatMaskedErrors, MaskWithoutFieldIsIllegalFunctionCall) {
  try {
    FormatMasked("no field here", {1.0L});
    FAIL() << "no error";
  } catch (const FatalError& error) {
    EXPECT_EQ(error.error_number(), kIllegalFunctionCall);
  }
}

TEST(FormatMaskedErrors, InitializerListAndSpanAgree) {
  std::vector<long double> values{1.5, -2.25};
  EXPECT_EQ(FormatMasked("##.# ##.#", {1.5L, -2.25L}), FormatMasked("##.# ##.#", values));
  EXPECT_EQ(FormatMasked("##.# ##.#", values), " 1.5 -2.3");
}

}  // namespace
}  // namespace sv
