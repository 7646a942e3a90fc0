/*
 * Steps through the grid's ranges, either as whole vectors or by index, and lists the frequencies
 * of the bands. Values come from index times step rather than repeated addition, so rounding does
 * not build up. The counting, listing and indexing functions share one slack at the upper bound
 * and have to keep agreeing on it.
 */
#include "search/grid.h"

#include <cmath>

namespace sv {

double AxisCount(long double low, long double high, long double step) {
  // Written as a negation so that a step that is not a number also gives 0.
  if (!(step > 0) || low > high + kGridBoundSlack) return 0;
  // From 10 to 11 by 0.1 the quotient is just over 10, so the count is 11 with both ends. It stays
  // a double so that a huge grid cannot overflow an integer.
  return std::floor(static_cast<double>((high + kGridBoundSlack - low) / step)) + 1;
}

long double AxisValueAt(long double low, long double high, long double step, uint64_t index) {
  const long double value = low + static_cast<long double>(index) * step;
  return value > high - kGridBoundSlack ? high : value;
}

long double LegValueAt(long double step, long double longest, uint64_t index) {
  const long double value = static_cast<long double>(index + 1) * step;
  return value > longest - kGridBoundSlack ? longest : value;
}

// The step must be above 0, since the loop ends only by reaching or passing `high`.
std::vector<long double> AxisValues(long double low, long double high, long double step) {
  std::vector<long double> values;
  const double count = AxisCount(low, high, step);
  values.reserve(static_cast<size_t>(count));
  for (long long i = 0;; ++i) {
    long double value = low + static_cast<long double>(i) * step;
    if (value > high + kGridBoundSlack) break;
    if (value > high - kGridBoundSlack) value = high;
    values.push_back(value);
    // Exact comparison works because the value was just set to `high`; without this stop, a step
    // finer than the slack would add the bound again.
    if (value == high) break;
  }
  return values;
}

std::vector<long double> LegValues(long double step, long double longest) {
  std::vector<long double> values;
  // Step 5 and longest 12 give 5 and 10, a count of 2: the longest leg is not added when no step
  // comes near it.
  values.reserve(static_cast<size_t>(AxisCount(step, longest, step)));
  for (long long j = 1;; ++j) {
    long double value = static_cast<long double>(j) * step;
    if (value > longest + kGridBoundSlack) break;
    if (value > longest - kGridBoundSlack) value = longest;
    values.push_back(value);
    if (value == longest) break;
  }
  return values;
}

double GridDesignCount(const DesignGrid& grid) {
  return AxisCount(grid.apex_low_deg, grid.apex_high_deg, grid.apex_step_deg) *
         AxisCount(grid.leg_step_m, grid.longest_leg_m, grid.leg_step_m) *
         AxisCount(grid.feed_low_m, grid.feed_high_m, grid.height_step_m) *
         AxisCount(grid.term_low_m, grid.term_high_m, grid.height_step_m);
}

std::vector<long double> BandFrequencies(const Band& band) {
  if (band.low_mhz == band.high_mhz) return {band.low_mhz};
  return {band.low_mhz, BandCentre(band), band.high_mhz};
}

long double BandCentre(const Band& band) {
  return band.low_mhz == band.high_mhz ? band.low_mhz : (band.low_mhz + band.high_mhz) / 2;
}

// A band from 7 to 7.2 and one at 10.1 alone give 7, 7.1, 7.2, 10.1. A frequency shared by two
// bands is listed twice, which leaves a minimum over them unchanged.
std::vector<long double> EvaluationFrequencies(const std::vector<Band>& bands) {
  std::vector<long double> frequencies;
  for (const Band& band : bands) {
    for (long double f : BandFrequencies(band)) frequencies.push_back(f);
  }
  return frequencies;
}

}  // namespace sv
