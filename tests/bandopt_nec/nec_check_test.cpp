// Key N's flow on the test machine: the termination prompt (refusals beep
// and ask again), the check's rows and merits from stored swept reports
// answered by a stand-in solver (a failed band shows no number, NEC-2's
// ranking is marked where it differs), the files and chart keys, and Esc
// during the solves: the running solvers killed, nothing of theirs written.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bandcheck/opt_csv.h"
#include "machines/test_machine.h"
#include "programs/bandopt/nec_check.h"
#include "programs/bandopt/nec_check_files.h"
#include "search/design_report.h"
#include "search/design_search.h"

#ifndef SV_TEST_DATA_DIR
#error "SV_TEST_DATA_DIR names the folder of the stored reports"
#endif

namespace sv {
namespace {

namespace fs = std::filesystem;

// A small top-band problem: the stored reports (1.8-2.0 MHz, azimuth 0)
// answer its decks.
BandProblem TopBand() {
  BandProblem problem;
  problem.bands = {Band{1.8L, 2.0L}};
  problem.lowest_takeoff_deg = 10;
  problem.highest_takeoff_deg = 30;
  problem.ground_epsilon_r = 15;
  problem.ground_sigma = 0.01L;
  problem.wire_diameter_cm = 0.2L;
  problem.yard_length_m = 200;
  problem.yard_width_m = 200;
  problem.grid = DesignGrid{60, 90, 10, 40, 10, 20, 30, 20, 30, 170};
  problem.feed_line_ohm = 600;
  return problem;
}

std::vector<DesignReport> Leaders(const BandProblem& problem) {
  SearchOutcome outcome = SearchDesigns(problem, [](uint64_t) { return true; }, 2);
  outcome.best.resize(3);
  return ReportDesigns(problem, outcome.best);
}

// Rows of one design on one band with NEC-2's numbers as given.
DesignCheck OneBand(double wanted_dbi, double r_ohm, double x_ohm, double swr, bool converged) {
  FrequencyCheck f;
  f.frequency_mhz = 1.9;
  f.feed_r_ohm = r_ohm;
  f.feed_x_ohm = x_ohm;
  f.swr = swr;
  f.wanted_gain_dbi = wanted_dbi;
  f.lobe = MainLobe{12, wanted_dbi + 3};
  BandCheck band;
  band.frequencies = {f, f, f};
  band.coarse_centre = f;
  if (!converged) band.coarse_centre.wanted_gain_dbi -= 1;
  DesignCheck design;
  design.bands = {band};
  return design;
}

TEST(NecCheckRows, ExtremeNumbersFitUnderTheirHeadingsAndBandsArePaged) {
  BandProblem problem = TopBand();
  std::vector<DesignReport> reports(3);
  for (DesignReport& report : reports) {
    report.ranked.merit_dbi = -123.45L;
    report.bands = {BandReport{problem.bands[0], -123.45L, 89, 99999, 99.99L}};
  }
  const std::vector<DesignCheck> checks{OneBand(-99.99, 99999.9, -9999.9, 999.99, false),
                                        OneBand(25.5, 0.1, 9999.9, 1.0, true), OneBand(3, 600, 0, 1, true)};
  const std::vector<std::string> rows = NecCheckRows(problem, reports, checks, 0, 3);
  ASSERT_EQ(rows.size(), 2u + 3u);
  for (const std::string& row : rows) EXPECT_LE(row.size(), 79u) << row;
  EXPECT_EQ(rows[2], " 1   1   -123.45  -99.99  23.46    89    12  99999.9 -j9999.9   99.99  999.99 *");
  EXPECT_EQ(rows[3], " 2   1   -123.45   25.50 148.95    89    12      0.1 +j9999.9   99.99    1.00");
  // A reactance of exactly 0 has its sign as a positive one.
  EXPECT_EQ(rows[4], " 3   1   -123.45    3.00 126.45    89    12    600.0 +j   0.0   99.99    1.00");
  // The heading's columns end where the fields do.
  EXPECT_EQ(rows[1].size(), rows[3].size());
  for (const std::string& row : NecMeritRows(reports, checks)) EXPECT_LE(row.size(), 79u) << row;
  // Six bands, three on a page.
  problem.bands.assign(6, problem.bands[0]);
  std::vector<DesignReport> six = reports;
  std::vector<DesignCheck> six_checks = checks;
  for (size_t d = 0; d < 3; ++d) {
    six[d].bands.assign(6, reports[d].bands[0]);
    six_checks[d].bands.assign(6, checks[d].bands[0]);
  }
  const std::vector<std::string> second_page = NecCheckRows(problem, six, six_checks, 3, 3);
  ASSERT_EQ(second_page.size(), 2u + 9u);
  EXPECT_EQ(second_page[2].substr(0, 6), " 1   4");
  EXPECT_EQ(second_page.back().substr(0, 6), " 3   6");
}

// A band without numbers says why on its row, wrapped between words under
// the reason, never cut: a long reason, a stop, a band of one frequency.
TEST(NecCheckRows, FailedBandsSayWhyInFull) {
  BandProblem problem = TopBand();
  std::vector<DesignReport> reports(1);
  reports[0].bands = {BandReport{problem.bands[0], -1.5L, 12, 600, 1.2L}};
  // Each frequency's failure as the check gives it: its text, its kind and,
  // for a failed solve, the solver's message without the deck.
  struct Failure {
    std::string text;
    CheckFailure kind;
    std::string cause;
  };
  const auto rows_of = [&](std::vector<Failure> failures) {
    DesignCheck check = OneBand(3, 600, 0, 1, true);
    check.bands[0].frequencies.resize(failures.size(), check.bands[0].frequencies[0]);
    for (size_t k = 0; k < failures.size(); ++k) {
      FrequencyCheck& f = check.bands[0].frequencies[k];
      f.failure = failures[k].text;
      f.failure_kind = failures[k].kind;
      f.failure_cause = failures[k].cause;
    }
    const std::vector<std::string> rows = NecCheckRows(problem, reports, {check}, 0, 1);
    return std::vector<std::string>(rows.begin() + 2, rows.end());
  };
  const std::string long_reason =
      "the report holds a line that is neither a frequency nor a pattern where the next cut was due, "
      "and nothing after it";
  const Failure unreadable{long_reason, CheckFailure::kUnreadable, ""};
  const std::vector<std::string> wrapped = rows_of({unreadable, unreadable, unreadable});
  ASSERT_GE(wrapped.size(), 2u);
  EXPECT_EQ(wrapped[0].substr(0, 35), " 1   1     -1.50  NEC-2 failed: the");
  std::string joined = wrapped[0].substr(18);
  for (size_t k = 1; k < wrapped.size(); ++k) {
    EXPECT_EQ(wrapped[k].substr(0, 18), std::string(18, ' '));
    joined += " " + wrapped[k].substr(18);
  }
  for (const std::string& row : wrapped) EXPECT_LE(row.size(), 79u) << row;
  EXPECT_EQ(joined, "NEC-2 failed: " + long_reason);
  // The deck the row stands for is not named again.
  const Failure rejected{"status 1 while solving SV_OPT11.NEC", CheckFailure::kSolve, "status 1"};
  EXPECT_EQ(rows_of({rejected, rejected}),
            std::vector<std::string>{" 1   1     -1.50  NEC-2 failed: status 1"});
  const Failure stopped{"stopped", CheckFailure::kStopped, "stopped"};
  EXPECT_EQ(rows_of({stopped, stopped, stopped}), std::vector<std::string>{" 1   1     -1.50  stopped"});
  const Failure missing{"not in the report", CheckFailure::kNotInReport, ""};
  EXPECT_EQ(rows_of({missing}),
            std::vector<std::string>{" 1   1     -1.50  NEC-2 failed at 1 of 1 (1.9 MHz: not in the report)"});
  EXPECT_EQ(rows_of({missing, missing}),
            std::vector<std::string>{" 1   1     -1.50  NEC-2 failed: its report holds none of the frequencies"});
}

// A chart is written only where NEC-2 solved two frequencies of the band
// or more: a single point draws no curve.
TEST(NecChart, OnlyWithTwoSolvedFrequenciesOrMore) {
  const BandProblem problem = TopBand();
  DesignCheck check = OneBand(3, 600, 0, 1.2, true);
  const ModelAtNecFrequencies model{{{2.5L, 2.75L, 3}}, {{1.1L, 1.2L, 1.3L}}};
  for (NecChart chart : {NecChart::kWantedGain, NecChart::kSwr}) {
    SCOPED_TRACE(static_cast<int>(chart));
    check.bands[0].frequencies[0].failure.clear();
    check.bands[0].frequencies[1].failure.clear();
    EXPECT_TRUE(NecChartText(problem, DesignReport{}, 1, 1, check, model, chart));
    check.bands[0].frequencies[0].failure = "feed R -1.0 ohms";
    const std::optional<std::string> two = NecChartText(problem, DesignReport{}, 1, 1, check, model, chart);
    ASSERT_TRUE(two);
    EXPECT_NE(two->find("NEC-2 failed at 1 frequencies (left out)"), std::string::npos) << *two;
    check.bands[0].frequencies[1].failure = "feed R -1.0 ohms";
    EXPECT_FALSE(NecChartText(problem, DesignReport{}, 1, 1, check, model, chart));
  }
}

class NecCheckFlow : public testing::Test {
 protected:
  NecSolver Script(const std::string& body) {
    const fs::path script = tools_ / "nec2c";
    std::ofstream(script) << "#!/bin/sh\n" << body;
    fs::permissions(script, fs::perms::owner_all);
    return NecSolver{script};
  }
  std::string Stored(const std::string& name) { return std::string(SV_TEST_DATA_DIR) + "/" + name; }
  bool ScreenHas(const std::string& text) {
    for (const std::string& row : test_.ScreenRows()) {
      if (row.find(text) != std::string::npos) return true;
    }
    return false;
  }
  void TearDown() override { fs::remove_all(tools_); }

