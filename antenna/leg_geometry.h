#pragma once
// Geometry of the two legs of one leg length: the slope alpha of each leg
// above the horizontal and the azimuth phi0 of its horizontal projection
// (leg 1 at +phi0, leg 2 at -phi0), chosen so that the true angle between
// the legs is the apex angle: sin(apex/2) = cos alpha sin phi0.
#include "antenna/run_inputs.h"

namespace sv {

struct LegGeometry {
  long double slope_rad = 0;  // alpha; positive when the terminations are higher
  long double sin_alpha = 0, cos_alpha = 0;
  long double sin_half_apex = 0;
  long double leg_azimuth_rad = 0;  // phi0
  // |alpha| <= half pi - half apex: the legs can meet at the apex angle.
  bool slope_ok = false;
  // Both square roots of the construction have non-negative radicands
  // (L^2 - dH^2 and cos^2 alpha - sin^2(apex/2)). When one is negative the
  // angle it gives is replaced by its limit (alpha = +-half pi, phi0 = half
  // pi) so that every field stays finite, and the geometry must not be used.
  bool buildable = false;
};

// The azimuth-dependent terms of one leg geometry for the azimuth AZ in use.
struct LegAzimuthTerms {
  long double cos_minus = 0;  // cm = cos(AZ - phi0)
  long double cos_plus = 0;   // cp = cos(phi0 + AZ)
  long double sin_minus = 0;  // sm = sin(AZ - phi0)
  long double sin_plus = 0;   // sp = sin(phi0 + AZ)
};

// Geometry for leg length L from the two heights and the half apex angle.
// |dH| = L exactly gives alpha = +-half pi; cos^2 alpha = sin^2(apex/2)
// exactly gives phi0 = half pi.
LegGeometry ComputeLegGeometry(long double leg_length_m, const RunInputs& inputs,
                               const RunValues& values, const ModelConstants& constants);

LegAzimuthTerms ComputeLegAzimuthTerms(const LegGeometry& geometry, long double azimuth_rad);

// True when every one of the three lengths gives a geometry that passes the
// slope check and is buildable: the condition for running a sweep.
bool AllLegsBuildable(const RunInputs& inputs, const RunValues& values,
                      const ModelConstants& constants);

}  // namespace sv
