// The build sheet of a fixture design (apex 60 deg, legs 40 m sloping from
// 12 m at the feed to 8 m at the ends, found by the search alone on a grid
// of one design) against values worked by hand: the end masts at
// L cos(alpha) cos(phi0) = L sqrt(cos^2 alpha - sin^2 30) = 40 sqrt(0.74)
// = 34.41 m along and 2 L cos(alpha) sin(phi0) = 2 L sin 30 = 40 m across,
// the wires, each termination's watts at the transmitter power and the
// rating to buy, the balun that matches 600 ohms to 50; and key K asking
// the power once, refusing what is no power.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "machines/test_machine.h"
#include "programs/bandopt/build_sheet.h"
#include "terminal/text_screen_window.h"
#include "search/design_report.h"
#include "search/design_search.h"

namespace sv {
namespace {

BandProblem FixtureProblem() {
  BandProblem problem;
  problem.bands = {Band{7.0L, 7.2L}, Band{14.0L, 14.35L}};
  problem.lowest_takeoff_deg = 10;
  problem.highest_takeoff_deg = 20;
  problem.ground_epsilon_r = 13;
  problem.ground_sigma = 0.005L;
  problem.wire_diameter_cm = 0.2L;
  problem.yard_length_m = 100;
  problem.yard_width_m = 60;
  problem.grid = DesignGrid{60, 60, 10, 40, 4, 12, 12, 8, 8, 40};
  problem.feed_line_ohm = 600;
  return problem;
}

DesignReport FixtureReport(const BandProblem& problem) {
  SearchOutcome outcome = SearchDesigns(problem, [](uint64_t) { return true; }, 1);
  EXPECT_EQ(outcome.best.size(), 1u);
  return ReportDesigns(problem, outcome.best).at(0);
}

// NEC-2's answers as the check would hold them: a 600 ohm feed at every
// frequency, the terminations taking 200 and 180 W per kW at the second
// frequency of band 1 (its hottest) and less elsewhere.
DesignCheck FixtureCheck() {
  DesignCheck check;
  check.bands.resize(2);
  for (size_t b = 0; b < 2; ++b) {
    for (int k = 0; k < 3; ++k) {
      FrequencyCheck f;
      f.frequency_mhz = (b == 0 ? 7.0 : 14.0) + 0.1 * k;
      f.feed_r_ohm = 600;
      f.swr = 1;
      f.wanted_gain_dbi = 5.5 + static_cast<double>(b) - 0.25 * k;
      f.lobe = MainLobe{15 - static_cast<int>(b), 9};
      f.front_to_back_db = 12 - k;
      FrequencyCheck::Wires wires;
      wires.leg_profile = {CurrentPoint{1, 0.001, false}};
      wires.input_power_w = 1e-3;
      wires.leg_current_ratio = 1.5;
      wires.termination.w_per_kw = b == 0 && k == 1 ? std::vector<double>{200, 180} : std::vector<double>{100, 90};
      wires.termination.loss_percent = 38;
      wires.termination.efficiency_percent = 62;
      f.wires = wires;
      check.bands[b].frequencies.push_back(f);
    }
  }
  return check;
}

bool Has(const std::vector<std::string>& lines, const std::string& text) {
  return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) { return line.find(text) != std::string::npos; });
}

