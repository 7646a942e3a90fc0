#include "search/design_ranking.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <vector>

namespace sv {
namespace {

Candidate At(double fast_merit_db, uint64_t leg) { return {fast_merit_db, 0, leg, 0, 0}; }

std::vector<uint64_t> LegsOf(const std::vector<Candidate>& candidates) {
  std::vector<uint64_t> legs;
  for (const Candidate& c : candidates) legs.push_back(c.leg);
  return legs;
}

// The final candidates: within the margin of the tenth best of all, kept
// in the order given; with fewer than ten, within the margin of the last.
TEST(FinalCandidates, KeepsWhatLiesWithinTheMarginOfTheTenthBest) {
  struct Case {
    const char* name;
    std::vector<Candidate> candidates;
    std::vector<uint64_t> kept_legs;
  };
  // Ten at 5.00 .. 5.09 dB (the tenth best 5.00), around the edge of the margin.
  std::vector<Candidate> ten;
  for (uint64_t i = 0; i < 10; ++i) ten.push_back(At(5.0 + 0.01 * static_cast<double>(9 - i), i));
  std::vector<Candidate> edge = ten;
  edge.insert(edge.begin() + 3, At(5.0 - 0.0099, 100));  // just inside
  edge.push_back(At(5.0 - 0.0101, 101));                 // just outside
  edge.push_back(At(1.0, 102));
  const std::vector<Case> cases{
      {"none", {}, {}},
      {"one", {At(3, 7)}, {7}},
      {"fewer than ten: the last sets the margin", {At(2, 1), At(1.995, 2), At(1.989, 3), At(2.5, 4)}, {1, 2, 3, 4}},
      {"the edges of the margin", edge, {0, 1, 2, 100, 3, 4, 5, 6, 7, 8, 9}},
  };
  for (const Case& c : cases) EXPECT_EQ(LegsOf(FinalCandidates(c.candidates)), c.kept_legs) << c.name;
}

// A keeper that saw many candidates keeps every one within the margin of
// the tenth best it saw (whatever came later), in the order offered. On a
// rising stream it has dropped most of the others on the way; on a plateau
// most of them lie within the margin and are kept across the prunings.
TEST(CandidateKeeper, KeepsEveryCandidateWithinTheMarginOfTheTenthBest) {
  struct Stream {
    const char* name;
    std::function<double(uint64_t i, double noise)> merit_db;
    double noise_db;
    bool mostly_dropped;
  };
  const std::vector<Stream> streams{
      {"rising", [](uint64_t i, double noise) { return 1e-5 * static_cast<double>(i) + noise; }, 0.001, true},
      {"plateau", [](uint64_t, double noise) { return 3 + noise; }, 0.003, false},
  };
  for (const Stream& stream : streams) {
    std::mt19937 random(12345);
    std::normal_distribution<double> noise(0, stream.noise_db);
    std::vector<Candidate> offered;
    CandidateKeeper keeper;
    for (uint64_t i = 0; i < 20000; ++i) {
      offered.push_back(At(stream.merit_db(i, noise(random)), i));
      keeper.Offer(offered.back());
    }
    std::vector<double> merits;
    for (const Candidate& c : offered) merits.push_back(c.fast_merit_db);
    std::sort(merits.begin(), merits.end(), std::greater<>());
    const double threshold = merits[kRankedCount - 1] - kCandidateMarginDb;
    std::vector<uint64_t> within;
    for (const Candidate& c : offered) {
      if (c.fast_merit_db >= threshold) within.push_back(c.leg);
    }
    const std::vector<uint64_t> kept = LegsOf(keeper.kept());
    EXPECT_TRUE(std::is_sorted(kept.begin(), kept.end())) << stream.name;
    EXPECT_TRUE(std::includes(kept.begin(), kept.end(), within.begin(), within.end())) << stream.name;
    EXPECT_EQ(LegsOf(FinalCandidates(keeper.kept())), within) << stream.name;
    if (stream.mostly_dropped) {
      EXPECT_LT(kept.size(), offered.size() / 4) << stream.name;
    } else {
      EXPECT_GT(within.size(), offered.size() / 4) << stream.name;
    }
  }
}

}  // namespace
}  // namespace sv
