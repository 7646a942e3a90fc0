// One run's two pattern sweeps (3 lengths x 181 directions each, 1086
// PatternGain calls) for the 28 MHz, apex 40 degrees example over real ground.
#include <benchmark/benchmark.h>

#include "antenna/pattern_sweeps.h"
#include "antenna/run_inputs.h"

namespace {

sv::RunInputs ExampleInputs() {
  sv::RunInputs inputs;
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

void BM_BothSweepsOfOneRun(benchmark::State& state) {
  const sv::RunInputs inputs = ExampleInputs();
  const sv::ModelConstants constants = sv::ComputeModelConstants();
  sv::RunValues values;
  sv::DeriveWaveValues(inputs, constants, values);
  sv::DeriveGroundValues(inputs, values);
  sv::GainTables tables;
  for (auto _ : state) {
    const sv::SweepResult elevation = sv::ElevationSweep(inputs, values, constants, tables);
    benchmark::DoNotOptimize(elevation);
    const sv::SweepResult azimuth = sv::AzimuthSweep(inputs, values, constants, tables);
    benchmark::DoNotOptimize(azimuth);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * 2 * 3 * 181);
}
BENCHMARK(BM_BothSweepsOfOneRun)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
