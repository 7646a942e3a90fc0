#pragma once
// The grid of a search as its loops walk it: the axes made value by value,
// the height pairs grouped by their height difference, and the values each
// apex angle's designs share, made once per apex angle.
#include <cstdint>
#include <mutex>
#include <utility>
#include <vector>

#include "antenna/run_inputs.h"
#include "bandproblem/band_problem.h"
#include "search/grid.h"

namespace sv {

// Pairs of grid heights (feed index, termination index) with the same
// height difference: every design of one pair group has the same legs.
struct HeightGroup {
  long double difference_m = 0;
  std::vector<std::pair<size_t, size_t>> pairs;
};

// The values of one axis, made as they are asked for.
struct GridAxis {
  long double low = 0, high = 0, step = 1;
  uint64_t count = 0;
  bool legs = false;  // j step from j = 1
  long double operator[](uint64_t i) const {
    return legs ? LegValueAt(step, high, i) : AxisValueAt(low, high, step, i);
  }
};

// The grid's axes and what the loops over it share.
struct SearchGrid {
  GridAxis apexes, legs;
  std::vector<long double> feeds, terms;
  std::vector<HeightGroup> groups;  // by increasing height difference
  std::vector<long double> frequencies;  // EvaluationFrequencies
  ModelConstants constants;
  Design DesignAt(uint64_t apex, uint64_t leg, size_t feed, size_t term) const {
    return {apexes[apex], legs[leg], feeds[feed], terms[term]};
  }
};

SearchGrid MakeSearchGrid(const BandProblem& problem);

// What the designs of one apex angle share: whether R > 0 at every
// frequency, the run values (for the half apex angle of the geometry) and
// 30 / R(f) for the fast path.
struct ApexValues {
  bool resistance_positive = true;
  RunValues values;
  std::vector<double> power_factor;
};

ApexValues MakeApexValues(const BandProblem& problem, const SearchGrid& grid, long double apex_deg);

// The values of every apex angle, each made once by whichever thread asks
// first (the items of one apex run on several threads); a grid of very many
// apex angles makes them afresh for each item instead of keeping them all.
class ApexCache {
 public:
  static constexpr uint64_t kMaxKept = 1000000;
  ApexCache(const BandProblem& problem, const SearchGrid& grid);
  ApexValues Get(uint64_t apex);

 private:
  const BandProblem& problem_;
  const SearchGrid& grid_;
  bool kept_;
  std::vector<ApexValues> values_;
  std::vector<std::once_flag> once_;
};

}  // namespace sv
