// The search against the plain loop of the model over small grids (several
// bands, height ranges, a band of one frequency, one angle, exact ties, a
// ground where the wire is too thick for some apex angles), the merit
// against the model's worked example, the rules of the grid at their
// bounds, and the grid's axes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <tuple>
#include <vector>

#include "search/design_search.h"
#include "search/grid.h"
#include "search/search_options.h"

namespace sv {
namespace {

BandProblem SmallProblem() {
  BandProblem p;
  p.bands = {{7.0L, 7.3L}, {14.0L, 14.35L}};
  p.lowest_takeoff_deg = 5;
  p.highest_takeoff_deg = 20;
  p.azimuth_deg = 0;
  p.ground_epsilon_r = 13;
  p.ground_sigma = 0.005L;
  p.wire_diameter_cm = 0.2L;
  p.yard_length_m = 60;
  p.yard_width_m = 40;
  p.grid = {20, 80, 15, 10, 3, 3, 9, 3, 9, 60};
  return p;
}

struct Reference {
  std::vector<RankedDesign> best;
  SearchCounts counts;
};

// Every design of the grid by the exact model, one after another, ranked
// by counting the designs that beat each one.
Reference PlainLoop(const BandProblem& p) {
  const ModelConstants constants = ComputeModelConstants();
  const std::vector<long double> frequencies = EvaluationFrequencies(p.bands);
  Reference reference;
  std::vector<RankedDesign> all;
  const DesignGrid& g = p.grid;
  for (long double apex : AxisValues(g.apex_low_deg, g.apex_high_deg, g.apex_step_deg)) {
    for (long double leg : LegValues(g.leg_step_m, g.longest_leg_m)) {
      for (long double feed : AxisValues(g.feed_low_m, g.feed_high_m, g.height_step_m)) {
        for (long double term : AxisValues(g.term_low_m, g.term_high_m, g.height_step_m)) {
          const Design design{apex, leg, feed, term};
          ExactMerit merit = EvaluateDesignExactly(p, design, frequencies, constants);
          ++reference.counts.grid_designs;
          if (merit.left_out) {
            ++reference.counts.left_out[static_cast<size_t>(*merit.left_out)];
            continue;
          }
          ++reference.counts.evaluated;
          all.push_back({0, design, merit.footprint, merit.merit_dbi, merit.wanted_gain_dbi});
        }
      }
    }
  }
  auto key = [](const RankedDesign& r) {
    return std::tuple(r.design.leg_m, r.design.apex_deg, r.design.feed_height_m, r.design.term_height_m);
  };
  auto beats = [&](const RankedDesign& a, const RankedDesign& b) {
    if (a.merit_dbi > b.merit_dbi + kMeritTieDb) return true;
    return std::fabs(a.merit_dbi - b.merit_dbi) <= kMeritTieDb && key(a) < key(b);
  };
  reference.best.resize(std::min<size_t>(kRankedCount, all.size()));
  for (const RankedDesign& d : all) {
    size_t beaten_by = 0;
    for (const RankedDesign& other : all) beaten_by += beats(other, d);
    if (beaten_by < reference.best.size()) {
      reference.best[beaten_by] = d;
      reference.best[beaten_by].rank = static_cast<int>(beaten_by + 1);
    }
  }
  return reference;
}

void ExpectSameAsPlainLoop(const BandProblem& p, const std::string& name) {
  const Reference reference = PlainLoop(p);
  for (unsigned threads : {1u, 3u}) {
    const SearchOutcome outcome = SearchDesigns(p, [](uint64_t) { return true; }, threads);
    ASSERT_FALSE(outcome.stopped) << name;
    EXPECT_FALSE(outcome.exact_fallback) << name;
    EXPECT_EQ(outcome.counts.grid_designs, reference.counts.grid_designs) << name;
    EXPECT_EQ(outcome.counts.evaluated, reference.counts.evaluated) << name;
    EXPECT_EQ(outcome.counts.left_out, reference.counts.left_out) << name;
    ASSERT_EQ(outcome.best.size(), reference.best.size()) << name;
    for (size_t i = 0; i < reference.best.size(); ++i) {
      EXPECT_EQ(outcome.best[i].design, reference.best[i].design) << name << " rank " << i + 1;
      EXPECT_EQ(outcome.best[i].merit_dbi, reference.best[i].merit_dbi) << name << " rank " << i + 1;
      EXPECT_EQ(outcome.best[i].rank, static_cast<int>(i + 1)) << name;
      EXPECT_EQ(outcome.best[i].wanted_gain_dbi, reference.best[i].wanted_gain_dbi) << name;
    }
    // The fast path's error on the leaders, far inside the margin.
    EXPECT_LT(outcome.largest_fast_error_db, 1e-9) << name;
  }
}

TEST(DesignSearch, TopTenAsThePlainLoopOfTheModel) {
  ExpectSameAsPlainLoop(SmallProblem(), "two bands, height ranges");

  BandProblem one_frequency = SmallProblem();
  one_frequency.bands = {{14.2L, 14.2L}};
  one_frequency.lowest_takeoff_deg = one_frequency.highest_takeoff_deg = 10;
  one_frequency.azimuth_deg = 30;
  one_frequency.ground_epsilon_r = 5;
  one_frequency.ground_sigma = 0.001L;
  one_frequency.grid = {30, 150, 30, 7, 5, 2, 12, 2, 12, 49};
  ExpectSameAsPlainLoop(one_frequency, "one frequency, one angle, azimuth 30");

  // Free space: the feed height does not enter, so designs with the same
  // height difference tie exactly, and the lower heights win.
  BandProblem ties = SmallProblem();
  ties.ground_epsilon_r = 1;
  ties.ground_sigma = 0;
  ties.grid = {30, 60, 30, 20, 5, 5, 15, 5, 15, 60};
  ExpectSameAsPlainLoop(ties, "exact ties");

  // A wire so thick that the narrow apex angles have R <= 0.
  BandProblem thick = SmallProblem();
  thick.wire_diameter_cm = 50;
  thick.grid = {5, 95, 30, 10, 4, 4, 8, 4, 8, 60};
  ExpectSameAsPlainLoop(thick, "R <= 0 left out");
  const SearchOutcome outcome = SearchDesigns(thick, [](uint64_t) { return true; });
  EXPECT_GT(outcome.counts.left_out[static_cast<size_t>(LeftOut::kResistance)], 0u);

  // Six bands of several lengths and a steep yard.
  BandProblem six = SmallProblem();
  six.bands = {{3.5L, 3.8L}, {7, 7.2L}, {10.1L, 10.15L}, {14, 14.35L}, {18.068L, 18.168L}, {21, 21.45L}};
  six.yard_width_m = 25;
  ExpectSameAsPlainLoop(six, "six bands");

  // Apex angles a hundredth of a degree apart, offered rising towards the
  // best: ten of them span less than the candidates' margin.
  BandProblem flat = SmallProblem();
  flat.yard_length_m = flat.yard_width_m = 1000;
  flat.grid = {69.5L, 70, 0.01L, 40, 1, 10, 10, 10, 10, 40};
  ExpectSameAsPlainLoop(flat, "apex angles near the best");
}

// A fast path found further from the exact model than its bound hands the
// whole grid to the plain loop, whose top ten are the same.
TEST(DesignSearch, AFastErrorBeyondItsBoundFallsBackToThePlainLoop) {
  const BandProblem p = SmallProblem();
  const SearchOutcome fallback =
      SearchDesignsWith(p, [](uint64_t) { return true; }, 2, SearchOptions{.largest_fast_error_db = -1});
  EXPECT_TRUE(fallback.exact_fallback);
  const SearchOutcome fast = SearchDesigns(p, [](uint64_t) { return true; }, 2);
  EXPECT_FALSE(fast.exact_fallback);
  EXPECT_EQ(fallback.counts.left_out, fast.counts.left_out);
  EXPECT_EQ(fallback.reevaluated, fallback.counts.evaluated);  // every design by the exact model
  ASSERT_EQ(fallback.best.size(), fast.best.size());
  for (size_t i = 0; i < fast.best.size(); ++i) {
    EXPECT_EQ(fallback.best[i].design, fast.best[i].design) << i;
    EXPECT_EQ(fallback.best[i].merit_dbi, fast.best[i].merit_dbi) << i;
  }
}

TEST(DesignSearch, TiesGoToTheShorterLegThenApexThenHeights) {
  BandProblem ties = SmallProblem();
  ties.ground_epsilon_r = 1;
  ties.ground_sigma = 0;
  ties.grid = {40, 40, 1, 30, 5, 5, 15, 5, 15, 30};
  const SearchOutcome outcome = SearchDesigns(ties, [](uint64_t) { return true; });
  ASSERT_GE(outcome.best.size(), 3u);
  // Equal heights tie; the feed 5 m design first.
  EXPECT_EQ(outcome.best[0].merit_dbi, outcome.best[1].merit_dbi);
  EXPECT_LT(outcome.best[0].design.feed_height_m, outcome.best[1].design.feed_height_m);

  std::vector<RankedDesign> designs;
  auto add = [&](long double merit, long double apex, long double leg, long double feed, long double term) {
    designs.push_back({0, {apex, leg, feed, term}, {}, merit, {}});
  };
  add(5.0L, 40, 60, 10, 10);
  add(5.0L + 5e-10L, 50, 50, 10, 10);  // a tie: the shorter leg first
  add(5.0L, 30, 50, 10, 10);           // same leg: the smaller apex first
  add(5.0L, 30, 50, 5, 12);            // same apex: the lower feed first
  add(5.0L, 30, 50, 5, 11);            // same feed: the lower end first
  add(5.1L, 90, 90, 20, 20);           // clearly better
  add(4.9L, 10, 10, 1, 1);             // clearly worse
  const std::vector<RankedDesign> ranked = RankDesigns(designs, 6);
  ASSERT_EQ(ranked.size(), 6u);
  const std::vector<Design> expected{{90, 90, 20, 20}, {30, 50, 5, 11}, {30, 50, 5, 12},
                                     {30, 50, 10, 10}, {50, 50, 10, 10}, {40, 60, 10, 10}};
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(ranked[i].design, expected[i]) << i;
    EXPECT_EQ(ranked[i].rank, static_cast<int>(i + 1));
  }

