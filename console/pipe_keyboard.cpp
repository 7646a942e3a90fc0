/*
 * Turns a byte stream into keys through a one-key buffer: Fill puts at most one key into waiting_,
 * and ReadKey empties it. KeyWaiting and ReadKey poll without blocking, while WaitForKey blocks
 * until a key is held or the stream ends.
 */
#include "console/pipe_keyboard.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "console/fatal_error.h"

namespace sv {

bool PipeKeyboard::KeyWaiting() {
  Fill(false);
  return waiting_.has_value();
}

std::optional<Key> PipeKeyboard::ReadKey() {
  Fill(false);
  std::optional<Key> key = waiting_;
  waiting_.reset();
  return key;
}

void PipeKeyboard::WaitForKey() {
  Fill(true);
  if (!waiting_) Fail(kInputPastEnd, "input past end");
}

bool PipeKeyboard::InputReadable(bool block) {
  pollfd entry{input_fd_, POLLIN, 0};
  for (;;) {
    int ready = ::poll(&entry, 1, block ? -1 : 0);
    // POLLHUP without POLLIN is the end of a pipe: read() then returns 0.
    if (ready >= 0) return ready > 0;
    if (errno != EINTR) {
      Fail(kDeviceIoError, std::string("cannot wait for standard input: ") + std::strerror(errno));
    }
  }
}

void PipeKeyboard::Fill(bool block) {
  while (!waiting_ && !ended_) {
    if (!InputReadable(block)) return;
    char byte = 0;
    ssize_t count = ::read(input_fd_, &byte, 1);
    if (count == 0) {
      // The end is remembered: later calls no longer touch the descriptor.
      ended_ = true;
    } else if (count < 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      Fail(kDeviceIoError, std::string("cannot read standard input: ") + std::strerror(errno));
    } else if (byte == '\n' && after_cr_) {
      after_cr_ = false;  // the LF of a CR LF: the CR was the Enter
    } else {
      // Kept across calls, so the LF of a CR LF is dropped even when it arrives after the Enter
      // was delivered.
      after_cr_ = byte == '\r';
      waiting_ = Key{byte == '\n' ? kEnterKey : byte, 0};
    }
  }
}

}  // namespace sv
