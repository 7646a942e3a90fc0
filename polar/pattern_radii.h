#pragma once
// A pattern of gains by whole degree (0 .. kPolarRecordCount - 1) put into a
// polar pattern: each gain held at no less than `floor_below_db` under the
// highest (so that a null does not pull the plot's rim in to nothing), the
// smallest and largest of those, and the radii as dB above the smallest.
// Computed in the gains' own type, then stored as the pattern's doubles.
#include <algorithm>
#include <cstddef>
#include <span>

#include "polar/polar_pattern.h"

namespace sv {

template <typename Gain>
void SetPatternRadii(PolarPattern& pattern, std::span<const Gain> gains_dbi, Gain floor_below_db) {
  const Gain highest = *std::max_element(gains_dbi.begin(), gains_dbi.end());
  pattern.gain_min = 99999;
  pattern.gain_max = -99999;
  for (size_t i = 0; i < static_cast<size_t>(kPolarRecordCount); ++i) {
    const double gain = static_cast<double>(std::max(gains_dbi[i], highest - floor_below_db));
    pattern.angle_deg[i] = static_cast<double>(i);
    pattern.radius_db[i] = gain;
    pattern.gain_min = std::min(pattern.gain_min, gain);
    pattern.gain_max = std::max(pattern.gain_max, gain);
  }
  for (double& radius : pattern.radius_db) radius -= pattern.gain_min;
}

}  // namespace sv
