/*
 * Works part by part on real and imaginary values; only the square root needs an angle, which it
 * halves before converting back to rectangular form.
 */
#include "antenna/complex_math.h"

#include <cmath>

namespace sv {

void ComplexMultiply(const long double& a_re, const long double& a_im, const long double& b_re,
                     const long double& b_im, long double& out_re, long double& out_im) {
  out_re = (b_re * a_re) - (b_im * a_im);
  out_im = (b_re * a_im) + (a_re * b_im);
}

void ComplexDivide(const long double& a_re, const long double& a_im, const long double& b_re,
                   const long double& b_im, long double& out_re, long double& out_im) {
  const long double denominator = (b_re * b_re) + (b_im * b_im);
  out_re = ((b_re * a_re) + (b_im * a_im)) / denominator;
  out_im = ((b_re * a_im) - (b_im * a_re)) / denominator;
}

void ComplexSqrt(const long double& x_re, const long double& x_im, long double& out_re,
                 long double& out_im) {
  const long double half_pi = 2 * atanl(1.0L);
  const long double modulus = sqrtl(x_re * x_re + x_im * x_im);
  long double angle = 0;
  if (x_re != 0) {
    angle = atanl(x_im / x_re);
    // The arctangent covers only the right half-plane, so pi is added for a negative real part: -3
    // - 4j gets 0.927 + 3.142 = 4.069 rad, and half of that gives the root -1 + 2j.
    if (x_re < 0) angle = angle + 2 * half_pi;
  } else {
    angle = x_im >= 0 ? half_pi : -half_pi;
  }
  const long double root_modulus = sqrtl(modulus);
  out_re = cosl(angle / 2) * root_modulus;
  out_im = sinl(angle / 2) * root_modulus;
}

}  // namespace sv
