// The figures read from NEC-2's currents, against values worked by hand from
// the stored report's printed numbers (the 170 m V, 600 ohm loads at the
// top of the down-leads): the leg's current ratio, each termination's watts
// per kilowatt from |I|^2 R / 2 over the input power, checked against the
// power budget; the current along the leg and down-lead; the rating to buy;
// and front-to-back from a cut of known gains.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "bandcheck/band_check.h"
#include "bandcheck/front_to_back.h"
#include "bandcheck/wire_figures.h"
#include "nec/nec_report.h"
#include "nec/nec_sweep_report.h"
#include "support/fatal_of.h"

namespace sv {
namespace {

using testing_support::FatalOf;

std::string Stored(const std::string& name) {
  std::ifstream in(std::string(SV_TEST_DATA_DIR) + "/" + name, std::ios::binary);
  EXPECT_TRUE(in) << name;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

const std::string kReport = Stored("sweep_170m_currents_fixed_nec2c.out");
const std::vector<double> kFrequencies{1.8, 2.0};

struct StoredBlock {
  NecCurrents currents;
  NecPowerBudget budget;
};
StoredBlock Read(size_t k) {
  const std::string_view block = *NecSweepBlocks(kReport, kFrequencies).at(k);
  return StoredBlock{ReadNecCurrents(block, "R.OUT"), ReadNecReport(block, "R.OUT").power};
}

TEST(WireFigures, TerminationPowerIsTheLoadCurrentsI2R) {
  // 1.8 MHz: I = 3.9429E-04 A in each load, input 1.6448E-04 W, structure
  // loss 9.3278E-05 W; 2.0 MHz: I = 3.7214E-04 A, input 1.8334E-04 W.
  const struct {
    size_t block;
    double w_per_kw, efficiency_percent;
  } cases[] = {
      {0, 0.5 * 3.9429e-4 * 3.9429e-4 * 600 / 1.6448e-4 * 1000, 43.29},  // 283.56
      {1, 0.5 * 3.7214e-4 * 3.7214e-4 * 600 / 1.8334e-4 * 1000, 54.68},  // 226.61
  };
  for (const auto& c : cases) {
    const StoredBlock stored = Read(c.block);
    const TerminationPower power = TerminationPowerOf(stored.currents, stored.budget, "R.OUT");
    ASSERT_EQ(power.w_per_kw.size(), 2u);
    EXPECT_NEAR(power.w_per_kw[0], c.w_per_kw, 1e-9) << c.block;
    EXPECT_NEAR(power.w_per_kw[1], c.w_per_kw, 1e-9) << c.block;
    EXPECT_NEAR(power.HotterWPerKw(), c.w_per_kw, 1e-9);
    EXPECT_NEAR(power.loss_percent, 2 * c.w_per_kw / 10, 1e-9);
    // The loads take the structure loss; with the radiated power, the input.
    EXPECT_NEAR(power.loss_percent, stored.budget.structure_loss_w / stored.budget.input_power_w * 100, 0.01);
    EXPECT_NEAR(power.loss_percent + power.efficiency_percent, 100, 0.01);
    EXPECT_EQ(power.efficiency_percent, c.efficiency_percent);
  }
  EXPECT_NEAR(cases[0].w_per_kw, 283.56, 0.01);
}

TEST(WireFigures, LoadsThatDisagreeWithTheBudgetAreRefused) {
  const StoredBlock stored = Read(0);
  NecPowerBudget budget = stored.budget;
  budget.structure_loss_w *= 0.9;  // 5.7 % of the input power unaccounted
  const std::optional<FatalError> error = FatalOf([&] { TerminationPowerOf(stored.currents, budget, "R.OUT"); });
  ASSERT_TRUE(error.has_value());
  EXPECT_NE(error->what_failed().find("not the structure loss"), std::string::npos) << error->what_failed();
  budget = stored.budget;
  budget.input_power_w = 0;
  EXPECT_TRUE(FatalOf([&] { TerminationPowerOf(stored.currents, budget, "R.OUT"); }).has_value());
  NecCurrents unloaded = stored.currents;
  unloaded.loads.clear();
  EXPECT_TRUE(FatalOf([&] { TerminationPowerOf(unloaded, stored.budget, "R.OUT"); }).has_value());
  // A load's current past any power: its watts are no number (fuzzing: an
  // infinite W/kW came back).
  NecCurrents overflowing = stored.currents;
  for (NecSegmentCurrent& segment : overflowing.segments) segment.magnitude_a = 1e300;
  EXPECT_TRUE(FatalOf([&] { TerminationPowerOf(overflowing, stored.budget, "R.OUT"); }).has_value());
  // With no resistance the overflowing watts are not even infinite: inf x 0.
  for (NecLoad& load : overflowing.loads) load.resistance_ohm = 0;
  EXPECT_TRUE(FatalOf([&] { TerminationPowerOf(overflowing, stored.budget, "R.OUT"); }).has_value());
}

TEST(WireFigures, LegCurrentRatioAndProfile) {
  // Leg 2 at 1.8 MHz: largest 8.4728E-04 A, smallest 2.1743E-04 A (and so
  // leg 3, its mirror image).
  const StoredBlock stored = Read(0);
  EXPECT_NEAR(LegCurrentRatio(stored.currents), 8.4728e-4 / 2.1743e-4, 1e-12);
  EXPECT_NEAR(LegCurrentRatio(stored.currents), 3.8968, 1e-4);
  const std::vector<CurrentPoint> profile = LegCurrentProfile(stored.currents);
  ASSERT_EQ(profile.size(), 46u + 9u);
  // From the feed: the leg's first segment's centre, half of 0.02219 wavelengths.
  EXPECT_NEAR(profile.front().distance_m, 0.02219 * 166.56 / 2, 1e-9);
  EXPECT_EQ(profile.front().magnitude_a, 3.5540E-04);
  EXPECT_FALSE(profile[45].on_down_lead);
  // Then down from the leg's end (170 m) to the ground: the load's top
  // segment first, the ground's last (30 m of down-lead).
  EXPECT_TRUE(profile[46].on_down_lead);
  EXPECT_EQ(profile[46].magnitude_a, 3.9429E-04);
  EXPECT_NEAR(profile[46].distance_m, 170 + 0.02001 * 166.56 / 2, 0.05);
  EXPECT_EQ(profile.back().magnitude_a, 7.7672E-04);
  EXPECT_NEAR(profile.back().distance_m, 200 - 0.02001 * 166.56 / 2, 0.05);
  for (size_t k = 1; k < profile.size(); ++k) EXPECT_GT(profile[k].distance_m, profile[k - 1].distance_m) << k;
  // A leg with a segment of no current has no ratio.
  NecCurrents dead = stored.currents;
  dead.segments[5].magnitude_a = 0;
  EXPECT_TRUE(FatalOf([&] { LegCurrentRatio(dead); }).has_value());
  // Nor one whose currents differ past a double's range (found by fuzzing:
  // the ratio came back infinite).
  NecCurrents apart = stored.currents;
  apart.segments[5].magnitude_a = 1e-300;
  apart.segments[6].magnitude_a = 1e300;
  EXPECT_TRUE(FatalOf([&] { LegCurrentRatio(apart); }).has_value());
  // A segment of no length places no current along the wire (fuzzing: the
  // profile's distances stood still).
  NecCurrents flat = stored.currents;
  flat.segments[5].length_m = 0;
  flat.segments[6].length_m = 0;
  EXPECT_TRUE(FatalOf([&] { LegCurrentProfile(flat); }).has_value());
}

TEST(WireFigures, ResistorRatingIsTwiceTheWattsRoundedUp) {
  const struct {
    double dissipated_w, rating_w;
  } cases[] = {{0.1, 0.25}, {0.125, 0.25}, {0.13, 0.5}, {1, 2}, {1.2, 3}, {5, 10}, {283.56, 750},
               {250, 500}, {251, 750}, {4000, 5000}, {9000, 5000}};
  for (const auto& c : cases) EXPECT_EQ(ResistorRatingW(c.dissipated_w), c.rating_w) << c.dissipated_w;
  EXPECT_NEAR(TerminationWatts(283.56, 1500), 425.34, 1e-9);
}

TEST(WireFigures, FrontToBackOverTheWantedAnglesBehind) {
  // Front 10 dBi at every angle; behind (Eta 180 - E) 0 dBi at 5..9 and
  // -10 dBi at 10..14: the back's linear mean is (5 x 1 + 5 x 0.1) / 10.
  std::vector<double> cut(181, -30);
  for (int e = 5; e <= 14; ++e) cut[static_cast<size_t>(e)] = 10;
  for (int e = 5; e <= 9; ++e) cut[static_cast<size_t>(180 - e)] = 0;
  for (int e = 10; e <= 14; ++e) cut[static_cast<size_t>(180 - e)] = -10;
  EXPECT_NEAR(FrontToBackDb(cut, 5, 14), 10 - 10 * std::log10(0.55), 1e-12);
  // One angle: the plain difference; the zenith (90) is its own back.
  EXPECT_NEAR(FrontToBackDb(cut, 7, 7), 10, 1e-12);
  EXPECT_NEAR(FrontToBackDb(cut, 90, 90), 0, 1e-12);
  EXPECT_TRUE(FatalOf([&] { FrontToBackDb(cut, 5, 91); }).has_value());
  EXPECT_TRUE(FatalOf([&] { FrontToBackDb(std::vector<double>(90, 0), 5, 10); }).has_value());
}

}  // namespace
}  // namespace sv
