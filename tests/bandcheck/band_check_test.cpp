// NEC-2's check of designs across bands: the wanted-angle gain by hand, the
// worst values and the merit only where every frequency solved, NEC-2's
// ranking with its ties and failures, the decks planned for each design and
// band, and the stored swept reports judged into a band's check, through
// stand-in solvers that answer with them.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bandcheck/band_check.h"
#include "bandcheck/feed_match.h"
#include "console/fatal_error.h"
#include "files/files.h"
#include "nec/nec_sweep_deck.h"
#include "support/fatal_of.h"
#include "support/temp_folder.h"

#ifndef SV_TEST_DATA_DIR
#error "SV_TEST_DATA_DIR names the folder of the stored reports"
#endif

namespace sv {
namespace {

namespace fs = std::filesystem;

std::string StoredPath(const std::string& name) { return std::string(SV_TEST_DATA_DIR) + "/" + name; }
// Binary mode keeps the stored line ends as they are, which the byte-for-byte comparison of a deck
// with its stored text needs. A missing file fails the test by name but still returns an empty
// text, so the caller runs on.
std::string Stored(const std::string& name) {
  std::ifstream in(StoredPath(name), std::ios::binary);
  EXPECT_TRUE(in) << name;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

using testing_support::TempFolder;

TEST(WantedGain, MeanOfLinearGainsInDbi) {
  // One gain per whole degree, so the index is the angle and 180 is the last valid one.
  std::vector<double> gains(181, -999.99);
  gains[5] = 0;
  gains[6] = 10;
  gains[7] = 20;
  // 0, 10 and 20 dBi are 1, 10 and 100 as power ratios. Their mean is 111 / 3 = 37, or about 15.7
  // dBi, where a mean of the decibel figures would give 10. Both end angles count.
  EXPECT_NEAR(WantedGainDbi(gains, 5, 7), 10 * std::log10(111.0 / 3), 1e-12);
  EXPECT_DOUBLE_EQ(WantedGainDbi(gains, 6, 6), 10) << "one angle: W = G";
  // A null among them weighs nothing.
  EXPECT_NEAR(WantedGainDbi(gains, 4, 5), 10 * std::log10(0.5), 1e-12);
  // A range that runs backwards is fatal, and so is one whose end lies one past the last angle.
  // Neither is clipped to fit.
  EXPECT_TRUE(testing_support::FatalOf([&] { WantedGainDbi(gains, 7, 5); }));
  EXPECT_TRUE(testing_support::FatalOf([&] { WantedGainDbi(gains, 5, 181); }));
}

// A solved frequency: the failure text stays unset. The lobe's defaults are the values the
// convergence cases below vary from.
FrequencyCheck Ok(double frequency_mhz, double wanted_dbi, double swr, int takeoff_deg = 10, double lobe_dbi = 8) {
  FrequencyCheck check;
  check.frequency_mhz = frequency_mhz;
  check.wanted_gain_dbi = wanted_dbi;
  check.swr = swr;
  check.feed_r_ohm = 600;
  check.lobe = MainLobe{takeoff_deg, lobe_dbi};
  return check;
}

// The failure text is what marks the frequency as failed; gain, SWR and lobe keep their defaults
// and must not reach any worst value.
FrequencyCheck Failed(double frequency_mhz) {
  FrequencyCheck check;
  check.frequency_mhz = frequency_mhz;
  check.failure = "feed R -1.0 ohms";
  return check;
}

// Copies the fine centre into the coarse one, so a band starts with the two in full agreement and
// a test changes only what it is about. With three frequencies the centre is the second.
BandCheck Band(std::vector<FrequencyCheck> frequencies) {
  BandCheck band;
  band.frequencies = std::move(frequencies);
  band.coarse_centre = band.Centre();
  return band;
}

TEST(BandCheck, WorstValuesOnlyWhenEveryFrequencySolved) {
  BandCheck band = Band({Ok(7.0, 3.5, 1.4), Ok(7.15, 2.5, 1.9), Ok(7.3, 4.0, 1.2)});
  // The worst gain is the lowest and the worst SWR the highest; here both fall on 7.15 MHz.
  EXPECT_EQ(band.WorstWantedGain(), 2.5);
  EXPECT_EQ(band.WorstSwr(), 1.9);
  EXPECT_EQ(band.FailedCount(), 0);
  // The frequency that fails is the one with the best values, so neither worst value came from it.
  // Both must vanish all the same, since a worst over the rest would hide the gap.
  band.frequencies[2] = Failed(7.3);
  EXPECT_EQ(band.FailedCount(), 1);
  EXPECT_FALSE(band.WorstWantedGain());
  EXPECT_FALSE(band.WorstSwr());

  DesignCheck design;
  design.bands = {Band({Ok(7.0, 3.5, 1.4), Ok(7.15, 2.5, 1.9), Ok(7.3, 4.0, 1.2)}),
                  Band({Ok(14.0, 1.5, 1.1), Ok(14.175, 6, 1.3), Ok(14.35, 7, 1.2)})};
  // The merit is the lowest of the bands' worst gains: 2.5 in the first band, 1.5 in the second.
  EXPECT_EQ(design.Merit(), 1.5);
  // The failure is in the band that did not set the merit, and it still takes the merit away.
  design.bands[0].frequencies[0] = Failed(7.0);
  EXPECT_FALSE(design.Merit());
}

TEST(BandCheck, ConvergedWhenTheCoarseCentreAgrees) {
  struct Case {
    const char* name;
    FrequencyCheck coarse;
    bool converged;
  };
  // Each case is held against a fine centre of 2.5 dBi wanted gain and a lobe of 8 dBi at 10
  // degrees. Differences of 0.5 dB and 1 degree still agree, while 0.51 dB or 2 degrees do not.
  // SWR plays no part: 5 against 1.9 passes.
  for (const Case& c : {Case{"same", Ok(7.15, 2.5, 1.9, 10, 8), true},
                        Case{"within the limits", Ok(7.15, 3.0, 5, 11, 7.5), true},
                        Case{"wanted gain apart", Ok(7.15, 3.01, 1.9, 10, 8), false},
                        Case{"lobe gain apart", Ok(7.15, 2.5, 1.9, 10, 8.51), false},
                        Case{"take-off apart", Ok(7.15, 2.5, 1.9, 12, 8), false},
                        Case{"coarse failed", Failed(7.15), false}}) {
    BandCheck band = Band({Ok(7.0, 3.5, 1.4), Ok(7.15, 2.5, 1.9, 10, 8), Ok(7.3, 4.0, 1.2)});
    band.coarse_centre = c.coarse;
    EXPECT_EQ(band.Converged(), c.converged) << c.name;
  }
  BandCheck band = Band({Ok(7.0, 3.5, 1.4), Failed(7.15), Ok(7.3, 4.0, 1.2)});
  band.coarse_centre = Ok(7.15, 2.5, 1.9);
  EXPECT_FALSE(band.Converged()) << "the fine centre failed";
}

// With one band of one frequency the merit is that frequency's wanted gain, so a test can set it
// directly; no value stands for a design that failed.
DesignCheck WithMerit(std::optional<double> merit) {
  DesignCheck design;
  design.bands = {merit ? Band({Ok(7.0, *merit, 1)}) : Band({Failed(7.0)})};
  return design;
}

TEST(NecRanks, ByMeritTiesAndFailuresKeepTheModelsOrder) {
  struct Case {
    std::vector<std::optional<double>> merits;
    std::vector<int> ranks;
  };
  // Entry i is the rank of design i, not the design at rank i: merits 5, 7, 6 give 3, 1, 2. A lead
  // of 1e-10 counts as a tie and keeps the given order. Failed designs come after every solved
  // one, again in the given order, so two failures beside a merit of 1 give 2, 3, 1.
  for (const Case& c : {Case{{5.0, 4.0, 3.0}, {1, 2, 3}}, Case{{5.0, 7.0, 6.0}, {3, 1, 2}},
                        Case{{5.0, 5.0 + 1e-10, 5.0}, {1, 2, 3}}, Case{{std::nullopt, 4.0, 6.0}, {3, 2, 1}},
                        Case{{std::nullopt, std::nullopt, 1.0}, {2, 3, 1}}, Case{{2.0}, {1}}}) {
    std::vector<DesignCheck> designs;
    for (std::optional<double> merit : c.merits) designs.push_back(WithMerit(merit));
    EXPECT_EQ(NecRanks(designs), c.ranks);
  }
}

// The 170 m V of the stored reports as a problem of one band.
BandProblem TopBandProblem() {
  BandProblem problem;
  problem.bands = {sv::Band{1.8, 2.0}};
  problem.lowest_takeoff_deg = 10;
  problem.highest_takeoff_deg = 20;
  problem.azimuth_deg = 0;
  problem.ground_epsilon_r = 15;
  problem.ground_sigma = 0.01;
  problem.wire_diameter_cm = 0.2;
  problem.feed_line_ohm = 600;
  return problem;
}
const Design kTopBandV{90, 170, 30, 30};

TEST(PlanBandDecks, OneSweptAndOneCoarseDeckPerDesignAndBand) {
  BandProblem problem = TopBandProblem();
  problem.bands.push_back(sv::Band{3.5, 3.8});
  // The second design's legs on the ground-side: a geometry NEC-2 cannot
  // model (legs shorter than the height difference).
  const std::vector<Design> designs{kTopBandV, Design{60, 10, 30, 5}};
  const std::vector<PlannedDeck> plan = PlanBandDecks(problem, designs, 600);
  ASSERT_EQ(plan.size(), 8u);
  std::vector<std::string> names;
  for (const PlannedDeck& deck : plan) names.push_back(deck.deck_name + "/" + deck.report_name);
  EXPECT_EQ(names, (std::vector<std::string>{"SV_OPT11.NEC/SV_OPT11.OUT", "SV_OPT11C.NEC/SV_OPT11C.OUT",
                                             "SV_OPT12.NEC/SV_OPT12.OUT", "SV_OPT12C.NEC/SV_OPT12C.OUT",
                                             "SV_OPT21.NEC/SV_OPT21.OUT", "SV_OPT21C.NEC/SV_OPT21C.OUT",
                                             "SV_OPT22.NEC/SV_OPT22.OUT", "SV_OPT22C.NEC/SV_OPT22C.OUT"}));
  // The first design's swept deck is the stored one but for its title.
  const std::string stored = Stored("sweep_170m_1800khz.nec");
  EXPECT_EQ(plan[0].text.substr(plan[0].text.find('\n')), stored.substr(stored.find('\n')));
  EXPECT_EQ(plan[0].frequencies_mhz, NecSweepFrequencies(BandSweep(1.8, 2.0)));
  EXPECT_EQ(plan[0].segments, 111);
  // Its coarse deck: the centre of the sweep alone, 1/20 wave at 2 MHz.
  ASSERT_EQ(plan[1].frequencies_mhz.size(), 1u);
  EXPECT_NEAR(plan[1].frequencies_mhz[0], plan[0].frequencies_mhz[5], 1e-12);
  EXPECT_NE(plan[1].text.find("CM Segments of at most 1/20 wavelength at 2 MHz"), std::string::npos);
  EXPECT_NE(plan[1].text.find("FR 0 1 0 0 1.9 0\r\n"), std::string::npos) << plan[1].text;
  EXPECT_NE(plan[2].text.find("FR 0 11 0 0 3.5 0.03\r\n"), std::string::npos);
  for (size_t k = 4; k < 8; ++k) {
    EXPECT_TRUE(plan[k].text.empty());
    EXPECT_NE(plan[k].cannot_model.find("shorter than the height difference"), std::string::npos);
  }
  EXPECT_NE(PlanBandDecks(problem, designs, 450)[0].text.find("LD 4 4 9 9 450 0"), std::string::npos);
  // No more than the three best are checked, however many are handed in.
  const std::vector<Design> four(4, kTopBandV);
  const std::vector<PlannedDeck> of_four = PlanBandDecks(problem, four, 600);
  ASSERT_EQ(of_four.size(), 3u * 2 * 2);
  EXPECT_EQ(of_four.back().deck_name, "SV_OPT32C.NEC");
  EXPECT_TRUE(testing_support::FatalOf([&] { PlanBandDecks(problem, designs, 0); }));
}

// A stand-in solver that answers each deck with a stored report: Debian's
// for the first design's swept deck, the sound solver's for every other.
class StoredAnswers : public testing::Test {
 protected:
  // The script takes the deck from its second argument and the report's path from its fourth. The
  // pattern matches the bare deck name whole, so SV_OPT11C.NEC falls through to the second answer.
  NecSolver StandIn() {
    const fs::path script = tools_.path() / "nec2c";
    // The stream is a temporary that closes at the semicolon, so the script is complete on disk
    // before it is made executable and run.
    std::ofstream(script) << "#!/bin/sh\ncase $2 in SV_OPT11.NEC) cp '" << StoredPath("sweep_170m_1800khz_debian_nec2c.out")
                          << "' \"$4\";; *) cp '" << StoredPath("sweep_170m_1800khz_fixed_nec2c.out")
                          << "' \"$4\";; esac\n";
    fs::permissions(script, fs::perms::owner_all);
    return NecSolver{script};
  }
  // The script lives apart from the decks and reports. Members are built in the order declared, so
  // work_ must stand before files_, which takes its path.
  TempFolder work_, tools_;
  WorkingDirectory files_{work_.path()};
};

TEST_F(StoredAnswers, ReportsJudgedIntoEachDesignsBand) {
  const BandProblem problem = TopBandProblem();
  const std::vector<Design> designs{kTopBandV, kTopBandV};
  size_t last_done = 0;
  auto checks = RunBandCheck(StandIn(), files_, problem, designs, 600, 2, [&](const NecBatchProgress& progress) {
    EXPECT_EQ(progress.total, 4u);
    last_done = progress.done;
    return true;
  });
  ASSERT_TRUE(checks);
  EXPECT_EQ(last_done, 4u);
  ASSERT_EQ(checks->size(), 2u);
  for (const char* name : {"SV_OPT11.NEC", "SV_OPT11C.NEC", "SV_OPT21.NEC", "SV_OPT21C.OUT", "SV_OPT11.OUT"}) {
    EXPECT_TRUE(files_.Exists(name)) << name;
  }

  // Design 1: Debian's answers, seven of eleven failed, no worst, no merit.
  const BandCheck& faulty = (*checks)[0].bands.at(0);
  ASSERT_EQ(faulty.frequencies.size(), 11u);
  EXPECT_EQ(faulty.FailedCount(), 7);
  EXPECT_EQ(faulty.frequencies[0].failure, "feed R -17.4 ohms");
  EXPECT_FALSE(faulty.WorstWantedGain());
  EXPECT_FALSE((*checks)[0].Merit());
  EXPECT_FALSE(faulty.Converged()) << "its fine centre failed";

  // Design 2: the sound answers, every number from the report.
  const BandCheck& sound = (*checks)[1].bands.at(0);
  ASSERT_EQ(sound.FailedCount(), 0);
  const FrequencyCheck& first = sound.frequencies[0];
  EXPECT_EQ(first.feed_r_ohm, 2984.5);
  EXPECT_EQ(first.feed_x_ohm, 406.84);
  EXPECT_DOUBLE_EQ(first.swr, StandingWaveRatio({2984.5, 406.84}, 600));
  EXPECT_EQ(sound.Centre().frequency_mhz, sound.frequencies[5].frequency_mhz);
  EXPECT_TRUE(sound.Converged()) << "the coarse answer is the same report's centre";
  ASSERT_TRUE((*checks)[1].Merit());
  EXPECT_EQ(NecRanks(*checks), (std::vector<int>{2, 1}));
  for (const FrequencyCheck& check : sound.frequencies) {
    EXPECT_LE(check.lobe.eta_deg, 90) << "the take-off is searched at the front";
    EXPECT_GE(*sound.WorstWantedGain(), *(*checks)[1].Merit());
  }

  // Design 1's Touchstone file: the four frequencies that solved, the seven
  // others as comments.
  const std::string s1p = DesignTouchstoneText((*checks)[0], 1, problem, 600);
  EXPECT_NE(s1p.find("# MHZ S RI R 600\r\n"), std::string::npos);
  int data_lines = 0, left_out = 0;
  std::istringstream lines(s1p);
  for (std::string line; std::getline(lines, line);) {
    if (line.find("MHz left out: NEC-2 failed (") != std::string::npos) ++left_out;
    if (!line.empty() && line[0] != '!' && line[0] != '#') ++data_lines;
  }
  EXPECT_EQ(data_lines, 4);
  EXPECT_EQ(left_out, 7);
  EXPECT_NE(s1p.find("! 7 frequencies where NEC-2 failed left out"), std::string::npos) << s1p;
}

TEST_F(StoredAnswers, DesignNecCannotModelIsFailedAndItsCoarseDeckNotSolved) {
  const BandProblem problem = TopBandProblem();
  // Legs of 2900 m: more segments than a deck may have at 1/40 wave, few
  // enough at 1/20.
  const std::vector<Design> designs{kTopBandV, Design{90, 2900, 30, 30}};
  auto checks = RunBandCheck(StandIn(), files_, problem, designs, 600, 2, [&](const NecBatchProgress& progress) {
    EXPECT_EQ(progress.total, 2u) << "only the first design's two decks are solved";
    return true;
  });
  ASSERT_TRUE(checks);
  const BandCheck& impossible = (*checks)[1].bands[0];
  EXPECT_EQ(impossible.FailedCount(), 11);
  EXPECT_NE(impossible.frequencies[0].failure.find("segments, more than the 1500"), std::string::npos)
      << impossible.frequencies[0].failure;
  EXPECT_FALSE(impossible.coarse_centre.ok());
  EXPECT_EQ(impossible.coarse_centre.failure, "not solved: its swept deck cannot be made");
  EXPECT_FALSE(files_.Exists("SV_OPT21C.NEC"));
  EXPECT_FALSE(files_.Exists("SV_OPT21.NEC"));
}

TEST_F(StoredAnswers, StoppedCheckGivesNothing) {
  const BandProblem problem = TopBandProblem();
  const std::vector<Design> designs{kTopBandV};
  EXPECT_FALSE(RunBandCheck(StandIn(), files_, problem, designs, 600, 2, [](const NecBatchProgress&) { return false; }));
}

}  // namespace
}  // namespace sv

namespace sv {
namespace {

// Kept after a stop: the band whose deck was solved is judged as ever, the
// other's frequencies fail as stopped.
TEST_F(StoredAnswers, AStoppedCheckKeepsTheBandsSolved) {
  const BandProblem problem = TopBandProblem();
  const std::vector<Design> designs{kTopBandV, kTopBandV};
  // One solve at a time, stopped once the first (design 1's swept deck)
  // has ended.
  const BandCheckResult result = RunBandCheckKeepingFinished(
      StandIn(), files_, problem, designs, 600, 1, [](const NecBatchProgress& progress) { return progress.done < 1; });
  EXPECT_TRUE(result.stopped);
  ASSERT_EQ(result.checks.size(), 2u);
  const BandCheck& solved = result.checks[0].bands.at(0);
  EXPECT_EQ(solved.frequencies[0].failure, "feed R -17.4 ohms");
  EXPECT_EQ(solved.FailedCount(), 7);
  const BandCheck& stopped = result.checks[1].bands.at(0);
  EXPECT_EQ(stopped.FailedCount(), 11);
  for (const FrequencyCheck& f : stopped.frequencies) EXPECT_EQ(f.failure, kStoppedFailure);
  // The kind the screen decides by, beside the text; the solved band's
  // failures are the report's judgement.
  for (const FrequencyCheck& f : stopped.frequencies) EXPECT_EQ(f.failure_kind, CheckFailure::kStopped);
  EXPECT_EQ(solved.frequencies[0].failure_kind, CheckFailure::kNotPhysical);
  EXPECT_FALSE(files_.Exists("SV_OPT21.OUT"));
}

}  // namespace
}  // namespace sv
