#include "search/design_search.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

#include "antenna/ground_reflection.h"
#include "search/fast_merit.h"
#include "search/grid.h"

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

constexpr auto kWatchInterval = std::chrono::milliseconds(50);

// Pairs of grid heights (feed index, termination index) with the same
// height difference: every design of one pair group has the same legs.
struct HeightGroup {
  long double difference_m = 0;
  std::vector<std::pair<size_t, size_t>> pairs;
};

// The values of one axis, made as they are asked for.
struct Axis {
  long double low = 0, high = 0, step = 1;
  uint64_t count = 0;
  bool legs = false;  // j step from j = 1
  long double operator[](uint64_t i) const {
    return legs ? LegValueAt(step, high, i) : AxisValueAt(low, high, step, i);
  }
};

// Legs per work item: an item is one apex angle and a run of legs.
constexpr uint64_t kLegsPerItem = 8;

// The grid's axes and what the workers share.
struct Grid {
  Axis apexes, legs;
  std::vector<long double> feeds, terms;
  std::vector<HeightGroup> groups;
  std::vector<long double> frequencies;
  ModelConstants constants;
  uint64_t leg_runs() const { return (legs.count + kLegsPerItem - 1) / kLegsPerItem; }
  uint64_t item_count() const { return apexes.count * leg_runs(); }
  uint64_t designs_of_item(uint64_t item) const {
    const uint64_t first = (item % leg_runs()) * kLegsPerItem;
    return std::min(kLegsPerItem, legs.count - first) * feeds.size() * terms.size();
  }
  Design DesignAt(uint64_t apex, uint64_t leg, size_t feed, size_t term) const {
    return {apexes[apex], legs[leg], feeds[feed], terms[term]};
  }
};

// What the designs of one apex angle share: whether R > 0 at every
// frequency, the run values (for the half apex angle of the geometry) and
// 30 / R(f) for the fast path.
struct ApexValues {
  bool resistance_positive = true;
  RunValues values;
  std::vector<double> power_factor;
};

ApexValues MakeApexValues(const BandProblem& problem, const Grid& grid, long double apex_deg) {
  ApexValues apex;
  for (long double f : grid.frequencies) {
    const FrequencyModel model = MakeFrequencyModel(problem, f, apex_deg, grid.constants);
    apex.values = model.values;
    apex.resistance_positive = apex.resistance_positive && ResistanceAllowed(model.values.input_resistance_ohm);
    apex.power_factor.push_back(static_cast<double>(30 / model.values.input_resistance_ohm));
  }
  return apex;
}

// The values of every apex angle, each made once by whichever thread asks
// first (the items of one apex run on several threads); a grid of very many
// apex angles makes them afresh for each item instead of keeping them all.
class ApexCache {
 public:
  static constexpr uint64_t kMaxKept = 1000000;
  ApexCache(const BandProblem& problem, const Grid& grid)
      : problem_(problem), grid_(grid), kept_(grid.apexes.count <= kMaxKept),
        values_(kept_ ? grid.apexes.count : 0), once_(kept_ ? grid.apexes.count : 0) {}
  ApexValues Get(uint64_t apex) {
    if (!kept_) return MakeApexValues(problem_, grid_, grid_.apexes[apex]);
    std::call_once(once_[apex], [&] { values_[apex] = MakeApexValues(problem_, grid_, grid_.apexes[apex]); });
    return values_[apex];
  }

 private:
  const BandProblem& problem_;
  const Grid& grid_;
  bool kept_;
  std::vector<ApexValues> values_;
  std::vector<std::once_flag> once_;
};

