// Arbitrary bytes as a typed line and as keystrokes: parsing must give
// exactly the values asked for, all finite, and a slip's reason a short
// line; the line editor must keep its
// entry to 255 printable characters; only FatalError may escape (the test
// machine's "input past end" when the keys run out).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "console/line_input.h"
#include "console/number_text.h"
#include "machines/test_machine.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

void CheckParse(std::string_view line) {
  for (size_t count : {size_t{1}, size_t{3}, size_t{8}}) {
    std::vector<long double> values = sv::ParseNumbers(line, count);
    Check(values.size() == count);
    for (long double value : values) {
      Check(std::isfinite(value));
      // The values must also survive both number texts.
      Check(!sv::FormatFree(value, 1 + static_cast<int>(line.size() % 18)).empty());
      Check(!sv::FormatMasked("x=####.## ", {value}).empty());
    }
  }
  // A slip's reason is one short line of printable text, and a line that
  // has none reads without stopping early: every field it holds is a value.
  for (size_t count : {size_t{0}, size_t{1}, size_t{3}}) {
    std::optional<std::string> slip = sv::FindTypingSlip(line, count);
    if (slip) {
      Check(!slip->empty() && slip->size() < 120);
      for (char c : *slip) Check(c >= 32 && c <= 126);
    }
  }
  std::string text = sv::ParseText(line);
  Check(text.size() <= line.size());
}

// Bytes as keys: a 0 byte makes the next byte the scan code of an extended key.
void TypeKeys(sv::TestMachine& test_machine, std::string_view bytes) {
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\0' && i + 1 < bytes.size()) {
      test_machine.PressExtended(static_cast<uint8_t>(bytes[++i]));
    } else {
      test_machine.Type(bytes.substr(i, 1));
    }
  }
}

void CheckTyping(std::string_view bytes) {
  // The flows here touch no files: the machine may use the temporary folder as is.
  sv::TestMachine test_machine(std::filesystem::temp_directory_path());
  TypeKeys(test_machine, bytes);
  std::optional<sv::FatalError> error = test_machine.Run([](sv::Machine& machine) {
    std::vector<long double> values = sv::ReadNumbers(machine, "Enter frequency (MHz): ", 3);
    Check(values.size() == 3);
    for (;;) {
      std::string line = sv::ReadLine(machine);
      Check(line.size() <= sv::kMaxInputLine);
      for (char c : line) Check(c >= 32 && c <= 126);
      CheckParse(line);
    }
  });
  Check(error.has_value() && error->error_number() == sv::kInputPastEnd);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  CheckParse(bytes);
  CheckTyping(bytes);
  return 0;
}