TEST(BuildSheet, FixtureDesignAgainstHandValues) {
  const BandProblem problem = FixtureProblem();
  const DesignReport report = FixtureReport(problem);
  const DesignCheck check = FixtureCheck();
  const std::vector<std::string> lines = BuildSheetLines(BuildSheetDesign{problem, report, check, 1, 450, 1500});
  const std::string all = testing::PrintToString(lines);
  // The masts: x, y and height.
  EXPECT_TRUE(Has(lines, "   1    the feed point (apex)      0.00         0.00           12.00")) << all;
  EXPECT_TRUE(Has(lines, "   2    the end of leg 1          34.41        20.00            8.00")) << all;
  EXPECT_TRUE(Has(lines, "   3    the end of leg 2          34.41       -20.00            8.00")) << all;
  EXPECT_TRUE(Has(lines, "L cos(alpha) cos(phi0) =   34.41 m along x")) << all;
  EXPECT_TRUE(Has(lines, "2 L cos(alpha) sin(phi0) =   40.00 m across")) << all;
  // The V centred in the 100 m yard: the feed mast (100 - 34.41) / 2 from its near end.
  EXPECT_TRUE(Has(lines, "The yard, 100 x 60 m, from x = -32.8 to 67.2 and y = -30 to 30")) << all;
  // The wires: the legs, the down-leads of the 8 m ends, and the feed gap
  // of the deck, a hundredth of the wavelength at the highest band edge
  // (299.8 / 14.35 MHz / 100 = 0.209 m).
  EXPECT_TRUE(Has(lines, "from mast 1 to masts 2 and 3              40.00 m each")) << all;
  EXPECT_TRUE(Has(lines, "from each leg's end to the ground            8.00 m each")) << all;
  EXPECT_TRUE(Has(lines, "between the legs' ends         0.21 m")) << all;
  EXPECT_TRUE(Has(lines, "at the top")) << "the ends are above the ground: the load tops the down-lead";
  // Band 1's hottest frequency 7.1 MHz: 200 and 180 W per kW at 1500 W are
  // 300 and 270 W; twice 300 is 600, rounded up to 750 W. Band 2: 150 W,
  // twice is 300 W, a standard rating.
  EXPECT_TRUE(Has(lines, "   1      7.100       300.0         270.0        750 W each")) << all;
  EXPECT_TRUE(Has(lines, "   2     14.000       150.0         135.0        300 W each")) << all;
  EXPECT_TRUE(Has(lines, "Buy two 450 ohm non-inductive resistors of 750 W or more.")) << all;
  // 600 ohms through 12:1 is 50 ohms: SWR 1 on the coax.
  EXPECT_TRUE(Has(lines, "a 12:1 balun at the feed point")) << all;
  EXPECT_TRUE(Has(lines, "   1               1.00                            1.00")) << all;
  // NEC-2 per band: the worst W and front/back, the centre's take-off.
  EXPECT_TRUE(Has(lines, "   1      5.00        15               10.00")) << all;
  EXPECT_TRUE(Has(lines, "   2      6.00        14               10.00")) << all;
  // The plan: the three masts, numbered, each once.
  std::string plan;
  for (const std::string& line : lines) {
    if (line.starts_with("  |")) plan += line;
  }
  for (char mast : {'1', '2', '3'}) EXPECT_EQ(std::count(plan.begin(), plan.end(), mast), 1) << mast << all;
  for (const std::string& line : lines) EXPECT_LE(line.size(), 79u) << line;
  const std::string text = BuildSheetText(lines);
  EXPECT_TRUE(text.ends_with("\r\n"));
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), std::count(text.begin(), text.end(), '\r'));
}

TEST(BuildSheet, PowerUnknownWhereCurrentsAreMissing) {
  const BandProblem problem = FixtureProblem();
  const DesignReport report = FixtureReport(problem);
  DesignCheck check = FixtureCheck();
  check.bands[1].frequencies[2].wires.reset();
  check.bands[1].frequencies[2].wires_failure = "no currents";
  const std::vector<std::string> lines = BuildSheetLines(BuildSheetDesign{problem, report, check, 2, 600, 1000});
  EXPECT_TRUE(Has(lines, "   2   not known: NEC-2's currents of the band are missing"));
  EXPECT_TRUE(Has(lines, "The rating to buy is not known while a band's currents are missing."));
  EXPECT_FALSE(Has(lines, "Buy two"));
  check.bands[0].frequencies[0].failure = "feed R -1.0 ohms";
  const std::vector<std::string> failed = BuildSheetLines(BuildSheetDesign{problem, report, check, 2, 600, 1000});
  EXPECT_TRUE(Has(failed, "no balun chosen: NEC-2 failed at a frequency"));
  EXPECT_TRUE(Has(failed, "   1    NEC-2 failed at 1 of 3 frequencies"));
}

