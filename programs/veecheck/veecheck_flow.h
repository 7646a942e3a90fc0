#pragma once
// The design against NEC-2: reads the design and the model's elevation
// pattern from "SV_ELPAT.DAT", writes two NEC-2 decks per leg length (legs
// and termination wires in segments of at most 1/40 wavelength,
// "SV_NEC1.NEC" .. "SV_NEC3.NEC", and of at most 1/20, "SV_NEC1C.NEC" ..),
// solves each with nec2c (reports "SV_NEC1.OUT" .., "SV_NEC1C.OUT" ..),
// shows the take-off angle and gain of the main lobe by the model and by
// the finer solve, the feed-point values and whether the two solves agree,
// writes the chart of each length ("SV_CMP1.DAT" ..) and the overview
// "GRAFIX7.DAT", and then shows the charts the keys ask for:
//   1, 2, 3  the chart of that length (a key after it returns to the table)
//   A        the three in turn
//   G        the overview in grafix7, run to its end (a key ends its chart),
//            then the table again
//   Esc, Q   the end
// Any other key beeps.
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/machine.h"
#include "nec/nec_solver.h"
#include "programs/veecheck/comparison.h"
#include "programs/veecheck/pattern_design.h"

namespace sv {

// The two segmentations of every length, the finer first.
inline constexpr std::array<int, 2> kSegmentations{kFineSegmentsPerWavelength, kCoarseSegmentsPerWavelength};

// The segments each length's fine deck needs (lengths 1 to 3).
using FineSegments = std::array<int, 3>;

// The two decks of every length whose fine deck fits kMaxTotalSegments,
// written only when the decks of all lengths can be made (a geometry NEC-2
// cannot model is fatal before any is written); a longer length gets none.
// Returns each length's fine segment count.
FineSegments WriteNecDecks(const WorkingDirectory& files, const PatternDesign& design);

// Solves the decks already written and compares each length with the
// model; a length whose fine deck has more segments than kMaxTotalSegments
// is not solved (UnsolvedLength). `before_solve` is told each deck's name
// before its solve starts.
// A solve that fails (SolveNecDeck) and a report that is not a readable
// report of its deck's cut are both the fatal "device I/O error" (57),
// naming the deck.
std::array<LengthCheck, 3> SolveAndCompare(const WorkingDirectory& files, const NecSolver& solver,
                                           const PatternDesign& design, const FineSegments& segments,
                                           const std::function<void(std::string_view deck_name)>& before_solve);

// The table's rows as shown from row 6 on (column 1 included), at most 79
// characters each. A row whose two solves do not agree ends in "*"; a
// length that was not solved says so in its row, with the segments it
// needs.
std::vector<std::string> ComparisonTableRows(const std::array<LengthCheck, 3>& checks);

// The notes under the table: the fixed ones, then the meaning of each mark
// the rows show ("b", "*", "NEC-2 failed", "not checked"), only when a row
// shows it.
std::vector<std::string> ComparisonTableNotes(const std::array<LengthCheck, 3>& checks);

// The three charts of one length each, then the overview.
void WriteComparisonCharts(const WorkingDirectory& files, const PatternDesign& design,
                           const std::array<LengthCheck, 3>& checks);

// Runs with the solver FindNecSolver finds, after refusing one that shows
// the ground fault (RefuseNecSolverWithGroundFault: fatal error 57).
void RunVeecheck(Machine& machine);
// The usage's list of the table's keys, from the table the screen reads.
std::string TableKeyUsage();
// Runs with the given solver. Without one the decks are written, the screen
// says how to build the suite's solver, and the run ends with the fatal
// "file not found" (53) so that a script sees that nothing was checked.
void RunVeecheckWith(Machine& machine, const std::optional<NecSolver>& solver);

}  // namespace sv
