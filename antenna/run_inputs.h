#pragma once
// The operator's inputs of one model run, the constants of the model and the
// values derived from the inputs once per run.
#include <array>

namespace sv {

struct RunInputs {
  long double frequency_mhz = 0;
  long double apex_deg = 0;
  long double wire_diameter_cm = 0;
  long double ground_epsilon_r = 0;
  long double ground_sigma = 0;  // S/m
  long double pattern_azimuth_deg = 0;
  long double feed_height_m = 0;
  long double term_height_m = 0;
  std::array<long double, 3> element_length{};  // L(1..3) at [0..2], metres
  long double takeoff_deg = 0;
};

struct ModelConstants {
  long double quarter_pi = 0;
  long double half_pi = 0;
  long double pi = 0;
  long double degrees_to_radians = 0;
};

// quarter pi = arctangent(1); half pi, pi and degrees-to-radians from it.
ModelConstants ComputeModelConstants();

struct RunValues {
  long double wavelength_m = 0;
  long double wave_number = 0;  // rad/m
  long double half_apex_rad = 0;
  long double wire_radius_m = 0;
  // Complex refractive index of the ground, its inverse and 1 / eps_c.
  long double index_n_re = 0, index_n_im = 0;
  long double inv_n_re = 0, inv_n_im = 0;
  long double inv_eps_re = 0, inv_eps_im = 0;
  long double input_resistance_ohm = 0;
};

// Wavelength, wave number, half apex angle and wire radius of the run.
void DeriveWaveValues(const RunInputs& inputs, const ModelConstants& constants, RunValues& values);

// The largest phase k L of a leg the model computes. Beyond it the phase of
// an extended-precision length is known to fewer and fewer digits (at 1e12
// rad still to about 1e-7 rad; at the largest long double to none), and the
// pattern would be noise.
inline constexpr long double kMaxLegPhaseRad = 1e12L;

// Whether a leg of `length_m` has a phase k L within kMaxLegPhaseRad, with the
// wave number of DeriveWaveValues in `values`.
bool LegPhaseComputable(const RunValues& values, long double length_m);

// Ground index, its inverse, 1 / eps_c, then the input resistance. Needs the
// wave values of DeriveWaveValues already in `values`.
void DeriveGroundValues(const RunInputs& inputs, RunValues& values);

}  // namespace sv
