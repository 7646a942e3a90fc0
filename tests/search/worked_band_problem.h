#pragma once
// The two-band search the bandopt tests and benchmarks share: 7.0-7.3 and
// 14.0-14.35 MHz, take-off 5-20 degrees, ground 13 / 0.005 S/m, wire
// 0.2 cm, a 150 x 100 m yard, apex 10-120 degrees, legs up to 200 m and
// heights 4-20 m (steps of 1), a 600 ohm line: long enough for a search
// to be watched.
#include "bandproblem/band_problem.h"

namespace sv::testing_support {

inline BandProblem WorkedBandProblem() {
  BandProblem p;
  p.bands = {{7.0L, 7.3L}, {14.0L, 14.35L}};
  p.lowest_takeoff_deg = 5;
  p.highest_takeoff_deg = 20;
  p.ground_epsilon_r = 13;
  p.ground_sigma = 0.005L;
  p.wire_diameter_cm = 0.2L;
  p.yard_length_m = 150;
  p.yard_width_m = 100;
  p.grid = {10, 120, 1, 1, 1, 4, 20, 4, 20, 200};
  p.feed_line_ohm = 600;
  return p;
}

}  // namespace sv::testing_support
