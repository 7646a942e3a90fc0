// Key M's flow on the test machine: the three prompts (slips and reasons,
// defaults, Esc on an empty entry back to the table), the solves answered
// by a stand-in solver with stored reports, the answer table, its files
// read back by Python's csv and scikit-rf, its chart keys, and Esc during
// the solves.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bandcheck/match_csv.h"
#include "bandcheck/match_summary.h"
#include "machines/test_machine.h"
#include "programs/bandopt/match_search.h"
#include "support/python_run.h"

#ifndef SV_TEST_DATA_DIR
#error "SV_TEST_DATA_DIR names the folder of the stored reports"
#endif

namespace sv {
namespace {

namespace fs = std::filesystem;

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

TEST(ReadTerminations, OneValueOrARangeOfAtMostSix) {
  struct Case {
    const char* line;
    std::vector<double> ohms;
    const char* refused;  // a part of the reason, or "" when accepted
  };
  for (const Case& c : {
           Case{"600", {600}, ""},
           Case{"400,800,100", {400, 500, 600, 700, 800}, ""},
           Case{"300,800,100", {300, 400, 500, 600, 700, 800}, ""},
           Case{"450,450,50", {450}, ""},
           Case{"400,1000,100", {}, "7 terminations from 400 to 1000 by 100: at most 6"},
           Case{"0", {}, "termination 0: must be at least 1"},
           Case{"2e-500", {}, "must be at least 1 and at most 100000"},
           Case{"1,100000,1E-12", {}, "terminations from 1 to 100000 by .000000000001: at most 6"},
           Case{"400,300,50", {}, "high end 300: must be at least 400"},
           Case{"400,800,0", {}, "step 0: must be above 0"},
           Case{"400,800", {}, "three values (low,high,step): 2 typed"},
           Case{"6oo", {}, "not a number"},
           Case{"400,800,100,5", {}, "3 values asked, 4 typed"},
       }) {
    const TerminationsTyped typed = ReadTerminations(c.line);
    if (*c.refused == 0) {
      EXPECT_FALSE(typed.refused) << c.line << ": " << *typed.refused;
      EXPECT_EQ(typed.ohms, c.ohms) << c.line;
    } else {
      ASSERT_TRUE(typed.refused) << c.line;
      EXPECT_NE(typed.refused->find(c.refused), std::string::npos) << c.line << ": " << *typed.refused;
    }
  }
}

// An answer of solves with the merits and SWRs given, all on the front
// unless a later one beats them; the chosen designs one per solve.
MatchAnswer AnswerOf(const std::vector<std::pair<double, double>>& merit_swr) {
  MatchAnswer answer;
  answer.within_db = 0.5;
  std::vector<MatchSummary> summaries;
  for (size_t k = 0; k < merit_swr.size(); ++k) {
    RankedDesign ranked;
    ranked.design = Design{60 + static_cast<long double>(k), 100, 12, 12};
    ranked.merit_dbi = 6.5L - 0.01L * k;
    answer.chosen.push_back(ranked);
    MatchSolved solved;
    solved.case_number = k + 1;
    solved.design = k;
    solved.termination_ohm = 600;
    solved.summary.nec_merit_dbi = merit_swr[k].first;
    solved.summary.worst_swr = merit_swr[k].second;
    solved.summary.balun = BalunMatch{12, 1.5};
    solved.summary.worst_front_to_back_db = 9.5;
    solved.summary.termination_loss_percent = 41.2;
    summaries.push_back(solved.summary);
    answer.solved.push_back(solved);
  }
  answer.case_count = merit_swr.size();
  answer.plateau_size = 100;
  const std::vector<bool> front = MatchFront(summaries);
  for (size_t k = 0; k < front.size(); ++k) answer.solved[k].on_front = front[k];
  answer.recommended = RecommendedMatch(summaries, answer.within_db);
  return answer;
}

TEST(MatchTable, TitleFitsItsRowAtTheLargestCounts) {
  // 999 solves of a plateau of a grid's 2e8 designs, a margin of two
  // decimals, the longer layout: the row was cut with "..." at 84 columns.
  MatchAnswer answer = AnswerOf({{6.0, 3.0}});
  answer.chosen.resize(999);
  answer.plateau_size = 200000000;
  answer.within_db = 0.25;
  answer.layout = LoadLayout::kLegEnd;
  EXPECT_EQ(MatchTitle(answer), "NEC-2 match: 999 of 200000000 within .25 dB, loads at the legs' ends (E)");
  answer.chosen.resize(19);
  answer.plateau_size = 19;
  answer.within_db = 0.5;
  EXPECT_EQ(MatchTitle(answer), "NEC-2 match: 19 of 19 designs within .5 dB, loads at the legs' ends (E)");
}

TEST(MatchTable, FrontSortedBySwrRecommendedMarkedAndInView) {
  // The model's best (6.0, 3.0); 5.8 at 1.5 recommended; 5.7 at 2.0 beaten.
  const MatchAnswer answer = AnswerOf({{6.0, 3.0}, {5.8, 1.5}, {5.7, 2.0}, {4.0, 1.2}});
  ASSERT_EQ(answer.recommended, std::optional<size_t>(1));
  const std::vector<std::string> rows = MatchTableRows(answer, 12);
  ASSERT_EQ(rows.size(), 2u + 3u);
  for (const std::string& row : rows) EXPECT_LE(row.size(), 79u) << row;
  EXPECT_EQ(rows[1].size(), rows[2].size()) << "the heading ends where the fields do\n" << rows[1] << "\n" << rows[2];
  EXPECT_EQ(rows[2].substr(0, 8), "   63.0 ") << "lowest SWR first";
  EXPECT_EQ(rows[3], ">  61.0  100.0  12.0  12.0   600   6.49   5.80   1.50   1.50  12:1  9.5  41.2");
  EXPECT_EQ(rows[4].substr(0, 8), "   60.0 ");
  // The recommended row stays in view when the front is cut.
  const std::vector<std::string> cut = MatchTableRows(answer, 1);
  ASSERT_EQ(cut.size(), 3u);
  EXPECT_EQ(cut[2][0], '>');

  const std::vector<std::string> notes = MatchNoteRows(TopBand(), answer);
  EXPECT_EQ(notes[0], "Solved 4 of 4 (designs x terminations), 0 failed; 3 on the front.");
  EXPECT_EQ(notes[1], ">: recommended, 0.20 dB below the model's best design in NEC-2 merit, its worst");
  EXPECT_EQ(notes[2], "SWR 1.50 against 3.00 on the 600 ohm line.");

  // The chart: every solve by merit, the front as a staircase (the lowest
  // SWR reaching each merit), the recommended SWR as a line.
  const std::optional<std::string> chart = MatchChartText(TopBand(), answer);
  ASSERT_TRUE(chart);
  std::vector<std::vector<double>> groups;
  std::istringstream lines(*chart);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream fields(line);
    std::vector<double> values;
    for (double v; fields >> v;) values.push_back(v);
    if (values.size() == 4 && line.find(',') == std::string::npos) groups.push_back(values);
  }
  EXPECT_EQ(groups, (std::vector<std::vector<double>>{
                        {4.0, 1.2, 1.2, 1.5}, {5.7, 2.0, 1.5, 1.5}, {5.8, 1.5, 1.5, 1.5}, {6.0, 3.0, 3.0, 1.5}}));
  EXPECT_FALSE(MatchChartText(TopBand(), AnswerOf({{6.0, 3.0}, {6.0, 1.5}}))) << "one merit: no X range";
}

using testing_support::kPython;
using testing_support::OutputOf;
using testing_support::PythonHas;

class MatchSearchFlow : public testing::Test {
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
  bool TranscriptHas(const std::string& text) {
    for (const std::vector<std::string>& screen : test_.presented_screens()) {
      for (const std::string& row : screen) {
        if (row.find(text) != std::string::npos) return true;
      }
    }
    return false;
  }
  void TearDown() override { fs::remove_all(tools_); }

