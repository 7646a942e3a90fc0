#pragma once
// NEC-2's check (band_check.h) run: the planned decks written, solved side
// by side (nec/nec_batch.h) and judged.
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "bandcheck/band_judge.h"
#include "bandproblem/band_problem.h"
#include "files/files.h"
#include "nec/nec_batch.h"
#include "nec/nec_solver.h"

namespace sv {

// Writes every deck that can be made, solves them (`parallel` at a time,
// the largest first) and judges them; nothing when `keep_going` stopped
// the solves.
std::optional<std::vector<DesignCheck>> RunBandCheck(const NecSolver& solver, const WorkingDirectory& files,
                                                     const BandProblem& problem, std::span<const Design> designs,
                                                     double termination_ohm, unsigned parallel,
                                                     const std::function<bool(const NecBatchProgress&)>& keep_going);
// The same, judging after a stop what the solves that ended answered: the
// frequencies of a deck a stop left unsolved fail with kStoppedFailure.
struct BandCheckResult {
  std::vector<DesignCheck> checks;
  bool stopped = false;
};
BandCheckResult RunBandCheckKeepingFinished(const NecSolver& solver, const WorkingDirectory& files,
                                            const BandProblem& problem, std::span<const Design> designs,
                                            double termination_ohm, unsigned parallel,
                                            const std::function<bool(const NecBatchProgress&)>& keep_going);

// Writes every deck of `plan` that can be made and solves them, `parallel`
// at a time, the largest first, or design by design (the designs by their
// `rank`, the costliest first, each design's decks together); a coarse deck
// only beside its fine one (planned just before it). One answer per planned
// deck, in its order; a stop keeps the answers of the solves that had
// ended. The progress's `ended` is by planned deck (one that cannot be made
// counts as ended).
enum class DeckOrder { kLargestFirst, kByDesign };
NecBatchResult SolvePlannedDecks(const NecSolver& solver, const WorkingDirectory& files,
                                 std::span<const PlannedDeck> plan, unsigned parallel,
                                 const std::function<bool(const NecBatchProgress&)>& keep_going,
                                 DeckOrder deck_order = DeckOrder::kLargestFirst);

}  // namespace sv
