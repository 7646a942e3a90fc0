#include "machines/program_runner.h"

#include <signal.h>
#include <sys/resource.h>
#include <poll.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <filesystem>
#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "console/fatal_error.h"
#include "console/program_end.h"
#include "support/fake_terminal.h"
#include "support/fd_pair.h"
#include "support/pseudo_terminal.h"
#include "support/temp_folder.h"

namespace sv {
namespace {

using testing_support::FakeTerminal;
using testing_support::Pipe;
using testing_support::PseudoTerminal;
using testing_support::TempFolder;

// A run in pipe mode: input from a pipe, standard output and error into pipes.
struct PipeRun {
  int status;
  std::string output;
  std::string errors;
};

PipeRun RunOnPipes(const std::function<void(Machine&)>& flow, const std::string& input = "") {
  TempFolder folder;
  Pipe in, out, err;
  in.Write(input);
  in.CloseWrite();
  int status = RunProgramOn("test", flow, ProgramStreams{in.read_fd(), out.write_fd(), err.write_fd()},
                            WorkingDirectory(folder.path()));
  out.CloseWrite();
  err.CloseWrite();
  return PipeRun{status, out.ReadAll(), err.ReadAll()};
}

TEST(RunProgramOnPipes, NormalEndIsStatusZeroWithTheLastRowWritten) {
  PipeRun run = RunOnPipes([](Machine& machine) {
    machine.screen.PrintLine("one");
    machine.screen.Print("two, no line end");
  });
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.output, "one\ntwo, no line end\n");
  EXPECT_EQ(run.errors, "");
}

TEST(RunProgramOnPipes, EndProgramFromInsideIsANormalEnd) {
  PipeRun run = RunOnPipes([](Machine& machine) {
    machine.screen.PrintLine("warning");
    machine.screen.Print("pending");
    EndProgram();
    machine.screen.PrintLine("never");
  });
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.output, "warning\npending\n");
  EXPECT_EQ(run.errors, "");
}

struct FailureCase {
  const char* name;
  std::function<void(Machine&)> failing_step;
  int status;
  std::string report;
};

class RunProgramFailures : public testing::TestWithParam<FailureCase> {};

TEST_P(RunProgramFailures, ReportOnANewScreenLineAndOnStandardError) {
  const FailureCase& c = GetParam();
  PipeRun run = RunOnPipes([&](Machine& machine) {
    machine.screen.Locate(3, 3);
    machine.screen.Print("Enter Frequency? 28");
    c.failing_step(machine);
  });
  EXPECT_EQ(run.status, c.status);
  EXPECT_EQ(run.output, "  Enter Frequency? 28\n" + c.report + "\n");
  EXPECT_EQ(run.errors, c.report + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RunProgramFailures,
    testing::Values(
        FailureCase{"missing file",
                    [](Machine& machine) { machine.files.ReadWholeFile("HDWRE.CFG"); }, 53,
                    "Error 53 (file not found: HDWRE.CFG)"},
        FailureCase{"input past end", [](Machine& machine) { WaitAndReadKey(machine); }, 62,
                    "Error 62 (input past end)"},
        FailureCase{"out of memory", [](Machine&) { throw std::bad_alloc(); }, 7,
                    "Error 7 (out of memory)"},
        FailureCase{"other exception", [](Machine&) { throw std::logic_error("no such mode"); },
                    51, "Error 51 (internal error: no such mode)"},
        FailureCase{"not even an exception", [](Machine&) { throw 42; }, 51,
                    "Error 51 (internal error: unknown exception)"}),
    [](const testing::TestParamInfo<FailureCase>& info) {
      std::string name = info.param.name;
      for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      return name;
    });

TEST(RunProgramOnPipes, ReportAtColumnOneNeedsNoExtraLineEnd) {
  PipeRun run = RunOnPipes(
      [](Machine& machine) {
        machine.screen.PrintLine("Any key ...");
        WaitAndReadKey(machine);
        WaitAndReadKey(machine);
      },
      "\n");
  EXPECT_EQ(run.status, kInputPastEnd);
  EXPECT_EQ(run.output, "Any key ...\nError 62 (input past end)\n");
}

// A run on a pseudo-terminal: the terminal machine with real termios.
class RunProgramOnTerminal : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(terminal_.ok()) << "no pseudo-terminal";
    before_ = terminal_.Settings();
  }

  int Run(const std::function<void(Machine&)>& flow) {
    terminal_.StartReading();
    int status = RunProgramOn("test", flow,
                              ProgramStreams{terminal_.slave(), terminal_.slave(), errors_.write_fd()},
                              WorkingDirectory(folder_.path()));
    output_ = terminal_.StopReading();
    errors_.CloseWrite();
    shown_.Apply(output_);
    return status;
  }

  void ExpectSettingsRestored() {
    termios after = terminal_.Settings();
    EXPECT_EQ(after.c_lflag, before_.c_lflag);
    EXPECT_EQ(after.c_iflag, before_.c_iflag);
    EXPECT_EQ(after.c_cc[VMIN], before_.c_cc[VMIN]);
  }

  TempFolder folder_;
  PseudoTerminal terminal_;
  Pipe errors_;
  termios before_{};
  std::string output_;
  FakeTerminal shown_;
};

