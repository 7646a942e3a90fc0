// The raw mode of a terminal session and what its signal handlers note, on
// a pseudo-terminal.
#include "console/terminal_session.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "console/pseudo_terminal.h"

namespace sv {
namespace {

using testing_support::PseudoTerminal;

bool Readable(int fd) {
  pollfd entry{fd, POLLIN, 0};
  return ::poll(&entry, 1, 0) == 1;
}

class TerminalSessionTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(terminal_.ok()) << "no pseudo-terminal"; }
  PseudoTerminal terminal_;
};

TEST_F(TerminalSessionTest, RawModeKeepsTypedAheadKeysAndTurnsFlowControlOff) {
  terminal_.Type("ab");  // typed before the program took the terminal
  const termios before = terminal_.Settings();
  {
    TerminalSession session(terminal_.slave(), terminal_.slave(), "");
    const termios during = terminal_.Settings();
    EXPECT_EQ(during.c_iflag & IXON, 0u) << "Ctrl-S would freeze the output";
    EXPECT_EQ(during.c_lflag & (ICANON | ECHO), 0u);
    EXPECT_NE(during.c_lflag & ISIG, 0u);
    char typed[2] = {};
    ASSERT_TRUE(Readable(terminal_.slave())) << "keys typed ahead were flushed";
    ASSERT_EQ(::read(terminal_.slave(), typed, 2), 2);
    EXPECT_EQ(std::string(typed, 2), "ab");
  }
  EXPECT_EQ(terminal_.Settings().c_lflag, before.c_lflag);
  EXPECT_EQ(terminal_.Settings().c_iflag, before.c_iflag);
}

TEST_F(TerminalSessionTest, SignalsIgnoredAtTheStartStayIgnored) {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  struct sigaction hup_before {}, tstp_before {};
  ::sigaction(SIGHUP, &ignore, &hup_before);
  ::sigaction(SIGTSTP, &ignore, &tstp_before);
  {
    TerminalSession session(terminal_.slave(), terminal_.slave(), "");
    struct sigaction now {};
    ::sigaction(SIGHUP, nullptr, &now);
    EXPECT_EQ(now.sa_handler, SIG_IGN) << "nohup undone";
    ::sigaction(SIGTSTP, nullptr, &now);
    EXPECT_EQ(now.sa_handler, SIG_IGN);
    ::sigaction(SIGINT, nullptr, &now);
    EXPECT_NE(now.sa_handler, SIG_DFL) << "SIGINT is not handled";
  }
  ::sigaction(SIGHUP, &hup_before, nullptr);
  ::sigaction(SIGTSTP, &tstp_before, nullptr);
}

TEST_F(TerminalSessionTest, ResizeAndContinueWakeAndAreTakenOnce) {
  TerminalSession session(terminal_.slave(), terminal_.slave(), "");
  EXPECT_FALSE(Readable(session.wake_fd()));
  EXPECT_FALSE(session.TakeEvents().any());

  ::raise(SIGWINCH);
  EXPECT_TRUE(Readable(session.wake_fd()));
  TerminalEvents events = session.TakeEvents();
  EXPECT_TRUE(events.resized);
  EXPECT_FALSE(events.continued);
  EXPECT_FALSE(Readable(session.wake_fd()));
  EXPECT_FALSE(session.TakeEvents().any());

  // Someone set the terminal back to line mode meanwhile (as a shell does
  // while the program is stopped): SIGCONT takes it again.
  termios cooked = terminal_.Settings();
  cooked.c_lflag |= ICANON | ECHO;
  ::tcsetattr(terminal_.slave(), TCSANOW, &cooked);
  ::raise(SIGCONT);
  EXPECT_EQ(terminal_.Settings().c_lflag & (ICANON | ECHO), 0u);
  EXPECT_TRUE(Readable(session.wake_fd()));
  events = session.TakeEvents();
  EXPECT_TRUE(events.continued);
  EXPECT_FALSE(events.resized);
}

// Ctrl-Z and fg as a shell does them, in a session of its own whose
// controlling terminal is the pseudo-terminal: the "shell" (a child of the
// test, the session leader) runs the "program" (its child, in a process
// group of its own, with a TerminalSession) in the foreground, stops it with
// SIGTSTP and continues it with SIGCONT after giving the terminal back to it.
//
// Under a wrapper (`sh -c 'veemodel; echo'`) the shell sees the job stopped
// as soon as the wrapper has stopped and takes the terminal while the
// program is still giving it back: the program's tcsetattr then stops it
// with SIGTTOU, inside its stop path, and fg's SIGCONT continues it there.
// That SIGCONT is the one of this stop: the program must not stop again
// after it (nothing would continue it). The SIGTTOU makes the moment exact.
struct StopCase {
  const char* name;
  bool continue_ignored;      // SIGCONT ignored from the start (trap '' CONT)
  bool shell_takes_terminal;  // the shell takes the terminal before the program has stopped
};

