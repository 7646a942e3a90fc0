/*
 * Answers a program's command line before its machine is run. One scan over all arguments rejects
 * the first bad one at once, but only remembers the first help or version option, which is
 * answered when the scan has found nothing wrong. The result holds a status, meaning the program
 * must exit with it, or no status, meaning it runs, perhaps with an operand. The two main-style
 * functions at the end turn that result into an exit or a run of the flow.
 */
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

bool IsControl(char c) {
  // Where char is signed, bytes from 0x80 up are negative and would pass the < 0x20 test; the cast
  // keeps UTF-8 names from being taken for control characters.
  const auto byte = static_cast<unsigned char>(c);
  return byte < 0x20 || byte == 0x7f;
}

// A name: not empty, no option, and nothing a report would have to escape.
bool IsOperand(std::string_view argument) {
  // The empty test must come first, as front() on an empty view is undefined. A lone "-" is
  // refused too.
  if (argument.empty() || argument.front() == '-') return false;
  for (char c : argument) {
    if (IsControl(c)) return false;
  }
  return true;
}

// Writes `text` to standard output; a failure is reported on standard error.
int WriteAnswer(std::string_view text, int output_fd, int error_fd) {
  try {
    WriteAll(output_fd, text, "standard output");
  } catch (const FatalError& error) {
    // Errors are ignored here because there is no further stream to report them on; the error
    // number still reaches the caller as the exit status.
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

std::string HelpText(std::string_view program_name, std::string_view program_usage,
                     std::string_view operand_name) {
  const std::string name(program_name);
  std::string text = "Usage: " + name + " [-h | --help | --version]";
  if (!operand_name.empty()) text += " [" + std::string(operand_name) + "]";
  text += "\n";
  // Inserted as it stands: the "\n" that follows makes a blank line only if program_usage ends
  // with a newline of its own.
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
    if (IsControl(c)) {
      // Room for a backslash, "x", two hex digits and the terminating null: byte 0x1b becomes
      // \x1b.
      std::array<char, 5> escaped{};
      std::snprintf(escaped.data(), escaped.size(), "\\x%02x", static_cast<unsigned char>(c));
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
  // The empty operand name switches the operand branch off, so the status alone carries the whole
  // answer.
  return AnswerArgumentsWithOperand(program_name, program_usage, {}, arguments, output_fd, error_fd).status;
}

ArgumentsAnswer AnswerArgumentsWithOperand(std::string_view program_name, std::string_view program_usage,
                                           std::string_view operand_name,
                                           std::span<const std::string_view> arguments, int output_fd,
                                           int error_fd) {
  ArgumentsAnswer answer;
  std::optional<std::string_view> first_option;
  for (std::string_view argument : arguments) {
    if (IsKnown(argument)) {
      // Not answered yet, since a bad argument further on takes precedence: "--version --bogus"
      // ends with status 2 and prints no version.
      if (!first_option) first_option = argument;
    } else if (!operand_name.empty() && !answer.operand && IsOperand(argument)) {
      // Taken only while no operand is held, so with "a.txt b.txt" the second name falls through
      // to the branch below and is reported as unknown.
      answer.operand = std::string(argument);
    } else {
      WriteAllIgnoringErrors(error_fd, BadArgumentText(program_name, argument));
      answer.status = kBadArgumentStatus;
      // An operand may already have been stored; dropping it keeps a set status and an operand
      // from occurring together.
      answer.operand.reset();
      return answer;
    }
  }
  if (!first_option) return answer;
  answer.operand.reset();
  if (IsHelp(*first_option)) {
    answer.status = WriteAnswer(HelpText(program_name, program_usage, operand_name), output_fd, error_fd);
  } else {
    answer.status = WriteAnswer(VersionText(program_name), output_fd, error_fd);
  }
  return answer;
}

int RunProgram(std::string_view program_name, std::string_view program_usage,
               const std::function<void(Machine&)>& flow, int argc, char** argv) {
  std::vector<std::string_view> arguments;
  for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
  // Tests whether a status is present, not its value: help answered with status 0 must also end
  // the program here.
  if (std::optional<int> status = AnswerArguments(program_name, program_usage, arguments, 1, 2)) {
    return *status;
  }
  // With two arguments this picks the overload that runs the flow, not this function again.
  return RunProgram(program_name, flow);
}

int RunProgramWithOperand(std::string_view program_name, std::string_view program_usage,
                          std::string_view operand_name, const OperandFlow& flow, int argc, char** argv) {
  std::vector<std::string_view> arguments;
  for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
  ArgumentsAnswer answer = AnswerArgumentsWithOperand(program_name, program_usage, operand_name, arguments, 1, 2);
  if (answer.status) return *answer.status;
  // The lambda adapts the flow to the one-parameter form. It captures by reference, which holds
  // because answer and flow outlive this call.
  return RunProgram(program_name, [&](Machine& machine) { flow(machine, answer.operand); });
}

}  // namespace sv
