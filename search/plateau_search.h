#pragma once
// The gain plateau: every design of the grid whose exact merit comes within
// a margin of the best exact merit, each re-evaluated by the exact model,
// ranked best first (ties by the search's tie rule). What a later check
// spends its solves on, since the ten best of a flat plateau lie within a
// few tenths of a dB and say nothing of the designs around them.
#include <cstdint>
#include <vector>

#include "bandproblem/band_problem.h"
#include "search/design_search.h"

namespace sv {

// The widest margin a plateau may be asked for.
inline constexpr long double kMaxPlateauDb = 3;

struct PlateauOutcome {
  bool stopped = false;                // the watch asked to stop; nothing else is filled
  std::vector<RankedDesign> designs;   // best first, numbered from 1
  uint64_t reevaluated = 0;            // designs the exact model evaluated
  double largest_fast_error_db = 0;    // |fast - exact| over the candidates
  bool exact_fallback = false;         // the plain loop found them
};

// Every design within `within_db` (0 to kMaxPlateauDb) of the best; the
// watch and the threads as for SearchDesigns. The fast path on all cores
// keeps every design whose fast merit comes within the margin and the
// candidate margin of the best fast merit, the exact model re-evaluates
// them, and only their exact merits decide; where a candidate's fast error
// is beyond kLargestFastErrorDb (`options`: a test may set it below 0), the
// plain exact loop over the whole grid finds them instead.
PlateauOutcome SearchPlateau(const BandProblem& problem, long double within_db, const SearchWatch& watch,
                             unsigned thread_count = 0);
struct SearchOptions;
PlateauOutcome SearchPlateauWith(const BandProblem& problem, long double within_db, const SearchWatch& watch,
                                 unsigned thread_count, const SearchOptions& options);

}  // namespace sv
