/*
 * Compares the mean linear gain in front with that over the same take-off angles behind, in dB.
 */
#include "bandcheck/front_to_back.h"

#include <cmath>

#include "bandcheck/band_check.h"
#include "console/fatal_error.h"

namespace sv {

double FrontToBackDb(std::span<const double> gain_by_eta, int lowest_deg, int highest_deg) {
  if (gain_by_eta.size() != 181 || lowest_deg < 0 || highest_deg < lowest_deg || highest_deg > 90) {
    Fail(kIllegalFunctionCall, "front-to-back of angles outside the cut");
  }
  double back = 0;
  for (int takeoff = lowest_deg; takeoff <= highest_deg; ++takeoff) {
    // Eta runs on over the zenith, so a take-off angle of 20 degrees behind is Eta 160.
    back += std::pow(10.0, gain_by_eta[static_cast<size_t>(180 - takeoff)] / 10);
  }
  // Both ends count: 10..30 is 21 angles.
  const double back_dbi = 10 * std::log10(back / (highest_deg - lowest_deg + 1));
  return WantedGainDbi(gain_by_eta, lowest_deg, highest_deg) - back_dbi;
}

}  // namespace sv
