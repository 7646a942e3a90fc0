#pragma once
// What a design search is asked: the bands, the wanted take-off angles and
// the azimuth of interest, the ground and the wire, the ranges of the two
// heights, the longest leg and the yard, the grid's steps and the feed line.
// Plain records: the dialogue fills them, the search and the reports read
// them, and NEC-2's check of the leaders takes them as they are.
#include <vector>

namespace sv {

inline constexpr int kMaxBands = 6;
// The feed line of the standing-wave ratio when none is typed.
inline constexpr long double kDefaultFeedLineOhm = 600;

struct Band {
  long double low_mhz = 0;
  long double high_mhz = 0;
  bool operator==(const Band&) const = default;
};

// The grid of designs: apex = apex_low + i apex_step up to apex_high, legs
// j leg_step (j >= 1) up to longest_leg, each height its low + m
// height_step up to its high. The values here are the dialogue's defaults.
struct DesignGrid {
  long double apex_low_deg = 10, apex_high_deg = 120, apex_step_deg = 1;
  long double leg_step_m = 1;
  long double height_step_m = 1;
  long double feed_low_m = 0, feed_high_m = 0;
  long double term_low_m = 0, term_high_m = 0;
  long double longest_leg_m = 0;
};

struct BandProblem {
  std::vector<Band> bands;  // 1 to kMaxBands
  // The wanted take-off angles, whole degrees, 1 <= lowest <= highest <= 89.
  int lowest_takeoff_deg = 1, highest_takeoff_deg = 1;
  long double azimuth_deg = 0;
  long double ground_epsilon_r = 1, ground_sigma = 0;  // sigma in S/m
  long double wire_diameter_cm = 0;
  long double yard_length_m = 0, yard_width_m = 0;
  DesignGrid grid;
  long double feed_line_ohm = kDefaultFeedLineOhm;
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
