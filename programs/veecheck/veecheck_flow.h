#pragma once
// The design against NEC-2: reads the design and the model's elevation
// pattern from "SV_ELPAT.DAT", writes one NEC-2 deck per leg length
// ("SV_NEC1.NEC" .. "SV_NEC3.NEC"), solves each with nec2c (reports
// "SV_NEC1.OUT" ..), shows the take-off angle and gain of the main lobe by
// both and the feed-point values, and after a key writes the comparison
// chart "GRAFIX7.DAT" and hands over to grafix7.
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

// The three decks of the design, written only when all three can be made.
void WriteNecDecks(const WorkingDirectory& files, const PatternDesign& design);

// Solves the three decks already written and compares each with the model.
// `before_solve` is told each deck's name before its solve starts.
std::array<LengthCheck, 3> SolveAndCompare(const WorkingDirectory& files, const NecSolver& solver,
                                           const PatternDesign& design,
                                           const std::function<void(std::string_view deck_name)>& before_solve);

// The table's rows as shown from row 6 on (column 1 included), at most 79
// characters each.
std::vector<std::string> ComparisonTableRows(const std::array<LengthCheck, 3>& checks);

// Runs with the solver FindNecSolver finds, after refusing one that shows
// the ground fault (RefuseNecSolverWithGroundFault: fatal error 57).
void RunVeecheck(Machine& machine);
// Runs with the given solver. Without one the decks are written, the screen
// says how to build the suite's solver, and the run ends with the fatal
// "file not found" (53) so that a script sees that nothing was checked.
void RunVeecheckWith(Machine& machine, const std::optional<NecSolver>& solver);

}  // namespace sv