Grid MakeGrid(const BandProblem& problem) {
  Grid grid;
  const DesignGrid& g = problem.grid;
  grid.apexes = {g.apex_low_deg, g.apex_high_deg, g.apex_step_deg,
                 static_cast<uint64_t>(AxisCount(g.apex_low_deg, g.apex_high_deg, g.apex_step_deg)), false};
  grid.legs = {g.leg_step_m, g.longest_leg_m, g.leg_step_m,
               static_cast<uint64_t>(AxisCount(g.leg_step_m, g.longest_leg_m, g.leg_step_m)), true};
  grid.feeds = AxisValues(g.feed_low_m, g.feed_high_m, g.height_step_m);
  grid.terms = AxisValues(g.term_low_m, g.term_high_m, g.height_step_m);
  grid.frequencies = EvaluationFrequencies(problem.bands);
  grid.constants = ComputeModelConstants();
  std::map<long double, std::vector<std::pair<size_t, size_t>>> by_difference;
  for (size_t m = 0; m < grid.feeds.size(); ++m) {
    for (size_t n = 0; n < grid.terms.size(); ++n) by_difference[grid.terms[n] - grid.feeds[m]].push_back({m, n});
  }
  for (auto& [difference, pairs] : by_difference) grid.groups.push_back({difference, std::move(pairs)});
  return grid;
}

FastTables MakeFastTables(const BandProblem& problem, const Grid& grid) {
  FastTables tables;
  tables.frequency_count = grid.frequencies.size();
  tables.angle_count = static_cast<size_t>(problem.highest_takeoff_deg - problem.lowest_takeoff_deg + 1);
  const size_t points = tables.point_count();
  const size_t all = points * grid.feeds.size();
  tables.v_re.resize(all), tables.v_im.resize(all), tables.h_re.resize(all), tables.h_im.resize(all);
  for (size_t f = 0; f < tables.frequency_count; ++f) {
    const FrequencyModel model = MakeFrequencyModel(problem, grid.frequencies[f], 90, grid.constants);
    for (size_t e = 0; e < tables.angle_count; ++e) {
      const long double theta_rad =
          grid.constants.degrees_to_radians * (90 - (problem.lowest_takeoff_deg + static_cast<int>(e)));
      const long double ct = cosl(theta_rad), st = sinl(theta_rad);
      tables.cos_theta.push_back(static_cast<double>(ct));
      tables.sin_theta.push_back(static_cast<double>(st));
      tables.wave_number.push_back(static_cast<double>(model.values.wave_number));
      ReflectionCoefficients reflection;
      GroundReflection(ct, st, model.values, reflection);
      for (size_t m = 0; m < grid.feeds.size(); ++m) {
        // EP = cos w - j sin w, w = 2 k h cos theta.
        const long double w = ((2 * model.values.wave_number) * grid.feeds[m]) * ct;
        const long double ep_re = cosl(w), ep_im = -sinl(w);
        const size_t at = m * points + f * tables.angle_count + e;
        tables.v_re[at] = static_cast<double>(reflection.rv_re * ep_re - reflection.rv_im * ep_im);
        tables.v_im[at] = static_cast<double>(reflection.rv_re * ep_im + reflection.rv_im * ep_re);
        tables.h_re[at] = static_cast<double>(reflection.rh_re * ep_re - reflection.rh_im * ep_im);
        tables.h_im[at] = static_cast<double>(reflection.rh_re * ep_im + reflection.rh_im * ep_re);
      }
    }
  }
  return tables;
}

// What a worker is given with each item: its thread's number and whether
// the watch has asked to stop (checked inside long items too).
struct WorkerContext {
  unsigned thread = 0;
  const std::atomic<bool>* stop = nullptr;
  bool stopping() const { return stop->load(std::memory_order_relaxed); }
};

// Runs `work(item)` for every item on the threads, each call returning the
// designs it has done, while the caller's thread watches; false when the
// watch stopped it.
bool RunOnThreads(uint64_t item_count, unsigned thread_count, const SearchWatch& watch,
                  const std::function<uint64_t(uint64_t item, const WorkerContext& context)>& work) {
  std::atomic<uint64_t> next_item{0};
  std::atomic<uint64_t> designs_done{0};
  std::atomic<bool> stop{false};
  unsigned running = thread_count;
  std::mutex mutex;
  std::condition_variable finished;
  std::vector<std::thread> threads;
  for (unsigned t = 0; t < thread_count; ++t) {
    threads.emplace_back([&, t] {
      const WorkerContext context{t, &stop};
      for (;;) {
        if (context.stopping()) break;
        const uint64_t item = next_item.fetch_add(1, std::memory_order_relaxed);
        if (item >= item_count) break;
        designs_done.fetch_add(work(item, context), std::memory_order_relaxed);
      }
      std::lock_guard<std::mutex> lock(mutex);
      if (--running == 0) finished.notify_all();
    });
  }
  {
    std::unique_lock<std::mutex> lock(mutex);
    while (!finished.wait_for(lock, kWatchInterval, [&] { return running == 0; })) {
      lock.unlock();
      const bool go_on = watch(designs_done.load(std::memory_order_relaxed));
      lock.lock();
      if (!go_on) stop = true;
    }
  }
  for (std::thread& thread : threads) thread.join();
  return !stop;
}

