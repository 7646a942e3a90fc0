/*
 * Turns doubles into decimal text without regard to locale in PlainNumber, and to a fixed
 * precision in PlainFrequency; both refuse values that are not finite.
 */
#include "bandcheck/plain_number.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "console/fatal_error.h"

namespace sv {

std::string PlainNumber(double value) {
  if (!std::isfinite(value)) Fail(kIllegalFunctionCall, "a number to be written is not finite");
  char text[400];
  const std::to_chars_result result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
  if (result.ec != std::errc()) Fail(kIllegalFunctionCall, "a number to be written is too long");
  return std::string(text, result.ptr);
}

std::string PlainFrequency(double frequency_mhz) {
  if (!std::isfinite(frequency_mhz)) Fail(kIllegalFunctionCall, "a frequency to be written is not finite");
  char text[400];
  std::snprintf(text, sizeof text, "%.6f", frequency_mhz);
  std::string plain = text;
  // The decimal point stops the stripping, so 100.000000 becomes "100." and then "100".
  plain.erase(plain.find_last_not_of('0') + 1);
  if (plain.back() == '.') plain.pop_back();
  // A tiny negative value such as -0.0000001 rounds to "-0.000000" and is stripped to "-0".
  if (plain == "-0") plain = "0";
  return plain;
}

}  // namespace sv
