#pragma once
// Far-field power gain of the sloping V over real ground for one leg length
// and one direction. Each leg carries an unattenuated travelling wave from
// the feed point outwards, the legs fed in opposite phase; the ground acts
// through the images of the legs weighted by the reflection coefficients.
#include "antenna/leg_geometry.h"
#include "antenna/run_inputs.h"

namespace sv {

// The gain floor's power ratio: a zero or negative power gives -70 dBi.
inline constexpr long double kPowerFloor = 1e-07;

// Travelling-wave factor of one radiator, u = 1 - cosine of the angle between
// the direction and the radiator, kl = L x wave number:
// F = (1 - cos(u kl)) / u + j sin(u kl) / u, with its limit (0, kl) at u = 0.
void TravellingWaveFactor(const long double& u, const long double& kl, long double& f_re,
                          long double& f_im);

// The terms of one zenith angle that do not depend on the leg: cos theta,
// sin theta and the image phase factor EP = cos w - j sin w with
// w = 2 x wave number x feed height x cos theta. A sweep computes them once
// per direction and uses them for every leg length.
struct DirectionTerms {
  long double cos_theta = 0, sin_theta = 0;
  long double image_phase_re = 0, image_phase_im = 0;
};

DirectionTerms ComputeDirectionTerms(long double theta_rad, const RunInputs& inputs,
                                     const RunValues& values);

// Gain in dBi in the direction given by its terms, for leg length L with the
// geometry of that length and its terms for the azimuth in use. Reads
// wave_number, input_resistance_ohm and the ground values from `values`; the
// ground reflection is evaluated afresh for each call. A power that comes
// out zero or negative (a negative input resistance), or an input
// resistance of exactly 0, gives the floor.
long double PatternGain(const DirectionTerms& direction, long double leg_length_m,
                        const LegGeometry& geometry, const LegAzimuthTerms& terms,
                        const RunValues& values);

// The same at zenith angle theta, computing the direction terms itself.
long double PatternGain(long double theta_rad, long double leg_length_m,
                        const LegGeometry& geometry, const LegAzimuthTerms& terms,
                        const RunInputs& inputs, const RunValues& values);

}  // namespace sv
