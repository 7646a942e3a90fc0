#include "bandcheck/band_check.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "bandcheck/feed_match.h"
#include "bandcheck/plain_number.h"
#include "bandcheck/touchstone.h"
#include "bandproblem/wanted_gain.h"
#include "console/fatal_error.h"
#include "nec/nec_deck.h"
#include "nec/nec_sweep_deck.h"

namespace sv {
namespace {

// Eta 0..90: from the front horizon to the zenith.
constexpr size_t kFrontDirections = 91;

std::string Stem(int rank, int band, bool coarse) {
  return "SV_OPT" + std::to_string(rank) + std::to_string(band) + (coarse ? "C" : "");
}

NecDesign NecDesignFor(const BandProblem& problem, const Design& design, double segment_frequency_mhz) {
  NecDesign nec;
  nec.frequency_mhz = segment_frequency_mhz;
  nec.apex_deg = static_cast<double>(design.apex_deg);
  nec.wire_diameter_cm = static_cast<double>(problem.wire_diameter_cm);
  nec.ground_epsilon_r = static_cast<double>(problem.ground_epsilon_r);
  nec.ground_sigma = static_cast<double>(problem.ground_sigma);
  nec.azimuth_deg = static_cast<double>(problem.azimuth_deg);
  nec.feed_height_m = static_cast<double>(design.feed_height_m);
  nec.term_height_m = static_cast<double>(design.term_height_m);
  nec.leg_length_m = static_cast<double>(design.leg_m);
  return nec;
}

// NEC-2 computes in double: the band's edges as it takes them.
struct NecBandEdges {
  double low_mhz = 0, high_mhz = 0;
};
NecBandEdges EdgesOf(const Band& band) {
  return {static_cast<double>(band.low_mhz), static_cast<double>(band.high_mhz)};
}

double LineOhm(const BandProblem& problem) { return static_cast<double>(problem.feed_line_ohm); }

PlannedDeck Plan(const BandProblem& problem, const Design& design, int rank, int band, bool coarse,
                 double termination_ohm) {
  const NecBandEdges edges = EdgesOf(problem.bands.at(static_cast<size_t>(band - 1)));
  PlannedDeck planned;
  planned.rank = rank;
  planned.band = band;
  planned.coarse = coarse;
  planned.deck_name = BandDeckFileName(rank, band, coarse);
  planned.report_name = BandReportFileName(rank, band, coarse);
  NecBandDeck deck;
  deck.design = NecDesignFor(problem, design, edges.high_mhz);
  deck.termination_ohm = termination_ohm;
  try {
    const NecSweep sweep = BandSweep(edges.low_mhz, edges.high_mhz);
    if (coarse) {
      // The centre of the fine sweep (as its FR card writes it, to 15
      // digits): the two solves compared are of one frequency.
      const std::vector<double> fine = NecSweepFrequencies(sweep);
      const double centre_mhz = fine[fine.size() / 2];
      deck.sweep = NecSweep{centre_mhz, centre_mhz, 1};
      deck.segments_per_wavelength = kCoarseSegmentsPerWavelength;
    } else {
      deck.sweep = sweep;
      deck.segments_per_wavelength = kFineSegmentsPerWavelength;
    }
    deck.title = "Sloping V over real ground: design " + std::to_string(rank) + " on band " + std::to_string(band) +
                 (coarse ? " at its centre (coarse)" : "") + ", written by bandopt";
    planned.frequencies_mhz = NecSweepFrequencies(deck.sweep);
    planned.segments = NecStructureOf(deck.design, deck.segments_per_wavelength, termination_ohm).total_segments;
    planned.text = NecBandDeckText(deck);
  } catch (const FatalError& error) {
    planned.text.clear();
    planned.cannot_model = error.what_failed();
    if (planned.frequencies_mhz.empty()) planned.frequencies_mhz = {coarse ? (edges.low_mhz + edges.high_mhz) / 2 : edges.low_mhz};
  }
  return planned;
}

FrequencyCheck Failed(double frequency_mhz, CheckFailure kind, std::string failure, std::string cause = "") {
  FrequencyCheck check;
  check.frequency_mhz = frequency_mhz;
  check.failure_kind = kind;
  // A failure is never without its reason: an empty one would read as a solve.
  check.failure = failure.empty() ? "not solved" : std::move(failure);
  check.failure_cause = std::move(cause);
  return check;
}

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
    if (deck.text.empty()) {
      checks.push_back(Failed(frequency_mhz, CheckFailure::kCannotModel, deck.cannot_model));
    } else if (answer == nullptr || answer->failure_kind == NecSolveFailure::kNone) {
      checks.push_back(Failed(frequency_mhz, CheckFailure::kNotSolved, answer ? answer->failure : ""));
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
  for (const NecFrequencySolve& solve :
       ReadNecSweepReport(*answer->report_text, deck.report_name, deck.frequencies_mhz,
                          static_cast<double>(problem.azimuth_deg))) {
    checks.push_back(JudgeFrequency(solve, problem));
  }
  return checks;
}

}  // namespace

std::string BandDeckFileName(int rank, int band, bool coarse) { return Stem(rank, band, coarse) + ".NEC"; }
std::string BandReportFileName(int rank, int band, bool coarse) { return Stem(rank, band, coarse) + ".OUT"; }
std::string DesignTouchstoneFileName(int rank) { return "SV_OPT" + std::to_string(rank) + ".S1P"; }

int BandCheck::FailedCount() const {
  return static_cast<int>(std::count_if(frequencies.begin(), frequencies.end(),
                                        [](const FrequencyCheck& check) { return !check.ok(); }));
}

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

bool BandCheck::Converged() const {
  if (frequencies.empty()) return false;
  const FrequencyCheck& fine = Centre();
  if (!fine.ok() || !coarse_centre.ok()) return false;
  return std::abs(fine.wanted_gain_dbi - coarse_centre.wanted_gain_dbi) <= kConvergedGainDb &&
         std::abs(fine.lobe.gain_dbi - coarse_centre.lobe.gain_dbi) <= kConvergedGainDb &&
         std::abs(fine.lobe.TakeoffDeg() - coarse_centre.lobe.TakeoffDeg()) <= kConvergedTakeoffDeg;
}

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
    return *merits[a] > *merits[b] + static_cast<double>(kMeritTieDb);
  });
  std::vector<int> ranks(designs.size());
  for (size_t position = 0; position < order.size(); ++position) ranks[order[position]] = static_cast<int>(position) + 1;
  return ranks;
}

