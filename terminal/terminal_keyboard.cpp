/*
 * Takes keys from the terminal on demand. Checking, reading and waiting all go through ReadInput,
 * which polls, reads one byte, feeds the decoder and moves finished keys to a queue; while that
 * queue holds a key, nothing more is read. Polls also watch the session's wake descriptor, so the
 * host handles signals between bytes.
 */
#include "terminal/terminal_keyboard.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "console/fatal_error.h"

namespace sv {

bool TerminalKeyboard::KeyWaiting() {
  host_.BeforeKeyWait();
  ReadInput(false);
  return !keys_.empty();
}

std::optional<Key> TerminalKeyboard::ReadKey() {
  ReadInput(false);
  if (keys_.empty()) return std::nullopt;
  Key key = keys_.front();
  keys_.pop_front();
  return key;
}

void TerminalKeyboard::WaitForKey() {
  host_.BeforeKeyWait();
  ReadInput(true);
}

void TerminalKeyboard::TakeTypedBytes(std::string_view bytes) {
  for (char byte : bytes) {
    decoder_.Feed(static_cast<uint8_t>(byte));
    TakeDecodedKeys();
  }
}

void TerminalKeyboard::TakeDecodedKeys() {
  while (std::optional<Key> key = decoder_.TakeKey()) {
    if (key->character == kRedrawKey) {
      host_.RedrawRequested();
    } else {
      keys_.push_back(*key);
    }
  }
}

bool TerminalKeyboard::InputReadable(int timeout_ms, bool& woken) {
  pollfd entries[2] = {{input_fd_, POLLIN, 0}, {session_.wake_fd(), POLLIN, 0}};
  // While no keys are taken only the signals can end the wait.
  const bool taking = host_.TakingKeys();
  for (;;) {
    int ready = taking ? ::poll(entries, 2, timeout_ms) : ::poll(entries + 1, 1, timeout_ms);
    if (ready >= 0) {
      woken = (entries[1].revents & POLLIN) != 0;
      // Not only POLLIN counts: a hang-up or error must reach read(), which reports it.
      return taking && entries[0].revents != 0;
    }
    if (errno != EINTR) {
      Fail(kDeviceIoError, std::string("cannot wait for the keyboard: ") + std::strerror(errno));
    }
    // A signal's handler has written to the wake pipe: poll again sees it.
  }
}

void TerminalKeyboard::ReadInput(bool block) {
  // One byte at a time, and no more once a key is decoded.
  while (keys_.empty()) {
    const bool taking = host_.TakingKeys();
    // A held ESC gets 30 ms for its next byte, even without blocking. While keys are not taken, it
    // is kept without that limit, since its next byte would go unseen.
    int timeout_ms = decoder_.in_sequence() && taking ? kEscapeTimeoutMs : (block ? -1 : 0);
    bool woken = false;
    const bool readable = InputReadable(timeout_ms, woken);
    if (woken) {
      host_.BeforeKeyWait();
      if (!readable) continue;
    }
    if (!readable) {
      if (!decoder_.in_sequence() || !taking) return;
      // A lone ESC becomes a key here and ends the loop; a dropped partial sequence gives none, so
      // reading goes on.
      decoder_.EndOfBytes();
      TakeDecodedKeys();
      continue;
    }
    uint8_t byte = 0;
    ssize_t count = ::read(input_fd_, &byte, 1);
    if (count == 1) {
      decoder_.Feed(byte);
      TakeDecodedKeys();
    } else if (count == 0) {
      Fail(kInputPastEnd, "input past end");
    } else if (errno != EINTR && errno != EAGAIN) {
      Fail(kDeviceIoError, std::string("cannot read the keyboard: ") + std::strerror(errno));
    }
  }
}

}  // namespace sv
