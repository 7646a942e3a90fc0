#include "antenna/pattern_gain.h"

#include <cmath>

#include "antenna/complex_math.h"
#include "antenna/ground_reflection.h"

namespace sv {
namespace {

// A complex value held as two parts, only to keep the formulas below short;
// every product goes through ComplexMultiply.
struct Pair {
  long double re = 0;
  long double im = 0;
};

Pair Times(const Pair& a, const Pair& b) {
  Pair out;
  ComplexMultiply(a.re, a.im, b.re, b.im, out.re, out.im);
  return out;
}

Pair Plus(const Pair& a, const Pair& b) { return {a.re + b.re, a.im + b.im}; }
Pair Minus(const Pair& a, const Pair& b) { return {a.re - b.re, a.im - b.im}; }
// Real factor on the left, as in "-cm x (F1 - S3)".
Pair Scale(long double factor, const Pair& a) { return {factor * a.re, factor * a.im}; }
// Real factor on the right, as in "(T3 + F1) x sm".
Pair Scale(const Pair& a, long double factor) { return {a.re * factor, a.im * factor}; }

Pair Factor(long double u, long double kl) {
  Pair f;
  TravellingWaveFactor(u, kl, f.re, f.im);
  return f;
}

}  // namespace

void TravellingWaveFactor(const long double& u, const long double& kl, long double& f_re,
                          long double& f_im) {
  if (u == 0) {
    f_re = 0;
    f_im = kl;
    return;
  }
  f_re = (1 - cosl(u * kl)) / u;
  f_im = sinl(u * kl) / u;
}

DirectionTerms ComputeDirectionTerms(long double theta_rad, const RunInputs& inputs,
                                     const RunValues& values) {
  DirectionTerms direction;
  direction.cos_theta = cosl(theta_rad);
  direction.sin_theta = sinl(theta_rad);
  // Phase of the images relative to the legs.
  const long double w = ((2 * values.wave_number) * inputs.feed_height_m) * direction.cos_theta;
  direction.image_phase_re = cosl(w);
  direction.image_phase_im = -sinl(w);
  return direction;
}

long double PatternGain(long double theta_rad, long double leg_length_m,
                        const LegGeometry& geometry, const LegAzimuthTerms& terms,
                        const RunInputs& inputs, const RunValues& values) {
  return PatternGain(ComputeDirectionTerms(theta_rad, inputs, values), leg_length_m, geometry,
                     terms, values);
}

long double PatternGain(const DirectionTerms& direction, long double leg_length_m,
                        const LegGeometry& geometry, const LegAzimuthTerms& terms,
                        const RunValues& values) {
  const long double kl = leg_length_m * values.wave_number;
  const long double s_a = geometry.sin_alpha;
  const long double c_a = geometry.cos_alpha;
  const long double cm = terms.cos_minus;
  const long double cp = terms.cos_plus;
  const long double sm = terms.sin_minus;
  const long double sp = terms.sin_plus;

  const long double ct = direction.cos_theta;
  const long double st = direction.sin_theta;
  ReflectionCoefficients reflection;
  GroundReflection(ct, st, values, reflection);
  const Pair rh{reflection.rh_re, reflection.rh_im};
  const Pair rv{reflection.rv_re, reflection.rv_im};

  // Cosines of the angles to leg 1, leg 2 and their images.
  const long double p = s_a * ct;
  const long double q = c_a * st;
  const long double g1 = cm * q + p;
  const long double g2 = cp * q + p;
  const long double g3 = -p + cm * q;
  const long double g4 = -p + cp * q;
  const long double u1 = 1 - g1, u2 = 1 - g2, u3 = 1 - g3, u4 = 1 - g4;
  const Pair f1 = Factor(u1, kl);
  const Pair f2 = Factor(u2, kl);
  // With p = 0 (horizontal legs) each image sees the same angle as its leg;
  // its factor is then the same value, computed once.
  const Pair f3 = u3 == u1 ? f1 : Factor(u3, kl);
  const Pair f4 = u4 == u2 ? f2 : Factor(u4, kl);

  const Pair ep{direction.image_phase_re, direction.image_phase_im};

  // Vertically polarised component.
  const Pair s3 = Times(Times(f3, rv), ep);
  const Pair a1 = Scale(-cm, Minus(f1, s3));
  const Pair s4 = Times(Times(f4, rv), ep);
  const Pair a2 = Scale(cp, Minus(f2, s4));
  const Pair s34 = Times(Times(Minus(f3, f4), rv), ep);
  const Pair b = Scale(st * s_a, Plus(Minus(f1, f2), s34));
  const Pair e_theta = Plus(Scale(Plus(a2, a1), ct * c_a), b);

  // Horizontally polarised component.
  const Pair t3 = Times(Times(f3, rh), ep);
  const Pair c1 = Scale(Plus(t3, f1), sm);
  const Pair t4 = Times(Times(f4, rh), ep);
  const Pair c2 = Scale(Plus(t4, f2), sp);
  const Pair e_phi = Scale(Minus(c1, c2), c_a);

  const long double field_squared = e_theta.re * e_theta.re + e_theta.im * e_theta.im +
                                    e_phi.re * e_phi.re + e_phi.im * e_phi.im;
  long double power = kPowerFloor;
  if (values.input_resistance_ohm != 0) {
    power = (field_squared * 30) / values.input_resistance_ohm;
  }
  if (power <= 0) power = kPowerFloor;
  return 10 * log10l(power);
}

}  // namespace sv
