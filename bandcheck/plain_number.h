#pragma once
// Numbers for files that other programs read (CSV, Touchstone): plain
// decimals, never an exponent, with the fewest digits that read back as the
// same double.
#include <string>

namespace sv {

std::string PlainNumber(double value);
// A frequency in MHz to 1 Hz (six decimals), trailing zeros dropped:
// 7.03, not the 7.029999999999999 that stepping across a band may give.
std::string PlainFrequency(double frequency_mhz);

}  // namespace sv
