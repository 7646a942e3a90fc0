/*
 * Averages gains as powers, not decibels: 0 and 10 dBi give about 7.4 dBi, not 5. The gains must
 * not be empty, or 0/0 gives NaN.
 */
#include "bandproblem/wanted_gain.h"

#include <cmath>

namespace sv {
namespace {

template <typename Real>
Real MeanDbi(std::span<const Real> gains_dbi) {
  Real power_sum = 0;
  for (Real gain_dbi : gains_dbi) power_sum += std::pow(Real(10), gain_dbi / 10);
  return 10 * std::log10(power_sum / static_cast<Real>(gains_dbi.size()));
}

}  // namespace

long double WantedAngleMeanDbi(std::span<const long double> gains_dbi) { return MeanDbi(gains_dbi); }
double WantedAngleMeanDbi(std::span<const double> gains_dbi) { return MeanDbi(gains_dbi); }

}  // namespace sv