unsigned ThreadCount(unsigned asked) {
  return asked != 0 ? asked : std::max(1u, std::thread::hardware_concurrency());
}

struct Candidate {
  double fast_merit_db;
  uint64_t apex, leg;
  uint32_t feed, term;
};

// The candidates one thread keeps: every design whose fast merit is within
// the margin of the tenth best this thread has seen.
class CandidateKeeper {
 public:
  void Offer(const Candidate& candidate) {
    if (best_.size() == kRankedCount && candidate.fast_merit_db < best_.front() - kCandidateMarginDb) return;
    kept_.push_back(candidate);
    best_.push_back(candidate.fast_merit_db);
    std::push_heap(best_.begin(), best_.end(), std::greater<>());
    if (best_.size() > kRankedCount) {
      std::pop_heap(best_.begin(), best_.end(), std::greater<>());
      best_.pop_back();
    }
    if (kept_.size() >= 2 * kept_after_prune_ + 1024) Prune();
  }
  void Prune() {
    if (best_.size() == kRankedCount) {
      const double threshold = best_.front() - kCandidateMarginDb;
      std::erase_if(kept_, [threshold](const Candidate& c) { return c.fast_merit_db < threshold; });
    }
    kept_after_prune_ = kept_.size();
  }
  std::vector<Candidate>& kept() { return kept_; }

 private:
  std::vector<double> best_;  // min-heap of the best fast merits
  std::vector<Candidate> kept_;
  size_t kept_after_prune_ = 0;
};

// The fast path's geometry: the slope's sine and cosine as the exact model
// has them, the azimuth terms in double precision.
FastGeometry FastGeometryOf(const LegGeometry& geometry, long double leg_m, long double azimuth_rad) {
  const double phi0 = static_cast<double>(geometry.leg_azimuth_rad);
  const double azimuth = static_cast<double>(azimuth_rad);
  return {static_cast<double>(geometry.sin_alpha), static_cast<double>(geometry.cos_alpha),
          std::cos(azimuth - phi0),              std::cos(phi0 + azimuth),
          std::sin(azimuth - phi0),              std::sin(phi0 + azimuth),
          static_cast<double>(leg_m)};
}

