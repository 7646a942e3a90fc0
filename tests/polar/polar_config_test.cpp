// The dB scale of a polar plot and its file "POL_PLOT.CFG".
#include <gtest/gtest.h>

#include "console/fatal_error.h"
#include "polar/polar_config.h"
#include "support/fatal_of.h"

namespace sv {
namespace {

using testing_support::FatalOf;

// Pins down how the dB spans of a polar plot follow from its weakest and strongest gain, and how
// the five numbers of the scale pass through their text form. The table of cases drives the span
// arithmetic, with rounding and truncation tested apart. The file tests then write a scale, parse
// it back, and feed the parser loose or short text. Failures are caught as FatalError values, so
// the error number and the named file can be checked.
struct SpanCase {
  const char* name;
  double gain_min, gain_max;
  double x_span_db, y_span_db;
};

class PolarSpans : public testing::TestWithParam<SpanCase> {};

TEST_P(PolarSpans, FollowTheGainRangeInWholeSteps) {
  const SpanCase& span = GetParam();
  PolarScale scale = PolarScaleForGains(span.gain_min, span.gain_max);
  EXPECT_EQ(scale.x_span_db, span.x_span_db);
  EXPECT_EQ(scale.y_span_db, span.y_span_db);
  EXPECT_EQ(scale.db_per_div, 5);
  EXPECT_EQ(scale.tick_half_px, 3);
  EXPECT_EQ(scale.ring_step_deg, 10);
}

INSTANTIATE_TEST_SUITE_P(
    Ranges, PolarSpans,
    testing::Values(
        // 40.4 rounds to 40, 40 \ 5 = 8; 45 5/7 = 32.14 rounds to 32, \ 5 = 6.
        SpanCase{"Range20_2", -12.3, 7.9, 45, 35},
        SpanCase{"Flat", 3, 3, 5, 5},
        // 2 x 2.5 = 5 exactly: one step.
        SpanCase{"Range2_5", -1.25, 1.25, 10, 10},
        // 2 x 1.25 = 2.5 rounds to 2 (half to even): no step.
        SpanCase{"Range1_25", 0, 1.25, 5, 5},
        // 15 \ 5 = 3 gives 20; 20 5/7 = 14.29 rounds to 14, \ 5 = 2.
        SpanCase{"Range7_5", 0, 7.5, 20, 15},
        // 2 x 3.6 = 7.2 rounds to 7, 7 \ 5 = 1: the quotient is truncated.
        SpanCase{"QuotientTruncated", 0, 3.6, 10, 10},
        // 4.6 rounds to 5 before the division.
        SpanCase{"DividendRoundedFirst", 0, 2.3, 10, 10}),
    [](const testing::TestParamInfo<SpanCase>& info) { return std::string(info.param.name); });

// The range is 40000 dB, 80000 when doubled, while a signed 16-bit number ends at 32767.
TEST(PolarSpans, RangeBeyondSixteenBitsIsOverflow) {
  std::optional<FatalError> error = FatalOf([] { PolarScaleForGains(-20000, 20000); });
  ASSERT_TRUE(error);
  EXPECT_EQ(error->error_number(), kOverflow);
}

// A number that is not negative has a blank where the minus sign would stand, and a fraction below
// one has no leading zero.
TEST(PolarConfigFile, IsFiveFreeFormatNumbersEachFollowedByABlank) {
  EXPECT_EQ(PolarConfigText(PolarScaleForGains(-12.3, 7.9)), " 45 , 35 , 5 , 3 , 10 \r\n");
  EXPECT_EQ(PolarConfigText(PolarScale{2.5, -7, .5, -3, 12.25}), " 2.5 ,-7 , .5 ,-3 , 12.25 \r\n");
}

TEST(PolarConfigFile, ReadsBackWhatWasWritten) {
  const PolarScale scale{45, 35, 5, 3, 10};
  EXPECT_EQ(PolarConfigFromText(PolarConfigText(scale)), scale);
}

TEST(PolarConfigFile, ReadsTheFieldSyntaxAndRoundsTheTickLength) {
  // Blank-separated over two lines; 2.5 and 3.5 round to even.
  EXPECT_EQ(PolarConfigFromText("45 35\n5 2.5 10"), (PolarScale{45, 35, 5, 2, 10}));
  // Numbers after the fifth are ignored.
  EXPECT_EQ(PolarConfigFromText("45,35,5,3.5,10,99,99"), (PolarScale{45, 35, 5, 4, 10}));
}

TEST(PolarConfigFile, FewerThanFiveNumbersIsInputPastEndNamingTheFile) {
  // Blank lines after the fourth number do not count as a fifth value of zero.
  for (const char* content : {"", "45,35,5,3", "45,35,5,3\r\n\r\n", " \r\n"}) {
    std::optional<FatalError> error = FatalOf([content] { PolarConfigFromText(content); });
    ASSERT_TRUE(error) << content;
    EXPECT_EQ(error->error_number(), kInputPastEnd) << content;
    EXPECT_NE(error->what_failed().find("POL_PLOT.CFG"), std::string::npos);
  }
}

}  // namespace
}  // namespace sv
