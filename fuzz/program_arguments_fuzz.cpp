// Arbitrary bytes as a command line (arguments separated by NUL bytes): the
// answer is "run" for none, status 0 or 2 otherwise, and the line naming a
// bad argument is one line without control characters, however the
// argument's bytes go. For a program with a FILE operand, a run is given at
// most one name, never empty, never like an option, without control
// characters.
#include <fcntl.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "machines/program_arguments.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const int null_fd = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (null_fd < 0) __builtin_trap();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<std::string_view> arguments;
  for (size_t start = 0; start < text.size() && arguments.size() < 64;) {
    size_t end = text.find('\0', start);
    if (end == std::string_view::npos) end = text.size();
    arguments.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  const std::optional<int> status = sv::AnswerArguments("veemodel", "usage\n", arguments, null_fd, null_fd);
  if (status.has_value() == arguments.empty()) __builtin_trap();
  if (status && *status != 0 && *status != sv::kBadArgumentStatus) __builtin_trap();
  const sv::ArgumentsAnswer with_file =
      sv::AnswerArgumentsWithOperand("grafix7", "usage\n", "FILE", arguments, null_fd, null_fd);
  if (with_file.status && *with_file.status != 0 && *with_file.status != sv::kBadArgumentStatus) __builtin_trap();
  if (with_file.status && with_file.operand) __builtin_trap();
  if (!with_file.status && arguments.size() > 1) __builtin_trap();
  if (with_file.operand) {
    if (with_file.operand->empty() || with_file.operand->front() == '-') __builtin_trap();
    for (char c : *with_file.operand) {
      if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) __builtin_trap();
    }
  }
  for (std::string_view argument : arguments) {
    const std::string line = sv::BadArgumentText("veemodel", argument);
    if (line.empty() || line.back() != '\n') __builtin_trap();
    for (size_t i = 0; i + 1 < line.size(); ++i) {
      const auto byte = static_cast<unsigned char>(line[i]);
      if (byte < 0x20 || byte == 0x7f) __builtin_trap();
    }
  }
  return 0;
}
