// bandopt's match search against NEC-2 on three problems chosen, and
// written here, before they were run: 40 m alone over average ground (the
// loads at the legs' ends), 20 m and 15 m over good ground (the loads at
// the ground), 10 m over sea water (at the legs' ends). Each goes through
// the match search's own path: the plateau within 0.5 dB, 20 of its
// designs chosen farthest first, each solved on every band with 600 ohm
// loads, the front and the recommended design.
//
// The recommended design is then solved again from a deck this test writes
// from the geometry by hand (its own coordinates and segment counts, not
// the suite's deck code): at every frequency its feed impedance must agree
// within 1 % and its wanted-angle gain within 0.05 dB. The table printed
// compares the recommended design with the model's best, per problem, in
// NEC-2 merit, worst SWR and worst front-to-back (docs/validation.md).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

#include "bandcheck/match_run.h"
#include "bandcheck/match_summary.h"
#include "bandcheck/plateau_choice.h"
#include "console/fatal_error.h"
#include "files/files.h"
#include "nec/nec_sweep_report.h"
#include "nec/nec_solver.h"
#include "programs/bandopt/nec_check_files.h"
#include "search/plateau_search.h"

#ifndef SV_SUITE_SOLVER
#error "SV_SUITE_SOLVER names the suite's nec2c as the build installs it"
#endif

