#include "pipe/pipe_keyboard.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "console/fatal_error.h"
#include "pipe/fd_output.h"
#include "pipe/pipe_hand_over.h"

namespace sv {

PipeKeyboard::PipeKeyboard(int input_fd) : input_fd_(input_fd) {
  const char* text = std::getenv(kPipeHandOverVariable);
  if (text == nullptr) return;
  std::string value(text);
  ::unsetenv(kPipeHandOverVariable);
  std::optional<PipeIdentity> identity = IdentityOf(input_fd_);
  if (!identity) return;
  if (std::optional<PipeHandOver> hand_over = ParsePipeHandOver(value, *identity)) {
    TakeBack(hand_over);
    if (hand_over->hand_back_fd) {
      hand_back_fd_ = *hand_over->hand_back_fd;
      // Not for the programs this one may start in turn.
      ::fcntl(hand_back_fd_, F_SETFD, FD_CLOEXEC);
    }
  }
}

PipeKeyboard::~PipeKeyboard() { HandBack(); }

std::optional<std::string> PipeKeyboard::HandOverText() const {
  std::optional<PipeIdentity> identity = IdentityOf(input_fd_);
  if (!identity) return std::nullopt;
  return PipeHandOverText(PipeHandOver{after_cr_, waiting_, std::nullopt}, *identity);
}

std::optional<std::string> PipeKeyboard::ChildHandOverText(int hand_back_fd) const {
  std::optional<PipeIdentity> identity = IdentityOf(input_fd_);
  if (!identity) return std::nullopt;
  return PipeHandOverText(PipeHandOver{after_cr_, waiting_, hand_back_fd}, *identity);
}

void PipeKeyboard::TakeBack(const std::optional<PipeHandOver>& state) {
  after_cr_ = state && state->after_cr;
  waiting_ = state ? state->held_key : std::nullopt;
  inside_line_ = waiting_ && waiting_->character != kEnterKey;
}

void PipeKeyboard::HandBack() {
  if (hand_back_fd_ < 0) return;
  const std::string text = PipeHandBackText(PipeHandOver{after_cr_, waiting_, std::nullopt});
  // A caller that is gone takes nothing back; the text fits any pipe's
  // buffer, so the write never waits.
  WriteAllIgnoringErrors(hand_back_fd_, text);
  ::close(hand_back_fd_);
  hand_back_fd_ = -1;
}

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

void PipeKeyboard::LineEntry(bool typing) {
  line_entry_ = typing;
  // A new line holds nothing yet but a key already read ahead for it.
  if (typing) inside_line_ = waiting_.has_value() && waiting_->character != kEnterKey;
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
      ended_ = true;
      // A last line without its line end still ends, as an Enter would.
      if (line_entry_ && inside_line_) waiting_ = Key{kEnterKey, 0};
      inside_line_ = false;
    } else if (count < 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      Fail(kDeviceIoError, std::string("cannot read standard input: ") + std::strerror(errno));
    } else if (byte == '\n' && after_cr_) {
      after_cr_ = false;  // the LF of a CR LF: the CR was the Enter
    } else {
      after_cr_ = byte == '\r';
      inside_line_ = byte != '\r' && byte != '\n';
      waiting_ = Key{byte == '\n' ? kEnterKey : byte, 0};
    }
  }
}

}  // namespace sv
