// What the pipe keyboard passes to the program started in its place: the
// text of the state and its strict reading, and two keyboards on one stream
// as the two programs before and after an exec.
#include "pipe/pipe_hand_over.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "support/fd_pair.h"
#include "pipe/pipe_keyboard.h"
#include "machines/program_start.h"

namespace sv {
namespace {

using testing_support::Pipe;

const PipeIdentity kIdentity{4711, 14, 88123};

TEST(PipeHandOverText, ReadsBackWhatWasWritten) {
  const PipeHandOver cases[] = {{false, std::nullopt}, {true, std::nullopt}, {true, Key{'\r', 0}},
                                {false, Key{'q', 0}}, {false, Key{'\xff', 0}}, {false, Key{'\0', 0}}};
  for (const PipeHandOver& hand_over : cases) {
    std::string text = PipeHandOverText(hand_over, kIdentity);
    EXPECT_EQ(ParsePipeHandOver(text, kIdentity), hand_over) << text;
  }
  EXPECT_EQ(PipeHandOverText({true, Key{'\r', 0}}, kIdentity), "4711:14:88123:c:0d");
}

TEST(PipeHandOverText, AnythingButTheExactFormOfThisProcessAndStreamIsIgnored) {
  for (const char* text : {"", "4711:14:88123:c", "4711:14:88123:c:-:", "4712:14:88123:c:-",
                           "4711:15:88123:c:-", "4711:14:88124:c:-", "04711:14:88123:c:-",
                           "+4711:14:88123:c:-", " 4711:14:88123:c:-", "4711:14:88123:C:-",
                           "4711:14:88123:c:0D", "4711:14:88123:c:0", "4711:14:88123:c:0dd",
                           "4711:14:88123:x:-", "4711:14:88123::-", "4711:14:88123:c:-\n",
                           "99999999999999999999999:14:88123:c:-"}) {
    EXPECT_EQ(ParsePipeHandOver(text, kIdentity), std::nullopt) << testing::PrintToString(std::string(text));
  }
}

// The state one keyboard leaves, taken up by a second keyboard on the same
// stream, as after an exec.
std::string KeysAfterHandOver(const std::string& before, const std::string& after, bool peek) {
  Pipe pipe;
  pipe.Write(before);
  std::string keys;
  std::string hand_over;
  {
    PipeKeyboard first(pipe.read_fd());
    first.WaitForKey();
    keys.push_back(first.ReadKey()->character);
    if (peek) {
      EXPECT_TRUE(first.KeyWaiting());
    }
    hand_over = first.HandOverText().value();
  }
  ::setenv(kPipeHandOverVariable, hand_over.c_str(), 1);
  PipeKeyboard second(pipe.read_fd());
  second.LineEntry(true);  // what follows is typed at a prompt
  EXPECT_EQ(std::getenv(kPipeHandOverVariable), nullptr) << "the variable is not removed";
  keys += "|";
  pipe.Write(after);
  pipe.CloseWrite();
  while (second.KeyWaiting()) keys.push_back(second.ReadKey()->character);
  return keys;
}

TEST(PipeKeyboardHandOver, NoKeyIsLostOrDoubledAcrossTheExec) {
  struct Case { const char* before; const char* after; bool peek; const char* keys; };
  // Each stream ends inside its last line, which the end of input ends with
  // one Enter more.
  const Case cases[] = {
      {"\r", "\nq", false, "\r|q\r"},     // the LF of a split CR LF is not a second Enter
      {"\r", "\rq", false, "\r|\rq\r"},   // a second CR is
      {"\r\n", "q", false, "\r|q\r"},
      {"\n", "\nq", false, "\r|\rq\r"},   // after an LF, an LF is an Enter
      {"ab", "c", true, "a|bc\r"},        // the key held by KeyWaiting() goes along
      {"\r\r", "\nq", true, "\r|\rq\r"},  // a held CR, and its LF still to come
      {"ab", "", true, "a|b\r"},          // a held key still ends its line at the end
  };
  for (const Case& c : cases) {
    EXPECT_EQ(KeysAfterHandOver(c.before, c.after, c.peek), c.keys)
        << testing::PrintToString(std::string(c.before)) << " then "
        << testing::PrintToString(std::string(c.after));
  }
}

TEST(PipeKeyboardHandOver, AValueForAnotherStreamAddsNoKey) {
  Pipe other;
  std::string foreign = PipeHandOverText({true, Key{'x', 0}}, *IdentityOf(other.read_fd()));
  Pipe pipe;
  ::setenv(kPipeHandOverVariable, foreign.c_str(), 1);
  PipeKeyboard keyboard(pipe.read_fd());
  EXPECT_EQ(std::getenv(kPipeHandOverVariable), nullptr);
  keyboard.LineEntry(true);
  pipe.Write("\nq");
  pipe.CloseWrite();
  std::string keys;
  while (keyboard.KeyWaiting()) keys.push_back(keyboard.ReadKey()->character);
  EXPECT_EQ(keys, "\rq\r");
}

TEST(ExecEnvironment, ASettingReplacesTheVariableOfItsNameOnly) {
  ::setenv("SV_TEST_A", "old", 1);
  ::setenv("SV_TEST_AB", "kept", 1);
  std::vector<std::string> entries = EnvironmentWith({{"SV_TEST_A", "new"}});
  auto count = [&](const std::string& entry) { return std::count(entries.begin(), entries.end(), entry); };
  EXPECT_EQ(count("SV_TEST_A=new"), 1);
  EXPECT_EQ(count("SV_TEST_A=old"), 0);
  EXPECT_EQ(count("SV_TEST_AB=kept"), 1);
  EXPECT_EQ(std::string(std::getenv("SV_TEST_A")), "old") << "this process's environment changed";
  ::unsetenv("SV_TEST_A");
  ::unsetenv("SV_TEST_AB");
}

}  // namespace
}  // namespace sv
