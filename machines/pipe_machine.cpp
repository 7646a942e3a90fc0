#include "machines/pipe_machine.h"

#include <unistd.h>

#include <optional>
#include <string>
#include <vector>

#include "console/fatal_error.h"
#include "pipe/pipe_hand_over.h"
#include "machines/program_start.h"

namespace sv {

PipeMachine::PipeMachine(int input_fd, int output_fd, const WorkingDirectory& files,
                         SnapshotWriter snapshots)
    : transcript_(output_fd),
      input_(MakeInput(input_fd)),
      chart_waits_(graphics_, std::move(snapshots)),
      machine_{screen_, *this, *this, *input_.clock, files, graphics_, *this, *this} {
  screen_.SetObserver(&transcript_);
}

PipeMachine::Input PipeMachine::MakeInput(int input_fd) {
  Input input;
  if (::isatty(input_fd) == 1) {
    // Standard output is no terminal: nothing to write when giving it back.
    input.session = std::make_unique<TerminalSession>(input_fd, -1, "");
    TerminalKeyboardHost& host = *this;
    input.keyboard = std::make_unique<TerminalKeyboard>(input_fd, *input.session, host);
    input.clock = std::make_unique<MonotonicClock>();
  } else {
    auto keyboard = std::make_unique<PipeKeyboard>(input_fd);
    input.pipe_keyboard = keyboard.get();
    input.keyboard = std::move(keyboard);
    input.clock = std::make_unique<VirtualClock>(real_clock_);
  }
  return input;
}

PipeMachine::~PipeMachine() { screen_.SetObserver(nullptr); }

bool PipeMachine::KeyWaiting() {
  AtKeyWait();
  return input_.keyboard->KeyWaiting();
}

std::optional<Key> PipeMachine::ReadKey() {
  std::optional<Key> key = input_.keyboard->ReadKey();
  if (key) chart_waits_.KeyTaken();
  return key;
}

void PipeMachine::WaitForKey() {
  AnnounceChart(chart_waits_.AtKeyWait());
  AtKeyWait();
  input_.keyboard->WaitForKey();
}

void PipeMachine::AnnounceChart(const std::string& saved_file) {
  if (!graphics_.graphics_on()) return;
  if (saved_file.empty() && announced_change_count_ == graphics_.change_count()) return;
  // What was printed before the chart comes before its line.
  screen_.FlushPendingRow();
  transcript_.WriteLine(ChartLine(graphics_, saved_file));
  announced_change_count_ = graphics_.change_count();
}

void PipeMachine::AtKeyWait() {
  if (input_.session) transcript_.ShowPendingRow(screen_);
}

void PipeMachine::BeforeKeyWait() {
  if (input_.session) input_.session->TakeEvents();
}

void PipeMachine::BeforeFatalReport() {
  if (!graphics_.graphics_on() || announced_change_count_ == graphics_.change_count()) return;
  // The row ended here, so that the report does not write it out again.
  if (screen_.cursor_column() != 1) screen_.NewLine();
  AnnounceChart(std::string());
}

void PipeMachine::Finish() {
  AnnounceChart(std::string());
  screen_.FlushPendingRow();
  // Run as a child: the caller's keyboard goes on from here.
  if (input_.pipe_keyboard != nullptr) input_.pipe_keyboard->HandBack();
  if (input_.session) input_.session->Leave();
}

void PipeMachine::StartInPlace(std::string_view program_name) {
  screen_.FlushPendingRow();
  // The keys a pipe keyboard holds go to the next program's keyboard.
  std::vector<EnvironmentSetting> settings;
  if (input_.pipe_keyboard != nullptr) {
    if (std::optional<std::string> keys = input_.pipe_keyboard->HandOverText()) {
      settings.push_back({kPipeHandOverVariable, *keys});
    }
  }
  // A terminal on standard input goes back to its settings for the next
  // program, and is taken again if that cannot start.
  if (input_.session) input_.session->Release();
  try {
    ExecSuiteProgram(program_name, settings);
  } catch (const FatalError&) {
    if (input_.session) input_.session->Retake();
    throw;
  }
}

int PipeMachine::RunToEnd(std::string_view program_name) {
  screen_.FlushPendingRow();
  // The keys the pipe keyboard holds go to the child; what it leaves comes
  // back on the hand-back pipe.
  std::vector<EnvironmentSetting> settings;
  int hand_back_fd = -1;
  if (input_.pipe_keyboard != nullptr) {
    if (std::optional<std::string> keys = input_.pipe_keyboard->ChildHandOverText(kChildHandBackFd)) {
      settings.push_back({kPipeHandOverVariable, *keys});
      hand_back_fd = kChildHandBackFd;
    }
  }
  if (input_.session) input_.session->Release();
  ChildEnd end;
  try {
    end = RunSuiteProgramAsChild(program_name, settings, hand_back_fd);
  } catch (const FatalError&) {
    if (input_.session) input_.session->Retake();
    throw;
  }
  if (input_.session) input_.session->Retake();
  if (hand_back_fd >= 0) input_.pipe_keyboard->TakeBack(ParsePipeHandBack(end.handed_back));
  return end.status;
}

}  // namespace sv
