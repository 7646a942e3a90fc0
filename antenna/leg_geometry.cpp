/*
 * Turns a leg length, two heights and an apex angle into the angles the gain formulas use.
 * ComputeLegGeometry finds the slope first, because the leg azimuth depends on the cosine of the
 * slope. ComputeLegAzimuthTerms combines that leg azimuth with a viewing azimuth, and
 * AllLegsBuildable runs the same geometry for each length to accept or reject the run.
 */
#include "antenna/leg_geometry.h"

#include <cmath>

namespace sv {

LegGeometry ComputeLegGeometry(long double leg_length_m, const RunInputs& inputs,
                               const RunValues& values, const ModelConstants& constants) {
  LegGeometry geometry;
  geometry.buildable = true;

  // tan alpha = dH / sqrt(L^2 - dH^2).
  const long double height_difference_m = inputs.term_height_m - inputs.feed_height_m;
  // With L = 10 and dH = 6 this is 64, so the slope is atan(6 / 8), about 36.9 degrees.
  const long double horizontal_squared =
      leg_length_m * leg_length_m - height_difference_m * height_difference_m;
  if (horizontal_squared > 0) {
    geometry.slope_rad = atanl(height_difference_m / sqrtl(horizontal_squared));
  } else {
    // A vertical leg, or (negative radicand) one shorter than the height
    // difference, which cannot be built; both take the vertical limit.
    if (horizontal_squared < 0) geometry.buildable = false;
    // Equal heights with a zero length match neither test, so the slope keeps its initial 0.
    if (height_difference_m > 0) geometry.slope_rad = constants.half_pi;
    if (height_difference_m < 0) geometry.slope_rad = -constants.half_pi;
  }

  // An apex angle of 60 degrees allows slopes up to 60 degrees either way; a slope exactly at the
  // limit passes.
  const long double slope_limit = constants.half_pi - values.half_apex_rad;
  geometry.slope_ok = !(geometry.slope_rad > slope_limit || geometry.slope_rad < -slope_limit);

  geometry.sin_alpha = sinl(geometry.slope_rad);
  geometry.cos_alpha = cosl(geometry.slope_rad);
  geometry.sin_half_apex = sinl(values.half_apex_rad);

  // tan phi0 = s_h / sqrt(c_a^2 - s_h^2).
  const long double projection_squared = geometry.cos_alpha * geometry.cos_alpha -
                                         geometry.sin_half_apex * geometry.sin_half_apex;
  if (projection_squared > 0) {
    geometry.leg_azimuth_rad = atanl(geometry.sin_half_apex / sqrtl(projection_squared));
  } else {
    if (projection_squared < 0) geometry.buildable = false;
    geometry.leg_azimuth_rad = constants.half_pi;
  }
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
