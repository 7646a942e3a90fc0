/*
 * Splits the text of a file into fields and turns number fields into doubles or 16-bit integers
 * without using the locale. A FieldReader keeps one position that moves only forward: each read
 * skips blanks, takes the field's characters, then lets EndField step over one separator, so the
 * next read starts at the next field. Callers test OnlyBlankRest before reading on, since a read
 * with only spaces left is fatal.
 */
#include "files/file_fields.h"

#include <charconv>
#include <system_error>

#include "console/fatal_error.h"
#include "console/rounding.h"

namespace sv {
namespace {

bool IsDigit(char character) { return character >= '0' && character <= '9'; }

// Exponents beyond this are out of the double range whatever the digits are,
// so the exponent is saturated there and never overflows an int.
constexpr int kExponentLimit = 100000;

}  // namespace

// Scans by hand into sign, integer digits, fraction digits and exponent, then rebuilds them for
// std::from_chars. Whatever follows the number is ignored, so "12abc" gives 12.
double NumberFromText(std::string_view text, std::string_view file_name) {
  size_t at = 0;
  if (at < text.size() && text[at] == '%') ++at;
  bool negative = false;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
    negative = text[at] == '-';
    ++at;
  }
  std::string_view integer_digits;
  std::string_view fraction_digits;
  size_t start = at;
  while (at < text.size() && IsDigit(text[at])) ++at;
  integer_digits = text.substr(start, at - start);
  if (at < text.size() && text[at] == '.') {
    start = ++at;
    while (at < text.size() && IsDigit(text[at])) ++at;
    fraction_digits = text.substr(start, at - start);
  }
  // A lone sign or point has no digits and ends here as 0.
  if (integer_digits.empty() && fraction_digits.empty()) return 0.0;

  int exponent = 0;
  if (at < text.size() && (text[at] == 'E' || text[at] == 'e' || text[at] == 'D' || text[at] == 'd')) {
    ++at;
    bool exponent_negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
      exponent_negative = text[at] == '-';
      ++at;
    }
    while (at < text.size() && IsDigit(text[at])) {
      // The test comes before the multiplication, so the exponent stays below 1000000; further
      // digits are still passed over.
      if (exponent < kExponentLimit) exponent = exponent * 10 + (text[at] - '0');
      ++at;
    }
    if (exponent_negative) exponent = -exponent;
  }

  // The digits in the one form std::from_chars reads, whatever the locale.
  std::string normal;
  normal.reserve(integer_digits.size() + fraction_digits.size() + 12);
  // The added zeros keep a digit on both sides of the point: ".65" becomes "0.650e0" and "12"
  // becomes "12.0e0".
  normal.append(integer_digits.empty() ? std::string_view("0") : integer_digits);
  normal.push_back('.');
  normal.append(fraction_digits);
  normal.push_back('0');
  normal.push_back('e');
  normal.append(std::to_string(exponent));
  double magnitude = 0.0;
  std::from_chars_result result = std::from_chars(normal.data(), normal.data() + normal.size(), magnitude);
  if (result.ec == std::errc::result_out_of_range) {
    // Overflow or underflow: the place of the first non-zero digit tells.
    std::string digits = std::string(integer_digits) + std::string(fraction_digits);
    size_t first = digits.find_first_not_of('0');
    if (first == std::string::npos) return 0.0;
    // Power of ten of the first non-zero digit: "1e400" gives 1-1-0+400 = 400, an overflow;
    // "0.001e-400" gives 1-1-3-400 = -403, which reads as 0.
    long long order = static_cast<long long>(integer_digits.size()) - 1 - static_cast<long long>(first) + exponent;
    if (order > 0) Fail(kOverflow, "number too large: " + std::string(file_name));
    return 0.0;
  }
  if (magnitude == 0.0) return 0.0;  // no negative zero
  return negative ? -magnitude : magnitude;
}

FieldReader::FieldReader(std::string_view content, std::string_view file_name)
    : content_(content.substr(0, content.find(kEndOfFileMark))), file_name_(file_name) {
  size_t last = content_.find_last_not_of(" \t\r\n");
  data_end_ = last == std::string_view::npos ? 0 : last + 1;
}

void FieldReader::SkipLeadingBlanks() {
  while (position_ < content_.size() && content_[position_] == ' ') ++position_;
  if (position_ >= content_.size()) FailPastEnd();
}

// Takes at most one separator, so "1,,2" holds an empty field between the commas. When a field was
// cut at its length limit, nothing may be consumed and the next read continues with the remaining
// characters.
void FieldReader::EndField() {
  while (position_ < content_.size() && (content_[position_] == ' ' || content_[position_] == '\t')) {
    ++position_;
  }
  if (position_ >= content_.size()) return;
  char next = content_[position_];
  if (next == ',' || next == '\n') {
    ++position_;
  } else if (next == '\r') {
    ++position_;
    while (position_ < content_.size() && content_[position_] == '\n') ++position_;
  }
}

// Stopping at a blank leaves any comma after it to EndField, so "12 , 5" is two fields. An empty
// field returns empty text, which ReadNumber turns into 0.
std::string_view FieldReader::NumberFieldText() {
  SkipLeadingBlanks();
  size_t start = position_;
  while (position_ < content_.size() && position_ - start < kMaxFieldLength) {
    char character = content_[position_];
    if (character == ',' || character == ' ' || character == '\r' || character == '\n') break;
    ++position_;
  }
  std::string_view field = content_.substr(start, position_ - start);
  EndField();
  return field;
}

double FieldReader::ReadNumber() { return NumberFromText(NumberFieldText(), file_name_); }

int FieldReader::ReadInteger() { return RoundToInt16(ReadNumber()); }

void FieldReader::SkipNumber() { NumberFieldText(); }

std::string FieldReader::ReadText() {
  SkipLeadingBlanks();
  // Safe to index: SkipLeadingBlanks has already failed if no character is left.
  bool quoted = content_[position_] == '"';
  if (quoted) ++position_;
  size_t start = position_;
  while (position_ < content_.size() && position_ - start < kMaxFieldLength) {
    char character = content_[position_];
    // Inside quotes, commas and line ends belong to the text.
    if (quoted ? character == '"' : (character == ',' || character == '\r' || character == '\n')) break;
    ++position_;
  }
  std::string text(content_.substr(start, position_ - start));
  // The closing quote must go before EndField, which would otherwise stop at it and leave the
  // separator unread.
  if (quoted && position_ < content_.size() && content_[position_] == '"') ++position_;
  EndField();
  return text;
}

bool FieldReader::OnlyBlankRest() const {
  return position_ >= data_end_;
}

void FieldReader::FailPastEnd() const {
  Fail(kInputPastEnd, "input past end: " + std::string(file_name_));
}

}  // namespace sv
