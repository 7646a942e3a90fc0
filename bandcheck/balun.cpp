#include "bandcheck/balun.h"

#include <algorithm>

#include "bandcheck/feed_match.h"

namespace sv {

double BalunChoice::WorstSwr() const {
  return worst_swr.empty() ? 0 : *std::max_element(worst_swr.begin(), worst_swr.end());
}

std::optional<BalunChoice> BestBalun(const DesignCheck& design) {
  if (design.bands.empty()) return std::nullopt;
  for (const BandCheck& band : design.bands) {
    if (band.frequencies.empty() || band.FailedCount() > 0) return std::nullopt;
  }
  std::optional<BalunChoice> best;
  for (double ratio : kBalunRatios) {
    BalunChoice choice;
    choice.ratio = ratio;
    for (const BandCheck& band : design.bands) {
      double worst = 1;
      for (const FrequencyCheck& f : band.frequencies) {
        worst = std::max(worst, StandingWaveRatio(std::complex<double>(f.feed_r_ohm, f.feed_x_ohm) / ratio, kCoaxOhm));
      }
      choice.worst_swr.push_back(worst);
    }
    if (!best || choice.WorstSwr() < best->WorstSwr()) best = std::move(choice);
  }
  return best;
}

}  // namespace sv
