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
// Real factor on the left, as in "-cm x (leg 1 - its returned image)".
Pair Scale(long double factor, const Pair& a) { return {factor * a.re, factor * a.im}; }
// Real factor on the right, as in "(returned image 1 + leg 1) x sm".
Pair Scale(const Pair& a, long double factor) { return {a.re * factor, a.im * factor}; }

Pair Factor(long double u, long double kl) {
  Pair f;
  TravellingWaveFactor(u, kl, f.re, f.im);
  return f;
}

// The ground's reflection coefficients in the direction (horizontal and
// vertical polarisation).
struct GroundReturn {
  Pair rh, rv;
};

GroundReturn GroundReturnIn(const DirectionTerms& direction, const RunValues& values) {
  ReflectionCoefficients reflection;
  GroundReflection(direction.cos_theta, direction.sin_theta, values, reflection);
  return {{reflection.rh_re, reflection.rh_im}, {reflection.rv_re, reflection.rv_im}};
}

// The travelling-wave factors of the two legs and of their images.
struct LegFactors {
  Pair leg1, leg2, image1, image2;
};

LegFactors LegFactorsIn(const DirectionTerms& direction, const LegGeometry& geometry, const LegAzimuthTerms& terms,
                        long double kl) {
  const long double cm = terms.cos_minus;
  const long double cp = terms.cos_plus;
  // Cosines of the angles to leg 1, leg 2 and their images.
  const long double p = geometry.sin_alpha * direction.cos_theta;
  const long double q = geometry.cos_alpha * direction.sin_theta;
  const long double cos_leg1 = cm * q + p;
  const long double cos_leg2 = cp * q + p;
  const long double cos_image1 = -p + cm * q;
  const long double cos_image2 = -p + cp * q;
  const long double u_leg1 = 1 - cos_leg1, u_leg2 = 1 - cos_leg2;
  const long double u_image1 = 1 - cos_image1, u_image2 = 1 - cos_image2;
  LegFactors factors;
  factors.leg1 = Factor(u_leg1, kl);
  factors.leg2 = Factor(u_leg2, kl);
  // With p = 0 (horizontal legs) each image sees the same angle as its leg;
  // its factor is then the same value, computed once.
  factors.image1 = u_image1 == u_leg1 ? factors.leg1 : Factor(u_image1, kl);
  factors.image2 = u_image2 == u_leg2 ? factors.leg2 : Factor(u_image2, kl);
  return factors;
}

// What the ground returns of an image's factor: F R EP, EP the image phase.
Pair Returned(const Pair& image_factor, const Pair& reflection, const DirectionTerms& direction) {
  const Pair image_phase{direction.image_phase_re, direction.image_phase_im};
  return Times(Times(image_factor, reflection), image_phase);
}

// The vertically polarised component E_theta: the legs' horizontal run
// (each leg less its returned image, weighted by the cosine of its azimuth
// difference) and their slope (the two legs and the two returned images).
Pair VerticalField(const LegFactors& f, const Pair& rv, const DirectionTerms& direction, const LegGeometry& geometry,
                   const LegAzimuthTerms& terms) {
  const Pair image1_returned = Returned(f.image1, rv, direction);
  const Pair leg1_run = Scale(-terms.cos_minus, Minus(f.leg1, image1_returned));
  const Pair image2_returned = Returned(f.image2, rv, direction);
  const Pair leg2_run = Scale(terms.cos_plus, Minus(f.leg2, image2_returned));
  const Pair images_returned = Returned(Minus(f.image1, f.image2), rv, direction);
  const Pair slope_part =
      Scale(direction.sin_theta * geometry.sin_alpha, Plus(Minus(f.leg1, f.leg2), images_returned));
  return Plus(Scale(Plus(leg2_run, leg1_run), direction.cos_theta * geometry.cos_alpha), slope_part);
}

// The horizontally polarised component E_phi: each leg with its returned
// image, weighted by the sine of its azimuth difference.
Pair HorizontalField(const LegFactors& f, const Pair& rh, const DirectionTerms& direction, const LegGeometry& geometry,
                     const LegAzimuthTerms& terms) {
  const Pair leg1_part = Scale(Plus(Returned(f.image1, rh, direction), f.leg1), terms.sin_minus);
  const Pair leg2_part = Scale(Plus(Returned(f.image2, rh, direction), f.leg2), terms.sin_plus);
  return Scale(Minus(leg1_part, leg2_part), geometry.cos_alpha);
}

long double FieldSquared(const Pair& e_theta, const Pair& e_phi) {
  return e_theta.re * e_theta.re + e_theta.im * e_theta.im + e_phi.re * e_phi.re + e_phi.im * e_phi.im;
}

// The power gain ratio 30 |E|^2 / R, the floor where it comes out zero or
// negative or R is exactly 0.
long double PowerRatio(long double field_squared, long double input_resistance_ohm) {
  long double power = kPowerFloor;
  if (input_resistance_ohm != 0) {
    power = (field_squared * 30) / input_resistance_ohm;
  }
  if (power <= 0) power = kPowerFloor;
  return power;
}

long double GainDbi(long double power_ratio) { return 10 * log10l(power_ratio); }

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
  const GroundReturn ground = GroundReturnIn(direction, values);
  const LegFactors factors = LegFactorsIn(direction, geometry, terms, kl);
  const Pair e_theta = VerticalField(factors, ground.rv, direction, geometry, terms);
  const Pair e_phi = HorizontalField(factors, ground.rh, direction, geometry, terms);
  return GainDbi(PowerRatio(FieldSquared(e_theta, e_phi), values.input_resistance_ohm));
}

}  // namespace sv
