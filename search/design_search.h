#pragma once
// The exhaustive search of a grid of designs for the highest merit, and the
// plain loop it is checked and measured against.
//
// SearchDesigns evaluates every design of the grid on the fast path
// (search/fast_merit.h) on all cores, keeps every design whose fast merit
// comes within kCandidateMarginDb of the tenth best fast merit, and
// re-evaluates those with the exact model, which alone ranks them
// (search/design_ranking.h). A design outside the exact top ten by less
// than the tie rule would need a fast error of half the margin to be
// missed; the error is measured on every candidate, and where one exceeds
// kLargestFastErrorDb the whole grid is evaluated by the exact model
// instead (SearchOutcome::exact_fallback).
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "bandproblem/band_problem.h"
#include "search/design_ranking.h"
#include "search/exact_model.h"

namespace sv {

inline constexpr double kLargestFastErrorDb = 0.004;

struct SearchCounts {
  uint64_t grid_designs = 0;
  uint64_t evaluated = 0;
  std::array<uint64_t, kLeftOutReasons> left_out{};  // by LeftOut
  uint64_t left_out_total() const;
  // Adds the counts of another part of the grid (one thread's).
  void Add(const SearchCounts& other);
};

struct SearchOutcome {
  bool stopped = false;  // the watch asked to stop; nothing else is filled
  SearchCounts counts;
  std::vector<RankedDesign> best;  // up to kRankedCount, best first
  uint64_t reevaluated = 0;        // candidates the exact model re-evaluated
  double largest_fast_error_db = 0;  // |fast - exact| over them
  bool exact_fallback = false;
};

// Told the number of designs done so far (of counts.grid_designs), about
// every 50 ms while the workers run, on the caller's thread; returns false
// to stop the search.
using SearchWatch = std::function<bool(uint64_t designs_done)>;

// The worker threads: 0 means one per core. The height ranges may hold at
// most kMaxHeightsPerRange heights each (the dialogue refuses more).
SearchOutcome SearchDesigns(const BandProblem& problem, const SearchWatch& watch, unsigned thread_count = 0);

// Every design by EvaluateDesignExactly, one after another on each of the
// threads.
SearchOutcome SearchDesignsExactly(const BandProblem& problem, const SearchWatch& watch,
                                   unsigned thread_count = 0);

}  // namespace sv
