/*
 * Plans one fine deck per case and band, has them solved, and gathers the answers into one check
 * per case. The plan, the answers and the ended flags share one index, case * bands + band, on
 * which both the progress count and the judging rely. A case that a stop cut short gets no check
 * at all, while a deck that failed for another reason is judged and shows its failure.
 */
#include "bandcheck/match_run.h"

#include <cmath>
#include <cstdio>

#include "console/fatal_error.h"

namespace sv {

// Case 12 on band 3 gives "SV_M0123". Three digits hold cases up to 999, which is why
// PlanMatchDecks refuses more than kMaxMatchCases.
std::string MatchDeckStem(size_t case_number, int band) {
  char stem[32];
  std::snprintf(stem, sizeof stem, "SV_M%03zu%d", case_number, band);
  return stem;
}

std::vector<PlannedDeck> PlanMatchDecks(const BandProblem& problem, std::span<const MatchCase> cases,
                                        LoadLayout layout) {
  if (cases.size() > kMaxMatchCases) Fail(kIllegalFunctionCall, "more designs to solve than the decks' names number");
  if (problem.bands.empty()) Fail(kIllegalFunctionCall, "a NEC-2 check without bands");
  std::vector<PlannedDeck> plan;
  for (size_t c = 0; c < cases.size(); ++c) {
    const double ohm = cases[c].termination_ohm;
    if (!(ohm > 0 && std::isfinite(ohm))) Fail(kIllegalFunctionCall, "a termination resistance that is not positive");
    for (size_t b = 0; b < problem.bands.size(); ++b) {
      SweptDeckAsked asked;
      asked.rank = static_cast<int>(c) + 1;
      asked.band = static_cast<int>(b) + 1;
      asked.termination_ohm = ohm;
      asked.layout = layout;
      asked.stem = MatchDeckStem(c + 1, asked.band);
      asked.title = "Sloping V over real ground: match search design " + std::to_string(c + 1) + " on band " +
                    std::to_string(b + 1) + ", loads " + (layout == LoadLayout::kGround ? "at the ground" : "at the legs' ends") +
                    ", written by bandopt";
      // Pushed case by case, bands innermost: RunMatchSolves finds a deck again by this order.
      plan.push_back(PlanSweptDeck(problem, cases[c].design, asked));
    }
  }
  return plan;
}

MatchRun RunMatchSolves(const NecSolver& solver, const WorkingDirectory& files, const BandProblem& problem,
                        std::span<const MatchCase> cases, LoadLayout layout, unsigned parallel,
                        const std::function<bool(const MatchProgress&)>& keep_going) {
  MatchRun run;
  run.plan = PlanMatchDecks(problem, cases, layout);
  const size_t bands = problem.bands.size();
  std::vector<bool> ended(run.plan.size(), false);
  NecBatchResult solved = SolvePlannedDecks(
      solver, files, run.plan, parallel,
      [&](const NecBatchProgress& progress) {
        // Without a new list of flags the last one is kept, so the count of finished cases does
        // not fall back.
        if (progress.ended != nullptr) ended = *progress.ended;
        MatchProgress match;
        match.case_count = cases.size();
        match.deck_count = progress.total;
        match.decks_done = progress.done;
        for (size_t c = 0; c < cases.size(); ++c) {
          bool all = true;
          // With 3 bands, the second case (c = 1) owns decks 3 to 5 and counts as done only when
          // all three have ended.
          for (size_t b = 0; b < bands; ++b) all = all && ended[c * bands + b];
          if (all) ++match.cases_done;
        }
        return keep_going(match);
      },
      DeckOrder::kByDesign);
  // Deck order by design finishes cases one after another, so a stop leaves few of them half
  // solved.
  run.stopped = solved.stopped;
  run.checks.resize(cases.size());
  for (size_t c = 0; c < cases.size(); ++c) {
    DesignCheck check;
    bool whole = true;
    for (size_t b = 0; b < bands && whole; ++b) {
      const size_t k = c * bands + b;
      const NecBatchAnswer& answer = solved.answers[k];
      // A missing report alone is not enough to drop the case: only a deck the stop prevented does
      // that.
      if (!answer.report_text && answer.failure_kind == NecSolveFailure::kStopped) {
        whole = false;
        break;
      }
      BandCheck band;
      // Only the frequencies are filled in; coarse_centre keeps its defaults, as no coarse deck is
      // planned here.
      band.frequencies = JudgePlannedDeck(run.plan[k], &answer, problem);
      check.bands.push_back(std::move(band));
    }
    // Otherwise the entry stays nullopt, which keeps checks aligned with cases.
    if (whole) run.checks[c] = std::move(check);
  }
  return run;
}

}  // namespace sv
