// The terminal machine as users meet it, on a pseudo-terminal: the size
// notice, redraws after a resize, fg and Ctrl-L, Ctrl-Z in a child process,
// and which machine the streams pick.
#include "machines/terminal_machine.h"

#include <signal.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "support/fake_terminal.h"
#include "support/fd_pair.h"
#include "support/pseudo_terminal.h"
#include "machines/program_runner.h"

namespace sv {
namespace {

using testing_support::FakeTerminal;
using testing_support::Pipe;
using testing_support::PseudoTerminal;

constexpr const char* kClear = "\x1b[2J";

size_t Count(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// Polls `condition` for a few seconds.
bool Eventually(const std::function<bool()>& condition) {
  for (int i = 0; i < 500; ++i) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

// waitpid with a bound, so that a program that never stops or ends fails
// the test instead of hanging it.
bool WaitForChild(pid_t child, int options, int& wait_status) {
  return Eventually([&] { return ::waitpid(child, &wait_status, options | WNOHANG) == child; });
}

// A title, then one key read; the key is kept.
void TitleAndOneKey(Machine& machine, Key& key) {
  machine.screen.SetColours(kBrightWhite, kBlue);
  machine.screen.Clear();
  machine.screen.Locate(9, 30);
  machine.screen.Print("SLOPING VEE ANTENNA");
  key = WaitAndReadKey(machine);
}

class TerminalMachineTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(terminal_.ok()) << "no pseudo-terminal"; }

  // Runs `flow` on the terminal while `user` plays the user from a thread.
  int Run(const std::function<void(Machine&)>& flow, const std::function<void()>& user) {
    terminal_.StartReading();
    std::thread user_thread(user);
    int status = RunProgramOn("test", flow, ProgramStreams{terminal_.slave(), terminal_.slave(), 2},
                              WorkingDirectory("."));
    user_thread.join();
    output_ = terminal_.StopReading();
    shown_.Apply(output_);
    return status;
  }
  bool Shown(const std::string& text) {
    return Eventually([&] { return terminal_.OutputSoFar().find(text) != std::string::npos; });
  }

  PseudoTerminal terminal_;
  std::string output_;
  FakeTerminal shown_;
};

TEST_F(TerminalMachineTest, SmallTerminalGetsTheNoticeUntilItGrows) {
  terminal_.SetSize(60, 20);
  Key key{};
  bool title_before_growth = true;
  int status = Run([&](Machine& machine) { TitleAndOneKey(machine, key); }, [&] {
    EXPECT_TRUE(Shown("80 x 23 needed."));
    terminal_.Type("k");  // waits in the terminal meanwhile
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    title_before_growth = terminal_.OutputSoFar().find("SLOPING") != std::string::npos;
    terminal_.SetSize(80, 25);
    ::kill(::getpid(), SIGWINCH);
  });
  EXPECT_EQ(status, 0);
  EXPECT_FALSE(title_before_growth) << "the screen was drawn into a 60 x 20 terminal";
  EXPECT_EQ(key, (Key{'k', 0}));
  EXPECT_NE(output_.find("60 x 20 here,"), std::string::npos);
  EXPECT_LT(output_.find("needed."), output_.find("SLOPING"));
  EXPECT_EQ(shown_.Text(9, 30, 19), "SLOPING VEE ANTENNA");
  EXPECT_EQ(shown_.Text(1, 1, 19), std::string(19, ' '));
}

TEST_F(TerminalMachineTest, TerminalOneRowShortOf23GetsTheNotice) {
  terminal_.SetSize(80, 22);
  Key key{};
  int status = Run([&](Machine& machine) { TitleAndOneKey(machine, key); }, [&] {
    EXPECT_TRUE(Shown("80 x 22 here,"));
    terminal_.SetSize(100, 30);
    ::kill(::getpid(), SIGWINCH);
    EXPECT_TRUE(Shown("SLOPING"));
    terminal_.Type("k");
  });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(shown_.Text(9, 30, 19), "SLOPING VEE ANTENNA");
}

// A terminal of 23 rows (tmux in one of 24) shows the rows 24 would, less a
// blank one: a title's row 2, its middle and its row 25 all on the terminal.
TEST_F(TerminalMachineTest, TwentyThreeRowsShowTheWindowFor24LessABlankRow) {
  terminal_.SetSize(80, 23);
  int status = Run([&](Machine& machine) {
    TextScreen& screen = machine.screen;
    screen.SetColours(kBrightWhite, kBlue);
    screen.Clear();
    screen.Locate(2, 1);
    screen.Print("second row");
    screen.Locate(9, 30);
    screen.Print("SLOPING VEE ANTENNA");
    screen.Locate(25, 21);
    screen.Print("Press a key");
    WaitAndReadKey(machine);
  }, [&] {
    EXPECT_TRUE(Shown("Press a key"));
    terminal_.Type("k");
  });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(output_.find("too small"), std::string::npos);
  EXPECT_EQ(shown_.Text(1, 1, 10), "second row");
  EXPECT_EQ(shown_.Text(8, 30, 19), "SLOPING VEE ANTENNA");
  EXPECT_EQ(shown_.Text(23, 21, 11), "Press a key");
}

// A terminal of 24 rows shows 24 rows of the 80 x 25 screen: rows 1-24
// while row 25 is blank, rows 2-25 while row 1 is blank, otherwise the rows
// that hold the cursor; each change of window draws the terminal whole.
TEST_F(TerminalMachineTest, TwentyFourRowsShowTheWindowThatLosesNothing) {
  terminal_.SetSize(80, 24);
  struct Step {
    const char* marker;     // the text that shows the step is drawn
    int marker_row;         // where the terminal shows it
    size_t clears;          // clears sent so far
  };
  const Step kSteps[] = {
      {"middle", 12, 1},         // row 25 blank: rows 1-24
      {"Press a key", 24, 2},    // row 25 written, cursor there: rows 2-25
      {"typed", 24, 2},          // the same window: only the new cells
      {"first row", 1, 3},       // the cursor on row 1: rows 1-24 again
  };
  int status = Run([&](Machine& machine) {
    TextScreen& screen = machine.screen;
    screen.SetColours(kBrightWhite, kBlue);
    screen.Clear();
    screen.Locate(12, 30);
    screen.Print("middle");
    WaitAndReadKey(machine);
    screen.Locate(25, 21);
    screen.Print("Press a key");
    WaitAndReadKey(machine);
    screen.Print(" typed");
    WaitAndReadKey(machine);
    screen.Locate(1, 1);
    screen.Print("first row");
    WaitAndReadKey(machine);
  }, [&] {
    for (const Step& step : kSteps) {
      EXPECT_TRUE(Shown(step.marker)) << step.marker;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      const std::string so_far = terminal_.OutputSoFar();
      FakeTerminal shown;
      shown.Apply(so_far);
      const std::string text = shown.Text(step.marker_row, 1, 80);
      EXPECT_NE(text.find(step.marker), std::string::npos)
          << step.marker << " not on row " << step.marker_row << ": '" << text << "'";
      EXPECT_EQ(Count(so_far, kClear), step.clears) << step.marker;
      terminal_.Type("k");
    }
  });
  EXPECT_EQ(status, 0);
  EXPECT_FALSE(terminal_.typed_blind());
  EXPECT_EQ(output_.find("too small"), std::string::npos);
}

// A resize that fits, a continue after a stop, and Ctrl-L each draw the
// whole screen again, while the program waits for a key; Ctrl-L is no key.
struct RedrawCase {
  const char* name;
  std::function<void(PseudoTerminal&)> event;
};

class TerminalRedraws : public TerminalMachineTest, public testing::WithParamInterface<RedrawCase> {};

TEST_P(TerminalRedraws, WholeScreenDrawnAgainDuringTheWait) {
  Key key{};
  size_t clears_before = 0;
  int status = Run([&](Machine& machine) { TitleAndOneKey(machine, key); }, [&] {
    EXPECT_TRUE(Shown("SLOPING"));
    clears_before = Count(terminal_.OutputSoFar(), kClear);
    GetParam().event(terminal_);
    // EXPECT, not ASSERT: the key must be typed so that the program ends.
    EXPECT_TRUE(Eventually([&] {
      return Count(terminal_.OutputSoFar(), "SLOPING VEE ANTENNA") == 2;
    })) << "no redraw";
    terminal_.Type("k");
  });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(key, (Key{'k', 0}));
  EXPECT_EQ(Count(output_, kClear), clears_before + 1);
  EXPECT_EQ(shown_.Text(9, 30, 19), "SLOPING VEE ANTENNA");
  EXPECT_EQ(shown_.At(1, 1).background, 44) << "the blue background was not drawn again";
}

INSTANTIATE_TEST_SUITE_P(
    Events, TerminalRedraws,
    testing::Values(RedrawCase{"Resize",
                               [](PseudoTerminal& terminal) {
                                 terminal.SetSize(100, 30);
                                 ::kill(::getpid(), SIGWINCH);
                               }},
                    RedrawCase{"Continue", [](PseudoTerminal&) { ::kill(::getpid(), SIGCONT); }},
                    RedrawCase{"CtrlL", [](PseudoTerminal& terminal) { terminal.Type("\x0c"); }}),
    [](const testing::TestParamInfo<RedrawCase>& info) { return std::string(info.param.name); });

TEST_F(TerminalMachineTest, CtrlZGivesTheTerminalBackAndFgTakesItAgain) {
  const termios before = terminal_.Settings();
  // Fork before the reader thread starts: a child forked beside a running
  // thread can inherit a lock that thread held (the allocator's) and hang.
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child != 0) terminal_.StartReading();
  if (child == 0) {
    // A group of its own, whose parent (this test) is in another group of
    // the session: the kernel discards a stop signal sent to a process of
    // an orphaned group, as this test's own group may be under a runner.
    ::setpgid(0, 0);
    Key key{};
    int status = RunProgramOn("test", [&](Machine& machine) { TitleAndOneKey(machine, key); },
                              ProgramStreams{terminal_.slave(), terminal_.slave(), 2}, WorkingDirectory("."));
    ::_exit(status == 0 && key == Key{'k', 0} ? 0 : 1);
  }
  // A failed check below must not leave the child waiting.
  struct EndChild {
    pid_t pid;
    bool reaped = false;
    ~EndChild() {
      if (reaped) return;
      ::kill(pid, SIGKILL);
      ::waitpid(pid, nullptr, 0);
    }
  } end_child{child};
  ASSERT_TRUE(Shown("SLOPING"));
  ASSERT_TRUE(Eventually([&] { return (terminal_.Settings().c_lflag & ICANON) == 0; }));
  const size_t shown_before_stop = terminal_.OutputSoFar().size();
  ::kill(child, SIGTSTP);
  int wait_status = 0;
  ASSERT_TRUE(WaitForChild(child, WUNTRACED, wait_status)) << "the program did not stop";
  ASSERT_TRUE(WIFSTOPPED(wait_status));
  EXPECT_EQ(WSTOPSIG(wait_status), SIGTSTP);
  // Stopped: the settings as before, colours reset and the cursor shown.
  EXPECT_EQ(terminal_.Settings().c_lflag, before.c_lflag);
  EXPECT_EQ(terminal_.Settings().c_iflag, before.c_iflag);
  ASSERT_TRUE(Eventually([&] { return terminal_.OutputSoFar().size() > shown_before_stop; }));
  FakeTerminal stopped;
  stopped.Apply(terminal_.OutputSoFar());
  EXPECT_EQ(stopped.background(), FakeTerminal::kDefault);
  EXPECT_TRUE(stopped.cursor_visible());

  ::kill(child, SIGCONT);
  EXPECT_TRUE(Eventually([&] { return (terminal_.Settings().c_lflag & (ICANON | ECHO)) == 0; }))
      << "not raw again after fg";
  EXPECT_TRUE(Eventually([&] { return Count(terminal_.OutputSoFar(), "SLOPING VEE ANTENNA") == 2; }))
      << "not redrawn after fg";
  terminal_.Type("k");
  ASSERT_TRUE(WaitForChild(child, 0, wait_status)) << "the program did not end after its key";
  end_child.reaped = true;
  EXPECT_TRUE(WIFEXITED(wait_status) && WEXITSTATUS(wait_status) == 0);
  terminal_.StopReading();
}

}  // namespace
}  // namespace sv
