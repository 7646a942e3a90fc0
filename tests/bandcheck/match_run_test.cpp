// The match search's solves through stand-in solvers answering with stored
// reports: one fine deck per design, termination and band, named by the
// case; the loads where the layout puts them; every case's check judged;
// and a stop keeping exactly the cases whose bands had all ended.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bandcheck/match_run.h"
#include "bandcheck/match_summary.h"
#include "files/files.h"
#include "support/fatal_of.h"
#include "support/temp_folder.h"

#ifndef SV_TEST_DATA_DIR
#error "SV_TEST_DATA_DIR names the folder of the stored reports"
#endif

namespace sv {
namespace {

namespace fs = std::filesystem;
using testing_support::TempFolder;

// Checks how the match search plans its NEC-2 decks, runs a solver over them and turns the reports
// into one check per case. The plan is tested as text alone. The runs go through a shell script in
// the solver's place, which sees the deck's name, so the numbering of the cases decides what each
// one gets back. The tests share a one-band problem and a 170 m V, and add a band or other legs
// where they need them.
std::string StoredPath(const std::string& name) { return std::string(SV_TEST_DATA_DIR) + "/" + name; }

BandProblem TopBandProblem() {
  BandProblem problem;
  problem.bands = {Band{1.8, 2.0}};
  problem.lowest_takeoff_deg = 10;
  problem.highest_takeoff_deg = 20;
  problem.ground_epsilon_r = 15;
  problem.ground_sigma = 0.01;
  problem.wire_diameter_cm = 0.2;
  problem.feed_line_ohm = 600;
  return problem;
}
const Design kTopBandV{90, 170, 30, 30};

TEST(PlanMatchDecks, OneFineDeckPerCaseAndBandWithItsLoads) {
  BandProblem problem = TopBandProblem();
  problem.bands.push_back(Band{3.5, 3.8});
  const std::vector<MatchCase> cases{{kTopBandV, 600}, {kTopBandV, 450}};
  for (LoadLayout layout : {LoadLayout::kLegEnd, LoadLayout::kGround}) {
    const std::vector<PlannedDeck> plan = PlanMatchDecks(problem, cases, layout);
    ASSERT_EQ(plan.size(), 4u);
    std::vector<std::string> names;
    for (const PlannedDeck& deck : plan) {
      names.push_back(deck.deck_name + "/" + deck.report_name);
      EXPECT_FALSE(deck.coarse);
      EXPECT_EQ(deck.frequencies_mhz.size(), 11u);
    }
    // The plan takes all bands of one case before the next case: plan[1] is case 1 on band 2,
    // plan[2] is case 2 on band 1. The last digit of a name is the band, the digits before it the
    // case.
    EXPECT_EQ(names, (std::vector<std::string>{"SV_M0011.NEC/SV_M0011.OUT", "SV_M0012.NEC/SV_M0012.OUT",
                                               "SV_M0021.NEC/SV_M0021.OUT", "SV_M0022.NEC/SV_M0022.OUT"}));
    // The 9-segment down-leads of 1.8-2 MHz: the top segment or the lowest.
    const std::string segment = layout == LoadLayout::kGround ? "1 1" : "9 9";
    EXPECT_NE(plan[0].text.find("LD 4 4 " + segment + " 600 0\r\n"), std::string::npos) << plan[0].text;
    EXPECT_NE(plan[2].text.find("LD 4 5 " + segment + " 450 0\r\n"), std::string::npos) << plan[2].text;
    // Eleven frequencies from 3.5 to 3.8 MHz leave ten steps: 0.3 / 10 = 0.03 MHz.
    EXPECT_NE(plan[1].text.find("FR 0 11 0 0 3.5 0.03\r\n"), std::string::npos);
  }
  EXPECT_TRUE(testing_support::FatalOf([&] {
    PlanMatchDecks(problem, std::vector<MatchCase>{{kTopBandV, 0}}, LoadLayout::kLegEnd);
  }));
  EXPECT_TRUE(testing_support::FatalOf([&] {
    PlanMatchDecks(problem, std::vector<MatchCase>(kMaxMatchCases + 1, MatchCase{kTopBandV, 600}), LoadLayout::kLegEnd);
  }));
}

class MatchSolves : public testing::Test {
 protected:
  // Case 1 answered by Debian's faulty report, case 3 never (its solver
  // sleeps until it is killed), every other by the sound one.
  NecSolver StandIn() {
    const fs::path script = tools_.path() / "nec2c";
    // The second argument is the deck's name, the fourth the report to write. The stream is a
    // temporary that closes as the statement ends, so the script is whole before it runs. With
    // exec, sleep takes over the shell's own process, and killing that process ends the sleep too.
    std::ofstream(script) << "#!/bin/sh\ncase $2 in SV_M001*) cp '" << StoredPath("sweep_170m_1800khz_debian_nec2c.out")
                          << "' \"$4\";; SV_M003*) exec sleep 60;; *) cp '"
                          << StoredPath("sweep_170m_1800khz_fixed_nec2c.out") << "' \"$4\";; esac\n";
    fs::permissions(script, fs::perms::owner_all);
    return NecSolver{script};
  }
  TempFolder work_, tools_;
  // Built from work_'s path, so it must stay declared after work_: members are initialised in that
  // order.
  WorkingDirectory files_{work_.path()};
};

TEST_F(MatchSolves, EveryCaseJudged) {
  // The stored 170 m V has 46 segments a leg; at that density 2900 m takes about 785, and two legs
  // about 1570.
  const std::vector<MatchCase> cases{{kTopBandV, 600}, {kTopBandV, 600}, {Design{90, 2900, 30, 30}, 600}};
  size_t last_done = 0;
  // Case 3 cannot be modelled (too many segments): no solver is started for it.
  const MatchRun run = RunMatchSolves(StandIn(), files_, TopBandProblem(), cases, LoadLayout::kLegEnd, 2,
                                      [&](const MatchProgress& progress) {
                                        EXPECT_EQ(progress.case_count, 3u);
                                        EXPECT_EQ(progress.deck_count, 2u);
                                        last_done = progress.cases_done;
                                        return true;
                                      });
  EXPECT_FALSE(run.stopped);
  EXPECT_EQ(last_done, 3u);
  ASSERT_EQ(run.checks.size(), 3u);
  for (const auto& check : run.checks) ASSERT_TRUE(check);
  EXPECT_EQ(SummariseMatch(*run.checks[0]).failure, "band 1, 1.8 MHz: feed R -17.4 ohms");
  const MatchSummary sound = SummariseMatch(*run.checks[1]);
  ASSERT_TRUE(sound.ok()) << sound.failure;
  EXPECT_EQ(sound.nec_merit_dbi, *run.checks[1]->Merit());
  EXPECT_FALSE(sound.termination_loss_percent) << "the stored report holds no currents: no share is shown";
  EXPECT_NE(SummariseMatch(*run.checks[2]).failure.find("segments, more than the 1500"), std::string::npos);
  EXPECT_TRUE(files_.Exists("SV_M0021.OUT"));
}

TEST_F(MatchSolves, CostliestDesignFirstItsBandsTogether) {
  BandProblem problem = TopBandProblem();
  problem.bands.push_back(Band{3.5, 3.8});
  const fs::path log = tools_.path() / "log";
  const fs::path script = tools_.path() / "nec2c";
  std::ofstream(script) << "#!/bin/sh\necho $2 >> '" << log.string() << "'\nexit 1\n";
  fs::permissions(script, fs::perms::owner_all);
  // Legs of 60, 170 and 120 m: the longest has the most segments.
  const std::vector<MatchCase> cases{{Design{90, 60, 30, 30}, 600}, {kTopBandV, 600}, {Design{90, 120, 30, 30}, 600}};
  RunMatchSolves(NecSolver{script}, files_, problem, cases, LoadLayout::kLegEnd, 1, [](const MatchProgress&) { return true; });
  std::ifstream in(log);
  std::vector<std::string> order;
  for (std::string name; in >> name;) order.push_back(name);
  // Designs are sorted, not decks. In metres times MHz, case 3 on band 2 (120 x 3.8 = 456) is
  // longer than case 2 on band 1 (170 x 2.0 = 340), yet it comes later, because case 2's bands
  // stay together. Within a case the higher band goes first.
  EXPECT_EQ(order, (std::vector<std::string>{"SV_M0022.NEC", "SV_M0021.NEC", "SV_M0032.NEC", "SV_M0031.NEC",
                                             "SV_M0012.NEC", "SV_M0011.NEC"}));
}

TEST_F(MatchSolves, StopKeepsTheCasesWhoseBandsAllEnded) {
  const std::vector<MatchCase> cases{{kTopBandV, 600}, {kTopBandV, 600}, {kTopBandV, 600}, {kTopBandV, 600}};
  // The callback asks for a stop once two cases are done. All four designs are equal, so none is
  // costlier and they run in the list's order, which leaves the sleeping case 3 running at that
  // moment.
  const MatchRun run = RunMatchSolves(StandIn(), files_, TopBandProblem(), cases, LoadLayout::kGround, 1,
                                      [&](const MatchProgress& progress) { return progress.cases_done < 2; });
  EXPECT_TRUE(run.stopped);
  ASSERT_EQ(run.checks.size(), 4u);
  // A kept check need not be a passed one: case 1 got the faulty report, and is kept because its
  // only band ended.
  EXPECT_TRUE(run.checks[0]);
  EXPECT_TRUE(run.checks[1]);
  EXPECT_FALSE(run.checks[2]) << "stopped while it ran";
  EXPECT_FALSE(run.checks[3]) << "never started";
  EXPECT_FALSE(files_.Exists("SV_M0031.OUT"));
}

}  // namespace
}  // namespace sv
