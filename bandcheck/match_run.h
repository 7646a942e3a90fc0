#pragma once
// The NEC-2 solves of the match search: each case (one design with one
// termination resistance) on every band of the problem, in one fine swept
// deck per band ("SV_Mnnnb.NEC" and its report "SV_Mnnnb.OUT", nnn the
// case from 001, b the band), the loads where the layout puts them. The
// decks are solved case by case (the costliest first), `parallel` at a
// time, so that a stop keeps whole cases: every case whose bands all ended has its check, solved or
// failed frequency by frequency; the others have none.
#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "bandcheck/band_check.h"
#include "files/files.h"
#include "nec/nec_batch.h"
#include "nec/nec_deck.h"
#include "nec/nec_solver.h"

namespace sv {

inline constexpr size_t kMaxMatchCases = 999;

struct MatchCase {
  Design design;
  double termination_ohm = kTerminationOhm;
};

// "SV_M001" .. of case 1 (from 1) on band b (from 1): "SV_M0012".
std::string MatchDeckStem(size_t case_number, int band);

// One fine swept deck per case and band, case by case; fatal ("illegal
// function call") for more than kMaxMatchCases cases, and as PlanBandDecks
// for a problem without bands or a resistance that is not positive.
std::vector<PlannedDeck> PlanMatchDecks(const BandProblem& problem, std::span<const MatchCase> cases,
                                        LoadLayout layout);

struct MatchProgress {
  size_t cases_done = 0;  // cases whose every band ended
  size_t case_count = 0;
  size_t decks_done = 0, deck_count = 0;
};

struct MatchRun {
  bool stopped = false;
  std::vector<std::optional<DesignCheck>> checks;  // per case
  std::vector<PlannedDeck> plan;
};

MatchRun RunMatchSolves(const NecSolver& solver, const WorkingDirectory& files, const BandProblem& problem,
                        std::span<const MatchCase> cases, LoadLayout layout, unsigned parallel,
                        const std::function<bool(const MatchProgress&)>& keep_going);

}  // namespace sv
