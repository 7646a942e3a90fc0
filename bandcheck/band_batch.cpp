#include "bandcheck/band_batch.h"

#include <algorithm>
#include <map>

#include "bandcheck/band_plan.h"

namespace sv {

std::optional<std::vector<DesignCheck>> RunBandCheck(const NecSolver& solver, const WorkingDirectory& files,
                                                     const BandProblem& problem, std::span<const Design> designs,
                                                     double termination_ohm, unsigned parallel,
                                                     const std::function<bool(const NecBatchProgress&)>& keep_going) {
  BandCheckResult result =
      RunBandCheckKeepingFinished(solver, files, problem, designs, termination_ohm, parallel, keep_going);
  if (result.stopped) return std::nullopt;
  return std::move(result.checks);
}

BandCheckResult RunBandCheckKeepingFinished(const NecSolver& solver, const WorkingDirectory& files,
                                            const BandProblem& problem, std::span<const Design> designs,
                                            double termination_ohm, unsigned parallel,
                                            const std::function<bool(const NecBatchProgress&)>& keep_going) {
  const std::vector<PlannedDeck> plan = PlanBandDecks(problem, designs, termination_ohm);
  NecBatchResult solved = SolvePlannedDecks(solver, files, plan, parallel, keep_going);
  return BandCheckResult{JudgeBandDecks(plan, solved.answers, problem, designs.size()), solved.stopped};
}

NecBatchResult SolvePlannedDecks(const NecSolver& solver, const WorkingDirectory& files,
                                 std::span<const PlannedDeck> plan, unsigned parallel,
                                 const std::function<bool(const NecBatchProgress&)>& keep_going,
                                 DeckOrder deck_order) {
  // A coarse deck is solved only beside its swept one (planned just
  // before it): alone it would answer nothing that is shown.
  std::vector<size_t> order;
  for (size_t k = 0; k < plan.size(); ++k) {
    const bool fine_missing = plan[k].coarse && k > 0 && plan[k - 1].text.empty();
    if (!plan[k].text.empty() && !fine_missing) order.push_back(k);
  }
  auto cost = [&](size_t k) {
    const double segments = plan[k].segments;
    return segments * segments * segments * static_cast<double>(plan[k].frequencies_mhz.size());
  };
  if (deck_order == DeckOrder::kLargestFirst) {
    // The largest solves first (segments cubed, times the frequencies), so
    // that the last one to end is a small one.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return cost(a) > cost(b); });
  } else {
    // Design by design (by `rank`), the costliest design first, its own
    // decks the largest first: a stop keeps whole designs, and the last
    // round of solves is a small one.
    std::map<int, double> design_cost;
    for (size_t k : order) design_cost[plan[k].rank] += cost(k);
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
      const double ca = design_cost[plan[a].rank], cb = design_cost[plan[b].rank];
      if (ca != cb) return ca > cb;
      if (plan[a].rank != plan[b].rank) return plan[a].rank < plan[b].rank;
      return cost(a) > cost(b);
    });
  }
  std::vector<NecBatchDeck> batch;
  for (size_t k : order) {
    files.ReplaceFile(plan[k].deck_name, plan[k].text);
    batch.push_back(NecBatchDeck{plan[k].deck_name, plan[k].report_name});
  }
  // The progress by planned deck: those not solved have ended already.
  std::vector<bool> ended(plan.size(), true);
  for (size_t k : order) ended[k] = false;
  NecBatchResult solved =
      SolveNecDecksKeepingFinished(solver, files, batch, parallel, [&](const NecBatchProgress& progress) {
        NecBatchProgress by_plan = progress;
        if (progress.ended != nullptr) {
          for (size_t i = 0; i < order.size(); ++i) ended[order[i]] = (*progress.ended)[i];
          by_plan.ended = &ended;
        }
        return keep_going(by_plan);
      });
  NecBatchResult outcome;
  outcome.stopped = solved.stopped;
  outcome.answers.resize(plan.size());
  for (NecBatchAnswer& answer : outcome.answers) answer.failure = "not solved: its swept deck cannot be made";
  for (size_t i = 0; i < order.size(); ++i) outcome.answers[order[i]] = std::move(solved.answers[i]);
  return outcome;
}

}  // namespace sv
