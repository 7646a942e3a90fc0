/*
 * Evaluates 120 x (ln(wavelength / (2 pi radius)) - 0.6 + ln(sin(half apex))); the wavelength,
 * radius and sine must be positive for a finite result.
 */
#include "antenna/input_resistance.h"

#include <cmath>

namespace sv {

long double InputResistance(long double wavelength_m, long double wire_radius_m,
                            long double half_apex_rad) {
  const long double pi = 4 * atanl(1.0L);
  constexpr long double kOffset = 0.6f;  // single-precision value 0.6000000238...
  return (((logl(wavelength_m / ((pi * 2) * wire_radius_m)) - kOffset) +
           logl(sinl(half_apex_rad))) *
          120);
}

}  // namespace sv
