#pragma once
// What the fast path (search/fast_merit.h) is given, made from the exact
// model in extended precision and rounded to double: the tables of one
// search (direction, wave number and the ground's V and H per feed height)
// and the geometry of each leg. Made here rather than beside the kernel,
// whose file is built with -ffast-math: these values must be the exact
// model's, rounded once. The kernel's file includes this header, so it
// names the model's records without including their headers, and no inline
// code of theirs is compiled with the kernel's options.
#include <cstddef>
#include <vector>

namespace sv {

struct BandProblem;
struct LegGeometry;
struct ModelConstants;

// What the fast path needs of the problem, per evaluation frequency f and
// wanted angle E (index f * angle_count + E) and per feed height.
struct FastTables {
  size_t frequency_count = 0;
  size_t angle_count = 0;
  std::vector<double> cos_theta, sin_theta, wave_number;  // per (f, E)
  // V and H per feed height m and (f, E): index m * (f, E count) + (f, E).
  std::vector<double> v_re, v_im, h_re, h_im;
  size_t point_count() const { return frequency_count * angle_count; }
};

// One leg geometry in double precision, from the exact model's.
struct FastGeometry {
  double sin_alpha = 0, cos_alpha = 0;
  double cos_minus = 0, cos_plus = 0, sin_minus = 0, sin_plus = 0;
  double leg_m = 0;
};

// The tables of `problem` at the evaluation frequencies and feed heights of
// its grid: V = Rv EP and H = Rh EP, EP the image phase of the feed height.
FastTables MakeFastTables(const BandProblem& problem, const std::vector<long double>& frequencies_mhz,
                          const std::vector<long double>& feed_heights_m, const ModelConstants& constants);

// The fast path's geometry: the slope's sine and cosine as the exact model
// has them, the azimuth terms in double precision.
FastGeometry FastGeometryOf(const LegGeometry& geometry, long double leg_m, long double azimuth_rad);

}  // namespace sv
