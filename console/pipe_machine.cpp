/*
 * Joins a byte-stream keyboard and a transcript observing the screen.
 */
#include "console/pipe_machine.h"

namespace sv {

PipeMachine::PipeMachine(int input_fd, int output_fd, const WorkingDirectory& files)
    : transcript_(output_fd),
      keyboard_(input_fd),
      machine_{screen_, keyboard_, *this, clock_, files} {
  screen_.SetObserver(&transcript_);
}

PipeMachine::~PipeMachine() { screen_.SetObserver(nullptr); }

// The destructor detaches without flushing, so an unfinished last row needs this call first.
void PipeMachine::Finish() { screen_.FlushPendingRow(); }

}  // namespace sv
