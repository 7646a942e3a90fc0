#pragma once
// The keyboard of a byte stream (a pipe or a file on standard input): each
// byte is one key, and CR, LF and CR LF are each one Enter. The stream is
// read one byte at a time with read(2) and never ahead of the key asked
// for, so a program started in place of this one finds the rest untouched.
// A stream that ends inside a typed line (keys typed at a prompt, no line
// end after them) gives one Enter more; waiting for a key after that, or at
// the end of a stream that did not end inside a typed line, is the fatal
// "input past end".
//
// Across a hand-over to another program of the suite, what the keyboard
// holds (a key read ahead by KeyWaiting(), a CR whose LF is still in the
// stream) goes along in the variable of pipe/pipe_hand_over.h, which the
// new program's keyboard takes up when it is built. A program run as a
// child gets it the same way, and hands its own state back at its end
// (HandBack), which the caller's keyboard then takes up (TakeBack).
#include <optional>
#include <string>

#include "console/devices.h"
#include "pipe/pipe_hand_over.h"

namespace sv {

class PipeKeyboard : public Keyboard {
 public:
  // Takes up (and removes from the environment) a hand-over left for this
  // process and stream by the program it replaced.
  explicit PipeKeyboard(int input_fd);

  // The hand-over text of the current state for the program that replaces
  // this one; nothing if the stream cannot be identified.
  std::optional<std::string> HandOverText() const;
  // The same for a program run as a child, which writes its state back on
  // `hand_back_fd`; nothing if the stream cannot be identified.
  std::optional<std::string> ChildHandOverText(int hand_back_fd) const;
  // The state the child handed back (nothing: it handed back none), in
  // place of what this keyboard held before the child ran.
  void TakeBack(const std::optional<PipeHandOver>& state);
  // When this keyboard belongs to such a child: its state written back to
  // the caller, once (later calls do nothing). Also done by the destructor.
  void HandBack();
  ~PipeKeyboard() override;
  PipeKeyboard(const PipeKeyboard&) = delete;
  PipeKeyboard& operator=(const PipeKeyboard&) = delete;

  bool KeyWaiting() override;
  std::optional<Key> ReadKey() override;
  void WaitForKey() override;
  void LineEntry(bool typing) override;

 private:
  // Read until a key is held, the stream ends, or (without `block`) no byte
  // is there yet.
  void Fill(bool block);
  bool InputReadable(bool block);

  int input_fd_;
  int hand_back_fd_ = -1;
  std::optional<Key> waiting_;
  bool after_cr_ = false;
  // Bytes have come since the last line end.
  bool inside_line_ = false;
  // The line editor is reading a line.
  bool line_entry_ = false;
  bool ended_ = false;
};

}  // namespace sv
