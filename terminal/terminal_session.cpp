#include "terminal/terminal_session.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

#include "console/fatal_error.h"
#include "pipe/fd_output.h"

namespace sv {
namespace {

// The signals that end the program (restore, then die), the job-control
// stop, and the two that only ask for a redraw, in the order of the
// session's handler table.
constexpr int kHandledSignals[] = {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGTSTP, SIGCONT, SIGWINCH};

// What a signal handler needs to give the terminal back and take it again.
// A handler reaches nothing but globals, so this is the one piece of global
// state; it is set before the handlers are installed and cleared before they
// are removed.
struct SignalState {
  volatile sig_atomic_t armed = 0;
  // SIGCONTs taken by the handler so far, in whichever thread it ran.
  std::atomic<unsigned> continues{0};
  volatile sig_atomic_t continued = 0;
  volatile sig_atomic_t resized = 0;
  int input_fd = -1;
  int output_fd = -1;
  int wake_fd = -1;
  termios saved{};
  termios raw{};
  char leave_text[64]{};
  size_t leave_length = 0;
  char picture_leave_text[64]{};
  size_t picture_leave_length = 0;
  volatile sig_atomic_t picture = 0;
};
SignalState signal_state;
// The stop path's wait step in place of its sleep; none: the sleep.
std::atomic<void (*)()> continue_wait_step{nullptr};

static_assert(std::atomic<unsigned>::is_always_lock_free, "used in signal handlers");
static_assert(std::atomic<void (*)()>::is_always_lock_free, "used in signal handlers");

// Everything below runs in signal handlers: only write(2), tcsetattr(3),
// tcgetpgrp(3), getpgrp(2), sigaction(2), sigprocmask(2), sigpending(2),
// raise(3) and lock-free atomics, all async-signal-safe.

void WriteLeaveText() {
  const bool picture = signal_state.picture != 0;
  const char* text = picture ? signal_state.picture_leave_text : signal_state.leave_text;
  const size_t length = picture ? signal_state.picture_leave_length : signal_state.leave_length;
  size_t written = 0;
  while (written < length) {
    ssize_t count = ::write(signal_state.output_fd, text + written, length - written);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) break;
    written += static_cast<size_t>(count);
  }
}

void Wake() {
  char byte = 1;
  // Non-blocking: a full pipe already holds a wake-up.
  ssize_t ignored = ::write(signal_state.wake_fd, &byte, 1);
  (void)ignored;
}

// Whether this process's group has the terminal (or the terminal is no
// controlling terminal, where there is no background). Only then are its
// settings this process's to change: in the background they are the
// shell's, and SIGTTOU, blocked in the handlers, would not keep a
// tcsetattr from changing them.
bool InForeground() {
  const pid_t foreground = ::tcgetpgrp(signal_state.input_fd);
  return foreground < 0 || foreground == ::getpgrp();
}

// Continued: raw mode again and a redraw, if the terminal is this
// process's. Continued in the background (bg), the program waits for the
// continue of the next fg, which comes with the terminal.
void TakeTerminalAgain() {
  if (!InForeground()) return;
  ::tcsetattr(signal_state.input_fd, TCSANOW, &signal_state.raw);
  signal_state.continued = 1;
  Wake();
}

extern "C" void RestoreTerminalAndDie(int signal_number) {
  if (signal_state.armed != 0) {
    signal_state.armed = 0;
    WriteLeaveText();
    if (InForeground()) ::tcsetattr(signal_state.input_fd, TCSANOW, &signal_state.saved);
  }
  // SA_RESETHAND has put back the default action; the signal is blocked in
  // its handler, so it takes effect as soon as the handler returns.
  ::raise(signal_number);
}

bool Pending(int signal_number) {
  sigset_t pending;
  sigemptyset(&pending);
  ::sigpending(&pending);
  return sigismember(&pending, signal_number) == 1;
}

extern "C" void GiveBackAndStop(int) {
  const int saved_errno = errno;
  const bool armed = signal_state.armed != 0;
  const unsigned continues_before = signal_state.continues.load();
  // Under a wrapper (`sh -c`) the shell sees the job stopped as soon as the
  // wrapper is and takes the terminal, with its own settings, while this
  // process may still be giving it back: then the settings are the shell's
  // already and stay. SIGTTOU is blocked in here, so that a tcsetattr from
  // the background never stops this process half-way: a stop there, taken
  // by whichever thread of the process, would be continued by fg's SIGCONT
  // and followed by the stop below, which nothing would continue.
  if (armed) {
    WriteLeaveText();
    if (InForeground()) ::tcsetattr(signal_state.input_fd, TCSANOW, &signal_state.saved);
  }
  // Continued before the stop was taken (fg came while the terminal was
  // being given back): no stop. SIGCONT is blocked in here, so it is either
  // pending or, taken by another thread of the process (a library's
  // worker), noted by its handler. Checked before the stop is raised, since
  // raising a stop signal discards a pending SIGCONT; a SIGCONT after the
  // raise discards the pending stop instead. (One in the instant between
  // the last check and the raise would still be lost; fg's comes after a
  // person has typed it, long after the give-back.)
  struct sigaction this_handler {};
  ::sigaction(SIGTSTP, nullptr, &this_handler);
  bool continued = Pending(SIGCONT) || signal_state.continues.load() != continues_before;
  // A SIGCONT taken by another thread leaves the pending set at once but
  // reaches that thread's handler only when the thread runs; on a busy
  // machine that can be a while. Up to 100 ms are given for it before the
  // stop (a stop that late is not felt; a stop after its continue is).
  for (int wait = 0; wait < 10 && !continued; ++wait) {
    if (void (*step)() = continue_wait_step.load()) {
      step();
    } else {
      timespec tick{0, 10 * 1000 * 1000};
      ::nanosleep(&tick, nullptr);
    }
    continued = Pending(SIGCONT) || signal_state.continues.load() != continues_before;
  }
  if (!continued) {
    // Stop with the default action: raised while blocked here, it is taken
    // when unblocked, and the process continues right after that.
    struct sigaction default_action {};
    default_action.sa_handler = SIG_DFL;
    sigemptyset(&default_action.sa_mask);
    ::sigaction(SIGTSTP, &default_action, nullptr);
    ::raise(SIGTSTP);
    sigset_t stop_signal;
    sigemptyset(&stop_signal);
    sigaddset(&stop_signal, SIGTSTP);
    sigset_t before;
    ::sigprocmask(SIG_UNBLOCK, &stop_signal, &before);
    ::sigprocmask(SIG_SETMASK, &before, nullptr);
  }
  ::sigaction(SIGTSTP, &this_handler, nullptr);
  // Continued (fg): the terminal is taken again here, whether or not the
  // SIGCONT handler has run or runs when this one returns.
  if (armed && signal_state.armed != 0) TakeTerminalAgain();
  errno = saved_errno;
}

extern "C" void NoteContinued(int) {
  const int saved_errno = errno;
  signal_state.continues.fetch_add(1);
  if (signal_state.armed != 0) TakeTerminalAgain();
  errno = saved_errno;
}

extern "C" void NoteResized(int) {
  const int saved_errno = errno;
  signal_state.resized = 1;
  Wake();
  errno = saved_errno;
}

struct sigaction ActionFor(int signal_number) {
  struct sigaction action {};
  sigemptyset(&action.sa_mask);
  switch (signal_number) {
    case SIGTSTP:
      action.sa_handler = GiveBackAndStop;
      action.sa_flags = SA_RESTART;
      break;
    case SIGCONT:
      action.sa_handler = NoteContinued;
      action.sa_flags = SA_RESTART;
      break;
    case SIGWINCH:
      action.sa_handler = NoteResized;
      action.sa_flags = SA_RESTART;
      break;
    default:
      action.sa_handler = RestoreTerminalAndDie;
      action.sa_flags = SA_RESETHAND;
      break;
  }
  // No handler interrupts another: each sees the terminal in one state.
  for (int other : kHandledSignals) sigaddset(&action.sa_mask, other);
  // Giving the terminal back from the background must not stop the process.
  sigaddset(&action.sa_mask, SIGTTOU);
  return action;
}

}  // namespace

