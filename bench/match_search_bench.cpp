// bandopt's match search (key M) on its benchmark problem (bands 7.0-7.3
// and 14.0-14.35 MHz, heights 4-20 m, legs up to 200 m; bench
// band_check_bench.cpp): the plateau within 0.5 dB of the best, and the
// NEC-2 solves of 40 of its designs (farthest first) with one termination
// on both bands, on all cores and one after another. Then where a solve's
// time goes, on the best design's 14 MHz deck: the segments (1/40 or 1/20
// wave), and the band as one deck with an FR card of 11 frequencies against
// 11 decks of one frequency each, one after another or side by side, with
// how far apart their impedances are.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <optional>

#include "bandcheck/match_run.h"
#include "bandcheck/plateau_choice.h"
#include "files/files.h"
#include "nec/nec_batch.h"
#include "nec/nec_sweep_deck.h"
#include "nec/nec_sweep_report.h"
#include "programs/bandopt/nec_check_files.h"
#include "search/grid.h"
#include "search/plateau_search.h"
#include "search/worked_band_problem.h"

namespace sv {
namespace {

// The benchmark problem, or bandopt's public problem with both heights
// fixed at 12 m (the first and second problem).
const BandProblem& Problem(int which = 0) {
  static const BandProblem problems[2] = {testing_support::WorkedBandProblem(), [] {
                                            BandProblem p = testing_support::WorkedBandProblem();
                                            p.grid.feed_low_m = p.grid.feed_high_m = 12;
                                            p.grid.term_low_m = p.grid.term_high_m = 12;
                                            return p;
                                          }()};
  return problems[which];
}

const PlateauOutcome& Plateau(int which = 0) {
  static const PlateauOutcome plateaus[2] = {SearchPlateau(Problem(0), 0.5L, [](uint64_t) { return true; }),
                                             SearchPlateau(Problem(1), 0.5L, [](uint64_t) { return true; })};
  return plateaus[which];
}

std::vector<MatchCase> Choose(int which);

// The 40 designs the match search solves, as it chooses them.
const std::vector<MatchCase>& Cases(int which = 0) {
  static const std::vector<MatchCase> cases[2] = {Choose(0), Choose(1)};
  return cases[which];
}

class Folder {
 public:
  Folder() {
    char name[] = "/tmp/sv_match_bench_XXXXXX";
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

std::vector<MatchCase> Choose(int which) {
  const DesignGrid& g = Problem(which).grid;
  const DesignSpans spans{static_cast<double>(g.apex_high_deg - g.apex_low_deg),
                          static_cast<double>(g.longest_leg_m - g.leg_step_m),
                          static_cast<double>(g.feed_high_m - g.feed_low_m),
                          static_cast<double>(g.term_high_m - g.term_low_m)};
  std::vector<Design> designs;
  for (const RankedDesign& d : Plateau(which).designs) designs.push_back(d.design);
  std::vector<MatchCase> chosen;
  for (size_t k : ChoosePlateauDesigns(designs, spans, 40)) chosen.push_back(MatchCase{designs[k], 600});
  return chosen;
}

// range(0): the problem.
void BM_PlateauWithinHalfADb(benchmark::State& state) {
  size_t designs = 0;
  const BandProblem& problem = Problem(static_cast<int>(state.range(0)));
  for (auto _ : state) designs = SearchPlateau(problem, 0.5L, [](uint64_t) { return true; }).designs.size();
  state.counters["plateau_designs"] = static_cast<double>(designs);
}
BENCHMARK(BM_PlateauWithinHalfADb)->Arg(0)->Arg(1)->ArgName("fixed_heights")->Unit(benchmark::kMillisecond)->UseRealTime();

// What comes between M's last answer and its progress line besides the
// plateau: the choice of the 40 and their 80 decks planned (the texts made).
void BM_ChoiceAndDecksOf40Designs(benchmark::State& state) {
  const BandProblem problem = Problem();
  Plateau();
  size_t decks = 0;
  for (auto _ : state) {
    const std::vector<MatchCase> cases = Choose(0);
    decks = PlanMatchDecks(problem, cases, LoadLayout::kLegEnd).size();
  }
  state.counters["decks"] = static_cast<double>(decks);
}
BENCHMARK(BM_ChoiceAndDecksOf40Designs)->Unit(benchmark::kMillisecond);

// range(0): solvers at once, 0 for one per core; range(1): the problem.
void BM_MatchSolvesOf40Designs(benchmark::State& state) {
  const std::optional<NecSolver> solver = Solver(state);
  if (!solver) return;
  const unsigned parallel = state.range(0) == 0 ? NecSolverSlots() : static_cast<unsigned>(state.range(0));
  const int which = static_cast<int>(state.range(1));
  const BandProblem problem = Problem(which);
  size_t solved = 0;
  for (auto _ : state) {
    Folder folder;
    const WorkingDirectory files(folder.path());
    const MatchRun run = RunMatchSolves(*solver, files, problem, Cases(which), LoadLayout::kLegEnd, parallel,
                                        [](const MatchProgress&) { return true; });
    solved = static_cast<size_t>(std::count_if(run.checks.begin(), run.checks.end(), [](const auto& c) {
      return c && c->Merit().has_value();
    }));
  }
  state.counters["designs"] = static_cast<double>(Cases(which).size());
  state.counters["solved"] = static_cast<double>(solved);
  state.counters["solvers_at_once"] = parallel;
  state.counters["plateau_designs"] = static_cast<double>(Plateau(which).designs.size());
}
BENCHMARK(BM_MatchSolvesOf40Designs)
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->ArgNames({"parallel", "fixed_heights"})
    ->Unit(benchmark::kSecond)
    ->UseRealTime()
    ->Iterations(1);

// The best design's deck of the 14 MHz band.
NecBandDeck BestDeck(int segments_per_wavelength, std::optional<double> one_frequency_mhz) {
  const Design& best = Cases().front().design;
  NecBandDeck deck;
  deck.design = NecDesignOf(Problem(), best, 14.35);
  deck.sweep = one_frequency_mhz ? NecSweep{*one_frequency_mhz, *one_frequency_mhz, 1} : BandSweep(14.0, 14.35);
  deck.segments_per_wavelength = segments_per_wavelength;
  deck.title = "benchmark deck";
  return deck;
}

// The impedances of the band, by one deck of 11 frequencies (form 0) or
// by 11 decks of one (form 1), `parallel` solvers at a time.
std::vector<std::pair<double, double>> SolveBand(const NecSolver& solver, const WorkingDirectory& files,
                                                 int segments_per_wavelength, int form, unsigned parallel) {
  const std::vector<double> frequencies = NecSweepFrequencies(BandSweep(14.0, 14.35));
  std::vector<NecBatchDeck> decks;
  std::vector<std::vector<double>> asked;
  if (form == 0) {
    files.ReplaceFile("BAND.NEC", NecBandDeckText(BestDeck(segments_per_wavelength, std::nullopt)));
    decks.push_back({"BAND.NEC", "BAND.OUT"});
    asked.push_back(frequencies);
  } else {
    for (size_t k = 0; k < frequencies.size(); ++k) {
      const std::string stem = "F" + std::to_string(k);
      files.ReplaceFile(stem + ".NEC", NecBandDeckText(BestDeck(segments_per_wavelength, frequencies[k])));
      decks.push_back({stem + ".NEC", stem + ".OUT"});
      asked.push_back({frequencies[k]});
    }
  }
  const auto answers = SolveNecDecks(solver, files, decks, parallel, [](const NecBatchProgress&) { return true; });
  std::vector<std::pair<double, double>> impedances;
  for (size_t d = 0; answers && d < answers->size(); ++d) {
    if (!(*answers)[d].report_text) continue;
    for (const NecFrequencySolve& solve : ReadNecSweepReport(*(*answers)[d].report_text, "BENCH", asked[d], 0)) {
      if (solve.ok()) impedances.push_back({solve.solve->resistance_ohm, solve.solve->reactance_ohm});
    }
  }
  return impedances;
}

// range(0): 1/segments wave; range(1): 0 one deck with FR, 1 a deck per
// frequency; range(2): solvers at once (0: one per core).
void BM_BestDesignBand(benchmark::State& state) {
  const std::optional<NecSolver> solver = Solver(state);
  if (!solver) return;
  const int segments = static_cast<int>(state.range(0));
  const int form = static_cast<int>(state.range(1));
  const unsigned parallel = state.range(2) == 0 ? NecSolverSlots() : static_cast<unsigned>(state.range(2));
  Folder folder;
  const WorkingDirectory files(folder.path());
  std::vector<std::pair<double, double>> impedances;
  for (auto _ : state) impedances = SolveBand(*solver, files, segments, form, parallel);
  // Against the 1/40-wave deck with its FR card, the suite's choice.
  const std::vector<std::pair<double, double>> reference = SolveBand(*solver, files, 40, 0, NecSolverSlots());
  double largest = 0;
  for (size_t k = 0; k < impedances.size() && k < reference.size(); ++k) {
    const double r = reference[k].first, x = reference[k].second;
    largest = std::max(largest, std::hypot(impedances[k].first - r, impedances[k].second - x) / std::hypot(r, x));
  }
  state.counters["segments"] =
      NecStructureOf(BestDeck(segments, std::nullopt).design, segments, 600).total_segments;
  state.counters["solved"] = static_cast<double>(impedances.size());
  state.counters["largest_impedance_change_percent"] = 100 * largest;
}
BENCHMARK(BM_BestDesignBand)
    ->Args({40, 0, 1})
    ->Args({40, 1, 1})
    ->Args({40, 1, 0})
    ->Args({20, 0, 1})
    ->ArgNames({"per_wavelength", "deck_per_frequency", "parallel"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

}  // namespace
}  // namespace sv

BENCHMARK_MAIN();
