/*
 * Pools the feed impedances of all bands, lets BestMatchBalun pick one ratio for the whole pool,
 * then works out the worst SWR of each band for that ratio.
 */
#include "bandcheck/balun.h"

#include <algorithm>
#include <complex>

#include "bandcheck/balun_match.h"
#include "bandcheck/feed_match.h"

namespace sv {

double BalunChoice::WorstSwr() const {
  return worst_swr.empty() ? 0 : *std::max_element(worst_swr.begin(), worst_swr.end());
}

std::optional<BalunChoice> BestBalun(const DesignCheck& design) {
  if (design.bands.empty()) return std::nullopt;
  std::vector<std::complex<double>> impedances_ohm;
  for (const BandCheck& band : design.bands) {
    // One empty band or failed frequency gives up the whole choice, so the impedances gathered
    // here come from good solves.
    if (band.frequencies.empty() || band.FailedCount() > 0) return std::nullopt;
    for (const FrequencyCheck& f : band.frequencies) impedances_ohm.emplace_back(f.feed_r_ohm, f.feed_x_ohm);
  }
  const BalunMatch match = BestMatchBalun(impedances_ohm);
  BalunChoice choice;
  choice.ratio = match.ratio;
  // Through a 4:1 balun the feed is judged against 200 ohms.
  const double line_ohm = kMatchTransmitterOhm * match.ratio;
  for (const BandCheck& band : design.bands) {
    double worst = 1;
    for (const FrequencyCheck& f : band.frequencies) {
      worst = std::max(worst, StandingWaveRatio(std::complex<double>(f.feed_r_ohm, f.feed_x_ohm), line_ohm));
    }
    choice.worst_swr.push_back(worst);
  }
  return choice;
}

}  // namespace sv
