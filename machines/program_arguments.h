#pragma once
// The command line of every program: none runs the program's dialogue;
// "-h"/"--help" prints the usage on standard output, "--version" the program
// and the suite's version, each with status 0; anything else is one line on
// standard error naming the argument, with status 2. The arguments are
// answered before any machine is built: an answer reads and writes no file,
// leaves the terminal's mode alone and starts no program. A program may take
// one operand besides (grafix7's FILE): a name that is not empty, does not
// start with "-" and holds no control character; it is handed to the flow.
//
//   int main(int argc, char** argv) {
//     return sv::RunProgram("veemodel", sv::kVeemodelUsage, sv::RunVeemodel, argc, argv);
//   }
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "console/machine.h"

namespace sv {

// Exit status of a command line the program does not take.
inline constexpr int kBadArgumentStatus = 2;

// The suite's version, as the build gives it ("2.0").
std::string_view SuiteVersion();

// "veemodel (sloping-V antenna suite) 2.0".
std::string VersionText(std::string_view program_name);

// The whole --help text: a usage line, the program's own part
// (`program_usage`: what it does, its files, its environment) and the exit
// statuses and the manual, which all programs share.
// `operand_name` ("FILE") is the operand the program takes, shown in the
// usage line as "[FILE]"; empty for none.
std::string HelpText(std::string_view program_name, std::string_view program_usage,
                     std::string_view operand_name = {});

// The line for an argument the program does not take, naming it (control
// characters shown as \xNN) and the way to the usage.
std::string BadArgumentText(std::string_view program_name, std::string_view argument);

// The answer to `arguments` (those after the program's name): the exit
// status after the help, the version or the bad argument line was written
// to `output_fd` or `error_fd`, or nothing when there are no arguments and
// the program is to run. The first argument that is not -h, --help or
// --version is the bad one; otherwise the first decides. A help or version
// text that cannot be written is error 57 (device I/O error) with its report
// on `error_fd`.
std::optional<int> AnswerArguments(std::string_view program_name, std::string_view program_usage,
                                   std::span<const std::string_view> arguments, int output_fd,
                                   int error_fd);

// The same for a program that takes one operand named `operand_name`: an
// argument that is an operand (see the top) is no bad argument, a second one
// is. With -h, --help or --version among the arguments the first of them is
// answered; otherwise the program runs, with the operand if one was given.
struct ArgumentsAnswer {
  std::optional<int> status;          // answered: the exit status
  std::optional<std::string> operand;  // to run: the operand given, if any
};
ArgumentsAnswer AnswerArgumentsWithOperand(std::string_view program_name, std::string_view program_usage,
                                           std::string_view operand_name,
                                           std::span<const std::string_view> arguments, int output_fd,
                                           int error_fd);

// main() of a program: the arguments answered as above, or, without any,
// RunProgram (machines/program_runner.h).
int RunProgram(std::string_view program_name, std::string_view program_usage,
               const std::function<void(Machine&)>& flow, int argc, char** argv);

// main() of a program that takes one operand: the flow is given it (or
// nothing, when none was given).
using OperandFlow = std::function<void(Machine&, const std::optional<std::string>& operand)>;
int RunProgramWithOperand(std::string_view program_name, std::string_view program_usage,
                          std::string_view operand_name, const OperandFlow& flow, int argc, char** argv);

}  // namespace sv
