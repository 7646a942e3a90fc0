#pragma once
// The run used throughout the antenna tests: 28 MHz, apex 40 degrees, wire
// 0.2 cm, ground 13 / 0.005 S/m, azimuth 0, both heights 10 m, legs 20, 30
// and 40 m, take-off 13 degrees for the azimuth pattern.
#include "antenna/run_inputs.h"

namespace sv::testing_support {

inline RunInputs WorkedExampleInputs() {
  RunInputs inputs;
  inputs.frequency_mhz = 28;
  inputs.apex_deg = 40;
  inputs.wire_diameter_cm = 0.2L;
  inputs.ground_epsilon_r = 13;
  inputs.ground_sigma = 0.005L;
  inputs.pattern_azimuth_deg = 0;
  inputs.feed_height_m = 10;
  inputs.term_height_m = 10;
  inputs.element_length = {20, 30, 40};
  inputs.takeoff_deg = 13;
  return inputs;
}

// Inputs, constants and the derived values of one run, as the program
// computes them before a sweep.
struct PreparedRun {
  RunInputs inputs;
  ModelConstants constants;
  RunValues values;
};

inline PreparedRun Prepare(const RunInputs& inputs) {
  PreparedRun run{inputs, ComputeModelConstants(), {}};
  DeriveWaveValues(run.inputs, run.constants, run.values);
  DeriveGroundValues(run.inputs, run.values);
  return run;
}

// Tolerance of a value given to `decimals` decimals: half a unit of the last.
constexpr long double HalfUnit(int decimals) {
  long double unit = 1;
  for (int i = 0; i < decimals; ++i) unit /= 10;
  return unit / 2;
}

}  // namespace sv::testing_support