// The geometry of a leg of the grid for a height group, with the inputs the
// exact model would have for a design of that group.
LegGeometry GroupGeometry(const Grid& grid, const ApexValues& apex, long double leg_m, const HeightGroup& group) {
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
bool FastMeritsOfLeg(const BandProblem& problem, const Grid& grid, const ApexValues& apex_values, uint64_t apex,
                     uint64_t leg, long double azimuth_rad, FastKernel& kernel, SearchCounts& counts,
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

std::vector<RankedDesign> RankDesigns(std::vector<RankedDesign> designs, size_t count) {
  std::sort(designs.begin(), designs.end(),
            [](const RankedDesign& a, const RankedDesign& b) { return a.merit_dbi > b.merit_dbi; });
  auto tie_order = [](const RankedDesign& a, const RankedDesign& b) {
    const Design& x = a.design;
    const Design& y = b.design;
    if (x.leg_m != y.leg_m) return x.leg_m < y.leg_m;
    if (x.apex_deg != y.apex_deg) return x.apex_deg < y.apex_deg;
    if (x.feed_height_m != y.feed_height_m) return x.feed_height_m < y.feed_height_m;
    return x.term_height_m < y.term_height_m;
  };
  // Runs of merits each within the tie of the one before are ordered by
  // the tie rule.
  for (size_t start = 0; start < designs.size();) {
    size_t end = start + 1;
    while (end < designs.size() && designs[end - 1].merit_dbi - designs[end].merit_dbi <= kMeritTieDb) ++end;
    std::sort(designs.begin() + static_cast<std::ptrdiff_t>(start), designs.begin() + static_cast<std::ptrdiff_t>(end),
              tie_order);
    if (end >= count) break;
    start = end;
  }
  if (designs.size() > count) designs.resize(count);
  for (size_t i = 0; i < designs.size(); ++i) designs[i].rank = static_cast<int>(i + 1);
  return designs;
}

SearchOutcome SearchDesignsExactly(const BandProblem& problem, const SearchWatch& watch, unsigned thread_count,
                                   size_t stride) {
  const Grid grid = MakeGrid(problem);
  thread_count = ThreadCount(thread_count);
  struct ThreadResult {
    SearchCounts counts;
    std::vector<RankedDesign> designs;
  };
  std::vector<ThreadResult> results(thread_count);
  const uint64_t legs = (grid.legs.count + stride - 1) / stride;
  SearchOutcome outcome;
  outcome.stopped = !RunOnThreads(grid.apexes.count * legs, thread_count, watch,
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

std::vector<FastMerit> FastMeritsOfGrid(const BandProblem& problem) {
  const Grid grid = MakeGrid(problem);
  const FastTables tables = MakeFastTables(problem, grid);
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

SearchOutcome SearchDesigns(const BandProblem& problem, const SearchWatch& watch, unsigned thread_count,
                            double largest_fast_error_db) {
  const Grid grid = MakeGrid(problem);
  const FastTables tables = MakeFastTables(problem, grid);
  thread_count = ThreadCount(thread_count);
  const long double azimuth_rad = grid.constants.degrees_to_radians * problem.azimuth_deg;
  struct ThreadState {
    SearchCounts counts;
    CandidateKeeper keeper;
    std::unique_ptr<FastKernel> kernel;
  };
  std::vector<ThreadState> states(thread_count);
  ApexCache apex_cache(problem, grid);
  SearchOutcome outcome;
  outcome.stopped = !RunOnThreads(grid.item_count(), thread_count, watch,
                                  [&](uint64_t item, const WorkerContext& context) -> uint64_t {
    ThreadState& state = states[context.thread];
    if (!state.kernel) state.kernel = std::make_unique<FastKernel>(tables);
    const uint64_t apex = item / grid.leg_runs();
    const uint64_t first_leg = (item % grid.leg_runs()) * kLegsPerItem;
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
    return grid.designs_of_item(item);
  });
  if (outcome.stopped) return outcome;

  std::vector<Candidate> candidates;
  for (ThreadState& state : states) {
    outcome.counts.Add(state.counts);
    for (const Candidate& c : state.keeper.kept()) candidates.push_back(c);
  }
  if (candidates.empty()) return outcome;
  // The tenth best fast merit of all, and every design within the margin.
  std::vector<double> merits;
  for (const Candidate& c : candidates) merits.push_back(c.fast_merit_db);
  const size_t tenth = std::min(kRankedCount, merits.size()) - 1;
  std::nth_element(merits.begin(), merits.begin() + static_cast<std::ptrdiff_t>(tenth), merits.end(),
                   std::greater<>());
  const double threshold = merits[tenth] - kCandidateMarginDb;
  std::erase_if(candidates, [threshold](const Candidate& c) { return c.fast_merit_db < threshold; });

  // The exact model on each candidate, on the threads.
  std::vector<RankedDesign> exact(candidates.size());
  std::vector<double> errors(candidates.size());
  RunOnThreads(candidates.size(), thread_count, [](uint64_t) { return true; },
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
  if (!(outcome.largest_fast_error_db <= largest_fast_error_db)) {
    // The fast path is not as close as the margin needs here: the plain loop.
    SearchOutcome plain = SearchDesignsExactly(problem, watch, thread_count);
    plain.exact_fallback = true;
    plain.largest_fast_error_db = outcome.largest_fast_error_db;
    return plain;
  }
  outcome.best = RankDesigns(std::move(exact), kRankedCount);
  return outcome;
}

}  // namespace sv
