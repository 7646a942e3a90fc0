#include "nec/nec_batch.h"

#include <sched.h>

#include <algorithm>
#include <memory>
#include <thread>

#include "console/fatal_error.h"

namespace sv {

unsigned NecSolverSlots() {
  cpu_set_t cpus;
  CPU_ZERO(&cpus);
  if (::sched_getaffinity(0, sizeof cpus, &cpus) == 0) return std::max(1, CPU_COUNT(&cpus));
  // Reached when the affinity cannot be read; hardware_concurrency may return 0 for an unknown
  // count.
  return std::max(1u, std::thread::hardware_concurrency());
}

namespace {

// The answer of a solve that failed with `error`. A failure the solve did
// not record (the report file could not be written) is the solver's error,
// said by its message alone.
NecBatchAnswer FailedAnswer(const FatalError& error, NecSolveFailure kind, const std::string& cause) {
  NecBatchAnswer answer;
  answer.failure = error.what_failed();
  answer.failure_kind = kind == NecSolveFailure::kNone ? NecSolveFailure::kSolverError : kind;
  answer.failure_cause = cause.empty() ? error.what_failed() : cause;
  return answer;
}

}  // namespace

std::optional<std::vector<NecBatchAnswer>> SolveNecDecks(
    const NecSolver& solver, const WorkingDirectory& files, std::span<const NecBatchDeck> decks, unsigned parallel,
    const std::function<bool(const NecBatchProgress&)>& keep_going) {
  NecBatchResult result = SolveNecDecksKeepingFinished(solver, files, decks, parallel, keep_going);
  if (result.stopped) return std::nullopt;
  return std::move(result.answers);
}

NecBatchResult SolveNecDecksKeepingFinished(const NecSolver& solver, const WorkingDirectory& files,
                                            std::span<const NecBatchDeck> decks, unsigned parallel,
                                            const std::function<bool(const NecBatchProgress&)>& keep_going) {
  parallel = std::max(1u, parallel);
  NecBatchResult result;
  std::vector<NecBatchAnswer>& answers = result.answers;
  answers.resize(decks.size());
  std::vector<bool> finished(decks.size(), false);
  // After a stop: the decks whose solve did not end say so.
  const auto stop = [&] {
    for (size_t k = 0; k < answers.size(); ++k) {
      if (!finished[k]) {
        answers[k].report_text.reset();
        answers[k].failure = std::string(kStoppedFailure);
        answers[k].failure_kind = NecSolveFailure::kStopped;
        answers[k].failure_cause = std::string(kStoppedFailure);
      }
    }
    result.stopped = true;
    return std::move(result);
  };
  // The running solves with the index of their deck; a solve that is
  // dropped (at the end of a stop, or by a fatal error) is killed and reaped
  // by its destructor.
  std::vector<std::pair<size_t, std::unique_ptr<NecSolveProcess>>> running;
  NecBatchProgress progress;
  progress.ended = &finished;
  progress.total = decks.size();
  size_t next = 0;
  for (;;) {
    while (running.size() < parallel && next < decks.size()) {
      const size_t index = next++;
      try {
        running.emplace_back(index, std::make_unique<NecSolveProcess>(solver, files, decks[index].deck_name,
                                                                      decks[index].report_name));
      } catch (const FatalError& error) {
        answers[index] = FailedAnswer(error, NecSolveFailure::kCannotStart, "");
        finished[index] = true;
        ++progress.done;
      }
    }
    progress.running = running.size();
    if (running.empty() && next == decks.size()) {
      if (!keep_going(progress)) return stop();
      return result;
    }
    bool ended_any = false;
    for (size_t k = 0; k < running.size();) {
      auto& [index, solve] = running[k];
      bool ended = false;
      try {
        ended = solve->Poll();
        if (ended) answers[index].report_text = solve->Finish();
      } catch (const FatalError& error) {
        ended = true;
        answers[index] = FailedAnswer(error, solve->failure(), solve->failure_cause());
      }
      if (ended) {
        finished[index] = true;
        ++progress.done;
        ended_any = true;
        running.erase(running.begin() + static_cast<std::ptrdiff_t>(k));
      } else {
        ++k;
      }
    }
    progress.running = running.size();
    if (!keep_going(progress)) return stop();  // `running` kills what is left
    if (!ended_any) std::this_thread::sleep_for(kNecBatchPollInterval);
  }
}

}  // namespace sv
