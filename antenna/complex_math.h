#pragma once
// The three complex operations of the antenna model. A complex number is a
// pair of long doubles; operands come by reference and the results go into
// the caller's variables, which must be distinct from the operands.
namespace sv {

// out = a x b. out_re is written before the operands are read for out_im.
void ComplexMultiply(const long double& a_re, const long double& a_im, const long double& b_re,
                     const long double& b_im, long double& out_re, long double& out_im);

// out = a / b. b must not be zero. out_re is written before out_im is computed.
void ComplexDivide(const long double& a_re, const long double& a_im, const long double& b_re,
                   const long double& b_im, long double& out_re, long double& out_im);

// out = square root of x through its polar form; the principal root for
// every x with a positive real part.
void ComplexSqrt(const long double& x_re, const long double& x_im, long double& out_re,
                 long double& out_im);

}  // namespace sv
