#include "machines/pipe_machine.h"

#include <optional>
#include <string>
#include <vector>

#include "console/pipe_hand_over.h"
#include "machines/program_start.h"

namespace sv {

PipeMachine::PipeMachine(int input_fd, int output_fd, const WorkingDirectory& files)
    : transcript_(output_fd),
      keyboard_(input_fd),
      machine_{screen_, keyboard_, *this, clock_, files, graphics_, *this, *this} {
  screen_.SetObserver(&transcript_);
}

PipeMachine::~PipeMachine() { screen_.SetObserver(nullptr); }

void PipeMachine::Finish() { screen_.FlushPendingRow(); }

void PipeMachine::StartInPlace(std::string_view program_name) {
  Finish();
  // The keys this keyboard holds go to the next program's keyboard.
  std::vector<EnvironmentSetting> settings;
  if (std::optional<std::string> keys = keyboard_.HandOverText()) {
    settings.push_back({kPipeHandOverVariable, *keys});
  }
  ExecSuiteProgram(program_name, settings);
}

}  // namespace sv
