#pragma once
// The model against NEC-2 for each leg length: the main lobe of each
// elevation cut, the feed-point values, and the comparison chart written as
// the suite's XY data file with six curves.
#include <array>
#include <span>
#include <string>
#include <vector>

#include "nec/nec_report.h"
#include "programs/veecheck/pattern_design.h"

namespace sv {

inline constexpr std::string_view kComparisonChartName = "GRAFIX7.DAT";

// nec2c's gain where the field is zero.
inline constexpr double kNecNullGainDbi = -999.99;

// The largest gain of one elevation cut (Eta 0..180), the first Eta winning
// ties.
struct MainLobe {
  int eta_deg = 0;
  double gain_dbi = 0;
  // Eta counts from the front horizon over the zenith to the back horizon.
  bool AtBack() const { return eta_deg > 90; }
  int TakeoffDeg() const { return AtBack() ? 180 - eta_deg : eta_deg; }
};

MainLobe FindMainLobe(std::span<const double> gain_by_eta);

struct LengthCheck {
  double element_length_m = 0;
  MainLobe model, nec;
  double model_resistance_ohm = 0;
  double nec_resistance_ohm = 0, nec_reactance_ohm = 0;
  std::vector<double> nec_gain_dbi;  // by Eta 0..180

  // NEC-2's take-off angle minus the model's when both lobes are on the
  // same side; otherwise the angle between the two directions in the cut
  // (Eta difference), which is never small.
  int TakeoffDifferenceDeg() const;
  // A passive antenna takes power at its feed: a feed resistance that is
  // not positive (or a pattern of nothing but nulls) is a failed solve,
  // whose gains mean nothing.
  bool NecSolutionPhysical() const { return nec_resistance_ohm > 0 && nec.gain_dbi > kNecNullGainDbi; }
  double GainDifferenceDb() const { return nec.gain_dbi - model.gain_dbi; }
};

// NEC-2's gains by Eta from the report of a deck of ours: its rows must be
// the cut the deck asked for (181 rows, zenith angles -90 to 90 in 1-degree
// steps, at `azimuth_deg`), else the fatal "illegal function call" naming
// `report_name`.
std::vector<double> NecGainByEta(const NecReport& report, double azimuth_deg, std::string_view report_name);

// The model's input resistance of the design as read (from its rounded
// frequency, diameter and apex angle).
double ModelInputResistance(const PatternDesign& design);

// One length's comparison from the design and NEC-2's report of that length.
LengthCheck CompareLength(const PatternDesign& design, int length_index, const NecReport& report,
                          std::string_view report_name);

// "GRAFIX7.DAT": the model's three curves then NEC-2's three against Eta,
// all floored 25 dB below the largest of the six, as the pattern files are.
// The curve of a length whose solve is not physical lies on the floor.
std::string ComparisonChartText(const PatternDesign& design, const std::array<LengthCheck, 3>& checks);

}  // namespace sv
