// NEC-2's own solve of a small V (the suite's solver, when built): the band
// deck and the azimuth deck of the same antenna agree where their cuts
// meet (azimuth 0 at the main lobe's take-off angle is a direction of the
// elevation cut), the currents of a real report give termination power
// that adds up with the efficiency to the input power, and the azimuth
// deck holds the band deck's wires; a report of the wrong cut or of an
// unphysical solve gives a failed cut with its reason.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bandcheck/azimuth_cut.h"
#include "bandcheck/band_check.h"
#include "files/files.h"
#include "nec/nec_solver.h"
#include "support/temp_folder.h"

namespace sv {
namespace {

using testing_support::TempFolder;

BandProblem FortyMetres() {
  BandProblem problem;
  problem.bands = {Band{7.0, 7.2}};
  problem.lowest_takeoff_deg = 10;
  problem.highest_takeoff_deg = 20;
  problem.ground_epsilon_r = 13;
  problem.ground_sigma = 0.005;
  problem.wire_diameter_cm = 0.2;
  problem.feed_line_ohm = 600;
  return problem;
}
const Design kSmallV{60, 40, 12, 8};

// The lines of `text` that start with `card`.
std::vector<std::string> Cards(const std::string& text, const std::string& card) {
  std::vector<std::string> cards;
  for (size_t at = 0; at < text.size();) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    if (text.compare(at, card.size(), card) == 0) cards.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  return cards;
}

TEST(AzimuthCut, DeckHoldsTheBandDecksWiresAndOneConicalCut) {
  const BandProblem problem = FortyMetres();
  const std::string deck = AzimuthDeckText(problem, kSmallV, 2, 1, 7.1, 14, 450);
  const std::vector<PlannedDeck> plan = PlanBandDecks(problem, std::vector<Design>{kSmallV}, 450);
  for (const char* card : {"GW", "GE", "LD", "GN", "EX"}) EXPECT_EQ(Cards(deck, card), Cards(plan.at(0).text, card)) << card;
  EXPECT_EQ(Cards(deck, "FR"), std::vector<std::string>{"FR 0 1 0 0 7.1 0\r"});
  EXPECT_EQ(Cards(deck, "RP"), std::vector<std::string>{"RP 0 1 181 1000 76 0 0 1\r"});
  EXPECT_EQ(AzimuthDeckFileName(2, 1), "SV_OPT21A.NEC");
  EXPECT_EQ(AzimuthReportFileName(2, 1), "SV_OPT21A.OUT");
}

class SuiteSolver : public testing::Test {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(SV_SUITE_SOLVER)) GTEST_SKIP() << "the suite's solver was not built";
  }
  NecSolver solver_{SV_SUITE_SOLVER};
  TempFolder work_;
  WorkingDirectory files_{work_.path()};
};

TEST_F(SuiteSolver, AzimuthCutMeetsTheElevationCutAndThePowerAddsUp) {
  const BandProblem problem = FortyMetres();
  const std::vector<Design> designs{kSmallV};
  const auto go_on = [](const NecBatchProgress&) { return true; };
  const auto checks = RunBandCheck(solver_, files_, problem, designs, 600, 2, go_on);
  ASSERT_TRUE(checks);
  const BandCheck& band = (*checks)[0].bands.at(0);
  ASSERT_EQ(band.FailedCount(), 0);
  for (const FrequencyCheck& check : band.frequencies) {
    ASSERT_TRUE(check.wires) << check.wires_failure;
    EXPECT_NEAR(check.wires->termination.loss_percent + check.wires->termination.efficiency_percent, 100, 0.05);
    EXPECT_GE(check.wires->leg_current_ratio, 1);
    EXPECT_GT(check.front_to_back_db, 0) << "a terminated V radiates forwards";
  }
  const auto cuts = RunAzimuthCuts(solver_, files_, problem, designs, *checks, 600, 2, go_on);
  ASSERT_TRUE(cuts);
  const AzimuthCut& cut = (*cuts)[0].at(0);
  ASSERT_TRUE(cut.ok()) << cut.failure;
  ASSERT_EQ(cut.gain_dbi.size(), 181u);
  EXPECT_EQ(cut.frequency_mhz, band.Centre().frequency_mhz);
  EXPECT_EQ(cut.takeoff_deg, band.Centre().lobe.TakeoffDeg());
  // Azimuth 0 at the take-off angle is the main lobe itself.
  EXPECT_NEAR(cut.gain_dbi[0], band.Centre().lobe.gain_dbi, 0.015);
  EXPECT_TRUE(files_.Exists("SV_OPT11A.OUT"));

  // The same report cut short, or of an unphysical solve.
  const std::string report = files_.ReadWholeFile("SV_OPT11A.OUT");
  const size_t last_row = report.rfind("180.00");
  const AzimuthCut short_cut = ReadAzimuthCut(report.substr(0, report.rfind('\n', last_row)), "A.OUT", 7.1, cut.takeoff_deg);
  EXPECT_EQ(short_cut.failure, "180 directions instead of 181");
  EXPECT_TRUE(short_cut.gain_dbi.empty());
  const AzimuthCut wrong_angle = ReadAzimuthCut(report, "A.OUT", 7.1, cut.takeoff_deg + 1);
  EXPECT_EQ(wrong_angle.failure, "row 1 is not the cut asked for");
  EXPECT_NE(ReadAzimuthCut("garbage", "A.OUT", 7.1, 10).failure.find("A.OUT has no"), std::string::npos);
}

TEST_F(SuiteSolver, EndsOnTheGroundLoadTheLegsLastSegments) {
  // No down-leads: each load on its leg's last segment, at the ground.
  const BandProblem problem = FortyMetres();
  const std::vector<Design> designs{Design{60, 40, 12, 0}};
  const auto checks = RunBandCheck(solver_, files_, problem, designs, 600, 2, [](const NecBatchProgress&) { return true; });
  ASSERT_TRUE(checks);
  const FrequencyCheck& centre = (*checks)[0].bands.at(0).Centre();
  ASSERT_TRUE(centre.ok()) << centre.failure;
  ASSERT_TRUE(centre.wires) << centre.wires_failure;
  EXPECT_NEAR(centre.wires->termination.loss_percent + centre.wires->termination.efficiency_percent, 100, 0.05);
  EXPECT_GT(centre.wires->termination.HotterWPerKw(), 0);
  for (const CurrentPoint& point : centre.wires->leg_profile) EXPECT_FALSE(point.on_down_lead);
  EXPECT_NEAR(centre.wires->leg_profile.back().distance_m, 40, 1) << "the profile ends at the leg's end";
}

TEST(AzimuthCut, UnphysicalSolveFails) {
  // Debian's nec2c with its ground fault: a radiated power below zero.
  std::ifstream in(std::string(SV_TEST_DATA_DIR) + "/sloping_v_170m_debian_nec2c.out", std::ios::binary);
  const std::string report((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const AzimuthCut cut = ReadAzimuthCut(report, "A.OUT", 1.8, 10);
  EXPECT_EQ(cut.failure, "efficiency -78.14 %");
  EXPECT_TRUE(cut.gain_dbi.empty());
}

}  // namespace
}  // namespace sv
