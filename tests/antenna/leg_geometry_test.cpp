#include "antenna/leg_geometry.h"

#include <gtest/gtest.h>

#include <cmath>

#include "worked_example_run.h"

namespace sv {
namespace {

using testing_support::HalfUnit;
using testing_support::Prepare;
using testing_support::PreparedRun;
using testing_support::WorkedExampleInputs;

PreparedRun RunWithHeights(long double feed_height_m, long double term_height_m,
                           long double apex_deg = 40) {
  RunInputs inputs = WorkedExampleInputs();
  inputs.feed_height_m = feed_height_m;
  inputs.term_height_m = term_height_m;
  inputs.apex_deg = apex_deg;
  return Prepare(inputs);
}

long double Degrees(const PreparedRun& run, long double radians) {
  return radians / run.constants.degrees_to_radians;
}

// The construction must reproduce the apex angle: sin(apex/2) = cos alpha sin phi0.
void ExpectApexReproduced(const LegGeometry& g) {
  EXPECT_NEAR(g.cos_alpha * sinl(g.leg_azimuth_rad), g.sin_half_apex, 1e-17L);
}

TEST(LegGeometryTest, EqualHeightsGiveHorizontalLegsAtHalfTheApex) {
  const auto run = RunWithHeights(10, 10);
  const LegGeometry g = ComputeLegGeometry(30, run.inputs, run.values, run.constants);
  EXPECT_TRUE(g.slope_ok);
  EXPECT_TRUE(g.buildable);
  EXPECT_EQ(g.slope_rad, 0);
  EXPECT_EQ(g.sin_alpha, 0);
  EXPECT_EQ(g.cos_alpha, 1);
  EXPECT_NEAR(g.leg_azimuth_rad, run.values.half_apex_rad, 1e-18L);
}

TEST(LegGeometryTest, SlopingLegsUpAndDown) {
  struct Case {
    long double feed_height_m, term_height_m, alpha_deg;
  };
  // Feed 3 m, terminations 15 m, leg 40 m: alpha 17.4576, phi0 21.0102; the
  // mirrored heights slope down by the same angle with the same phi0.
  for (const Case& c : {Case{3, 15, 17.4576L}, Case{15, 3, -17.4576L}}) {
    const auto run = RunWithHeights(c.feed_height_m, c.term_height_m);
    const LegGeometry g = ComputeLegGeometry(40, run.inputs, run.values, run.constants);
    EXPECT_TRUE(g.slope_ok);
    EXPECT_TRUE(g.buildable);
    EXPECT_NEAR(Degrees(run, g.slope_rad), c.alpha_deg, HalfUnit(4));
    EXPECT_NEAR(Degrees(run, g.leg_azimuth_rad), 21.0102L, HalfUnit(4));
    EXPECT_NEAR(g.sin_alpha, sinl(g.slope_rad), 1e-18L);
    ExpectApexReproduced(g);
  }
}

TEST(LegGeometryTest, AzimuthTermsAreMeasuredFromEachLeg) {
  const auto run = RunWithHeights(10, 10);
  const LegGeometry g = ComputeLegGeometry(20, run.inputs, run.values, run.constants);
  // Looking along leg 1's projection (AZ = +phi0): cm = 1, sm = 0, and leg 2
  // lies at twice phi0 away.
  const LegAzimuthTerms t = ComputeLegAzimuthTerms(g, g.leg_azimuth_rad);
  EXPECT_EQ(t.cos_minus, 1);
  EXPECT_EQ(t.sin_minus, 0);
  EXPECT_NEAR(t.cos_plus, cosl(2 * g.leg_azimuth_rad), 1e-18L);
  EXPECT_NEAR(t.sin_plus, sinl(2 * g.leg_azimuth_rad), 1e-18L);
}

TEST(LegGeometryTest, ApexOf180WithEqualHeightsIsBuildable) {
  // The slope limit is 0 and cos^2 alpha - sin^2 90 is exactly 0: phi0 = half pi.
  const auto run = RunWithHeights(10, 10, 180);
  const LegGeometry g = ComputeLegGeometry(20, run.inputs, run.values, run.constants);
  EXPECT_TRUE(g.slope_ok);
  EXPECT_TRUE(g.buildable);
  EXPECT_EQ(g.leg_azimuth_rad, run.constants.half_pi);
  EXPECT_TRUE(AllLegsBuildable(run.inputs, run.values, run.constants));
}

struct UnbuildableCase {
  const char* what;
  long double feed_height_m, term_height_m, apex_deg, leg_length_m;
  bool slope_ok, buildable;
};

TEST(LegGeometryTest, LegsThatCannotBeBuiltAreFlaggedWithFiniteValues) {
  const UnbuildableCase cases[] = {
      // |dH| = L: vertical legs, alpha = +-half pi without dividing by zero.
      {"vertical up", 0, 20, 40, 20, false, false},
      {"vertical down", 20, 0, 40, 20, false, false},
      // A leg shorter than the height difference.
      {"too short", 3, 15, 40, 11.9L, false, false},
      // alpha = 30 degrees exceeds 90 - 80: the legs cannot open to 160 degrees.
      {"too steep for the apex", 10, 20, 160, 20, false, false},
  };
  for (const UnbuildableCase& c : cases) {
    const auto run = RunWithHeights(c.feed_height_m, c.term_height_m, c.apex_deg);
    const LegGeometry g = ComputeLegGeometry(c.leg_length_m, run.inputs, run.values, run.constants);
    EXPECT_EQ(g.slope_ok, c.slope_ok) << c.what;
    EXPECT_EQ(g.buildable, c.buildable) << c.what;
    for (long double value : {g.slope_rad, g.sin_alpha, g.cos_alpha, g.leg_azimuth_rad}) {
      EXPECT_TRUE(std::isfinite(value)) << c.what;
    }
  }
  const auto vertical = RunWithHeights(0, 20);
  EXPECT_EQ(ComputeLegGeometry(20, vertical.inputs, vertical.values, vertical.constants).slope_rad,
            vertical.constants.half_pi);
}

TEST(LegGeometryTest, AllLegsBuildableNeedsEveryLength) {
  auto run = RunWithHeights(3, 15);
  EXPECT_TRUE(AllLegsBuildable(run.inputs, run.values, run.constants));
  // Only the first length is shorter than the 12 m height difference.
  run.inputs.element_length = {11, 30, 40};
  EXPECT_FALSE(AllLegsBuildable(run.inputs, run.values, run.constants));
  // Only the first length equals it.
  run.inputs.element_length = {12, 30, 40};
  EXPECT_FALSE(AllLegsBuildable(run.inputs, run.values, run.constants));
  // Only the shortest leg slopes too steeply for an apex of 130 degrees
  // (limit 25 degrees): 12 m over 20 m is 36.9 degrees, over 40 m 17.5.
  auto wide = RunWithHeights(3, 15, 130);
  wide.inputs.element_length = {20, 40, 40};
  EXPECT_FALSE(AllLegsBuildable(wide.inputs, wide.values, wide.constants));
  wide.inputs.element_length = {40, 40, 40};
  EXPECT_TRUE(AllLegsBuildable(wide.inputs, wide.values, wide.constants));
}

}  // namespace
}  // namespace sv
