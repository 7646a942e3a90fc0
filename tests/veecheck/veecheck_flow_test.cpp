// veecheck on the test machine: the table after the three solves, the key,
// the chart file and the hand-over to grafix7; and the runs that end early
// (no solver, no pattern file, a design NEC-2 cannot model, a failing
// solve), each with its report and without a chart file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "console/text_screen.h"
#include "machines/test_machine.h"
#include "programs/veecheck/veecheck_flow.h"
#include "veecheck/elevation_file.h"
#include "xyplot/xy_file.h"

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

TEST(ComparisonTable, RowsFitTheScreenUnderTheirHeadings) {
  LengthCheck check;
  check.element_length_m = 40;
  check.model = {13, 14.2444};
  check.nec = {167, 12.64};  // at the back
  check.model_resistance_ohm = 692.1484;
  check.nec_resistance_ohm = 757.48;
  check.nec_reactance_ohm = -564.89;
  LengthCheck positive = check;
  positive.nec = {15, 15.5};
  positive.nec_reactance_ohm = 57.5;
  std::vector<std::string> rows = ComparisonTableRows({check, positive, check});
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[2], "    40.0    13   13b  154     14.24   12.64   -1.60     692.1   757.5 -j 564.9");
  EXPECT_EQ(rows[3], "    40.0    13   15     2     14.24   15.50    1.26     692.1   757.5 +j  57.5");
  // A solve that took no power at the feed shows no NEC-2 numbers.
  LengthCheck failed = check;
  failed.nec_resistance_ohm = -491.35;
  rows.push_back(ComparisonTableRows({check, failed, check})[3]);
  EXPECT_EQ(rows.back(), "    40.0    13   NEC-2 failed: feed R  -491.4 ohms, see SV_NEC2.OUT");
  for (const std::string& row : rows) EXPECT_LE(row.size(), 79u) << row;
  // Each heading ends where its column of numbers ends.
  auto ends_at = [](const std::string& row, const std::string& text) { return row.find(text) + text.size(); };
  EXPECT_EQ(ends_at(rows[1], "Model"), ends_at(rows[2], "  13"));
  EXPECT_EQ(ends_at(rows[1], "   Model"), ends_at(rows[2], "14.24"));
  EXPECT_EQ(ends_at(rows[1], "Model R"), ends_at(rows[2], "692.1"));
  EXPECT_EQ(ends_at(rows[1], "NEC-2 R"), ends_at(rows[2], "757.5"));
}

class VeecheckFlow : public testing::Test {
 protected:
  void SetUp() override { test_.files().ReplaceFile("SV_ELPAT.DAT", ElevationFileText(WorkedExampleInputs())); }

  std::optional<FatalError> Run(const std::optional<NecSolver>& solver) {
    return test_.Run([&solver](Machine& machine) { RunVeecheckWith(machine, solver); });
  }

  TestMachine test_;
};

TEST_F(VeecheckFlow, TableThenKeyThenChartAndHandOver) {
  std::optional<NecSolver> solver = FindNecSolver();
  ASSERT_TRUE(solver) << "nec2c is needed: sudo apt-get install nec2c";
  std::optional<FatalError> error = Run(solver);
  ASSERT_TRUE(error);
  EXPECT_EQ(error->error_number(), kInputPastEnd) << "waits for a key after the table";
  EXPECT_FALSE(test_.files().Exists("GRAFIX7.DAT")) << "the chart is written after the key";

  std::vector<std::string> rows = test_.ScreenRows();
  EXPECT_EQ(rows[1], "  Sloping Vee   F=  28.0 Mhz   Azimuth=  0 deg   Apex Angle=40.0 deg");
  EXPECT_EQ(rows[2], "  Er=13 S= 0.00500   Hf= 10.0 Ht= 10.0 L= 20.0/ 30.0/ 40.0 m  D= 0.20 cm");
  EXPECT_EQ(rows[6], "     (m) Model NEC-2 Diff     Model   NEC-2    Diff   Model R NEC-2 R      jX");
  // The model's side of each row: take-off and gain of the main lobe of
  // G1..G3 in the file, and the resistance.
  EXPECT_EQ(rows[7].substr(0, 16), "    20.0    15  ");
  EXPECT_EQ(rows[9].substr(0, 16), "    40.0    13  ");
  EXPECT_EQ(rows[9].substr(27, 8), "   14.24");
  EXPECT_EQ(rows[9].substr(53, 8), "   692.1");
  EXPECT_TRUE(RowsHold(rows, "Any key"));
  EXPECT_EQ(test_.screen().At(8, 5).foreground, kBrightWhite);
  EXPECT_EQ(test_.screen().At(8, 5).background, kBlue);
  for (int i = 1; i <= 3; ++i) {
    EXPECT_TRUE(test_.files().Exists(NecDeckFileName(i)));
    EXPECT_NE(test_.files().ReadWholeFile(NecReportFileName(i)).find("RADIATION PATTERNS"), std::string::npos);
    bool shown = false;
    for (const auto& screen : test_.presented_screens()) {
      shown = shown || RowsHold(screen, "Solving " + NecDeckFileName(i) + " with nec2c ...");
    }
    EXPECT_TRUE(shown) << "progress of deck " << i;
  }

  test_.Type("x");
  error = Run(solver);
  EXPECT_FALSE(error) << error->ReportText();
  EXPECT_EQ(test_.started_program(), "grafix7");
  const std::string chart = test_.files().ReadWholeFile("GRAFIX7.DAT");
  const ShowGroupCount none = [](int) {};
  XyScan scan = ScanXyText(chart, "GRAFIX7.DAT", none);
  EXPECT_EQ(scan.curve_count, 6);
  EXPECT_EQ(scan.point_count, 181);
}

TEST_F(VeecheckFlow, WithoutSolverWritesTheDecksAndSaysHowToInstall) {
  std::optional<FatalError> error = Run(std::nullopt);
  ASSERT_TRUE(error);
  EXPECT_EQ(error->error_number(), kFileNotFound);
  EXPECT_NE(error->what_failed().find(kNecInstallHint), std::string::npos);
  EXPECT_TRUE(RowsHold(test_.ScreenRows(), std::string(kNecInstallHint)));
  for (int i = 1; i <= 3; ++i) EXPECT_TRUE(test_.files().Exists(NecDeckFileName(i)));
  EXPECT_FALSE(test_.files().Exists("SV_NEC1.OUT"));
  EXPECT_FALSE(test_.files().Exists("GRAFIX7.DAT"));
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
  inputs.element_length = {20, 30, 10000};  // too many segments for the last
  test_.files().ReplaceFile("SV_ELPAT.DAT", ElevationFileText(inputs));
  std::optional<FatalError> error = Run(std::nullopt);
  ASSERT_TRUE(error);
  EXPECT_EQ(error->error_number(), kIllegalFunctionCall);
  EXPECT_FALSE(test_.files().Exists("SV_NEC1.NEC")) << "no deck unless all three can be made";
}

TEST_F(VeecheckFlow, FailedSolveNamesTheDeckAndKeepsThePreviousChart) {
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
}

}  // namespace
}  // namespace sv
