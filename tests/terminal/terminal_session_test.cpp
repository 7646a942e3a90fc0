// The raw mode of a terminal session and what its signal handlers note, on
// a pseudo-terminal.
#include "terminal/terminal_session.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <thread>

#include <gtest/gtest.h>

#include "support/pseudo_terminal.h"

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
// as soon as the wrapper has stopped and takes the terminal, with settings
// of its own, while the program is still giving it back. The program must
// then neither stop half-way (its tcsetattr from the background would raise
// SIGTTOU, and fg's SIGCONT would continue that stop, not the one that
// follows) nor put its own old settings over the shell's.
//
// `bg` continues the program while the shell keeps the terminal: the
// program must leave the shell's settings alone then, and take the terminal
// at the next fg.
struct StopCase {
  const char* name;
  bool continue_ignored;      // SIGCONT ignored from the start (trap '' CONT)
  bool shell_takes_terminal;  // the shell has the terminal before the program gives it back
  bool bg_first = false;      // continued in the background (bg) before fg
};

class TerminalSessionStops : public TerminalSessionTest, public testing::WithParamInterface<StopCase> {};

// What went wrong, as the exit status of the shell or the program.
enum StopResult {
  kStopOk = 0,
  kNotReady = 10,
  kNoStop,
  kWrongStop,
  kNotCookedWhileStopped,
  kShellSettingsOverwritten,
  kNoAnswerInTheBackground,
  kStoppedAgainAfterContinue,
  kNotRawAfterContinue,
  kProgramDidNotEnd,
  kSetupFailed,
};

