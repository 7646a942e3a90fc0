#pragma once
// What NEC-2 says of one design with one termination resistance, solved
// across every band, for choosing the design to build: its merit, its worst
// standing-wave ratio on the feed line and on 50 ohms through the best
// balun, its worst front-to-back ratio and the largest share of the input
// power its terminations burn. Then, over many such solves, the front (the
// solves no other beats on both merit and worst SWR) and the recommended
// one (the lowest worst SWR within a margin of the best merit).
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "bandcheck/balun_match.h"
#include "bandcheck/band_check.h"

namespace sv {

struct MatchSummary {
  // Why NEC-2 gave no numbers ("band 2, 7.15 MHz: feed R -1.0 ohms"), or ""
  // when every frequency of every band solved; the numbers below are set
  // only then.
  std::string failure;
  double nec_merit_dbi = 0;  // the lowest wanted-angle gain over the bands
  double worst_swr = 0;      // the highest on the feed line
  BalunMatch balun;          // the highest on 50 ohms, through the best ratio
  double worst_front_to_back_db = 0;    // the lowest
  // The highest share of the input power both terminations take (from
  // NEC-2's currents in the loads, checked against its power budget:
  // FrequencyCheck::wires); nothing when a frequency's wires were not read.
  std::optional<double> termination_loss_percent;
  bool ok() const { return failure.empty(); }
};

MatchSummary SummariseMatch(const DesignCheck& check);

// Merits and SWRs this close count as equal.
inline constexpr double kMatchTie = 1e-9;

// For each solve, whether it is on the front: solved, and beaten by no
// other solved one (at least as high a merit and as low a worst SWR, and
// better in one of them).
std::vector<bool> MatchFront(std::span<const MatchSummary> solves);

// The solved one of lowest worst SWR among those whose merit is within
// `within_db` of the best solved merit (of equal ones, the first); nothing
// when none solved.
std::optional<size_t> RecommendedMatch(std::span<const MatchSummary> solves, double within_db);

}  // namespace sv
