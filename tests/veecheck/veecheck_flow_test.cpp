// veecheck on the test machine: the table and its notes, the charts the
// keys ask for and the hand-over to grafix7; the solves that mean nothing
// shown as failed (through a stand-in solver that answers with a stored
// report of Debian's nec2c); the suite's solver on the worked example; and
// the runs that end early (no solver, no pattern file, a design NEC-2
// cannot model, a failing solve), each with its report.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "console/number_text.h"
#include "console/text_screen.h"
#include "machines/test_machine.h"
#include "nec/nec_deck.h"
#include "support/cell_picture_check.h"
#include "programs/veecheck/veecheck_flow.h"
#include "veecheck/elevation_file.h"
#include "xyplot/xy_file.h"
#include "xyplot/xy_plot.h"

namespace sv {
namespace {

using testing_support::ElevationFileText;
using testing_support::WorkedExampleInputs;

bool RowsHold(const std::vector<std::string>& rows, const std::string& text) {
  for (const std::string& row : rows) {
    if (row.find(text) != std::string::npos) return true;
  }
  return false;
}

NecSolve Solve(int eta_deg, double gain_dbi, double resistance_ohm, double reactance_ohm, int length_number) {
  NecSolve solve;
  solve.report_name = NecReportFileName(length_number);
  solve.lobe = {eta_deg, gain_dbi};
  solve.resistance_ohm = resistance_ohm;
  solve.reactance_ohm = reactance_ohm;
  solve.power = {1e-3, 4e-4, 6e-4, 0, 40};
  return solve;
}

LengthCheck Check(int model_eta, NecSolve nec) {
  LengthCheck check;
  check.element_length_m = 40;
  check.model = {model_eta, 14.2444};
  check.model_resistance_ohm = 692.1484;
  check.coarse = nec;
  check.nec = std::move(nec);
  return check;
}

TEST(ComparisonTable, RowsFitTheScreenUnderTheirHeadings) {
  LengthCheck back = Check(13, Solve(167, 12.64, 757.48, -564.89, 1));
  LengthCheck front = Check(13, Solve(15, 15.5, 757.48, 57.5, 2));
  // The coarse solve 0.6 dB away: the row is marked.
  LengthCheck unconverged = Check(13, Solve(15, 15.5, 757.48, 57.5, 3));
  unconverged.coarse.lobe.gain_dbi = 14.9;
  LengthCheck failed = Check(13, Solve(15, 17.77, 36.84, -1711.7, 2));
  failed.nec.power.efficiency_percent = -78.14;

  std::vector<std::string> rows = ComparisonTableRows({back, front, unconverged});
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[2], "    40.0    13   13b  154     14.24   12.64   -1.60     692.1   757.5 -j 564.9");
  EXPECT_EQ(rows[3], "    40.0    13   15     2     14.24   15.50    1.26     692.1   757.5 +j  57.5");
  EXPECT_EQ(rows[4], "    40.0    13   15     2     14.24   15.50    1.26     692.1   757.5 +j  57.5*");
  // A solve with no meaning shows no NEC-2 numbers, only why, and where
  // its numbers are.
  rows.push_back(ComparisonTableRows({back, failed, back})[3]);
  EXPECT_EQ(rows.back(), "    40.0    13   NEC-2 failed: efficiency -78.1 %, see SV_NEC2.OUT");
  failed.nec.resistance_ohm = -16148.04;
  rows.push_back(ComparisonTableRows({back, failed, back})[3]);
  EXPECT_EQ(rows.back(), "    40.0    13   NEC-2 failed: feed R -16148.0 ohms, see SV_NEC2.OUT");
  for (const std::string& row : rows) EXPECT_LE(row.size(), 79u) << row;
  // Each heading ends where its column of numbers ends.
  auto ends_at = [](const std::string& row, const std::string& text) { return row.find(text) + text.size(); };
  EXPECT_EQ(ends_at(rows[1], "Model"), ends_at(rows[2], "  13"));
  EXPECT_EQ(ends_at(rows[1], "   Model"), ends_at(rows[2], "14.24"));
  EXPECT_EQ(ends_at(rows[1], "Model R"), ends_at(rows[2], "692.1"));
  EXPECT_EQ(ends_at(rows[1], "NEC-2 R"), ends_at(rows[2], "757.5"));
}

// Each note is there exactly when a row shows its mark: "b" after a shown
// take-off angle (a failed row shows only the model's), "*" on a row of
// numbers, "NEC-2 failed" on a failed row.
TEST(ComparisonTable, NotesOnlyForTheMarksShown) {
  const std::string back_note = "b: main lobe at the back";
  const std::string star_note = "*: the 1/20-wave solve";
  const std::string failed_note = "NEC-2 failed: feed R, radiated power or efficiency";
  LengthCheck front = Check(13, Solve(15, 15.5, 600, 0, 1));
  LengthCheck model_back = Check(167, Solve(15, 15.5, 600, 0, 1));
  LengthCheck nec_back = Check(13, Solve(165, 15.5, 600, 0, 1));
  LengthCheck failed_back = nec_back;  // its lobe at the back is not shown
  failed_back.nec.resistance_ohm = -491.35;
  LengthCheck unconverged = front;
  unconverged.coarse.lobe.eta_deg = 17;
  LengthCheck failed_unconverged = failed_back;  // no "*" on a failed row
  failed_unconverged.coarse.lobe.eta_deg = 40;

  struct Case {
    const char* name;
    std::array<LengthCheck, 3> checks;
    bool back, star, failed;
  } cases[] = {
      {"AllInFront", {front, front, front}, false, false, false},
      {"ModelAtTheBack", {front, model_back, front}, true, false, false},
      {"NecAtTheBack", {front, front, nec_back}, true, false, false},
      {"FailedRowWithABackLobe", {front, failed_back, front}, false, false, true},
      {"Unconverged", {unconverged, front, front}, false, true, false},
      {"FailedAndUnconverged", {front, failed_unconverged, front}, false, false, true},
  };
  for (const Case& c : cases) {
    const std::vector<std::string> notes = ComparisonTableNotes(c.checks);
    EXPECT_EQ(RowsHold(notes, back_note), c.back) << c.name;
    EXPECT_EQ(RowsHold(notes, star_note), c.star) << c.name;
    EXPECT_EQ(RowsHold(notes, failed_note), c.failed) << c.name;
    EXPECT_TRUE(RowsHold(notes, "Diff: NEC-2 minus model")) << c.name;
    for (const std::string& note : notes) EXPECT_LE(note.size() + 2, 79u) << note;
  }
}

class VeecheckFlow : public testing::Test {
 protected:
  void SetUp() override {
    test_.files().ReplaceFile("SV_ELPAT.DAT", ElevationFileText(WorkedExampleInputs()));
    test_.files().ReplaceFile("HDWRE.CFG", "9,640,350\r\n");
  }

