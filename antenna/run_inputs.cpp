/*
 * Computes the numbers that stay fixed throughout a run. ComputeModelConstants supplies the angle
 * factors for DeriveWaveValues, and DeriveGroundValues has to follow, because its closing
 * InputResistance call reads the wavelength, wire radius and half apex angle left in the shared
 * RunValues.
 */
#include "antenna/run_inputs.h"

#include <cmath>

#include "antenna/complex_math.h"
#include "antenna/input_resistance.h"

namespace sv {

ModelConstants ComputeModelConstants() {
  ModelConstants constants;
  constants.quarter_pi = atanl(1.0L);
  constants.half_pi = 2 * constants.quarter_pi;
  constants.pi = 4 * constants.quarter_pi;
  constants.degrees_to_radians = constants.quarter_pi / 45;
  return constants;
}

void DeriveWaveValues(const RunInputs& inputs, const ModelConstants& constants, RunValues& values) {
  // Single-precision constants: they enter with their float values.
  constexpr long double kMetresTimesMhz = 299.8f;
  constexpr long double kMetresPerCentimetre = 0.01f;
  // The frequency must not be zero; 14.99 MHz gives about 20 m, and from that a wave number of
  // about 0.314 rad/m.
  values.wavelength_m = kMetresTimesMhz / inputs.frequency_mhz;
  values.wave_number = (2 * constants.pi) / values.wavelength_m;
  values.half_apex_rad = (constants.degrees_to_radians * inputs.apex_deg) / 2;
  values.wire_radius_m = (kMetresPerCentimetre * inputs.wire_diameter_cm) / 2;
}

bool LegPhaseComputable(const RunValues& values, long double length_m) {
  // A NaN phase compares false and is therefore refused.
  return values.wave_number * length_m <= kMaxLegPhaseRad;
}

void DeriveGroundValues(const RunInputs& inputs, RunValues& values) {
  // eps_c = eps_r - j 18000 sigma / f (f in MHz).
  const long double eps_im = ((-18000) * inputs.ground_sigma) / inputs.frequency_mhz;
  // With eps_r = 13, sigma = 0.005 and 18 MHz, eps_c is 13 - 5j, whose root has a positive real
  // and a negative imaginary part.
  ComplexSqrt(inputs.ground_epsilon_r, eps_im, values.index_n_re, values.index_n_im);
  const long double one = 1;
  const long double zero = 0;
  ComplexDivide(one, zero, values.index_n_re, values.index_n_im, values.inv_n_re, values.inv_n_im);
  ComplexMultiply(values.inv_n_re, values.inv_n_im, values.inv_n_re, values.inv_n_im,
                  values.inv_eps_re, values.inv_eps_im);
  values.input_resistance_ohm =
      InputResistance(values.wavelength_m, values.wire_radius_m, values.half_apex_rad);
}

}  // namespace sv
