#pragma once
// The suite's two texts of a number: the free format (a number printed on
// its own or joined into other text) and numeric field masks (fixed-width
// fields with fixed decimals inside literal text, as in the data files).
// Both work from the value's 18-significant-digit decimal expansion.
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace sv {

// Digit counts of the free format.
inline constexpr int kSingleDigits = 7;   // integers and single-precision values
inline constexpr int kDoubleDigits = 15;  // double- and extended-precision values

// Free-format text with `digit_count` (1-18) significant digits: a blank or
// "-" first, no "0" before the point, no trailing zeros, exponent form
// ("1E+15") when the digits cannot show the value plainly. No trailing blank.
std::string FormatFree(long double value, int digit_count);

// What printing a number writes: the free-format text and one blank.
std::string ConsoleNumber(long double value, int digit_count);

// A typed or computed value joined into text (a reason, a title, a field of
// a CSV or key file): the free format of 15 digits (or `digit_count`)
// without its leading blank ("0", "-90", ".2", "1E+20").
std::string EntryNumber(long double value, int digit_count = kDoubleDigits);

// One output line (without its line end) of `mask` with `values` placed in
// its "#"/"." fields in order, rounded half-up; a value too wide for its
// field gets a leading "%" and widens the line.
std::string FormatMasked(std::string_view mask, std::span<const long double> values);
std::string FormatMasked(std::string_view mask, std::initializer_list<long double> values);

}  // namespace sv
