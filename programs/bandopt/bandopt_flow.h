#pragma once
// bandopt: the dialogue (programs/bandopt/dialogue.h), the search of every
// design of the grid (search/design_search.h) with a progress line while it
// takes longer than 0.3 s (Esc stops it and the grid is asked again), then
// SV_BEST.CSV, SV_BEST.KEY and the band charts SV_BAND1.DAT .. written, and
// the table of the ten best with the keys of its charts (BandoptTableKeys):
//   1 .. 6   the wanted-angle gain across that band (a key returns)
//   P        the best design's elevation patterns at the band centres
//   Y        the plan of the yard
//   B        the next band's columns in the table
//   G        hands over to grafix7 with the band chart shown last
//   Esc, Q   the end (status 0)
// Any other key beeps.
#include <string>
#include <vector>

#include "console/key_table.h"
#include "console/machine.h"
#include "programs/bandopt/best_table.h"
#include "programs/bandopt/typed_ahead.h"
#include "search/band_problem.h"
#include "search/design_report.h"
#include "search/design_search.h"

namespace sv {

// The search with its progress line (row kProgressRow) and Esc: keys typed
// meanwhile that are not Esc are kept for what reads keys next (`held`).
SearchOutcome SearchWithProgress(Machine& machine, const BandProblem& problem, std::vector<Key>& held);

// What the table's keys work on.
struct TableScreen {
  const BandProblem& problem;
  const std::vector<DesignReport>& reports;
  const SearchSummary& summary;
  size_t band_index = 0;       // the band whose columns are shown (from 0)
  size_t last_chart_band = 0;  // the band chart shown last (from 0)
};

// The table's keys, in the order of the key lines and the usage. The
// labels on key line 0 are joined by two blanks, those on line 1 by three.
KeyTable<TableScreen> BandoptTableKeys();

void RunBandopt(Machine& machine);
// The same with more keys at the table (a later check of the leaders adds
// its own), after those of BandoptTableKeys.
void RunBandoptWith(Machine& machine, const KeyTable<TableScreen>& extra_keys);

}  // namespace sv
