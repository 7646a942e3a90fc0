#pragma once
// The terminal in raw keyboard mode for the lifetime of the object: no echo,
// no line editing, no flow control, Enter arrives as CR, but Ctrl-C and
// Ctrl-Z still raise their signals. The terminal is given back as it was on
// every way out: Leave() or the destructor, and SIGINT, SIGQUIT, SIGTERM and
// SIGHUP, whose handlers restore it and then die of the signal with its
// default action, so that the exit status still tells what ended the program.
//
// Job control: SIGTSTP gives the terminal back (mode, and the leave text for
// colours and cursor) and stops the process with the default action; SIGCONT
// sets raw mode again. A SIGCONT that comes while the terminal is being
// given back (before the stop) cancels the stop, in whichever thread of the
// process it is taken. The handlers change the terminal's settings only
// while the process is in the foreground: in the background (a shell that
// took the terminal before the stop was done, `bg`) they are the shell's,
// and a SIGCONT there changes nothing; the next fg's does. SIGCONT and
// SIGWINCH are noted for the program, which redraws: a byte on wake_fd()
// wakes a wait, TakeEvents() tells what came.
// A signal that was ignored when the program started stays ignored, but for
// SIGCONT, which continues the process whatever its action: its handler
// takes the terminal back after fg then too.
#include <signal.h>
#include <termios.h>

#include <string>

namespace sv {

// What the signal handlers noted since the last TakeEvents().
struct TerminalEvents {
  bool continued = false;  // the program was stopped and continued (fg)
  bool resized = false;    // the terminal's size changed
  bool any() const { return continued || resized; }
};

// One step of the stop path's wait for a SIGCONT that another thread of the
// process has taken but not yet handled: 10 ms asleep, at most ten steps,
// unless `step` replaces it (nullptr puts the sleep back). Tests hand in a
// handshake with a thread of their own, so that the continue comes inside
// the wait at a known step instead of at some time. `step` runs in a
// signal handler.
void SetContinueWaitStep(void (*step)());

class TerminalSession {
 public:
  // `leave_text` is written to `output_fd` when the terminal is given back
  // (at the end and on Ctrl-Z); an empty text when `output_fd` is no terminal.
  // `picture_leave_text` is written instead while SelectPictureLeaveText(true)
  // holds: the terminal shows a picture that is to be removed on the way out.
  TerminalSession(int input_fd, int output_fd, std::string leave_text,
                  std::string picture_leave_text = "");
  ~TerminalSession();
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;

  // Write the leave text and restore the terminal; once only.
  void Leave() noexcept;
  // The same with `text` in place of the leave text (the end of a program,
  // which knows where the shell's prompt is to go).
  void LeaveWith(const std::string& text) noexcept;

  // For a hand-over to a program that takes the terminal at once: restore
  // the settings without writing the leave text, so the picture stays and
  // the cursor does not move, and nothing is redrawn between the programs.
  void Release() noexcept;
  // Raw mode again after Release(), when the hand-over failed.
  void Retake();

  // Which leave text a way out writes from now on; safe against the signal
  // handlers (they read one flag, set in one store).
  void SelectPictureLeaveText(bool picture) noexcept;

  // Readable whenever a noted signal has come; poll it beside the keyboard.
  int wake_fd() const { return wake_read_fd_; }
  // The events noted so far, cleared; empties the wake descriptor.
  TerminalEvents TakeEvents();

 private:
  void RemoveHandlers() noexcept;

  static constexpr int kSignalCount = 7;
  int input_fd_;
  int output_fd_;
  std::string leave_text_;
  std::string picture_leave_text_;
  bool picture_ = false;
  termios saved_{};
  termios raw_{};
  bool left_ = false;
  bool released_ = false;
  int wake_read_fd_ = -1;
  int wake_write_fd_ = -1;
  struct sigaction previous_[kSignalCount]{};
  bool handled_[kSignalCount]{};
};

}  // namespace sv
