// One run's two pattern sweeps (3 lengths x 181 directions each, 1086
// PatternGain calls) for the 28 MHz, apex 40 degrees example over real ground.
#include <benchmark/benchmark.h>

#include "antenna/pattern_sweeps.h"
#include "antenna/run_inputs.h"
#include "antenna/worked_example_run.h"

namespace {

void BM_BothSweepsOfOneRun(benchmark::State& state) {
  const sv::testing_support::PreparedRun run =
      sv::testing_support::Prepare(sv::testing_support::WorkedExampleInputs());
  const sv::RunInputs& inputs = run.inputs;
  const sv::ModelConstants& constants = run.constants;
  const sv::RunValues& values = run.values;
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
