// The command line of a program that takes one operand (grafix7's FILE):
// which arguments are run with, answered, or refused.
#include "machines/program_arguments.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sv {
namespace {

// Everything one call leaves behind, copied out so that it can be checked after the temporary
// files are closed.
struct Answered {
  ArgumentsAnswer answer;
  std::string output, error;
};

// Returns all that was written to fd from its first byte, so fd must be seekable. Writing left the
// file offset at the end; without the seek back the first read would find nothing.
std::string Drain(int fd) {
  std::string text;
  ::lseek(fd, 0, SEEK_SET);
  char buffer[4096];
  ssize_t count;
  while ((count = ::read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(count));
  return text;
}

// An empty operand_name stands for a program that takes no operand. The arguments leave out the
// program's own name, so an empty list is a bare start.
Answered Answer(std::string_view operand_name, const std::vector<std::string_view>& arguments) {
  FILE* out = std::tmpfile();
  FILE* err = std::tmpfile();
  Answered answered;
  // The answer is written to the descriptors themselves, past the FILE buffers, so no flush is
  // needed before draining.
  answered.answer =
      AnswerArgumentsWithOperand("grafix7", "usage\n", operand_name, arguments, ::fileno(out), ::fileno(err));
  answered.output = Drain(::fileno(out));
  answered.error = Drain(::fileno(err));
  // Closing also deletes the temporary file, so it has to follow the draining.
  std::fclose(out);
  std::fclose(err);
  return answered;
}

TEST(ProgramArguments, OneOperandIsHandedToTheFlow) {
  struct Case {
    std::vector<std::string_view> arguments;
    // Empty when the program is to run, with or without an operand; otherwise the status to exit
    // with.
    std::optional<int> status;
    std::optional<std::string> operand;
    std::string error;  // the line on standard error
  };
  // A refusal outweighs an option before it: in "--help a.dat b.dat", a.dat takes the one operand
  // place, b.dat is refused, and the help's status 0 gives way to kBadArgumentStatus.
  const Case cases[] = {
      {{}, std::nullopt, std::nullopt, ""},
      {{"SV_CMP1.DAT"}, std::nullopt, "SV_CMP1.DAT", ""},
      {{"../run 2/SV_ELPAT.DAT"}, std::nullopt, "../run 2/SV_ELPAT.DAT", ""},
      {{"/tmp/x.dat"}, std::nullopt, "/tmp/x.dat", ""},
      {{"./-x.dat"}, std::nullopt, "./-x.dat", ""},
      // An option is answered, the operand beside it is not used.
      {{"SV_CMP1.DAT", "--help"}, 0, std::nullopt, ""},
      {{"--version", "SV_CMP1.DAT"}, 0, std::nullopt, ""},
      // A second operand, an empty one, one like an option or with control
      // characters is refused, named as ever.
      {{"a.dat", "b.dat"}, kBadArgumentStatus, std::nullopt,
       "grafix7: unknown argument 'b.dat' (try 'grafix7 --help')\n"},
      {{""}, kBadArgumentStatus, std::nullopt, "grafix7: unknown argument '' (try 'grafix7 --help')\n"},
      {{"-x.dat"}, kBadArgumentStatus, std::nullopt, "grafix7: unknown argument '-x.dat' (try 'grafix7 --help')\n"},
      {{"-"}, kBadArgumentStatus, std::nullopt, "grafix7: unknown argument '-' (try 'grafix7 --help')\n"},
      {{"a\x1b[2J"}, kBadArgumentStatus, std::nullopt,
       "grafix7: unknown argument 'a\\x1b[2J' (try 'grafix7 --help')\n"},
      {{"--help", "a.dat", "b.dat"}, kBadArgumentStatus, std::nullopt,
       "grafix7: unknown argument 'b.dat' (try 'grafix7 --help')\n"},
  };
  for (const Case& c : cases) {
    // The label is only the first argument, so cases can share one; front() must not be called on
    // an empty list.
    const std::string name = c.arguments.empty() ? "(none)" : std::string(c.arguments.front());
    Answered answered = Answer("FILE", c.arguments);
    EXPECT_EQ(answered.answer.status, c.status) << name;
    EXPECT_EQ(answered.answer.operand, c.operand) << name;
    EXPECT_EQ(answered.error, c.error) << name;
  }
}

TEST(ProgramArguments, WithoutAnOperandEveryNameIsRefused) {
  Answered answered = Answer("", {"SV_CMP1.DAT"});
  EXPECT_EQ(answered.answer.status, kBadArgumentStatus);
  EXPECT_FALSE(answered.answer.operand);
  EXPECT_EQ(answered.error, "grafix7: unknown argument 'SV_CMP1.DAT' (try 'grafix7 --help')\n");
}

TEST(ProgramArguments, TheUsageLineShowsTheOperand) {
  Answered answered = Answer("FILE", {"-h"});
  // Only the first line is compared. Without a line end, find gives npos and the whole output is
  // compared.
  EXPECT_EQ(answered.output.substr(0, answered.output.find('\n')), "Usage: grafix7 [-h | --help | --version] [FILE]");
  answered = Answer("", {"-h"});
  EXPECT_EQ(answered.output.substr(0, answered.output.find('\n')), "Usage: grafix7 [-h | --help | --version]");
}

}  // namespace
}  // namespace sv
