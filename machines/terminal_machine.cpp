#include "machines/terminal_machine.h"

#include "console/fatal_error.h"
#include "pipe/fd_output.h"
#include "terminal/terminal_probe.h"
#include "machines/program_start.h"

namespace sv {
namespace {

// Kitty keeps its images apart from the cells: a clear does not remove
// them, this deletes every one on the screen.
constexpr const char* kDeleteKittyImages = "\x1b_Ga=d\x1b\\";
constexpr const char* kHideCursor = "\x1b[?25l";

std::string PictureRemoval(PixelMode mode) {
  return mode == PixelMode::kKitty ? kDeleteKittyImages : "";
}

// Leaving while a chart is shown: the sequence in progress cancelled, the
// picture removed, attributes reset, the screen cleared and the cursor shown
// at the top, where the shell's prompt then stands.
std::string ChartLeaveText(PixelMode mode) {
  return "\x18" + PictureRemoval(mode) + "\x1b[0m\x1b[H\x1b[2J\x1b[?25h";
}

// The notice on the last row of the text window in reverse video, the rest
// of the row cleared.
std::string NoticeRowText(const std::string& notice, int row) {
  return "\x1b[" + std::to_string(row) + ";1H\x1b[0;7m" + notice + "\x1b[0m\x1b[K" + kHideCursor;
}

// The graphics the terminal's answers give, when it is to be asked; the
// bytes that were no answer go to `typed`.
TerminalGraphics AskedGraphics(int input_fd, int output_fd, TerminalGraphics graphics,
                               std::string& typed) {
  if (!graphics.ask_terminal) return graphics;
  TerminalAnswers answers = ProbeTerminal(input_fd, output_fd);
  typed = std::move(answers.typed);
  const std::optional<TerminalSize> size = QueryTerminalSize(output_fd);
  return GraphicsFromAnswers(answers, graphics, size ? size->columns : 0, size ? size->rows : 0);
}

TerminalArea AreaOf(const std::optional<TerminalSize>& size) {
  if (!size) return TerminalArea{};
  return TerminalArea{size->columns, size->rows, size->width_px, size->height_px};
}

}  // namespace

TerminalMachine::TerminalMachine(int input_fd, int output_fd, const WorkingDirectory& files,
                                 TerminalGraphics graphics, SnapshotWriter snapshots,
                                 TextColours text_colours)
    : output_fd_(output_fd),
      terminal_graphics_(AskedGraphics(input_fd, output_fd, graphics, typed_at_start_)),
      session_(input_fd, output_fd, AnsiRenderer::LeaveText(),
               ChartLeaveText(terminal_graphics_.pixel_mode)),
      renderer_(text_colours),
      keyboard_(input_fd, session_, *this),
      chart_waits_(graphics_, std::move(snapshots)),
      machine_{screen_, *this, *this, *this, files, graphics_, *this, *this} {
  keyboard_.TakeTypedBytes(typed_at_start_);
  typed_at_start_.clear();
  RedrawWhole();
}

std::optional<Key> TerminalMachine::ReadKey() {
  std::optional<Key> key = keyboard_.ReadKey();
  if (key) chart_waits_.KeyTaken();
  return key;
}

void TerminalMachine::WaitForKey() {
  chart_waits_.AtKeyWait();
  keyboard_.WaitForKey();
}

void TerminalMachine::Finish() {
  if (finished_) return;
  // The end of a program restores the text mode on the display: a fatal
  // report printed on the text screen after a chart must be seen.
  ending_ = true;
  Render();
  if (!fits_) {
    // The last words must be seen even so: the window of the screen that
    // fits, drawn over the notice.
    fits_ = true;
    renderer_.Invalidate();
    window_ = CurrentWindow();
    WriteAll(output_fd_, renderer_.Update(screen_, window_), "the terminal");
  }
  finished_ = true;
  session_.LeaveWith(AnsiRenderer::EndText(screen_, window_, area_.rows));
}

TextWindow TerminalMachine::CurrentWindow() const {
  return ChooseTextWindow(screen_, area_.columns, area_.rows);
}

TerminalMachine::Showing TerminalMachine::Wanted() const {
  if (ending_ || !graphics_.graphics_on()) return Showing::kText;
  return terminal_graphics_.pixel_mode == PixelMode::kNone ? Showing::kChartNotice : Showing::kChart;
}

std::string TerminalMachine::ChartNoticeText() const {
  return "Chart not shown (SLOPINGVEE_GRAPHICS=none): mode " + std::to_string(graphics_.mode()) +
         ", " + std::to_string(graphics_.width()) + " x " + std::to_string(graphics_.height());
}

void TerminalMachine::RedrawWhole() {
  const std::optional<TerminalSize> size = QueryTerminalSize(output_fd_);
  area_ = AreaOf(size);
  const bool was_chart = showing_ == Showing::kChart;
  showing_ = Wanted();
  session_.SelectPictureLeaveText(showing_ == Showing::kChart);
  renderer_.Invalidate();
  if (showing_ == Showing::kChart) {
    // A chart is fitted to any size: the 80 x 25 screen need not fit.
    fits_ = true;
    ShowChart();
    return;
  }
  std::string text = was_chart ? PictureRemoval(terminal_graphics_.pixel_mode) : "";
  fits_ = ScreenFits(size);
  if (!fits_) {
    WriteAll(output_fd_, text + SizeNoticeText(*size), "the terminal");
    return;
  }
  // The renderer clears the terminal and draws every cell of the window.
  window_ = CurrentWindow();
  text += renderer_.Update(screen_, window_);
  if (showing_ == Showing::kChartNotice) {
    // Over the window's last row; leaving the notice redraws whole.
    shown_notice_ = ChartNoticeText();
    text += NoticeRowText(shown_notice_, window_.rows);
  }
  WriteAll(output_fd_, text, "the terminal");
}

void TerminalMachine::ShowChart() {
  std::string text = PictureRemoval(terminal_graphics_.pixel_mode);
  text += TerminalImage(graphics_, terminal_graphics_, area_);
  text += kHideCursor;
  WriteAll(output_fd_, text, "the terminal");
  shown_chart_change_count_ = graphics_.change_count();
}

void TerminalMachine::Render() {
  const bool events = session_.TakeEvents().any();
  const Showing wanted = Wanted();
  if (events || wanted != showing_) {
    RedrawWhole();
    return;
  }
  switch (showing_) {
    case Showing::kChart:
      if (graphics_.change_count() != shown_chart_change_count_) ShowChart();
      return;
    case Showing::kChartNotice:
      // The notice names the mode; only another mode changes it.
      if (fits_ && ChartNoticeText() != shown_notice_) {
        shown_notice_ = ChartNoticeText();
        WriteAll(output_fd_, NoticeRowText(shown_notice_, window_.rows), "the terminal");
      }
      return;
    case Showing::kText:
      break;
  }
  if (!fits_) return;
  // A change of window (the text moved into row 25 or out of it, on a
  // 24-row terminal) makes the renderer redraw whole.
  window_ = CurrentWindow();
  std::string text = renderer_.Update(screen_, window_);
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

int TerminalMachine::RunToEnd(std::string_view program_name) {
  // The terminal as the shell had it, for the program that takes it; while
  // it runs, a Ctrl-Z stops both and leaves the settings alone here
  // (TerminalSession::Release), and a Ctrl-C ends both.
  Render();
  session_.Release();
  ChildEnd end;
  try {
    end = RunSuiteProgramAsChild(program_name, {});
  } catch (const FatalError&) {
    session_.Retake();
    throw;
  }
  session_.Retake();
  // Whatever the child left on the terminal goes: this screen again, whole.
  RedrawWhole();
  return end.status;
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
