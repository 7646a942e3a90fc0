#pragma once
// The terminal in raw keyboard mode for the lifetime of the object: no echo,
// no line editing, Enter arrives as CR, but Ctrl-C still raises SIGINT. The
// terminal is given back as it was on every way out: Leave() or the
// destructor, and SIGINT, SIGQUIT, SIGTERM and SIGHUP, whose handlers
// restore it and then die of the signal with its default action, so that
// the exit status still tells what ended the program.
#include <signal.h>
#include <termios.h>

#include <string>

namespace sv {

class TerminalSession {
 public:
  // `leave_text` is written to `output_fd` when the terminal is given back.
  TerminalSession(int input_fd, int output_fd, std::string leave_text);
  ~TerminalSession();
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;

  // Write the leave text and restore the terminal; once only.
  void Leave() noexcept;

  // For a hand-over to a program that takes the terminal at once: restore
  // the settings without writing the leave text, so the picture stays and
  // the cursor does not move, and nothing is redrawn between the programs.
  void Release() noexcept;
  // Raw mode again after Release(), when the hand-over failed.
  void Retake();

 private:
  static constexpr int kSignalCount = 4;
  int input_fd_;
  int output_fd_;
  std::string leave_text_;
  termios saved_{};
  termios raw_{};
  bool left_ = false;
  bool released_ = false;
  struct sigaction previous_[kSignalCount]{};
  bool handled_[kSignalCount]{};
};

}  // namespace sv