  std::optional<FatalError> Run(const std::optional<NecSolver>& solver) {
    return test_.Run([&solver](Machine& machine) { RunVeecheckWith(machine, solver); });
  }

  // A solver that answers every deck with the stored report `name`.
  NecSolver StoredReportSolver(const std::string& name) {
    const std::filesystem::path script = test_.folder() / "stored_report_nec2c";
    std::ofstream(script) << "#!/bin/sh\ncat '" << SV_TEST_DATA_DIR << "/" << name << "' > \"$4\"\n";
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    return NecSolver{script};
  }

  TestMachine test_;
};

// Debian's nec2c on the 170 m leg: a positive feed R, 17.77 dBi, and a
// power budget no antenna has. No row may show its numbers.
TEST_F(VeecheckFlow, ImpossiblePowerBudgetIsShownAsFailed) {
  test_.Type("\x1b");
  std::optional<FatalError> error = Run(StoredReportSolver("sloping_v_170m_debian_nec2c.out"));
  EXPECT_FALSE(error) << error->ReportText();
  const std::vector<std::string> rows = test_.ScreenRows();
  for (int i = 1; i <= 3; ++i) {
    EXPECT_EQ(rows[6 + i].substr(15), "  NEC-2 failed: efficiency -78.1 %, see SV_NEC" + std::to_string(i) + ".OUT");
  }
  EXPECT_FALSE(RowsHold(rows, "17.77"));
  EXPECT_FALSE(RowsHold(rows, "b: main lobe")) << "the failed rows' back lobes are not shown";
  EXPECT_TRUE(RowsHold(rows, "NEC-2 failed: feed R, radiated power or efficiency"));
  EXPECT_NE(test_.files().ReadWholeFile("SV_NEC3.OUT").find("EFFICIENCY    =  -78.14 Percent"), std::string::npos);
  EXPECT_EQ(test_.beep_count(), 0);
}

// The comparison charts of each length and the overview of all six curves,
// as veemodel's engine and grafix7 draw them, read in a terminal's cells:
// every title, caption and tick label shows whole as text.
TEST_F(VeecheckFlow, EveryChartReadsInCells) {
  const NecSolver solver = StoredReportSolver("sloping_v_170m_fixed_nec2c.out");
  ASSERT_TRUE(Run(solver)) << "waits for a key after the table";
  for (const char* file : {"SV_CMP1.DAT", "SV_CMP2.DAT", "SV_CMP3.DAT", "GRAFIX7.DAT"}) {
    TestMachine chart(test_.folder());
    chart.Type("k");
    const bool overview = std::string_view(file) == "GRAFIX7.DAT";
    const std::optional<FatalError> end = chart.Run([&](Machine& machine) {
      if (overview) {
        RunXyPlot(machine, XyPlotOptions{.file_name = file});
      } else {
        PlotXyFile(machine, file);
      }
    });
    ASSERT_FALSE(end.has_value()) << end->ReportText();
    SCOPED_TRACE(file);
    testing_support::ExpectEveryTextShown(chart.graphics());
  }
}

TEST_F(VeecheckFlow, KeysShowTheChartsAskedForThenEnd) {
  const NecSolver solver = StoredReportSolver("sloping_v_170m_fixed_nec2c.out");
  // The charts are written with the table, before any key.
  std::optional<FatalError> error = Run(solver);
  ASSERT_TRUE(error);
  EXPECT_EQ(error->error_number(), kInputPastEnd) << "waits for a key after the table";
  for (int i = 1; i <= 3; ++i) {
    const std::string chart = test_.files().ReadWholeFile(LengthChartFileName(i));
    const ShowGroupCount none = [](int) {};
    EXPECT_EQ(ScanXyText(chart, "SV_CMP.DAT", none).curve_count, 2);
  }
  EXPECT_EQ(ScanXyText(test_.files().ReadWholeFile("GRAFIX7.DAT"), "GRAFIX7.DAT", [](int) {}).curve_count, 6);
  std::vector<std::string> rows = test_.ScreenRows();
  EXPECT_TRUE(RowsHold(rows, "1, 2, 3: chart of that length   A: all three   G: all six in grafix7"));
  // The stand-in gives every deck the same report: converged, no "*".
  EXPECT_EQ(rows[9], "    40.0    13   43    30     14.24    3.64  -10.60     692.1  2707.9 +j 154.4");

  // "2": the chart of the second length, as the plot engine draws that file.
  test_.Type("2");
  error = Run(solver);
  ASSERT_TRUE(error);
  EXPECT_EQ(error->error_number(), kInputPastEnd) << "the chart waits for its key";
  ASSERT_TRUE(test_.graphics().graphics_on());
  TestMachine reference(test_.folder());
  reference.Type("k");
  ASSERT_FALSE(reference.Run([](Machine& machine) { PlotXyFile(machine, "SV_CMP2.DAT"); }));
  EXPECT_EQ(test_.graphics().pixels(), reference.graphics().pixels());

  // A key that means nothing beeps; a key after a chart returns to the
  // table; "a" shows the three in turn; Esc ends.
  test_.Type("x1kakkk\x1b");
  error = Run(solver);
  EXPECT_FALSE(error) << error->ReportText();
  EXPECT_EQ(test_.beep_count(), 1);
  EXPECT_EQ(test_.keys_left(), 0u);
  EXPECT_FALSE(test_.graphics().graphics_on());
  EXPECT_TRUE(RowsHold(test_.ScreenRows(), "Esc, Q: end   (charts SV_CMP1.DAT .. SV_CMP3.DAT, overview GRAFIX7.DAT)"));
  EXPECT_FALSE(test_.started_program());

  // "G": grafix7 runs to its end (here it takes one key), then the table
  // again, until "q".
  test_.SetProgramRun([](TestMachine& machine, std::string_view) {
    WaitAndReadKey(machine.machine());
    return 0;
  });
  test_.Type("Gxq");
  error = Run(solver);
  EXPECT_FALSE(error) << error->ReportText();
  EXPECT_FALSE(test_.started_program()) << "no hand-over";
  EXPECT_EQ(test_.programs_run(), std::vector<std::string>{"grafix7"});
  EXPECT_EQ(test_.keys_left(), 0u);
  EXPECT_EQ(test_.beep_count(), 1) << "the key grafix7 took is not veecheck's";
  EXPECT_TRUE(RowsHold(test_.ScreenRows(), "1, 2, 3: chart of that length"));
  EXPECT_FALSE(RowsHold(test_.ScreenRows(), "grafix7 ended"));

  // A grafix7 that fails: the table says so, and goes on.
  test_.SetProgramRun([](TestMachine&, std::string_view) { return 53; });
  test_.Type("Gq");
  error = Run(solver);
  EXPECT_FALSE(error) << error->ReportText();
  EXPECT_EQ(test_.ScreenRows()[20], "  grafix7 ended with status 53: run grafix7 here to see why");

  // Without HDWRE.CFG, G is veecheck's error 53, as the other charts' keys
  // are, and grafix7 is not run.
  std::filesystem::remove(test_.folder() / "HDWRE.CFG");
  test_.Type("Gq");
  error = Run(solver);
  ASSERT_TRUE(error);
  EXPECT_EQ(error->ReportText(), "Error 53 (file not found: HDWRE.CFG)");
  EXPECT_EQ(test_.programs_run().size(), 2u);
}

TEST_F(VeecheckFlow, WorkedExampleWithTheSuitesSolver) {
  const std::filesystem::path solver_path = SV_SUITE_SOLVER;
  if (!std::filesystem::exists(solver_path)) GTEST_SKIP() << "the suite's solver " << solver_path << " is not built";
  test_.Type("q");
  std::optional<FatalError> error = Run(NecSolver{solver_path});
  EXPECT_FALSE(error) << error->ReportText();

  std::vector<std::string> rows = test_.ScreenRows();
  EXPECT_EQ(rows[1], "  Sloping Vee   F=  28.0 Mhz   Azimuth=  0 deg   Apex Angle=40.0 deg");
  EXPECT_EQ(rows[2], "  Er=13 S= 0.00500   Hf= 10.0 Ht= 10.0 L= 20.0/ 30.0/ 40.0 m  D= 0.20 cm");
  EXPECT_EQ(rows[6], "     (m) Model NEC-2 Diff     Model   NEC-2    Diff   Model R NEC-2 R      jX");
  // The model's side of each row: take-off and gain of the main lobe of
  // G1..G3 in the file, and the resistance; NEC-2's take-off agrees.
  EXPECT_EQ(rows[7].substr(0, 21), "    20.0    15   15  ");
  EXPECT_EQ(rows[9].substr(0, 21), "    40.0    13   13  ");
  EXPECT_EQ(rows[9].substr(27, 8), "   14.24");
  EXPECT_EQ(rows[9].substr(53, 8), "   692.1");
  EXPECT_EQ(test_.screen().At(8, 5).foreground, kBrightWhite);
  EXPECT_EQ(test_.screen().At(8, 5).background, kBlue);
  // The row's NEC-2 numbers are those of the report it names, the finer
  // solve's.
  for (int i = 1; i <= 3; ++i) {
    const NecReport report = ReadNecReport(test_.files().ReadWholeFile(NecReportFileName(i)), "R.OUT");
    EXPECT_EQ(rows[6 + i].substr(61, 8), FormatMasked(" #####.#", {static_cast<long double>(report.feed_resistance_ohm)}))
        << rows[6 + i];
  }
  for (int i = 1; i <= 3; ++i) {
    for (int segments : kSegmentations) {
      const std::string deck = NecDeckFileName(i, segments);
      EXPECT_NE(test_.files().ReadWholeFile(deck).find("1/" + std::to_string(segments) + " wavelength"),
                std::string::npos);
      EXPECT_NE(test_.files().ReadWholeFile(NecReportFileName(i, segments)).find("RADIATION PATTERNS"),
                std::string::npos);
      bool shown = false;
      for (const auto& screen : test_.presented_screens()) shown = shown || RowsHold(screen, "Solving " + deck);
      EXPECT_TRUE(shown) << "progress of " << deck;
    }
  }
}

TEST_F(VeecheckFlow, WithoutSolverWritesTheDecksAndSaysHowToInstall) {
  std::optional<FatalError> error = Run(std::nullopt);
  ASSERT_TRUE(error);
  EXPECT_EQ(error->error_number(), kFileNotFound);
  EXPECT_NE(error->what_failed().find(kNecInstallHint), std::string::npos);
  const std::vector<std::string> rows = test_.ScreenRows();
  EXPECT_TRUE(RowsHold(rows, std::string(kNecInstallHint)));
  for (int i = 1; i <= 3; ++i) {
    for (int segments : kSegmentations) EXPECT_TRUE(test_.files().Exists(NecDeckFileName(i, segments)));
  }
  // The screen names the decks that are there, the coarse ones included.
  for (const char* decks : {"SV_NEC1.NEC .. SV_NEC3.NEC", "SV_NEC1C.NEC .. SV_NEC3C.NEC"}) {
    EXPECT_TRUE(RowsHold(rows, decks)) << decks;
  }
  // Every line of the message fits its row: a text longer than the row
  // would run on into the next one, which then starts in column 1.
  for (size_t r = 6; r < rows.size(); ++r) {
    if (rows[r].find_first_not_of(' ') != std::string::npos) {
      EXPECT_EQ(rows[r].substr(0, 2), "  ") << rows[r];
    }
  }
  EXPECT_FALSE(test_.files().Exists("SV_NEC1.OUT"));
  EXPECT_FALSE(test_.files().Exists("GRAFIX7.DAT"));
}

// Without a solver, the screen says that a length over the segment limit
// gets no deck, for every length over it (just over or far over), and only
// then.
TEST_F(VeecheckFlow, WithoutSolverALengthOverTheLimitIsSaidToGetNoDeck) {
  struct Case {
    long double longest_m;
    int lowest_segments;  // what its fine deck would need, at least
    int highest_segments;
    bool note;
  };
  const Case cases[] = {
      {40, 1, kMaxTotalSegments, false},
      {250, kMaxTotalSegments + 1, 2 * kMaxTotalSegments, true},
      {500, 2 * kMaxTotalSegments + 1, 100 * kMaxTotalSegments, true},
  };
  for (const Case& c : cases) {
    RunInputs inputs = WorkedExampleInputs();
    inputs.element_length = {20, 30, c.longest_m};
    test_.files().ReplaceFile("SV_ELPAT.DAT", ElevationFileText(inputs));
    const NecDesign longest = NecDesignOf(ReadPatternDesign(test_.files().ReadWholeFile("SV_ELPAT.DAT"), "E"), 2);
    const int segments = NecTotalSegments(longest, kFineSegmentsPerWavelength);
    ASSERT_GE(segments, c.lowest_segments) << c.longest_m;
    ASSERT_LE(segments, c.highest_segments) << c.longest_m;
    std::optional<FatalError> error = Run(std::nullopt);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->error_number(), kFileNotFound);
    EXPECT_EQ(RowsHold(test_.ScreenRows(), "segments gets no deck.)"), c.note) << c.longest_m << " m, " << segments;
  }
}