  TestMachine test_;
  fs::path tools_ = [] {
    char name[] = "/tmp/sv_match_flow_XXXXXX";
    return fs::path(::mkdtemp(name));
  }();
  const BandProblem problem_ = TopBand();
};

TEST_F(MatchSearchFlow, PromptsSolvesTableAndFilesReadBack) {
  // The first solve answered by Debian's faulty nec2c, every other by the
  // sound solver.
  const NecSolver solver = Script("case $2 in SV_M001*) cp '" + Stored("sweep_170m_1800khz_debian_nec2c.out") +
                                  "' \"$4\";; *) cp '" + Stored("sweep_170m_1800khz_fixed_nec2c.out") +
                                  "' \"$4\";; esac\n");
  test_.files().ReplaceFile("HDWRE.CFG", "12,640,480\r\n");
  // Refused: three values, a margin of 0, a range of 7; then 1 dB and 3
  // designs, 500 and 700 ohms, a layout of X, then G. C beeps (every solve
  // has the same merit: no chart), W and S show their charts (a key
  // returns from each), X beeps, Q ends.
  test_.Type("1,2,3\n0,3\n1,3\n400,1000,100\n500,700,200\nX\ng\nCWkSkXq");
  std::optional<FatalError> error =
      test_.Run([&](Machine& machine) { RunMatchSearchWith(machine, problem_, solver, 2); });
  ASSERT_FALSE(error) << error->ReportText();
  EXPECT_EQ(test_.beep_count(), 6);
  EXPECT_EQ(test_.keys_left(), 0u);
  EXPECT_TRUE(TranscriptHas("NEC-2: 0 of 6 designs solved, time left: estimating"));
  for (const std::string& row : test_.ScreenRows()) EXPECT_LE(row.size(), 79u) << row;
  EXPECT_TRUE(ScreenHas("Solved 5 of 6 (designs x terminations), 1 failed"));
  EXPECT_TRUE(ScreenHas("NEC-2's numbers are the ones to build by"));
  EXPECT_TRUE(ScreenHas("loads at the ground (G)"));
  // The key lines whole.
  EXPECT_TRUE(ScreenHas("C: SWR against merit  Band 1 of the recommended:  W: gain  S: SWR"));
  EXPECT_TRUE(ScreenHas("G: grafix7 and back   Esc, Q: back to the table"));

  // Every solve a row of the CSV, as Python reads it.
  const WorkingDirectory& files = test_.files();
  ASSERT_TRUE(files.Exists("SV_MATCH.CSV"));
  if (PythonHas("csv")) {
    const std::string script =
        "import csv, sys\n"
        "rows = list(csv.reader(open(sys.argv[1], newline=''), strict=True))\n"
        "print(','.join(rows[0]))\n"
        "for r in rows[1:]:\n"
        "    print(len(r), r[4], r[5], r[13], r[14], r[15])\n";
    std::ofstream(tools_ / "read.py") << script;
    std::istringstream lines(OutputOf(std::string(kPython) + " " + (tools_ / "read.py").string() + " " +
                                      files.PathOf("SV_MATCH.CSV").string()));
    std::string header;
    std::getline(lines, header);
    EXPECT_EQ(header, kMatchCsvHeader);
    std::vector<std::string> rows;
    for (std::string line; std::getline(lines, line);) rows.push_back(line);
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(rows[0], "16 500 G band 1, 1.8 MHz: feed R -17.4 ohms 0 0");
    EXPECT_EQ(rows[1], "16 700 G ok 1 1") << "the first solved one; all others tie with it";
    EXPECT_EQ(rows[2], "16 500 G ok 1 0");
  }
  // The recommended design's deck is its solve's, loads at the ground.
  const std::string deck = files.ReadWholeFile("SV_MATCH1.NEC");
  EXPECT_NE(deck.find("LD 4 4 1 1 700 0\r\n"), std::string::npos) << deck;
  EXPECT_FALSE(files.ReadWholeFile("SV_MATCH1.OUT").empty());
  // The solves' own decks and reports are gone; the folder keeps the files
  // the manual names.
  for (const auto& entry : std::filesystem::directory_iterator(files.folder())) {
    const std::string name = entry.path().filename().string();
    EXPECT_FALSE(name.starts_with("SV_M0")) << name << " left behind";
  }
  for (const char* name : {"SV_MATCH1W.DAT", "SV_MATCH1S.DAT"}) EXPECT_TRUE(files.Exists(name)) << name;
  EXPECT_FALSE(files.Exists("SV_MATCHC.DAT")) << "one merit is no chart";
  if (PythonHas("skrf")) {
    const std::string script =
        "import skrf, sys\n"
        "n = skrf.Network(sys.argv[1])\n"
        "for f, s, z0 in zip(n.f, n.s[:, 0, 0], n.z0[:, 0]):\n"
        "    z = z0 * (1 + s) / (1 - s)\n"
        "    print('Z', repr(f / 1e6), repr(z.real), repr(z.imag), repr(z0.real))\n";
    std::ofstream(tools_ / "read_s1p.py") << script;
    std::istringstream lines(OutputOf(std::string(kPython) + " " + (tools_ / "read_s1p.py").string() + " " +
                                      files.PathOf("SV_MATCH1.S1P").string() + " 2>/dev/null"));
    int points = 0;
    for (std::string line; std::getline(lines, line);) {
      std::istringstream fields(line);
      std::string mark;
      double mhz = 0, r = 0, x = 0, z0 = 0;
      if (!(fields >> mark >> mhz >> r >> x >> z0) || mark != "Z") continue;
      if (points == 0) {
        // The stored report's first frequency: 2984.5 +j406.84 ohms.
        EXPECT_NEAR(mhz, 1.8, 1e-9);
        EXPECT_NEAR(r, 2984.5, 1e-6);
        EXPECT_NEAR(x, 406.84, 1e-6);
      }
      EXPECT_EQ(z0, 600);
      ++points;
    }
    EXPECT_EQ(points, 11);
  }
}

// G runs grafix7 with the chart shown last and comes back to the answer;
// before any chart the front's, which one merit cannot draw: a beep.
TEST_F(MatchSearchFlow, GRunsGrafix7WithTheChartShownLast) {
  const NecSolver solver = Script("cp '" + Stored("sweep_170m_1800khz_fixed_nec2c.out") + "' \"$4\"\n");
  struct Case {
    const char* keys;
    const char* chart;  // nothing: G beeps
  } cases[] = {{"G", nullptr}, {"WkG", "SV_MATCH1W.DAT"}, {"SkG", "SV_MATCH1S.DAT"}, {"WkSkG", "SV_MATCH1S.DAT"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    TestMachine test;
    test.files().ReplaceFile("HDWRE.CFG", "12,640,480\r\n");
    test.Type(std::string("1,2\n\n\n") + c.keys + "q");
    std::optional<FatalError> error = test.Run([&](Machine& machine) { RunMatchSearchWith(machine, problem_, solver, 2); });
    ASSERT_FALSE(error) << error->ReportText();
    EXPECT_EQ(test.keys_left(), 0u);
    if (c.chart == nullptr) {
      EXPECT_TRUE(test.programs_run().empty());
      EXPECT_EQ(test.beep_count(), 1);
      continue;
    }
    ASSERT_EQ(test.programs_run(), std::vector<std::string>{"grafix7"});
    EXPECT_EQ(test.files().ReadWholeFile("GRAFIX7.DAT"), test.files().ReadWholeFile(c.chart));
  }
}

// Where the keys end, the screen shows the prompt asked then, and the
// reason of the answer refused before it.
TEST_F(MatchSearchFlow, PromptsWordedAsAskedWithTheirReasons) {
  const NecSolver solver = Script("exit 1\n");
  const std::string margin = "Designs within how many dB of the best, at most how many solved (Enter: 0.5,40)? ";
  const std::string terminations = "Terminations (ohms) low,high,step (Enter: 600)? ";
  const std::string layout = "Resistors at the legs' ends or at the ground, E or G (Enter: E)? ";
  struct Case {
    const char* keys;
    std::string prompt, reason;
  };
  for (const Case& c : {Case{"", margin, ""}, Case{"1,2,3\n", margin, "2 values asked, 3 typed"},
                        Case{"0,3\n", margin, "margin 0: must be above 0 and at most 3"},
                        Case{"1,3.5\n", margin, "designs solved 3.5: must be a whole number"},
                        Case{"1,151\n", margin, "designs solved 151: must be at least 1 and at most 150"},
                        Case{"1,3\n", terminations, ""},
                        Case{"\n400,1000,100\n", terminations, "7 terminations from 400 to 1000 by 100: at most 6"},
                        Case{"\n\n", layout, ""},
                        Case{"\n\nX\n", layout, "\"X\": E (the legs' ends) or G (the ground)"}}) {
    SCOPED_TRACE(c.keys);
    TestMachine test;
    test.Type(c.keys);
    std::optional<FatalError> error = test.Run([&](Machine& machine) { RunMatchSearchWith(machine, problem_, solver, 2); });
    ASSERT_TRUE(error) << "the keys end at a prompt";
    EXPECT_EQ(error->error_number(), kInputPastEnd);
    // The screen as one text, each row padded to the width: a prompt
    // longer than a row runs on into the next.
    std::string screen;
    for (std::string row : test.ScreenRows()) {
      row.resize(80, ' ');
      screen += row;
    }
    EXPECT_NE(screen.find(c.prompt), std::string::npos) << screen;
    EXPECT_NE(screen.find(c.reason), std::string::npos) << screen;
    EXPECT_EQ(test.beep_count(), c.reason.empty() ? 0 : 1);
  }
}

TEST_F(MatchSearchFlow, EscOnAnEmptyEntryGoesBackAndWritesNothing) {
  const NecSolver solver = Script("exit 1\n");
  for (const char* keys : {"\x1b", "\n\x1b", "0.5,2\n600\nab\x1b\x1b"}) {
    SCOPED_TRACE(keys);
    TestMachine test;
    test.Type(keys);
    std::optional<FatalError> error = test.Run([&](Machine& machine) { RunMatchSearchWith(machine, problem_, solver, 2); });
    ASSERT_FALSE(error) << error->ReportText();
    EXPECT_EQ(test.keys_left(), 0u);
    EXPECT_EQ(fs::directory_iterator(test.folder()), fs::directory_iterator()) << "nothing written";
  }
}

TEST_F(MatchSearchFlow, EscDuringTheSolvesKillsThemAndWritesNoAnswer) {
  const fs::path pids = tools_ / "pids";
  const NecSolver solver = Script("echo $$ >> '" + pids.string() + "'\nexec sleep 30\n");
  test_.Type("\n\n\n\x1bx");
  const auto start = std::chrono::steady_clock::now();
  std::optional<FatalError> error =
      test_.Run([&](Machine& machine) { RunMatchSearchWith(machine, problem_, solver, 2); });
  ASSERT_FALSE(error) << error->ReportText();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
  EXPECT_TRUE(ScreenHas("Match search stopped with Esc before any design was solved:"));
  std::ifstream in(pids);
  for (pid_t pid; in >> pid;) EXPECT_EQ(::kill(pid, 0), -1) << "solver " << pid << " still runs";
  EXPECT_FALSE(test_.files().Exists("SV_MATCH.CSV"));
  EXPECT_FALSE(test_.files().Exists("SV_MATCH1.NEC"));
}

TEST_F(MatchSearchFlow, WithoutASolverNothingIsSolvedAndTheRunEnds53) {
  test_.Type("\n\n\n");
  std::optional<FatalError> error =
      test_.Run([&](Machine& machine) { RunMatchSearchWith(machine, problem_, std::nullopt, 2); });
  ASSERT_TRUE(error);
  EXPECT_EQ(error->error_number(), kFileNotFound);
  EXPECT_FALSE(test_.files().Exists("SV_MATCH.CSV"));
}

TEST_F(MatchSearchFlow, EveryAnswerStaysOnTheScreenBesideItsPrompt) {
  // The first prompt with its "? " is a whole row: its answer goes onto the
  // row below, which the next prompt must not overwrite.
  test_.Type("0.75,12\n400,800,200\ng\n");
  std::optional<FatalError> error =
      test_.Run([&](Machine& machine) { RunMatchSearchWith(machine, problem_, std::nullopt, 2); });
  ASSERT_TRUE(error);
  std::string screen;
  for (const std::string& row : test_.ScreenRows()) screen += row + "\n";
  for (const char* shown : {"Designs within how many dB of the best, at most how many solved (Enter: 0.5,40)?",
                            " 0.75,12", "Terminations (ohms) low,high,step (Enter: 600)? 400,800,200",
                            "Resistors at the legs' ends or at the ground, E or G (Enter: E)? g",
                            "The NEC-2 solver is missing"}) {
    EXPECT_NE(screen.find(shown), std::string::npos) << shown << " not on the screen:\n" << screen;
  }
}

}  // namespace
}  // namespace sv
