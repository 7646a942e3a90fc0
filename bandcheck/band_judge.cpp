/*
 * Turns the solver's answers into judged frequencies, grouped by band and design. JudgeBandDecks
 * hands each planned deck to JudgeDeck, which reads the report, judges each frequency and then its
 * wires; a deck without a report goes to FailedDeck. A failed solve becomes a record with a kind
 * and a reason, and the band and design summaries then give no value instead of a partial one.
 * Answers belong to decks by their index in the plan.
 */
#include "bandcheck/band_judge.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "bandcheck/feed_match.h"
#include "bandcheck/front_to_back.h"
#include "bandproblem/wanted_gain.h"
#include "console/fatal_error.h"
#include "nec/nec_deck.h"

namespace sv {
namespace {

// Eta 0..90: from the front horizon to the zenith.
constexpr size_t kFrontDirections = 91;

// The cause is passed on just for stopped and failed solves; for the other kinds it stays empty.
FrequencyCheck Failed(double frequency_mhz, CheckFailure kind, std::string failure, std::string cause = "") {
  FrequencyCheck check;
  check.frequency_mhz = frequency_mhz;
  check.failure_kind = kind;
  // A failure is never without its reason: an empty one would read as a solve.
  check.failure = failure.empty() ? "not solved" : std::move(failure);
  check.failure_cause = std::move(cause);
  return check;
}

// JudgeFrequency asks this only for an answer that is not ok, so kNone is not expected; it shares
// the result of kNotPhysical to give each value an answer.
CheckFailure KindOf(NecFrequencyFailure failure) {
  switch (failure) {
    case NecFrequencyFailure::kNotInReport:
      return CheckFailure::kNotInReport;
    case NecFrequencyFailure::kUnreadable:
      return CheckFailure::kUnreadable;
    case NecFrequencyFailure::kNotPhysical:
    case NecFrequencyFailure::kNone:
      break;
  }
  return CheckFailure::kNotPhysical;
}

// Every frequency of a deck that gave no report failed alike.
std::vector<FrequencyCheck> FailedDeck(const PlannedDeck& deck, const NecBatchAnswer* answer) {
  std::vector<FrequencyCheck> checks;
  for (double frequency_mhz : deck.frequencies_mhz) {
    // Tested before the answer, because SolvePlannedDecks gives a deck without text an answer too,
    // with a general reason that would hide the deck's own.
    if (deck.text.empty()) {
      checks.push_back(Failed(frequency_mhz, CheckFailure::kCannotModel, deck.cannot_model));
    } else if (answer == nullptr || answer->failure_kind == NecSolveFailure::kNone) {
      // An answer may lack both a report and a kind of failure; its text is still passed on, and
      // an empty one becomes "not solved".
      checks.push_back(Failed(frequency_mhz, CheckFailure::kNotSolved, answer ? answer->failure : ""));
    } else if (answer->failure_kind == NecSolveFailure::kStopped) {
      checks.push_back(Failed(frequency_mhz, CheckFailure::kStopped, answer->failure, answer->failure_cause));
    } else {
      checks.push_back(Failed(frequency_mhz, CheckFailure::kSolve, answer->failure, answer->failure_cause));
    }
  }
  return checks;
}

std::vector<FrequencyCheck> JudgeDeck(const PlannedDeck& deck, const NecBatchAnswer* answer,
                                      const BandProblem& problem) {
  if (deck.text.empty() || answer == nullptr || !answer->report_text) return FailedDeck(deck, answer);
  std::vector<FrequencyCheck> checks;
  const std::vector<NecFrequencySolve> solves = ReadNecSweepReport(
      *answer->report_text, deck.report_name, deck.frequencies_mhz, static_cast<double>(problem.azimuth_deg));
  // Solves and blocks are both asked for by the deck's frequency list, and the loop pairs them by
  // index.
  const std::vector<std::optional<std::string_view>> blocks = NecSweepBlocks(*answer->report_text, deck.frequencies_mhz);
  for (size_t k = 0; k < solves.size(); ++k) {
    checks.push_back(JudgeFrequency(solves[k], problem));
    if (checks.back().ok()) JudgeWires(checks.back(), blocks.at(k), solves[k].solve->power, deck.report_name);
  }
  return checks;
}

}  // namespace

// Lets a caller judge a single deck, without the plan that JudgeBandDecks needs.
std::vector<FrequencyCheck> JudgePlannedDeck(const PlannedDeck& deck, const NecBatchAnswer* answer,
                                             const BandProblem& problem) {
  return JudgeDeck(deck, answer, problem);
}

double CheckLineOhm(const BandProblem& problem) { return static_cast<double>(problem.feed_line_ohm); }

int BandCheck::FailedCount() const {
  return static_cast<int>(std::count_if(frequencies.begin(), frequencies.end(),
                                        [](const FrequencyCheck& check) { return !check.ok(); }));
}

// One failed frequency leaves the band without a worst gain, since the missing value might have
// been the lowest.
std::optional<double> BandCheck::WorstWantedGain() const {
  if (frequencies.empty() || FailedCount() > 0) return std::nullopt;
  double worst = frequencies.front().wanted_gain_dbi;
  for (const FrequencyCheck& check : frequencies) worst = std::min(worst, check.wanted_gain_dbi);
  return worst;
}

std::optional<double> BandCheck::WorstSwr() const {
  if (frequencies.empty() || FailedCount() > 0) return std::nullopt;
  double worst = frequencies.front().swr;
  for (const FrequencyCheck& check : frequencies) worst = std::max(worst, check.swr);
  return worst;
}

// All three differences have to be within tolerance, the limit itself included. If either solve of
// the centre failed there is nothing to compare, and the band counts as not converged.
bool BandCheck::Converged() const {
  if (frequencies.empty()) return false;
  const FrequencyCheck& fine = Centre();
  if (!fine.ok() || !coarse_centre.ok()) return false;
  return std::abs(fine.wanted_gain_dbi - coarse_centre.wanted_gain_dbi) <= kConvergedGainDb &&
         std::abs(fine.lobe.gain_dbi - coarse_centre.lobe.gain_dbi) <= kConvergedGainDb &&
         std::abs(fine.lobe.TakeoffDeg() - coarse_centre.lobe.TakeoffDeg()) <= kConvergedTakeoffDeg;
}

// The minimum over the bands of their minimum over the frequencies, so a design is as good as its
// weakest frequency anywhere.
std::optional<double> DesignCheck::Merit() const {
  if (bands.empty()) return std::nullopt;
  std::optional<double> merit;
  for (const BandCheck& band : bands) {
    const std::optional<double> worst = band.WorstWantedGain();
    if (!worst) return std::nullopt;
    merit = merit ? std::min(*merit, *worst) : *worst;
  }
  return merit;
}

std::vector<int> NecRanks(std::span<const DesignCheck> designs) {
  std::vector<size_t> order(designs.size());
  std::iota(order.begin(), order.end(), size_t{0});
  std::vector<std::optional<double>> merits;
  for (const DesignCheck& design : designs) merits.push_back(design.Merit());
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    if (!merits[a] || !merits[b]) return merits[a].has_value() && !merits[b].has_value();
    // A lead of no more than the tie counts as equal, and the stable sort then keeps the earlier
    // design ahead.
    return *merits[a] > *merits[b] + static_cast<double>(kMeritTieDb);
  });
  std::vector<int> ranks(designs.size());
  // Turns positions into ranks from 1: an order of 2, 0, 1 gives the ranks 2, 3, 1.
  for (size_t position = 0; position < order.size(); ++position) ranks[order[position]] = static_cast<int>(position) + 1;
  return ranks;
}

