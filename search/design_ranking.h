#pragma once
// Which designs of a search are kept and how they are ranked. On the fast
// path every thread keeps its candidates in a CandidateKeeper; the
// candidates of all threads are then narrowed to those the exact model
// re-evaluates (FinalCandidates), and RankDesigns orders the designs by
// their exact merits.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "bandproblem/band_problem.h"
#include "bandproblem/wanted_gain.h"
#include "search/exact_model.h"

namespace sv {

inline constexpr size_t kRankedCount = 10;
// Merits within kMeritTieDb (bandproblem/wanted_gain.h) count as equal; the
// tie goes to the shorter leg, then the smaller apex, the lower feed point,
// the lower termination.
// How far below the tenth best fast merit a design is still re-evaluated.
inline constexpr double kCandidateMarginDb = 0.01;

// One design with its exact merit and W at each evaluation frequency.
struct RankedDesign {
  int rank = 0;  // 1 = best
  Design design;
  Footprint footprint;
  long double merit_dbi = 0;
  std::vector<long double> wanted_gain_dbi;  // per EvaluationFrequencies
};

// A design of the grid by its axis indices, with its fast merit.
struct Candidate {
  double fast_merit_db;
  uint64_t apex, leg;
  uint32_t feed, term;
};

// Which candidates are kept: every design whose fast merit is within
// `margin_db` of the `ranked_count`-th best. The ten best take the
// candidate margin below the tenth; the plateau within a margin W of the
// best takes W and the candidate margin below the best.
struct CandidateRule {
  size_t ranked_count = kRankedCount;
  double margin_db = kCandidateMarginDb;
};

// The candidates one thread keeps: every design whose fast merit is within
// the rule's margin of the rule's best this thread has seen (a superset of
// those within the margin of that best of all). What falls out of the
// margin is dropped now and then, so that the list stays short.
class CandidateKeeper {
 public:
  explicit CandidateKeeper(CandidateRule rule = {}) : rule_(rule) {}
  void Offer(const Candidate& candidate) {
    if (best_.size() == rule_.ranked_count && candidate.fast_merit_db < best_.front() - rule_.margin_db) return;
    kept_.push_back(candidate);
    KeepAmongBest(candidate.fast_merit_db);
    if (kept_.size() >= 2 * kept_after_prune_ + 1024) Prune();
  }
  // The candidates kept, in the order offered.
  const std::vector<Candidate>& kept() const { return kept_; }

 private:
  void KeepAmongBest(double fast_merit_db);
  void Prune();
  CandidateRule rule_;
  std::vector<double> best_;  // min-heap of the best fast merits
  std::vector<Candidate> kept_;
  size_t kept_after_prune_ = 0;
};

// Of `candidates` (those of every keeper): the ones whose fast merit is
// within the rule's margin of the rule's best fast merit of them all, in
// the order given.
std::vector<Candidate> FinalCandidates(std::vector<Candidate> candidates, CandidateRule rule = {});

// The ranking: merit highest first, ties within kMeritTieDb by the rule
// above; the first `count`, numbered from 1.
std::vector<RankedDesign> RankDesigns(std::vector<RankedDesign> designs, size_t count);

}  // namespace sv
