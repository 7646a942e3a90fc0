#include "terminal/terminal_probe.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cstring>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "support/pseudo_terminal.h"

namespace sv {
namespace {

TerminalAnswers Read(const std::vector<std::string>& bursts) {
  ProbeAnswerReader reader;
  for (const std::string& burst : bursts) {
    for (char byte : burst) reader.Feed(static_cast<uint8_t>(byte));
  }
  reader.EndOfBytes();
  return reader.answers();
}

constexpr const char* kXtermDa = "\x1b[?63;1;2;4;6;9;15;16;22;28c";

TEST(ProbeAnswers, RealTerminalsAnswers) {
  // As recorded from the terminals (docs/terminals.md).
  const TerminalAnswers xterm = Read({std::string(kXtermDa) + "\x1b[?2;0;1000;1000S" + kXtermDa +
                                      "\x1b[?2;0;596;396S" + kXtermDa + kXtermDa + kXtermDa});
  EXPECT_EQ(xterm.device_attribute_answers, 5);
  EXPECT_TRUE(xterm.complete());
  EXPECT_TRUE(xterm.sixels);
  EXPECT_FALSE(xterm.kitty_images);
  EXPECT_EQ(xterm.max_sixel_width_px, 1000);
  EXPECT_EQ(xterm.max_sixel_height_px, 1000);
  EXPECT_EQ(xterm.sixel_area_width_px, 596);
  EXPECT_EQ(xterm.sixel_area_height_px, 396);
  EXPECT_EQ(xterm.cell_width_px, 0);
  EXPECT_EQ(xterm.typed, "");

  const TerminalAnswers kitty =
      Read({"\x1b_Gi=31;OK\x1b\\\x1b[?62;c\x1b[?62;c\x1b[?62;c\x1b[6;20;9t\x1b[?62;c\x1b[4;400;639t\x1b[?62;c"});
  EXPECT_TRUE(kitty.kitty_images);
  EXPECT_FALSE(kitty.sixels);
  EXPECT_EQ(kitty.cell_width_px, 9);
  EXPECT_EQ(kitty.cell_height_px, 20);
  EXPECT_EQ(kitty.text_width_px, 639);
  EXPECT_EQ(kitty.text_height_px, 400);
  EXPECT_EQ(kitty.device_attribute_answers, 5);
  EXPECT_TRUE(kitty.complete());

  // mlterm refuses XTSMGRAPHICS (item 1, status 3): no limit.
  const TerminalAnswers mlterm = Read({"\x1b[?63;1;2;3;4;6;7;15;18;22;29c\x1b[?1;3;0S\x1b[6;22;10t"});
  EXPECT_TRUE(mlterm.sixels);
  EXPECT_EQ(mlterm.max_sixel_width_px, 0);
  EXPECT_EQ(mlterm.cell_height_px, 22);
}

TEST(ProbeAnswers, KeysBetweenAnswersAreKeptInOrder) {
  const TerminalAnswers answers =
      Read({"a", "\x1b[A", kXtermDa, "b\r", "\x1b_Gi=31;EINVAL:no\x1b\\", "\x1bOP", "\x1b[6;20;9t", "\x1b"});
  EXPECT_EQ(answers.typed, "a\x1b[Ab\r\x1bOP\x1b");
  EXPECT_FALSE(answers.kitty_images) << "an error answer is no kitty protocol";
  EXPECT_EQ(answers.device_attribute_answers, 1);
  EXPECT_EQ(answers.cell_height_px, 20);
}

TEST(ProbeAnswers, GarbageIsNoAnswer) {
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {
      {"number too long", "\x1b[6;2000000;9t"},
      {"too few numbers", "\x1b[6;20t"},
      {"empty number", "\x1b[?2;0;;1000S"},
      {"XTSMGRAPHICS failure", "\x1b[?2;3;0S"},
      {"unterminated string", "\x1b_Gi=31;OK"},
      {"overlong string", "\x1b_G" + std::string(10000, 'A') + "\x1b\\"},
      // No answer is that long: the string is skipped, however it ends.
      {"overlong kitty answer", "\x1b_Gi=31" + std::string(300, ',') + ";OK\x1b\\"},
      {"six digits", "\x1b[6;100000;9t"},
      {"six digits of XTSMGRAPHICS", "\x1b[?2;0;100000;1000S"},
  };
  for (const Case& c : cases) {
    const TerminalAnswers answers = Read({c.bytes});
    EXPECT_EQ(answers.cell_height_px, 0) << c.name;
    EXPECT_EQ(answers.max_sixel_width_px, 0) << c.name;
    EXPECT_FALSE(answers.kitty_images) << c.name;
    EXPECT_EQ(answers.typed, "") << c.name << ": an answer's bytes became keys";
  }
}

// DA1's first number is the terminal's class (VT420 is 64, 4 the VT132 of
// "ESC [ ? 4 ; 6 c"); only the attributes after it name sixels.
TEST(ProbeAnswers, SixelsAreAnAttributeNotTheClass) {
  struct Case {
    const char* answer;
    bool sixels;
  };
  const Case cases[] = {
      {"\x1b[?4;6c", false},   {"\x1b[?4c", false},  {"\x1b[?62;4c", true},
      {"\x1b[?64;1;4;6c", true}, {"\x1b[?4;4c", true}, {"\x1b[?62;44c", false},
  };
  for (const Case& c : cases) {
    const TerminalAnswers answers = Read({c.answer});
    EXPECT_EQ(answers.device_attribute_answers, 1) << c.answer + 1;
    EXPECT_EQ(answers.sixels, c.sixels) << c.answer + 1;
  }
}

// A sequence without end holds at most 256 of its bytes (no answer is
// longer): a key's goes to the decoder cut to them.
TEST(ProbeAnswers, EndlessSequencesAreHeldToTheirFirstBytes) {
  const TerminalAnswers key = Read({"\x1b[" + std::string(1 << 20, '1') + "~"});
  EXPECT_LE(key.typed.size(), 257u);
  EXPECT_EQ(key.typed.substr(0, 4), "\x1b[11");
  EXPECT_EQ(key.typed.back(), '~');
}

// Numbers of up to five digits are read; six are none a screen has.
TEST(ProbeAnswers, NumbersOfFiveDigitsAreTheLongest) {
  const TerminalAnswers five = Read({"\x1b[6;99999;10000t\x1b[?2;0;12345;99999S"});
  EXPECT_EQ(five.cell_height_px, 99999);
  EXPECT_EQ(five.cell_width_px, 10000);
  EXPECT_EQ(five.max_sixel_width_px, 12345);
  EXPECT_EQ(five.max_sixel_height_px, 99999);
  // Leading zeros count as digits.
  const TerminalAnswers six = Read({"\x1b[4;000400;640t"});
  EXPECT_EQ(six.text_height_px, 0);
  EXPECT_EQ(six.text_width_px, 0);
}

// The exchange on a pseudo-terminal: the queries written at once, answers
// read up to the last DA1, keys typed before and after kept apart.
TEST(ProbeTerminal, StopsAtTheLastDeviceAttributesAndLeavesLaterBytes) {
  testing_support::PseudoTerminal terminal;
  ASSERT_TRUE(terminal.ok());
  std::string answers = "q";
  for (int i = 0; i < kProbeDeviceAttributeQueries; ++i) answers += "\x1b[?62;4c";
  answers += "later\n";
  terminal.Type(answers);
  const auto start = std::chrono::steady_clock::now();
  const TerminalAnswers got = ProbeTerminal(terminal.slave(), terminal.slave(), 5000);
  const auto took = std::chrono::steady_clock::now() - start;
  EXPECT_TRUE(got.complete());
  EXPECT_TRUE(got.sixels);
  EXPECT_EQ(got.typed, "q");
  // Not the deadline: the last answer ended the exchange.
  EXPECT_LT(took, std::chrono::seconds(4));
  char rest[16] = {};
  pollfd entry{terminal.slave(), POLLIN, 0};
  ASSERT_EQ(::poll(&entry, 1, 1000), 1);
  EXPECT_EQ(std::string(rest, static_cast<size_t>(::read(terminal.slave(), rest, sizeof rest))), "later\n");
  terminal.StartReading();
  EXPECT_NE(terminal.StopReading().find(std::string(ProbeQueries())), std::string::npos);
}

// A signal that would end or stop the program during the exchange (Ctrl-C,
// Ctrl-Z, a hang-up, kill) waits until the terminal's settings are back:
// each is sent to the probing thread once the queries have gone out (the
// terminal is quiet by then), before any answer; its handler notes the
// settings it finds.
int probe_terminal_fd = -1;
volatile tcflag_t local_flags_seen = 0;
volatile sig_atomic_t handled = 0;

extern "C" void NoteSettings(int) {
  termios settings{};
  if (::tcgetattr(probe_terminal_fd, &settings) == 0) local_flags_seen = settings.c_lflag;
  handled = 1;
}

TEST(ProbeTerminal, SignalsWaitUntilTheSettingsAreBack) {
  for (int signal_number : {SIGINT, SIGQUIT, SIGTSTP, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(::strsignal(signal_number));
    testing_support::PseudoTerminal terminal;
    ASSERT_TRUE(terminal.ok());
    probe_terminal_fd = terminal.slave();
    const tcflag_t before = terminal.Settings().c_lflag;
    ASSERT_EQ(before & (ECHO | ICANON), static_cast<tcflag_t>(ECHO | ICANON));
    struct sigaction note {}, previous {};
    note.sa_handler = NoteSettings;
    sigemptyset(&note.sa_mask);
    ASSERT_EQ(::sigaction(signal_number, &note, &previous), 0);
    handled = 0;
    local_flags_seen = 0;
    std::string answers;
    for (int i = 0; i < kProbeDeviceAttributeQueries; ++i) answers += "\x1b[?62c";
    const pthread_t prober = ::pthread_self();
    terminal.AnswerWhenShown(std::string(ProbeQueries()), answers,
                             [prober, signal_number] { ::pthread_kill(prober, signal_number); });
    terminal.StartReading();
    const TerminalAnswers got = ProbeTerminal(terminal.slave(), terminal.slave(), 10000);
    terminal.StopReading();
    ::sigaction(signal_number, &previous, nullptr);
    EXPECT_FALSE(terminal.typed_blind()) << "the queries never reached the terminal";
    EXPECT_TRUE(got.complete());
    ASSERT_EQ(handled, 1) << "the signal was lost";
    EXPECT_EQ(local_flags_seen & (ECHO | ICANON), before & (ECHO | ICANON))
        << "the signal came while the terminal neither echoed nor edited lines";
  }
}

TEST(ProbeTerminal, NoTerminalNoQuestion) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  const TerminalAnswers got = ProbeTerminal(fds[0], fds[1], 50);
  EXPECT_FALSE(got.answered());
  char byte;
  ::close(fds[1]);
  EXPECT_EQ(::read(fds[0], &byte, 1), 0) << "queries written to a pipe";
  ::close(fds[0]);
}

}  // namespace
}  // namespace sv
