#pragma once
// What the tests and the benchmarks may change about a search, and what
// they measure the fast path by. bandopt searches with the defaults through
// search/design_search.h; nothing here is part of its signatures.
#include <cstddef>
#include <vector>

#include "bandproblem/band_problem.h"
#include "search/design_search.h"

namespace sv {

struct SearchOptions {
  // The fast error beyond which the plain loop takes over (below 0: it
  // always does).
  double largest_fast_error_db = kLargestFastErrorDb;
  // SearchDesignsExactly only: with a stride > 1 only every stride-th leg
  // length of the grid (the speed of the plain loop measured on a part of a
  // large grid).
  size_t leg_stride = 1;
};

SearchOutcome SearchDesignsWith(const BandProblem& problem, const SearchWatch& watch, unsigned thread_count,
                                const SearchOptions& options);
// The fast search's plateau: every design whose exact merit is within
// `within_db` of the best, as `best`, best first; when the fast path is not
// close enough, exact_fallback and no designs (search/plateau_search.h
// then takes the plain loop).
SearchOutcome SearchDesignsWithinWith(const BandProblem& problem, long double within_db, const SearchWatch& watch,
                                      unsigned thread_count, const SearchOptions& options);
SearchOutcome SearchDesignsExactlyWith(const BandProblem& problem, const SearchWatch& watch, unsigned thread_count,
                                       const SearchOptions& options);

// The fast merit of every design the search evaluates (those no rule leaves
// out), in grid order on one thread: what the fast path is measured by
// against the exact model.
struct FastMerit {
  Design design;
  double merit_db = 0;
};
std::vector<FastMerit> FastMeritsOfGrid(const BandProblem& problem);

}  // namespace sv