TEST_F(RunProgramOnTerminal, RawKeysWhileRunningScreenDrawnBeforeEachWait) {
  // The keys are typed only once the title is on the terminal: a machine
  // that waited before drawing would never get them.
  terminal_.AnswerWhenShown("ANTENNA", "\x1b[Ax\r\x1b");
  // The renderer never sends \x01, so this key is typed only if the program
  // still waits seconds later, as it would if the lone Esc never resolved.
  terminal_.AnswerWhenShown("\x01", "q");
  termios during{};
  std::vector<Key> keys;
  int status = Run([&](Machine& machine) {
    ::tcgetattr(terminal_.slave(), &during);
    machine.screen.SetColours(kBrightWhite, kBlue);
    machine.screen.Clear();
    machine.screen.Locate(9, 30);
    machine.screen.Print("SLOPING VEE ANTENNA");
    for (int i = 0; i < 4; ++i) keys.push_back(WaitAndReadKey(machine));
    Beep(machine);
    machine.screen.Locate(3, 3);
    machine.screen.Print("after the beep");
  });
  EXPECT_EQ(status, 0);
  EXPECT_FALSE(terminal_.typed_blind()) << "the title was not drawn before the wait, or Esc hung";
  EXPECT_EQ(keys, (std::vector<Key>{{0, kScanUp}, {'x', 0}, {kEnterKey, 0}, {kEscapeKey, 0}}));

  EXPECT_EQ(during.c_lflag & (ICANON | ECHO), 0u);
  EXPECT_NE(during.c_lflag & ISIG, 0u);
  EXPECT_EQ(during.c_iflag & ICRNL, 0u);
  ExpectSettingsRestored();

  EXPECT_EQ(shown_.Text(9, 30, 19), "SLOPING VEE ANTENNA");
  EXPECT_EQ(shown_.At(9, 30).foreground, 97);
  EXPECT_EQ(shown_.At(9, 30).background, 44);
  EXPECT_EQ(shown_.Text(3, 3, 14), "after the beep");
  EXPECT_EQ(shown_.bells(), 1);
  EXPECT_LT(output_.find('\a'), output_.find("after the beep"));
  // Left on the row below the last text (the title's) with the cursor shown
  // and the colours reset; the rows from there on are the terminal's own.
  EXPECT_EQ(shown_.row(), 10);
  EXPECT_EQ(shown_.column(), 1);
  EXPECT_EQ(shown_.At(9, 1).background, 44);
  EXPECT_EQ(shown_.At(10, 1).background, FakeTerminal::kDefault);
  EXPECT_EQ(shown_.At(25, 80).background, FakeTerminal::kDefault);
  EXPECT_TRUE(shown_.cursor_visible());
  EXPECT_EQ(shown_.background(), FakeTerminal::kDefault);
}

TEST_F(RunProgramOnTerminal, FatalReportOnTheScreenOnlyAndTerminalRestored) {
  int status = Run([](Machine& machine) {
    machine.screen.SetColours(kBrightWhite, kBlue);
    machine.screen.Clear();
    machine.screen.Locate(10, 32);
    machine.screen.Print("Computing ...");
    machine.files.ReadWholeFile("HDWRE.CFG");
  });
  EXPECT_EQ(status, kFileNotFound);
  EXPECT_EQ(shown_.Text(11, 1, 36), "Error 53 (file not found: HDWRE.CFG)");
  EXPECT_EQ(shown_.Text(10, 32, 13), "Computing ...");
  // Standard output is a terminal: the report is not repeated on standard error.
  EXPECT_EQ(errors_.ReadAll(), "");
  ExpectSettingsRestored();
  EXPECT_TRUE(shown_.cursor_visible());
}

class TerminalSignals : public RunProgramOnTerminal, public testing::WithParamInterface<int> {};