TEST_F(VeecheckFlow, MissingPatternFileIsFileNotFound) {
  std::filesystem::remove(test_.folder() / "SV_ELPAT.DAT");
  std::optional<FatalError> error = Run(std::nullopt);
  ASSERT_TRUE(error);
  EXPECT_EQ(error->error_number(), kFileNotFound);
  EXPECT_NE(error->what_failed().find("SV_ELPAT.DAT"), std::string::npos);
  EXPECT_FALSE(test_.files().Exists("SV_NEC1.NEC"));
}

TEST_F(VeecheckFlow, DesignNecCannotModelWritesNoDeck) {
  RunInputs inputs = WorkedExampleInputs();
  inputs.feed_height_m = 0;  // a feed point on the ground
  test_.files().ReplaceFile("SV_ELPAT.DAT", ElevationFileText(inputs));
  std::optional<FatalError> error = Run(std::nullopt);
  ASSERT_TRUE(error);
  EXPECT_EQ(error->error_number(), kIllegalFunctionCall);
  EXPECT_EQ(error->what_failed(), "NEC-2 cannot model this design: the feed point is not above the ground");
  EXPECT_FALSE(test_.files().Exists("SV_NEC1.NEC")) << "no deck unless all six can be made";
  EXPECT_FALSE(test_.files().Exists("SV_NEC1C.NEC"));
}