double WantedGainDbi(std::span<const double> gain_by_eta, int lowest_deg, int highest_deg) {
  if (lowest_deg < 0 || highest_deg < lowest_deg || static_cast<size_t>(highest_deg) >= gain_by_eta.size()) {
    Fail(kIllegalFunctionCall, "the wanted take-off angles lie outside the cut");
  }
  // subspan takes a start and a length: 10 to 20 degrees is start 10 and length 11. The range test
  // has to come first, as a subspan beyond the end is undefined.
  return WantedAngleMeanDbi(
      gain_by_eta.subspan(static_cast<size_t>(lowest_deg), static_cast<size_t>(highest_deg - lowest_deg + 1)));
}

FrequencyCheck JudgeFrequency(const NecFrequencySolve& answer, const BandProblem& problem) {
  if (!answer.ok()) return Failed(answer.frequency_mhz, KindOf(answer.failure_kind), answer.failure);
  const NecSolve& solve = *answer.solve;
  FrequencyCheck check;
  check.frequency_mhz = answer.frequency_mhz;
  check.feed_r_ohm = solve.resistance_ohm;
  check.feed_x_ohm = solve.reactance_ohm;
  check.swr = StandingWaveRatio({solve.resistance_ohm, solve.reactance_ohm}, CheckLineOhm(problem));
  check.wanted_gain_dbi = WantedGainDbi(solve.gain_dbi, problem.lowest_takeoff_deg, problem.highest_takeoff_deg);
  // The lobe search gets the front quarter circle alone, which needs at least 91 entries in each
  // array; FrontToBackDb gets the full cut.
  const std::span<const double> gains(solve.gain_dbi), fields(solve.field_v_per_m);
  check.lobe = FindMainLobe(gains.first(kFrontDirections), fields.first(kFrontDirections));
  check.front_to_back_db = FrontToBackDb(solve.gain_dbi, problem.lowest_takeoff_deg, problem.highest_takeoff_deg);
  return check;
}

