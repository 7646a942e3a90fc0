#include "programs/veemodel/veemodel_flow.h"

#include "antenna/leg_geometry.h"
#include "antenna/pattern_file.h"
#include "antenna/pattern_sweeps.h"
#include "antenna/run_inputs.h"
#include "files/files.h"
#include "graphics/hardware_config.h"
#include "polar/polar_config.h"
#include "polar/polar_plot.h"
#include "programs/veemodel/dialogue.h"
#include "xyplot/xy_plot.h"

namespace sv {
namespace {

// Steps 10 to 13 of a run: heights and lengths, then the elevation sweep.
// Legs that cannot meet the apex angle at the given heights show the slope
// warning and the heights are asked again, before any file is written.
SweepResult AskGeometryAndSweepElevation(Machine& machine, RunInputs& inputs,
                                         const RunValues& values, const ModelConstants& constants,
                                         GainTables& tables) {
  for (;;) {
    AskFeedHeight(machine, inputs);
    AskTerminationHeight(machine, inputs);
    AskElementLengths(machine, inputs, values);
    ShowComputing(machine);
    if (AllLegsBuildable(inputs, values, constants)) {
      return ElevationSweep(inputs, values, constants, tables);
    }
    ShowSlopeWarning(machine, SlopeWarningReason(inputs, values, constants));
    machine.screen.Clear();
  }
}

// One run from the frequency prompt to the azimuth pattern's charts.
void ModelOneRun(Machine& machine, const ModelConstants& constants) {
  RunInputs inputs;
  RunValues values;
  GainTables tables;
  AskFrequencyApexDiameter(machine, inputs, constants);
  DeriveWaveValues(inputs, constants, values);
  AskGround(machine, inputs);
  DeriveGroundValues(inputs, values);
  ShowInputResistance(machine, values.input_resistance_ohm);
  AskPatternAzimuth(machine, inputs);

  SweepResult elevation = AskGeometryAndSweepElevation(machine, inputs, values, constants, tables);
  WritePatternFile(machine.files, PatternKind::kElevation, inputs, values, tables);
  // Each pattern is shown as a polar plot, then as an XY chart.
  PlotPolarPattern(machine, PatternFileName(PatternKind::kElevation));
  PlotXyFile(machine, PatternFileName(PatternKind::kElevation));

  AskTakeoff(machine, inputs, elevation.takeoff_of_max_deg);
  ShowComputing(machine);
  AzimuthSweep(inputs, values, constants, tables);
  WritePatternFile(machine.files, PatternKind::kAzimuth, inputs, values, tables);
  PlotPolarPattern(machine, PatternFileName(PatternKind::kAzimuth));
  PlotXyFile(machine, PatternFileName(PatternKind::kAzimuth));
}

}  // namespace

void RunVeemodel(Machine& machine) {
  // Every run ends in charts: a missing or wrong HDWRE.CFG is reported now,
  // not after the whole dialogue has been typed.
  CheckHardwareConfigForPlots(machine);
  // So is a folder in which the pattern files cannot be written.
  CheckFilesReplaceable(machine.files, {PatternFileName(PatternKind::kElevation),
                                        PatternFileName(PatternKind::kAzimuth), std::string(kPolarConfigFile)});
  ShowTitleScreen(machine);
  const ModelConstants constants = ComputeModelConstants();
  do {
    ModelOneRun(machine, constants);
  } while (AskAnotherRun(machine));
}

}  // namespace sv
