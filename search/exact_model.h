#pragma once
// The merit of one design by the suite's own model in extended precision:
// the wanted-angle gain W(f) = 10 log10 of the mean, over the whole degrees
// E from the lowest to the highest wanted take-off angle, of 10^(G/10),
// G being the model's gain (PatternGain, with its 1e-7 floor) at zenith
// angle 90 - E in the azimuth of interest; the merit is the lowest W over
// the evaluation frequencies. Also the rules that leave a design out.
#include <optional>
#include <vector>

#include "antenna/leg_geometry.h"
#include "antenna/run_inputs.h"
#include "bandproblem/band_problem.h"

namespace sv {

// Why a design of the grid is not evaluated. The order is the order of the
// checks: a design is counted under the first rule it breaks.
enum class LeftOut {
  kLegNotLongerThanHeightDifference,  // L <= |feed - termination height|
  kSlope,                             // the legs cannot meet at the apex angle
  kYard,                              // the ground projection leaves the yard
  kResistance,                        // input resistance <= 0 ohms at a frequency
};
inline constexpr int kLeftOutReasons = 4;

// The model's values of one frequency that all designs of one apex angle
// share: the run inputs without heights and leg, and what is derived from
// them once per run.
struct FrequencyModel {
  RunInputs inputs;
  RunValues values;
};

// The run of `frequency_mhz` and `apex_deg` of the problem (heights 0).
FrequencyModel MakeFrequencyModel(const BandProblem& problem, long double frequency_mhz,
                                  long double apex_deg, const ModelConstants& constants);

// The ground projection of the V: L cos(alpha) cos(phi0) along the axis and
// 2 L cos(alpha) sin(phi0) across.
struct Footprint {
  long double length_m = 0;
  long double width_m = 0;
};
Footprint FootprintOf(long double leg_m, const LegGeometry& geometry);

// The rules that a leg can be built at all (the first two of LeftOut) for
// a design whose geometry is `geometry`: the first one it breaks, or
// nothing. veemodel shows its slope warning for a leg that breaks one.
std::optional<LeftOut> BuildLeftOut(const Design& design, const LegGeometry& geometry);

// The rules of the grid for a design whose geometry is `geometry` (heights
// and apex as in the design): those of BuildLeftOut, then the yard; the
// first one it breaks, or nothing. The resistance rule is not checked here
// (it depends on the apex alone).
std::optional<LeftOut> GeometryLeftOut(const Design& design, const LegGeometry& geometry,
                                       const BandProblem& problem);

// The resistance rule at one frequency: the model's input resistance must
// be above 0 ohms (false for one that is not a number).
inline bool ResistanceAllowed(long double input_resistance_ohm) { return input_resistance_ohm > 0; }

// W(f) of a design by the exact model (`model` made for its apex).
long double WantedAngleGain(const FrequencyModel& model, const Design& design, const ModelConstants& constants,
                            int lowest_takeoff_deg, int highest_takeoff_deg);

// The gains (dBi) at the whole take-off angles `lowest_deg`..`highest_deg`
// in the azimuth of interest.
std::vector<long double> DesignGains(const FrequencyModel& model, const Design& design,
                                     const ModelConstants& constants, int lowest_deg, int highest_deg);

struct ExactMerit {
  std::optional<LeftOut> left_out;
  Footprint footprint;
  std::vector<long double> wanted_gain_dbi;  // per evaluation frequency
  long double merit_dbi = 0;                 // the lowest of them
};

// The whole evaluation of one design, as the plain loop over the grid does
// it: the rules, then W at each frequency and their minimum.
ExactMerit EvaluateDesignExactly(const BandProblem& problem, const Design& design,
                                 const std::vector<long double>& frequencies_mhz,
                                 const ModelConstants& constants);

}  // namespace sv
