#pragma once
// A machine on the process's real standard streams (the terminal or the pipe
// machine), as the program runner drives it.
#include "console/machine.h"

namespace sv {

class HostedMachine {
 public:
  virtual ~HostedMachine() = default;
  virtual Machine& machine() = 0;
  // The end of the program: show everything still pending. May be called
  // again after a fatal report has been printed.
  virtual void Finish() = 0;
};

}  // namespace sv
