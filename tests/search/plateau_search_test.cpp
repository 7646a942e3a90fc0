// The plateau against the plain loop: every design the exact model puts
// within the margin of the best, and no other, ranked as the search ranks,
// on margins that take one design, a few, many or all; by the fast path and
// by the plain loop it falls back on.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "search/exact_model.h"
#include "search/grid.h"
#include "search/plateau_search.h"
#include "search/search_options.h"
#include "support/fatal_of.h"

namespace sv {
namespace {

BandProblem SmallProblem() {
  BandProblem p;
  p.bands = {{7.0L, 7.3L}, {14.0L, 14.35L}};
  p.lowest_takeoff_deg = 5;
  p.highest_takeoff_deg = 20;
  p.ground_epsilon_r = 13;
  p.ground_sigma = 0.005L;
  p.wire_diameter_cm = 0.2L;
  p.yard_length_m = 60;
  p.yard_width_m = 40;
  p.grid = {20, 80, 15, 10, 3, 3, 9, 3, 9, 60};
  return p;
}

// Every buildable design by the exact model, one after another.
std::vector<RankedDesign> AllExactly(const BandProblem& problem) {
  const DesignGrid& g = problem.grid;
  const std::vector<long double> frequencies = EvaluationFrequencies(problem.bands);
  const ModelConstants constants = ComputeModelConstants();
  std::vector<RankedDesign> all;
  for (long double apex : AxisValues(g.apex_low_deg, g.apex_high_deg, g.apex_step_deg)) {
    for (long double leg : LegValues(g.leg_step_m, g.longest_leg_m)) {
      for (long double feed : AxisValues(g.feed_low_m, g.feed_high_m, g.height_step_m)) {
        for (long double term : AxisValues(g.term_low_m, g.term_high_m, g.height_step_m)) {
          const Design design{apex, leg, feed, term};
          ExactMerit merit = EvaluateDesignExactly(problem, design, frequencies, constants);
          if (!merit.left_out) all.push_back({0, design, merit.footprint, merit.merit_dbi, merit.wanted_gain_dbi});
        }
      }
    }
  }
  return RankDesigns(all, all.size());
}

TEST(SearchPlateau, EveryDesignWithinTheMarginAndNoOther) {
  const BandProblem problem = SmallProblem();
  const std::vector<RankedDesign> all = AllExactly(problem);
  ASSERT_GT(all.size(), 50u);
  for (long double within_db : {0.0L, 0.3L, 1.0L, 3.0L}) {
    SCOPED_TRACE(static_cast<double>(within_db));
    std::vector<RankedDesign> expected;
    for (const RankedDesign& d : all) {
      if (d.merit_dbi >= all.front().merit_dbi - within_db - kMeritTieDb) expected.push_back(d);
    }
    // The fast path, and the plain loop it falls back on (a largest fast
    // error below 0 takes that road): the same designs either way.
    for (double largest_fast_error_db : {kLargestFastErrorDb, -1.0}) {
      SCOPED_TRACE(largest_fast_error_db);
      SearchOptions options;
      options.largest_fast_error_db = largest_fast_error_db;
      const PlateauOutcome outcome = SearchPlateauWith(problem, within_db, [](uint64_t) { return true; }, 3, options);
      ASSERT_FALSE(outcome.stopped);
      EXPECT_EQ(outcome.exact_fallback, largest_fast_error_db < 0);
      if (!outcome.exact_fallback) {
        EXPECT_LT(outcome.reevaluated, all.size()) << "the fast path re-evaluates only candidates";
        EXPECT_LE(outcome.largest_fast_error_db, kLargestFastErrorDb);
      }
      ASSERT_EQ(outcome.designs.size(), expected.size());
      for (size_t k = 0; k < expected.size(); ++k) {
        EXPECT_EQ(outcome.designs[k].design, expected[k].design) << k;
        EXPECT_EQ(outcome.designs[k].merit_dbi, expected[k].merit_dbi) << k;
        EXPECT_EQ(outcome.designs[k].rank, static_cast<int>(k) + 1);
        EXPECT_EQ(outcome.designs[k].wanted_gain_dbi, expected[k].wanted_gain_dbi) << k;
      }
    }
  }
  EXPECT_TRUE(testing_support::FatalOf([&] { SearchPlateau(problem, -0.1L, [](uint64_t) { return true; }); }));
  EXPECT_TRUE(testing_support::FatalOf([&] { SearchPlateau(problem, 3.1L, [](uint64_t) { return true; }); }));
}

TEST(SearchPlateau, AGridThatCannotBeBuiltHasNoPlateau) {
  BandProblem problem = SmallProblem();
  problem.yard_length_m = 1;
  const PlateauOutcome outcome = SearchPlateau(problem, 0.5L, [](uint64_t) { return true; });
  EXPECT_FALSE(outcome.stopped);
  EXPECT_TRUE(outcome.designs.empty());
}

}  // namespace
}  // namespace sv
