#pragma once
// The keyboard of a byte stream (a pipe or a file on standard input): each
// byte is one key, and CR, LF and CR LF are each one Enter. The stream is
// read one byte at a time with read(2) and never ahead of the key asked
// for, so a program started in place of this one finds the rest untouched.
// Waiting for a key after the end of the stream is the fatal "input past end".
#include <optional>

#include "console/devices.h"

namespace sv {

class PipeKeyboard : public Keyboard {
 public:
  explicit PipeKeyboard(int input_fd) : input_fd_(input_fd) {}

  bool KeyWaiting() override;
  std::optional<Key> ReadKey() override;
  void WaitForKey() override;

 private:
  // Read until a key is held, the stream ends, or (without `block`) no byte
  // is there yet.
  void Fill(bool block);
  bool InputReadable(bool block);

  int input_fd_;
  std::optional<Key> waiting_;
  bool after_cr_ = false;
  bool ended_ = false;
};

}  // namespace sv
