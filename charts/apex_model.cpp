/*
 * Finds the optimum apex angle for an element length in wavelengths as the root of an equation in
 * half the angle. A built-in text is parsed into rows, each a range of lengths with a bracket of
 * half angles; the search takes the row that holds the length and bisects its bracket. A bad table
 * fails at parsing, while a length without an answer gives a marker and a status.
 */
#include "charts/apex_model.h"

#include <cmath>
#include <string>

#include "console/fatal_error.h"
#include "files/file_fields.h"

namespace sv {

// 25 rising lengths bound 24 rows; then come 24 lower and 24 upper half angles in degrees.
const std::string_view kApexTableData =
    "0,.45,.75,1.,1.25,1.7,2.1,2.75,3.7,4.9,5.1,6.8,7.5\r\n"
    "10.,12.9,16.8,19.5,22.5,24,30,38,49,65,82,105\r\n"
    "40.,40.,40.,20.,20.,20.,20.,20.,15.,10.,10.,10.,10.\r\n"
    "10.,10.,10.,10.,10.,9.,8.,7.,6.,5.,4.\r\n"
    "95.,70.,60.,50.,45.,40.,35.,30.,26.,25.,22.,20.,18.\r\n"
    "16.,14.,13.,12.,11.,10.1,9.1,8.1,7.1,6.3,5.5\r\n";

namespace {

constexpr std::string_view kTableName = "apex table";

ApexConstants MakeConstants() {
  ApexConstants constants{};
  constants.pi = 4 * std::atan(1.0);
  constants.rad_to_deg = 180 / constants.pi;
  constants.deg_to_rad = 1 / constants.rad_to_deg;
  constants.bisection_tolerance_rad = constants.deg_to_rad * 0.001f;
  return constants;
}

double ReadFinite(FieldReader& reader) {
  double value = reader.ReadNumber();
  // The order checks alone would let an infinite last length through.
  if (!std::isfinite(value)) Fail(kIllegalFunctionCall, "apex table: a value is not finite");
  return value;
}

}  // namespace

const ApexConstants& Apex() {
  static const ApexConstants constants = MakeConstants();
  return constants;
}

ApexTable ParseApexTable(std::string_view text) {
  FieldReader reader(text, kTableName);
  ApexTable table{};
  for (double& length : table.lengths_wavelengths) length = ReadFinite(reader);
  for (double& lower : table.lower_rad) lower = ReadFinite(reader);
  for (double& upper : table.upper_rad) upper = ReadFinite(reader);
  if (!reader.OnlyBlankRest()) Fail(kIllegalFunctionCall, "apex table: surplus values");
  for (int k = 0; k < kApexTableRows; ++k) {
    if (!(table.lengths_wavelengths[k] < table.lengths_wavelengths[k + 1])) {
      Fail(kIllegalFunctionCall, "apex table: lengths do not increase at row " + std::to_string(k + 1));
    }
    if (!(table.lower_rad[k] < table.upper_rad[k])) {
      Fail(kIllegalFunctionCall, "apex table: empty bracket in row " + std::to_string(k + 1));
    }
    table.lower_rad[k] *= Apex().deg_to_rad;
    table.upper_rad[k] *= Apex().deg_to_rad;
  }
  return table;
}

ApexTable LoadApexTable() { return ParseApexTable(kApexTableData); }

// The tangent also changes sign at its poles, so a bracket across one would yield a false root.
double ApexRootFunction(double half_apex_rad, double phase_length) {
  const double sine = std::sin(half_apex_rad);
  return sine * phase_length * sine - std::tan((1 - std::cos(half_apex_rad)) * phase_length);
}

void BisectHalfApex(double phase_length, double& lower_rad, double& upper_rad, double tolerance_rad,
                    BisectionStatus& status) {
  status = kBisectionConverged;
  double fa = ApexRootFunction(lower_rad, phase_length);
  const double fb = ApexRootFunction(upper_rad, phase_length);
  if (fa * fb > 0) {
    status = kBisectionSameSign;
    return;
  }
  // The width is only ever halved, never taken again from the bounds.
  double width = std::fabs(upper_rad - lower_rad);
  for (;;) {
    width /= 2;
    // Half the bracket is the middle's largest error: 10 to 18 degrees stops at the 13th halving,
    // 8 / 8192 < 0.001.
    if (tolerance_rad >= width) return;
    const double middle = (lower_rad + upper_rad) / 2;
    // Ends the loop when the tolerance is finer than a double can resolve at this angle.
    if (width + middle == middle) {
      status = kBisectionCannotHalve;
      return;
    }
    const double fm = ApexRootFunction(middle, phase_length);
    // The root stays bracketed; an exact zero becomes the upper bound.
    if (fm * fa > 0) {
      lower_rad = middle;
      fa = fm;
    } else {
      upper_rad = middle;
    }
  }
}

OptimumApex OptimumApexAngle(const ApexTable& table, double element_length_wavelengths) {
  const double x = element_length_wavelengths;
  const double phase_length = Apex().pi * x;
  for (int k = 0; k < kApexTableRows; ++k) {
    // A length on a border takes the earlier row: 0.75 searches 40 to 70 degrees, not 40 to 60.
    if (table.lengths_wavelengths[k] <= x && table.lengths_wavelengths[k + 1] >= x) {
      double lower_rad = table.lower_rad[k];
      double upper_rad = table.upper_rad[k];
      BisectionStatus status = kBisectionConverged;
      BisectHalfApex(phase_length, lower_rad, upper_rad, Apex().bisection_tolerance_rad, status);
      if (status != kBisectionConverged) return {kFailedApexMarker, status};
      // The sum of the two half-angle bounds is twice their middle, hence the whole apex angle.
      return {(lower_rad + upper_rad) * Apex().rad_to_deg, status};
    }
  }
  return {kFailedApexMarker, kBisectionOutsideTable};
}

}  // namespace sv
