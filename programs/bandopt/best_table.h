#pragma once
// The table of the ten best designs on the text screen: the common columns
// (rank, apex, leg, heights, footprint, merit) and the columns of one band
// (worst W, take-off angle and input resistance at the centre, worst SWR);
// with several bands a key shows the next band's columns.
#include <string>
#include <vector>

#include "bandproblem/band_problem.h"
#include "search/design_report.h"
#include "search/design_search.h"

namespace sv {

// What the table says about the search besides the designs.
struct SearchSummary {
  SearchCounts counts;
  uint64_t reevaluated = 0;
  long double seconds = 0;  // from the last entry to the table
};

// Rows 1 to 3: what was searched.
std::vector<std::string> TableTitleRows(const BandProblem& problem, const SearchSummary& summary);
// The two heading rows and one row per design, for band `band_index`; each
// at most 79 characters.
std::vector<std::string> TableRows(const BandProblem& problem, const std::vector<DesignReport>& reports,
                                   size_t band_index);
// What was left out, by rule, and the files written.
std::vector<std::string> TableNoteRows(const SearchSummary& summary);

}  // namespace sv
