#pragma once
// The machine of an interactive run: standard input and output are a
// terminal. Keys come raw from the terminal and are decoded; the text screen
// is drawn with ANSI sequences from the model whenever the program is about
// to block (waiting for a key, sleeping, beeping), when a flow announces
// work (Present) and at the end; the beep is BEL; the clock is the
// monotonic clock.
//
// The 80 x 25 screen stands at the terminal's top-left corner. While the
// terminal is smaller, a notice of the size needed is shown instead and
// keys wait in the terminal until it has grown. After fg, a resize that fits
// and Ctrl-L the whole screen is drawn again from the model.
#include <optional>

#include "console/ansi_renderer.h"
#include "console/monotonic_clock.h"
#include "console/terminal_keyboard.h"
#include "console/terminal_session.h"
#include "machines/hosted_machine.h"

namespace sv {

class TerminalMachine : public HostedMachine,
                        private TerminalKeyboardHost,
                        private Clock,
                        private Speaker,
                        private Display,
                        private ProgramStarter {
 public:
  // `input_fd` must be a terminal; it is in raw mode until Finish() or the
  // destructor.
  TerminalMachine(int input_fd, int output_fd, const WorkingDirectory& files);
  ~TerminalMachine() override = default;
  TerminalMachine(const TerminalMachine&) = delete;
  TerminalMachine& operator=(const TerminalMachine&) = delete;

  Machine& machine() override { return machine_; }
  // Draw what is pending and give the terminal back.
  void Finish() override;

 private:
  void BeforeKeyWait() override { Render(); }
  bool TakingKeys() override { return fits_; }
  void RedrawRequested() override { RedrawWhole(); }
  uint64_t Ticks() override;
  void SleepUntilTick(uint64_t tick) override;
  void Tone() override;
  void Present() override { Render(); }
  [[noreturn]] void StartInPlace(std::string_view program_name) override;

  // Bring the terminal up to date with the model: after a signal the whole
  // screen, otherwise the cells that changed.
  void Render();
  // The one place that draws the whole screen from the model, or the size
  // notice while the terminal is too small.
  void RedrawWhole();

  int input_fd_;
  int output_fd_;
  TerminalSession session_;
  TextScreen screen_;
  AnsiRenderer renderer_;
  TerminalKeyboard keyboard_;
  MonotonicClock clock_;
  Framebuffer graphics_;
  Machine machine_;
  bool fits_ = true;
  bool finished_ = false;
};

}  // namespace sv
