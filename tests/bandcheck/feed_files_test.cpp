// The feed point against the feed line, by hand values, and the two files
// other programs read: the Touchstone file (ascending, failed frequencies
// left out with a comment, numbers that read back exactly) and SV_OPT.CSV
// (the header, ok and failed rows).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "bandcheck/feed_match.h"
#include "bandcheck/opt_csv.h"
#include "bandcheck/plain_number.h"
#include "bandcheck/touchstone.h"
#include "console/fatal_error.h"
#include "support/fatal_of.h"

namespace sv {
namespace {

using Complex = std::complex<double>;

// The expected values follow from Gamma = (Z - line) / (Z + line) and SWR = (1 + |Gamma|) / (1 -
// |Gamma|): 50 ohms on 450 gives -400 / 500 = -0.8, so 1.8 / 0.2 = 9. The SWR sees only the
// magnitude, so 1200 and 300 ohms on 600 both give 2 though their Gammas differ in sign.
TEST(FeedMatch, HandValues) {
  struct Case {
    Complex z;
    double line_ohm;
    Complex gamma;
    double swr;
  };
  for (const Case& c : {
           Case{{600, 0}, 600, {0, 0}, 1},
           Case{{1200, 0}, 600, {1.0 / 3, 0}, 2},
           Case{{300, 0}, 600, {-1.0 / 3, 0}, 2},
           Case{{50, 0}, 450, {-0.8, 0}, 9},
           // 50 + j50 on 50 ohms: Gamma = j50 / (100 + j50) = (0.2, 0.4),
           // |Gamma| = sqrt(0.2), SWR = (1 + 0.4472) / (1 - 0.4472) = 2.618.
           Case{{50, 50}, 50, {0.2, 0.4}, (1 + std::sqrt(0.2)) / (1 - std::sqrt(0.2))},
           Case{{50, -50}, 50, {0.2, -0.4}, (1 + std::sqrt(0.2)) / (1 - std::sqrt(0.2))},
       }) {
    SCOPED_TRACE(testing::Message() << c.z << " on " << c.line_ohm);
    const Complex gamma = ReflectionCoefficient(c.z, c.line_ohm);
    EXPECT_NEAR(gamma.real(), c.gamma.real(), 1e-15);
    EXPECT_NEAR(gamma.imag(), c.gamma.imag(), 1e-15);
    // A looser limit than for Gamma, since dividing by 1 - |Gamma| magnifies rounding: at |Gamma|
    // = 0.8 an error grows fifty times.
    EXPECT_NEAR(StandingWaveRatio(c.z, c.line_ohm), c.swr, 1e-12);
  }
  // For a pure resistance above the line's the SWR is simply R / line, here 130.9 / 50.
  EXPECT_NEAR(StandingWaveRatio({2.618 * 50, 0}, 50), 2.618, 1e-12);
}

TEST(FeedMatch, NoSwrWithoutPowerTakenOrWithoutALine) {
  // With R = 0, |Gamma| is 1 and the SWR would divide by zero; with R = -10 it is 610 / 590, above
  // 1, and the SWR would come out negative. 50 ohms on a line of -50 makes Z + line zero.
  for (auto [z, line_ohm] : {std::pair{Complex(0, 50), 600.0}, std::pair{Complex(-10, 0), 600.0},
                             std::pair{Complex(NAN, 0), 600.0}, std::pair{Complex(50, INFINITY), 600.0},
                             std::pair{Complex(50, 0), 0.0}, std::pair{Complex(50, 0), -50.0}}) {
    std::optional<FatalError> error = testing_support::FatalOf([&] { StandingWaveRatio(z, line_ohm); });
    // Must stop the test here, as the next line dereferences the optional.
    ASSERT_TRUE(error) << z << " on " << line_ohm;
    EXPECT_EQ(error->error_number(), kIllegalFunctionCall);
  }
}

TEST(PlainNumber, NoExponentAndExactReadBack) {
  EXPECT_EQ(PlainNumber(600), "600");
  EXPECT_EQ(PlainNumber(-1656.7), "-1656.7");
  EXPECT_EQ(PlainNumber(1e-7), "0.0000001");
  EXPECT_EQ(PlainNumber(1.0 / 3), "0.3333333333333333");
  // Compared exactly, not within a limit: 0.1 + 0.2 needs all 17 digits to differ from 0.3, while
  // 1/3 above must stop at 16.
  for (double value : {1.0 / 3, -2.0 / 7, 1234.5678e10, 0.1 + 0.2}) {
    EXPECT_EQ(std::strtod(PlainNumber(value).c_str(), nullptr), value);
  }
  // Frequencies are rounded to six decimals, 1 Hz in MHz, and lose their trailing zeros, so the
  // rounding error of a computed sweep step does not reach the text. Unlike PlainNumber, this does
  // not read back exactly.
  EXPECT_EQ(PlainFrequency(7.029999999999999), "7.03");
  EXPECT_EQ(PlainFrequency(14), "14");
  EXPECT_EQ(PlainFrequency(10.1234564), "10.123456");
  // A negative number that rounds to nothing is written without its sign.
  EXPECT_EQ(PlainFrequency(-0.0), "0");
  EXPECT_EQ(PlainFrequency(-1e-7), "0");
  EXPECT_EQ(PlainFrequency(-1.5), "-1.5");
  EXPECT_TRUE(testing_support::FatalOf([] { PlainNumber(NAN); }));
}

TEST(Touchstone, AscendingWithFailedFrequenciesAsComments) {
  // Handed in out of order. Of the two points at 14 MHz the one given first is written, so sorting
  // must not swap equal frequencies.
  const std::vector<TouchstonePoint> points{
      {14.0, Complex(0.5, -0.25), ""},
      {7.15, std::nullopt, "NEC-2 failed (feed R -12.3 ohms)"},
      {7.0, Complex(-1.0 / 3, 0), ""},
      {7.3, Complex(0.125, 0.0625), ""},
      {14.0, Complex(0.4, 0.1), ""},  // a second band's edge on the same frequency
  };
  const std::vector<std::string> comments{"design 1", "two bands"};
  EXPECT_EQ(TouchstoneText(points, 600, comments),
            "! design 1\r\n"
            "! two bands\r\n"
            "# MHZ S RI R 600\r\n"
            "7 -0.3333333333333333 0\r\n"
            "! 7.15 MHz left out: NEC-2 failed (feed R -12.3 ohms)\r\n"
            "7.3 0.125 0.0625\r\n"
            "14 0.5 -0.25\r\n"
            "! 14 MHz left out: a second answer for a frequency already written\r\n");
  // Without points or comments the option line still stands, and a fractional reference resistance
  // keeps its decimals.
  EXPECT_EQ(TouchstoneText({}, 50.5, {}), "# MHZ S RI R 50.5\r\n");
  EXPECT_TRUE(testing_support::FatalOf([&] { TouchstoneText(points, 0, comments); }));
  const std::vector<TouchstonePoint> infinite{{7.0, Complex(INFINITY, 0), ""}};
  EXPECT_TRUE(testing_support::FatalOf([&] { TouchstoneText(infinite, 600, comments); }));
}

TEST(OptCsv, HeaderOkAndFailedRows) {
  std::vector<OptCsvRow> rows(3);
  // The second bool says whether the last four numbers are known. Each 99 below marks a value that
  // must not reach the text.
  rows[0] = OptCsvRow{1, 2, 14.035, true, 612.5, -48.25, 1.0930232558139534, 3.75, 12, 4.125, 11.5, true,
                      283.5, 56.75, 43.25, 3.875};
  rows[1] = OptCsvRow{2, 2, 14.035, true, 600, 0, 1, 3, 10, 4, -2.5, false, 99, 99, 99, 99};
  // A failed row leaves its solved columns empty even with that bool true; only the model's own
  // wanted gain, -1.5, is still written. The empty fields keep every row at the header's fifteen
  // columns.
  rows[2] = OptCsvRow{3, 1, 7.15, false, 99, 99, 99, 99, 99, -1.5, 99, true, 99, 99, 99, 99};
  EXPECT_EQ(OptCsvText(rows),
            "rank,band,frequency_mhz,status,feed_r_ohm,feed_x_ohm,swr,wanted_gain_dbi,takeoff_deg,"
            "model_wanted_gain_dbi,front_to_back_db,termination_w_per_kw,termination_loss_percent,"
            "efficiency_percent,leg_current_ratio\r\n"
            "1,2,14.035,ok,612.5,-48.25,1.0930232558139534,3.75,12,4.125,11.5,283.5,56.75,43.25,3.875\r\n"
            "2,2,14.035,ok,600,0,1,3,10,4,-2.5,,,,\r\n"
            "3,1,7.15,failed,,,,,,-1.5,,,,,\r\n");
}

}  // namespace
}  // namespace sv
