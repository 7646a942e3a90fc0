/*
 * Reduces a case's check to its worst values, then compares such summaries by two aims, high NEC-2
 * merit and low SWR. SummariseMatch comes first; MatchFront and RecommendedMatch work on its
 * results and pass over the failed ones. Both answer by position in the span, so the caller must
 * keep its order.
 */
#include "bandcheck/match_summary.h"

#include <algorithm>
#include <cmath>

#include "bandcheck/plain_number.h"

namespace sv {

MatchSummary SummariseMatch(const DesignCheck& check) {
  MatchSummary summary;
  std::vector<std::complex<double>> impedances;
  std::vector<double> losses;
  size_t solved = 0;
  bool first = true;
  // The break below leaves only the inner loop; the ok() test here then ends the outer one, so the
  // first failure is the one reported.
  for (size_t b = 0; b < check.bands.size() && summary.ok(); ++b) {
    for (const FrequencyCheck& f : check.bands[b].frequencies) {
      if (!f.ok()) {
        summary.failure = "band " + std::to_string(b + 1) + ", " + PlainFrequency(f.frequency_mhz) + " MHz: " + f.failure;
        break;
      }
      impedances.push_back({f.feed_r_ohm, f.feed_x_ohm});
      // The first frequency seeds the worst values, so the minima and maxima do not depend on what
      // the fields start with.
      if (first) {
        summary.nec_merit_dbi = f.wanted_gain_dbi;
        summary.worst_swr = f.swr;
        summary.worst_front_to_back_db = f.front_to_back_db;
        first = false;
      }
      summary.nec_merit_dbi = std::min(summary.nec_merit_dbi, f.wanted_gain_dbi);
      summary.worst_swr = std::max(summary.worst_swr, f.swr);
      summary.worst_front_to_back_db = std::min(summary.worst_front_to_back_db, f.front_to_back_db);
      if (f.wires) losses.push_back(f.wires->termination.loss_percent);
      ++solved;
    }
  }
  if (summary.ok() && impedances.empty()) summary.failure = "no frequency solved";
  // Returns the reason alone, dropping worst values gathered from only part of the frequencies.
  if (!summary.ok()) return MatchSummary{summary.failure, 0, 0, {}, 0, std::nullopt};
  summary.balun = BestMatchBalun(impedances);
  // The loss is given only when every frequency had its wires read; a maximum over some of them
  // could miss the worst.
  if (losses.size() == solved) summary.termination_loss_percent = *std::max_element(losses.begin(), losses.end());
  return summary;
}

// A solve is on the front unless another is as good in both aims and clearly better in one. Equal
// solves do not displace each other, and for the same reason a solve need not be left out of its
// own comparison.
std::vector<bool> MatchFront(std::span<const MatchSummary> solves) {
  std::vector<bool> front(solves.size(), false);
  for (size_t i = 0; i < solves.size(); ++i) {
    if (!solves[i].ok()) continue;
    const MatchSummary& own = solves[i];
    front[i] = std::none_of(solves.begin(), solves.end(), [&](const MatchSummary& other) {
      if (!other.ok()) return false;
      const bool merit_as_good = other.nec_merit_dbi >= own.nec_merit_dbi - kMatchTie;
      const bool swr_as_good = other.worst_swr <= own.worst_swr + kMatchTie;
      const bool better = other.nec_merit_dbi > own.nec_merit_dbi + kMatchTie || other.worst_swr < own.worst_swr - kMatchTie;
      return merit_as_good && swr_as_good && better;
    });
  }
  return front;
}

std::optional<size_t> RecommendedMatch(std::span<const MatchSummary> solves, double within_db) {
  std::optional<double> best_merit;
  for (const MatchSummary& s : solves) {
    if (s.ok()) best_merit = best_merit ? std::max(*best_merit, s.nec_merit_dbi) : s.nec_merit_dbi;
  }
  if (!best_merit) return std::nullopt;
  std::optional<size_t> chosen;
  for (size_t i = 0; i < solves.size(); ++i) {
    const MatchSummary& s = solves[i];
    // With a best merit of 6 dBi and within_db of 1, solves down to 5 dBi, less the tie margin,
    // stay in the running.
    if (!s.ok() || s.nec_merit_dbi < *best_merit - within_db - kMatchTie) continue;
    // The SWR must be lower by more than the tie margin, so among near equals the earlier solve is
    // kept.
    if (!chosen || s.worst_swr < solves[*chosen].worst_swr - kMatchTie) chosen = i;
  }
  return chosen;
}

}  // namespace sv
