#include "console/terminal_session.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "console/fatal_error.h"
#include "console/fd_output.h"

namespace sv {
namespace {

constexpr int kRestoringSignals[] = {SIGINT, SIGQUIT, SIGTERM, SIGHUP};

// What a signal handler needs to give the terminal back. A handler reaches
// nothing but globals, so this is the one piece of global state; it is set
// before the handlers are installed and cleared before they are removed.
struct SignalRestore {
  volatile sig_atomic_t armed = 0;
  int input_fd = -1;
  int output_fd = -1;
  termios saved{};
  char leave_text[64]{};
  size_t leave_length = 0;
};
SignalRestore signal_restore;

// Async-signal-safe: only write(2), tcsetattr(3) and raise(3).
extern "C" void RestoreTerminalAndDie(int signal_number) {
  if (signal_restore.armed != 0) {
    signal_restore.armed = 0;
    size_t written = 0;
    while (written < signal_restore.leave_length) {
      ssize_t count = ::write(signal_restore.output_fd, signal_restore.leave_text + written,
                              signal_restore.leave_length - written);
      if (count < 0 && errno == EINTR) continue;
      if (count <= 0) break;
      written += static_cast<size_t>(count);
    }
    ::tcsetattr(signal_restore.input_fd, TCSANOW, &signal_restore.saved);
  }
  // SA_RESETHAND has put back the default action; the signal is blocked in
  // its handler, so it takes effect as soon as the handler returns.
  ::raise(signal_number);
}

}  // namespace

TerminalSession::TerminalSession(int input_fd, int output_fd, std::string leave_text)
    : input_fd_(input_fd), output_fd_(output_fd), leave_text_(std::move(leave_text)) {
  if (::tcgetattr(input_fd_, &saved_) != 0) {
    Fail(kDeviceIoError, std::string("cannot read the terminal settings: ") + std::strerror(errno));
  }
  if (leave_text_.size() > sizeof signal_restore.leave_text) {
    Fail(kInternalError, "terminal leave text too long");
  }
  signal_restore.input_fd = input_fd_;
  signal_restore.output_fd = output_fd_;
  signal_restore.saved = saved_;
  std::memcpy(signal_restore.leave_text, leave_text_.data(), leave_text_.size());
  signal_restore.leave_length = leave_text_.size();
  signal_restore.armed = 1;

  for (int i = 0; i < kSignalCount; ++i) {
    struct sigaction current {};
    ::sigaction(kRestoringSignals[i], nullptr, &current);
    // A signal the parent set to be ignored (nohup, a background job) stays ignored.
    if (current.sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = RestoreTerminalAndDie;
    sigemptyset(&action.sa_mask);
    for (int other : kRestoringSignals) sigaddset(&action.sa_mask, other);
    action.sa_flags = SA_RESETHAND;
    if (::sigaction(kRestoringSignals[i], &action, &previous_[i]) == 0) handled_[i] = true;
  }

  raw_ = saved_;
  raw_.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON | IEXTEN);
  raw_.c_lflag |= ISIG;
  // Enter stays CR; Ctrl-S and Ctrl-Q are keys, not flow control.
  raw_.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR | IXON);
  raw_.c_cc[VMIN] = 1;
  raw_.c_cc[VTIME] = 0;
  // TCSANOW: keys typed ahead before the program started stay readable.
  if (::tcsetattr(input_fd_, TCSANOW, &raw_) != 0) {
    int error = errno;
    signal_restore.armed = 0;
    left_ = true;
    for (int i = 0; i < kSignalCount; ++i) {
      if (handled_[i]) ::sigaction(kRestoringSignals[i], &previous_[i], nullptr);
    }
    Fail(kDeviceIoError, std::string("cannot set the terminal to raw mode: ") + std::strerror(error));
  }
}

TerminalSession::~TerminalSession() {
  Leave();
  for (int i = 0; i < kSignalCount; ++i) {
    if (handled_[i]) ::sigaction(kRestoringSignals[i], &previous_[i], nullptr);
  }
}

void TerminalSession::Release() noexcept {
  if (left_ || released_) return;
  released_ = true;
  // TCSADRAIN: what was drawn reaches the terminal first; typed-ahead keys
  // stay for the next program (TCSANOW/TCSADRAIN never discard input).
  ::tcsetattr(input_fd_, TCSADRAIN, &saved_);
  signal_restore.armed = 0;
}

void TerminalSession::Retake() {
  if (left_ || !released_) return;
  if (::tcsetattr(input_fd_, TCSANOW, &raw_) != 0) {
    Fail(kDeviceIoError, std::string("cannot set the terminal to raw mode: ") + std::strerror(errno));
  }
  released_ = false;
  signal_restore.armed = 1;
}

void TerminalSession::Leave() noexcept {
  if (left_) return;
  left_ = true;
  // Still armed meanwhile: a signal now repeats the restoring, which is harmless.
  WriteAllIgnoringErrors(output_fd_, leave_text_);
  ::tcsetattr(input_fd_, TCSADRAIN, &saved_);
  signal_restore.armed = 0;
}

}  // namespace sv
