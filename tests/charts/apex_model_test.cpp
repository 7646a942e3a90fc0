// The optimum apex angle model: the built-in bracket table, the bisection's
// three statuses, and the optimum angle at the lengths where the rules are
// easy to get wrong (a length on a table entry, very short elements, 0).
#include "charts/apex_model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "console/fatal_error.h"

namespace sv {
namespace {

double Rad(double degrees) { return degrees * Apex().deg_to_rad; }

// A table with the built-in lengths but row 1 and row 2 given brackets
// that do not overlap, so the row chosen shows in the result.
std::string TableWithRows12(const std::string& lower12, const std::string& upper12) {
  return "0,.45,.75,1.,1.25,1.7,2.1,2.75,3.7,4.9,5.1,6.8,7.5\r\n"
         "10.,12.9,16.8,19.5,22.5,24,30,38,49,65,82,105\r\n" +
         lower12 + ",40.,20.,20.,20.,20.,20.,15.,10.,10.,10.,10.\r\n"
                   "10.,10.,10.,10.,10.,9.,8.,7.,6.,5.,4.\r\n" +
         upper12 + ",60.,50.,45.,40.,35.,30.,26.,25.,22.,20.,18.\r\n"
                   "16.,14.,13.,12.,11.,10.1,9.1,8.1,7.1,6.3,5.5\r\n";
}

TEST(ApexConstants, DegreesPerRadianAndTheSinglePrecisionTolerance) {
  EXPECT_DOUBLE_EQ(Apex().rad_to_deg * Apex().deg_to_rad, 1.0);
  EXPECT_EQ(Apex().deg_to_rad, 1 / (180 / (4 * std::atan(1.0))));
  // 0.001 enters as the float 0.001000000047497451...
  EXPECT_EQ(Apex().bisection_tolerance_rad, Apex().deg_to_rad * 0.0010000000474974513);
  EXPECT_NE(Apex().bisection_tolerance_rad, Apex().deg_to_rad * 0.001);
}

TEST(ApexTable, BuiltInDataGiveTheThreeColumns) {
  ApexTable table = LoadApexTable();
  EXPECT_EQ(table.lengths_wavelengths.front(), 0);
  EXPECT_EQ(table.lengths_wavelengths[1], 0.45);
  EXPECT_EQ(table.lengths_wavelengths[13], 10);  // first value of the second line
  EXPECT_EQ(table.lengths_wavelengths.back(), 105);
  struct Row { int k; double lower_deg, upper_deg; };
  for (Row row : {Row{1, 40, 95}, Row{3, 40, 60}, Row{4, 20, 50}, Row{9, 15, 26}, Row{13, 10, 18},
                  Row{14, 10, 16}, Row{19, 9, 10.1}, Row{24, 4, 5.5}}) {
    EXPECT_DOUBLE_EQ(table.lower_rad[row.k - 1], Rad(row.lower_deg)) << "row " << row.k;
    EXPECT_DOUBLE_EQ(table.upper_rad[row.k - 1], Rad(row.upper_deg)) << "row " << row.k;
  }
}

TEST(ApexTable, MalformedTextIsFatal) {
  const std::string good(kApexTableData);
  struct Case { std::string text; int error_number; };
  const Case cases[] = {
      {"", kInputPastEnd},
      {good.substr(0, good.rfind(',')), kInputPastEnd},  // one upper bound short
      {good + "7\r\n", kIllegalFunctionCall},            // a surplus value
      {"0,.75,.45" + good.substr(good.find(",1.,")), kIllegalFunctionCall},  // lengths not increasing
      {TableWithRows12("50.,40.", "40.,70."), kIllegalFunctionCall},         // lower above upper
      {TableWithRows12("1E999,40.", "95.,70."), kOverflow},
  };
  for (const Case& c : cases) {
    try {
      ParseApexTable(c.text);
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const FatalError& error) {
      EXPECT_EQ(error.error_number(), c.error_number) << error.ReportText() << " for: " << c.text;
    }
  }
}

TEST(ApexRootFunction, IsZeroForZeroLengthAndChangesSignAroundTheOptimum) {
  for (double theta_deg : {10.0, 45.0, 90.0}) EXPECT_EQ(ApexRootFunction(Rad(theta_deg), 0), 0);
  // Small angles: sin^2 X - tan((1 - cos) X) is about theta^2 X / 2 > 0.
  EXPECT_GT(ApexRootFunction(Rad(1), 4 * std::atan(1.0)), 0);
  // One wavelength: the optimum half angle lies inside row 4 (20 to 50 degrees).
  const double x = 4 * std::atan(1.0);
  EXPECT_LT(ApexRootFunction(Rad(20), x) * ApexRootFunction(Rad(50), x), 0);
}

TEST(BisectHalfApex, SameSignAtBothEndsReturnsStatus2WithTheBoundsUnchanged) {
  double lower = Rad(1), upper = Rad(2);
  BisectionStatus status = kBisectionConverged;
  BisectHalfApex(4 * std::atan(1.0), lower, upper, Apex().bisection_tolerance_rad, status);
  EXPECT_EQ(status, kBisectionSameSign);
  EXPECT_EQ(lower, Rad(1));
  EXPECT_EQ(upper, Rad(2));
}

TEST(BisectHalfApex, WidthIsHalvedFifteenTimesForTheWidestBracket) {
  // Row 1 (40 to 95 degrees) and its stop: the 16th halving brings the
  // width below 0.001 degree, after 15 midpoints.
  double lower = Rad(40), upper = Rad(95);
  BisectionStatus status = kBisectionSameSign;
  BisectHalfApex(4 * std::atan(1.0) * 0.1, lower, upper, Apex().bisection_tolerance_rad, status);
  EXPECT_EQ(status, kBisectionConverged);
  EXPECT_NEAR(upper - lower, Rad(55) / 32768, 1e-15);
  EXPECT_LT(ApexRootFunction(lower, 0.1 * 4 * std::atan(1.0)) *
                ApexRootFunction(upper, 0.1 * 4 * std::atan(1.0)), 0);
}

TEST(BisectHalfApex, ZeroToleranceEndsWhenTheWidthNoLongerMovesTheMidpoint) {
  double lower = Rad(20), upper = Rad(50);
  BisectionStatus status = kBisectionConverged;
  BisectHalfApex(4 * std::atan(1.0), lower, upper, 0, status);
  EXPECT_EQ(status, kBisectionCannotHalve);
  EXPECT_LT(upper - lower, 1e-15);
}

TEST(OptimumApexAngle, IsTwiceARootOfTheRootFunction) {
  ApexTable table = LoadApexTable();
  for (double x : {0.2, 0.6, 1.0, 2.5, 5.0, 11.0, 27.0, 50.0, 104.9}) {
    OptimumApex optimum = OptimumApexAngle(table, x);
    ASSERT_EQ(optimum.status, kBisectionConverged) << x;
    const double half_rad = Rad(optimum.apex_deg / 2);
    const double step = Rad(0.001);
    const double phase = 4 * std::atan(1.0) * x;
    EXPECT_LE(ApexRootFunction(half_rad - step, phase) * ApexRootFunction(half_rad + step, phase), 0)
        << "no sign change within 0.001 degree of half the result at x = " << x;
  }
}

TEST(OptimumApexAngle, LengthOnATableEntryUsesTheRowBelow) {
  // Row 1 brackets 40-95 degrees, row 2 only 10-20, where there is no root
  // for 0.45 wavelengths: row 2 would fail.
  ApexTable table = ParseApexTable(TableWithRows12("40.,10.", "95.,20."));
  OptimumApex on_entry = OptimumApexAngle(table, 0.45);
  EXPECT_EQ(on_entry.status, kBisectionConverged);
  EXPECT_NEAR(on_entry.apex_deg, OptimumApexAngle(LoadApexTable(), 0.45).apex_deg, 1e-9);
  OptimumApex above_entry = OptimumApexAngle(table, 0.4500001);
  EXPECT_EQ(above_entry.status, kBisectionSameSign);
  EXPECT_EQ(above_entry.apex_deg, kFailedApexMarker);
}

TEST(OptimumApexAngle, EdgeLengths) {
  ApexTable table = LoadApexTable();
  // A 0.000001 m element at 7 MHz: row 1, within 0.002 degree of 180.
  OptimumApex very_short = OptimumApexAngle(table, 0.000001f / (299.8f / 7.0));
  EXPECT_EQ(very_short.status, kBisectionConverged);
  EXPECT_NEAR(very_short.apex_deg, 180, 0.002);
  // Zero length: g is 0 everywhere, every step lowers the upper bound.
  OptimumApex zero = OptimumApexAngle(table, 0);
  EXPECT_EQ(zero.status, kBisectionConverged);
  EXPECT_GT(zero.apex_deg, 80);
  EXPECT_LE(zero.apex_deg, 80.002);
  EXPECT_EQ(OptimumApexAngle(table, 105).status, kBisectionConverged);
  // Outside the table: the failure marker, not a search in a wrong row.
  for (double outside : {105.0000001, -0.001, std::nan("")}) {
    OptimumApex result = OptimumApexAngle(table, outside);
    EXPECT_EQ(result.status, kBisectionOutsideTable) << outside;
    EXPECT_EQ(result.apex_deg, kFailedApexMarker) << outside;
  }
}

}  // namespace
}  // namespace sv
