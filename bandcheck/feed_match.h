#pragma once
// The feed point against the feed line: the reflection coefficient
// Gamma = (Z - Z0) / (Z + Z0) of an impedance Z on a line of real
// impedance Z0, and the standing-wave ratio (1 + |Gamma|) / (1 - |Gamma|).
#include <complex>

namespace sv {

// Fatal ("illegal function call") for a line impedance that is not a
// positive finite number, and for an impedance that is not finite or whose
// resistance is not positive: a passive feed point takes power.
std::complex<double> ReflectionCoefficient(std::complex<double> impedance_ohm, double line_ohm);
double StandingWaveRatio(std::complex<double> impedance_ohm, double line_ohm);

}  // namespace sv
