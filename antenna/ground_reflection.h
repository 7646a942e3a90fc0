#pragma once
// Fresnel reflection coefficients of the plane ground for a wave arriving
// at zenith angle theta: Rh for the field parallel to the surface, Rv for
// the field in the plane of incidence (Rv -> 1 over a perfect conductor,
// both -> -1 at grazing incidence). Uses index_n, inv_n and inv_eps.
#include "antenna/run_inputs.h"

namespace sv {

struct ReflectionCoefficients {
  long double rh_re = 0, rh_im = 0;
  long double rv_re = 0, rv_im = 0;
};

// A ground whose index has modulus within 1e-6 of 1 is free space: both
// coefficients are 0.
void GroundReflection(const long double& theta_rad, const RunValues& values,
                      ReflectionCoefficients& out);

// The same from cos theta and sin theta, for a caller that holds them already.
void GroundReflection(const long double& cos_theta, const long double& sin_theta,
                      const RunValues& values, ReflectionCoefficients& out);

}  // namespace sv
