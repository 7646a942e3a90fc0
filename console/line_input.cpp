#include "console/line_input.h"

#include <algorithm>
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "console/devices.h"

namespace sv {
namespace {

constexpr size_t kSignificantDigits = 18;
// Ctrl-U: a terminal's "kill line", clearing the entry as Esc does.
constexpr char kKillLineKey = '\x15';
// A slip's field is quoted up to this length, longer ones cut with "...".
constexpr size_t kLongestQuotedField = 24;
// Decimal exponents beyond these are far outside long double (about
// 10^-4951 .. 10^4932); past them the value is settled without conversion.
constexpr long long kExponentClamp = 100000;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsSeparatorBlank(char c) { return c == ' ' || c == '\t' || c == '\n'; }

void SkipBlanks(std::string_view line, size_t& at) {
  while (at < line.size() && IsSeparatorBlank(line[at])) ++at;
}

char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

int DigitValue(char c) {
  c = Upper(c);
  if (IsDigit(c)) return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 99;
}

long long SaturatingAdd(long long a, long long b) {
  if (b > 0 && a > kExponentClamp) return a;
  if (b < 0 && a < -kExponentClamp) return a;
  return a + b;
}

// "&H", "&O", "&Q" or "&B" at `at` followed by digits of that radix: the
// digits' value as a non-negative integer (saturating at 2^64-1). Returns
// false, consuming nothing, when no such prefix stands there.
bool ParseRadixInteger(std::string_view line, size_t& at, long double& value) {
  if (at + 1 >= line.size() || line[at] != '&') return false;
  int radix = 0;
  switch (Upper(line[at + 1])) {
    case 'H': radix = 16; break;
    case 'O':
    case 'Q': radix = 8; break;
    case 'B': radix = 2; break;
    default: return false;
  }
  at += 2;
  uint64_t number = 0;
  while (at < line.size() && DigitValue(line[at]) < radix) {
    uint64_t digit = static_cast<uint64_t>(DigitValue(line[at]));
    if (number > (UINT64_MAX - digit) / static_cast<uint64_t>(radix)) {
      number = UINT64_MAX;
    } else {
      number = number * static_cast<uint64_t>(radix) + digit;
    }
    ++at;
  }
  value = static_cast<long double>(number);
  return true;
}

// A decimal number at `at`: digits with an optional point, then an optional
// exponent (E, e, D or d, optional sign, at least one digit). Only the first
// 18 significant digits are used; later ones count as zeros. The rest is a
// correctly rounded conversion. A mantissa without digits reads as 0.
long double ParseDecimal(std::string_view line, size_t& at) {
  std::string significant;       // the kept digits, without leading zeros
  long long integer_digits = 0;  // integer digits from the first non-zero one, kept or not
  long long leading_fraction_zeros = 0;  // zeros after the point before the first non-zero digit
  bool any_digit = false;
  bool in_fraction = false;
  for (; at < line.size(); ++at) {
    char c = line[at];
    if (c == '.' && !in_fraction) {
      in_fraction = true;
      continue;
    }
    if (!IsDigit(c)) break;
    any_digit = true;
    if (significant.empty() && c == '0') {
      if (in_fraction) ++leading_fraction_zeros;
      continue;
    }
    if (!in_fraction) integer_digits = SaturatingAdd(integer_digits, 1);
    if (significant.size() < kSignificantDigits) significant.push_back(c);
  }
  if (!any_digit) return 0;

  long long exponent = 0;
  if (at < line.size() && (Upper(line[at]) == 'E' || Upper(line[at]) == 'D')) {
    size_t digits_at = at + 1;
    bool negative_exponent = false;
    if (digits_at < line.size() && (line[digits_at] == '+' || line[digits_at] == '-')) {
      negative_exponent = line[digits_at] == '-';
      ++digits_at;
    }
    if (digits_at < line.size() && IsDigit(line[digits_at])) {
      for (at = digits_at; at < line.size() && IsDigit(line[at]); ++at) {
        if (exponent <= kExponentClamp) exponent = exponent * 10 + (line[at] - '0');
      }
      if (negative_exponent) exponent = -exponent;
    }
  }
  if (significant.empty()) return 0;

  // value = 0.<significant> x 10^point_exponent
  long long point_exponent = integer_digits > 0 ? integer_digits : -leading_fraction_zeros;
  point_exponent = SaturatingAdd(point_exponent, exponent);
  if (point_exponent > kExponentClamp) return LDBL_MAX;
  if (point_exponent < -kExponentClamp) return 0;

  char text[64];
  std::snprintf(text, sizeof text, "0.%se%lld", significant.c_str(), point_exponent);
  errno = 0;
  long double value = std::strtold(text, nullptr);
  // Out of range: the largest finite value rather than an infinity, and 0
  // rather than a value below the normal range.
  if (errno == ERANGE) value = std::isinf(value) || value > 1 ? LDBL_MAX : 0;
  return value;
}

// One value at `at`: an optional sign, then a radix integer or a decimal
// number. Nothing that forms a number reads as 0.
long double ParseValue(std::string_view line, size_t& at) {
  bool negative = false;
  if (at < line.size() && (line[at] == '+' || line[at] == '-')) {
    negative = line[at] == '-';
    ++at;
  }
  long double value = 0;
  if (!ParseRadixInteger(line, at, value)) value = ParseDecimal(line, at);
  return negative ? -value : value;
}

void EraseLastCell(TextScreen& screen) {
  int row = screen.cursor_row();
  int column = screen.cursor_column() - 1;
  if (column < 1) {
    if (row == 1) return;
    --row;
    column = kScreenColumns;
  }
  screen.Locate(row, column);
  screen.Print(" ");
  screen.Locate(row, column);
}

// The field of `line` that starts at `start`: up to the next comma or the
// end, without blanks around it.
std::string_view FieldAt(std::string_view line, size_t start) {
  size_t end = std::min(line.find(',', start), line.size());
  while (start < end && IsSeparatorBlank(line[start])) ++start;
  while (end > start && IsSeparatorBlank(line[end - 1])) --end;
  return line.substr(start, end - start);
}

// The field in double quotes, cut with "..." when long, each character that
// is not printable (a tab) shown as "?".
std::string Quoted(std::string_view field) {
  std::string text(field.size() <= kLongestQuotedField ? field : field.substr(0, kLongestQuotedField - 3));
  for (char& c : text) {
    if (c < 32 || c > 126) c = '?';
  }
  return "\"" + text + (field.size() <= kLongestQuotedField ? "" : "...") + "\"";
}

// What the slip in `field` most likely is, as " (...)" after the reason, or
// nothing.
std::string SlipHint(std::string_view field) {
  for (size_t i = 0; i < field.size(); ++i) {
    const bool letter_o = field[i] == 'O' || field[i] == 'o';
    auto numeric = [](char c) { return IsDigit(c) || c == '.'; };
    const bool by_digit = (i > 0 && numeric(field[i - 1])) || (i + 1 < field.size() && numeric(field[i + 1]));
    if (letter_o && by_digit) return " (the letter O for a zero?)";
  }
  if (field.find(';') != std::string_view::npos) return " (separate the values with commas)";
  // A blank between two numbers ("7 8"), not before a word ("13 deg").
  const size_t blank = field.find_first_of(" \t\n");
  if (blank != std::string_view::npos) {
    const size_t next = field.find_first_not_of(" \t\n", blank);
    const char c = field[next];
    if (IsDigit(c) || c == '.' || c == '+' || c == '-') return " (separate the values with commas)";
  }
  return "";
}

std::string ValuesText(size_t count) { return std::to_string(count) + (count == 1 ? " value" : " values"); }

}  // namespace

std::optional<std::string> FindTypingSlip(std::string_view line, size_t count) {
  // The same walk as ParseNumbers, noting where it stops.
  size_t at = 0;
  for (size_t i = 0; i < count; ++i) {
    SkipBlanks(line, at);
    const size_t field_start = at;
    ParseValue(line, at);
    SkipBlanks(line, at);
    if (at >= line.size()) return std::nullopt;
    if (line[at] != ',') {
      const std::string_view field = FieldAt(line, field_start);
      return "not a number: " + Quoted(field) + SlipHint(field);
    }
    ++at;
  }
  // The fields after the last value asked for: surplus when any holds more
  // than blanks.
  size_t fields = count;
  size_t typed = count;
  for (size_t start = at;;) {
    ++fields;
    if (!FieldAt(line, start).empty()) typed = fields;
    const size_t comma = line.find(',', start);
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  if (typed == count) return std::nullopt;
  return ValuesText(count) + " asked, " + std::to_string(typed) + " typed (a decimal comma? use a point)";
}

std::vector<long double> ParseNumbers(std::string_view line, size_t count) {
  std::vector<long double> values(count, 0.0L);
  size_t at = 0;
  for (size_t i = 0; i < count; ++i) {
    SkipBlanks(line, at);
    values[i] = ParseValue(line, at);
    SkipBlanks(line, at);
    if (at < line.size() && line[at] == ',') {
      ++at;
    } else {
      break;  // end of line or a stray character: the rest stay 0
    }
  }
  return values;
}

std::string ParseText(std::string_view line) {
  size_t at = 0;
  while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
  if (at < line.size() && line[at] == '"') {
    size_t close = line.find('"', at + 1);
    return std::string(line.substr(at + 1, close == std::string_view::npos ? std::string_view::npos
                                                                            : close - at - 1));
  }
  return std::string(line.substr(at, line.find(',', at) - at));
}

std::string ReadLine(Machine& machine) { return EditLine(machine, "", false).line; }

EditedLine EditLine(Machine& machine, std::string_view initial, bool back_on_escape) {
  // The keyboard knows a line is being typed until this returns or throws.
  struct LineEntryScope {
    Keyboard& keyboard;
    explicit LineEntryScope(Keyboard& k) : keyboard(k) { keyboard.LineEntry(true); }
    ~LineEntryScope() { keyboard.LineEntry(false); }
  } line_entry(machine.keyboard);
  TextScreen& screen = machine.screen;
  std::string entry;
  for (char c : initial) {
    if (c >= 32 && c <= 126 && entry.size() < kMaxInputLine) entry.push_back(c);
  }
  screen.Print(entry);
  auto remove_last = [&] {
    if (entry.empty()) return;
    entry.pop_back();
    EraseLastCell(screen);
  };
  for (;;) {
    Key key = WaitAndReadKey(machine);
    if (key.extended()) {
      if (key.scan_code == kScanLeft) remove_last();
      continue;
    }
    unsigned char code = static_cast<unsigned char>(key.character);
    if (key.character == kEnterKey || key.character == '\n') {
      screen.NewLine();
      return {entry, false};
    }
    if (key.character == kBackspaceKey || code == 0x7F) {
      remove_last();
    } else if (key.character == kEscapeKey && entry.empty() && back_on_escape) {
      screen.NewLine();
      return {"", true};
    } else if (key.character == kEscapeKey || key.character == kKillLineKey) {
      while (!entry.empty()) remove_last();
    } else if (code >= 32 && code <= 126 && entry.size() < kMaxInputLine) {
      entry.push_back(key.character);
      screen.Print(std::string_view(&key.character, 1));
    }
  }
}

size_t TypedValueCount(std::string_view line) {
  size_t fields = 0, typed = 0;
  for (size_t start = 0;;) {
    ++fields;
    if (!FieldAt(line, start).empty()) typed = fields;
    const size_t comma = line.find(',', start);
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return typed;
}

std::vector<long double> ReadNumbers(Machine& machine, std::string_view prompt, size_t count) {
  machine.screen.Print(prompt);
  machine.screen.Print("? ");
  return ParseNumbers(ReadLine(machine), count);
}

TypedNumbers ReadTypedNumbers(Machine& machine, std::string_view prompt, size_t count) {
  machine.screen.Print(prompt);
  machine.screen.Print("? ");
  const std::string line = ReadLine(machine);
  return TypedNumbers{ParseNumbers(line, count), FindTypingSlip(line, count)};
}

std::string ReadText(Machine& machine, std::string_view prompt) {
  machine.screen.Print(prompt);
  machine.screen.Print("? ");
  return ParseText(ReadLine(machine));
}

}  // namespace sv
