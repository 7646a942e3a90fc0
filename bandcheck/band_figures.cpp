/*
 * Reduces the judged frequencies of one band to single figures. Those drawn from the wires ask
 * EveryWireRead first, which is what allows wires-> without a further test, while the
 * front-to-back needs only that no frequency failed.
 */
#include "bandcheck/band_figures.h"

#include <algorithm>

namespace sv {
namespace {

bool EveryWireRead(const BandCheck& band) {
  return !band.frequencies.empty() && std::all_of(band.frequencies.begin(), band.frequencies.end(),
                                                  [](const FrequencyCheck& f) { return f.ok() && f.wires; });
}

}  // namespace

std::optional<size_t> HottestTerminationFrequency(const BandCheck& band) {
  if (!EveryWireRead(band)) return std::nullopt;
  size_t hottest = 0;
  for (size_t k = 1; k < band.frequencies.size(); ++k) {
    // Strictly greater, so of equally hot frequencies the first is kept.
    if (band.frequencies[k].wires->termination.HotterWPerKw() >
        band.frequencies[hottest].wires->termination.HotterWPerKw()) {
      hottest = k;
    }
  }
  return hottest;
}

std::optional<double> WorstFrontToBack(const BandCheck& band) {
  if (band.frequencies.empty() || band.FailedCount() > 0) return std::nullopt;
  double worst = band.frequencies.front().front_to_back_db;
  for (const FrequencyCheck& f : band.frequencies) worst = std::min(worst, f.front_to_back_db);
  return worst;
}

std::optional<double> WorstLegCurrentRatio(const BandCheck& band) {
  if (!EveryWireRead(band)) return std::nullopt;
  // Zero can be the start because EveryWireRead has already turned away a band without
  // frequencies.
  double worst = 0;
  for (const FrequencyCheck& f : band.frequencies) worst = std::max(worst, f.wires->leg_current_ratio);
  return worst;
}

}  // namespace sv
