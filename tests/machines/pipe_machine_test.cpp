#include "machines/pipe_machine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/fatal_error.h"
#include "pipe/pipe_keyboard.h"
#include "support/fd_pair.h"
#include "pipe/transcript_writer.h"

namespace sv {
namespace {

using testing_support::Pipe;

// Every key of `input`, read to the end of the stream, as typed lines read
// by the line editor.
std::vector<Key> KeysOf(const std::string& input) {
  Pipe pipe;
  pipe.Write(input);
  pipe.CloseWrite();
  PipeKeyboard keyboard(pipe.read_fd());
  keyboard.LineEntry(true);
  std::vector<Key> keys;
  while (keyboard.KeyWaiting()) keys.push_back(*keyboard.ReadKey());
  return keys;
}

struct LineEndCase {
  const char* input;
  std::string keys;  // the characters of the keys read
};

class PipeKeyboardLineEnds : public testing::TestWithParam<LineEndCase> {};

TEST_P(PipeKeyboardLineEnds, EachLineEndIsOneEnter) {
  std::string keys;
  for (const Key& key : KeysOf(GetParam().input)) {
    EXPECT_FALSE(key.extended());
    keys.push_back(key.character);
  }
  EXPECT_EQ(keys, GetParam().keys) << "input: " << GetParam().input;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PipeKeyboardLineEnds,
    // A last line without its line end gets one.
    testing::Values(LineEndCase{"a\nb", "a\rb\r"}, LineEndCase{"a\rb", "a\rb\r"},
                    LineEndCase{"a\r\nb", "a\rb\r"}, LineEndCase{"\n\n", "\r\r"},
                    LineEndCase{"\r\r", "\r\r"}, LineEndCase{"\r\n\n", "\r\r"},
                    LineEndCase{"\n\r", "\r\r"}, LineEndCase{"\r\n\r\n", "\r\r"},
                    LineEndCase{"\rx\n", "\rx\r"},
                    // every other byte is a key of its own, Esc and DEL included
                    LineEndCase{"\x1b[A\x7f", "\x1b[A\x7f\r"}, LineEndCase{"", ""}));

TEST(PipeKeyboard, WaitingAtTheEndOfInputIsFatal) {
  Pipe pipe;
  pipe.Write("y");
  pipe.CloseWrite();
  PipeKeyboard keyboard(pipe.read_fd());
  keyboard.LineEntry(true);
  keyboard.WaitForKey();
  EXPECT_EQ(keyboard.ReadKey(), (Key{'y', 0}));
  // The unterminated line ends with one Enter, then the input has ended.
  keyboard.WaitForKey();
  EXPECT_EQ(keyboard.ReadKey(), (Key{kEnterKey, 0}));
  EXPECT_FALSE(keyboard.KeyWaiting());
  EXPECT_EQ(keyboard.ReadKey(), std::nullopt);
  try {
    keyboard.WaitForKey();
    FAIL() << "no fatal error at the end of input";
  } catch (const FatalError& error) {
    EXPECT_EQ(error.error_number(), kInputPastEnd);
  }
}

TEST(PipeKeyboard, AnEndAfterASingleKeyWaitAddsNoEnter) {
  Pipe pipe;
  pipe.Write("x");
  pipe.CloseWrite();
  PipeKeyboard keyboard(pipe.read_fd());
  keyboard.WaitForKey();  // a key wait, not a typed line
  EXPECT_EQ(keyboard.ReadKey(), (Key{'x', 0}));
  // The next prompt starts a line with nothing typed: the input has ended.
  keyboard.LineEntry(true);
  try {
    keyboard.WaitForKey();
    FAIL() << "an Enter was made up after a single-key wait";
  } catch (const FatalError& error) {
    EXPECT_EQ(error.error_number(), kInputPastEnd);
  }
}

TEST(PipeKeyboard, NoKeyYetIsNotWaitingAndDoesNotBlock) {
  Pipe pipe;  // the write end stays open: no key, but no end either
  PipeKeyboard keyboard(pipe.read_fd());
  EXPECT_FALSE(keyboard.KeyWaiting());
  EXPECT_EQ(keyboard.ReadKey(), std::nullopt);
  pipe.Write("k");
  EXPECT_TRUE(keyboard.KeyWaiting());
  EXPECT_EQ(keyboard.ReadKey(), (Key{'k', 0}));
}

TEST(PipeKeyboard, ReadsNoFurtherThanTheKeysTaken) {
  // What a program started in place of this one would read next.
  Pipe pipe;
  pipe.Write("ab\ncd\r\nrest");
  pipe.CloseWrite();
  PipeKeyboard keyboard(pipe.read_fd());
  for (char expected : std::string("ab\rcd\r")) {
    keyboard.WaitForKey();
    EXPECT_EQ(keyboard.ReadKey(), (Key{expected, 0}));
  }
  // The LF after the last CR is not read until a further key is asked for.
  EXPECT_EQ(pipe.ReadAll(), "\nrest");
}

class PipeMachineTest : public testing::Test {
 protected:
  PipeMachineTest() : machine_(input_.read_fd(), output_.write_fd(), files_) {}

