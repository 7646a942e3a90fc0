/*
 * Computes the merit of one design, or the reason it is left out. A FrequencyModel holds what
 * depends on frequency and apex angle; the heights are added to a copy of its inputs and the leg
 * is passed separately, so one model can serve many designs of the same apex.
 * EvaluateDesignExactly tests the geometry first, then the resistance at each frequency, and
 * computes gains only for designs that pass both. No state is kept between calls.
 */
#include "search/exact_model.h"

#include <algorithm>
#include <cmath>

#include "antenna/pattern_gain.h"
#include "bandproblem/wanted_gain.h"

namespace sv {

FrequencyModel MakeFrequencyModel(const BandProblem& problem, long double frequency_mhz,
                                  long double apex_deg, const ModelConstants& constants) {
  // The feed and termination heights are not set here; DesignInputs fills them in for each design.
  FrequencyModel model;
  model.inputs.frequency_mhz = frequency_mhz;
  model.inputs.apex_deg = apex_deg;
  model.inputs.wire_diameter_cm = problem.wire_diameter_cm;
  model.inputs.ground_epsilon_r = problem.ground_epsilon_r;
  model.inputs.ground_sigma = problem.ground_sigma;
  model.inputs.pattern_azimuth_deg = problem.azimuth_deg;
  DeriveWaveValues(model.inputs, constants, model.values);
  DeriveGroundValues(model.inputs, model.values);
  return model;
}

Footprint FootprintOf(long double leg_m, const LegGeometry& geometry) {
  const long double phi0 = geometry.leg_azimuth_rad;
  // The leg is projected on the ground, then split along and across the axis; the width counts
  // both sides. A 100 m leg with cos_alpha 1 and an azimuth of 30 degrees takes about 86.6 m by
  // 100 m.
  return {leg_m * geometry.cos_alpha * cosl(phi0), 2 * leg_m * geometry.cos_alpha * sinl(phi0)};
}

std::optional<LeftOut> BuildLeftOut(const Design& design, const LegGeometry& geometry) {
  // Equality is left out too: a 10 m leg between heights of 2 m and 12 m would stand upright. The
  // negated test also catches a NaN.
  if (!(design.leg_m > fabsl(design.term_height_m - design.feed_height_m))) {
    return LeftOut::kLegNotLongerThanHeightDifference;
  }
  if (!geometry.slope_ok || !geometry.buildable) return LeftOut::kSlope;
  return std::nullopt;
}

std::optional<LeftOut> GeometryLeftOut(const Design& design, const LegGeometry& geometry,
                                       const BandProblem& problem) {
  // The order decides the reason counted: a design that breaks both the slope rule and the yard
  // rule counts under the slope.
  if (std::optional<LeftOut> left_out = BuildLeftOut(design, geometry)) return left_out;
  const Footprint footprint = FootprintOf(design.leg_m, geometry);
  // A footprint exactly as large as the yard fits. Length is compared with length and width with
  // width; the design is not tried turned by 90 degrees.
  if (!(footprint.length_m <= problem.yard_length_m && footprint.width_m <= problem.yard_width_m)) {
    return LeftOut::kYard;
  }
  return std::nullopt;
}

namespace {

RunInputs DesignInputs(const FrequencyModel& model, const Design& design) {
  RunInputs inputs = model.inputs;
  inputs.feed_height_m = design.feed_height_m;
  inputs.term_height_m = design.term_height_m;
  return inputs;
}

}  // namespace

std::vector<long double> DesignGains(const FrequencyModel& model, const Design& design,
                                     const ModelConstants& constants, int lowest_deg, int highest_deg) {
  const RunInputs inputs = DesignInputs(model, design);
  const LegGeometry geometry = ComputeLegGeometry(design.leg_m, inputs, model.values, constants);
  // These terms depend on the azimuth but not on the elevation, so one computation serves the
  // whole loop.
  const LegAzimuthTerms terms =
      ComputeLegAzimuthTerms(geometry, constants.degrees_to_radians * inputs.pattern_azimuth_deg);
  std::vector<long double> gains;
  // Both ends are included: 5 to 7 gives three gains, with index 0 at lowest_deg. Callers rely on
  // this to turn an index back into an angle.
  for (int e = lowest_deg; e <= highest_deg; ++e) {
    // Theta is measured from the zenith, so elevation 0 becomes 90 degrees and elevation 90
    // becomes 0.
    const long double theta_rad = constants.degrees_to_radians * (90 - e);
    gains.push_back(PatternGain(ComputeDirectionTerms(theta_rad, inputs, model.values), design.leg_m, geometry,
                                terms, model.values));
  }
  return gains;
}

long double WantedAngleGain(const FrequencyModel& model, const Design& design, const ModelConstants& constants,
                            int lowest_takeoff_deg, int highest_takeoff_deg) {
  return WantedAngleMeanDbi(DesignGains(model, design, constants, lowest_takeoff_deg, highest_takeoff_deg));
}

namespace {

// The models of the design's apex at every frequency (`first` made for the
// first already), or nothing when the input resistance is not above 0 at
// one of them.
std::optional<std::vector<FrequencyModel>> ModelsOfApex(const BandProblem& problem, const Design& design,
                                                        const std::vector<long double>& frequencies_mhz,
                                                        const FrequencyModel& first,
                                                        const ModelConstants& constants) {
  std::vector<FrequencyModel> models;
  for (size_t i = 0; i < frequencies_mhz.size(); ++i) {
    // `first` must have been made for frequencies_mhz[0] and this design's apex angle, as nothing
    // here checks it.
    models.push_back(i == 0 ? first : MakeFrequencyModel(problem, frequencies_mhz[i], design.apex_deg, constants));
    if (!ResistanceAllowed(models.back().values.input_resistance_ohm)) return std::nullopt;
  }
  return models;
}

long double LowestOf(const std::vector<long double>& values_db) {
  // Needs at least one value, as front() of an empty vector is undefined.
  long double lowest = values_db.front();
  for (long double value : values_db) lowest = std::min(lowest, value);
  return lowest;
}

}  // namespace

ExactMerit EvaluateDesignExactly(const BandProblem& problem, const Design& design,
                                 const std::vector<long double>& frequencies_mhz,
                                 const ModelConstants& constants) {
  ExactMerit merit;
  // The geometry does not depend on the frequency.
  const FrequencyModel first = MakeFrequencyModel(problem, frequencies_mhz.front(), design.apex_deg, constants);
  const LegGeometry geometry =
      ComputeLegGeometry(design.leg_m, DesignInputs(first, design), first.values, constants);
  merit.left_out = GeometryLeftOut(design, geometry, problem);
  // A design left out here has no footprint, gains or merit assigned, so callers test left_out
  // before they read those.
  if (merit.left_out) return merit;
  merit.footprint = FootprintOf(design.leg_m, geometry);
  const std::optional<std::vector<FrequencyModel>> models =
      ModelsOfApex(problem, design, frequencies_mhz, first, constants);
  if (!models) {
    // Tested after the geometry, as FastMeritsOfLeg does, so both searches count a design that
    // breaks several rules under the same reason.
    merit.left_out = LeftOut::kResistance;
    return merit;
  }
  for (const FrequencyModel& model : *models) {
    merit.wanted_gain_dbi.push_back(
        WantedAngleGain(model, design, constants, problem.lowest_takeoff_deg, problem.highest_takeoff_deg));
  }
  // The weakest frequency sets the merit: gains of 9.1, 7.4 and 8.0 dBi give 7.4.
  merit.merit_dbi = LowestOf(merit.wanted_gain_dbi);
  return merit;
}

}  // namespace sv
