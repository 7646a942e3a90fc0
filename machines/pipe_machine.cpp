#include "machines/pipe_machine.h"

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
  ExecSuiteProgram(program_name);
}

}  // namespace sv
