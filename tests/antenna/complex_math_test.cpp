#include "antenna/complex_math.h"

#include <gtest/gtest.h>

#include <cmath>

#include "antenna/run_inputs.h"
#include "worked_example_run.h"

namespace sv {
namespace {

using testing_support::HalfUnit;

struct SqrtCase {
  long double x_re, x_im, root_re, root_im;
};

TEST(ComplexSqrtTest, GivesThePrincipalRootIncludingTheAxes) {
  const long double root2 = sqrtl(2.0L);
  const SqrtCase cases[] = {
      {0, 0, 0, 0},            // zero modulus
      {4, 0, 2, 0},            // positive real axis
      {-4, 0, 0, 2},           // negative real axis: phi = pi
      {0, 4, root2, root2},    // positive imaginary axis: phi = half pi
      {0, -4, root2, -root2},  // negative imaginary axis: phi = -half pi
      {3, -4, 2, -1},          // fourth quadrant, as every ground is
      {-3, 4, 1, 2},           // second quadrant: pi added to the arctangent
  };
  for (const SqrtCase& c : cases) {
    long double re = -99, im = -99;
    ComplexSqrt(c.x_re, c.x_im, re, im);
    EXPECT_NEAR(re, c.root_re, 1e-15L) << c.x_re << " " << c.x_im;
    EXPECT_NEAR(im, c.root_im, 1e-15L) << c.x_re << " " << c.x_im;
  }
}

TEST(ComplexDivideTest, DividesAndMultiplyMultiplies) {
  long double re = -99, im = -99;
  ComplexDivide(1.0L, 0.0L, 0.0L, 1.0L, re, im);
  EXPECT_EQ(re, 0);
  EXPECT_EQ(im, -1);
  ComplexDivide(-5.0L, 10.0L, 3.0L, 4.0L, re, im);  // (1 + 2j)(3 + 4j) = -5 + 10j
  EXPECT_EQ(re, 1);
  EXPECT_EQ(im, 2);
  ComplexMultiply(1.0L, 2.0L, 3.0L, 4.0L, re, im);
  EXPECT_EQ(re, -5);
  EXPECT_EQ(im, 10);
}

TEST(GroundValuesTest, WorkedGroundGivesItsIndexAndInverses) {
  const auto run = testing_support::Prepare(testing_support::WorkedExampleInputs());
  const RunValues& v = run.values;
  // eps_c = 13 - j 3.214286; its square root, the index, to 6 decimals.
  EXPECT_NEAR(v.index_n_re, 3.632594L, HalfUnit(6));
  EXPECT_NEAR(v.index_n_im, -0.442423L, HalfUnit(6));
  long double eps_re = 0, eps_im = 0;
  ComplexMultiply(v.index_n_re, v.index_n_im, v.index_n_re, v.index_n_im, eps_re, eps_im);
  EXPECT_NEAR(eps_re, 13.0L, 1e-15L);
  EXPECT_NEAR(eps_im, -3.214286L, HalfUnit(6));
  // inv_n x n = 1 and inv_eps x eps_c = 1.
  long double one_re = 0, one_im = 0;
  ComplexMultiply(v.inv_n_re, v.inv_n_im, v.index_n_re, v.index_n_im, one_re, one_im);
  EXPECT_NEAR(one_re, 1.0L, 1e-17L);
  EXPECT_NEAR(one_im, 0.0L, 1e-17L);
  ComplexMultiply(v.inv_eps_re, v.inv_eps_im, eps_re, eps_im, one_re, one_im);
  EXPECT_NEAR(one_re, 1.0L, 1e-17L);
  EXPECT_NEAR(one_im, 0.0L, 1e-17L);
}

TEST(WaveValuesTest, SinglePrecisionConstantsEnterWithTheirFloatValues) {
  const auto run = testing_support::Prepare(testing_support::WorkedExampleInputs());
  // 299.8 as a float is 299.79998779296875, 0.01 is 0.00999999977648258209228515625.
  EXPECT_EQ(run.values.wavelength_m, 299.79998779296875L / 28);
  EXPECT_EQ(run.values.wire_radius_m, (0.00999999977648258209228515625L * 0.2L) / 2);
  EXPECT_NEAR(run.values.half_apex_rad, 20 * run.constants.pi / 180, 1e-18L);
}

}  // namespace
}  // namespace sv
