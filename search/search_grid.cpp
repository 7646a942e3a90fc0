/*
 * Prepares what the search loops share. MakeSearchGrid lays out axes, height groups, frequencies
 * and constants; MakeApexValues derives the per-apex values from them, and ApexCache shares those
 * between threads.
 */
#include "search/search_grid.h"

#include <map>

#include "search/exact_model.h"

namespace sv {

SearchGrid MakeSearchGrid(const BandProblem& problem) {
  SearchGrid grid;
  const DesignGrid& g = problem.grid;
  grid.apexes = {g.apex_low_deg, g.apex_high_deg, g.apex_step_deg,
                 static_cast<uint64_t>(AxisCount(g.apex_low_deg, g.apex_high_deg, g.apex_step_deg)), false};
  grid.legs = {g.leg_step_m, g.longest_leg_m, g.leg_step_m,
               static_cast<uint64_t>(AxisCount(g.leg_step_m, g.longest_leg_m, g.leg_step_m)), true};
  grid.feeds = AxisValues(g.feed_low_m, g.feed_high_m, g.height_step_m);
  grid.terms = AxisValues(g.term_low_m, g.term_high_m, g.height_step_m);
  grid.frequencies = EvaluationFrequencies(problem.bands);
  grid.constants = ComputeModelConstants();
  // Keyed on the exact difference: feeds 10, 12 and terminations 2, 4 put pairs (0,0) and (1,1)
  // under -8. Differences that vary by rounding form separate groups, each with its own correct
  // value. The map's order gives the groups' increasing order.
  std::map<long double, std::vector<std::pair<size_t, size_t>>> by_difference;
  for (size_t m = 0; m < grid.feeds.size(); ++m) {
    for (size_t n = 0; n < grid.terms.size(); ++n) by_difference[grid.terms[n] - grid.feeds[m]].push_back({m, n});
  }
  for (auto& [difference, pairs] : by_difference) grid.groups.push_back({difference, std::move(pairs)});
  return grid;
}

ApexValues MakeApexValues(const BandProblem& problem, const SearchGrid& grid, long double apex_deg) {
  ApexValues apex;
  for (long double f : grid.frequencies) {
    const FrequencyModel model = MakeFrequencyModel(problem, f, apex_deg, grid.constants);
    // Overwritten at each frequency, so the last one's remain; use only what does not depend on
    // frequency, such as the half apex angle.
    apex.values = model.values;
    apex.resistance_positive = apex.resistance_positive && ResistanceAllowed(model.values.input_resistance_ohm);
    apex.power_factor.push_back(static_cast<double>(30 / model.values.input_resistance_ohm));
  }
  return apex;
}

// Keeps references, so the problem and grid must outlive the cache. kept_ must stay declared
// before the two vectors, whose sizes read it.
ApexCache::ApexCache(const BandProblem& problem, const SearchGrid& grid)
    : problem_(problem), grid_(grid), kept_(grid.apexes.count <= kMaxKept),
      values_(kept_ ? grid.apexes.count : 0), once_(kept_ ? grid.apexes.count : 0) {}

ApexValues ApexCache::Get(uint64_t apex) {
  if (!kept_) return MakeApexValues(problem_, grid_, grid_.apexes[apex]);
  // Threads asking for the same apex wait here until the first has filled the slot; afterwards it
  // is only read, and callers get a copy.
  std::call_once(once_[apex], [&] { values_[apex] = MakeApexValues(problem_, grid_, grid_.apexes[apex]); });
  return values_[apex];
}

}  // namespace sv
