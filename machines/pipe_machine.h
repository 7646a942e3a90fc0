#pragma once
// The machine of a scripted or logged run: standard output is not a
// terminal, or standard input is not. The screen goes out row by row as a
// transcript (TranscriptWriter) and the beep makes no sound.
//
// Where the keys come from decides the rest:
// - standard input is no terminal (a pipe, a file): each byte is a key
//   (PipeKeyboard) and the clock is virtual (a wait takes no time);
// - standard input is a terminal (`veemodel | tee log`): keys are read raw
//   from it (TerminalSession, TerminalKeyboard), the clock is the real one,
//   and at every key wait the pending row (a prompt and what is typed so
//   far) is written out before the key comes.
//
// Charts: at a key wait in a graphics mode the chart is saved as a snapshot
// when SLOPINGVEE_SNAPSHOTS names a folder (ChartWaits), and the transcript
// gets a line of its own before the wait, "[chart: mode 12, 640 x 480]" or
// "[chart: mode 12, 640 x 480, saved veemodel-01.png]": at each wait that
// saved a snapshot, and otherwise when the chart changed since the last such
// line. A row of text still pending is written out before the line, so the
// transcript keeps the order in which things were shown. A chart still
// unannounced when the program ends, or when the program presents it
// without waiting, gets its line too.
#include <memory>

#include "terminal/monotonic_clock.h"
#include "pipe/pipe_keyboard.h"
#include "terminal/terminal_keyboard.h"
#include "terminal/terminal_session.h"
#include "pipe/transcript_writer.h"
#include "pipe/virtual_clock.h"
#include "graphics/snapshots.h"
#include "machines/chart_waits.h"
#include "machines/hosted_machine.h"

namespace sv {

class PipeMachine : public HostedMachine,
                    private Keyboard,
                    private TerminalKeyboardHost,
                    private Speaker,
                    private Display,
                    private ProgramStarter {
 public:
  // `snapshots`: where the charts are saved (by default nowhere).
  PipeMachine(int input_fd, int output_fd, const WorkingDirectory& files,
              SnapshotWriter snapshots = SnapshotWriter("", std::nullopt));
  ~PipeMachine() override;
  PipeMachine(const PipeMachine&) = delete;
  PipeMachine& operator=(const PipeMachine&) = delete;

  Machine& machine() override { return machine_; }
  // Write out the row the cursor stands on, if anything is pending on it,
  // and give a terminal on standard input back.
  void Finish() override;
  // A chart not yet announced gets its line before the report, after the
  // text row it was drawn over.
  void BeforeFatalReport() override;

 private:
  // The keyboard and clock of the kind of input on `input_fd`.
  struct Input {
    std::unique_ptr<TerminalSession> session;
    std::unique_ptr<Keyboard> keyboard;
    PipeKeyboard* pipe_keyboard = nullptr;  // the keyboard, when it reads a stream
    std::unique_ptr<Clock> clock;
  };
  Input MakeInput(int input_fd);

  // The keyboard of the input, with every wait for a key passing AtKeyWait.
  bool KeyWaiting() override;
  std::optional<Key> ReadKey() override;
  void LineEntry(bool typing) override { input_.keyboard->LineEntry(typing); }
  // The keys of a terminal; a stream's bytes stay unread.
  void DropTypedKeys() override {
    if (input_.session) Keyboard::DropTypedKeys();
  }
  bool KeysTyped() override { return input_.session != nullptr; }
  void WaitForKey() override;
  // The one place every wait for a key passes: with a person at the
  // keyboard the pending row is shown first.
  void AtKeyWait();
  // The chart's line, when `saved_file` was written or the chart changed
  // since the last line.
  void AnnounceChart(const std::string& saved_file);

  // A signal woke the terminal keyboard's wait; nothing is redrawn.
  void BeforeKeyWait() override;
  bool TakingKeys() override { return true; }
  void RedrawRequested() override {}  // a transcript is not redrawn
  void Tone() override {}
  // A chart not yet announced gets its line (a chart shown without a wait).
  void Present() override { AnnounceChart(std::string()); }
  [[noreturn]] void StartInPlace(std::string_view program_name) override;
  int RunToEnd(std::string_view program_name) override;

  TextScreen screen_;
  TranscriptWriter transcript_;
  MonotonicClock real_clock_;  // under the virtual clock; before input_
  Input input_;
  Framebuffer graphics_;
  ChartWaits chart_waits_;
  std::optional<uint64_t> announced_change_count_;
  Machine machine_;
};

}  // namespace sv
