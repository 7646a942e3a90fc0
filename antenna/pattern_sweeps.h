#pragma once
// The two pattern sweeps of a run over the three leg lengths: the elevation
// pattern (front half then back half of one vertical plane) and the azimuth
// pattern (azimuths 0..180 at one take-off angle). Each finds the largest
// gain of all three tables and floors every gain 25 dB below it.
#include <array>

#include "antenna/run_inputs.h"

namespace sv {

// Gains in dBi of L(1), L(2), L(3), indexed 1..181 (index 0 unused).
// Elevation: index 1..91 is zenith angle index - 1 in front, 92..181 is
// zenith angle index - 91 at the back. Azimuth: index is azimuth + 1.
struct GainTables {
  std::array<long double, 182> g1{}, g2{}, g3{};
};

struct SweepResult {
  long double sweep_gain_max = 0;  // before the floor; the floor is this - 25
  // Elevation only: take-off angle (degrees) of the largest G3, the last
  // index winning ties. The azimuth sweep leaves it 0.
  int takeoff_of_max_deg = 0;
};

// Both sweeps expect AllLegsBuildable to hold for the run.
SweepResult ElevationSweep(const RunInputs& inputs, const RunValues& values,
                           const ModelConstants& constants, GainTables& tables);
SweepResult AzimuthSweep(const RunInputs& inputs, const RunValues& values,
                         const ModelConstants& constants, GainTables& tables);

// Take-off angle of elevation table index 1..181: 91 - index in the front
// half, 181 - index in the back half (both count up from the horizon).
int ElevationTakeoffDeg(int index);

}  // namespace sv
