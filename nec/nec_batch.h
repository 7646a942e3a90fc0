#pragma once
// Solving many decks at once: one nec2c process per deck, at most a given
// number at a time (one per core the process may run on), the next deck
// started as soon as one ends. The caller is asked between polls whether to
// go on; when it says stop, every solver still running is killed and
// reaped before the call returns, and none of them leaves a report (the
// reports of solves that had ended stay, each written whole).
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "nec/nec_solver.h"

namespace sv {

struct NecBatchDeck {
  std::string deck_name;    // already written in the working folder
  std::string report_name;  // written by the solve
};

struct NecBatchAnswer {
  // The report, when the solver ended well (SolveNecDeck's answer).
  std::optional<std::string> report_text;
  // Why there is none: the message of the failed solve (cannot start, killed
  // by a signal, rejected the deck, over the time limit), naming the deck;
  // how it failed; and the message as a row that names the deck already
  // says it (NecSolveProcess::failure_cause).
  std::string failure;
  NecSolveFailure failure_kind = NecSolveFailure::kNone;
  std::string failure_cause;
};

struct NecBatchProgress {
  size_t done = 0;
  size_t running = 0;
  size_t total = 0;
  // Which decks have ended (solved or failed), by their index.
  const std::vector<bool>* ended = nullptr;
};

// How often the running solvers are looked at and the caller asked.
inline constexpr std::chrono::milliseconds kNecBatchPollInterval{20};

// The cores this process may run on (its CPU affinity), at least 1.
unsigned NecSolverSlots();

// Solves `decks` with at most `parallel` solvers at a time (at least one),
// in the order given. `keep_going` is asked with the progress every poll
// and after each solve ends; when it answers false the solves are stopped
// (see above) and the result is nothing. Otherwise one answer per deck, in
// the order of `decks`. No failure of a single solve is fatal.
std::optional<std::vector<NecBatchAnswer>> SolveNecDecks(
    const NecSolver& solver, const WorkingDirectory& files, std::span<const NecBatchDeck> decks, unsigned parallel,
    const std::function<bool(const NecBatchProgress&)>& keep_going);

// The failure of a deck whose solve a stop killed or never started.
inline constexpr std::string_view kStoppedFailure = "stopped";

// The same, keeping after a stop the answers of the solves that had ended;
// the other decks' failure is kStoppedFailure.
struct NecBatchResult {
  std::vector<NecBatchAnswer> answers;  // one per deck, in the order of `decks`
  bool stopped = false;
};
NecBatchResult SolveNecDecksKeepingFinished(const NecSolver& solver, const WorkingDirectory& files,
                                            std::span<const NecBatchDeck> decks, unsigned parallel,
                                            const std::function<bool(const NecBatchProgress&)>& keep_going);

}  // namespace sv