void SetContinueWaitStep(void (*step)()) { continue_wait_step.store(step); }

TerminalSession::TerminalSession(int input_fd, int output_fd, std::string leave_text,
                                 std::string picture_leave_text)
    : input_fd_(input_fd),
      output_fd_(output_fd),
      leave_text_(std::move(leave_text)),
      picture_leave_text_(std::move(picture_leave_text)) {
  static_assert(sizeof kHandledSignals / sizeof kHandledSignals[0] == kSignalCount);
  if (::tcgetattr(input_fd_, &saved_) != 0) {
    Fail(kDeviceIoError, std::string("cannot read the terminal settings: ") + std::strerror(errno));
  }
  if (leave_text_.size() > sizeof signal_state.leave_text ||
      picture_leave_text_.size() > sizeof signal_state.picture_leave_text) {
    Fail(kInternalError, "terminal leave text too long");
  }
  int wake[2];
  if (::pipe2(wake, O_NONBLOCK | O_CLOEXEC) != 0) {
    Fail(kDeviceIoError, std::string("cannot make the signal pipe: ") + std::strerror(errno));
  }
  wake_read_fd_ = wake[0];
  wake_write_fd_ = wake[1];

  raw_ = saved_;
  raw_.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON | IEXTEN);
  raw_.c_lflag |= ISIG;
  // Enter stays CR; Ctrl-S and Ctrl-Q are keys, not flow control.
  raw_.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR | IXON);
  raw_.c_cc[VMIN] = 1;
  raw_.c_cc[VTIME] = 0;

  signal_state.input_fd = input_fd_;
  signal_state.output_fd = output_fd_;
  signal_state.wake_fd = wake_write_fd_;
  signal_state.saved = saved_;
  signal_state.raw = raw_;
  std::memcpy(signal_state.leave_text, leave_text_.data(), leave_text_.size());
  signal_state.leave_length = leave_text_.size();
  std::memcpy(signal_state.picture_leave_text, picture_leave_text_.data(), picture_leave_text_.size());
  signal_state.picture_leave_length = picture_leave_text_.size();
  signal_state.picture = 0;
  signal_state.continued = 0;
  signal_state.resized = 0;
  signal_state.armed = 1;

  for (int i = 0; i < kSignalCount; ++i) {
    struct sigaction current {};
    ::sigaction(kHandledSignals[i], nullptr, &current);
    // A signal the parent set to be ignored (nohup, a background job) stays
    // ignored; but for SIGCONT: ignoring it does not keep the process from
    // being continued, and its handler only takes the terminal back.
    if (current.sa_handler == SIG_IGN && kHandledSignals[i] != SIGCONT) continue;
    struct sigaction action = ActionFor(kHandledSignals[i]);
    if (::sigaction(kHandledSignals[i], &action, &previous_[i]) == 0) handled_[i] = true;
  }

  // TCSANOW: keys typed ahead before the program started stay readable.
  if (::tcsetattr(input_fd_, TCSANOW, &raw_) != 0) {
    int error = errno;
    signal_state.armed = 0;
    left_ = true;
    RemoveHandlers();
    Fail(kDeviceIoError, std::string("cannot set the terminal to raw mode: ") + std::strerror(error));
  }
}

