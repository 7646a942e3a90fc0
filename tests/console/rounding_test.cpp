/*
 * Checks rounding to 16-bit whole numbers, with halves going to the even neighbour, and an integer
 * division that rounds its operands the same way first. Results outside the range and divisors
 * that round to zero must end in a FatalError with the matching number. Each behaviour has a table
 * of cases and a test body that runs once per entry. The error tests place FAIL after the call, so
 * a normal return cannot pass.
 */
#include "console/rounding.h"

#include <gtest/gtest.h>

#include <limits>

#include "console/fatal_error.h"

namespace sv {
namespace {

struct RoundCase {
  long double value;
  int expected;
};

class RoundToInt16Test : public testing::TestWithParam<RoundCase> {};

TEST_P(RoundToInt16Test, RoundsHalvesToEven) {
  EXPECT_EQ(RoundToInt16(GetParam().value), GetParam().expected) << static_cast<double>(GetParam().value);
}

// 0.5 and 2.5 go down while 1.5 and 3.5 go up, each to the even side. 2.4999999 and 2.5000001 show
// that only an exact half is treated so. 32767.4 fits because the range applies to the rounded
// value.
INSTANTIATE_TEST_SUITE_P(
    Cases, RoundToInt16Test,
    testing::Values(RoundCase{0.5, 0}, RoundCase{1.5, 2}, RoundCase{2.5, 2}, RoundCase{3.5, 4},
                    RoundCase{-0.5, 0}, RoundCase{-1.5, -2}, RoundCase{-2.5, -2}, RoundCase{2.4999999, 2},
                    RoundCase{2.5000001, 3}, RoundCase{-7.6, -8}, RoundCase{32767.4, 32767},
                    RoundCase{-32768.4, -32768},
                    // -32768.5 goes to the even -32768, which still fits.
                    RoundCase{-32768.5, -32768}, RoundCase{32766.5, 32766}));

class RoundToInt16OverflowTest : public testing::TestWithParam<long double> {};

TEST_P(RoundToInt16OverflowTest, IsFatalOverflow) {
  try {
    RoundToInt16(GetParam());
    FAIL() << "no error for " << static_cast<double>(GetParam());
  } catch (const FatalError& error) {
    EXPECT_EQ(error.error_number(), kOverflow);
  }
}

// 32767.5 lies between 32767 and the even 32768, so it rounds out of range, and -32768.6 rounds to
// -32769. Infinities and NaN have no whole number and count as overflow too.
INSTANTIATE_TEST_SUITE_P(Cases, RoundToInt16OverflowTest,
                         testing::Values(32767.5L, 32768.0L, -32768.6L, -32769.5L, 1e30L,
                                         std::numeric_limits<long double>::infinity(),
                                         -std::numeric_limits<long double>::infinity(),
                                         std::numeric_limits<long double>::quiet_NaN()));

struct DivideCase {
  long double dividend;
  long double divisor;
  int expected;
};

class IntegerDivideTest : public testing::TestWithParam<DivideCase> {};

TEST_P(IntegerDivideTest, RoundsOperandsAndTruncates) {
  const DivideCase& c = GetParam();
  EXPECT_EQ(IntegerDivide(c.dividend, c.divisor), c.expected);
}

// The quotient is cut towards zero, so -7 by 2 is -3, not -4. 7.5 by 2 becomes 8 by 2, which is 4,
// and 6.5 by 2.5 becomes 6 by 2, which is 3, where unrounded operands would give 2.
INSTANTIATE_TEST_SUITE_P(Cases, IntegerDivideTest,
                         testing::Values(DivideCase{7, 2, 3}, DivideCase{-7, 2, -3}, DivideCase{7, -2, -3},
                                         DivideCase{-7, -2, 3}, DivideCase{7.5, 2, 4}, DivideCase{6.5, 2.5, 3},
                                         DivideCase{1, 3, 0}, DivideCase{-32768, 1, -32768},
                                         DivideCase{32767, -1, -32767}, DivideCase{-32768, 2, -16384}));

struct DivideErrorCase {
  long double dividend;
  long double divisor;
  int error_number;
};

class IntegerDivideErrorTest : public testing::TestWithParam<DivideErrorCase> {};

TEST_P(IntegerDivideErrorTest, IsFatal) {
  const DivideErrorCase& c = GetParam();
  try {
    IntegerDivide(c.dividend, c.divisor);
    FAIL() << "no error";
  } catch (const FatalError& error) {
    EXPECT_EQ(error.error_number(), c.error_number);
  }
}

// -32768 by -1 would be 32768, one above the largest result. 40000 fails as an operand although
// its quotient 20000 would fit, and the divisor 32767.5 rounds to 32768.
INSTANTIATE_TEST_SUITE_P(Cases, IntegerDivideErrorTest,
                         testing::Values(DivideErrorCase{5, 0, kDivisionByZero},
                                         // The divisor rounds to 0 first.
                                         DivideErrorCase{5, 0.4, kDivisionByZero},
                                         DivideErrorCase{5, -0.5, kDivisionByZero},
                                         DivideErrorCase{-32768, -1, kOverflow},
                                         DivideErrorCase{40000, 2, kOverflow},
                                         DivideErrorCase{1, 32767.5, kOverflow}));

}  // namespace
}  // namespace sv
