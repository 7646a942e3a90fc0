#pragma once
// The machine of an interactive run: standard input and output are a
// terminal. Keys come raw from the terminal and are decoded; the text screen
// is drawn with ANSI sequences from the model whenever the program is about
// to block (waiting for a key, sleeping, beeping) and at the end; the beep
// is BEL; the clock is the monotonic clock.
#include <optional>

#include "console/ansi_renderer.h"
#include "machines/hosted_machine.h"
#include "console/key_decoder.h"
#include "console/monotonic_clock.h"
#include "console/terminal_session.h"

namespace sv {

class TerminalMachine : public HostedMachine,
                        private Keyboard,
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
  bool KeyWaiting() override;
  std::optional<Key> ReadKey() override;
  void WaitForKey() override;
  uint64_t Ticks() override;
  void SleepUntilTick(uint64_t tick) override;
  void Tone() override;
  void Present() override { Render(); }
  [[noreturn]] void StartInPlace(std::string_view program_name) override;

  // Decode input until a key is there; without `block`, only what has
  // already arrived (and the short wait that tells a lone Esc).
  void ReadInput(bool block);
  bool InputReadable(int timeout_ms);
  void Render();

  int input_fd_;
  int output_fd_;
  TerminalSession session_;
  TextScreen screen_;
  AnsiRenderer renderer_;
  KeyDecoder decoder_;
  MonotonicClock clock_;
  Framebuffer graphics_;
  Machine machine_;
  bool finished_ = false;
};

}  // namespace sv
