// The travelling-wave model against NEC-2 on 32 designs chosen, and written
// here, before they were run: 1.8 to 50 MHz, apex angles of 20 to 120
// degrees, feed and termination heights of 3 to 30 m (equal, sloping up and
// sloping down), legs of 1 to 8 wavelengths, grounds from 5 / 0.001 to
// 81 / 5, and two cuts at azimuths other than 0. The designs of the earlier
// validation are among them, and so are the two designs that Debian's
// nec2c got wrong (1.8 MHz over 15 / 0.01 with 170 m legs, and an 80 m V as
// a new user would try it).
//
// Every length is put through veecheck's own path (the elevation pattern
// file, the two decks, the suite's solver, the comparison) and must solve
// physically. Its main lobe agrees when the take-off angles are within
// 2 degrees on the same side and the gains within 3 dB. A length that
// missed when the designs were first run is kept and marked, and must go on
// missing until docs/validation.md, which explains it, is brought up to
// date. The table printed is the one in that document, with the counts
// under it.
//
// The designs are solved in parallel, each in a folder of its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "console/number_text.h"
#include "console/fatal_error.h"
#include "files/files.h"
#include "programs/veecheck/veecheck_flow.h"
#include "veecheck/elevation_file.h"

#ifndef SV_SUITE_SOLVER
#error "SV_SUITE_SOLVER names the suite's nec2c as the build installs it"
#endif

