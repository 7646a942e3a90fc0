/*
 * Derives figures from the segment currents of a NEC-2 report: the current from feed to ground,
 * the standing-wave ratio of the legs and the power in each load. The functions share no state;
 * each selects its segments by wire tag. A report that cannot give a meaningful figure ends in
 * Fail, not in a special return value. Load powers are per kilowatt of input, so they must be
 * scaled to the transmitter's power before a resistor rating is chosen.
 */
#include "bandcheck/wire_figures.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "console/fatal_error.h"
#include "nec/nec_deck.h"

namespace sv {
namespace {

[[noreturn]] void FailFigure(std::string_view report_name, const std::string& what) {
  Fail(kIllegalFunctionCall, std::string(report_name) + ": " + what);
}

std::vector<NecSegmentCurrent> Leg(const NecCurrents& currents, int tag) {
  std::vector<NecSegmentCurrent> leg = currents.OfWire(tag);
  if (leg.empty()) Fail(kIllegalFunctionCall, "NEC-2's currents hold no segment of leg " + std::to_string(tag));
  return leg;
}

}  // namespace

std::vector<CurrentPoint> LegCurrentProfile(const NecCurrents& currents) {
  std::vector<CurrentPoint> profile;
  double along_m = 0;
  for (const NecSegmentCurrent& segment : Leg(currents, kLegTags[0])) {
    // along_m is where the segment starts. Two leg segments of 2 m and a down-lead segment of 1 m
    // give centres at 1, 3 and 4.5 m.
    profile.push_back(CurrentPoint{along_m + segment.length_m / 2, segment.magnitude_a, false});
    along_m += segment.length_m;
  }
  // The down-lead's segments run from the ground up: from its top down.
  const std::vector<NecSegmentCurrent> down_lead = currents.OfWire(kDownLeadTags[0]);
  for (auto segment = down_lead.rbegin(); segment != down_lead.rend(); ++segment) {
    profile.push_back(CurrentPoint{along_m + segment->length_m / 2, segment->magnitude_a, true});
    along_m += segment->length_m;
  }
  // Segments of a length a report can print follow one another; lengths of
  // nothing, or so unlike that a half is lost in the sum, place no current.
  for (size_t k = 1; k < profile.size(); ++k) {
    // The negated comparison refuses a NaN too; the second test catches a sum that has grown to
    // infinity, which would still count as farther.
    if (!(profile[k].distance_m > profile[k - 1].distance_m) || !std::isfinite(profile[k].distance_m)) {
      Fail(kIllegalFunctionCall, "NEC-2's segments along leg " + std::to_string(kLegTags[0]) +
                                     " and its down-lead do not follow one another");
    }
  }
  return profile;
}

double LegCurrentRatio(const NecCurrents& currents) {
  double ratio = 0;
  for (int tag : kLegTags) {
    const std::vector<NecSegmentCurrent> leg = Leg(currents, tag);
    // Both iterators are dereferenced below, which is valid because Leg never returns an empty
    // list.
    const auto [smallest, largest] = std::minmax_element(
        leg.begin(), leg.end(), [](const NecSegmentCurrent& a, const NecSegmentCurrent& b) { return a.magnitude_a < b.magnitude_a; });
    if (!(smallest->magnitude_a > 0)) {
      Fail(kIllegalFunctionCall, "NEC-2's currents hold a segment of leg " + std::to_string(tag) + " without current");
    }
    const double leg_ratio = largest->magnitude_a / smallest->magnitude_a;
    // Currents a report prints (four digits, exponents of two) cannot be so
    // far apart; a ratio past a double's range is no standing wave to show.
    if (!std::isfinite(leg_ratio)) {
      Fail(kIllegalFunctionCall, "NEC-2's currents along leg " + std::to_string(tag) + " differ beyond any ratio");
    }
    ratio = std::max(ratio, leg_ratio);
  }
  return ratio;
}

// The empty case is tested first because max_element would return end(), which must not be
// dereferenced.
double TerminationPower::HotterWPerKw() const {
  return w_per_kw.empty() ? 0 : *std::max_element(w_per_kw.begin(), w_per_kw.end());
}

TerminationPower TerminationPowerOf(const NecCurrents& currents, const NecPowerBudget& budget,
                                    std::string_view report_name) {
  if (currents.loads.empty()) FailFigure(report_name, "no loads");
  if (!(budget.input_power_w > 0)) FailFigure(report_name, "no input power");
  TerminationPower power;
  double loads_w = 0;
  for (const NecLoad& load : currents.loads) {
    double load_w = 0;
    for (const NecSegmentCurrent& segment : currents.OfWire(load.tag)) {
      // Both ends of the load's range are included, so a load on one segment has equal first and
      // last numbers.
      if (segment.tag_segment >= load.first_segment && segment.tag_segment <= load.last_segment) {
        // Halved because the currents are peak values: 0.1 A in 600 ohms is 3 W, which at 10 W of
        // input makes 300 W per kilowatt.
        load_w += segment.magnitude_a * segment.magnitude_a * load.resistance_ohm / 2;
      }
    }
    const double w_per_kw = load_w / budget.input_power_w * 1000;
    if (!std::isfinite(w_per_kw)) FailFigure(report_name, "a load's current beyond any power");
    power.w_per_kw.push_back(w_per_kw);
    loads_w += load_w;
  }
  // Written so that a sum that is no number fails too.
  if (!(std::abs(loads_w - budget.structure_loss_w) <= kLoadBudgetTolerance * budget.input_power_w)) {
    FailFigure(report_name, "the loads' I2R (" + std::to_string(loads_w) + " W) is not the structure loss (" +
                                std::to_string(budget.structure_loss_w) + " W)");
  }
  power.loss_percent = loads_w / budget.input_power_w * 100;
  power.efficiency_percent = budget.efficiency_percent;
  return power;
}

double TerminationWatts(double w_per_kw, double transmitter_w) { return w_per_kw * transmitter_w / 1000; }

double ResistorRatingW(double dissipated_w) {
  const double wanted_w = 2 * dissipated_w;
  // Returns the first rating that is enough, so the table must stay ascending: 130 W dissipated
  // wants 260 W and gets 300 W.
  for (double rating : kResistorRatingsW) {
    if (rating >= wanted_w) return rating;
  }
  // Reached above 2500 W dissipated, where the result is less than twice the power.
  return kResistorRatingsW[std::size(kResistorRatingsW) - 1];
}

}  // namespace sv
