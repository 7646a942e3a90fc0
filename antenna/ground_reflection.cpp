#include "antenna/ground_reflection.h"

#include <cmath>

#include "antenna/complex_math.h"

namespace sv {

void GroundReflection(const long double& theta_rad, const RunValues& values,
                      ReflectionCoefficients& out) {
  GroundReflection(cosl(theta_rad), sinl(theta_rad), values, out);
}

void GroundReflection(const long double& cos_theta, const long double& sin_theta,
                      const RunValues& values, ReflectionCoefficients& out) {
  const long double& n_re = values.index_n_re;
  const long double& n_im = values.index_n_im;
  constexpr long double kFreeSpaceTolerance = 1e-6f;
  if (fabsl(1 - sqrtl(n_re * n_re + n_im * n_im)) < kFreeSpaceTolerance) {
    out = ReflectionCoefficients{};
    return;
  }
  const long double sin_squared = sin_theta * sin_theta;
  // W = 1 - sin^2 theta / eps_c, Q = sqrt(W).
  const long double w_re = 1 - sin_squared * values.inv_eps_re;
  const long double w_im = (-values.inv_eps_im) * sin_squared;
  long double q_re = 0, q_im = 0;
  ComplexSqrt(w_re, w_im, q_re, q_im);

  // n Q = sqrt(eps_c - sin^2 theta); Rh = (cos theta - nQ) / (cos theta + nQ).
  long double p_re = 0, p_im = 0;
  ComplexMultiply(n_re, n_im, q_re, q_im, p_re, p_im);
  ComplexDivide(cos_theta - p_re, -p_im, p_re + cos_theta, p_im, out.rh_re, out.rh_im);

  // Q / n = sqrt(eps_c - sin^2 theta) / eps_c; Rv = (cos theta - Q/n) / (cos theta + Q/n).
  long double pv_re = 0, pv_im = 0;
  ComplexMultiply(values.inv_n_re, values.inv_n_im, q_re, q_im, pv_re, pv_im);
  ComplexDivide(cos_theta - pv_re, -pv_im, pv_re + cos_theta, pv_im, out.rv_re, out.rv_im);
}

}  // namespace sv