class TerminalSessionStops : public TerminalSessionTest, public testing::WithParamInterface<StopCase> {};

// What went wrong in the session, as the shell's exit status.
enum ShellResult {
  kShellOk = 0,
  kNotReady = 10,
  kNoStop,
  kWrongStop,
  kNotCookedWhileStopped,
  kStoppedAgainAfterContinue,
  kNotRawAfterContinue,
  kProgramDidNotEnd,
  kSetupFailed,
};

// waitpid with a bound of a few seconds.
bool WaitBounded(pid_t child, int options, int& wait_status) {
  for (int i = 0; i < 500; ++i) {
    if (::waitpid(child, &wait_status, options | WNOHANG) == child) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

int RunShell(int slave, bool continue_ignored, bool shell_takes_terminal) {
  if (::setsid() < 0 || ::ioctl(slave, TIOCSCTTY, 0) != 0) return kSetupFailed;
  // The shell itself may set the foreground group from the background.
  ::signal(SIGTTOU, SIG_IGN);
  int ready[2], go[2];
  if (::pipe(ready) != 0 || ::pipe(go) != 0) return kSetupFailed;
  pid_t program = ::fork();
  if (program < 0) return kSetupFailed;
  if (program == 0) {
    ::setpgid(0, 0);
    ::signal(SIGTTOU, SIG_DFL);
    if (continue_ignored) ::signal(SIGCONT, SIG_IGN);
    {
      TerminalSession session(slave, slave, "");
      ssize_t ignored = ::write(ready[1], "r", 1);
      char byte = 0;
      // Waits here through the stop and the continue.
      while (::read(go[0], &byte, 1) < 0 && errno == EINTR) {
      }
      termios now{};
      ::tcgetattr(slave, &now);
      (void)ignored;
      if ((now.c_lflag & ICANON) != 0) ::_exit(kNotRawAfterContinue);
    }
    ::_exit(0);
  }
  ::setpgid(program, program);
  ::tcsetpgrp(slave, program);
  char byte = 0;
  if (::read(ready[0], &byte, 1) != 1) return kNotReady;
  if (shell_takes_terminal) ::tcsetpgrp(slave, ::getpgrp());
  ::kill(program, SIGTSTP);
  int wait_status = 0;
  if (!WaitBounded(program, WUNTRACED, wait_status) || !WIFSTOPPED(wait_status)) return kNoStop;
  if (WSTOPSIG(wait_status) != (shell_takes_terminal ? SIGTTOU : SIGTSTP)) return kWrongStop;
  termios stopped{};
  ::tcgetattr(slave, &stopped);
  if (!shell_takes_terminal && (stopped.c_lflag & ICANON) == 0) return kNotCookedWhileStopped;
  // fg: the terminal to the program's group, then SIGCONT.
  ::tcsetpgrp(slave, program);
  ::kill(program, SIGCONT);
  ssize_t written = ::write(go[1], "g", 1);
  (void)written;
  if (!WaitBounded(program, WUNTRACED, wait_status)) {
    ::kill(program, SIGKILL);
    return kProgramDidNotEnd;
  }
  if (WIFSTOPPED(wait_status)) {
    ::kill(program, SIGKILL);
    return kStoppedAgainAfterContinue;
  }
  return WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : kProgramDidNotEnd;
}

TEST_P(TerminalSessionStops, ContinueGivesRawModeBackAndNeverLeavesTheProgramStopped) {
  const StopCase& c = GetParam();
  pid_t shell = ::fork();
  ASSERT_GE(shell, 0);
  if (shell == 0) ::_exit(RunShell(terminal_.slave(), c.continue_ignored, c.shell_takes_terminal));
  int wait_status = 0;
  ASSERT_TRUE(WaitBounded(shell, 0, wait_status)) << "the shell did not end";
  ASSERT_TRUE(WIFEXITED(wait_status));
  const int result = WEXITSTATUS(wait_status);
  EXPECT_NE(result, kStoppedAgainAfterContinue) << "the program stopped after the SIGCONT of its stop";
  EXPECT_NE(result, kNotRawAfterContinue) << "the terminal was not taken back after the continue";
  EXPECT_EQ(result, kShellOk);
}

INSTANTIATE_TEST_SUITE_P(
    JobControl, TerminalSessionStops,
    testing::Values(StopCase{"StopThenContinue", false, false},
                    StopCase{"StopThenContinueWithContinueIgnored", true, false},
                    StopCase{"ContinuedWhileGivingBack", false, true},
                    StopCase{"ContinuedWhileGivingBackWithContinueIgnored", true, true}),
    [](const testing::TestParamInfo<StopCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sv
