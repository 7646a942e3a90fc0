#include "antenna/input_resistance.h"

#include <gtest/gtest.h>

#include <cmath>

#include "worked_example_run.h"

namespace sv {
namespace {

using testing_support::HalfUnit;

struct ResistanceCase {
  long double frequency_mhz, wire_diameter_cm, apex_deg;
  long double expected_ohm;
  int decimals;
};

// Through the run's own derivation, as the program computes it.
TEST(InputResistanceTest, WorkedValues) {
  const ResistanceCase cases[] = {
      {28, 0.2L, 40, 692.1484L, 4},  // the worked example
      {30, 0.2L, 60, 729.4L, 1},
      {30, 0.2L, 90, 771.0L, 1},
      {50, 100, 90, -36.0L, 1},  // thick wire: negative, returned as computed
  };
  for (const ResistanceCase& c : cases) {
    RunInputs inputs = testing_support::WorkedExampleInputs();
    inputs.frequency_mhz = c.frequency_mhz;
    inputs.wire_diameter_cm = c.wire_diameter_cm;
    inputs.apex_deg = c.apex_deg;
    const auto run = testing_support::Prepare(inputs);
    EXPECT_NEAR(run.values.input_resistance_ohm, c.expected_ohm, HalfUnit(c.decimals))
        << c.frequency_mhz << " MHz " << c.wire_diameter_cm << " cm " << c.apex_deg << " deg";
  }
}

TEST(InputResistanceTest, ApexAngleOnlyAddsTheLogarithmOfTheHalfAngleSine) {
  const ModelConstants constants = ComputeModelConstants();
  const long double wavelength_m = 10, wire_radius_m = 0.001L;
  const long double straight = InputResistance(wavelength_m, wire_radius_m, constants.half_pi);
  const long double right_angle =
      InputResistance(wavelength_m, wire_radius_m, constants.quarter_pi);
  // apex 180: ln(sin 90) = 0; apex 90: 120 ln(sin 45) = -60 ln 2 lower.
  EXPECT_NEAR(straight - right_angle, 60 * logl(2.0L), 1e-15L);
  // 120 x 0.6 in single precision is 72.0000029, not 72.
  const long double pi = 4 * atanl(1.0L);
  EXPECT_NEAR(straight, 120 * logl(wavelength_m / (2 * pi * wire_radius_m)) - 72.0000029L, 1e-7L);
}

}  // namespace
}  // namespace sv