  // A run of ties is chained: each within the tie of the one before, though
  // the last is further than the tie from the first, all go by the rule.
  designs.clear();
  add(5.0L, 40, 30, 10, 10);
  add(5.0L - 0.6e-9L, 40, 20, 10, 10);
  add(5.0L - 1.2e-9L, 40, 10, 10, 10);
  const std::vector<RankedDesign> chained = RankDesigns(designs, 3);
  ASSERT_EQ(chained.size(), 3u);
  EXPECT_EQ(chained[0].design.leg_m, 10);
  EXPECT_EQ(chained[1].design.leg_m, 20);
  EXPECT_EQ(chained[2].design.leg_m, 30);
}

// One frequency and one angle: W is the model's gain itself; at 28 MHz, apex
// 40 degrees, legs of 40 m at 10 m over ground 13 / 0.005 the gain at a
// take-off of 13 degrees is 14.2444 dBi (the model's worked example).
TEST(DesignSearch, MeritOfOneDesignIsTheGainAtItsOneAngle) {
  BandProblem p = SmallProblem();
  p.bands = {{28, 28}};
  p.lowest_takeoff_deg = p.highest_takeoff_deg = 13;
  p.yard_length_m = p.yard_width_m = 1000;
  p.grid = {40, 40, 1, 40, 1, 10, 10, 10, 10, 40};
  EXPECT_EQ(GridDesignCount(p.grid), 1);
  const SearchOutcome outcome = SearchDesigns(p, [](uint64_t) { return true; });
  ASSERT_EQ(outcome.best.size(), 1u);
  EXPECT_EQ(outcome.best[0].design, (Design{40, 40, 10, 10}));
  EXPECT_NEAR(static_cast<double>(outcome.best[0].merit_dbi), 14.2444, 0.00005);
  ASSERT_EQ(outcome.best[0].wanted_gain_dbi.size(), 1u);
  EXPECT_EQ(outcome.best[0].wanted_gain_dbi[0], outcome.best[0].merit_dbi);
}

TEST(DesignSearch, RulesOfTheGridAtTheirBounds) {
  BandProblem p = SmallProblem();
  const ModelConstants constants = ComputeModelConstants();
  const std::vector<long double> frequencies = EvaluationFrequencies(p.bands);
  auto left_out = [&](const Design& d) { return EvaluateDesignExactly(p, d, frequencies, constants).left_out; };
  // A leg as long as the height difference, and one just longer but too
  // steep for apex 60 (alpha may reach 60 degrees: L >= 10 / sin 60).
  EXPECT_EQ(left_out({60, 10, 5, 15}), LeftOut::kLegNotLongerThanHeightDifference);
  EXPECT_EQ(left_out({60, 9, 15, 5}), LeftOut::kLegNotLongerThanHeightDifference);
  EXPECT_EQ(left_out({60, 11.5L, 5, 15}), LeftOut::kSlope);
  EXPECT_EQ(left_out({60, 11.6L, 5, 15}), std::nullopt);
  // The yard exactly as long and as wide as the footprint holds the V; a
  // hair less does not.
  const Footprint footprint = EvaluateDesignExactly(p, {60, 40, 5, 15}, frequencies, constants).footprint;
  EXPECT_NEAR(static_cast<double>(footprint.width_m), 40, 1e-12);  // 2 L sin(apex/2)
  p.yard_length_m = footprint.length_m;
  p.yard_width_m = footprint.width_m;
  EXPECT_EQ(left_out({60, 40, 5, 15}), std::nullopt);
  p.yard_length_m = nextafterl(footprint.length_m, 0);
  EXPECT_EQ(left_out({60, 40, 5, 15}), LeftOut::kYard);
  p.yard_length_m = footprint.length_m;
  p.yard_width_m = nextafterl(footprint.width_m, 0);
  EXPECT_EQ(left_out({60, 40, 5, 15}), LeftOut::kYard);
}

// The rules a leg can be built by, apart from the yard (SV_BEST.KEY's
// shorter leg takes them alone): each flag of the geometry counts.
TEST(DesignSearch, BuildRulesTakeBothFlagsOfTheGeometry) {
  struct Case {
    Design design;
    bool slope_ok, buildable;
    std::optional<LeftOut> left_out;
  };
  const std::vector<Case> cases{
      {{60, 40, 5, 15}, true, true, std::nullopt},
      {{60, 40, 5, 15}, false, true, LeftOut::kSlope},
      {{60, 40, 5, 15}, true, false, LeftOut::kSlope},
      {{60, 10, 5, 15}, true, true, LeftOut::kLegNotLongerThanHeightDifference},
  };
  BandProblem tiny_yard = SmallProblem();
  tiny_yard.yard_length_m = tiny_yard.yard_width_m = 1;
  for (const Case& c : cases) {
    LegGeometry geometry;
    geometry.slope_ok = c.slope_ok;
    geometry.buildable = c.buildable;
    geometry.cos_alpha = 1;
    EXPECT_EQ(BuildLeftOut(c.design, geometry), c.left_out) << c.slope_ok << c.buildable;
    // The grid's rules: the same, then the yard.
    EXPECT_EQ(GeometryLeftOut(c.design, geometry, tiny_yard), c.left_out ? c.left_out : LeftOut::kYard);
  }
}

TEST(DesignGrid, AxesReachTheirBoundsAndCountAsTheyAreMade) {
  EXPECT_EQ(AxisValues(4, 20, 1).size(), 17u);
  EXPECT_EQ(AxisValues(10, 120, 1).size(), 111u);
  EXPECT_EQ(LegValues(1, 200).size(), 200u);
  // 0.1 steps do not add up to 0.3 in binary: within 1e-9 is inside, and the
  // bound's own value is taken.
  const std::vector<long double> legs = LegValues(0.1L, 0.3L);
  ASSERT_EQ(legs.size(), 3u);
  EXPECT_EQ(legs.back(), 0.3L);
  EXPECT_EQ(AxisValues(0, 0.7L, 0.1L).back(), 0.7L);
  // 9 x 0.7 falls just short of 6.3 in binary: still the bound itself.
  EXPECT_LT(9 * 0.7L, 6.3L);
  EXPECT_EQ(LegValues(0.7L, 6.3L).back(), 6.3L);
  EXPECT_EQ(AxisValues(0, 6.3L, 0.7L).back(), 6.3L);
  EXPECT_EQ(AxisValues(5, 5, 1), std::vector<long double>{5});
  EXPECT_TRUE(AxisValues(5, 4, 1).empty());
  EXPECT_EQ(AxisCount(0, 0.7L, 0.1L), 8);
  // The search takes its values by index: the same values, the bound included.
  for (const auto& [low, high, step] : {std::tuple{0.0L, 0.7L, 0.1L}, std::tuple{0.0L, 6.3L, 0.7L},
                                        std::tuple{4.0L, 20.0L, 1.0L}, std::tuple{0.1L, 0.3L, 0.1L}}) {
    const std::vector<long double> values = AxisValues(low, high, step);
    ASSERT_EQ(values.size(), AxisCount(low, high, step));
    for (size_t i = 0; i < values.size(); ++i) EXPECT_EQ(AxisValueAt(low, high, step, i), values[i]) << high << " " << i;
    const std::vector<long double> legs = LegValues(step, high);
    for (size_t i = 0; i < legs.size(); ++i) EXPECT_EQ(LegValueAt(step, high, i), legs[i]) << high << " " << i;
  }
  // The benchmark problem: over six million designs.
  DesignGrid grid{10, 120, 1, 1, 1, 4, 20, 4, 20, 200};
  EXPECT_EQ(GridDesignCount(grid), 111.0 * 200 * 17 * 17);
  EXPECT_EQ(EvaluationFrequencies({{7, 7.3L}, {10.1L, 10.1L}}),
            (std::vector<long double>{7, (7 + 7.3L) / 2, 7.3L, 10.1L}));
}

// The fast path against the exact model on every design of grids that
// reach into its corners: steep legs, apex angles from narrow to wide, an
// azimuth off the axis, angles up to 89 degrees, free space and wet ground,
// short and long legs in wavelengths. Its error must stay far below the
// half margin the candidates rely on.
TEST(FastPath, WithinItsBoundOfTheExactModelOnEveryDesign) {
  struct Case {
    const char* name;
    BandProblem problem;
  };
  std::vector<Case> cases;
  BandProblem p = SmallProblem();
  p.grid = {10, 170, 20, 7, 6, 2, 20, 2, 20, 60};
  p.yard_length_m = p.yard_width_m = 1000;
  cases.push_back({"steep and wide", p});
  p.azimuth_deg = -70;
  p.lowest_takeoff_deg = 1;
  p.highest_takeoff_deg = 89;
  cases.push_back({"azimuth -70, 1..89 deg", p});
  p.ground_epsilon_r = 1;
  p.ground_sigma = 0;
  cases.push_back({"free space", p});
  p.ground_epsilon_r = 80;
  p.ground_sigma = 5;
  p.bands = {{1.8L, 2.0L}, {50, 54}};
  p.grid.longest_leg_m = 300;
  p.grid.leg_step_m = 13;
  cases.push_back({"sea water, 160 m and 6 m", p});
  const ModelConstants constants = ComputeModelConstants();
  for (const Case& c : cases) {
    const std::vector<long double> frequencies = EvaluationFrequencies(c.problem.bands);
    const std::vector<FastMerit> merits = FastMeritsOfGrid(c.problem);
    ASSERT_GT(merits.size(), 500u) << c.name;
    double largest = 0;
    for (const FastMerit& m : merits) {
      const ExactMerit exact = EvaluateDesignExactly(c.problem, m.design, frequencies, constants);
      ASSERT_FALSE(exact.left_out) << c.name;
      largest = std::max(largest, std::fabs(static_cast<double>(exact.merit_dbi) - m.merit_db));
    }
    EXPECT_LT(largest, kLargestFastErrorDb / 1000) << c.name;
    char text[32];
    std::snprintf(text, sizeof text, "%.3g", largest);
    RecordProperty(std::string("largest_fast_error_db_") + std::to_string(&c - cases.data()), text);
  }
}

TEST(DesignSearch, AWatchThatSaysStopEndsTheSearch) {
  BandProblem p = SmallProblem();
  p.grid = {10, 120, 0.5L, 0.5L, 1, 3, 9, 3, 9, 60};
  int calls = 0;
  const SearchOutcome outcome = SearchDesigns(p, [&calls](uint64_t) { return ++calls < 2; }, 2);
  EXPECT_TRUE(outcome.stopped);
  EXPECT_TRUE(outcome.best.empty());
}

}  // namespace
}  // namespace sv
