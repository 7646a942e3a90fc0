#include "antenna/leg_geometry.h"

#include <cmath>

namespace sv {

namespace {

// The slope alpha of a leg: tan alpha = dH / sqrt(L^2 - dH^2). A vertical
// leg, or (negative radicand) one shorter than the height difference, which
// cannot be built (`buildable` set false), takes the vertical limit.
long double SlopeOf(long double leg_length_m, long double height_difference_m, const ModelConstants& constants,
                    bool& buildable) {
  const long double horizontal_squared =
      leg_length_m * leg_length_m - height_difference_m * height_difference_m;
  if (horizontal_squared > 0) return atanl(height_difference_m / sqrtl(horizontal_squared));
  if (horizontal_squared < 0) buildable = false;
  if (height_difference_m > 0) return constants.half_pi;
  if (height_difference_m < 0) return -constants.half_pi;
  return 0;
}

// The azimuth phi0 of a leg's ground projection from the axis:
// tan phi0 = s_h / sqrt(c_a^2 - s_h^2), a right angle where the radicand is
// not positive (and the geometry not buildable where it is negative).
long double LegAzimuthOf(long double cos_alpha, long double sin_half_apex, const ModelConstants& constants,
                         bool& buildable) {
  const long double projection_squared = cos_alpha * cos_alpha - sin_half_apex * sin_half_apex;
  if (projection_squared > 0) return atanl(sin_half_apex / sqrtl(projection_squared));
  if (projection_squared < 0) buildable = false;
  return constants.half_pi;
}

}  // namespace

LegGeometry ComputeLegGeometry(long double leg_length_m, const RunInputs& inputs,
                               const RunValues& values, const ModelConstants& constants) {
  LegGeometry geometry;
  geometry.buildable = true;
  const long double height_difference_m = inputs.term_height_m - inputs.feed_height_m;
  geometry.slope_rad = SlopeOf(leg_length_m, height_difference_m, constants, geometry.buildable);

  const long double slope_limit = constants.half_pi - values.half_apex_rad;
  geometry.slope_ok = !(geometry.slope_rad > slope_limit || geometry.slope_rad < -slope_limit);

  geometry.sin_alpha = sinl(geometry.slope_rad);
  geometry.cos_alpha = cosl(geometry.slope_rad);
  geometry.sin_half_apex = sinl(values.half_apex_rad);
  geometry.leg_azimuth_rad =
      LegAzimuthOf(geometry.cos_alpha, geometry.sin_half_apex, constants, geometry.buildable);
  return geometry;
}

LegAzimuthTerms ComputeLegAzimuthTerms(const LegGeometry& geometry, long double azimuth_rad) {
  const long double phi0 = geometry.leg_azimuth_rad;
  LegAzimuthTerms terms;
  terms.cos_minus = cosl(azimuth_rad - phi0);
  terms.cos_plus = cosl(phi0 + azimuth_rad);
  terms.sin_minus = sinl(azimuth_rad - phi0);
  terms.sin_plus = sinl(phi0 + azimuth_rad);
  return terms;
}

bool AllLegsBuildable(const RunInputs& inputs, const RunValues& values,
                      const ModelConstants& constants) {
  for (long double leg_length_m : inputs.element_length) {
    const LegGeometry geometry = ComputeLegGeometry(leg_length_m, inputs, values, constants);
    if (!geometry.slope_ok || !geometry.buildable) return false;
  }
  return true;
}

}  // namespace sv
