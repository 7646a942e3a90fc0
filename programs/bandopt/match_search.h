#pragma once
// bandopt's key M at its table: the match search. Three prompts (Esc on an
// empty entry goes back to the table):
//   Designs within how many dB of the best, at most how many solved
//   Terminations (ohms) low,high,step               at most 6 values
//   Resistors at the legs' ends or at the ground, E or G
// Then the plateau (every design within that margin of the best by the
// exact model, search/plateau_search.h), of it the designs to solve (the
// model's best, then farthest first, bandcheck/plateau_choice.h), each
// solved with each termination on every band by NEC-2, one solver per
// core, with a progress line of the designs done and the time left; Esc
// stops the solves and keeps the designs whose bands all solved.
//
// The answer: the front (no other solved design has both a higher NEC-2
// merit and a lower worst SWR) sorted by worst SWR, the model's merit
// beside NEC-2's, the recommended design (the lowest worst SWR within the
// margin of the best NEC-2 merit) marked, and under it the counts and how
// far the recommended design is from the model's best. The files of
// programs/bandopt/match_files.h are complete before the first key is
// read. Keys:
//   C        worst SWR against NEC-2 merit, every solve, the front, the
//            recommended one
//   W, S     the recommended design's wanted-angle gain, SWR across a band
//   B        the next band (of W and S)
//   G        grafix7 with the chart shown last (the front's before any), run
//            to its end, then this screen again
//   Esc, Q   back to bandopt's table
// Any other key beeps.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/key_table.h"
#include "console/machine.h"
#include "nec/nec_deck.h"
#include "nec/nec_solver.h"
#include "programs/bandopt/bandopt_flow.h"
#include "programs/bandopt/match_files.h"
#include "bandproblem/band_problem.h"
#include "search/design_report.h"

namespace sv {

inline constexpr char kMatchSearchKey = 'M';
inline constexpr std::string_view kMatchSearchKeyLine = "M: match";
inline constexpr size_t kMaxMatchDesigns = 150;
inline constexpr size_t kMaxMatchTerminations = 6;

// What the three prompts ask.
struct MatchAsked {
  double within_db = 0.5;
  size_t design_count = 40;
  std::vector<double> terminations_ohm{kTerminationOhm};
  LoadLayout layout = LoadLayout::kLegEnd;
};

// The values of a typed termination line ("600", "400,800,100"), or why
// it is refused.
struct TerminationsTyped {
  std::vector<double> ohms;
  std::optional<std::string> refused;
};
TerminationsTyped ReadTerminations(std::string_view line);

// The answer's title row: how many of the plateau were solved, the margin
// and the layout of the loads.
std::string MatchTitle(const MatchAnswer& answer);
// The answer table's rows (each at most 79 characters): two heading rows,
// then the front sorted by worst SWR (at most `max_rows`, the recommended
// one always among them, marked ">"); and the rows under it.
std::vector<std::string> MatchTableRows(const MatchAnswer& answer, size_t max_rows);
std::vector<std::string> MatchNoteRows(const BandProblem& problem, const MatchAnswer& answer);

// Key M at bandopt's table.
ScreenKey<TableScreen> MatchSearchTableKey();

// Key M with the solver found and checked as veecheck does.
void RunMatchSearch(Machine& machine, const BandProblem& problem);
// The same with `solver` as given (nothing: none found), not checked for
// the ground fault, and at most `parallel` solves at a time.
void RunMatchSearchWith(Machine& machine, const BandProblem& problem, const std::optional<NecSolver>& solver,
                        unsigned parallel);

}  // namespace sv
