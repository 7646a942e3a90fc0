/*
 * Fills three gain tables, one per leg length, and reduces them to one maximum. Both sweeps
 * prepare direction, geometry and azimuth terms for PatternGain, then call ScanMaximum and finally
 * ApplyFloor; the scan has to come first because the floor is measured from the unmodified
 * maximum. The elevation sweep shares its direction terms between halves and lengths, while the
 * azimuth sweep keeps one zenith angle and changes only the azimuth.
 */
#include "antenna/pattern_sweeps.h"

#include "antenna/leg_geometry.h"
#include "antenna/pattern_gain.h"

namespace sv {
namespace {

constexpr int kTableSize = 181;
constexpr int kFrontSteps = 91;
constexpr long double kFloorDepthDb = 25;

std::array<long double, 182>& Table(GainTables& tables, int length_index) {
  if (length_index == 0) return tables.g1;
  if (length_index == 1) return tables.g2;
  return tables.g3;
}

struct Maximum {
  long double sweep_gain_max = 0;
  int g3_max_index = 1;
};

// Scans index 1..181 with >= so that ties go to the later index and, within
// one index, to G1 then G2 then G3.
Maximum ScanMaximum(const GainTables& tables) {
  Maximum maximum;
  // Seeding from a table entry rather than 0 matters when all gains are negative, since 0 would
  // then remain as the maximum.
  maximum.sweep_gain_max = tables.g1[1];
  long double g3_max = tables.g3[1];
  for (int index = 1; index <= kTableSize; ++index) {
    if (tables.g1[index] >= maximum.sweep_gain_max) maximum.sweep_gain_max = tables.g1[index];
    if (tables.g2[index] >= maximum.sweep_gain_max) maximum.sweep_gain_max = tables.g2[index];
    if (tables.g3[index] >= maximum.sweep_gain_max) maximum.sweep_gain_max = tables.g3[index];
    // G3 is tracked separately because the position of its own peak is reported, even when G1 or
    // G2 holds the overall maximum.
    if (tables.g3[index] >= g3_max) {
      g3_max = tables.g3[index];
      maximum.g3_max_index = index;
    }
  }
  return maximum;
}

// One shared floor for the three patterns, 25 dB below the largest gain.
void ApplyFloor(long double sweep_gain_max, GainTables& tables) {
  for (int index = 1; index <= kTableSize; ++index) {
    for (auto* table : {&tables.g1, &tables.g2, &tables.g3}) {
      // With a maximum of 8 dBi, a gain of -20 becomes -17. A NaN gain fails this comparison and
      // stays in the table, where CheckFiniteResults can find it.
      if ((*table)[index] < sweep_gain_max - kFloorDepthDb) {
        (*table)[index] = sweep_gain_max - kFloorDepthDb;
      }
    }
  }
}

}  // namespace

// Index 1 gives 90, 91 gives 0, 92 gives 89 and 181 gives 0.
int ElevationTakeoffDeg(int index) {
  return index <= kFrontSteps ? kFrontSteps - index : kTableSize - index;
}

SweepResult ElevationSweep(const RunInputs& inputs, const RunValues& values,
                           const ModelConstants& constants, GainTables& tables) {
  // Both halves use the zenith angles 0..90 degrees (the back half from 1).
  std::array<DirectionTerms, kFrontSteps> directions;
  for (int theta_deg = 0; theta_deg < kFrontSteps; ++theta_deg) {
    directions[theta_deg] =
        ComputeDirectionTerms(constants.degrees_to_radians * theta_deg, inputs, values);
  }
  long double azimuth_rad = constants.degrees_to_radians * inputs.pattern_azimuth_deg;
  for (int half = 1; half <= 2; ++half) {
    // The back half looks in the opposite azimuth.
    if (half == 2) azimuth_rad = azimuth_rad + constants.pi;
    for (int i = 0; i < 3; ++i) {
      const long double leg_length_m = inputs.element_length[i];
      const LegGeometry geometry = ComputeLegGeometry(leg_length_m, inputs, values, constants);
      const LegAzimuthTerms terms = ComputeLegAzimuthTerms(geometry, azimuth_rad);
      std::array<long double, 182>& table = Table(tables, i);
      // The front half takes 91 steps for zenith angles 0..90, the back half 90 steps for 1..90,
      // so the zenith is stored once. Back step 1 gives zenith angle 2 + 1 - 2 = 1 at index 91 + 1
      // = 92.
      for (int step = 1; step <= 92 - half; ++step) {
        const int theta_deg = half + step - 2;
        table[kFrontSteps * (half - 1) + step] =
            PatternGain(directions[theta_deg], leg_length_m, geometry, terms, values);
      }
    }
  }
  const Maximum maximum = ScanMaximum(tables);
  ApplyFloor(maximum.sweep_gain_max, tables);
  return {maximum.sweep_gain_max, ElevationTakeoffDeg(maximum.g3_max_index)};
}

SweepResult AzimuthSweep(const RunInputs& inputs, const RunValues& values,
                         const ModelConstants& constants, GainTables& tables) {
  // A take-off angle of 30 degrees becomes a zenith angle of 60.
  const DirectionTerms direction =
      ComputeDirectionTerms(constants.degrees_to_radians * (90 - inputs.takeoff_deg), inputs, values);
  for (int step = 1; step <= kTableSize; ++step) {
    const long double azimuth_rad = constants.degrees_to_radians * (step - 1);
    for (int i = 0; i < 3; ++i) {
      const long double leg_length_m = inputs.element_length[i];
      // The geometry does not depend on the azimuth; only the terms derived from it change between
      // steps.
      const LegGeometry geometry = ComputeLegGeometry(leg_length_m, inputs, values, constants);
      const LegAzimuthTerms terms = ComputeLegAzimuthTerms(geometry, azimuth_rad);
      Table(tables, i)[step] = PatternGain(direction, leg_length_m, geometry, terms, values);
    }
  }
  const Maximum maximum = ScanMaximum(tables);
  ApplyFloor(maximum.sweep_gain_max, tables);
  return {maximum.sweep_gain_max, 0};
}

}  // namespace sv
