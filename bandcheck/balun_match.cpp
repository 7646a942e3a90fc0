#include "bandcheck/balun_match.h"

#include <algorithm>

#include "bandcheck/feed_match.h"
#include "console/fatal_error.h"

namespace sv {
namespace {
// Ratios whose worst SWRs differ by less than this tie: the lower one.
constexpr double kTie = 1e-12;
}  // namespace

BalunMatch BestMatchBalun(std::span<const std::complex<double>> impedances_ohm) {
  if (impedances_ohm.empty()) Fail(kIllegalFunctionCall, "a balun chosen for no impedance at all");
  BalunMatch best;
  bool first = true;
  for (int ratio : kMatchBalunRatios) {
    double worst = 0;
    for (std::complex<double> z : impedances_ohm) {
      worst = std::max(worst, StandingWaveRatio(z, kMatchTransmitterOhm * ratio));
    }
    if (first || worst < best.worst_swr_50 - kTie) best = BalunMatch{ratio, worst};
    first = false;
  }
  return best;
}

}  // namespace sv