  TestMachine test_;
  fs::path tools_ = [] {
    char name[] = "/tmp/sv_nec_check_flow_XXXXXX";
    return fs::path(::mkdtemp(name));
  }();
  const BandProblem problem_ = TopBand();
  const std::vector<DesignReport> reports_ = Leaders(problem_);
};

TEST_F(NecCheckFlow, StoredAnswersGiveTheTableTheFilesAndTheCharts) {
  // Design 1 answered by Debian's nec2c (7 of 11 failed), 2 and 3 by the
  // sound solver.
  const NecSolver solver = Script("case $2 in SV_OPT11.NEC) cp '" + Stored("sweep_170m_1800khz_debian_nec2c.out") +
                                  "' \"$4\";; *) cp '" + Stored("sweep_170m_1800khz_fixed_nec2c.out") +
                                  "' \"$4\";; esac\n");
  // Two refused resistances, then 450; W shows design 1's gain chart (its
  // four solved frequencies), D then S design 2's SWR chart, X beeps, Q ends.
  test_.files().ReplaceFile("HDWRE.CFG", "12,640,480\r\n");
  test_.Type("0\nabc\n450\nWkDSkXq");
  std::optional<FatalError> error =
      test_.Run([&](Machine& machine) { RunNecCheckWith(machine, problem_, reports_, solver, 2); });
  ASSERT_FALSE(error) << error->ReportText();
  EXPECT_EQ(test_.beep_count(), 3);
  EXPECT_EQ(test_.keys_left(), 0u);
  const std::vector<std::string> rows = test_.ScreenRows();
  EXPECT_TRUE(ScreenHas("NEC-2 check of the 3 best (450 ohm loads to ground, 600 ohm line)"));
  EXPECT_TRUE(ScreenHas("NEC-2 failed at 7 of 11 (1.8 MHz: feed R -17.4 ohms)"));
  // The key lines whole, never cut.
  EXPECT_EQ(rows[21], "Design 2, band 1:  W: gain  S: SWR  Z: R, X  R: Smith  I: currents  A: azimuth");
  EXPECT_EQ(rows[22], "G: grafix7 and back  K: build sheet  F: power  D: design  Esc, Q: back");
  for (const std::string& row : rows) EXPECT_LE(row.size(), 79u) << row;
  // Design 1 has no NEC-2 merit and goes last; 2 and 3 tie and keep their order.
  EXPECT_TRUE(ScreenHas(" failed              1      3  <- differs"));
  EXPECT_TRUE(ScreenHas("              2      1  <- differs"));
  EXPECT_TRUE(ScreenHas("              3      2  <- differs"));
  EXPECT_TRUE(ScreenHas("<- differs: NEC-2 ranks the design otherwise than the model."));

  const WorkingDirectory& files = test_.files();
  EXPECT_NE(files.ReadWholeFile("SV_OPT11.NEC").find("LD 4 4 "), std::string::npos);
  EXPECT_NE(files.ReadWholeFile("SV_OPT21.NEC").find(" 450 0\r\n"), std::string::npos);
  const std::string csv = files.ReadWholeFile(std::string(kOptCsvFileName));
  EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 1 + 3 * 11);
  EXPECT_NE(csv.find("\r\n1,1,1.8,failed,,,,,,"), std::string::npos);
  EXPECT_NE(csv.find("\r\n2,1,1.8,ok,2984.5,406.84,"), std::string::npos);
  EXPECT_NE(files.ReadWholeFile("SV_OPT1.S1P").find("! 1.8 MHz left out: NEC-2 failed (feed R -17.4 ohms)"),
            std::string::npos);
  // The gain chart holds design 1's four solved frequencies; the SWR chart
  // of design 2 all eleven.
  std::istringstream chart(files.ReadWholeFile(NecChartFileName(1, 1, NecChart::kWantedGain)));
  int lines = 0;
  for (std::string line; std::getline(chart, line);) ++lines;
  EXPECT_EQ(lines, 6 + 4);
  EXPECT_NE(files.ReadWholeFile(NecChartFileName(2, 1, NecChart::kSwr)).find("dashed: NEC-2 (impedance)"),
            std::string::npos);
}

TEST_F(NecCheckFlow, GRunsGrafix7WithTheChartOfTheDesignAndBandTheKeyLineNames) {
  const NecSolver solver = Script("cp '" + Stored("sweep_170m_1800khz_fixed_nec2c.out") + "' \"$4\"\n");
  struct Case {
    const char* keys;
    int rank;
    NecChart chart;
  } cases[] = {
      {"G", 1, NecChart::kWantedGain},        // no chart shown yet: the gain chart
      {"SkG", 1, NecChart::kSwr},             // the kind shown last
      {"SkDG", 2, NecChart::kSwr},            // after D: the next design's, not the one shown
      {"WkDDSkDG", 1, NecChart::kSwr},        // round the designs, the kind shown last
      {"ZkG", 1, NecChart::kImpedance},       // NEC-2's own R and X chart
      {"SkRkG", 1, NecChart::kSwr},           // the Smith chart is no XY file: the XY kind shown last
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    TestMachine test;
    test.files().ReplaceFile("HDWRE.CFG", "12,640,480\r\n");
    test.Type(std::string("\n") + c.keys + "q");
    std::optional<FatalError> error =
        test.Run([&](Machine& machine) { RunNecCheckWith(machine, problem_, reports_, solver, 2); });
    ASSERT_FALSE(error) << error->ReportText();
    // grafix7 runs to its end and the check's screen is back.
    ASSERT_EQ(test.programs_run(), std::vector<std::string>{"grafix7"});
    EXPECT_EQ(test.keys_left(), 0u);
    EXPECT_EQ(test.files().ReadWholeFile("GRAFIX7.DAT"),
              test.files().ReadWholeFile(NecChartFileName(c.rank, 1, c.chart)));
  }
}

// A band of one frequency draws no curve: W, S and G beep.
TEST_F(NecCheckFlow, ChartKeysBeepForABandOfOneFrequency) {
  const NecSolver solver = Script("cp '" + Stored("sweep_170m_1800khz_fixed_nec2c.out") + "' \"$4\"\n");
  BandProblem one = problem_;
  one.bands = {Band{1.8L, 1.8L}};
  const std::vector<DesignReport> reports = Leaders(one);
  test_.files().ReplaceFile("HDWRE.CFG", "12,640,480\r\n");
  test_.Type("\nwsgq");
  std::optional<FatalError> error =
      test_.Run([&](Machine& machine) { RunNecCheckWith(machine, one, reports, solver, 2); });
  ASSERT_FALSE(error) << error->ReportText();
  EXPECT_EQ(test_.beep_count(), 3);
  EXPECT_TRUE(test_.programs_run().empty());
  EXPECT_FALSE(ScreenHas("NEC-2 failed"));
}

// Long numbers typed for the resistances wrap the title between words.
TEST_F(NecCheckFlow, ALongTitleWraps) {
  const NecSolver solver = Script("cp '" + Stored("sweep_170m_1800khz_fixed_nec2c.out") + "' \"$4\"\n");
  BandProblem problem = problem_;
  problem.feed_line_ohm = 599.999999999999L;
  test_.Type("450.000000000001\nq");
  std::optional<FatalError> error =
      test_.Run([&](Machine& machine) { RunNecCheckWith(machine, problem, reports_, solver, 2); });
  ASSERT_FALSE(error) << error->ReportText();
  const std::vector<std::string> rows = test_.ScreenRows();
  for (const std::string& row : rows) EXPECT_LE(row.size(), 79u) << row;
  EXPECT_EQ(rows[0] + " " + rows[1],
            "NEC-2 check of the 3 best (450.000000000001 ohm loads to ground, 599.999999999999 ohm line)");
  EXPECT_EQ(rows[2].substr(0, 6), "Files:");
}

// Esc on the empty termination entry goes back to the table: no deck.
TEST_F(NecCheckFlow, EscAtTheEmptyTerminationPromptGoesBack) {
  const NecSolver solver = Script("exit 1\n");
  test_.Type("45\x1b\x1b");
  std::optional<FatalError> error =
      test_.Run([&](Machine& machine) { RunNecCheckWith(machine, problem_, reports_, solver, 2); });
  ASSERT_FALSE(error) << error->ReportText();
  EXPECT_EQ(test_.keys_left(), 0u);
  EXPECT_FALSE(test_.files().Exists("SV_OPT11.NEC"));
}

// The keys of NEC-2's own charts and figures, answered by the stored
// reports (which hold no currents) for every deck, the azimuth decks too
// (whose answer is then not the cut they asked for): each key either shows
// its chart (the run then ends waiting for the chart's key) or beeps where
// there is nothing to show, and F shows why.
TEST_F(NecCheckFlow, ChartKeysShowNecChartsOrBeepWhereNothingWasRead) {
  const NecSolver solver = Script("cp '" + Stored("sweep_170m_1800khz_fixed_nec2c.out") + "' \"$4\"\n");
  const struct {
    const char* keys;
    const char* drawn;  // a text of the chart, or "" for a beep
    bool config = true;  // false: no HDWRE.CFG, the charts draw at 12,640,480
  } cases[] = {
      {"R", "Design 1: feed-point reflection by NEC-2, 600 ohm line"},
      {"DR", "Design 2: feed-point reflection by NEC-2, 600 ohm line"},
      {"R", "Design 1: feed-point reflection by NEC-2, 600 ohm line", false},
      {"Z", "NEC-2 feed impedance at every solved frequency"},
      {"Z", "NEC-2 feed impedance at every solved frequency", false},
      {"I", ""},
      {"A", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.keys) + (c.config ? "" : " without HDWRE.CFG"));
    TestMachine test;
    if (c.config) test.files().ReplaceFile("HDWRE.CFG", "9,640,350\r\n");
    test.Type(std::string("\n") + c.keys);
    const std::optional<FatalError> error =
        test.Run([&](Machine& machine) { RunNecCheckWith(machine, problem_, reports_, solver, 2); });
    ASSERT_TRUE(error && error->error_number() == kInputPastEnd) << (error ? error->ReportText() : "no error");
    if (*c.drawn == 0) {
      EXPECT_EQ(test.beep_count(), 1);
      continue;
    }
    EXPECT_EQ(test.beep_count(), 0);
    std::vector<std::string> texts;
    for (const DrawnText& text : test.graphics().drawing().texts()) texts.push_back(text.text);
    EXPECT_NE(std::find(texts.begin(), texts.end(), c.drawn), texts.end());
    if (c.keys[std::strlen(c.keys) - 1] == 'R') {
      // The band's edges, the first and last of the eleven frequencies.
      EXPECT_NE(std::find(texts.begin(), texts.end(), "1.8 MHz"), texts.end());
      EXPECT_NE(std::find(texts.begin(), texts.end(), "2 MHz"), texts.end());
    }
  }
  // F: the figures, front-to-back from the cut, and why there is no power.
  TestMachine test;
  test.Type("\nF");
  const std::optional<FatalError> error =
      test.Run([&](Machine& machine) { RunNecCheckWith(machine, problem_, reports_, solver, 2); });
  ASSERT_TRUE(error && error->error_number() == kInputPastEnd);
  bool heading = false, reason = false;
  const std::vector<std::string> rows = test.ScreenRows();
  for (size_t r = 1; r < rows.size(); ++r) {
    if (rows[r].find(" D   B   worst dB        MHz   W/kW  % of input  Efficiency %") != 0) continue;
    // The share of the input is that of both loads, not the hotter's
    // (whose W/kW is beside it): the heading above it says so.
    const size_t share = rows[r].find("% of input");
    EXPECT_EQ(rows[r - 1].substr(share, 10), "Both loads") << rows[r - 1];
  }
  for (const std::string& row : rows) {
    heading = heading || row.find(" D   B   worst dB        MHz   W/kW  % of input  Efficiency %") == 0;
    reason = reason || row.find(" 1   1       3.66   1.8 MHz has no currents (CURRENTS AND LOCATION)") == 0;
    EXPECT_LE(row.size(), 79u) << row;
  }
  EXPECT_TRUE(heading);
  EXPECT_TRUE(reason) << testing::PrintToString(test.ScreenRows());
  EXPECT_FALSE(test.files().Exists(NecChartFileName(1, 1, NecChart::kCurrents))) << "no currents: no chart";
  EXPECT_TRUE(test.files().Exists(NecChartFileName(1, 1, NecChart::kImpedance)));
  EXPECT_TRUE(test.files().Exists("SV_OPT11A.NEC"));
  EXPECT_TRUE(test.files().Exists("SV_OPT11.S1P"));
}

