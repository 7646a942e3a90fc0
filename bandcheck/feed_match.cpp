/*
 * Computes how well a feed impedance suits a line, refusing inputs for which the ratio has no
 * meaning.
 */
#include "bandcheck/feed_match.h"

#include <cmath>

#include "console/fatal_error.h"

namespace sv {
namespace {

void CheckFeed(std::complex<double> impedance_ohm, double line_ohm) {
  if (!(line_ohm > 0 && std::isfinite(line_ohm))) {
    Fail(kIllegalFunctionCall, "a feed line's impedance is not a positive number of ohms");
  }
  if (!(impedance_ohm.real() > 0 && std::isfinite(impedance_ohm.real()) && std::isfinite(impedance_ohm.imag()))) {
    Fail(kIllegalFunctionCall, "a feed-point resistance that is not positive has no standing-wave ratio");
  }
}

}  // namespace

std::complex<double> ReflectionCoefficient(std::complex<double> impedance_ohm, double line_ohm) {
  CheckFeed(impedance_ohm, line_ohm);
  return (impedance_ohm - line_ohm) / (impedance_ohm + line_ohm);
}

double StandingWaveRatio(std::complex<double> impedance_ohm, double line_ohm) {
  // Positive resistance keeps the magnitude below 1 and the divisor below above zero. For 300 ohms
  // on a 600 ohm line it is 1/3, giving a ratio of 2.
  const double magnitude = std::abs(ReflectionCoefficient(impedance_ohm, line_ohm));
  return (1 + magnitude) / (1 - magnitude);
}

}  // namespace sv
