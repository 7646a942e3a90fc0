#include "console/number_text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "console/fatal_error.h"

namespace sv {
namespace {

constexpr int kExpansionDigits = 18;

// |value| as 18 significant decimal digits, correctly rounded, with the power
// of ten of the first digit: value = d0.d1d2...d17 x 10^exponent.
struct DecimalExpansion {
  char digits[kExpansionDigits];
  int exponent;
};

DecimalExpansion Expand(long double magnitude) {
  // "d.ddddddddddddddddde+XXXX": 1 + 1 + 17 + 1 + sign + up to 4 digits.
  char text[48];
  std::snprintf(text, sizeof text, "%.*Le", kExpansionDigits - 1, magnitude);
  DecimalExpansion expansion{};
  expansion.digits[0] = text[0];
  std::copy(text + 2, text + 2 + (kExpansionDigits - 1), expansion.digits + 1);
  expansion.exponent = std::atoi(text + 2 + (kExpansionDigits - 1) + 1);
  return expansion;
}

std::string NonFiniteText(long double value) {
  if (std::isnan(value)) return " NaN";
  return value < 0 ? "-Inf" : " Inf";
}

// The pieces of one numeric field of a mask.
struct MaskField {
  size_t start = 0;  // offset of its first character in the mask
  size_t end = 0;    // one past its last character
  int integer_positions = 0;
  int decimals = 0;
  bool has_point = false;
};

// A field is a run of "#" with at most one "." inside or at either end; a
// "." counts only when a "#" stands next to it, so a full stop in literal
// text stays literal.
std::vector<MaskField> FindFields(std::string_view mask) {
  std::vector<MaskField> fields;
  size_t at = 0;
  while (at < mask.size()) {
    bool starts_with_hash = mask[at] == '#';
    bool starts_with_point = mask[at] == '.' && at + 1 < mask.size() && mask[at + 1] == '#';
    if (!starts_with_hash && !starts_with_point) {
      ++at;
      continue;
    }
    MaskField field;
    field.start = at;
    while (at < mask.size()) {
      if (mask[at] == '#') {
        (field.has_point ? field.decimals : field.integer_positions) += 1;
      } else if (mask[at] == '.' && !field.has_point) {
        field.has_point = true;
      } else {
        break;
      }
      ++at;
    }
    field.end = at;
    fields.push_back(field);
  }
  return fields;
}

// |value| rounded half-up to `decimals` places on its 18-digit expansion:
// the integer digits without leading zeros (empty below 1) and exactly
// `decimals` decimal digits.
struct RoundedDigits {
  std::string integer_digits;
  std::string decimal_digits;
};

RoundedDigits RoundHalfUp(long double magnitude, int decimals) {
  RoundedDigits rounded;
  if (magnitude == 0) {
    rounded.decimal_digits.assign(static_cast<size_t>(decimals), '0');
    return rounded;
  }
  DecimalExpansion expansion = Expand(magnitude);
  // Fixed-point digits from 10^(integer_length-1) down to 10^-decimals.
  int integer_length = std::max(expansion.exponent + 1, 0);
  std::string fixed(static_cast<size_t>(integer_length + decimals), '0');
  for (int i = 0; i < kExpansionDigits; ++i) {
    int index = integer_length - 1 - (expansion.exponent - i);
    if (index >= 0 && index < static_cast<int>(fixed.size())) fixed[static_cast<size_t>(index)] = expansion.digits[i];
  }
  // The digit at 10^-(decimals+1) decides.
  int deciding = expansion.exponent + decimals + 1;
  if (deciding >= 0 && deciding < kExpansionDigits && expansion.digits[deciding] >= '5') {
    int index = static_cast<int>(fixed.size()) - 1;
    while (index >= 0 && fixed[static_cast<size_t>(index)] == '9') fixed[static_cast<size_t>(index--)] = '0';
    if (index >= 0) {
      ++fixed[static_cast<size_t>(index)];
    } else {
      fixed.insert(fixed.begin(), '1');
    }
  }
  size_t split = fixed.size() - static_cast<size_t>(decimals);
  rounded.integer_digits = fixed.substr(0, split);
  rounded.decimal_digits = fixed.substr(split);
  size_t first_non_zero = rounded.integer_digits.find_first_not_of('0');
  rounded.integer_digits.erase(0, first_non_zero == std::string::npos ? rounded.integer_digits.size()
                                                                      : first_non_zero);
  return rounded;
}

// Values of 10^18 and more would need more integer digits than the
// expansion holds, and infinities and NaN have none: they are written as
// the overflow marker followed by their free-format text (sign only when
// negative), e.g. "%1E+20", "%-Inf". The suite's values never get there.
constexpr long double kLargestMaskedMagnitude = 1e18L;

std::string FormatFieldOutOfRange(long double value) { return "%" + EntryNumber(value, kExpansionDigits); }

std::string FormatField(const MaskField& field, long double value) {
  if (!std::isfinite(value) || std::fabs(value) >= kLargestMaskedMagnitude) {
    return FormatFieldOutOfRange(value);
  }
  bool negative = value < 0;
  RoundedDigits rounded = RoundHalfUp(std::fabs(value), field.decimals);
  int digit_count = static_cast<int>(rounded.integer_digits.size());
  int positions_left = field.integer_positions - (negative ? 1 : 0);
  std::string text;
  if (digit_count > positions_left) {
    // Too wide: the marker, then the field widened to the left to fit.
    text = "%";
    if (negative) text += '-';
    text += rounded.integer_digits;
  } else {
    std::string integer_part = rounded.integer_digits;
    if (digit_count == 0 && positions_left > 0) integer_part = "0";
    int blanks = positions_left - static_cast<int>(integer_part.size());
    text.assign(static_cast<size_t>(blanks), ' ');
    if (negative) text += '-';
    text += integer_part;
  }
  if (field.has_point) text += "." + rounded.decimal_digits;
  return text;
}

}  // namespace

std::string FormatFree(long double value, int digit_count) {
  digit_count = std::clamp(digit_count, 1, kExpansionDigits);
  if (value == 0) return " 0";
  if (!std::isfinite(value)) return NonFiniteText(value);

  DecimalExpansion expansion = Expand(std::fabs(value));
  std::string digits(expansion.digits, static_cast<size_t>(digit_count));
  int exponent = expansion.exponent;
  if (digit_count < kExpansionDigits && expansion.digits[digit_count] >= '5') {
    int index = digit_count - 1;
    while (index >= 0 && digits[static_cast<size_t>(index)] == '9') digits[static_cast<size_t>(index--)] = '0';
    if (index >= 0) {
      ++digits[static_cast<size_t>(index)];
    } else {
      digits = "1";
      ++exponent;
    }
  }
  digits.erase(digits.find_last_not_of('0') + 1);

  const int k = static_cast<int>(digits.size());
  const int q = exponent - (k - 1);  // power of ten of the last digit
  std::string text(1, value < 0 ? '-' : ' ');
  if (q >= 0 && k + q <= digit_count) {
    text += digits;
    text.append(static_cast<size_t>(q), '0');
  } else if (q < 0 && -q <= digit_count) {
    const int f = -q;
    if (k > f) text += digits.substr(0, static_cast<size_t>(k - f));
    text += '.';
    if (k < f) text.append(static_cast<size_t>(f - k), '0');
    text += digits.substr(static_cast<size_t>(std::max(k - f, 0)));
  } else {
    text += digits[0];
    if (k > 1) text += "." + digits.substr(1);
    text += exponent < 0 ? "E-" : "E+";
    text += std::to_string(std::abs(exponent));
  }
  return text;
}

std::string ConsoleNumber(long double value, int digit_count) { return FormatFree(value, digit_count) + " "; }

std::string EntryNumber(long double value, int digit_count) {
  std::string text = FormatFree(value, digit_count);
  if (text[0] == ' ') text.erase(0, 1);
  return text;
}

std::string FormatMasked(std::string_view mask, std::span<const long double> values) {
  std::vector<MaskField> fields = FindFields(mask);
  if (fields.empty()) {
    if (!values.empty()) Fail(kIllegalFunctionCall, "mask without a numeric field");
    return std::string(mask);
  }
  // The literal text before the first field starts the line; after each
  // value the literal text up to the next field (or the mask's end) follows.
  std::string line(mask.substr(0, fields[0].start));
  if (values.empty()) return line;
  size_t field_index = 0;
  for (size_t i = 0; i < values.size(); ++i) {
    const MaskField& field = fields[field_index];
    line += FormatField(field, values[i]);
    ++field_index;
    if (field_index < fields.size()) {
      line += mask.substr(field.end, fields[field_index].start - field.end);
    } else {
      line += mask.substr(field.end);
      field_index = 0;
      // A further value starts over with the leading text of the mask.
      if (i + 1 < values.size()) line += mask.substr(0, fields[0].start);
    }
  }
  return line;
}

std::string FormatMasked(std::string_view mask, std::initializer_list<long double> values) {
  return FormatMasked(mask, std::span<const long double>(values.begin(), values.size()));
}

}  // namespace sv
