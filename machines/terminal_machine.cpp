#include "machines/terminal_machine.h"

#include "console/fatal_error.h"
#include "console/fd_output.h"
#include "console/terminal_size.h"
#include "machines/program_start.h"

namespace sv {

TerminalMachine::TerminalMachine(int input_fd, int output_fd, const WorkingDirectory& files)
    : input_fd_(input_fd),
      output_fd_(output_fd),
      session_(input_fd, output_fd, AnsiRenderer::LeaveText()),
      keyboard_(input_fd, session_, *this),
      machine_{screen_, keyboard_, *this, *this, files, graphics_, *this, *this} {
  RedrawWhole();
}

void TerminalMachine::Finish() {
  if (finished_) return;
  if (!fits_) {
    // The last words must be seen even so: the screen drawn over the notice.
    fits_ = true;
    WriteAll(output_fd_, AnsiRenderer::StartText(), "the terminal");
    renderer_.Invalidate();
  }
  Render();
  finished_ = true;
  session_.Leave();
}

void TerminalMachine::RedrawWhole() {
  const std::optional<TerminalSize> size = QueryTerminalSize(output_fd_);
  fits_ = ScreenFits(size);
  renderer_.Invalidate();
  if (!fits_) {
    WriteAll(output_fd_, SizeNoticeText(*size), "the terminal");
    return;
  }
  WriteAll(output_fd_, AnsiRenderer::StartText() + renderer_.Update(screen_), "the terminal");
}

void TerminalMachine::Render() {
  if (session_.TakeEvents().any()) {
    RedrawWhole();
    return;
  }
  if (!fits_) return;
  std::string text = renderer_.Update(screen_);
  if (!text.empty()) WriteAll(output_fd_, text, "the terminal");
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