TEST(BuildSheet, KeyKAsksThePowerOnceAndWritesTheSheet) {
  const BandProblem problem = FixtureProblem();
  const DesignReport report = FixtureReport(problem);
  const DesignCheck check = FixtureCheck();
  TestMachine test;
  // A power that is none, then 100 W; three pages, a key after each.
  test.Type("-5\n100\nkkk");
  const std::optional<FatalError> error = test.Run([&](Machine& machine) {
    const std::optional<double> watts = AskTransmitterPower(machine, 4, [] {});
    ASSERT_TRUE(watts);
    ShowBuildSheet(machine, BuildSheetDesign{problem, report, check, 1, 450, *watts});
  });
  ASSERT_FALSE(error) << error->ReportText();
  EXPECT_EQ(test.beep_count(), 1);
  EXPECT_EQ(test.keys_left(), 0u);
  const std::string sheet = test.files().ReadWholeFile(std::string(kBuildSheetFileName));
  EXPECT_NE(sheet.find("At 100 W into the feed"), std::string::npos);
  EXPECT_NE(sheet.find("   1      7.100        20.0          18.0        50 W each\r\n"), std::string::npos) << sheet;
  TestMachine enter;
  enter.Type("\n");
  std::optional<double> watts;
  ASSERT_FALSE(enter.Run([&](Machine& machine) { watts = AskTransmitterPower(machine, 4, [] {}); }));
  EXPECT_EQ(watts, 1000);
  EXPECT_EQ(enter.ScreenRows().at(3), "  Transmitter power (W) (Enter: 1000)?");
  // Esc clears a typed entry; Esc on the empty entry goes back: no power,
  // and K's caller shows the NEC-2 check again without a sheet.
  TestMachine back;
  back.Type("12\x1b\x1b");
  watts = 5;
  ASSERT_FALSE(back.Run([&](Machine& machine) { watts = AskTransmitterPower(machine, 4, [] {}); }));
  EXPECT_EQ(watts, std::nullopt);
  EXPECT_EQ(back.keys_left(), 0u);
}

// The sheet a page at a time on a terminal of 24 rows and of 23 (tmux's
// pane): every line of SV_BUILD.TXT is seen on a page, the title too.
TEST(BuildSheet, EveryLineIsSeenOnAPageAt24And23Rows) {
  const BandProblem problem = FixtureProblem();
  const DesignReport report = FixtureReport(problem);
  const DesignCheck check = FixtureCheck();
  const BuildSheetDesign design{problem, report, check, 1, 450, 1000};
  const std::vector<std::string> lines = BuildSheetLines(design);
  for (const int terminal_rows : {24, 23}) {
    SCOPED_TRACE(std::to_string(terminal_rows) + " rows");
    std::vector<std::string> seen;
    for (size_t keys = 0; keys < lines.size(); ++keys) {
      TestMachine test;
      test.Type(std::string(keys, 'k'));
      const std::optional<FatalError> error =
          test.Run([&](Machine& machine) { ShowBuildSheet(machine, design); });
      if (!error) break;  // the last page was left
      ASSERT_EQ(error->error_number(), kInputPastEnd);
      const TextWindow window = ChooseTextWindow(test.screen(), 80, terminal_rows);
      for (int row = 1; row <= window.rows; ++row) seen.push_back(test.screen().RowTextTrimmed(window.ScreenRow(row)));
    }
    for (const std::string& line : lines) {
      std::string trimmed = line.substr(0, line.find_last_not_of(' ') + 1);
      EXPECT_NE(std::find(seen.begin(), seen.end(), trimmed), seen.end()) << "never seen: " << line;
    }
  }
}

}  // namespace
}  // namespace sv
