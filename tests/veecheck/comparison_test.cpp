// The comparison of one length: the main lobe of a cut, the take-off
// difference on either side, NEC-2's rows mapped onto Eta, the model's
// resistance from the rounded values, and the six-curve chart file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/fatal_error.h"
#include "programs/veecheck/comparison.h"
#include "veecheck/elevation_file.h"
#include "xyplot/xy_file.h"

namespace sv {
namespace {

using testing_support::ElevationFileText;
using testing_support::WorkedExampleInputs;

std::vector<double> Flat(double gain_dbi) { return std::vector<double>(181, gain_dbi); }

TEST(MainLobe, LargestGainFirstEtaWinningTies) {
  std::vector<double> gains = Flat(-5);
  gains[20] = 7;
  gains[160] = 7;
  MainLobe lobe = FindMainLobe(gains);
  EXPECT_EQ(lobe.eta_deg, 20);
  EXPECT_EQ(lobe.TakeoffDeg(), 20);
  EXPECT_FALSE(lobe.AtBack());
  gains[160] = 7.5;
  lobe = FindMainLobe(gains);
  EXPECT_EQ(lobe.eta_deg, 160);
  EXPECT_TRUE(lobe.AtBack());
  EXPECT_EQ(lobe.TakeoffDeg(), 20);
  EXPECT_DOUBLE_EQ(lobe.gain_dbi, 7.5);
  EXPECT_FALSE((MainLobe{90, 0}.AtBack()));
}

TEST(LengthCheck, TakeoffDifferenceOnEachSide) {
  struct Case {
    int model_eta, nec_eta, difference;
  } cases[] = {
      {13, 15, 2},     // both in front
      {167, 165, 2},   // both at the back: take-off 13 and 15
      {13, 167, 154},  // same take-off angle, opposite sides: not a match
      {100, 80, -20},
  };
  for (const Case& c : cases) {
    LengthCheck check;
    check.model.eta_deg = c.model_eta;
    check.nec.eta_deg = c.nec_eta;
    EXPECT_EQ(check.TakeoffDifferenceDeg(), c.difference) << c.model_eta << " / " << c.nec_eta;
  }
}

NecReport CutReport(double azimuth_deg) {
  NecReport report;
  for (int row = 0; row < 181; ++row) {
    // Gain rises with theta so that each row is recognisable.
    report.pattern.push_back({double(row - 90), azimuth_deg, double(row)});
  }
  return report;
}

TEST(NecGainByEta, ZenithAnglesFromTheBackHorizonToTheFront) {
  std::vector<double> gains = NecGainByEta(CutReport(30), 30, "R.OUT");
  ASSERT_EQ(gains.size(), 181u);
  EXPECT_EQ(gains[0], 180);    // theta 90: front horizon
  EXPECT_EQ(gains[90], 90);    // zenith
  EXPECT_EQ(gains[180], 0);    // theta -90: back horizon
  EXPECT_EQ(gains[13], 167);   // theta 77
  // nec2c may print the azimuth as an equivalent angle.
  EXPECT_EQ(NecGainByEta(CutReport(-90 + 360), -90, "R.OUT")[0], 180);
}

TEST(NecGainByEta, RejectsAnotherCut) {
  NecReport short_cut = CutReport(0);
  short_cut.pattern.pop_back();
  NecReport other_azimuth = CutReport(10);
  NecReport other_step = CutReport(0);
  other_step.pattern[100].theta_deg += 0.5;
  for (const NecReport& report : {short_cut, other_azimuth, other_step}) {
    try {
      NecGainByEta(report, 0, "SV_NEC3.OUT");
      ADD_FAILURE() << "accepted";
    } catch (const FatalError& error) {
      EXPECT_EQ(error.error_number(), kIllegalFunctionCall);
      EXPECT_NE(error.what_failed().find("SV_NEC3.OUT"), std::string::npos);
    }
  }
}

TEST(Comparison, ModelResistanceOfTheWorkedExample) {
  PatternDesign design = ReadPatternDesign(ElevationFileText(WorkedExampleInputs()), "SV_ELPAT.DAT");
  EXPECT_NEAR(ModelInputResistance(design), 692.1484, 0.00005);
}

TEST(Comparison, ChartHoldsModelThenNecCurvesFlooredTogether) {
  PatternDesign design = ReadPatternDesign(ElevationFileText(WorkedExampleInputs()), "SV_ELPAT.DAT");
  std::array<LengthCheck, 3> checks;
  for (int i = 0; i < 3; ++i) {
    NecReport report = CutReport(0);
    report.feed_resistance_ohm = 600;
    for (NecPatternPoint& point : report.pattern) point.total_gain_dbi = -999.99;  // nulls
    report.pattern[20].total_gain_dbi = 20.0 + i;                                  // theta -70: Eta 160
    checks[static_cast<size_t>(i)] = CompareLength(design, i, report, "R.OUT");
  }
  EXPECT_EQ(checks[2].nec.eta_deg, 160);
  EXPECT_EQ(checks[2].nec.TakeoffDeg(), 20);
  EXPECT_EQ(checks[2].model.eta_deg, 13);
  EXPECT_NEAR(checks[2].GainDifferenceDb(), 22 - 14.2444, 1e-9);

  const std::string chart = ComparisonChartText(design, checks);
  const ShowGroupCount none = [](int) {};
  XyScan scan = ScanXyText(chart, "GRAFIX7.DAT", none);
  XyDataSet data = LoadXyText(chart, "GRAFIX7.DAT", scan, none);
  EXPECT_EQ(data.settings.curve_count, 6);
  EXPECT_EQ(data.settings.wait_switch, "ON");
  EXPECT_EQ(data.settings.x_label_decimals, 0);
  ASSERT_EQ(data.point_count, 181);
  EXPECT_EQ(data.x[0], 0);
  EXPECT_EQ(data.x[180], 180);
  // The floor is 25 dB below the largest of all six curves (22 dBi, N3).
  EXPECT_DOUBLE_EQ(data.y[5][160], 22);
  EXPECT_DOUBLE_EQ(data.y[3][0], -3);
  EXPECT_DOUBLE_EQ(data.y[2][13], 14.2444);
  EXPECT_DOUBLE_EQ(data.y[1][45], -3) << "the model's own floor raised to the common one";
  EXPECT_EQ(scan.text.title1, "Model and NEC-2   F=  28.0 Mhz   Azimuth=  0 deg   Apex Angle=40.0 deg");
  EXPECT_EQ(scan.text.title2, design.text.title2);
}

TEST(Comparison, FailedSolveIsOnTheFloorAndSetsNoMaximum) {
  PatternDesign design = ReadPatternDesign(ElevationFileText(WorkedExampleInputs()), "SV_ELPAT.DAT");
  std::array<LengthCheck, 3> checks;
  for (int i = 0; i < 3; ++i) {
    NecReport report = CutReport(0);
    report.feed_resistance_ohm = i == 1 ? -491.35 : 500;
    for (NecPatternPoint& point : report.pattern) point.total_gain_dbi = i == 1 ? 30 : 10;
    checks[static_cast<size_t>(i)] = CompareLength(design, i, report, "R.OUT");
  }
  EXPECT_TRUE(checks[0].NecSolutionPhysical());
  EXPECT_FALSE(checks[1].NecSolutionPhysical());
  checks[2].nec.gain_dbi = kNecNullGainDbi;  // nothing but nulls
  EXPECT_FALSE(checks[2].NecSolutionPhysical());

  const std::string chart = ComparisonChartText(design, checks);
  const ShowGroupCount none = [](int) {};
  XyDataSet data = LoadXyText(chart, "GRAFIX7.DAT", ScanXyText(chart, "GRAFIX7.DAT", none), none);
  // The largest gain is the model's 14.2444 and N1's 10; N2's 30 dBi of a
  // failed solve count for nothing.
  const double floor_dbi = 14.2444 - 25;
  EXPECT_NEAR(data.y[4][13], floor_dbi, 1e-4);
  EXPECT_NEAR(data.y[3][13], 10, 1e-9);
  EXPECT_NEAR(data.y[0][90], std::max(design.gain_dbi[0][90], floor_dbi), 1e-4);
}

}  // namespace
}  // namespace sv