  std::string Transcript() {
    output_.CloseWrite();
    return output_.ReadAll();
  }

  Pipe input_;
  Pipe output_;
  WorkingDirectory files_{"."};
  PipeMachine machine_;
};

TEST_F(PipeMachineTest, TranscriptHasEachRowLeftAsOneTrimmedLine) {
  TextScreen& screen = machine_.machine().screen;
  screen.Locate(3, 3);
  screen.Print("Enter Frequency? ");
  screen.Print("28,40,.2");  // the line editor's echo lands on the same row
  screen.NewLine();
  screen.NewLine();  // an empty row is an empty line
  screen.Locate(10, 32);
  screen.Print("Computing ...");
  screen.Clear();  // clearing leaves the row
  screen.Locate(5, 1);
  screen.Print(std::string(85, 'w'));  // a wrap leaves row 5 for row 6
  screen.Locate(5, 1);
  screen.Print("pending");
  machine_.Finish();  // the row still under the cursor
  EXPECT_EQ(Transcript(),
            "  Enter Frequency? 28,40,.2\n"
            "\n"
            "                               Computing ...\n" +
                std::string(80, 'w') + "\n" + "wwwww\n" + "pending" + std::string(73, 'w') + "\n");
}

TEST_F(PipeMachineTest, RowsReachThePipeAsTheyAreLeft) {
  TextScreen& screen = machine_.machine().screen;
  screen.PrintLine("first");
  char buffer[16] = {};
  ASSERT_EQ(::read(output_.read_fd(), buffer, sizeof buffer), 6);
  EXPECT_EQ(std::string(buffer, 6), "first\n");
}

TEST_F(PipeMachineTest, WaitsTakeNoTimeAndTheClockMovesOnToTheTickWaitedFor) {
  Machine& machine = machine_.machine();
  uint64_t before = machine.clock.Ticks();
  Beep(machine);
  EXPECT_GE(machine.clock.Ticks(), before + 8);
  // An hour of ticks: on a real clock the test would time out.
  const uint64_t an_hour_later = machine.clock.Ticks() + static_cast<uint64_t>(3600 * kTicksPerSecond);
  machine.clock.SleepUntilTick(an_hour_later);
  EXPECT_GE(machine.clock.Ticks(), an_hour_later);
  EXPECT_LT(machine.clock.Ticks(), an_hour_later + static_cast<uint64_t>(60 * kTicksPerSecond));
}

// Where a person types the keys, the pending row is written before each
// wait, and only what is new; text the editor took back is written again.
TEST(TranscriptWriter, PendingRowShownOnceAndRewrittenAfterAnErasure) {
  Pipe output;
  TranscriptWriter transcript(output.write_fd());
  TextScreen screen;
  screen.SetObserver(&transcript);
  screen.Locate(3, 3);
  screen.Print("Prompt? ");
  transcript.ShowPendingRow(screen);
  transcript.ShowPendingRow(screen);  // nothing new
  screen.Print("28,");
  transcript.ShowPendingRow(screen);
  screen.Locate(3, 13);  // Backspace: the comma erased
  screen.Print(" ");
  screen.Locate(3, 13);
  transcript.ShowPendingRow(screen);
  screen.Print("5");
  screen.NewLine();
  screen.SetObserver(nullptr);
  output.CloseWrite();
  EXPECT_EQ(output.ReadAll(), "  Prompt? 28,\r  Prompt? 28 \b5\n");
}

}  // namespace
}  // namespace sv
