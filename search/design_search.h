#pragma once
// The exhaustive search of a grid of designs for the highest merit, and the
// plain loop it is checked and measured against.
//
// SearchDesigns evaluates every design of the grid on the fast path
// (search/fast_merit.h) on all cores, keeps every design whose fast merit
// comes within kCandidateMarginDb of the tenth best fast merit, and
// re-evaluates those with the exact model, which alone ranks them. A design
// outside the exact top ten by less than the tie rule would need a fast
// error of half the margin to be missed; the error is measured on every
// candidate, and where one exceeds kLargestFastErrorDb the whole grid is
// evaluated by the exact model instead (SearchOutcome::exact_fallback).
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "bandproblem/band_problem.h"
#include "bandproblem/wanted_gain.h"
#include "search/exact_model.h"

namespace sv {

inline constexpr size_t kRankedCount = 10;
// Merits within kMeritTieDb count as equal; the tie goes to the shorter
// leg, then the smaller apex, the lower feed point, the lower termination.
inline constexpr double kCandidateMarginDb = 0.01;
inline constexpr double kLargestFastErrorDb = 0.004;

// One design with its exact merit and W at each evaluation frequency.
struct RankedDesign {
  int rank = 0;  // 1 = best
  Design design;
  Footprint footprint;
  long double merit_dbi = 0;
  std::vector<long double> wanted_gain_dbi;  // per EvaluationFrequencies
};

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
// `largest_fast_error_db` is the fast error beyond which the plain loop
// takes over (a test sets it below 0 to take that road).
SearchOutcome SearchDesigns(const BandProblem& problem, const SearchWatch& watch, unsigned thread_count = 0,
                            double largest_fast_error_db = kLargestFastErrorDb);

// Every design by EvaluateDesignExactly, one after another on each of the
// threads; with `stride` > 1 only every stride-th leg length of the grid
// (the speed of the plain loop measured on a part of a large grid).
SearchOutcome SearchDesignsExactly(const BandProblem& problem, const SearchWatch& watch,
                                   unsigned thread_count = 0, size_t stride = 1);

// The fast merit of every design the search evaluates (those no rule leaves
// out), in grid order on one thread: what the fast path is measured by
// against the exact model.
struct FastMerit {
  Design design;
  double merit_db = 0;
};
std::vector<FastMerit> FastMeritsOfGrid(const BandProblem& problem);

// The ranking: merit highest first, ties within kMeritTieDb by the rule
// above; the first `count`, numbered from 1.
std::vector<RankedDesign> RankDesigns(std::vector<RankedDesign> designs, size_t count);

}  // namespace sv
