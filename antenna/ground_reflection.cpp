#include "antenna/ground_reflection.h"

#include <cmath>

#include "antenna/complex_math.h"

namespace sv {

void GroundReflection(const long double& theta_rad, const RunValues& values,
                      ReflectionCoefficients& out) {
  GroundReflection(cosl(theta_rad), sinl(theta_rad), values, out);
}

namespace {

// Whether the ground's refractive index is 1 (within single precision): free
// space, which reflects nothing.
bool IsFreeSpace(const RunValues& values) {
  const long double& n_re = values.index_n_re;
  const long double& n_im = values.index_n_im;
  constexpr long double kFreeSpaceTolerance = 1e-6f;
  return fabsl(1 - sqrtl(n_re * n_re + n_im * n_im)) < kFreeSpaceTolerance;
}

// Q = sqrt(W), W = 1 - sin^2 theta / eps_c.
void RootOfW(const long double& sin_theta, const RunValues& values, long double& q_re, long double& q_im) {
  const long double sin_squared = sin_theta * sin_theta;
  const long double w_re = 1 - sin_squared * values.inv_eps_re;
  const long double w_im = (-values.inv_eps_im) * sin_squared;
  ComplexSqrt(w_re, w_im, q_re, q_im);
}

// (cos theta - z) / (z + cos theta): the form of both coefficients.
void ReflectionQuotient(const long double& cos_theta, const long double& z_re, const long double& z_im,
                        long double& out_re, long double& out_im) {
  ComplexDivide(cos_theta - z_re, -z_im, z_re + cos_theta, z_im, out_re, out_im);
}

}  // namespace

void GroundReflection(const long double& cos_theta, const long double& sin_theta,
                      const RunValues& values, ReflectionCoefficients& out) {
  if (IsFreeSpace(values)) {
    out = ReflectionCoefficients{};
    return;
  }
  long double q_re = 0, q_im = 0;
  RootOfW(sin_theta, values, q_re, q_im);

  // n Q = sqrt(eps_c - sin^2 theta); Rh = (cos theta - nQ) / (cos theta + nQ).
  long double nq_re = 0, nq_im = 0;
  ComplexMultiply(values.index_n_re, values.index_n_im, q_re, q_im, nq_re, nq_im);
  ReflectionQuotient(cos_theta, nq_re, nq_im, out.rh_re, out.rh_im);

  // Q / n = sqrt(eps_c - sin^2 theta) / eps_c; Rv = (cos theta - Q/n) / (cos theta + Q/n).
  long double q_over_n_re = 0, q_over_n_im = 0;
  ComplexMultiply(values.inv_n_re, values.inv_n_im, q_re, q_im, q_over_n_re, q_over_n_im);
  ReflectionQuotient(cos_theta, q_over_n_re, q_over_n_im, out.rv_re, out.rv_im);
}

}  // namespace sv