// A length whose fine deck would need more segments than a run allows is
// not solved, and says so in its row; the others are checked as ever. Its
// decks are not written, and its NEC-2 curves lie on the charts' floor.
TEST_F(VeecheckFlow, ALengthBeyondTheSegmentLimitIsMarkedAndTheOthersChecked) {
  for (const std::array<long double, 3>& lengths : {std::array<long double, 3>{20, 30, 250}, {210, 230, 250}}) {
    TestMachine& test = test_;
    for (const char* name : {"SV_NEC1.NEC", "SV_NEC1C.NEC", "SV_NEC3.NEC", "SV_NEC3C.NEC", "SV_NEC3.OUT"}) {
      std::filesystem::remove(test.folder() / name);
    }
    RunInputs inputs = WorkedExampleInputs();
    inputs.element_length = lengths;
    test.files().ReplaceFile("SV_ELPAT.DAT", ElevationFileText(inputs));
    const NecDesign longest = NecDesignOf(ReadPatternDesign(test.files().ReadWholeFile("SV_ELPAT.DAT"), "E"), 2);
    const std::string needed = std::to_string(NecTotalSegments(longest, kFineSegmentsPerWavelength));
    test.Type("\x1b");
    std::optional<FatalError> error = Run(StoredReportSolver("sloping_v_170m_fixed_nec2c.out"));
    ASSERT_FALSE(error) << error->ReportText();
    const std::vector<std::string> rows = test.ScreenRows();
    const std::string unchecked = "  not checked: NEC-2 would need " + needed + " segments (at most 1500)";
    EXPECT_EQ(rows[9].substr(15), unchecked);
    for (const std::string& row : rows) EXPECT_LE(row.size(), 79u) << row;
    EXPECT_TRUE(RowsHold(rows, "not checked: more than 1500 segments (1/40 wave) would take too long here."));
    EXPECT_FALSE(RowsHold(rows, "NEC-2 failed"));
    EXPECT_FALSE(test.files().Exists("SV_NEC3.NEC"));
    EXPECT_FALSE(test.files().Exists("SV_NEC3C.NEC"));
    EXPECT_FALSE(test.files().Exists("SV_NEC3.OUT"));
    const bool first_fits = lengths[0] < 100;
    EXPECT_EQ(test.files().Exists("SV_NEC1.NEC"), first_fits);
    EXPECT_EQ(test.files().Exists("SV_NEC1C.NEC"), first_fits);
    // The stand-in's report: NEC-2's lobe at 43 degrees.
    EXPECT_EQ(rows[7].substr(15, 6), first_fits ? "  43  " : "  not ") << rows[7];
    // The chart of the third length: the model, and NEC-2 on the floor.
    const std::string chart = test.files().ReadWholeFile("SV_CMP3.DAT");
    EXPECT_NE(chart.find("NEC-2 not checked"), std::string::npos);
    const XyDataSet data = LoadXyText(chart, "SV_CMP3.DAT", ScanXyText(chart, "SV_CMP3.DAT", [](int) {}), [](int) {});
    EXPECT_EQ(*std::min_element(data.y[1].begin(), data.y[1].end()),
              *std::max_element(data.y[1].begin(), data.y[1].end()));
    const std::string overview = test.files().ReadWholeFile("GRAFIX7.DAT");
    EXPECT_EQ(ScanXyText(overview, "GRAFIX7.DAT", [](int) {}).point_count, 181);
  }
}

