/*
 * Checks the ground's reflection coefficients against worked figures, a closed formula and
 * limiting cases. Each test prepares a run from the worked example's inputs, changed where needed,
 * and passes the derived values with an angle in radians to GroundReflection.
 */
#include "antenna/ground_reflection.h"

#include <gtest/gtest.h>

#include "worked_example_run.h"

namespace sv {
namespace {

using testing_support::HalfUnit;
using testing_support::Prepare;
using testing_support::WorkedExampleInputs;

struct ReflectionCase {
  long double theta_deg;
  ReflectionCoefficients expected;
};

TEST(GroundReflectionTest, WorkedGroundAtNormalAndNearBrewsterIncidence) {
  const auto run = Prepare(WorkedExampleInputs());
  // The first row follows from the index n = 3.632594 - 0.442423j: (1 - n) / (1 + n) = -0.572178 +
  // 0.040858j is Rh, and Rv is its negative. At 77 degrees Rv has shrunk to about 0.1 in
  // magnitude.
  const ReflectionCase cases[] = {
      {0, {-0.572178L, 0.040858L, 0.572178L, -0.040858L}},
      {77, {-0.881075L, 0.014647L, -0.079578L, -0.055734L}},
  };
  for (const ReflectionCase& c : cases) {
    ReflectionCoefficients r;
    GroundReflection(run.constants.degrees_to_radians * c.theta_deg, run.values, r);
    EXPECT_NEAR(r.rh_re, c.expected.rh_re, HalfUnit(6)) << c.theta_deg;
    EXPECT_NEAR(r.rh_im, c.expected.rh_im, HalfUnit(6)) << c.theta_deg;
    EXPECT_NEAR(r.rv_re, c.expected.rv_re, HalfUnit(6)) << c.theta_deg;
    EXPECT_NEAR(r.rv_im, c.expected.rv_im, HalfUnit(6)) << c.theta_deg;
  }
}

TEST(GroundReflectionTest, NormalIncidenceGivesOppositeCoefficientsAndGrazingGivesMinusOne) {
  // A lossier ground than the worked one, so that the imaginary parts matter.
  RunInputs inputs = WorkedExampleInputs();
  inputs.ground_epsilon_r = 5;
  inputs.ground_sigma = 0.03L;
  inputs.frequency_mhz = 7;
  const auto run = Prepare(inputs);
  ReflectionCoefficients r;
  GroundReflection(0, run.values, r);
  // Rh = (1 - n) / (1 + n) at normal incidence.
  const long double n_re = run.values.index_n_re, n_im = run.values.index_n_im;
  // The squared modulus of 1 + n: the quotient is expanded by the conjugate of 1 + n to get its
  // real and imaginary parts separately.
  const long double d = (1 + n_re) * (1 + n_re) + n_im * n_im;
  EXPECT_NEAR(r.rh_re, ((1 - n_re) * (1 + n_re) - n_im * n_im) / d, 1e-17L);
  EXPECT_NEAR(r.rh_im, (-n_im * (1 + n_re) - (1 - n_re) * n_im) / d, 1e-17L);
  EXPECT_NEAR(r.rv_re, -r.rh_re, 1e-17L);
  EXPECT_NEAR(r.rv_im, -r.rh_im, 1e-17L);

  // The tolerance is wider here because half pi is rounded, so its cosine is not exactly 0 and the
  // coefficients only come close to -1.
  GroundReflection(run.constants.half_pi, run.values, r);
  EXPECT_NEAR(r.rh_re, -1, 1e-15L);
  EXPECT_NEAR(r.rh_im, 0, 1e-15L);
  EXPECT_NEAR(r.rv_re, -1, 1e-15L);
  EXPECT_NEAR(r.rv_im, 0, 1e-15L);
}

TEST(GroundReflectionTest, FreeSpaceReflectsNothingAtAnyAngle) {
  RunInputs inputs = WorkedExampleInputs();
  inputs.ground_epsilon_r = 1;
  inputs.ground_sigma = 0;
  const auto run = Prepare(inputs);
  for (long double theta_deg : {0.0L, 30.0L, 77.0L, 90.0L}) {
    // Starts at 9 so that an output left unwritten fails the comparisons with 0.
    ReflectionCoefficients r{9, 9, 9, 9};
    GroundReflection(run.constants.degrees_to_radians * theta_deg, run.values, r);
    EXPECT_EQ(r.rh_re, 0) << theta_deg;
    EXPECT_EQ(r.rh_im, 0) << theta_deg;
    EXPECT_EQ(r.rv_re, 0) << theta_deg;
    EXPECT_EQ(r.rv_im, 0) << theta_deg;
  }
}

}  // namespace
}  // namespace sv
