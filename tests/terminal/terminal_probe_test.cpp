#include "terminal/terminal_probe.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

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
  };
  for (const Case& c : cases) {
    const TerminalAnswers answers = Read({c.bytes});
    EXPECT_EQ(answers.cell_height_px, 0) << c.name;
    EXPECT_EQ(answers.max_sixel_width_px, 0) << c.name;
    EXPECT_FALSE(answers.kitty_images) << c.name;
    EXPECT_EQ(answers.typed, "") << c.name << ": an answer's bytes became keys";
  }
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
