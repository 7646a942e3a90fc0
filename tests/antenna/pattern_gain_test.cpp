/*
 * Checks the gain of single directions, before a sweep applies its floor, and the travelling-wave
 * factor used near its limit. Most tests start from the worked example, change the inputs that
 * lead to the case in question, and call GainAt, which derives the leg geometry and the azimuth
 * terms anew for each direction. The last test builds these terms itself, because it needs to know
 * that the direction lies exactly along a leg.
 */
#include "antenna/pattern_gain.h"

#include <gtest/gtest.h>

#include <cmath>

#include "worked_example_run.h"

namespace sv {
namespace {

using testing_support::HalfUnit;
using testing_support::Prepare;
using testing_support::PreparedRun;
using testing_support::WorkedExampleInputs;

// The length index runs from 0 to 2 and picks 20, 30 or 40 m in the worked example; theta is
// measured from the zenith.
long double GainAt(const PreparedRun& run, int length_index, long double theta_rad,
                   long double azimuth_rad) {
  const long double leg_length_m = run.inputs.element_length[length_index];
  const LegGeometry g = ComputeLegGeometry(leg_length_m, run.inputs, run.values, run.constants);
  return PatternGain(theta_rad, leg_length_m, g, ComputeLegAzimuthTerms(g, azimuth_rad),
                     run.inputs, run.values);
}

TEST(TravellingWaveFactorTest, ZeroAngleGivesTheLimitOfTheQuotients) {
  // Starting from -1 makes sure that an output left unset cannot pass for the expected 0.
  long double re = -1, im = -1;
  TravellingWaveFactor(0.0L, 12.5L, re, im);
  EXPECT_EQ(re, 0);
  EXPECT_EQ(im, 12.5L);
  // Close to the limit the quotients approach it: re ~ u kl^2 / 2, im ~ kl.
  TravellingWaveFactor(1e-6L, 12.5L, re, im);
  // With these numbers the real part is 1e-6 * 156.25 / 2 = 7.8125e-5, far above the tolerance.
  EXPECT_NEAR(re, 1e-6L * 12.5L * 12.5L / 2, 1e-12L);
  EXPECT_NEAR(im, 12.5L, 1e-9L);
}

struct GainCase {
  int takeoff_deg;
  long double g1, g2, g3;  // dBi, before any floor
};

TEST(PatternGainTest, WorkedExampleGainsInFrontAlongTheAxis) {
  const auto run = Prepare(WorkedExampleInputs());
  const GainCase cases[] = {
      {13, 9.3356L, 12.4013L, 14.2444L},
      {45, 1.0805L, -12.7760L, -1.1275L},
  };
  for (const GainCase& c : cases) {
    // The take-off angle counts from the horizon, so 13 degrees becomes a zenith angle of 77.
    const long double theta_rad = run.constants.degrees_to_radians * (90 - c.takeoff_deg);
    const long double expected[] = {c.g1, c.g2, c.g3};
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(GainAt(run, i, theta_rad, 0), expected[i], HalfUnit(4))
          << "take-off " << c.takeoff_deg << " G" << i + 1;
    }
  }
}

TEST(PatternGainTest, RealGroundCancelsTheFieldOnTheHorizon) {
  const auto run = Prepare(WorkedExampleInputs());
  for (int i = 0; i < 3; ++i) {
    const long double horizon = GainAt(run, i, run.constants.half_pi, 0);
    EXPECT_TRUE(std::isfinite(horizon));
    // The bound is -10.7556, the floor of the worked sweep, so the horizon would be floored there.
    EXPECT_LT(horizon, 14.2444L - 25) << "G" << i + 1;
  }
}

TEST(PatternGainTest, PatternIsSymmetricAboutTheAxisOfTheV) {
  RunInputs inputs = WorkedExampleInputs();
  // Unequal heights make the legs slope, so symmetry is tested with the slope terms at work.
  inputs.feed_height_m = 3;
  inputs.term_height_m = 15;
  const auto run = Prepare(inputs);
  for (long double azimuth_deg : {10.0L, 35.0L, 100.0L}) {
    const long double az = run.constants.degrees_to_radians * azimuth_deg;
    const long double theta = run.constants.degrees_to_radians * 60;
    EXPECT_NEAR(GainAt(run, 1, theta, az), GainAt(run, 1, theta, -az), 1e-12L) << azimuth_deg;
  }
}

TEST(PatternGainTest, NegativeInputResistanceGivesTheFloorEverywhere) {
  RunInputs inputs = WorkedExampleInputs();
  inputs.frequency_mhz = 50;
  inputs.wire_diameter_cm = 100;
  inputs.apex_deg = 90;
  const auto run = Prepare(inputs);
  // Guards the premise: if these inputs gave a positive resistance, the test would say nothing
  // about the floor.
  ASSERT_LT(run.values.input_resistance_ohm, 0);
  const long double zenith = GainAt(run, 2, 0, 0);
  EXPECT_NEAR(zenith, -70, 1e-15L);
  for (long double theta_deg : {45.0L, 77.0L, 90.0L}) {
    // Compared exactly with the zenith gain rather than with -70, which the computed value may
    // miss by rounding.
    EXPECT_EQ(GainAt(run, 2, run.constants.degrees_to_radians * theta_deg, 0), zenith);
  }
}

TEST(PatternGainTest, DirectionAlongALegUsesTheLimitAndStaysContinuous) {
  // Free space, horizontal legs: on the horizon at AZ = phi0 the direction
  // lies exactly along leg 1, so u_1 is exactly 0.
  RunInputs inputs = WorkedExampleInputs();
  inputs.ground_epsilon_r = 1;
  inputs.ground_sigma = 0;
  const auto run = Prepare(inputs);
  const long double leg_length_m = 30;
  const LegGeometry g = ComputeLegGeometry(leg_length_m, run.inputs, run.values, run.constants);
  const long double theta = run.constants.half_pi;
  const LegAzimuthTerms along = ComputeLegAzimuthTerms(g, g.leg_azimuth_rad);
  // This is the cosine between leg 1 and the direction. Unless it is exactly 1, the call below
  // would take the quotients and leave the limit untested.
  ASSERT_EQ(along.cos_minus * (g.cos_alpha * sinl(theta)) + g.sin_alpha * cosl(theta), 1);

  const long double on_leg = PatternGain(theta, leg_length_m, g, along, run.inputs, run.values);
  // A direction 1e-7 rad off the leg goes through the quotients, so a jump between the two
  // branches would show.
  const LegAzimuthTerms beside = ComputeLegAzimuthTerms(g, g.leg_azimuth_rad + 1e-7L);
  const long double near_leg = PatternGain(theta, leg_length_m, g, beside, run.inputs, run.values);
  ASSERT_TRUE(std::isfinite(on_leg));
  EXPECT_NEAR(on_leg, near_leg, 1e-4L);
}

}  // namespace
}  // namespace sv
