#pragma once
// What NEC-2's currents say about a sloping V's wires (nec/nec_currents.h):
// the current along a leg and its down-lead from the feed to the ground,
// the leg's current ratio (the largest current along it over the smallest:
// the standing-wave ratio on the leg, 1 for a pure travelling wave), and
// the power each termination dissipates.
#include <span>
#include <string_view>
#include <vector>

#include "nec/nec_currents.h"
#include "nec/nec_report.h"

namespace sv {

// One segment's current at its centre's distance along the wire from the
// feed (the apex end of the leg); the down-lead's segments continue the
// distance from the leg's end down to the ground.
struct CurrentPoint {
  double distance_m = 0;
  double magnitude_a = 0;
  bool on_down_lead = false;
};

// The leg of the deck's first side (kLegTags[0]) and its down-lead
// (kDownLeadTags[0], when the deck has one); the other side is its mirror
// image. Fatal ("illegal function call") when the report holds no segment of
// that leg.
std::vector<CurrentPoint> LegCurrentProfile(const NecCurrents& currents);

// The larger of the two legs' ratios of their largest to their smallest
// segment current. Fatal ("illegal function call") for a leg without
// segments or with a segment of no current.
double LegCurrentRatio(const NecCurrents& currents);

// The power in the terminations per kilowatt into the feed, from each
// load's current (|I|^2 R / 2 summed over its segments), checked against
// the power budget: the wires are perfect conductors, so the loads take the
// whole structure loss.
struct TerminationPower {
  std::vector<double> w_per_kw;   // each load, in the order of the report
  double loss_percent = 0;        // all loads together, of the input power
  double efficiency_percent = 0;  // the power budget's: radiated of input
  double HotterWPerKw() const;
};

// The loads' I^2R and the budget's structure loss may differ by this share
// of the input power (the currents' five printed digits, squared).
inline constexpr double kLoadBudgetTolerance = 0.01;

// Fatal ("illegal function call", naming `report_name`) for a report
// without loads, an input power that is not positive, or loads whose power
// differs from the structure loss by more than the tolerance.
TerminationPower TerminationPowerOf(const NecCurrents& currents, const NecPowerBudget& budget,
                                    std::string_view report_name);

// The watts a termination of `w_per_kw` takes at `transmitter_w`, and the
// rating to buy for it: twice that, rounded up to the next of the standard
// power ratings below (the largest one when none is enough).
double TerminationWatts(double w_per_kw, double transmitter_w);
inline constexpr double kResistorRatingsW[] = {0.25, 0.5, 1,   2,   3,   5,   10,   15,   20,   25,   50,  75,
                                              100,  150, 200, 250, 300, 500, 750, 1000, 1500, 2000, 2500, 5000};
double ResistorRatingW(double dissipated_w);

}  // namespace sv
