/*
 * Runs the elevation and azimuth sweeps on prepared runs and checks the gain tables they fill
 * against the maximum they return. The tables are used from index 1 to 181. In the elevation
 * plane, indices 1 to 91 go from the zenith down to the front horizon and 92 to 181 go down to the
 * back horizon, while the azimuth index is the angle plus 1. Gains lying more than 25 dB under the
 * largest of the three tables end at one shared floor, and several tests rely on that.
 */
#include "antenna/pattern_sweeps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "antenna/leg_geometry.h"
#include "worked_example_run.h"

namespace sv {
namespace {

using testing_support::HalfUnit;
using testing_support::Prepare;
using testing_support::PreparedRun;
using testing_support::WorkedExampleInputs;

// Elevation table index of a front-half Eta (the take-off angle).
int FrontIndex(int eta_deg) { return 91 - eta_deg; }

long double SmallestGain(const GainTables& t) {
  // Index 0 is outside the range in use, so the search starts from index 1.
  long double smallest = t.g1[1];
  for (int index = 1; index <= 181; ++index) {
    smallest = std::min({smallest, t.g1[index], t.g2[index], t.g3[index]});
  }
  return smallest;
}

TEST(ElevationSweepTest, WorkedExampleMaximumTakeoffAndSharedFloor) {
  const auto run = Prepare(WorkedExampleInputs());
  GainTables t;
  const SweepResult result = ElevationSweep(run.inputs, run.values, run.constants, t);
  EXPECT_NEAR(result.sweep_gain_max, 14.2444L, HalfUnit(4));
  EXPECT_EQ(result.takeoff_of_max_deg, 13);
  const long double floor_dbi = result.sweep_gain_max - 25;
  EXPECT_NEAR(floor_dbi, -10.7556L, HalfUnit(4));
  // Exact equality holds because the floor is stored in the tables as the maximum less 25,
  // computed the same way as here.
  EXPECT_EQ(SmallestGain(t), floor_dbi);

  // These are indices 78 and 46.
  const int eta13 = FrontIndex(13), eta45 = FrontIndex(45);
  EXPECT_NEAR(t.g1[eta13], 9.3356L, HalfUnit(4));
  EXPECT_NEAR(t.g2[eta13], 12.4013L, HalfUnit(4));
  EXPECT_EQ(t.g3[eta13], result.sweep_gain_max);
  EXPECT_NEAR(t.g1[eta45], 1.0805L, HalfUnit(4));
  EXPECT_EQ(t.g2[eta45], floor_dbi);  // -12.7760 computed, floored
  EXPECT_NEAR(t.g3[eta45], -1.1275L, HalfUnit(4));
  // Both horizons (front index 91, back index 181) end at the floor.
  for (const auto* table : {&t.g1, &t.g2, &t.g3}) {
    EXPECT_EQ((*table)[91], floor_dbi);
    EXPECT_EQ((*table)[181], floor_dbi);
  }
}

TEST(ElevationSweepTest, TakeoffFollowsG3EvenWhenAnotherLengthSetsTheMaximum) {
  RunInputs inputs = WorkedExampleInputs();
  inputs.pattern_azimuth_deg = 30;
  inputs.feed_height_m = 3;
  inputs.term_height_m = 15;
  const auto run = Prepare(inputs);
  ASSERT_TRUE(AllLegsBuildable(run.inputs, run.values, run.constants));
  GainTables t;
  const SweepResult result = ElevationSweep(run.inputs, run.values, run.constants, t);
  EXPECT_NEAR(result.sweep_gain_max, 3.7873L, HalfUnit(4));
  // G2 sets the maximum at Eta 56, index 35, but the reported take-off of 38 belongs to the peak
  // of G3, index 53, although that peak is lower (3.6217 against 3.7873).
  EXPECT_EQ(t.g2[FrontIndex(56)], result.sweep_gain_max);
  EXPECT_EQ(result.takeoff_of_max_deg, 38);
  EXPECT_NEAR(t.g3[FrontIndex(38)], 3.6217L, HalfUnit(4));
  // Starting one past begin() leaves out the unused index 0.
  EXPECT_EQ(*std::max_element(t.g3.begin() + 1, t.g3.end()), t.g3[FrontIndex(38)]);
}

TEST(ElevationSweepTest, EqualGainsKeepEverythingAndTakeTheLastIndexInTheBackHalf) {
  // A negative input resistance puts every gain at -70 dBi.
  RunInputs inputs = WorkedExampleInputs();
  inputs.frequency_mhz = 50;
  inputs.wire_diameter_cm = 100;
  inputs.apex_deg = 90;
  const auto run = Prepare(inputs);
  ASSERT_LT(run.values.input_resistance_ohm, 0);
  GainTables t;
  const SweepResult result = ElevationSweep(run.inputs, run.values, run.constants, t);
  const long double floor_dbi = t.g1[1];
  EXPECT_NEAR(floor_dbi, -70, 1e-15L);
  // With equal gains the maximum is the common value, and the floor 25 below it changes nothing.
  EXPECT_EQ(result.sweep_gain_max, floor_dbi);
  for (int index = 1; index <= 181; ++index) {
    ASSERT_EQ(t.g1[index], floor_dbi) << index;
    ASSERT_EQ(t.g2[index], floor_dbi) << index;
    ASSERT_EQ(t.g3[index], floor_dbi) << index;
  }
  // The tie goes to index 181, the horizon at the back: take-off 0, not -90.
  EXPECT_EQ(result.takeoff_of_max_deg, 0);
}

TEST(ElevationSweepTest, TakeoffOfATableIndexCountsFromTheHorizonOnBothSides) {
  // Up to index 91 the take-off is 91 - index, beyond it 181 - index: 78 gives 13 and 150 gives
  // 31.
  const std::pair<int, int> cases[] = {{1, 90}, {78, 13}, {91, 0}, {92, 89}, {150, 31}, {181, 0}};
  for (const auto& [index, takeoff_deg] : cases) {
    EXPECT_EQ(ElevationTakeoffDeg(index), takeoff_deg) << index;
  }
}

TEST(AzimuthSweepTest, AgreesWithTheElevationPlaneAlongTheAxis) {
  // At take-off 13, azimuth 0 and 180 lie in the elevation plane of azimuth 0.
  const auto run = Prepare(WorkedExampleInputs());
  GainTables elevation, azimuth;
  const SweepResult el = ElevationSweep(run.inputs, run.values, run.constants, elevation);
  const SweepResult az = AzimuthSweep(run.inputs, run.values, run.constants, azimuth);
  EXPECT_NEAR(az.sweep_gain_max, el.sweep_gain_max, 1e-12L);
  // This is index 168, whose take-off is 181 - 168 = 13, the same height above the horizon as the
  // front direction.
  const int back_eta13 = 91 + 77;  // zenith angle 77 at the back
  // Pointers to members let one loop compare the same table in both results.
  for (auto member : {&GainTables::g1, &GainTables::g2, &GainTables::g3}) {
    EXPECT_NEAR((azimuth.*member)[1], (elevation.*member)[FrontIndex(13)], 1e-12L);
    EXPECT_NEAR((azimuth.*member)[181], (elevation.*member)[back_eta13], 1e-12L);
  }
  EXPECT_EQ(SmallestGain(azimuth), az.sweep_gain_max - 25);
}

struct AwkwardRun {
  const char* what;
  RunInputs inputs;
};

TEST(SweepsTest, BuildableRunsNeverProduceUndefinedGains) {
  std::vector<AwkwardRun> runs;
  // Each run starts again from the worked example, so the changes of one case do not add to those
  // of another.
  auto add = [&runs](const char* what, auto change) {
    RunInputs inputs = WorkedExampleInputs();
    change(inputs);
    runs.push_back({what, inputs});
  };
  add("apex 180, equal heights", [](RunInputs& r) { r.apex_deg = 180; });
  add("apex 180, thickest wire", [](RunInputs& r) { r.apex_deg = 180; r.wire_diameter_cm = 100; });
  add("on the ground", [](RunInputs& r) { r.feed_height_m = 0; r.term_height_m = 0; });
  add("free space", [](RunInputs& r) { r.ground_epsilon_r = 1; r.ground_sigma = 0; });
  // The drop of 9 m is close to the leg length of 10 m, so the legs are nearly vertical yet still
  // buildable.
  add("highest, sloping down", [](RunInputs& r) {
    r.feed_height_m = 999;
    r.term_height_m = 990;
    r.element_length = {10, 10, 10};
  });
  add("side plane, steep take-off", [](RunInputs& r) {
    r.pattern_azimuth_deg = -90;
    r.takeoff_deg = 89;
    r.ground_sigma = 99;
  });
  for (const AwkwardRun& awkward : runs) {
    const auto run = Prepare(awkward.inputs);
    // The promise of finite gains is made for buildable runs, so a case that stopped being
    // buildable must fail here and not pass by accident.
    ASSERT_TRUE(AllLegsBuildable(run.inputs, run.values, run.constants)) << awkward.what;
    GainTables t;
    // Both sweeps write to the same tables, and each is checked before the next one overwrites it.
    for (bool elevation : {true, false}) {
      const SweepResult result =
          elevation ? ElevationSweep(run.inputs, run.values, run.constants, t)
                    : AzimuthSweep(run.inputs, run.values, run.constants, t);
      ASSERT_TRUE(std::isfinite(result.sweep_gain_max)) << awkward.what;
      for (int index = 1; index <= 181; ++index) {
        for (long double gain : {t.g1[index], t.g2[index], t.g3[index]}) {
          ASSERT_TRUE(std::isfinite(gain)) << awkward.what << " index " << index;
          // Holds without a tolerance, since a floored gain is exactly this difference.
          ASSERT_GE(gain, result.sweep_gain_max - 25) << awkward.what << " index " << index;
          ASSERT_LE(gain, result.sweep_gain_max) << awkward.what << " index " << index;
        }
      }
    }
  }
}

}  // namespace
}  // namespace sv