// waitpid with a deadline (5 s unless told).
bool WaitBounded(pid_t child, int options, int& wait_status,
                 std::chrono::milliseconds bound = std::chrono::seconds(5)) {
  const auto deadline = std::chrono::steady_clock::now() + bound;
  for (;;) {
    if (::waitpid(child, &wait_status, options | WNOHANG) == child) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

// The program: a session on `slave` (output to `output_fd`), then it says it
// is ready and waits for the word to go on ('g'), answering each 'b' with an
// 'a'; it ends with 0 when its terminal is raw again then.
[[noreturn]] void RunProgram(int slave, int output_fd, const std::string& leave_text, bool continue_ignored,
                             int ready_fd, int go_fd) {
  ::signal(SIGTTOU, SIG_DFL);
  if (continue_ignored) ::signal(SIGCONT, SIG_IGN);
  {
    TerminalSession session(slave, output_fd, leave_text);
    ssize_t written = ::write(ready_fd, "r", 1);
    (void)written;
    char byte = 0;
    // Waits here through the stop and the continue.
    while (byte != 'g') {
      const ssize_t count = ::read(go_fd, &byte, 1);
      if (count < 0 && errno == EINTR) continue;
      if (count <= 0) ::_exit(kProgramDidNotEnd);
      if (byte == 'b') written = ::write(ready_fd, "a", 1);
    }
    termios now{};
    ::tcgetattr(slave, &now);
    if ((now.c_lflag & ICANON) != 0) ::_exit(kNotRawAfterContinue);
  }
  ::_exit(kStopOk);
}

// Ends the program on the way out of a failed check, so that none is left
// waiting; once it is reaped its id may be another process's, never to be
// signalled.
struct EndProgram {
  pid_t pid;
  bool reaped = false;
  ~EndProgram() {
    if (reaped || pid <= 0) return;
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
  }
};

// After the continue: the program is told to go on and must end (not stop).
// The program is reaped when this returns, whatever the result.
int EndAfterContinue(pid_t program, int go_fd) {
  ssize_t written = ::write(go_fd, "g", 1);
  (void)written;
  int wait_status = 0;
  const bool ended = WaitBounded(program, WUNTRACED, wait_status);
  if (!ended || WIFSTOPPED(wait_status)) {
    ::kill(program, SIGKILL);
    ::waitpid(program, nullptr, 0);
    return ended ? kStoppedAgainAfterContinue : kProgramDidNotEnd;
  }
  return WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : kProgramDidNotEnd;
}

// Whether a byte comes on `fd` within a few seconds.
bool ReadBounded(int fd) {
  pollfd entry{fd, POLLIN, 0};
  char byte = 0;
  return ::poll(&entry, 1, 5000) == 1 && ::read(fd, &byte, 1) == 1;
}

int RunShell(int slave, const StopCase& c) {
  const bool continue_ignored = c.continue_ignored;
  const bool shell_takes_terminal = c.shell_takes_terminal;
  if (::setsid() < 0 || ::ioctl(slave, TIOCSCTTY, 0) != 0) return kSetupFailed;
  // The shell itself may set the foreground group from the background.
  ::signal(SIGTTOU, SIG_IGN);
  int ready[2], go[2];
  if (::pipe(ready) != 0 || ::pipe(go) != 0) return kSetupFailed;
  pid_t program = ::fork();
  if (program < 0) return kSetupFailed;
  if (program == 0) {
    // The job in the foreground before the program starts, set by the
    // child as well as by the shell, as shells do: otherwise the program
    // can take the terminal before the shell has given it (and be stopped
    // by SIGTTOU, which is still ignored here).
    ::setpgid(0, 0);
    ::tcsetpgrp(slave, ::getpid());
    ::close(ready[0]);
    ::close(go[1]);
    RunProgram(slave, slave, "", continue_ignored, ready[1], go[0]);
  }
  EndProgram end_program{program};
  ::close(ready[1]);
  ::close(go[0]);
  ::setpgid(program, program);
  ::tcsetpgrp(slave, program);
  if (!ReadBounded(ready[0])) return kNotReady;
  // The shell's own settings, told apart by an end-of-file key of Ctrl-A.
  termios shell{};
  ::tcgetattr(slave, &shell);
  shell.c_lflag |= ICANON | ECHO;
  shell.c_cc[VEOF] = 1;
  if (shell_takes_terminal) {
    ::tcsetpgrp(slave, ::getpgrp());
    ::tcsetattr(slave, TCSANOW, &shell);
  }
  ::kill(program, SIGTSTP);
  int wait_status = 0;
  if (!WaitBounded(program, WUNTRACED, wait_status) || !WIFSTOPPED(wait_status)) return kNoStop;
  if (WSTOPSIG(wait_status) != SIGTSTP) return kWrongStop;
  termios stopped{};
  ::tcgetattr(slave, &stopped);
  if ((stopped.c_lflag & ICANON) == 0) return kNotCookedWhileStopped;
  if (shell_takes_terminal && stopped.c_cc[VEOF] != 1) return kShellSettingsOverwritten;
  if (c.bg_first) {
    // bg: the shell keeps the terminal, with its settings.
    ::tcsetpgrp(slave, ::getpgrp());
    ::tcsetattr(slave, TCSANOW, &shell);
    ::kill(program, SIGCONT);
    // The answer comes after the program's handlers have run.
    if (::write(go[1], "b", 1) != 1 || !ReadBounded(ready[0])) return kNoAnswerInTheBackground;
    termios after_bg{};
    ::tcgetattr(slave, &after_bg);
    if ((after_bg.c_lflag & ICANON) == 0 || after_bg.c_cc[VEOF] != 1) return kShellSettingsOverwritten;
  }
  // fg: the terminal to the program's group, then SIGCONT.
  ::tcsetpgrp(slave, program);
  ::kill(program, SIGCONT);
  end_program.reaped = true;
  return EndAfterContinue(program, go[1]);
}

TEST_P(TerminalSessionStops, ContinueGivesRawModeBackAndNeverLeavesTheProgramStopped) {
  const StopCase& c = GetParam();
  pid_t shell = ::fork();
  ASSERT_GE(shell, 0);
  if (shell == 0) ::_exit(RunShell(terminal_.slave(), c));
  int wait_status = 0;
  // Longer than the shell's own bounded waits together, so that a slow step
  // fails as what it is.
  if (!WaitBounded(shell, 0, wait_status, std::chrono::seconds(30))) {
    ::kill(shell, SIGKILL);
    ::waitpid(shell, nullptr, 0);
    FAIL() << "the shell did not end";
  }
  ASSERT_TRUE(WIFEXITED(wait_status));
  const int result = WEXITSTATUS(wait_status);
  EXPECT_NE(result, kNotReady) << "the program never got as far as its session (stopped on the way?)";
  EXPECT_NE(result, kWrongStop) << "the program was stopped while giving the terminal back";
  EXPECT_NE(result, kShellSettingsOverwritten) << "the shell's settings were overwritten";
  EXPECT_NE(result, kNoAnswerInTheBackground) << "the program stopped when continued in the background";
  EXPECT_NE(result, kNotRawAfterContinue) << "the terminal was not taken back after the continue";
  EXPECT_EQ(result, kStopOk);
}

INSTANTIATE_TEST_SUITE_P(
    JobControl, TerminalSessionStops,
    testing::Values(StopCase{"StopThenContinue", false, false},
                    StopCase{"StopThenContinueWithContinueIgnored", true, false},
                    StopCase{"ShellHasTheTerminalAlready", false, true},
                    StopCase{"ShellHasTheTerminalAlreadyContinueIgnored", true, true},
                    StopCase{"BackgroundThenForeground", false, false, true},
                    StopCase{"BackgroundThenForegroundContinueIgnored", true, false, true}),
    [](const testing::TestParamInfo<StopCase>& info) { return std::string(info.param.name); });

// fg's SIGCONT delivered inside the stop path, while the program writes its
// leave text (into a full pipe, so the write waits until the test reads):
// that SIGCONT continues this stop, so the program must not stop after it.
// The program may have a second thread, as a library's worker pool gives
// it: the SIGCONT is then taken by that thread, not left pending.
struct ContinueCase {
  const char* name;
  bool second_thread;
  bool continue_ignored;
};

class TerminalSessionEarlyContinue : public TerminalSessionTest,
                                     public testing::WithParamInterface<ContinueCase> {};

// Whether a thread of `pid` is blocked in write(2). Every thread is looked
// at: a second thread's id need not be near the process's on a busy machine.
bool InWrite(pid_t pid) {
  std::error_code error;
  for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
    FILE* file = std::fopen((task.path() / "syscall").c_str(), "r");
    if (file == nullptr) continue;
    long number = -1;
    const bool read = std::fscanf(file, "%ld", &number) == 1;
    std::fclose(file);
    if (read && number == SYS_write) return true;
  }
  return false;
}

TEST_P(TerminalSessionEarlyContinue, ContinueDuringTheGiveBackCancelsTheStop) {
  const ContinueCase& c = GetParam();
  int output[2], ready[2], go[2];
  ASSERT_EQ(::pipe(output), 0);
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(go), 0);
  // Fill the pipe, so that the leave text's write waits.
  ::fcntl(output[1], F_SETFL, O_NONBLOCK);
  const std::string block(4096, 'f');
  while (::write(output[1], block.data(), block.size()) > 0) {
  }
  ::fcntl(output[1], F_SETFL, 0);
  pid_t program = ::fork();
  ASSERT_GE(program, 0);
  if (program == 0) {
    // A group of its own whose parent is in another group of the session:
    // the kernel drops stop signals to an orphaned group.
    ::setpgid(0, 0);
    if (c.second_thread) {
      std::thread([] {
        for (;;) ::pause();
      }).detach();
    }
    ::close(ready[0]);
    ::close(go[1]);
    RunProgram(terminal_.slave(), output[1], std::string(64, 'x'), c.continue_ignored, ready[1], go[0]);
  }
  EndProgram end_program{program};
  // The program's ends: a program that dies is seen as an end of file.
  ::close(ready[1]);
  ::close(go[0]);
  ::close(output[1]);
  char byte = 0;
  ASSERT_EQ(::read(ready[0], &byte, 1), 1);
  ::kill(program, SIGTSTP);
  bool in_write = false;
  for (int i = 0; i < 500 && !in_write; ++i) {
    in_write = InWrite(program);
    if (!in_write) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_TRUE(in_write) << "the stop path did not reach the leave text";
  ::kill(program, SIGCONT);
  // Let the write through.
  ::fcntl(output[0], F_SETFL, O_NONBLOCK);
  std::string drained;
  for (int i = 0; i < 200 && drained.find(std::string(64, 'x')) == std::string::npos; ++i) {
    char buffer[8192];
    ssize_t count = ::read(output[0], buffer, sizeof buffer);
    if (count > 0) {
      drained.append(buffer, static_cast<size_t>(count));
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  ASSERT_NE(drained.find(std::string(64, 'x')), std::string::npos) << "no leave text";
  const int result = EndAfterContinue(program, go[1]);
  end_program.reaped = true;
  EXPECT_NE(result, kStoppedAgainAfterContinue) << "the program stopped after the SIGCONT of its stop";
  EXPECT_EQ(result, kStopOk);
}

INSTANTIATE_TEST_SUITE_P(
    JobControl, TerminalSessionEarlyContinue,
    testing::Values(ContinueCase{"OneThread", false, false},
                    ContinueCase{"SecondThread", true, false},
                    ContinueCase{"SecondThreadContinueIgnored", true, true}),
    [](const testing::TestParamInfo<ContinueCase>& info) { return std::string(info.param.name); });

// fg's SIGCONT taken by a second thread that runs late (a busy machine):
// it has left the pending set when the stop path first looks, and its
// handler has not run yet. The stop path's wait then sees the handler run,
// and the program does not stop. The wait's step is the test's: its first
// sends the SIGCONT to the second thread and returns once that thread's
// handler has run, so the continue comes inside the wait every time.
pthread_t late_thread;
std::atomic<bool> late_thread_continued{false};
std::atomic<int> wait_steps{0};

void ContinueTheLateThread() {
  if (wait_steps.fetch_add(1) > 0) return;
  ::pthread_kill(late_thread, SIGCONT);
  while (!late_thread_continued.load()) ::sched_yield();
}

TEST_F(TerminalSessionTest, ContinueHandledLateByAnotherThreadCancelsTheStop) {
  constexpr int kNoWait = 3;
  pid_t program = ::fork();
  ASSERT_GE(program, 0);
  if (program == 0) {
    // A group of its own whose parent is in another group of the session:
    // the kernel drops stop signals to an orphaned group.
    ::setpgid(0, 0);
    // The second thread is made with SIGCONT blocked and takes it only in
    // sigsuspend, which returns once the handler has run: a SIGCONT sent
    // before it got there waits for it. No other signal is taken there.
    sigset_t continue_signal, before;
    sigemptyset(&continue_signal);
    sigaddset(&continue_signal, SIGCONT);
    ::pthread_sigmask(SIG_BLOCK, &continue_signal, &before);
    sigset_t waiting;
    sigfillset(&waiting);
    sigdelset(&waiting, SIGCONT);
    std::thread late([waiting] {
      for (;;) {
        ::sigsuspend(&waiting);
        late_thread_continued = true;
      }
    });
    ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
    late_thread = late.native_handle();
    late.detach();
    TerminalSession session(terminal_.slave(), terminal_.slave(), "leave");
    SetContinueWaitStep(ContinueTheLateThread);
    ::raise(SIGTSTP);
    // Not stopped: the terminal is the program's again.
    const bool raw = (terminal_.Settings().c_lflag & ICANON) == 0;
    ::_exit(wait_steps.load() != 1 ? kNoWait : late_thread_continued && raw ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(program, &status, WUNTRACED), program);
  if (WIFSTOPPED(status)) {
    ::kill(program, SIGKILL);
    ::waitpid(program, &status, 0);
    FAIL() << "the program stopped after the SIGCONT of its stop";
  }
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_NE(WEXITSTATUS(status), kNoWait) << "the stop path did not wait for the continue";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the terminal was not taken again after the continue";
}

}  // namespace
}  // namespace sv