TEST_F(NecCheckFlow, EscDuringTheSolvesKillsThemAndWritesNothingOfTheirs) {
  const fs::path pids = tools_ / "pids";
  const NecSolver solver = Script("echo $$ >> '" + pids.string() + "'\nexec sleep 30\n");
  test_.Type("\n\x1bx");
  const auto start = std::chrono::steady_clock::now();
  std::optional<FatalError> error =
      test_.Run([&](Machine& machine) { RunNecCheckWith(machine, problem_, reports_, solver, 2); });
  ASSERT_FALSE(error) << error->ReportText();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
  EXPECT_TRUE(ScreenHas("NEC-2 check stopped with Esc: the solvers are ended, and no"));
  std::ifstream in(pids);
  int started = 0;
  for (pid_t pid; in >> pid; ++started) EXPECT_EQ(::kill(pid, 0), -1) << "solver " << pid << " still runs";
  EXPECT_LE(started, 2);
  for (const auto& entry : fs::directory_iterator(test_.folder())) {
    const std::string name = entry.path().filename().string();
    EXPECT_TRUE(name.ends_with(".NEC")) << name << " written by a stopped check";
  }
  EXPECT_TRUE(test_.files().Exists("SV_OPT31C.NEC"));
}

TEST_F(NecCheckFlow, WithoutASolverTheDecksAreWrittenAndTheRunEnds53) {
  test_.Type("\n");
  std::optional<FatalError> error =
      test_.Run([&](Machine& machine) { RunNecCheckWith(machine, problem_, reports_, std::nullopt, 2); });
  ASSERT_TRUE(error);
  EXPECT_EQ(error->error_number(), kFileNotFound);
  EXPECT_TRUE(test_.files().Exists("SV_OPT11.NEC"));
  EXPECT_TRUE(test_.files().Exists("SV_OPT31C.NEC"));
  EXPECT_FALSE(test_.files().Exists(std::string(kOptCsvFileName)));
}

}  // namespace
}  // namespace sv
