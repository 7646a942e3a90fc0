#pragma once
// The elevation cut of a NEC-2 report of our decks (zenith angles -90 to 90
// at one azimuth, 181 rows) as gains by Eta, its main lobe, and the
// judgement of a solve: whether what nec2c answered is physical at all.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "nec/nec_report.h"

namespace sv {

// nec2c's gain where the field is zero.
inline constexpr double kNecNullGainDbi = -999.99;

// The largest gain of one elevation cut (Eta 0..180).
struct MainLobe {
  int eta_deg = 0;
  double gain_dbi = 0;
  // Eta counts from the front horizon over the zenith to the back horizon.
  bool AtBack() const { return eta_deg > 90; }
  int TakeoffDeg() const { return AtBack() ? 180 - eta_deg : eta_deg; }
};

// The direction of the largest gain. Gains that tie (nec2c prints two
// decimals) are told apart by `field_by_eta` where given (the field
// magnitudes, printed to four digits); what still ties goes to the first
// Eta.
MainLobe FindMainLobe(std::span<const double> gain_by_eta, std::span<const double> field_by_eta = {});

// The angle between two lobes' directions as a take-off difference: `to`'s
// take-off angle minus `from`'s when both lobes are on the same side;
// otherwise their Eta difference, which is never small.
int TakeoffDifferenceDeg(const MainLobe& from, const MainLobe& to);

// One NEC-2 solve of one deck at one frequency.
struct NecSolve {
  std::string report_name;
  MainLobe lobe;
  double resistance_ohm = 0, reactance_ohm = 0;
  NecPowerBudget power;
  std::vector<double> gain_dbi;     // by Eta 0..180
  std::vector<double> field_v_per_m;  // |E| by Eta 0..180

  // Why the solve means nothing, or "" when it is physical. A passive
  // antenna takes power at its feed (feed R > 0), radiates some of it
  // (radiated power > 0), and no more than it takes (efficiency in (0, 100]
  // %); a cut of nothing but nulls has no main lobe. The reason is short
  // enough for a table row: "feed R -491.4 ohms", "efficiency -78.1 %".
  std::string FailureReason() const;
  bool Physical() const { return FailureReason().empty(); }
};

// NEC-2's solve from a report of a deck of ours: its rows must be the cut
// the deck asked for (181 rows, zenith angles -90 to 90 in 1-degree steps,
// at `azimuth_deg`), else the fatal "illegal function call" naming
// `report_name`.
NecSolve NecSolveOf(const NecReport& report, double azimuth_deg, std::string_view report_name);

}  // namespace sv
