#pragma once
// The antenna model program: the check of HDWRE.CFG (before anything is
// shown; a report with the line on what the file holds), the title screen,
// the dialogue of one run, the input resistance, the two pattern sweeps with
// their data files, and the question whether to run again.
#include "console/machine.h"

namespace sv {

void RunVeemodel(Machine& machine);

}  // namespace sv