double WantedGainDbi(std::span<const double> gain_by_eta, int lowest_deg, int highest_deg) {
  if (lowest_deg < 0 || highest_deg < lowest_deg || static_cast<size_t>(highest_deg) >= gain_by_eta.size()) {
    Fail(kIllegalFunctionCall, "the wanted take-off angles lie outside the cut");
  }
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
  check.swr = StandingWaveRatio({solve.resistance_ohm, solve.reactance_ohm}, LineOhm(problem));
  check.wanted_gain_dbi = WantedGainDbi(solve.gain_dbi, problem.lowest_takeoff_deg, problem.highest_takeoff_deg);
  const std::span<const double> gains(solve.gain_dbi), fields(solve.field_v_per_m);
  check.lobe = FindMainLobe(gains.first(kFrontDirections), fields.first(kFrontDirections));
  return check;
}

std::vector<PlannedDeck> PlanBandDecks(const BandProblem& problem, std::span<const Design> designs,
                                       double termination_ohm) {
  if (problem.bands.empty()) Fail(kIllegalFunctionCall, "a NEC-2 check without bands");
  if (!(termination_ohm > 0 && std::isfinite(termination_ohm))) {
    Fail(kIllegalFunctionCall, "a termination resistance that is not positive");
  }
  std::vector<PlannedDeck> plan;
  for (size_t d = 0; d < designs.size() && d < kMaxCheckedDesigns; ++d) {
    for (size_t b = 0; b < problem.bands.size(); ++b) {
      for (bool coarse : {false, true}) {
        plan.push_back(Plan(problem, designs[d], static_cast<int>(d) + 1, static_cast<int>(b) + 1, coarse,
                            termination_ohm));
      }
    }
  }
  return plan;
}

std::vector<DesignCheck> JudgeBandDecks(std::span<const PlannedDeck> plan, std::span<const NecBatchAnswer> answers,
                                        const BandProblem& problem, size_t design_count) {
  std::vector<DesignCheck> designs(std::min<size_t>(design_count, kMaxCheckedDesigns));
  for (DesignCheck& design : designs) design.bands.resize(problem.bands.size());
  for (size_t k = 0; k < plan.size(); ++k) {
    const PlannedDeck& deck = plan[k];
    BandCheck& band = designs.at(static_cast<size_t>(deck.rank - 1)).bands.at(static_cast<size_t>(deck.band - 1));
    std::vector<FrequencyCheck> checks = JudgeDeck(deck, k < answers.size() ? &answers[k] : nullptr, problem);
    if (deck.coarse) {
      band.coarse_centre = checks.front();
    } else {
      band.frequencies = std::move(checks);
    }
  }
  return designs;
}

std::optional<std::vector<DesignCheck>> RunBandCheck(const NecSolver& solver, const WorkingDirectory& files,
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
  std::optional<std::vector<NecBatchAnswer>> solved = SolveNecDecks(solver, files, batch, parallel, keep_going);
  if (!solved) return std::nullopt;
  std::vector<NecBatchAnswer> answers(plan.size());
  for (NecBatchAnswer& answer : answers) answer.failure = "not solved: its swept deck cannot be made";
  for (size_t i = 0; i < order.size(); ++i) answers[order[i]] = std::move((*solved)[i]);
  return JudgeBandDecks(plan, answers, problem, designs.size());
}

std::string DesignTouchstoneText(const DesignCheck& design, int rank, const BandProblem& problem,
                                 double termination_ohm) {
  std::vector<TouchstonePoint> points;
  int failed = 0;
  for (const BandCheck& band : design.bands) {
    for (const FrequencyCheck& check : band.frequencies) {
      TouchstonePoint point;
      point.frequency_mhz = check.frequency_mhz;
      if (check.ok()) {
        point.reflection = ReflectionCoefficient({check.feed_r_ohm, check.feed_x_ohm}, LineOhm(problem));
      } else {
        point.left_out_because = "NEC-2 failed (" + check.failure + ")";
        ++failed;
      }
      points.push_back(std::move(point));
    }
  }
  std::vector<std::string> comments{
      "Sloping V, design " + std::to_string(rank) + " of bandopt: feed-point reflection by NEC-2 (nec2c)",
      "reference: the feed line, " + PlainNumber(LineOhm(problem)) + " ohms; terminations " +
          PlainNumber(termination_ohm) + " ohms; decks and reports SV_OPT" + std::to_string(rank) + "b.NEC/.OUT",
  };
  if (failed > 0) {
    comments.push_back(std::to_string(failed) + " frequenc" + (failed == 1 ? "y" : "ies") +
                       " where NEC-2 failed left out (comment lines below)");
  }
  return TouchstoneText(points, LineOhm(problem), comments);
}

}  // namespace sv
