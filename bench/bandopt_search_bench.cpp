// bandopt's search on the benchmark problem (bands 7.0-7.3 and 14.0-14.35
// MHz, take-off 5-20 degrees at azimuth 0, ground 13 / 0.005, wire 0.2 cm,
// heights 4-20 m, legs up to 200 m, yard 150 x 100 m, the default steps:
// 6415800 designs) and with fixed heights of 12 m: the search on all cores,
// the whole flow from the last key to the table on the test machine, and
// the plain loop of the exact model design by design on all cores (every
// 64th leg of the full grid, its rate per design reported), side by side.
#include <benchmark/benchmark.h>

#include <thread>

#include "machines/test_machine.h"
#include "programs/bandopt/bandopt_flow.h"
#include "search/design_report.h"
#include "search/design_search.h"
#include "search/grid.h"
#include "search/search_options.h"
#include "search/worked_band_problem.h"

namespace sv {
namespace {

// The tests' two-band search; fixed heights leave the apex and the legs.
BandProblem BenchmarkProblem(bool fixed_heights) {
  BandProblem p = testing_support::WorkedBandProblem();
  if (fixed_heights) {
    p.grid.feed_low_m = p.grid.feed_high_m = 12;
    p.grid.term_low_m = p.grid.term_high_m = 12;
  }
  return p;
}

// Rates per design of the grid, and per design evaluated (those no rule
// leaves out: a left-out design costs little on either path).
void Report(benchmark::State& state, double designs, double evaluated) {
  const double cores = std::thread::hardware_concurrency();
  state.counters["designs"] = designs;
  state.counters["evaluated_per_s"] = benchmark::Counter(evaluated, benchmark::Counter::kIsIterationInvariantRate);
  state.counters["designs_per_s"] = benchmark::Counter(designs, benchmark::Counter::kIsIterationInvariantRate);
  state.counters["designs_per_s_per_core"] =
      benchmark::Counter(designs / cores, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_FastSearch(benchmark::State& state) {
  const BandProblem p = BenchmarkProblem(state.range(0) != 0);
  uint64_t evaluated = 0;
  for (auto _ : state) evaluated = SearchDesigns(p, [](uint64_t) { return true; }).counts.evaluated;
  Report(state, GridDesignCount(p.grid), static_cast<double>(evaluated));
}
BENCHMARK(BM_FastSearch)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

void BM_PlainExactLoop(benchmark::State& state) {
  const BandProblem p = BenchmarkProblem(state.range(0) != 0);
  const size_t stride = state.range(0) != 0 ? 1 : 64;
  uint64_t designs = 0, evaluated = 0;
  for (auto _ : state) {
    const SearchOutcome outcome =
        SearchDesignsExactlyWith(p, [](uint64_t) { return true; }, 0, SearchOptions{.leg_stride = stride});
    designs = outcome.counts.grid_designs;
    evaluated = outcome.counts.evaluated;
  }
  Report(state, static_cast<double>(designs), static_cast<double>(evaluated));
}
BENCHMARK(BM_PlainExactLoop)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// From the last key of the dialogue to the end of the run: the search, the
// exact reports of the ten best, the table, every file written, and Q.
void BM_WholeFlowToEnd(benchmark::State& state) {
  const bool fixed = state.range(0) != 0;
  const std::string heights = fixed ? "12,12,12,12\n" : "4,20,4,20\n";
  for (auto _ : state) {
    state.PauseTiming();
    TestMachine test;
    test.files().ReplaceFile("HDWRE.CFG", "12,640,480\r\n");
    test.Type("7.0,7.3\n14.0,14.35\n\n5,20,0\n13,.005,.2\n" + heights + "200,150,100\n\n\nq");
    state.ResumeTiming();
    benchmark::DoNotOptimize(test.Run(RunBandopt));
  }
}
BENCHMARK(BM_WholeFlowToEnd)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

// What stands between the last key and the table: the search and the exact
// reports of the ten best (the files are written after the table is shown).
void BM_SearchAndReports(benchmark::State& state) {
  const BandProblem p = BenchmarkProblem(state.range(0) != 0);
  for (auto _ : state) {
    const SearchOutcome outcome = SearchDesigns(p, [](uint64_t) { return true; });
    benchmark::DoNotOptimize(ReportDesigns(p, outcome.best));
  }
}
BENCHMARK(BM_SearchAndReports)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

}  // namespace
}  // namespace sv

BENCHMARK_MAIN();
