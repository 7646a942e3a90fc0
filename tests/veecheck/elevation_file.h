#pragma once
// "SV_ELPAT.DAT" of a model run, as veemodel writes it, for the veecheck
// tests.
#include <string>

#include "antenna/pattern_file.h"
#include "antenna/pattern_sweeps.h"
#include "antenna/worked_example_run.h"

namespace sv::testing_support {

inline std::string ElevationFileText(const RunInputs& inputs) {
  PreparedRun run = Prepare(inputs);
  GainTables tables;
  ElevationSweep(run.inputs, run.values, run.constants, tables);
  return PatternFileText(PatternKind::kElevation, run.inputs, run.values, tables);
}

}  // namespace sv::testing_support
