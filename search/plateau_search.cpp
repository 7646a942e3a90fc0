/*
 * Finds the designs within a margin of the best exact merit. SearchPlateauWith runs the fast
 * search first and passes its result on, unless that search reports that its error was too large;
 * then PlateauExactly evaluates the whole grid with the exact model. There, worker threads draw
 * items from an atomic counter and merge their private lists under a mutex, while the calling
 * thread reports progress and can stop them.
 */
#include "search/plateau_search.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>

#include "console/fatal_error.h"
#include "search/grid.h"
#include "search/search_options.h"

namespace sv {

namespace {

// The plain loop: every design by the exact model on the threads, each
// thread keeping those within the margin of the best it has seen.
PlateauOutcome PlateauExactly(const BandProblem& problem, long double within_db, const SearchWatch& watch,
                              unsigned thread_count) {
  const DesignGrid& g = problem.grid;
  const std::vector<long double> apexes = AxisValues(g.apex_low_deg, g.apex_high_deg, g.apex_step_deg);
  const std::vector<long double> legs = LegValues(g.leg_step_m, g.longest_leg_m);
  const std::vector<long double> feeds = AxisValues(g.feed_low_m, g.feed_high_m, g.height_step_m);
  const std::vector<long double> terms = AxisValues(g.term_low_m, g.term_high_m, g.height_step_m);
  const std::vector<long double> frequencies = EvaluationFrequencies(problem.bands);
  const ModelConstants constants = ComputeModelConstants();
  if (thread_count == 0) thread_count = std::max(1u, std::thread::hardware_concurrency());
  // An item is one apex and leg pair; the thread that draws it evaluates its feed and termination
  // heights.
  const uint64_t items = apexes.size() * legs.size();
  std::atomic<uint64_t> next{0}, done{0};
  std::atomic<bool> stop{false};
  std::mutex mutex;
  std::vector<RankedDesign> kept;
  long double best = -1e30L;
  std::vector<std::thread> threads;
  for (unsigned t = 0; t < thread_count; ++t) {
    threads.emplace_back([&] {
      std::vector<RankedDesign> mine;
      long double my_best = -1e30L;
      for (uint64_t item; !stop && (item = next.fetch_add(1)) < items;) {
        for (long double feed : feeds) {
          for (long double term : terms) {
            // With 4 legs, item 6 is apex 1 and leg 2.
            const Design design{apexes[item / legs.size()], legs[item % legs.size()], feed, term};
            ExactMerit merit = EvaluateDesignExactly(problem, design, frequencies, constants);
            // The thread's own best can only rise and never exceeds the overall best, so a design
            // dropped here would also fail the final cut. The rule check comes first, so that the
            // merit of a left-out design is not compared.
            if (merit.left_out || merit.merit_dbi < my_best - within_db - kMeritTieDb) continue;
            my_best = std::max(my_best, merit.merit_dbi);
            mine.push_back({0, design, merit.footprint, merit.merit_dbi, std::move(merit.wanted_gain_dbi)});
          }
        }
        // Counted after the item's work, left-out designs included, so the watching loop sees the
        // full total only once the last item is finished.
        done.fetch_add(feeds.size() * terms.size());
      }
      std::lock_guard<std::mutex> lock(mutex);
      best = std::max(best, my_best);
      for (RankedDesign& d : mine) kept.push_back(std::move(d));
    });
  }
  // The caller's thread watches.
  while (done.load() < items * feeds.size() * terms.size() && !stop) {
    // The watch runs on the calling thread alone. After a stop, each worker still finishes the
    // item it holds, so the join below may wait for that.
    if (!watch(done.load())) stop = true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  for (std::thread& thread : threads) thread.join();
  PlateauOutcome outcome;
  outcome.stopped = stop;
  if (outcome.stopped) return outcome;
  outcome.reevaluated = done.load();
  // Needed because a thread may have kept designs before a better one turned up, there or on
  // another thread. With a best of 6 dB and a margin of 1 dB, those below 5 dB go, less the tie
  // allowance. Since the threads are joined, no lock is needed.
  std::erase_if(kept, [&](const RankedDesign& d) { return d.merit_dbi < best - within_db - kMeritTieDb; });
  const size_t count = kept.size();
  outcome.designs = RankDesigns(std::move(kept), count);
  outcome.exact_fallback = true;
  return outcome;
}

}  // namespace

PlateauOutcome SearchPlateauWith(const BandProblem& problem, long double within_db, const SearchWatch& watch,
                                 unsigned thread_count, const SearchOptions& options) {
  // The negated form also refuses a margin that is not a number.
  if (!(within_db >= 0 && within_db <= kMaxPlateauDb)) Fail(kIllegalFunctionCall, "a plateau margin out of range");
  const SearchOutcome fast = SearchDesignsWithinWith(problem, within_db, watch, thread_count, options);
  if (fast.exact_fallback) {
    // The plain loop counts from 0 again, so the watch sees its progress restart. The fast error
    // is carried over because it is what led here.
    PlateauOutcome plain = PlateauExactly(problem, within_db, watch, thread_count);
    plain.largest_fast_error_db = fast.largest_fast_error_db;
    return plain;
  }
  PlateauOutcome outcome;
  outcome.stopped = fast.stopped;
  outcome.designs = fast.best;
  outcome.reevaluated = fast.reevaluated;
  outcome.largest_fast_error_db = fast.largest_fast_error_db;
  return outcome;
}

PlateauOutcome SearchPlateau(const BandProblem& problem, long double within_db, const SearchWatch& watch,
                             unsigned thread_count) {
  return SearchPlateauWith(problem, within_db, watch, thread_count, SearchOptions{});
}

}  // namespace sv
