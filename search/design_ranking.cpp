/*
 * Cuts candidate designs down to those within a margin of the best few fast merits, then ranks
 * designs by merit_dbi. While merits arrive, a bounded heap holds the best of them, so the pruning
 * threshold can only rise. FinalCandidates makes the same kind of cut over a whole list, and
 * RankDesigns reorders near ties before numbering from 1.
 */
#include "search/design_ranking.h"

#include <algorithm>
#include <functional>

namespace sv {

void CandidateKeeper::KeepAmongBest(double fast_merit_db) {
  best_.push_back(fast_merit_db);
  // std::greater makes this a min-heap: the front is the worst of the best merits, the one to
  // evict and the one Prune reads.
  std::push_heap(best_.begin(), best_.end(), std::greater<>());
  if (best_.size() > rule_.ranked_count) {
    std::pop_heap(best_.begin(), best_.end(), std::greater<>());
    best_.pop_back();
  }
}

void CandidateKeeper::Prune() {
  // With fewer than ranked_count merits there is no threshold yet, so nothing is dropped.
  if (best_.size() == rule_.ranked_count) {
    const double threshold = best_.front() - rule_.margin_db;
    std::erase_if(kept_, [threshold](const Candidate& c) { return c.fast_merit_db < threshold; });
  }
  kept_after_prune_ = kept_.size();
}

std::vector<Candidate> FinalCandidates(std::vector<Candidate> candidates, CandidateRule rule) {
  if (candidates.empty()) return candidates;
  std::vector<double> merits;
  for (const Candidate& c : candidates) merits.push_back(c.fast_merit_db);
  // With ranked_count 3, margin_db 1 and merits 9, 8, 7, 5, the index is 2 and the threshold 7 - 1
  // = 6, so 5 goes.
  const size_t tenth = std::min(rule.ranked_count, merits.size()) - 1;
  std::nth_element(merits.begin(), merits.begin() + static_cast<std::ptrdiff_t>(tenth), merits.end(),
                   std::greater<>());
  const double threshold = merits[tenth] - rule.margin_db;
  std::erase_if(candidates, [threshold](const Candidate& c) { return c.fast_merit_db < threshold; });
  return candidates;
}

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
    // Ties chain: a run's ends may differ by more than kMeritTieDb.
    size_t end = start + 1;
    while (end < designs.size() && designs[end - 1].merit_dbi - designs[end].merit_dbi <= kMeritTieDb) ++end;
    std::sort(designs.begin() + static_cast<std::ptrdiff_t>(start), designs.begin() + static_cast<std::ptrdiff_t>(end),
              tie_order);
    // Later runs start at or past place count, so their order cannot matter.
    if (end >= count) break;
    start = end;
  }
  if (designs.size() > count) designs.resize(count);
  for (size_t i = 0; i < designs.size(); ++i) designs[i].rank = static_cast<int>(i + 1);
  return designs;
}

}  // namespace sv
