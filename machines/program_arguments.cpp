#include "machines/program_arguments.h"

#include <array>
#include <cstdio>
#include <vector>

#include "console/fatal_error.h"
#include "pipe/fd_output.h"
#include "machines/program_runner.h"

#ifndef SLOPINGVEE_VERSION
#error "the build gives the suite's version as SLOPINGVEE_VERSION"
#endif

namespace sv {
namespace {

constexpr std::array<std::string_view, 2> kHelpArguments = {"-h", "--help"};
constexpr std::string_view kVersionArgument = "--version";

bool IsHelp(std::string_view argument) {
  return argument == kHelpArguments[0] || argument == kHelpArguments[1];
}

bool IsKnown(std::string_view argument) { return IsHelp(argument) || argument == kVersionArgument; }

// Writes `text` to standard output; a failure is reported on standard error.
int WriteAnswer(std::string_view text, int output_fd, int error_fd) {
  try {
    WriteAll(output_fd, text, "standard output");
  } catch (const FatalError& error) {
    WriteAllIgnoringErrors(error_fd, error.ReportText() + "\n");
    return error.error_number();
  }
  return 0;
}

}  // namespace

std::string_view SuiteVersion() { return SLOPINGVEE_VERSION; }

std::string VersionText(std::string_view program_name) {
  return std::string(program_name) + " (sloping-V antenna suite) " + std::string(SuiteVersion()) + "\n";
}

std::string HelpText(std::string_view program_name, std::string_view program_usage) {
  const std::string name(program_name);
  std::string text = "Usage: " + name + " [-h | --help | --version]\n";
  text += program_usage;
  text +=
      "\n"
      "Exit status: 0 at a normal end, 2 for an argument " + name + " does not take,\n"
      "otherwise the error number of the report: 5 illegal function call,\n"
      "6 overflow, 7 out of memory, 53 file not found, 57 device I/O error,\n"
      "61 disk full, 62 input past end, 70 permission denied, 75 file access error.\n"
      "\n"
      "Manual: man " + name + ", man 7 slopingvee (from the source tree:\n"
      "man -l man/" + name + ".1 and man -l man/slopingvee.7).\n";
  return text;
}

std::string BadArgumentText(std::string_view program_name, std::string_view argument) {
  std::string shown;
  for (char c : argument) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7f) {
      std::array<char, 5> escaped{};
      std::snprintf(escaped.data(), escaped.size(), "\\x%02x", byte);
      shown += escaped.data();
    } else {
      shown += c;
    }
  }
  const std::string name(program_name);
  return name + ": unknown argument '" + shown + "' (try '" + name + " --help')\n";
}

std::optional<int> AnswerArguments(std::string_view program_name, std::string_view program_usage,
                                   std::span<const std::string_view> arguments, int output_fd,
                                   int error_fd) {
  if (arguments.empty()) return std::nullopt;
  for (std::string_view argument : arguments) {
    if (!IsKnown(argument)) {
      WriteAllIgnoringErrors(error_fd, BadArgumentText(program_name, argument));
      return kBadArgumentStatus;
    }
  }
  if (IsHelp(arguments.front())) {
    return WriteAnswer(HelpText(program_name, program_usage), output_fd, error_fd);
  }
  return WriteAnswer(VersionText(program_name), output_fd, error_fd);
}

int RunProgram(std::string_view program_name, std::string_view program_usage,
               const std::function<void(Machine&)>& flow, int argc, char** argv) {
  std::vector<std::string_view> arguments;
  for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
  if (std::optional<int> status = AnswerArguments(program_name, program_usage, arguments, 1, 2)) {
    return *status;
  }
  return RunProgram(program_name, flow);
}

}  // namespace sv
