// The pieces of the match search that need no solver: which plateau designs
// are solved (farthest first), the balun ratio of the lowest worst 50-ohm
// SWR, front-to-back from a cut and a stored report,
// and over a fixture of solved designs the front and the recommendation.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bandcheck/balun_match.h"
#include "bandcheck/band_check.h"
#include "bandcheck/feed_match.h"
#include "bandcheck/front_to_back.h"
#include "bandcheck/match_summary.h"
#include "bandcheck/plateau_choice.h"
#include "nec/nec_sweep_deck.h"
#include "nec/nec_sweep_report.h"
#include "support/fatal_of.h"

#ifndef SV_TEST_DATA_DIR
#error "SV_TEST_DATA_DIR names the folder of the stored reports"
#endif

namespace sv {
namespace {

using testing_support::FatalOf;

TEST(PlateauChoice, FarthestFirstWithEachAxisScaledByItsSpan) {
  const DesignSpans spans{100, 20, 10, 10};
  struct Case {
    const char* name;
    std::vector<Design> plateau;
    size_t count;
    std::vector<size_t> chosen;
  };
  const Design best{50, 50, 10, 10};
  for (const Case& c : {
           // 10 degrees of apex is a tenth of its span, 5 m of leg a
           // quarter: the leg's neighbour is the farther.
           Case{"scaled", {best, {60, 50, 10, 10}, {50, 55, 10, 10}}, 2, {0, 2}},
           // The line 10, 20, 30, 100: the far end, then the middle of the
           // largest gap left.
           Case{"line", {{10, 50, 10, 10}, {20, 50, 10, 10}, {30, 50, 10, 10}, {100, 50, 10, 10}}, 3, {0, 3, 2}},
           // Farthest from the nearest taken, not from the first: after 0
           // and 1 (both ends), 2 is 0.3 from 1, 3 is 0.4 from 0 and 0.5 from 1.
           Case{"nearest taken", {{0, 50, 10, 10}, {100, 50, 10, 10}, {70, 50, 10, 10}, {40, 50, 10, 10}}, 3, {0, 1, 3}},
           // Equally far: the first in the table's order, whatever its values.
           Case{"tie", {best, {60, 50, 10, 10}, {40, 50, 10, 10}}, 2, {0, 1}},
           Case{"tie, other order", {best, {40, 50, 10, 10}, {60, 50, 10, 10}}, 2, {0, 1}},
           Case{"heights count", {best, {50, 50, 11, 10}, {50, 50, 10, 13}}, 2, {0, 2}},
           Case{"fewer than asked", {best, {60, 50, 10, 10}, {50, 55, 10, 10}}, 40, {0, 1, 2}},
           Case{"none asked", {best}, 0, {}},
           Case{"empty plateau", {}, 5, {}},
       }) {
    EXPECT_EQ(ChoosePlateauDesigns(c.plateau, spans, c.count), c.chosen) << c.name;
  }
  // A grid of one height (span 0) adds nothing, and no NaN takes the order.
  const std::vector<Design> fixed{{50, 50, 12, 12}, {60, 50, 12, 12}, {50, 60, 12, 12}};
  EXPECT_EQ(ChoosePlateauDesigns(fixed, DesignSpans{100, 20, 0, 0}, 2), (std::vector<size_t>{0, 2}));
}

TEST(BalunMatch, RatioOfTheLowestWorstSwrOnFiftyOhms) {
  using Z = std::complex<double>;
  struct Case {
    const char* name;
    std::vector<Z> impedances;
    int ratio;
    double worst_swr_50;
  };
  const double between = std::sqrt(450.0 * 600.0);  // as far from 9:1 as from 12:1
  for (const Case& c : {
           Case{"600 ohms: 12:1", {Z(600, 0)}, 12, 1.0},
           Case{"200 ohms: 4:1", {Z(200, 0)}, 4, 1.0},
           Case{"50 ohms: 1:1", {Z(50, 0)}, 1, 1.0},
           Case{"1000 ohms: 16:1", {Z(1000, 0)}, 16, 1.25},
           // The worst over the band decides: 450 and 800 ohms are each 1:1
           // somewhere, but 12:1 keeps both within 1.333.
           Case{"worst over the band", {Z(450, 0), Z(800, 0)}, 12, 4.0 / 3},
           // |Gamma| = 50 / |100 + j50| on 50 ohms.
           Case{"reactance", {Z(50, 50)}, 1, (1 + 50 / std::abs(Z(100, 50))) / (1 - 50 / std::abs(Z(100, 50)))},
           Case{"tie: the lower ratio", {Z(between, 0)}, 9, between / 450},
       }) {
    const BalunMatch match = BestMatchBalun(c.impedances);
    EXPECT_EQ(match.ratio, c.ratio) << c.name;
    EXPECT_NEAR(match.worst_swr_50, c.worst_swr_50, 1e-9) << c.name;
  }
  EXPECT_TRUE(FatalOf([] { BestMatchBalun({}); }));
  EXPECT_TRUE(FatalOf([] { BestMatchBalun(std::vector<Z>{Z(-5, 0)}); }));
}

std::string Stored(const std::string& name) {
  std::ifstream in(std::string(SV_TEST_DATA_DIR) + "/" + name, std::ios::binary);
  EXPECT_TRUE(in) << name;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The total gains of the first frequency's block by theta, read by hand.
std::vector<std::pair<double, double>> FirstBlockGains(const std::string& report) {
  std::vector<std::pair<double, double>> rows;
  std::istringstream lines(report);
  bool in_pattern = false;
  for (std::string line; std::getline(lines, line);) {
    if (line.find("RADIATION PATTERNS") != std::string::npos) {
      if (in_pattern) break;
      in_pattern = true;
    }
    double theta = 0, phi = 0, vertical = 0, horizontal = 0, total = 0;
    if (in_pattern && std::sscanf(line.c_str(), "%lf %lf %lf %lf %lf", &theta, &phi, &vertical, &horizontal, &total) == 5) {
      rows.push_back({theta, total});
    }
  }
  return rows;
}

TEST(FrontToBack, OfAStoredReport) {
  const std::string report = Stored("sweep_170m_1800khz_fixed_nec2c.out");
  const std::vector<double> frequencies = NecSweepFrequencies(BandSweep(1.8, 2.0));
  const std::vector<NecFrequencySolve> solves = ReadNecSweepReport(report, "STORED.OUT", frequencies, 0);
  BandProblem problem;
  problem.bands = {Band{1.8, 2.0}};
  problem.lowest_takeoff_deg = 10;
  problem.highest_takeoff_deg = 20;
  problem.feed_line_ohm = 600;
  const FrequencyCheck check = JudgeFrequency(solves.at(0), problem);
  ASSERT_TRUE(check.ok()) << check.failure;

  // The front: theta = 90 - E; the back: theta = -(90 - E) at the same phi.
  double front = 0, back = 0;
  for (const auto& [theta, total] : FirstBlockGains(report)) {
    const double e = 90 - std::abs(theta);
    if (e < 10 - 1e-9 || e > 20 + 1e-9) continue;
    (theta > 0 ? front : back) += std::pow(10.0, total / 10) / 11;
  }
  ASSERT_GT(front, 0);
  ASSERT_GT(back, 0);
  EXPECT_NEAR(check.front_to_back_db, 10 * std::log10(front / back), 1e-9);
  EXPECT_NEAR(check.wanted_gain_dbi, 10 * std::log10(front), 1e-9);
}

FrequencyCheck Solved(double frequency_mhz, double wanted_dbi, double r_ohm, double x_ohm, double front_to_back_db,
                      double loss_percent) {
  FrequencyCheck f;
  f.frequency_mhz = frequency_mhz;
  f.wanted_gain_dbi = wanted_dbi;
  f.feed_r_ohm = r_ohm;
  f.feed_x_ohm = x_ohm;
  f.swr = StandingWaveRatio({r_ohm, x_ohm}, 600);
  f.front_to_back_db = front_to_back_db;
  f.wires.emplace();
  f.wires->termination.loss_percent = loss_percent;
  return f;
}

TEST(MatchSummary, WorstOverEveryFrequencyOfEveryBand) {
  DesignCheck check;
  check.bands.resize(2);
  check.bands[0].frequencies = {Solved(7.0, 5.0, 600, 0, 12, 40), Solved(7.3, 4.0, 450, 100, 9, 45)};
  check.bands[1].frequencies = {Solved(14.0, 6.0, 800, -50, 15, 30), Solved(14.35, 4.5, 700, 0, 7, 35)};
  const MatchSummary summary = SummariseMatch(check);
  ASSERT_TRUE(summary.ok()) << summary.failure;
  EXPECT_EQ(summary.nec_merit_dbi, 4.0);
  EXPECT_DOUBLE_EQ(summary.worst_swr, StandingWaveRatio({450, 100}, 600));
  EXPECT_EQ(summary.worst_front_to_back_db, 7);
  EXPECT_EQ(summary.termination_loss_percent, 45);
  // A frequency whose currents were not read: no share is known.
  DesignCheck unread = check;
  unread.bands[1].frequencies[0].wires.reset();
  EXPECT_TRUE(SummariseMatch(unread).ok());
  EXPECT_FALSE(SummariseMatch(unread).termination_loss_percent);
  const std::vector<std::complex<double>> all{{600, 0}, {450, 100}, {800, -50}, {700, 0}};
  EXPECT_EQ(summary.balun.ratio, BestMatchBalun(all).ratio);
  EXPECT_EQ(summary.balun.worst_swr_50, BestMatchBalun(all).worst_swr_50);

  check.bands[1].frequencies[1].failure = "feed R -3.2 ohms";
  const MatchSummary failed = SummariseMatch(check);
  EXPECT_FALSE(failed.ok());
  EXPECT_EQ(failed.failure, "band 2, 14.35 MHz: feed R -3.2 ohms");
  EXPECT_EQ(failed.worst_swr, 0) << "no numbers beside a failure";
  EXPECT_FALSE(SummariseMatch(DesignCheck{}).ok());
}

MatchSummary Point(double merit_dbi, double worst_swr) {
  MatchSummary s;
  s.nec_merit_dbi = merit_dbi;
  s.worst_swr = worst_swr;
  return s;
}

TEST(MatchFront, SolvesNoOtherBeatsAndTheRecommendation) {
  MatchSummary failed;
  failed.failure = "band 1, 7 MHz: feed R -1.0 ohms";
  // A best merit; B much better matched a little lower; C beaten by B; D
  // beaten by A; E failed; F the best matched, far down; G as high as A but
  // worse matched (beaten by A); H the same as B (neither beats the other).
  const std::vector<MatchSummary> solves{Point(5.0, 3.0), Point(4.8, 1.5), Point(4.7, 2.0), Point(4.9, 3.5),
                                         failed,          Point(4.0, 1.2), Point(5.0, 3.2), Point(4.8, 1.5)};
  EXPECT_EQ(MatchFront(solves), (std::vector<bool>{true, true, false, false, false, true, false, true}));
  struct Case {
    double within_db;
    std::optional<size_t> recommended;
  };
  for (const Case& c : {Case{0.25, 1}, Case{0.2, 1}, Case{0.1, 0}, Case{0, 0}, Case{1.0, 5}, Case{0.5, 1}}) {
    EXPECT_EQ(RecommendedMatch(solves, c.within_db), c.recommended) << c.within_db;
    if (c.recommended) {
      EXPECT_TRUE(MatchFront(solves)[*c.recommended]) << "the recommended design is on the front";
    }
  }
  EXPECT_EQ(RecommendedMatch(std::vector<MatchSummary>{failed, failed}, 0.5), std::nullopt);
  EXPECT_EQ(MatchFront(std::vector<MatchSummary>{failed}), std::vector<bool>{false});
}

}  // namespace
}  // namespace sv
