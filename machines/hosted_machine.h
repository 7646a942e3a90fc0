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
  // Just before a fatal report is printed: show what the program showed
  // before it failed (a chart's transcript line), so that the report stays
  // the last thing shown.
  virtual void BeforeFatalReport() {}
};

}  // namespace sv