TEST_P(TerminalSignals, SignalRestoresTheTerminalAndEndsTheProgramWithIt) {
  const int signal_number = GetParam();
  // Fork before the reader thread starts: a child forked beside a running
  // thread can inherit a lock that thread held (the allocator's) and hang.
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child != 0) terminal_.StartReading();
  if (child == 0) {
    rlimit no_core{0, 0};
    ::setrlimit(RLIMIT_CORE, &no_core);  // SIGQUIT would dump one
    int status = RunProgramOn("test", [](Machine& machine) {
      machine.screen.SetCursorVisible(false);
      machine.screen.Print("waiting");
      WaitAndReadKey(machine);
    }, ProgramStreams{terminal_.slave(), terminal_.slave(), 2}, WorkingDirectory("."));
    ::_exit(status == 0 ? 100 : status);
  }
  // The child is waiting once the terminal is raw and its text is shown.
  bool waiting = false;
  for (int i = 0; i < 3000 && !waiting; ++i) {
    waiting = (terminal_.Settings().c_lflag & ICANON) == 0 &&
              terminal_.OutputSoFar().find("waiting") != std::string::npos;
    if (!waiting) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_TRUE(waiting);
  ::kill(child, signal_number);
  int wait_status = 0;
  ASSERT_EQ(::waitpid(child, &wait_status, 0), child);
  output_ = terminal_.StopReading();

  ASSERT_TRUE(WIFSIGNALED(wait_status)) << "exit status " << WEXITSTATUS(wait_status);
  EXPECT_EQ(WTERMSIG(wait_status), signal_number);
  ExpectSettingsRestored();
  shown_.Apply(output_);
  EXPECT_TRUE(shown_.cursor_visible());
  EXPECT_GT(shown_.row(), kScreenRows);
}

INSTANTIATE_TEST_SUITE_P(Signals, TerminalSignals, testing::Values(SIGINT, SIGQUIT, SIGTERM, SIGHUP),
                         [](const testing::TestParamInfo<int>& info) {
                           return std::string(sigabbrev_np(info.param));
                         });

}  // namespace
}  // namespace sv

namespace sv {
namespace {

// Which machine the standard streams pick, seen from outside: the terminal
// machine draws with escape sequences; the pipe machine writes a plain
// transcript, and reads the keys raw when standard input is a terminal, with
// the prompt written out before the key is typed.
struct StreamsCase {
  const char* name;
  bool input_is_terminal;
  bool output_is_terminal;
  bool drawn_with_sequences;
};

class MachineChoice : public testing::TestWithParam<StreamsCase> {};

TEST_P(MachineChoice, StreamsPickTheMachine) {
  const StreamsCase& c = GetParam();
  PseudoTerminal terminal;
  ASSERT_TRUE(terminal.ok());
  Pipe input, output, errors;
  if (!c.input_is_terminal) {
    input.Write("k\n");
    input.CloseWrite();
  }
  const int output_fd = c.output_is_terminal ? terminal.slave() : output.write_fd();
  // The key is typed only once the prompt has been written out, as a user
  // would; a prompt held back until the answer would never get it.
  std::string seen;
  std::thread user;
  if (c.output_is_terminal) {
    terminal.AnswerWhenShown("key?", c.input_is_terminal ? "k" : "");
    terminal.StartReading();
  } else if (c.input_is_terminal) {
    user = std::thread([&] {
      for (int i = 0; i < 500 && seen.find("Any key? ") == std::string::npos; ++i) {
        pollfd entry{output.read_fd(), POLLIN, 0};
        if (::poll(&entry, 1, 10) == 1) {
          char buffer[256];
          ssize_t count = ::read(output.read_fd(), buffer, sizeof buffer);
          if (count > 0) seen.append(buffer, static_cast<size_t>(count));
        }
      }
      terminal.Type("k");
    });
  }
  Key key{};
  int status = RunProgramOn("test", [&](Machine& machine) {
    machine.screen.Print("Any key? ");
    key = WaitAndReadKey(machine);
    machine.screen.PrintLine(std::string(1, key.character));
  }, ProgramStreams{c.input_is_terminal ? terminal.slave() : input.read_fd(), output_fd, errors.write_fd()},
                            WorkingDirectory("."));
  if (user.joinable()) user.join();
  std::string shown;
  if (c.output_is_terminal) {
    shown = terminal.StopReading();
  } else {
    output.CloseWrite();
    shown = seen + output.ReadAll();
  }
  EXPECT_EQ(status, 0);
  EXPECT_EQ(key, (Key{'k', 0})) << "a key without Enter must do";
  EXPECT_EQ(shown.find('\x1b') != std::string::npos, c.drawn_with_sequences) << shown;
  if (!c.drawn_with_sequences) {
    EXPECT_NE(shown.find("Any key? k"), std::string::npos) << shown;
  }
  if (c.input_is_terminal && !c.output_is_terminal) {
    EXPECT_EQ(seen.substr(0, 9), "Any key? ") << "the prompt came only with the answer";
    EXPECT_EQ(shown, "Any key? k\n");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Streams, MachineChoice,
    testing::Values(StreamsCase{"BothTerminal", true, true, true},
                    StreamsCase{"InputPipeOutputTerminal", false, true, false},
                    StreamsCase{"InputTerminalOutputPipe", true, false, false},
                    StreamsCase{"BothPipes", false, false, false}),
    [](const testing::TestParamInfo<StreamsCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sv
