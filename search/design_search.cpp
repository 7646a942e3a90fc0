#include "search/design_search.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <utility>

#include "search/fast_merit.h"
#include "search/fast_tables.h"
#include "search/search_grid.h"
#include "search/search_options.h"
#include "search/work_pool.h"

namespace sv {

uint64_t SearchCounts::left_out_total() const {
  uint64_t total = 0;
  for (uint64_t count : left_out) total += count;
  return total;
}

void SearchCounts::Add(const SearchCounts& other) {
  grid_designs += other.grid_designs;
  evaluated += other.evaluated;
  for (size_t r = 0; r < kLeftOutReasons; ++r) left_out[r] += other.left_out[r];
}

namespace {

// The fast search's work items: an item is one apex angle and a run of
// kLegsPerItem legs.
constexpr uint64_t kLegsPerItem = 8;

uint64_t LegRuns(const SearchGrid& grid) { return (grid.legs.count + kLegsPerItem - 1) / kLegsPerItem; }

uint64_t ItemCount(const SearchGrid& grid) { return grid.apexes.count * LegRuns(grid); }

uint64_t DesignsOfItem(const SearchGrid& grid, uint64_t item) {
  const uint64_t first = (item % LegRuns(grid)) * kLegsPerItem;
  return std::min(kLegsPerItem, grid.legs.count - first) * grid.feeds.size() * grid.terms.size();
}

// The geometry of a leg of the grid for a height group, with the inputs the
// exact model would have for a design of that group.
LegGeometry GroupGeometry(const SearchGrid& grid, const ApexValues& apex, long double leg_m,
                          const HeightGroup& group) {
  RunInputs inputs;
  inputs.feed_height_m = grid.feeds[group.pairs.front().first];
  inputs.term_height_m = grid.terms[group.pairs.front().second];
  return ComputeLegGeometry(leg_m, inputs, apex.values, grid.constants);
}

// The fast merit of every design of one apex angle and leg, height group by
// height group: the designs the rules leave out are counted in `counts`
// (under the first rule they break) and every other design is given to
// `offer(feed, term, fast_merit_db)`. Returns false, leaving the rest,
// when `stopping()` says so before a group.
template <typename Stopping, typename Offer>
bool FastMeritsOfLeg(const BandProblem& problem, const SearchGrid& grid, const ApexValues& apex_values,
                     uint64_t apex, uint64_t leg, long double azimuth_rad, FastKernel& kernel, SearchCounts& counts,
                     Stopping&& stopping, Offer&& offer) {
  const long double leg_m = grid.legs[leg];
  for (const HeightGroup& group : grid.groups) {
    if (stopping()) return false;
    const uint64_t designs = group.pairs.size();
    counts.grid_designs += designs;
    const LegGeometry geometry = GroupGeometry(grid, apex_values, leg_m, group);
    const auto [m0, n0] = group.pairs.front();
    std::optional<LeftOut> left_out = GeometryLeftOut(grid.DesignAt(apex, leg, m0, n0), geometry, problem);
    if (!left_out && !apex_values.resistance_positive) left_out = LeftOut::kResistance;
    if (left_out) {
      counts.left_out[static_cast<size_t>(*left_out)] += designs;
      continue;
    }
    counts.evaluated += designs;
    kernel.PrepareGeometry(FastGeometryOf(geometry, leg_m, azimuth_rad));
    for (const auto& [m, n] : group.pairs) {
      offer(m, n, 10 * std::log10(kernel.LowestMeanPower(m, apex_values.power_factor.data())));
    }
  }
  return true;
}

RankedDesign RankedFrom(const Design& design, ExactMerit&& merit) {
  return {0, design, merit.footprint, merit.merit_dbi, std::move(merit.wanted_gain_dbi)};
}

}  // namespace

SearchOutcome SearchDesignsExactlyWith(const BandProblem& problem, const SearchWatch& watch, unsigned thread_count,
                                       const SearchOptions& options) {
  const size_t stride = options.leg_stride;
  const SearchGrid grid = MakeSearchGrid(problem);
  thread_count = WorkerThreadCount(thread_count);
  struct ThreadResult {
    SearchCounts counts;
    std::vector<RankedDesign> designs;
  };
  std::vector<ThreadResult> results(thread_count);
  const uint64_t legs = (grid.legs.count + stride - 1) / stride;
  SearchOutcome outcome;
  outcome.stopped = !RunWorkItems(grid.apexes.count * legs, thread_count, watch,
                                  [&](uint64_t item, const WorkerContext& context) -> uint64_t {
    ThreadResult& result = results[context.thread];
    const uint64_t apex = item / legs;
    const uint64_t leg = (item % legs) * stride;
    for (size_t m = 0; m < grid.feeds.size(); ++m) {
      if (context.stopping()) return 0;
      for (size_t n = 0; n < grid.terms.size(); ++n) {
        const Design design = grid.DesignAt(apex, leg, m, n);
        ExactMerit merit = EvaluateDesignExactly(problem, design, grid.frequencies, grid.constants);
        ++result.counts.grid_designs;
        if (merit.left_out) {
          ++result.counts.left_out[static_cast<size_t>(*merit.left_out)];
          continue;
        }
        ++result.counts.evaluated;
        result.designs.push_back(RankedFrom(design, std::move(merit)));
      }
    }
    // Only the best of each thread are needed for the ranking; the tie rule
    // may reach past the tenth, so a margin of them is kept.
    if (result.designs.size() > 4096) result.designs = RankDesigns(std::move(result.designs), 1024);
    return grid.feeds.size() * grid.terms.size();
  });
  if (outcome.stopped) return outcome;
  std::vector<RankedDesign> all;
  for (ThreadResult& result : results) {
    outcome.counts.Add(result.counts);
    for (RankedDesign& design : result.designs) all.push_back(std::move(design));
  }
  outcome.best = RankDesigns(std::move(all), kRankedCount);
  outcome.reevaluated = outcome.counts.evaluated;
  return outcome;
}

SearchOutcome SearchDesignsExactly(const BandProblem& problem, const SearchWatch& watch, unsigned thread_count) {
  return SearchDesignsExactlyWith(problem, watch, thread_count, SearchOptions{});
}

std::vector<FastMerit> FastMeritsOfGrid(const BandProblem& problem) {
  const SearchGrid grid = MakeSearchGrid(problem);
  const FastTables tables = MakeFastTables(problem, grid.frequencies, grid.feeds, grid.constants);
  const long double azimuth_rad = grid.constants.degrees_to_radians * problem.azimuth_deg;
  FastKernel kernel(tables);
  SearchCounts counts;
  std::vector<FastMerit> merits;
  for (uint64_t apex = 0; apex < grid.apexes.count; ++apex) {
    const ApexValues apex_values = MakeApexValues(problem, grid, grid.apexes[apex]);
    if (!apex_values.resistance_positive) continue;
    for (uint64_t leg = 0; leg < grid.legs.count; ++leg) {
      FastMeritsOfLeg(problem, grid, apex_values, apex, leg, azimuth_rad, kernel, counts, [] { return false; },
                      [&](size_t m, size_t n, double merit_db) {
                        merits.push_back({grid.DesignAt(apex, leg, m, n), merit_db});
                      });
    }
  }
  return merits;
}

namespace {

// The fast search keeping the candidates `rule` names; with `plateau_db`
// every design whose exact merit is within it of the best exact merit is
// the outcome's `best`, else the ten best. When the fast path is not close
// enough, the ten best come from the plain loop, the plateau from nobody:
// the outcome says exact_fallback with no designs, for the caller's loop.
SearchOutcome SearchKeeping(const BandProblem& problem, const SearchWatch& watch, unsigned thread_count,
                            const SearchOptions& options, std::optional<long double> plateau_db) {
  const CandidateRule rule = plateau_db ? CandidateRule{1, static_cast<double>(*plateau_db) + kCandidateMarginDb}
                                        : CandidateRule{};
  const SearchGrid grid = MakeSearchGrid(problem);
  const FastTables tables = MakeFastTables(problem, grid.frequencies, grid.feeds, grid.constants);
  thread_count = WorkerThreadCount(thread_count);
  const long double azimuth_rad = grid.constants.degrees_to_radians * problem.azimuth_deg;
  struct ThreadState {
    SearchCounts counts;
    CandidateKeeper keeper;
    std::unique_ptr<FastKernel> kernel;
  };
  std::vector<ThreadState> states(thread_count);
  for (ThreadState& state : states) state.keeper = CandidateKeeper(rule);
  ApexCache apex_cache(problem, grid);
  SearchOutcome outcome;
  outcome.stopped = !RunWorkItems(ItemCount(grid), thread_count, watch,
                                  [&](uint64_t item, const WorkerContext& context) -> uint64_t {
    ThreadState& state = states[context.thread];
    if (!state.kernel) state.kernel = std::make_unique<FastKernel>(tables);
    const uint64_t apex = item / LegRuns(grid);
    const uint64_t first_leg = (item % LegRuns(grid)) * kLegsPerItem;
    const uint64_t last_leg = std::min(first_leg + kLegsPerItem, grid.legs.count);
    // Each apex angle's values once, by the first item that needs them.
    const ApexValues apex_values = apex_cache.Get(apex);
    for (uint64_t leg = first_leg; leg < last_leg; ++leg) {
      const bool went_on = FastMeritsOfLeg(
          problem, grid, apex_values, apex, leg, azimuth_rad, *state.kernel, state.counts,
          [&] { return context.stopping(); },
          [&](size_t m, size_t n, double merit_db) {
            state.keeper.Offer({merit_db, apex, leg, static_cast<uint32_t>(m), static_cast<uint32_t>(n)});
          });
      if (!went_on) return 0;
    }
    return DesignsOfItem(grid, item);
  });
  if (outcome.stopped) return outcome;

  std::vector<Candidate> candidates;
  for (ThreadState& state : states) {
    outcome.counts.Add(state.counts);
    for (const Candidate& c : state.keeper.kept()) candidates.push_back(c);
  }
  if (candidates.empty()) return outcome;
  // The rule's best fast merit of all, and every design within the margin.
  candidates = FinalCandidates(std::move(candidates), rule);

  // The exact model on each candidate, on the threads.
  std::vector<RankedDesign> exact(candidates.size());
  std::vector<double> errors(candidates.size());
  RunWorkItems(candidates.size(), thread_count, [](uint64_t) { return true; },
               [&](uint64_t i, const WorkerContext&) -> uint64_t {
    const Candidate& c = candidates[i];
    const Design design = grid.DesignAt(c.apex, c.leg, c.feed, c.term);
    ExactMerit merit = EvaluateDesignExactly(problem, design, grid.frequencies, grid.constants);
    errors[i] = std::fabs(static_cast<double>(merit.merit_dbi) - c.fast_merit_db);
    exact[i] = RankedFrom(design, std::move(merit));
    return 1;
  });
  outcome.reevaluated = candidates.size();
  for (double error : errors) outcome.largest_fast_error_db = std::max(outcome.largest_fast_error_db, error);
  if (!(outcome.largest_fast_error_db <= options.largest_fast_error_db)) {
    // The fast path is not as close as the margin needs here: the plain loop.
    if (plateau_db) {
      outcome.exact_fallback = true;
      return outcome;
    }
    SearchOutcome plain = SearchDesignsExactly(problem, watch, thread_count);
    plain.exact_fallback = true;
    plain.largest_fast_error_db = outcome.largest_fast_error_db;
    return plain;
  }
  if (plateau_db) {
    // Within the margin of the best exact merit: a design within it has a
    // fast merit within the margin and twice the largest fast error of the
    // best fast merit, and the candidate margin covers that.
    long double best = exact.front().merit_dbi;
    for (const RankedDesign& d : exact) best = std::max(best, d.merit_dbi);
    std::erase_if(exact, [&](const RankedDesign& d) { return d.merit_dbi < best - *plateau_db - kMeritTieDb; });
    const size_t count = exact.size();
    outcome.best = RankDesigns(std::move(exact), count);
    return outcome;
  }
  outcome.best = RankDesigns(std::move(exact), kRankedCount);
  return outcome;
}

}  // namespace

SearchOutcome SearchDesignsWith(const BandProblem& problem, const SearchWatch& watch, unsigned thread_count,
                                const SearchOptions& options) {
  return SearchKeeping(problem, watch, thread_count, options, std::nullopt);
}

SearchOutcome SearchDesignsWithinWith(const BandProblem& problem, long double within_db, const SearchWatch& watch,
                                      unsigned thread_count, const SearchOptions& options) {
  return SearchKeeping(problem, watch, thread_count, options, within_db);
}

SearchOutcome SearchDesigns(const BandProblem& problem, const SearchWatch& watch, unsigned thread_count) {
  return SearchDesignsWith(problem, watch, thread_count, SearchOptions{});
}

}  // namespace sv
