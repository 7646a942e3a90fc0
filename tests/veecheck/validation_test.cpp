// The travelling-wave model against NEC-2 on designs chosen before they
// were run: the worked example and designs on other bands, over a poor, an
// average and a sea-water ground, at other heights, one sloping, all at
// azimuth 0, each apex angle near the optimum of the suite's apex model for
// the middle length. For every length the main lobe's take-off angle must
// agree within 2 degrees and its gain within 5 dB. A length that missed
// when the designs were first run is kept, marked, and must go on missing
// until docs/validation.md, which explains it, is brought up to date. The
// table printed is the one in that document.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "machines/test_machine.h"
#include "programs/veecheck/veecheck_flow.h"
#include "veecheck/elevation_file.h"

namespace sv {
namespace {

struct ValidationDesign {
  const char* name;
  long double frequency_mhz, apex_deg, diameter_cm, epsilon_r, sigma, feed_height_m, term_height_m;
  std::array<long double, 3> lengths_m;
  // Lengths found to miss (docs/validation.md says why).
  std::array<bool, 3> misses{};
};

// Apex angles: the optimum (apex model) of the middle length, rounded.
const ValidationDesign kDesigns[] = {
    {"WorkedExample28MHz", 28, 40, 0.2L, 13, 0.005L, 10, 10, {20, 30, 40}},
    // The 20 m termination wires are a quarter wave tall over sea water.
    {"SeaWater3600kHz", 3.6L, 73, 0.2L, 81, 5, 20, 20, {100, 150, 200}},
    {"PoorGround7MHz", 7.1L, 67, 0.2L, 5, 0.001L, 15, 15, {60, 90, 120}},
    {"AverageGround14MHz", 14.2L, 58, 0.2L, 13, 0.005L, 12, 12, {40, 60, 80}},
    {"SlopingDown21MHz", 21.2L, 55, 0.2L, 13, 0.005L, 15, 3, {30, 45, 60}},
    {"LowAndLong18MHz", 18.1L, 48, 0.2L, 10, 0.002L, 8, 8, {50, 70, 90}},
};

class Validation : public testing::TestWithParam<ValidationDesign> {};

TEST_P(Validation, MainLobeAgreesWithNec2) {
  const ValidationDesign& d = GetParam();
  std::optional<NecSolver> solver = FindNecSolver();
  ASSERT_TRUE(solver) << "the validation needs nec2c: sudo apt-get install nec2c";

  RunInputs inputs;
  inputs.frequency_mhz = d.frequency_mhz;
  inputs.apex_deg = d.apex_deg;
  inputs.wire_diameter_cm = d.diameter_cm;
  inputs.ground_epsilon_r = d.epsilon_r;
  inputs.ground_sigma = d.sigma;
  inputs.pattern_azimuth_deg = 0;
  inputs.feed_height_m = d.feed_height_m;
  inputs.term_height_m = d.term_height_m;
  inputs.element_length = d.lengths_m;
  inputs.takeoff_deg = 10;

  TestMachine test;
  test.files().ReplaceFile("SV_ELPAT.DAT", testing_support::ElevationFileText(inputs));
  PatternDesign design = ReadPatternDesign(test.files().ReadWholeFile("SV_ELPAT.DAT"), "SV_ELPAT.DAT");
  WriteNecDecks(test.files(), design);
  std::array<LengthCheck, 3> checks = SolveAndCompare(test.files(), *solver, design, [](std::string_view) {});

  for (size_t i = 0; i < 3; ++i) {
    const LengthCheck& check = checks[i];
    std::printf("| %s | %.1f | %d | %d | %+d | %.2f | %.2f | %+.2f | %.1f | %.1f %+.1fj |\n", d.name,
                check.element_length_m, check.model.TakeoffDeg(), check.nec.TakeoffDeg(),
                check.TakeoffDifferenceDeg(), check.model.gain_dbi, check.nec.gain_dbi, check.GainDifferenceDb(),
                check.model_resistance_ohm, check.nec_resistance_ohm, check.nec_reactance_ohm);
    ASSERT_TRUE(check.NecSolutionPhysical()) << "failed NEC-2 solve, L=" << check.element_length_m;
    const bool agrees = !check.model.AtBack() && !check.nec.AtBack() &&
                        std::abs(check.TakeoffDifferenceDeg()) <= 2 && std::abs(check.GainDifferenceDb()) <= 5.0;
    if (d.misses[i]) {
      EXPECT_FALSE(agrees) << "L=" << check.element_length_m << " agrees now: update docs/validation.md";
    } else {
      EXPECT_FALSE(check.model.AtBack() || check.nec.AtBack()) << "main lobe at the back, L=" << check.element_length_m;
      EXPECT_LE(std::abs(check.TakeoffDifferenceDeg()), 2) << "take-off, L=" << check.element_length_m;
      EXPECT_LE(std::abs(check.GainDifferenceDb()), 5.0) << "gain, L=" << check.element_length_m;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Designs, Validation, testing::ValuesIn(kDesigns),
                         [](const testing::TestParamInfo<ValidationDesign>& info) { return info.param.name; });

}  // namespace
}  // namespace sv
