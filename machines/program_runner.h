#pragma once
// What main() of every program does: build the real machine, run the flow,
// and turn a fatal error into the suite's report and exit status.
//
//   int main() { return sv::RunProgram("veemodel", sv::RunVeemodel); }
#include <functional>
#include <string_view>

#include "files/files.h"
#include "console/machine.h"

namespace sv {

// The standard streams a program runs on.
struct ProgramStreams {
  int input_fd = 0;
  int output_fd = 1;
  int error_fd = 2;
};

// Runs `flow` on the terminal machine when standard input and output are
// both terminals, otherwise on the pipe machine (which reads the keys raw
// when standard input alone is a terminal), with files resolved in the
// current directory. Returns the exit status: 0 at the flow's normal end (its
// return, or EndProgram from inside it);
// after a fatal error the error number, with the report ("Error 53 (file not
// found: HDWRE.CFG)") printed on a new line of the screen and, when standard
// output is not a terminal, also on standard error. Running out of memory is
// reported as error 7, any other exception as error 51. The terminal is
// given back on every way out, the signals that end a program included.
// When not even the machine can be set up (a wrong SLOPINGVEE_SNAPSHOTS or
// SLOPINGVEE_GRAPHICS), the report goes to standard error alone. A report's
// advice line, if it has one, follows it in both places. `program_name`
// names the snapshots.
int RunProgram(std::string_view program_name, const std::function<void(Machine&)>& flow);

// The same on the given streams and folder.
int RunProgramOn(std::string_view program_name, const std::function<void(Machine&)>& flow,
                 const ProgramStreams& streams, const WorkingDirectory& files);

}  // namespace sv
