// bandopt's NEC-2 check of its benchmark problem (bands 7.0-7.3 and
// 14.0-14.35 MHz, take-off 5-20 degrees, ground 13 / 0.005, heights 4-20 m,
// legs up to 200 m, yard 150 x 100 m): the whole check of the three best
// (decks written, solved on all cores, reports read and judged, the model
// at NEC-2's frequencies, the files), with the share of its wall time in
// which solvers ran; one swept deck's solve against its segments; and the
// reading and judging of one swept report, the part of the rest that grows
// with the decks; and the azimuth decks the N screen solves after the band
// decks (one per design and band, at the band's centre).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "bandcheck/azimuth_cut.h"
#include "bandcheck/band_check.h"
#include "files/files.h"
#include "nec/nec_batch.h"
#include "nec/nec_sweep_deck.h"
#include "nec/nec_sweep_report.h"
#include "programs/bandopt/nec_check_files.h"
#include "search/design_report.h"
#include "search/design_search.h"
#include "search/worked_band_problem.h"

namespace sv {
namespace {

using Clock = std::chrono::steady_clock;

const BandProblem& Problem() {
  static const BandProblem problem = testing_support::WorkedBandProblem();
  return problem;
}

// The three best, searched once.
const std::vector<DesignReport>& Leaders() {
  static const std::vector<DesignReport> reports = [] {
    SearchOutcome outcome = SearchDesigns(Problem(), [](uint64_t) { return true; });
    outcome.best.resize(3);
    return ReportDesigns(Problem(), outcome.best);
  }();
  return reports;
}

class Folder {
 public:
  Folder() {
    char name[] = "/tmp/sv_band_check_bench_XXXXXX";
    path_ = ::mkdtemp(name);
  }
  ~Folder() { std::filesystem::remove_all(path_); }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

std::optional<NecSolver> Solver(benchmark::State& state) {
  std::optional<NecSolver> solver = FindNecSolver();
  if (!solver) state.SkipWithError("no NEC-2 solver: the suite's solver was not built");
  return solver;
}

void BM_NecCheckOfTheBenchmarkProblem(benchmark::State& state) {
  const std::optional<NecSolver> solver = Solver(state);
  if (!solver) return;
  const std::vector<DesignReport>& reports = Leaders();
  std::vector<Design> designs;
  for (const DesignReport& report : reports) designs.push_back(report.ranked.design);
  const BandProblem problem = Problem();
  double solving_s = 0, whole_s = 0;
  for (auto _ : state) {
    Folder folder;
    const WorkingDirectory files(folder.path());
    const Clock::time_point start = Clock::now();
    std::optional<Clock::time_point> first_poll, last_poll;
    const std::optional<std::vector<DesignCheck>> checks =
        RunBandCheck(*solver, files, problem, designs, 600, NecSolverSlots(), [&](const NecBatchProgress&) {
          if (!first_poll) first_poll = Clock::now();
          last_poll = Clock::now();
          return true;
        });
    if (!checks) {
      state.SkipWithError("the check stopped");
      return;
    }
    std::vector<ModelAtNecFrequencies> model;
    for (size_t d = 0; d < checks->size(); ++d) {
      model.push_back(ModelAtFrequencies(Problem(), reports[d].ranked.design, (*checks)[d]));
    }
    WriteNecCheckFiles(files, Problem(), reports, *checks, model, 600);
    const Clock::time_point end = Clock::now();
    solving_s += std::chrono::duration<double>(*last_poll - *first_poll).count();
    whole_s += std::chrono::duration<double>(end - start).count();
  }
  state.counters["solver_share"] = solving_s / whole_s;
  state.counters["solvers_at_once"] = NecSolverSlots();
}
BENCHMARK(BM_NecCheckOfTheBenchmarkProblem)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

// The azimuth cuts of the three best on both bands, after one band check.
void BM_AzimuthCutsOfTheBenchmarkProblem(benchmark::State& state) {
  const std::optional<NecSolver> solver = Solver(state);
  if (!solver) return;
  std::vector<Design> designs;
  for (const DesignReport& report : Leaders()) designs.push_back(report.ranked.design);
  const BandProblem problem = Problem();
  Folder folder;
  const WorkingDirectory files(folder.path());
  const auto go_on = [](const NecBatchProgress&) { return true; };
  const std::optional<std::vector<DesignCheck>> checks =
      RunBandCheck(*solver, files, problem, designs, 600, NecSolverSlots(), go_on);
  if (!checks) {
    state.SkipWithError("the check stopped");
    return;
  }
  for (auto _ : state) {
    const auto cuts = RunAzimuthCuts(*solver, files, problem, designs, *checks, 600, NecSolverSlots(), go_on);
    if (!cuts || !(*cuts)[0][0].ok()) {
      state.SkipWithError("no azimuth cut");
      return;
    }
  }
}
BENCHMARK(BM_AzimuthCutsOfTheBenchmarkProblem)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

// One swept deck of the best design's geometry on the 14 MHz band (11
// frequencies), or at its centre alone, with legs of range(0) metres.
NecBandDeck DeckWithLegs(double leg_m, bool centre_only) {
  const Design& best = Leaders().front().ranked.design;
  const BandProblem problem = Problem();
  NecBandDeck deck;
  deck.design = NecDesign{14.35, static_cast<double>(best.apex_deg), 0.2, 13, 0.005, 0,
                          static_cast<double>(best.feed_height_m), static_cast<double>(best.term_height_m), leg_m};
  deck.sweep = centre_only ? NecSweep{14.175, 14.175, 1} : BandSweep(14.0, 14.35);
  deck.title = "benchmark deck";
  (void)problem;
  return deck;
}

void BM_SweptDeckSolve(benchmark::State& state) {
  const std::optional<NecSolver> solver = Solver(state);
  if (!solver) return;
  const NecBandDeck deck = DeckWithLegs(static_cast<double>(state.range(0)), state.range(1) == 1);
  Folder folder;
  const WorkingDirectory files(folder.path());
  files.ReplaceFile("BENCH.NEC", NecBandDeckText(deck));
  for (auto _ : state) benchmark::DoNotOptimize(SolveNecDeck(*solver, files, "BENCH.NEC", "BENCH.OUT"));
  state.counters["segments"] = NecStructureOf(deck.design, deck.segments_per_wavelength, 600).total_segments;
  state.counters["frequencies"] = static_cast<double>(deck.sweep.count);
}
// Legs of 40 to 200 m: 1/40 wave at 14.35 MHz gives about 200 to 800 segments.
BENCHMARK(BM_SweptDeckSolve)
    ->ArgsProduct({{40, 80, 120, 160, 200}, {11, 1}})
    ->ArgNames({"leg_m", "frequencies"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_ReadAndJudgeSweptReport(benchmark::State& state) {
  const std::optional<NecSolver> solver = Solver(state);
  if (!solver) return;
  const NecBandDeck deck = DeckWithLegs(160, false);
  Folder folder;
  const WorkingDirectory files(folder.path());
  files.ReplaceFile("BENCH.NEC", NecBandDeckText(deck));
  const std::string report = SolveNecDeck(*solver, files, "BENCH.NEC", "BENCH.OUT");
  const std::vector<double> frequencies = NecSweepFrequencies(deck.sweep);
  const BandProblem problem = Problem();
  for (auto _ : state) {
    for (const NecFrequencySolve& solve : ReadNecSweepReport(report, "BENCH.OUT", frequencies, 0)) {
      benchmark::DoNotOptimize(JudgeFrequency(solve, problem));
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * report.size()));
}
BENCHMARK(BM_ReadAndJudgeSweptReport)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sv

BENCHMARK_MAIN();
