#include "bandcheck/band_batch.h"

#include <algorithm>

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
  // The largest solves first (segments cubed, times the frequencies), so
  // that the last one to end is a small one.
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
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return cost(a) > cost(b); });
  std::vector<NecBatchDeck> batch;
  for (size_t k : order) {
    files.ReplaceFile(plan[k].deck_name, plan[k].text);
    batch.push_back(NecBatchDeck{plan[k].deck_name, plan[k].report_name});
  }
  NecBatchResult solved = SolveNecDecksKeepingFinished(solver, files, batch, parallel, keep_going);
  std::vector<NecBatchAnswer> answers(plan.size());
  for (NecBatchAnswer& answer : answers) answer.failure = "not solved: its swept deck cannot be made";
  for (size_t i = 0; i < order.size(); ++i) answers[order[i]] = std::move(solved.answers[i]);
  return BandCheckResult{JudgeBandDecks(plan, answers, problem, designs.size()), solved.stopped};
}

}  // namespace sv
