#pragma once
// bandopt: the dialogue (programs/bandopt/dialogue.h), the search of every
// design of the grid (search/design_search.h) with a progress line while it
// takes longer than 0.3 s (Esc stops it and the grid is asked again), then
// SV_BEST.CSV, SV_BEST.KEY and the band charts SV_BAND1.DAT .. written, and
// the table of the ten best with the keys of its charts:
//   1 .. 6   the wanted-angle gain across that band (a key returns)
//   P        the best design's elevation patterns at the band centres
//   Y        the plan of the yard
//   B        the next band's columns in the table
//   G        hands over to grafix7 with the band chart shown last
//   Esc, Q   the end (status 0)
// Any other key beeps.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "console/machine.h"
#include "bandproblem/band_problem.h"
#include "search/design_report.h"
#include "search/design_search.h"

namespace sv {

// Seconds as the progress lines show them: one decimal, no leading blank.
std::string ProgressSecondsText(long double seconds);

// The search with its progress line (row kProgressRow) and Esc: keys typed
// meanwhile that are not Esc are kept for what reads keys next (`held`).
SearchOutcome SearchWithProgress(Machine& machine, const BandProblem& problem, std::vector<Key>& held);

// A key of the table besides those above (a later check of the leaders adds
// its own): the handler returns true when it took the key.
using TableKey = std::function<bool(Machine& machine, char key, const BandProblem& problem,
                                    const std::vector<DesignReport>& reports)>;

void RunBandopt(Machine& machine);
// The same with one more key at the table, and its line under the keys.
void RunBandoptWith(Machine& machine, const TableKey& extra_key, std::string_view extra_key_line);

}  // namespace sv