void JudgeWires(FrequencyCheck& check, std::optional<std::string_view> block, const NecPowerBudget& budget,
                std::string_view report_name) {
  // Cleared first, so that each early way out leaves no wires from an earlier call beside the new
  // failure.
  check.wires.reset();
  if (!block) {
    check.wires_failure = "not in the report";
    return;
  }
  const std::string where = std::string(report_name) + " at " + NecCardNumber(check.frequency_mhz) + " MHz";
  try {
    const NecCurrents currents = ReadNecCurrents(*block, where);
    FrequencyCheck::Wires wires;
    wires.leg_profile = LegCurrentProfile(currents);
    wires.input_power_w = budget.input_power_w;
    wires.leg_current_ratio = LegCurrentRatio(currents);
    wires.termination = TerminationPowerOf(currents, budget, where);
    // Reached only when all the readings above succeeded, so the check holds either complete wires
    // or none.
    check.wires = std::move(wires);
    check.wires_failure.clear();
  } catch (const FatalError& error) {
    check.wires_failure = error.what_failed();
  }
}

std::vector<DesignCheck> JudgeBandDecks(std::span<const PlannedDeck> plan, std::span<const NecBatchAnswer> answers,
                                        const BandProblem& problem, size_t design_count) {
  // Capped as the plan is, so a larger design_count yields no empty designs past the limit.
  std::vector<DesignCheck> designs(std::min<size_t>(design_count, kMaxCheckedDesigns));
  for (DesignCheck& design : designs) design.bands.resize(problem.bands.size());
  for (size_t k = 0; k < plan.size(); ++k) {
    const PlannedDeck& deck = plan[k];
    BandCheck& band = designs.at(static_cast<size_t>(deck.rank - 1)).bands.at(static_cast<size_t>(deck.band - 1));
    std::vector<FrequencyCheck> checks = JudgeDeck(deck, k < answers.size() ? &answers[k] : nullptr, problem);
    if (deck.coarse) {
      // A coarse deck holds one frequency, so its front record is the whole result.
      band.coarse_centre = checks.front();
    } else {
      band.frequencies = std::move(checks);
    }
  }
  return designs;
}

}  // namespace sv
