#pragma once
// The machine of an interactive run: standard input and output are a
// terminal. Keys come raw from the terminal and are decoded; the screen is
// drawn whenever the program is about to block (waiting for a key, sleeping,
// beeping), when a flow announces work (Present) and at the end; the beep is
// BEL; the clock is the monotonic clock.
//
// What is drawn: in text mode the 80 x 25 text screen with ANSI sequences
// from the model, in the colours the terminal has (TextColours), at the
// terminal's top-left corner; a terminal of 23 or 24 rows shows the window
// of its rows that loses nothing (terminal/text_screen_window.h); while the
// terminal is smaller than 80 x 23, a notice of the size needed instead, and keys
// wait in the terminal until it has grown. In a graphics mode the chart, as a picture of
// the terminal's kind (graphics/terminal_image.h) fitted to the whole
// terminal, whatever its size; it is sent again only when the framebuffer
// changed since it was last sent, never per line drawn. With the pictures
// turned off (SLOPINGVEE_GRAPHICS=none) the text screen stays, with a notice
// on row 25 that a chart is not shown. After fg, a resize and Ctrl-L
// whatever is shown (text, notice or chart) is drawn again whole, a chart
// fitted to the new size; going back to text mode draws the text screen
// whole. At the end of the program the text screen is shown again, as a
// program's end restores the text mode (so a fatal report printed after a
// chart is seen); a signal that ends or stops the program while a chart is
// shown clears the terminal instead.
//
// When `graphics` says to ask the terminal (SLOPINGVEE_GRAPHICS unset), the
// machine does so first, before it takes the terminal (console/
// terminal_probe.h), and shows charts as the answers say; keys typed
// meanwhile are the first keys read.
//
// At every key wait in a graphics mode the chart is also saved as a
// snapshot when SLOPINGVEE_SNAPSHOTS names a folder (ChartWaits).
#include <optional>
#include <string>

#include "terminal/ansi_renderer.h"
#include "terminal/monotonic_clock.h"
#include "terminal/terminal_keyboard.h"
#include "terminal/terminal_session.h"
#include "terminal/terminal_size.h"
#include "terminal/text_screen_window.h"
#include "graphics/snapshots.h"
#include "graphics/terminal_image.h"
#include "machines/chart_waits.h"
#include "machines/hosted_machine.h"

namespace sv {

class TerminalMachine : public HostedMachine,
                        private Keyboard,
                        private TerminalKeyboardHost,
                        private Clock,
                        private Speaker,
                        private Display,
                        private ProgramStarter {
 public:
  // `input_fd` must be a terminal; it is in raw mode until Finish() or the
  // destructor. `graphics` says how charts are drawn, `snapshots` where
  // they are saved, `text_colours` how the text screen's colours are sent.
  TerminalMachine(int input_fd, int output_fd, const WorkingDirectory& files,
                  TerminalGraphics graphics = TerminalGraphics{PixelMode::kNone},
                  SnapshotWriter snapshots = SnapshotWriter("", std::nullopt),
                  TextColours text_colours = TextColours::kPalette);
  ~TerminalMachine() override = default;
  TerminalMachine(const TerminalMachine&) = delete;
  TerminalMachine& operator=(const TerminalMachine&) = delete;

  Machine& machine() override { return machine_; }
  // Draw what is pending and give the terminal back.
  void Finish() override;

 private:
  // What the terminal shows.
  enum class Showing { kText, kChart, kChartNotice };

  // The terminal keyboard's, with the snapshots at the waits.
  bool KeyWaiting() override { return keyboard_.KeyWaiting(); }
  std::optional<Key> ReadKey() override;
  void WaitForKey() override;

  void BeforeKeyWait() override { Render(); }
  bool TakingKeys() override { return fits_; }
  void RedrawRequested() override { RedrawWhole(); }
  uint64_t Ticks() override;
  void SleepUntilTick(uint64_t tick) override;
  void Tone() override;
  void Present() override { Render(); }
  [[noreturn]] void StartInPlace(std::string_view program_name) override;
  int RunToEnd(std::string_view program_name) override;

  // What the screen models ask to be shown.
  Showing Wanted() const;
  // Bring the terminal up to date with the models: after a signal, or when
  // what is shown changes between text and chart, everything; otherwise
  // the text cells that changed, or the chart when it changed.
  void Render();
  // The one place that draws everything again: the text screen (or the size
  // notice while the terminal is too small), the chart, or the text screen
  // with the notice that the chart is not shown.
  void RedrawWhole();
  // Send the chart, fitted to the terminal's area.
  void ShowChart();
  std::string ChartNoticeText() const;
  // The window of the text screen the terminal shows now.
  TextWindow CurrentWindow() const;

  int output_fd_;
  // Keys typed while the terminal was asked what it can show, for the
  // keyboard once it exists.
  std::string typed_at_start_;
  TerminalGraphics terminal_graphics_;
  TerminalSession session_;
  TextScreen screen_;
  AnsiRenderer renderer_;
  TerminalKeyboard keyboard_;
  MonotonicClock clock_;
  Framebuffer graphics_;
  ChartWaits chart_waits_;
  Machine machine_;
  bool fits_ = true;
  bool finished_ = false;
  bool ending_ = false;  // Finish() has begun: the text screen is shown
  Showing showing_ = Showing::kText;
  TerminalArea area_;
  TextWindow window_;
  uint64_t shown_chart_change_count_ = 0;
  std::string shown_notice_;
};

}  // namespace sv
