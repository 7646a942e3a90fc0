#pragma once
// A real becomes an integer by rounding to the nearest, halves to even, into
// a 16-bit value; a result outside 16 bits is the fatal "overflow".
#include <cstdint>

namespace sv {

int16_t RoundToInt16(long double value);

// a \ b: both operands rounded as above, the quotient truncated toward zero.
// A zero divisor is the fatal "division by zero".
int16_t IntegerDivide(long double dividend, long double divisor);

}  // namespace sv