namespace sv {
namespace {

struct MatchValidationProblem {
  const char* name;
  std::vector<Band> bands;
  int lowest_deg, highest_deg;
  long double epsilon_r, sigma;
  long double feed_low_m, feed_high_m, term_low_m, term_high_m;
  long double longest_leg_m, yard_length_m, yard_width_m;
  long double apex_low_deg, apex_high_deg, apex_step_deg, leg_step_m, height_step_m;
  LoadLayout layout;
};

const MatchValidationProblem kProblems[] = {
    // name, bands, take-off, ground, feed heights, termination heights, longest leg, yard, grid, layout
    {"FortyMetresAverageGround", {{7.0L, 7.3L}}, 10, 25, 13, 0.005L, 8, 16, 8, 16, 90, 90, 60, 20, 100, 5, 3, 4,
     LoadLayout::kLegEnd},
    {"TwentyAndFifteenGoodGround", {{14.0L, 14.35L}, {21.0L, 21.45L}}, 5, 15, 20, 0.02L, 8, 14, 8, 14, 60, 60, 40, 20,
     90, 5, 2, 3, LoadLayout::kGround},
    {"TenMetresSeaWater", {{28.0L, 28.5L}}, 3, 10, 81, 5, 6, 10, 6, 10, 40, 40, 30, 20, 80, 5, 2, 2,
     LoadLayout::kLegEnd},
};

constexpr long double kMarginDb = 0.5L;
constexpr size_t kDesigns = 20;
constexpr double kTerminationOhm = 600;
constexpr double kImpedanceTolerance = 0.01;
constexpr double kGainToleranceDb = 0.05;

BandProblem ProblemOf(const MatchValidationProblem& p) {
  BandProblem problem;
  problem.bands = p.bands;
  problem.lowest_takeoff_deg = p.lowest_deg;
  problem.highest_takeoff_deg = p.highest_deg;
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

// A deck written from the geometry: the apex at x = 0, a one-segment feed
// wire across it along y (a hundredth of a wavelength at the band's high
// edge, at least 8 radii), each leg from an end of it rising or falling
// from the feed height to the ends' height, the two at the apex angle to
// each other; from each leg's end a wire straight down to the ground with
// the load on its top segment (E) or its lowest (G); every wire cut into
// segments no longer than 1/40 wavelength at the high edge.
std::string HandDeck(const BandProblem& problem, const Design& d, const Band& band, LoadLayout layout,
                     double ohm) {
  const double wavelength = 299.8 / static_cast<double>(band.high_mhz);
  const double radius = static_cast<double>(problem.wire_diameter_cm) / 200;  // cm of diameter to m of radius
  const double feed_wire = std::max(wavelength / 100, 8 * radius);
  // The legs' unit vectors (c cos p, +-c sin p, s): their dot product
  // c^2 cos 2p + s^2 is the cosine of the apex angle.
  const double s = (d.term_height_m - d.feed_height_m) / d.leg_m;
  const double c2 = 1 - s * s;
  const double cos_2p = (std::cos(d.apex_deg * std::numbers::pi / 180) - s * s) / c2;
  const double p = std::acos(cos_2p) / 2;
  const double c = std::sqrt(c2);
  const double x = d.leg_m * c * std::cos(p), y = d.leg_m * c * std::sin(p);
  auto segments = [&](double length) { return static_cast<int>(std::ceil(length * 40 / wavelength - 1e-9)); };
  char line[512];
  std::string deck = "CM match search validation, written by hand\r\nCE\r\n";
  auto wire = [&](int tag, int n, double x1, double y1, double z1, double x2, double y2, double z2) {
    std::snprintf(line, sizeof line, "GW %d %d %.9g %.9g %.9g %.9g %.9g %.9g %.9g\r\n", tag, n, x1, y1, z1, x2, y2, z2,
                  radius);
    deck += line;
  };
  const double h = d.feed_height_m, t = d.term_height_m, half = feed_wire / 2;
  wire(1, 1, 0, -half, h, 0, half, h);
  wire(2, segments(d.leg_m), 0, half, h, x, half + y, t);
  wire(3, segments(d.leg_m), 0, -half, h, x, -half - y, t);
  const int down = segments(t);
  wire(4, down, x, half + y, 0, x, half + y, t);
  wire(5, down, x, -half - y, 0, x, -half - y, t);
  deck += "GE 1\r\n";
  const int loaded = layout == LoadLayout::kGround ? 1 : down;
  for (int tag : {4, 5}) {
    std::snprintf(line, sizeof line, "LD 4 %d %d %d %.9g 0\r\n", tag, loaded, loaded, ohm);
    deck += line;
  }
  std::snprintf(line, sizeof line, "GN 2 0 0 0 %.9g %.9g\r\n", static_cast<double>(problem.ground_epsilon_r),
                static_cast<double>(problem.ground_sigma));
  deck += line;
  deck += "EX 0 1 1 0 1 0\r\n";
  // NEC-2 takes the edges in double.
  const double low = static_cast<double>(band.low_mhz), high = static_cast<double>(band.high_mhz);
  std::snprintf(line, sizeof line, "FR 0 11 0 0 %.15g %.15g\r\n", low, (high - low) / 10);
  deck += line;
  deck += "RP 0 181 1 1000 -90 0 1 0\r\nEN\r\n";
  return deck;
}

std::string Number(double value, int decimals) {
  char text[32];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

std::string DesignText(const Design& d) {
  return Number(d.apex_deg, 0) + " deg, " + Number(d.leg_m, 0) + " m, " + Number(d.feed_height_m, 0) + "/" +
         Number(d.term_height_m, 0) + " m";
}

TEST(MatchValidation, RecommendedDesignAgainstAHandWrittenDeck) {
  const char* other_solver = std::getenv("SLOPINGVEE_VALIDATION_SOLVER");
  const std::filesystem::path solver_path = other_solver && *other_solver ? other_solver : SV_SUITE_SOLVER;
  if (!std::filesystem::exists(solver_path)) {
    GTEST_SKIP() << "the suite's solver " << solver_path << " is not built (make builds it)";
  }
  const NecSolver solver{solver_path};
  const std::filesystem::path root =
      std::filesystem::temp_directory_path() / ("sv_match_validation_" + std::to_string(::getpid()));
  double largest_z = 0, largest_w = 0;
  size_t hand_frequencies = 0;
  std::printf("| problem | plateau | solved | front | design | NEC-2 merit | worst SWR | worst F/B (dB) | model merit |\n"
              "|---|---|---|---|---|---|---|---|---|\n");
  for (const MatchValidationProblem& p : kProblems) {
    SCOPED_TRACE(p.name);
    const BandProblem problem = ProblemOf(p);
    const BandProblem check_problem = problem;
    const PlateauOutcome plateau = SearchPlateau(problem, kMarginDb, [](uint64_t) { return true; });
    ASSERT_FALSE(plateau.designs.empty());
    std::vector<Design> designs;
    for (const RankedDesign& d : plateau.designs) designs.push_back(d.design);
    const DesignGrid& g = problem.grid;
    const DesignSpans spans{static_cast<double>(g.apex_high_deg - g.apex_low_deg),
                            static_cast<double>(g.longest_leg_m - g.leg_step_m),
                            static_cast<double>(g.feed_high_m - g.feed_low_m),
                            static_cast<double>(g.term_high_m - g.term_low_m)};
    const std::vector<size_t> chosen = ChoosePlateauDesigns(designs, spans, kDesigns);
    std::vector<MatchCase> cases;
    for (size_t k : chosen) cases.push_back(MatchCase{designs[k], kTerminationOhm});
    const std::filesystem::path folder = root / p.name;
    std::filesystem::create_directories(folder);
    const WorkingDirectory files(folder);
    MatchRun run;
    try {
      run = RunMatchSolves(solver, files, check_problem, cases, p.layout, 6, [](const MatchProgress&) { return true; });
    } catch (const FatalError& error) {
      FAIL() << error.ReportText();
    }
    std::vector<MatchSummary> summaries;
    for (const auto& check : run.checks) {
      ASSERT_TRUE(check);
      summaries.push_back(SummariseMatch(*check));
    }
    const std::vector<bool> front = MatchFront(summaries);
    const std::optional<size_t> recommended = RecommendedMatch(summaries, static_cast<double>(kMarginDb));
    ASSERT_TRUE(recommended);
    size_t solved = 0, on_front = 0;
    for (size_t k = 0; k < summaries.size(); ++k) {
      solved += summaries[k].ok() ? 1 : 0;
      on_front += front[k] ? 1 : 0;
    }

    // The recommended design from the hand-written decks, band by band.
    const Design& design = cases[*recommended].design;
    for (size_t b = 0; b < check_problem.bands.size(); ++b) {
      const std::string deck = "HAND" + std::to_string(b + 1) + ".NEC", report = "HAND" + std::to_string(b + 1) + ".OUT";
      files.ReplaceFile(deck, HandDeck(check_problem, design, check_problem.bands[b], p.layout, kTerminationOhm));
      const std::vector<FrequencyCheck>& suite = run.checks[*recommended]->bands[b].frequencies;
      std::vector<double> frequencies;
      for (const FrequencyCheck& f : suite) frequencies.push_back(f.frequency_mhz);
      const std::string text = SolveNecDeck(solver, files, deck, report);
      const std::vector<NecFrequencySolve> hand = ReadNecSweepReport(text, report, frequencies, 0);
      for (size_t k = 0; k < suite.size(); ++k) {
        ASSERT_TRUE(hand[k].ok()) << "band " << b + 1 << " " << frequencies[k] << " MHz: " << hand[k].failure;
        const FrequencyCheck by_hand = JudgeFrequency(hand[k], check_problem);
        const std::complex<double> z(suite[k].feed_r_ohm, suite[k].feed_x_ohm), zh(by_hand.feed_r_ohm, by_hand.feed_x_ohm);
        largest_z = std::max(largest_z, std::abs(zh - z) / std::abs(z));
        largest_w = std::max(largest_w, std::abs(by_hand.wanted_gain_dbi - suite[k].wanted_gain_dbi));
        ++hand_frequencies;
        EXPECT_LE(std::abs(zh - z) / std::abs(z), kImpedanceTolerance)
            << "band " << b + 1 << " " << frequencies[k] << " MHz: " << z << " against " << zh << " by hand";
        EXPECT_LE(std::abs(by_hand.wanted_gain_dbi - suite[k].wanted_gain_dbi), kGainToleranceDb)
            << "band " << b + 1 << " " << frequencies[k] << " MHz";
      }
    }

    // The table: the model's best (the first chosen) and the recommended one.
    for (size_t k : {size_t{0}, *recommended}) {
      const MatchSummary& s = summaries[k];
      const std::string which = k == 0 ? (k == *recommended ? "model's best = recommended" : "model's best") : "recommended";
      std::printf("| %s | %zu | %zu of %zu | %zu | %s: %s | %s | %s | %s | %s |\n", p.name, plateau.designs.size(), solved,
                  summaries.size(), on_front, which.c_str(), DesignText(cases[k].design).c_str(),
                  s.ok() ? Number(s.nec_merit_dbi, 2).c_str() : "failed",
                  s.ok() ? Number(s.worst_swr, 2).c_str() : "-",
                  s.ok() ? Number(s.worst_front_to_back_db, 1).c_str() : "-",
                  Number(static_cast<double>(plateau.designs[chosen[k]].merit_dbi), 2).c_str());
      if (k == *recommended) break;
    }
  }
  std::printf("\nBy hand: %zu frequencies, impedance within %.4f %%, W within %.4f dB.\n", hand_frequencies,
              100 * largest_z, largest_w);
  std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace sv
