#pragma once
// What a design search is asked: the bands, the wanted take-off angles and
// the azimuth of interest, the ground and the wire, the ranges of the two
// heights, the longest leg and the yard, the grid's steps and the feed line.
// Plain records: the dialogue fills them, the search and the reports read
// them, and a later check of the leaders (NEC-2) can take them as they are.
#include <vector>

namespace sv {

inline constexpr int kMaxBands = 6;

struct Band {
  long double low_mhz = 0;
  long double high_mhz = 0;
  bool operator==(const Band&) const = default;
};

// The grid of designs: apex = apex_low + i apex_step up to apex_high, legs
// j leg_step (j >= 1) up to longest_leg, each height its low + m
// height_step up to its high.
struct DesignGrid {
  long double apex_low_deg = 10, apex_high_deg = 120, apex_step_deg = 1;
  long double leg_step_m = 1;
  long double height_step_m = 1;
  long double feed_low_m = 0, feed_high_m = 0;
  long double term_low_m = 0, term_high_m = 0;
  long double longest_leg_m = 0;
};

struct BandProblem {
  std::vector<Band> bands;
  int lowest_takeoff_deg = 1, highest_takeoff_deg = 1;  // whole degrees
  long double azimuth_deg = 0;
  long double ground_epsilon_r = 1, ground_sigma = 0;
  long double wire_diameter_cm = 0;
  long double yard_length_m = 0, yard_width_m = 0;
  DesignGrid grid;
  long double feed_line_ohm = 600;
};

// One design of the grid.
struct Design {
  long double apex_deg = 0;
  long double leg_m = 0;
  long double feed_height_m = 0;
  long double term_height_m = 0;
  bool operator==(const Design&) const = default;
};

}  // namespace sv
