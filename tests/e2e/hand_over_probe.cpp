// Started in place of the plotter by the hand-over tests: prints the number
// of its arguments, whether the keyboard's hand-over variable is still in
// the environment, then one line per key read ("key 13") until a "q" or the
// end of the input. Ends with status 23 after the "q", so that a test can
// tell its status from the caller's own.
#include <cstdlib>
#include <string>

#include "pipe/pipe_hand_over.h"
#include "machines/program_runner.h"

int main(int argc, char**) {
  int status = sv::RunProgram("hand_over_probe", [argc](sv::Machine& machine) {
    machine.screen.PrintLine("arguments " + std::to_string(argc - 1));
    machine.screen.PrintLine(std::getenv(sv::kPipeHandOverVariable) == nullptr ? "variable gone"
                                                                               : "variable left");
    for (;;) {
      sv::Key key = sv::WaitAndReadKey(machine);
      machine.screen.PrintLine("key " + std::to_string(static_cast<unsigned char>(key.character)));
      if (key.character == 'q') return;
    }
  });
  return status == 0 ? 23 : status;
}
