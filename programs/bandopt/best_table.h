#pragma once
// The table of the ten best designs on the text screen: the common columns
// (rank, apex, leg, heights, footprint, merit) and the columns of one band
// (worst W, take-off angle and input resistance at the centre, worst SWR
// from the model's resistance alone); with several bands a key shows the
// next band's columns. Under it the notes: the bounds the best design
// touches, main lobes outside the wanted angles, how flat the top is, and
// what was searched and left out. Every row fits kTableWidth, long ones
// wrapped between words.
#include <string>
#include <vector>

#include "bandproblem/band_problem.h"
#include "search/design_report.h"
#include "search/design_search.h"

namespace sv {

inline constexpr size_t kTableWidth = 79;

// What the table says about the search besides the designs.
struct SearchSummary {
  SearchCounts counts;
  uint64_t reevaluated = 0;
  long double seconds = 0;  // from the last entry to the table
};

// What was searched: the count, the bands and angles (wrapped).
std::vector<std::string> TableTitleRows(const BandProblem& problem, const SearchSummary& summary);
// The band's heading row, the two heading rows and one row per design, for
// band `band_index`.
std::vector<std::string> TableRows(const BandProblem& problem, const std::vector<DesignReport>& reports,
                                   size_t band_index);
// What the designs say about the problem, one text per note (the screen
// wraps them): the bounds the best touches (the highest heights, the
// longest leg, the yard's length or width), the bands whose main lobe at
// the centre lies outside the wanted angles, and how far the merits of the
// ten lie apart with their apex angles and legs.
std::vector<std::string> DesignNotes(const BandProblem& problem, const std::vector<DesignReport>& reports);
// What was left out by rule and the time; the columns' meaning and the
// files.
std::vector<std::string> SearchNotes(const SearchSummary& summary);

// `text` wrapped to the table's width.
std::vector<std::string> TableWrapped(std::string_view text);

}  // namespace sv
