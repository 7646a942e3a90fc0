// The raw mode of a terminal session and what its signal handlers note, on
// a pseudo-terminal.
#include "console/terminal_session.h"

#include <poll.h>
#include <signal.h>
#include <unistd.h>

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

}  // namespace
}  // namespace sv
