// The comparison of one length: the main lobe of a cut and its ties, the
// take-off difference on either side, NEC-2's rows mapped onto Eta, the
// solves that mean nothing (from the power budget; a stored report of
// Debian's nec2c is one), whether the two segmentations agree, the model's
// resistance from the rounded values, and the chart files.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "console/fatal_error.h"
#include "programs/veecheck/comparison.h"
#include "xyplot/chart_legend.h"
#include "veecheck/elevation_file.h"
#include "xyplot/xy_file.h"

namespace sv {
namespace {

using testing_support::ElevationFileText;
using testing_support::WorkedExampleInputs;

std::vector<double> Flat(double value) { return std::vector<double>(181, value); }

std::string StoredReport(const std::string& name) {
  std::ifstream in(std::string(SV_TEST_DATA_DIR) + "/" + name, std::ios::binary);
  EXPECT_TRUE(in) << name;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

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

TEST(MainLobe, TiedGainsGoToTheStrongestField) {
  std::vector<double> gains = Flat(-5), fields = Flat(1);
  for (int eta : {20, 40, 160}) gains[eta] = 7;
  fields[40] = 3.1;
  fields[160] = 3.0;
  fields[100] = 50;  // a weaker gain: the field decides ties only
  EXPECT_EQ(FindMainLobe(gains, fields).eta_deg, 40);
  EXPECT_EQ(FindMainLobe(gains).eta_deg, 20) << "without fields";
  fields[20] = 3.1;
  EXPECT_EQ(FindMainLobe(gains, fields).eta_deg, 20) << "fields that tie too";
}

TEST(TakeoffDifference, OnEachSide) {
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
    check.nec.lobe.eta_deg = c.nec_eta;
    EXPECT_EQ(check.TakeoffDifferenceDeg(), c.difference) << c.model_eta << " / " << c.nec_eta;
  }
}

NecReport CutReport(double azimuth_deg) {
  NecReport report;
  report.feed_resistance_ohm = 500;
  report.power = {1e-3, 0.5e-3, 0.5e-3, 0, 50};
  for (int row = 0; row < 181; ++row) {
    // Gain rises with theta so that each row is recognisable.
    NecPatternPoint point;
    point.theta_deg = row - 90;
    point.phi_deg = azimuth_deg;
    point.total_gain_dbi = row;
    point.e_phi_v_per_m = 1;
    report.pattern.push_back(point);
  }
  return report;
}

TEST(NecSolveOf, ZenithAnglesFromTheBackHorizonToTheFront) {
  NecSolve solve = NecSolveOf(CutReport(30), 30, "R.OUT");
  const std::vector<double>& gains = solve.gain_dbi;
  ASSERT_EQ(gains.size(), 181u);
  EXPECT_EQ(gains[0], 180);   // theta 90: front horizon
  EXPECT_EQ(gains[90], 90);   // zenith
  EXPECT_EQ(gains[180], 0);   // theta -90: back horizon
  EXPECT_EQ(gains[13], 167);  // theta 77
  EXPECT_EQ(solve.lobe.eta_deg, 0);
  EXPECT_EQ(solve.report_name, "R.OUT");
  EXPECT_TRUE(solve.Physical());
  // nec2c may print the azimuth as an equivalent angle.
  EXPECT_EQ(NecSolveOf(CutReport(-90 + 360), -90, "R.OUT").gain_dbi[0], 180);
}

TEST(NecSolveOf, RejectsAnotherCut) {
  NecReport short_cut = CutReport(0);
  short_cut.pattern.pop_back();
  NecReport other_azimuth = CutReport(10);
  NecReport other_step = CutReport(0);
  other_step.pattern[100].theta_deg += 0.5;
  for (const NecReport& report : {short_cut, other_azimuth, other_step}) {
    try {
      NecSolveOf(report, 0, "SV_NEC3.OUT");
      ADD_FAILURE() << "accepted";
    } catch (const FatalError& error) {
      EXPECT_EQ(error.error_number(), kIllegalFunctionCall);
      EXPECT_NE(error.what_failed().find("SV_NEC3.OUT"), std::string::npos);
    }
  }
}

// The 170 m leg of a 1.8 MHz V at 30 m over 15 / 0.01, 1/20-wave segments
// (the deck is data/sloping_v_170m.nec beside the reports): Debian's nec2c
// gives a positive feed R, but the loads take more than the feed gives; the
// solver with the ground-wave fix solves it.
TEST(NecSolveOf, StoredReportsOfOneDeckByTwoSolvers) {
  NecSolve faulty = NecSolveOf(ReadNecReport(StoredReport("sloping_v_170m_debian_nec2c.out"), "SV_NEC3.OUT"), 0,
                               "SV_NEC3.OUT");
  EXPECT_GT(faulty.resistance_ohm, 0);
  EXPECT_FALSE(faulty.Physical());
  EXPECT_EQ(faulty.FailureReason(), "efficiency -78.1 %");
  // Its (meaningless) lobe: 17.77 dBi at theta -46, -45 and -44; the field
  // is strongest at -45, 45 degrees over the back horizon.
  EXPECT_EQ(faulty.lobe.eta_deg, 135);
  EXPECT_DOUBLE_EQ(faulty.lobe.gain_dbi, 17.77);

  NecSolve fixed = NecSolveOf(ReadNecReport(StoredReport("sloping_v_170m_fixed_nec2c.out"), "SV_NEC3.OUT"), 0,
                              "SV_NEC3.OUT");
  EXPECT_TRUE(fixed.Physical()) << fixed.FailureReason();
  EXPECT_NEAR(fixed.resistance_ohm, 2707.9, 0.05);
  EXPECT_NEAR(fixed.power.efficiency_percent, 32.47, 1e-9);
}

TEST(NecSolve, FailureReasons) {
  struct Case {
    const char* name;
    double resistance_ohm, radiated_power_w, efficiency_percent, gain_dbi;
    std::string reason;
  } cases[] = {
      {"Physical", 500, 1e-4, 40, 10, ""},
      {"AllRadiated", 500, 1e-3, 100, 10, ""},
      {"NegativeFeedR", -491.35, 1e-4, 40, 10, "feed R -491.4 ohms"},
      {"ZeroFeedR", 0, 1e-4, 40, 10, "feed R 0.0 ohms"},
      {"WideNegativeFeedR", -16148.04, 1e-4, 40, 10, "feed R -16148.0 ohms"},
      {"LoadsTakeMoreThanTheFeed", 36.8, -4.9102e-6, -78.14, 17.77, "efficiency -78.1 %"},
      {"MoreOutThanIn", 500, 1.2e-3, 120.04, 10, "efficiency 120.0 %"},
      {"NothingRadiated", 500, 0, 0, 10, "efficiency 0.0 %"},
      {"BudgetAtOddsWithItself", 500, -1e-6, 50, 10, "radiated power -.000001 W"},
      {"NothingRadiatedYetAnEfficiency", 500, 0, 50, 10, "radiated power 0 W"},
      {"OnlyNulls", 500, 1e-4, 40, kNecNullGainDbi, "no field in the cut"},
  };
  for (const Case& c : cases) {
    NecSolve solve;
    solve.resistance_ohm = c.resistance_ohm;
    solve.power.radiated_power_w = c.radiated_power_w;
    solve.power.efficiency_percent = c.efficiency_percent;
    solve.lobe.gain_dbi = c.gain_dbi;
    EXPECT_EQ(solve.FailureReason(), c.reason) << c.name;
    EXPECT_EQ(solve.Physical(), c.reason.empty()) << c.name;
  }
}

NecSolve PhysicalSolve(int eta_deg, double gain_dbi) {
  NecSolve solve;
  solve.resistance_ohm = 600;
  solve.power.radiated_power_w = 1e-4;
  solve.power.efficiency_percent = 40;
  solve.lobe = {eta_deg, gain_dbi};
  return solve;
}

TEST(LengthCheck, ConvergedWhenTheTwoSolvesAgree) {
  struct Case {
    const char* name;
    int coarse_eta;
    double coarse_gain_dbi;
    bool coarse_physical, converged;
  } cases[] = {
      {"Same", 15, 10, true, true},
      {"HalfDecibelApart", 16, 10.5, true, true},
      {"MoreThanHalfDecibel", 15, 9.49, true, false},
      {"TwoDegreesApart", 17, 10, true, false},
      {"OtherSide", 165, 10, true, false},
      {"CoarseFailed", 15, 10, false, false},
  };
  for (const Case& c : cases) {
    LengthCheck check;
    check.nec = PhysicalSolve(15, 10);
    check.coarse = PhysicalSolve(c.coarse_eta, c.coarse_gain_dbi);
    if (!c.coarse_physical) check.coarse.resistance_ohm = -5;
    EXPECT_EQ(check.NecConverged(), c.converged) << c.name;
  }
  LengthCheck failed;
  failed.nec = PhysicalSolve(15, 10);
  failed.nec.power.efficiency_percent = -3;
  failed.coarse = PhysicalSolve(15, 10);
  EXPECT_FALSE(failed.NecConverged()) << "a failed fine solve";
}

TEST(Comparison, ModelResistanceOfTheWorkedExample) {
  PatternDesign design = ReadPatternDesign(ElevationFileText(WorkedExampleInputs()), "SV_ELPAT.DAT");
  EXPECT_NEAR(ModelInputResistance(design), 692.1484, 0.00005);
}

XyDataSet ChartData(const std::string& chart, XyTextLines* text = nullptr) {
  const ShowGroupCount none = [](int) {};
  XyScan scan = ScanXyText(chart, "CHART.DAT", none);
  if (text) *text = scan.text;
  return LoadXyText(chart, "CHART.DAT", scan, none);
}

// Three lengths whose NEC-2 cuts are nulls but for one direction each.
std::array<LengthCheck, 3> PeakChecks(const PatternDesign& design) {
  std::array<LengthCheck, 3> checks;
  for (int i = 0; i < 3; ++i) {
    NecReport report = CutReport(0);
    for (NecPatternPoint& point : report.pattern) point.total_gain_dbi = -999.99;  // nulls
    report.pattern[20].total_gain_dbi = 20.0 + i;                                  // theta -70: Eta 160
    NecSolve solve = NecSolveOf(report, 0, "R.OUT");
    checks[static_cast<size_t>(i)] = CompareLength(design, i, solve, solve);
  }
  return checks;
}

TEST(Comparison, OverviewHoldsModelThenNecCurvesFlooredTogether) {
  PatternDesign design = ReadPatternDesign(ElevationFileText(WorkedExampleInputs()), "SV_ELPAT.DAT");
  std::array<LengthCheck, 3> checks = PeakChecks(design);
  EXPECT_EQ(checks[2].nec.lobe.eta_deg, 160);
  EXPECT_EQ(checks[2].nec.lobe.TakeoffDeg(), 20);
  EXPECT_EQ(checks[2].model.eta_deg, 13);
  EXPECT_NEAR(checks[2].GainDifferenceDb(), 22 - 14.2444, 1e-9);

  XyTextLines text;
  XyDataSet data = ChartData(ComparisonChartText(design, checks), &text);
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
  EXPECT_EQ(text.title1, "Model and NEC-2   F=  28.0 Mhz   Azimuth=  0 deg   Apex Angle=40.0 deg");
  EXPECT_EQ(text.title2, design.text.title2);
  // A legend of the six, beside a frame 60 % of the screen wide.
  EXPECT_EQ(LegendNames(text.column_heading, 6), (std::vector<std::string>{"model 20 m", "model 30 m", "model 40 m",
                                                                          "NEC-2 20 m", "NEC-2 30 m", "NEC-2 40 m"}));
  EXPECT_DOUBLE_EQ(data.settings.plot_width_fraction, 0.6);
  EXPECT_EQ(text.y_caption, "Power Gain (dBi)");
}

TEST(Comparison, FailedSolveIsOnTheFloorAndSetsNoMaximum) {
  PatternDesign design = ReadPatternDesign(ElevationFileText(WorkedExampleInputs()), "SV_ELPAT.DAT");
  std::array<LengthCheck, 3> checks;
  for (int i = 0; i < 3; ++i) {
    NecReport report = CutReport(0);
    if (i == 1) report.power.efficiency_percent = -78.14;  // a solve with no meaning
    for (NecPatternPoint& point : report.pattern) point.total_gain_dbi = i == 1 ? 30 : 10;
    NecSolve solve = NecSolveOf(report, 0, "R.OUT");
    checks[static_cast<size_t>(i)] = CompareLength(design, i, solve, solve);
  }
  EXPECT_TRUE(checks[0].NecSolutionPhysical());
  EXPECT_FALSE(checks[1].NecSolutionPhysical());

  XyDataSet data = ChartData(ComparisonChartText(design, checks));
  // The largest gain is the model's 14.2444 and N1's 10; N2's 30 dBi of a
  // failed solve count for nothing.
  const double floor_dbi = 14.2444 - 25;
  EXPECT_NEAR(data.y[4][13], floor_dbi, 1e-4);
  EXPECT_NEAR(data.y[3][13], 10, 1e-9);
  EXPECT_NEAR(data.y[0][90], std::max(design.gain_dbi[0][90], floor_dbi), 1e-4);

  // The chart of that length alone: NEC-2 on the floor of the model's own
  // maximum, and the caption says why.
  XyTextLines text;
  XyDataSet alone = ChartData(LengthChartText(design, 1, checks[1]), &text);
  const double model_max = design.gain_dbi[1][14];
  EXPECT_NEAR(alone.y[1][13], model_max - 25, 1e-4);
  EXPECT_NEAR(alone.y[1][160], model_max - 25, 1e-4);
  EXPECT_EQ(text.y_caption, "Power Gain (dBi)   NEC-2 failed");
}

TEST(Comparison, ChartOfOneLengthModelSolidNecDashed) {
  PatternDesign design = ReadPatternDesign(ElevationFileText(WorkedExampleInputs()), "SV_ELPAT.DAT");
  std::array<LengthCheck, 3> checks = PeakChecks(design);
  EXPECT_EQ(LengthChartFileName(1), "SV_CMP1.DAT");
  EXPECT_EQ(LengthChartFileName(3), "SV_CMP3.DAT");

  XyTextLines text;
  XyDataSet data = ChartData(LengthChartText(design, 2, checks[2]), &text);
  // Two curves: the plot engine draws curve 1 solid and curve 2 dashed.
  EXPECT_EQ(data.settings.curve_count, 2);
  EXPECT_EQ(data.settings.wait_switch, "ON");
  ASSERT_EQ(data.point_count, 181);
  EXPECT_EQ(text.title1, "L=  40.0 m   F=  28.0 Mhz   Azimuth=  0 deg   Apex Angle=40.0 deg");
  EXPECT_EQ(text.title2, design.text.title2);
  EXPECT_EQ(text.y_caption, "Power Gain (dBi)");
  // The legend names the two curves.
  EXPECT_EQ(text.column_heading, "Eta(deg) | model | NEC-2");
  EXPECT_EQ(LegendNames(text.column_heading, data.settings.curve_count), (std::vector<std::string>{"model", "NEC-2"}));
  // The model's G3 and NEC-2's N3, floored 25 dB below N3's 22 dBi.
  EXPECT_DOUBLE_EQ(data.y[0][13], 14.2444);
  EXPECT_DOUBLE_EQ(data.y[1][160], 22);
  EXPECT_DOUBLE_EQ(data.y[1][0], -3);
  int floored = 0;
  for (size_t eta = 0; eta < 181; ++eta) {
    EXPECT_NEAR(data.y[0][eta], std::max(design.gain_dbi[2][eta], -3.0), 1e-4) << eta;
    floored += design.gain_dbi[2][eta] < -3;
  }
  EXPECT_GT(floored, 0) << "the model's curve reaches below the floor somewhere";
  // The first length's chart holds G1, not another curve.
  XyDataSet first = ChartData(LengthChartText(design, 0, checks[0]));
  EXPECT_DOUBLE_EQ(first.y[0][13], design.gain_dbi[0][13]);
  EXPECT_DOUBLE_EQ(first.y[1][160], 20);
}

}  // namespace
}  // namespace sv
