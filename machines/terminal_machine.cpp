#include "machines/terminal_machine.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "console/fatal_error.h"
#include "console/fd_output.h"
#include "machines/program_start.h"

namespace sv {

TerminalMachine::TerminalMachine(int input_fd, int output_fd, const WorkingDirectory& files)
    : input_fd_(input_fd),
      output_fd_(output_fd),
      session_(input_fd, output_fd, AnsiRenderer::LeaveText()),
      machine_{screen_, *this, *this, *this, files, graphics_, *this, *this} {
  WriteAll(output_fd_, AnsiRenderer::StartText(), "the terminal");
}

void TerminalMachine::Finish() {
  if (finished_) return;
  Render();
  finished_ = true;
  session_.Leave();
}

void TerminalMachine::Render() {
  std::string text = renderer_.Update(screen_);
  if (!text.empty()) WriteAll(output_fd_, text, "the terminal");
}

bool TerminalMachine::KeyWaiting() {
  Render();
  ReadInput(false);
  return decoder_.has_key();
}

std::optional<Key> TerminalMachine::ReadKey() {
  ReadInput(false);
  return decoder_.TakeKey();
}

void TerminalMachine::WaitForKey() {
  Render();
  ReadInput(true);
}

bool TerminalMachine::InputReadable(int timeout_ms) {
  pollfd entry{input_fd_, POLLIN, 0};
  for (;;) {
    int ready = ::poll(&entry, 1, timeout_ms);
    if (ready >= 0) return ready > 0;
    if (errno != EINTR) {
      Fail(kDeviceIoError, std::string("cannot wait for the keyboard: ") + std::strerror(errno));
    }
  }
}

void TerminalMachine::ReadInput(bool block) {
  // One byte at a time, and no more once a key is decoded: keys typed
  // ahead stay in the terminal for whatever reads it next.
  while (!decoder_.has_key()) {
    int timeout_ms = decoder_.in_sequence() ? kEscapeTimeoutMs : (block ? -1 : 0);
    if (!InputReadable(timeout_ms)) {
      if (!decoder_.in_sequence()) return;
      decoder_.EndOfBytes();
      continue;
    }
    uint8_t byte = 0;
    ssize_t count = ::read(input_fd_, &byte, 1);
    if (count == 1) {
      decoder_.Feed(byte);
    } else if (count == 0) {
      Fail(kInputPastEnd, "input past end");
    } else if (errno != EINTR && errno != EAGAIN) {
      Fail(kDeviceIoError, std::string("cannot read the keyboard: ") + std::strerror(errno));
    }
  }
}

void TerminalMachine::StartInPlace(std::string_view program_name) {
  // The last picture is drawn and the terminal given back without the leave
  // text: the next program clears and takes the terminal at once, so the
  // shell's screen never shows in between.
  Render();
  session_.Release();
  try {
    ExecSuiteProgram(program_name);
  } catch (const FatalError&) {
    // Raw mode again, so the fatal report and the leave text follow as on
    // any other failure.
    session_.Retake();
    throw;
  }
}

uint64_t TerminalMachine::Ticks() { return clock_.Ticks(); }

void TerminalMachine::SleepUntilTick(uint64_t tick) {
  Render();
  clock_.SleepUntilTick(tick);
}

void TerminalMachine::Tone() {
  Render();
  WriteAll(output_fd_, "\a", "the terminal");
}

}  // namespace sv