TerminalSession::~TerminalSession() {
  Leave();
  RemoveHandlers();
}

void TerminalSession::RemoveHandlers() noexcept {
  for (int i = 0; i < kSignalCount; ++i) {
    if (handled_[i]) ::sigaction(kHandledSignals[i], &previous_[i], nullptr);
    handled_[i] = false;
  }
  if (wake_read_fd_ >= 0) ::close(wake_read_fd_);
  if (wake_write_fd_ >= 0) ::close(wake_write_fd_);
  wake_read_fd_ = wake_write_fd_ = -1;
}

void TerminalSession::Leave() noexcept { LeaveWith(picture_ ? picture_leave_text_ : leave_text_); }

void TerminalSession::LeaveWith(const std::string& text) noexcept {
  if (left_) return;
  left_ = true;
  // Block the handlers meanwhile, so that none takes the terminal again.
  sigset_t handled;
  sigemptyset(&handled);
  for (int signal_number : kHandledSignals) sigaddset(&handled, signal_number);
  sigset_t before;
  ::sigprocmask(SIG_BLOCK, &handled, &before);
  signal_state.armed = 0;
  if (output_fd_ >= 0) WriteAllIgnoringErrors(output_fd_, text);
  ::tcsetattr(input_fd_, TCSADRAIN, &saved_);
  ::sigprocmask(SIG_SETMASK, &before, nullptr);
}

void TerminalSession::Release() noexcept {
  if (left_ || released_) return;
  released_ = true;
  // Disarmed first: a Ctrl-Z or fg now leaves the settings alone.
  signal_state.armed = 0;
  // TCSADRAIN: what was drawn reaches the terminal first; typed-ahead keys
  // stay for the next program (TCSANOW/TCSADRAIN never discard input).
  ::tcsetattr(input_fd_, TCSADRAIN, &saved_);
}

void TerminalSession::Retake() {
  if (left_ || !released_) return;
  if (::tcsetattr(input_fd_, TCSANOW, &raw_) != 0) {
    Fail(kDeviceIoError, std::string("cannot set the terminal to raw mode: ") + std::strerror(errno));
  }
  released_ = false;
  signal_state.armed = 1;
}

void TerminalSession::SelectPictureLeaveText(bool picture) noexcept {
  picture_ = picture;
  signal_state.picture = picture ? 1 : 0;
}

TerminalEvents TerminalSession::TakeEvents() {
  char buffer[64];
  while (wake_read_fd_ >= 0 && ::read(wake_read_fd_, buffer, sizeof buffer) > 0) {
  }
  // Read and cleared with the handlers held off: a continue or resize noted
  // between the reading and the clearing would otherwise be cleared unseen
  // (its wake-up then finds nothing to do, and the screen is not redrawn).
  sigset_t handled, before;
  sigemptyset(&handled);
  for (int signal_number : kHandledSignals) sigaddset(&handled, signal_number);
  ::pthread_sigmask(SIG_BLOCK, &handled, &before);
  TerminalEvents events;
  events.continued = signal_state.continued != 0;
  events.resized = signal_state.resized != 0;
  signal_state.continued = 0;
  signal_state.resized = 0;
  ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
  return events;
}

}  // namespace sv
