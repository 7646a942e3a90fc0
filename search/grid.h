#pragma once
// The values of the grid's axes and the frequencies a band is evaluated at.
#include <cstdint>
#include <vector>

#include "bandproblem/band_problem.h"

namespace sv {

// A grid value within this of its upper bound counts as inside (and takes
// the bound's value), so that a step that does not divide the range in
// binary still reaches the bound the user typed.
inline constexpr long double kGridBoundSlack = 1e-9L;

// The largest grid a search takes.
inline constexpr double kMaxGridDesigns = 2e8;

// low + i step for i = 0, 1, ... while not above high (high itself when the
// value is within kGridBoundSlack of it). Empty when low > high + slack.
std::vector<long double> AxisValues(long double low, long double high, long double step);
// j step for j = 1, 2, ... up to `longest`, as above.
std::vector<long double> LegValues(long double step, long double longest);

// The value of index i of an axis (low + i step, or `high` within the slack)
// and of leg index j (from 0: (j + 1) step); the axes of a search are made
// value by value rather than stored.
long double AxisValueAt(long double low, long double high, long double step, uint64_t index);
long double LegValueAt(long double step, long double longest, uint64_t index);

// The most heights each height range may hold: the fast path keeps tables
// per feed height and pairs of heights.
inline constexpr double kMaxHeightsPerRange = 1000;

// The number of values of each axis without making them (a grid far too
// large is refused before anything is allocated), and their product.
double AxisCount(long double low, long double high, long double step);
double GridDesignCount(const DesignGrid& grid);

// Low edge, centre and high edge of each band in order (once when low =
// high): the frequencies the merit takes its worst over.
std::vector<long double> EvaluationFrequencies(const std::vector<Band>& bands);
// The same for one band.
std::vector<long double> BandFrequencies(const Band& band);
// The middle one of them: (low + high) / 2, or low when low = high.
long double BandCentre(const Band& band);

}  // namespace sv
