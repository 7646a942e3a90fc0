#pragma once
// bandopt: the dialogue (programs/bandopt/dialogue.h), or the answers of a
// file, the search of every design of the grid (search/design_search.h)
// with a progress line while it takes longer than 0.3 s (Esc stops it and
// the grid is asked again), then SV_BEST.CSV, SV_BEST.KEY, SV_BEST.PRB (the
// answers) and the band charts SV_BAND1.DAT .. written, and the table of
// the ten best with its notes and keys (BandoptTableKeys):
//   1 .. 6   the wanted-angle gain across that band (a key returns)
//   P        the best design's elevation patterns at the band centres
//   Y        the plan of the yard
//   G        grafix7 with the band chart shown last, run to its end, then
//            the table again
//   B        the next band's columns in the table
//   I        all the notes, when the screen cuts them
//   Q        the end (status 0)
//   E, Esc   the answers, to change one and search again
// Any other key beeps. Without HDWRE.CFG the charts are drawn for
// 12,640,480 (programs/bandopt/chart_config.h) and the table says so.
#include <optional>
#include <string>
#include <vector>

#include "bandproblem/band_problem.h"
#include "console/key_table.h"
#include "console/machine.h"
#include "programs/bandopt/best_table.h"
#include "programs/bandopt/dialogue.h"
#include "programs/bandopt/typed_ahead.h"
#include "search/design_report.h"
#include "search/design_search.h"

namespace sv {

// The search with its progress line (row kProgressRow) and Esc: keys typed
// meanwhile that are not Esc are kept for what reads keys next (`held`).
SearchOutcome SearchWithProgress(Machine& machine, const BandProblem& problem, std::vector<Key>& held);

// What the table's keys work on.
struct TableScreen {
  TableScreen(const BandProblem& p, const std::vector<DesignReport>& r, const SearchSummary& s, DialogueAnswers& a)
      : problem(p), reports(r), summary(s), answers(a) {}
  const BandProblem& problem;
  const std::vector<DesignReport>& reports;
  const SearchSummary& summary;
  DialogueAnswers& answers;
  std::vector<std::vector<std::string>> notes;  // every note, wrapped into rows
  size_t band_index = 0;                         // the band whose columns are shown (from 0)
  size_t last_chart_band = 0;                    // the band chart shown last (from 0)
  size_t notes_shown = 0;                        // how many of `notes` the screen holds whole
  std::string message;             // a word under the notes after a key, once
  bool nec_checked = false;        // key N was used on these designs
  bool search_again = false;       // the answers were changed: the table ends
};

// The table's keys, in the order of the key lines and the usage. The
// labels on key line 0 are joined by two blanks, those on line 1 by three.
KeyTable<TableScreen> BandoptTableKeys();

void RunBandopt(Machine& machine);
// The same with more keys at the table (a later check of the leaders adds
// its own), after those of BandoptTableKeys, and the answers from the file
// `answers_file` when one is named (refused, the fatal "illegal function
// call", when its lines do not answer the dialogue exactly).
void RunBandoptWith(Machine& machine, const KeyTable<TableScreen>& extra_keys,
                    const std::optional<std::string>& answers_file = std::nullopt);

}  // namespace sv