namespace sv {
namespace {

struct ValidationDesign {
  const char* name;
  long double frequency_mhz, apex_deg, diameter_cm, epsilon_r, sigma, azimuth_deg, feed_height_m, term_height_m;
  std::array<long double, 3> lengths_m;
  // Lengths found to miss when first run (docs/validation.md says why).
  std::array<bool, 3> misses{};
};

const ValidationDesign kDesigns[] = {
    // name, MHz, apex, diameter cm, eps_r, sigma, azimuth, feed m, termination m, lengths m
    {"WorkedExample28MHz", 28, 40, 0.2L, 13, 0.005L, 0, 10, 10, {20, 30, 40}},
    {"Legs170m1800kHz", 1.8L, 90, 0.2L, 15, 0.01L, 0, 30, 30, {170, 250, 330}},
    {"NewUser80m", 3.6L, 30, 0.2L, 13, 0.005L, 0, 15, 15, {100, 150, 200}},
    {"SeaWater3600kHz", 3.6L, 73, 0.2L, 81, 5, 0, 20, 20, {100, 150, 200}},
    {"PoorGround7MHz", 7.1L, 67, 0.2L, 5, 0.001L, 0, 15, 15, {60, 90, 120}},
    {"AverageGround14MHz", 14.2L, 58, 0.2L, 13, 0.005L, 0, 12, 12, {40, 60, 80}},
    {"SlopingDown21MHz", 21.2L, 55, 0.2L, 13, 0.005L, 0, 15, 3, {30, 45, 60}},
    {"LowAndLong18MHz", 18.1L, 48, 0.2L, 10, 0.002L, 0, 8, 8, {50, 70, 90}},
    {"TopBandPoorGround", 1.85L, 100, 0.4L, 5, 0.001L, 0, 20, 20, {180, 300, 400}},
    {"TopBandSlopingUp", 1.9L, 80, 0.3L, 13, 0.005L, 0, 10, 25, {200, 350, 500}},
    {"WideApex3700kHz", 3.7L, 120, 0.2L, 15, 0.01L, 0, 25, 25, {90, 120, 160}, {false, true, false}},
    {"SlopingDown5MHz", 5.35L, 60, 0.2L, 13, 0.005L, 0, 18, 10, {80, 120, 160}},
    {"LongLegs7MHz", 7.1L, 35, 0.2L, 13, 0.005L, 0, 20, 20, {170, 250, 330}},
    {"SeaWater7MHz", 7.05L, 45, 0.2L, 81, 5, 0, 12, 12, {80, 120, 160}},
    {"Azimuth20At10MHz", 10.12L, 50, 0.2L, 13, 0.005L, 20, 12, 12, {60, 90, 120}, {true, false, false}},
    {"DryGroundSlopingDown10MHz", 10.1L, 70, 0.2L, 5, 0.001L, 0, 10, 4, {35, 50, 70}},
    {"SlopingUp14MHz", 14.1L, 45, 0.2L, 13, 0.005L, 0, 5, 15, {50, 75, 100}},
    {"LongLegs14MHz", 14.2L, 25, 0.2L, 13, 0.005L, 0, 15, 15, {100, 130, 165}},
    {"WetGround14MHz", 14.25L, 60, 0.2L, 30, 0.03L, 0, 10, 10, {40, 60, 80}},
    {"AzimuthMinus30At18MHz", 18.1L, 45, 0.2L, 13, 0.005L, -30, 10, 10, {40, 60, 80}},
    {"LowHeights21MHz", 21.1L, 50, 0.2L, 13, 0.005L, 0, 3, 3, {30, 45, 60}},
    {"HighHeights21MHz", 21.3L, 40, 0.2L, 13, 0.005L, 0, 30, 30, {40, 60, 80}},
    {"SeaWater25MHz", 24.9L, 40, 0.2L, 81, 5, 0, 8, 8, {30, 45, 60}},
    {"HighSlopingDown28MHz", 28.5L, 35, 0.2L, 13, 0.005L, 0, 20, 6, {40, 60, 80}},
    {"PoorGroundThinWire29MHz", 29, 30, 0.15L, 5, 0.001L, 0, 6, 6, {25, 40, 60}},
    {"SixMetres", 50.1L, 45, 0.2L, 13, 0.005L, 0, 6, 6, {12, 24, 36}},
    {"SixMetresSlopingDown", 50, 30, 0.2L, 13, 0.005L, 0, 10, 3, {20, 35, 47}},
    {"SixMetresPoorGround", 50.2L, 60, 0.2L, 5, 0.001L, 0, 4, 4, {8, 12, 18}},
    {"GoodGround21MHz", 21.2L, 60, 0.2L, 20, 0.02L, 0, 9, 9, {20, 30, 40}},
    {"NarrowApex7MHz", 7.2L, 20, 0.2L, 13, 0.005L, 0, 15, 15, {250, 290, 330}},
    {"HighWideApexSeaWater3550kHz", 3.55L, 110, 0.3L, 81, 5, 0, 30, 30, {90, 130, 170}},
    {"SlopingUp25MHz", 24.9L, 55, 0.2L, 10, 0.002L, 0, 4, 12, {15, 25, 35}},
};

// The limits of agreement.
constexpr int kTakeoffToleranceDeg = 2;
constexpr double kGainToleranceDb = 3;

// Ohms to one decimal as veecheck's table shows them (the masks round
// halves up, where printf would round a report's exact .x5 to even).
std::string Tenths(double value) {
  std::string text = FormatMasked("########.#", {static_cast<long double>(value)});
  text.erase(0, text.find_first_not_of(' '));
  return text;
}

struct DesignResult {
  std::array<LengthCheck, 3> checks;
  std::string error;  // a fatal error of the run, if there was one
};

DesignResult RunDesign(const ValidationDesign& d, const NecSolver& solver, const std::filesystem::path& folder) {
  RunInputs inputs;
  inputs.frequency_mhz = d.frequency_mhz;
  inputs.apex_deg = d.apex_deg;
  inputs.wire_diameter_cm = d.diameter_cm;
  inputs.ground_epsilon_r = d.epsilon_r;
  inputs.ground_sigma = d.sigma;
  inputs.pattern_azimuth_deg = d.azimuth_deg;
  inputs.feed_height_m = d.feed_height_m;
  inputs.term_height_m = d.term_height_m;
  inputs.element_length = d.lengths_m;
  inputs.takeoff_deg = 10;

  DesignResult result;
  try {
    WorkingDirectory files(folder);
    files.ReplaceFile("SV_ELPAT.DAT", testing_support::ElevationFileText(inputs));
    PatternDesign design = ReadPatternDesign(files.ReadWholeFile("SV_ELPAT.DAT"), "SV_ELPAT.DAT");
    const FineSegments segments = WriteNecDecks(files, design);
    result.checks = SolveAndCompare(files, solver, design, segments, [](std::string_view) {});
  } catch (const FatalError& error) {
    result.error = error.ReportText();
  }
  return result;
}

bool TakeoffAgrees(const LengthCheck& check) {
  return check.model.AtBack() == check.nec.lobe.AtBack() &&
         std::abs(check.TakeoffDifferenceDeg()) <= kTakeoffToleranceDeg;
}
bool GainAgrees(const LengthCheck& check) { return std::abs(check.GainDifferenceDb()) <= kGainToleranceDb; }

std::string TakeoffText(const MainLobe& lobe) {
  return std::to_string(lobe.TakeoffDeg()) + (lobe.AtBack() ? "b" : "");
}

TEST(Validation, ModelAgainstNec2OnEveryDesign) {
  // SLOPINGVEE_VALIDATION_SOLVER puts another nec2c through the same
  // designs (docs/validation.md shows what Debian's made of them).
  const char* other_solver = std::getenv("SLOPINGVEE_VALIDATION_SOLVER");
  const std::filesystem::path solver_path = other_solver && *other_solver ? other_solver : SV_SUITE_SOLVER;
  if (!std::filesystem::exists(solver_path)) {
    GTEST_SKIP() << "the suite's solver " << solver_path << " is not built (make builds it)";
  }
  const NecSolver solver{solver_path};
  const size_t design_count = std::size(kDesigns);

  const std::filesystem::path root = std::filesystem::temp_directory_path() /
                                     ("sv_validation_" + std::to_string(::getpid()));
  std::filesystem::create_directories(root);
  std::vector<DesignResult> results(design_count);
  std::atomic<size_t> next{0};
  const unsigned workers = std::clamp(std::thread::hardware_concurrency(), 1u, 6u);
  std::vector<std::thread> threads;
  for (unsigned w = 0; w < workers; ++w) {
    threads.emplace_back([&] {
      for (size_t i = next++; i < design_count; i = next++) {
        const std::filesystem::path folder = root / kDesigns[i].name;
        std::filesystem::create_directories(folder);
        results[i] = RunDesign(kDesigns[i], solver, folder);
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  std::filesystem::remove_all(root);

  int lengths = 0, physical = 0, converged = 0, takeoff_agrees = 0, gain_agrees = 0;
  std::vector<std::string> misses;
  std::printf("| design | L (m) | L (wl) | take-off model | NEC-2 | diff | gain model | NEC-2 | diff | model R | NEC-2 Z |\n");
  std::printf("|---|---|---|---|---|---|---|---|---|---|---|\n");
  for (size_t i = 0; i < design_count; ++i) {
    const ValidationDesign& d = kDesigns[i];
    const DesignResult& result = results[i];
    ASSERT_TRUE(result.error.empty()) << d.name << ": " << result.error;
    for (size_t k = 0; k < 3; ++k) {
      const LengthCheck& check = result.checks[k];
      const std::string where = std::string(d.name) + " L=" + std::to_string(static_cast<int>(d.lengths_m[k])) + " m";
      ++lengths;
      const double wavelengths = check.element_length_m * d.frequency_mhz / 299.8;
      if (!check.NecSolutionPhysical()) {
        std::printf("| %s | %.0f | %.2f | %s | NEC-2 failed: %s | | | | | | |\n", d.name, check.element_length_m,
                    wavelengths, TakeoffText(check.model).c_str(), check.nec.FailureReason().c_str());
        ADD_FAILURE() << where << ": NEC-2 failed: " << check.nec.FailureReason();
        misses.push_back(where + " (NEC-2 failed)");
        continue;
      }
      ++physical;
      converged += check.NecConverged();
      const bool takeoff = TakeoffAgrees(check), gain = GainAgrees(check);
      takeoff_agrees += takeoff;
      gain_agrees += gain;
      std::printf("| %s | %.0f | %.2f | %s | %s | %s%+d%s | %.2f | %.2f | %s%+.2f%s | %s | %s %s%sj%s |\n", d.name,
                  check.element_length_m, wavelengths, TakeoffText(check.model).c_str(),
                  TakeoffText(check.nec.lobe).c_str(), takeoff ? "" : "**", check.TakeoffDifferenceDeg(),
                  takeoff ? "" : "**", check.model.gain_dbi, check.nec.lobe.gain_dbi, gain ? "" : "**",
                  check.GainDifferenceDb(), gain ? "" : "**", Tenths(check.model_resistance_ohm).c_str(),
                  Tenths(check.nec.resistance_ohm).c_str(), check.nec.reactance_ohm < 0 ? "-" : "+",
                  Tenths(std::abs(check.nec.reactance_ohm)).c_str(), check.NecConverged() ? "" : " *");
      if (!(takeoff && gain)) {
        misses.push_back(where + (takeoff ? "" : " (take-off)") + (gain ? "" : " (gain)"));
      }
      if (d.misses[k]) {
        EXPECT_FALSE(takeoff && gain) << where << " agrees now: update docs/validation.md";
      } else {
        EXPECT_TRUE(takeoff) << where << ": take-off " << TakeoffText(check.model) << " against NEC-2's "
                             << TakeoffText(check.nec.lobe);
        EXPECT_TRUE(gain) << where << ": gain " << check.model.gain_dbi << " against NEC-2's "
                          << check.nec.lobe.gain_dbi;
      }
    }
  }
  std::printf("\n%d lengths: %d solve physically, %d converged (1/20 and 1/40 wave within 0.5 dB and 1 deg);\n"
              "%d agree within %d degrees, %d within %.0f dB.\n",
              lengths, physical, converged, takeoff_agrees, kTakeoffToleranceDeg, gain_agrees, kGainToleranceDb);
  for (const std::string& miss : misses) std::printf("miss: %s\n", miss.c_str());
}

}  // namespace
}  // namespace sv
