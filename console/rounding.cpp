#include "console/rounding.h"

#include <cmath>

#include "console/fatal_error.h"

namespace sv {

int16_t RoundToInt16(long double value) {
  // nearbyint rounds in the current mode; the suite never leaves the
  // default (to nearest, halves to even).
  long double rounded = std::nearbyint(value);
  if (!(rounded >= -32768.0L && rounded <= 32767.0L)) Fail(kOverflow, "overflow");
  return static_cast<int16_t>(rounded);
}

int16_t IntegerDivide(long double dividend, long double divisor) {
  int dividend_int = RoundToInt16(dividend);
  int divisor_int = RoundToInt16(divisor);
  if (divisor_int == 0) Fail(kDivisionByZero, "division by zero");
  // The one quotient of two 16-bit values that does not fit: -32768 \ -1.
  int quotient = dividend_int / divisor_int;
  if (quotient > 32767) Fail(kOverflow, "overflow");
  return static_cast<int16_t>(quotient);
}

}  // namespace sv
