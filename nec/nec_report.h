#pragma once
// Reading the text report nec2c writes: the feed-point impedance of the
// first source (section "ANTENNA INPUT PARAMETERS"), the power budget after
// it (section "POWER BUDGET": input and radiated power, the losses, the
// efficiency), and the rows of the first radiation pattern after that
// (section "RADIATION PATTERNS": for each direction theta, phi, the
// vertical, horizontal and total power gains in dBi, and the magnitudes of
// the two field components).
#include <cmath>
#include <string_view>
#include <vector>

namespace sv {

struct NecPatternPoint {
  double theta_deg = 0;  // zenith angle; negative looks towards phi + 180
  double phi_deg = 0;
  double vertical_gain_dbi = 0;
  double horizontal_gain_dbi = 0;
  double total_gain_dbi = 0;  // -999.99 where the field is zero
  // |E(theta)| and |E(phi)| in V/m, printed to four significant digits: a
  // finer measure of the direction's strength than the gains' two decimals.
  double e_theta_v_per_m = 0;
  double e_phi_v_per_m = 0;
  // |E|, whose square is proportional to the total power gain of the
  // direction (hypot: no overflow for any finite magnitudes).
  double FieldMagnitude() const { return std::hypot(e_theta_v_per_m, e_phi_v_per_m); }
};

// nec2c's power budget: the radiated power is the input power less the
// losses in the wires and loads (structure) and in networks.
struct NecPowerBudget {
  double input_power_w = 0;
  double radiated_power_w = 0;
  double structure_loss_w = 0;
  double network_loss_w = 0;
  double efficiency_percent = 0;
};

struct NecReport {
  double feed_resistance_ohm = 0;
  double feed_reactance_ohm = 0;
  NecPowerBudget power;
  std::vector<NecPatternPoint> pattern;
};

// A report without one of the three sections, or whose first source line,
// power budget or pattern holds no values, is the fatal "input past end"; a
// pattern row without its field columns is the fatal "illegal function
// call", and so is a number that is not finite. `report_name` names the
// report in the message.
NecReport ReadNecReport(std::string_view text, std::string_view report_name);

}  // namespace sv
