// What the pipe keyboard passes to the program started in its place: the
// text of the state and its strict reading, and two keyboards on one stream
// as the two programs before and after an exec.
#include "pipe/pipe_hand_over.h"

#include <fcntl.h>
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
  const PipeHandOver cases[] = {{false, std::nullopt, std::nullopt},  {true, std::nullopt, std::nullopt},
                                {true, Key{'\r', 0}, std::nullopt},  {false, Key{'q', 0}, std::nullopt},
                                {false, Key{'\xff', 0}, std::nullopt}, {false, Key{'\0', 0}, std::nullopt}};
  for (const PipeHandOver& hand_over : cases) {
    std::string text = PipeHandOverText(hand_over, kIdentity);
    EXPECT_EQ(ParsePipeHandOver(text, kIdentity), hand_over) << text;
  }
  EXPECT_EQ(PipeHandOverText({true, Key{'\r', 0}, std::nullopt}, kIdentity), "4711:14:88123:c:0d");
}

// A child's hand-over names its parent (the process that writes it) and the
// descriptor of its hand-back pipe; the child takes it only as the child of
// that process, and only in its exact form.
TEST(PipeHandOverText, TheChildFormBelongsToTheParentsChild) {
  const PipeIdentity parent{4711, 14, 88123, 1};
  const PipeIdentity child{5000, 14, 88123, 4711};
  const PipeHandOver hand_over{true, Key{'x', 0}, 3};
  const std::string text = PipeHandOverText(hand_over, parent);
  EXPECT_EQ(text, "4711:14:88123:c:78:3");
  EXPECT_EQ(ParsePipeHandOver(text, child), hand_over);
  EXPECT_EQ(ParsePipeHandOver(text, parent), std::nullopt) << "the parent itself";
  EXPECT_EQ(ParsePipeHandOver("4711:14:88123:c:78", child), std::nullopt) << "the exec form for another process";
  for (const char* bad : {"4711:14:88123:c:78:2", "4711:14:88123:c:78:1024", "4711:14:88123:c:78:03",
                          "4711:14:88123:c:78:", "4711:14:88123:c:78:3:", "4711:14:88123:c:78:-3",
                          "4711:14:88124:c:78:3", "4712:14:88123:c:78:3"}) {
    EXPECT_EQ(ParsePipeHandOver(bad, child), std::nullopt) << bad;
  }
}

TEST(PipeHandBackText, ReadsBackWhatWasWritten) {
  for (const PipeHandOver& state : {PipeHandOver{false, std::nullopt, std::nullopt},
                                    PipeHandOver{true, std::nullopt, std::nullopt},
                                    PipeHandOver{false, Key{'q', 0}, std::nullopt}}) {
    EXPECT_EQ(ParsePipeHandBack(PipeHandBackText(state)), state) << PipeHandBackText(state);
  }
  EXPECT_EQ(PipeHandBackText({true, Key{'\r', 0}, std::nullopt}), "c:0d");
  for (const char* bad : {"", "c", "c:", "c:0d:", "x:-", "c:0D", "-:-\n", "4711:14:88123:c:-"}) {
    EXPECT_EQ(ParsePipeHandBack(bad), std::nullopt) << testing::PrintToString(std::string(bad));
  }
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

// A caller's keyboard, a child's keyboard on the same stream that the
// caller's state is handed to, and the caller's again with what the child
// handed back: the keys each read ("|" between them). The child reads
// `child_keys` keys; the test process stands in for the child's parent, so
// the child form names this process's own parent.
std::string KeysAcrossAChild(const std::string& input, int child_keys, bool peek) {
  Pipe pipe;
  pipe.Write(input);
  pipe.CloseWrite();
  Pipe back;
  const int child_end = ::fcntl(back.write_fd(), F_DUPFD_CLOEXEC, 3);
  std::string keys;
  PipeKeyboard caller(pipe.read_fd());
  caller.WaitForKey();
  keys.push_back(caller.ReadKey()->character);
  if (peek) {
    EXPECT_TRUE(caller.KeyWaiting());
  }
  PipeIdentity as_parent = *IdentityOf(pipe.read_fd());
  as_parent.process_id = ::getppid();
  std::optional<PipeHandOver> state = ParsePipeHandOver(caller.ChildHandOverText(child_end).value(),
                                                        PipeIdentity{1, as_parent.device, as_parent.inode,
                                                                     static_cast<long long>(::getpid())});
  EXPECT_TRUE(state) << "the child form of this process";
  state->hand_back_fd = child_end;
  ::setenv(kPipeHandOverVariable, PipeHandOverText(*state, as_parent).c_str(), 1);
  keys += "|";
  {
    PipeKeyboard child(pipe.read_fd());
    for (int i = 0; i < child_keys; ++i) {
      child.WaitForKey();
      keys.push_back(child.ReadKey()->character);
    }
    child.HandBack();
    EXPECT_EQ(::fcntl(child_end, F_GETFD), -1) << "the hand-back descriptor is closed";
  }
  back.CloseWrite();
  char text[64] = {};
  const ssize_t count = ::read(back.read_fd(), text, sizeof text - 1);
  caller.TakeBack(ParsePipeHandBack(std::string(text, count > 0 ? static_cast<size_t>(count) : 0)));
  keys += "|";
  caller.LineEntry(true);
  while (caller.KeyWaiting()) keys.push_back(caller.ReadKey()->character);
  return keys;
}

TEST(PipeKeyboardHandOver, NoKeyIsLostOrDoubledAcrossAChild) {
  struct Case { const char* input; int child_keys; bool peek; const char* keys; };
  const Case cases[] = {
      {"Gx\r\nq", 2, false, "G|x\r|q\r"},   // the child's CR: its LF is no Enter for the caller
      {"G\r\n\nq", 1, false, "G|\r|\rq\r"},  // a second LF is
      {"Gxyq", 1, true, "G|x|yq\r"},        // the key the caller held goes to the child
      {"G\r\nq", 0, false, "G||\rq\r"},     // a child that reads nothing leaves the keys
  };
  for (const Case& c : cases) {
    EXPECT_EQ(KeysAcrossAChild(c.input, c.child_keys, c.peek), c.keys) << testing::PrintToString(std::string(c.input));
  }
}

TEST(PipeKeyboardHandOver, AValueForAnotherStreamAddsNoKey) {
  Pipe other;
  std::string foreign = PipeHandOverText({true, Key{'x', 0}, std::nullopt}, *IdentityOf(other.read_fd()));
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