// A solver that ends well but leaves a report that is not one of the deck
// has failed as one that ends with an error has: 57, naming the deck, and
// the previous charts stay.
TEST_F(VeecheckFlow, UnreadableReportIsTheSolversFailure) {
  const std::string stored = [] {
    std::ifstream in(std::string(SV_TEST_DATA_DIR) + "/sloping_v_170m_fixed_nec2c.out", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }();
  ASSERT_GT(stored.size(), 1000u);
  const std::string cut = stored.substr(0, stored.find("RADIATION PATTERNS"));
  ASSERT_LT(cut.size(), stored.size());
  const struct {
    const char* name;
    std::string report;
  } cases[] = {{"Garbage", "no report at all\n"}, {"CutBeforeThePattern", cut}, {"Empty", ""}};
  for (const auto& c : cases) {
    test_.files().ReplaceFile("GRAFIX7.DAT", "previous chart");
    test_.files().ReplaceFile("stand_in.out", c.report);
    const std::filesystem::path script = test_.folder() / "unreadable_nec2c";
    std::ofstream(script) << "#!/bin/sh\ncat '" << (test_.folder() / "stand_in.out").string() << "' > \"$4\"\n";
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    std::optional<FatalError> error = Run(NecSolver{script});
    ASSERT_TRUE(error) << c.name;
    EXPECT_EQ(error->error_number(), kDeviceIoError) << c.name << ": " << error->ReportText();
    EXPECT_NE(error->what_failed().find("SV_NEC1.NEC"), std::string::npos) << c.name << ": " << error->what_failed();
    EXPECT_NE(error->what_failed().find("SV_NEC1.OUT"), std::string::npos) << c.name << ": " << error->what_failed();
    EXPECT_EQ(test_.files().ReadWholeFile("GRAFIX7.DAT"), "previous chart") << c.name;
    EXPECT_FALSE(test_.files().Exists("SV_CMP1.DAT")) << c.name;
  }
}

TEST_F(VeecheckFlow, FailedSolveNamesTheDeckAndKeepsThePreviousCharts) {
  test_.files().ReplaceFile("GRAFIX7.DAT", "previous chart");
  const std::filesystem::path script = test_.folder() / "failing_nec2c";
  std::ofstream(script) << "#!/bin/sh\necho 'nec2c: cannot solve' >&2\nexit 3\n";
  std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  std::optional<FatalError> error = Run(NecSolver{script});
  ASSERT_TRUE(error);
  EXPECT_EQ(error->error_number(), kDeviceIoError);
  EXPECT_NE(error->what_failed().find("SV_NEC1.NEC"), std::string::npos) << error->what_failed();
  EXPECT_NE(error->what_failed().find("nec2c: cannot solve"), std::string::npos) << error->what_failed();
  EXPECT_EQ(test_.files().ReadWholeFile("GRAFIX7.DAT"), "previous chart");
  EXPECT_FALSE(test_.files().Exists("SV_CMP1.DAT"));
}

}  // namespace
}  // namespace sv
