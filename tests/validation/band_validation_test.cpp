// bandopt's leaders against NEC-2 on 7 problems chosen, and written here,
// before they were run: 160 m to 6 m, one to three bands, grounds from very
// poor (5 / 0.001) to sea water (81 / 5), with the benchmark problem among
// them. Each problem goes through bandopt's own path: the search of its
// grid, the reports of the three best, the NEC-2 check of every design on
// every band (swept decks solved side by side with the suite's solver).
//
// Per design and band the model's worst wanted-angle gain agrees with
// NEC-2's when within 3 dB, and the take-off angles of the main lobe at the
// band centre when within 2 degrees; per problem, whether NEC-2 keeps the
// model's winner first. Every frequency must solve physically. A design and
// band (or a winner) that missed when the problems were first run is kept
// and marked, and must go on missing until docs/validation.md, which
// explains it, is brought up to date. The table printed is the one in that
// document.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bandcheck/band_check.h"
#include "console/fatal_error.h"
#include "files/files.h"
#include "programs/bandopt/nec_check_files.h"
#include "search/design_report.h"
#include "search/design_search.h"

#ifndef SV_SUITE_SOLVER
#error "SV_SUITE_SOLVER names the suite's nec2c as the build installs it"
#endif

namespace sv {
namespace {

struct BandValidationProblem {
  const char* name;
  std::vector<Band> bands;
  int lowest_deg, highest_deg;
  long double epsilon_r, sigma;
  long double feed_low_m, feed_high_m, term_low_m, term_high_m;
  long double longest_leg_m, yard_length_m, yard_width_m;
  long double apex_low_deg, apex_high_deg, apex_step_deg, leg_step_m, height_step_m;
  // Found to miss when first run (docs/validation.md says why): per design
  // 1-3 and band, "g" the gain, "t" the take-off, "gt" both; and whether
  // NEC-2 put another design first.
  std::vector<std::vector<std::string>> misses{};
  bool winner_miss = false;
};

const BandValidationProblem kProblems[] = {
    // name, bands, take-off, ground, feed heights, termination heights, longest leg, yard, grid
    {"TopBandPoorGround", {{1.8L, 2.0L}}, 10, 30, 5, 0.001L, 10, 20, 10, 20, 250, 250, 150, 30, 120, 5, 5, 5, {}, true},
    {"EightyAndFortyAverageGround", {{3.5L, 3.8L}, {7.0L, 7.2L}}, 15, 35, 13, 0.005L, 8, 16, 8, 16, 150, 150, 100,
     20, 120, 5, 5, 4},
    {"BenchmarkFortyAndTwenty", {{7.0L, 7.3L}, {14.0L, 14.35L}}, 5, 20, 13, 0.005L, 4, 20, 4, 20, 200, 150, 100,
     10, 120, 1, 1, 1},
    {"ThirtyMetresWetGround", {{10.1L, 10.15L}}, 8, 20, 30, 0.03L, 10, 20, 10, 20, 100, 100, 60, 20, 120, 5, 2, 5, {},
     true},
    {"SeventeenAndTwelveGoodGround", {{18.068L, 18.168L}, {24.89L, 24.99L}}, 5, 15, 20, 0.02L, 8, 14, 8, 14, 80, 80,
     50, 20, 100, 5, 2, 3},
    {"TwentyFifteenTenSeaWater", {{14.0L, 14.35L}, {21.0L, 21.45L}, {28.0L, 28.5L}}, 3, 12, 81, 5, 6, 12, 6, 12, 60,
     60, 40, 10, 120, 5, 2, 2},
    {"SixMetresPoorGround", {{50.0L, 50.5L}}, 2, 10, 5, 0.001L, 4, 8, 4, 8, 25, 25, 15, 20, 90, 5, 1, 2},
};

constexpr double kGainToleranceDb = 3;
constexpr int kTakeoffToleranceDeg = 2;

BandProblem ProblemOf(const BandValidationProblem& p) {
  BandProblem problem;
  problem.bands = p.bands;
  problem.lowest_takeoff_deg = p.lowest_deg;
  problem.highest_takeoff_deg = p.highest_deg;
  problem.azimuth_deg = 0;
  problem.ground_epsilon_r = p.epsilon_r;
  problem.ground_sigma = p.sigma;
  problem.wire_diameter_cm = 0.2L;
  problem.yard_length_m = p.yard_length_m;
  problem.yard_width_m = p.yard_width_m;
  problem.grid = DesignGrid{p.apex_low_deg, p.apex_high_deg, p.apex_step_deg, p.leg_step_m, p.height_step_m,
                            p.feed_low_m,   p.feed_high_m,   p.term_low_m,    p.term_high_m, p.longest_leg_m};
  problem.feed_line_ohm = 600;
  return problem;
}

std::string Miss(const BandValidationProblem& p, size_t design, size_t band) {
  if (design >= p.misses.size() || band >= p.misses[design].size()) return "";
  return p.misses[design][band];
}

TEST(BandValidation, LeadersAgainstNec2OnEveryProblem) {
  const char* other_solver = std::getenv("SLOPINGVEE_VALIDATION_SOLVER");
  const std::filesystem::path solver_path = other_solver && *other_solver ? other_solver : SV_SUITE_SOLVER;
  if (!std::filesystem::exists(solver_path)) {
    GTEST_SKIP() << "the suite's solver " << solver_path << " is not built (make builds it)";
  }
  const NecSolver solver{solver_path};
  const std::filesystem::path root =
      std::filesystem::temp_directory_path() / ("sv_band_validation_" + std::to_string(::getpid()));

  int rows = 0, gain_agrees = 0, takeoff_agrees = 0, converged = 0, winners_kept = 0;
  std::vector<std::string> misses;
  std::printf("| problem | design | band (MHz) | W model | W NEC-2 | diff | take-off model | NEC-2 | NEC-2 Z centre | "
              "SWR model | NEC-2 |\n|---|---|---|---|---|---|---|---|---|---|---|\n");
  for (const BandValidationProblem& p : kProblems) {
    SCOPED_TRACE(p.name);
    const BandProblem problem = ProblemOf(p);
    const SearchOutcome outcome = SearchDesigns(problem, [](uint64_t) { return true; });
    ASSERT_GE(outcome.best.size(), 3u) << p.name;
    std::vector<RankedDesign> leaders(outcome.best.begin(), outcome.best.begin() + 3);
    const std::vector<DesignReport> reports = ReportDesigns(problem, leaders);
    std::vector<Design> designs;
    for (const DesignReport& report : reports) designs.push_back(report.ranked.design);
    const std::filesystem::path folder = root / p.name;
    std::filesystem::create_directories(folder);
    std::optional<std::vector<DesignCheck>> checks;
    try {
      checks = RunBandCheck(solver, WorkingDirectory(folder), problem, designs, 600, 6,
                            [](const NecBatchProgress&) { return true; });
    } catch (const FatalError& error) {
      FAIL() << p.name << ": " << error.ReportText();
    }
    ASSERT_TRUE(checks);
    for (size_t d = 0; d < checks->size(); ++d) {
      const Design& design = reports[d].ranked.design;
      for (size_t b = 0; b < p.bands.size(); ++b) {
        const BandCheck& nec = (*checks)[d].bands[b];
        const BandReport& model = reports[d].bands[b];
        const std::string where = std::string(p.name) + " design " + std::to_string(d + 1) + " band " +
                                  std::to_string(b + 1);
        ++rows;
        ASSERT_EQ(nec.FailedCount(), 0) << where << ": NEC-2 failed at " << nec.FailedCount() << " frequencies";
        const double model_w = static_cast<double>(model.worst_wanted_gain_dbi);
        const double nec_w = *nec.WorstWantedGain();
        const bool gain = std::abs(nec_w - model_w) <= kGainToleranceDb;
        const int takeoff_difference = nec.Centre().lobe.TakeoffDeg() - model.centre_takeoff_deg;
        const bool takeoff = std::abs(takeoff_difference) <= kTakeoffToleranceDeg;
        gain_agrees += gain;
        takeoff_agrees += takeoff;
        converged += nec.Converged();
        char line[512];
        std::snprintf(line, sizeof line,
                      "| %s | %d: %.0f deg, %.0f m, %.0f/%.0f m | %.3f-%.3f | %.2f | %.2f | %s%+.2f%s | %d | %d (%s%+d%s) | "
                      "%.1f %sj%.1f%s | %.2f | %.2f |\n",
                      p.name, static_cast<int>(d + 1), static_cast<double>(design.apex_deg),
                      static_cast<double>(design.leg_m), static_cast<double>(design.feed_height_m),
                      static_cast<double>(design.term_height_m), static_cast<double>(p.bands[b].low_mhz),
                      static_cast<double>(p.bands[b].high_mhz), model_w, nec_w, gain ? "" : "**", nec_w - model_w,
                      gain ? "" : "**", model.centre_takeoff_deg, nec.Centre().lobe.TakeoffDeg(), takeoff ? "" : "**",
                      takeoff_difference, takeoff ? "" : "**", nec.Centre().feed_r_ohm,
                      nec.Centre().feed_x_ohm < 0 ? "-" : "+", std::abs(nec.Centre().feed_x_ohm),
                      nec.Converged() ? "" : " *", static_cast<double>(model.worst_swr), *nec.WorstSwr());
        std::fputs(line, stdout);
        const std::string marked = Miss(p, d, b);
        const std::string found = std::string(gain ? "" : "g") + (takeoff ? "" : "t");
        if (!found.empty()) misses.push_back(where + " (" + found + ")");
        EXPECT_EQ(found, marked) << where << ": W " << model_w << " against NEC-2's " << nec_w << ", take-off "
                                 << model.centre_takeoff_deg << " against " << nec.Centre().lobe.TakeoffDeg()
                                 << (marked.empty() ? "" : "; if it agrees now, update docs/validation.md");
      }
    }
    const std::vector<int> ranks = NecRanks(*checks);
    const bool winner_kept = ranks[0] == 1;
    winners_kept += winner_kept;
    std::printf("| %s | merits, model: %.2f / %.2f / %.2f | NEC-2: %.2f / %.2f / %.2f | NEC-2's ranks %d %d %d | | | | | "
                "| | |\n",
                p.name, static_cast<double>(reports[0].ranked.merit_dbi), static_cast<double>(reports[1].ranked.merit_dbi),
                static_cast<double>(reports[2].ranked.merit_dbi), (*checks)[0].Merit().value_or(NAN),
                (*checks)[1].Merit().value_or(NAN), (*checks)[2].Merit().value_or(NAN), ranks[0], ranks[1], ranks[2]);
    if (!winner_kept) misses.push_back(std::string(p.name) + " (winner)");
    EXPECT_EQ(!winner_kept, p.winner_miss) << p.name << ": NEC-2's ranks " << ranks[0] << " " << ranks[1] << " "
                                          << ranks[2];
  }
  std::filesystem::remove_all(root);
  std::printf("\n%d designs and bands: %d within %.0f dB, %d within %d degrees, %d converged; "
              "NEC-2 keeps the model's winner first in %d of %zu problems.\n",
              rows, gain_agrees, kGainToleranceDb, takeoff_agrees, kTakeoffToleranceDeg, converged, winners_kept,
              std::size(kProblems));
  for (const std::string& miss : misses) std::printf("miss: %s\n", miss.c_str());
}

}  // namespace
}  // namespace sv
