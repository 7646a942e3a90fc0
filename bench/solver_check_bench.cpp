// The ground-fault check veecheck runs before every use of its solver: one
// solve of the check deck by the suite's solver, in a temporary folder made
// and removed each time, and the reading of its report.
#include <benchmark/benchmark.h>

#include "nec/nec_solver.h"

namespace sv {
namespace {

void BM_GroundFaultCheck(benchmark::State& state) {
  std::optional<NecSolver> solver = FindNecSolver();
  if (!solver) {
    state.SkipWithError("no NEC-2 solver: the suite's solver was not built");
    return;
  }
  for (auto _ : state) {
    GroundFaultCheck check = CheckNecSolverForGroundFault(*solver);
    if (!check.sound) {
      state.SkipWithError("the solver shows the ground fault");
      return;
    }
    benchmark::DoNotOptimize(check);
  }
}
// Wall time: the solve runs in a child process.
BENCHMARK(BM_GroundFaultCheck)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace sv

BENCHMARK_MAIN();
