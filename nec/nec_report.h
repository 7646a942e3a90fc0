#pragma once
// Reading the text report nec2c writes: the feed-point impedance of the
// first source (section "ANTENNA INPUT PARAMETERS") and the rows of the
// first radiation pattern after it (section "RADIATION PATTERNS": theta,
// phi and the total power gain in dBi of each direction).
#include <string_view>
#include <vector>

namespace sv {

struct NecPatternPoint {
  double theta_deg = 0;  // zenith angle; negative looks towards phi + 180
  double phi_deg = 0;
  double total_gain_dbi = 0;  // -999.99 where the field is zero
};

struct NecReport {
  double feed_resistance_ohm = 0;
  double feed_reactance_ohm = 0;
  std::vector<NecPatternPoint> pattern;
};

// A report without one of the two sections, or whose first source line or
// pattern holds no rows, is the fatal "input past end"; a number that is not
// finite is the fatal "illegal function call". `report_name` names the report
// in the message.
NecReport ReadNecReport(std::string_view text, std::string_view report_name);

}  // namespace sv
