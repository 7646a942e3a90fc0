/*
 * Plans, solves and judges a NEC-2 check of several designs over several bands, and writes the
 * feed-point results as Touchstone text. PlanBandDecks makes a fine swept deck and a coarse
 * one-frequency deck for each design and band. RunBandCheckKeepingFinished writes and solves the
 * usable ones and puts the answers back in plan order, and JudgeBandDecks files the judged
 * frequencies by rank and band. The order of the plan ties these steps together: answers match
 * decks by index, and a coarse deck directly follows its fine one.
 */
#include "bandcheck/band_check.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "bandcheck/feed_match.h"
#include "bandcheck/front_to_back.h"
#include "bandcheck/plain_number.h"
#include "bandcheck/touchstone.h"
#include "console/fatal_error.h"
#include "nec/nec_sweep_deck.h"

namespace sv {
namespace {

// NecRanks puts one design ahead of another only when its merit is better by more than this, so a
// difference of rounding size leaves both in their given order.
constexpr double kTieDb = 1e-9;
// Eta 0..90: from the front horizon to the zenith.
constexpr size_t kFrontDirections = 91;

// Design 2 on band 3 gives SV_OPT23, and SV_OPT23C for the coarse deck. Nothing separates the two
// numbers, so the rank has to stay a single digit: rank 1 with band 23 would read the same as rank
// 12 with band 3.
std::string Stem(int rank, int band, bool coarse) {
  return "SV_OPT" + std::to_string(rank) + std::to_string(band) + (coarse ? "C" : "");
}

// A deck that cannot be modelled is still returned, with empty text and the reason in
// cannot_model, so the plan keeps its regular layout. Empty text is the mark the later steps test
// for.
PlannedDeck Plan(const CheckProblem& problem, const CheckDesign& design, int rank, int band, bool coarse,
                 double termination_ohm) {
  const CheckBand& edges = problem.bands.at(static_cast<size_t>(band - 1));
  PlannedDeck planned;
  planned.rank = rank;
  planned.band = band;
  planned.coarse = coarse;
  planned.deck_name = BandDeckFileName(rank, band, coarse);
  planned.report_name = BandReportFileName(rank, band, coarse);
  NecBandDeck deck;
  // Both decks are cut into segments for the high edge of the band, where the wavelength is
  // shortest. A segment short enough there is short enough at the lower frequencies of the sweep
  // too.
  deck.design = NecDesignOf(problem, design, edges.high_mhz);
  deck.termination_ohm = termination_ohm;
  try {
    const NecSweep sweep = BandSweep(edges.low_mhz, edges.high_mhz);
    if (coarse) {
      // The centre of the fine sweep (as its FR card writes it, to 15
      // digits): the two solves compared are of one frequency.
      const std::vector<double> fine = NecSweepFrequencies(sweep);
      // The middle entry by integer division: index 2 of five frequencies, and index 2 of four as
      // well, the upper of the two middle ones.
      const double centre_mhz = fine[fine.size() / 2];
      deck.sweep = NecSweep{centre_mhz, centre_mhz, 1};
      deck.segments_per_wavelength = kCoarseSegmentsPerWavelength;
    } else {
      deck.sweep = sweep;
      deck.segments_per_wavelength = kFineSegmentsPerWavelength;
    }
    deck.title = "Sloping V over real ground: design " + std::to_string(rank) + " on band " + std::to_string(band) +
                 (coarse ? " at its centre (coarse)" : "") + ", written by bandopt";
    // Set ahead of the segment count and the deck text, so that a failure in either is still
    // reported at each frequency of the sweep.
    planned.frequencies_mhz = NecSweepFrequencies(deck.sweep);
    planned.segments = NecStructureOf(deck.design, deck.segments_per_wavelength, termination_ohm).total_segments;
    planned.text = NecBandDeckText(deck);
  } catch (const FatalError& error) {
    planned.text.clear();
    planned.cannot_model = error.what_failed();
    // When the sweep itself failed there are no frequencies yet, and one is put in to carry the
    // reason: for a band of 7.0 to 7.2 MHz, 7.1 on the coarse deck and 7.0 on the fine one.
    // Without it JudgeDeck would return no record, and JudgeBandDecks takes the front one of a
    // coarse deck.
    if (planned.frequencies_mhz.empty()) planned.frequencies_mhz = {coarse ? (edges.low_mhz + edges.high_mhz) / 2 : edges.low_mhz};
  }
  return planned;
}

FrequencyCheck Failed(double frequency_mhz, std::string failure) {
  FrequencyCheck check;
  check.frequency_mhz = frequency_mhz;
  // A failure is never without its reason: an empty one would read as a solve.
  check.failure = failure.empty() ? "not solved" : std::move(failure);
  return check;
}

// Without a report each planned frequency fails for the same reason: cannot_model for a deck
// without text, else the answer's own failure, else an empty string that Failed turns into "not
// solved".
std::vector<FrequencyCheck> JudgeDeck(const PlannedDeck& deck, const NecBatchAnswer* answer,
                                      const CheckProblem& problem) {
  std::vector<FrequencyCheck> checks;
  if (deck.text.empty() || answer == nullptr || !answer->report_text) {
    const std::string why = deck.text.empty() ? deck.cannot_model : answer ? answer->failure : "";
    for (double frequency_mhz : deck.frequencies_mhz) checks.push_back(Failed(frequency_mhz, why));
    return checks;
  }
  const std::vector<NecFrequencySolve> solves =
      ReadNecSweepReport(*answer->report_text, deck.report_name, deck.frequencies_mhz, problem.azimuth_deg);
  const std::vector<std::optional<std::string_view>> blocks = NecSweepBlocks(*answer->report_text, deck.frequencies_mhz);
  for (size_t k = 0; k < solves.size(); ++k) {
    checks.push_back(JudgeFrequency(solves[k], problem));
    // The power budget lies inside the solve, which is dereferenced here, so the wires wait until
    // JudgeFrequency has passed the frequency.
    if (checks.back().ok()) JudgeWires(checks.back(), blocks.at(k), solves[k].solve->power, deck.report_name);
  }
  return checks;
}

}  // namespace

NecDesign NecDesignOf(const CheckProblem& problem, const CheckDesign& design, double segment_frequency_mhz) {
  NecDesign nec;
  nec.frequency_mhz = segment_frequency_mhz;
  nec.apex_deg = design.apex_deg;
  nec.wire_diameter_cm = problem.wire_diameter_cm;
  nec.ground_epsilon_r = problem.ground_epsilon_r;
  nec.ground_sigma = problem.ground_sigma;
  nec.azimuth_deg = problem.azimuth_deg;
  nec.feed_height_m = design.feed_height_m;
  nec.term_height_m = design.term_height_m;
  nec.leg_length_m = design.leg_length_m;
  return nec;
}

std::string BandDeckFileName(int rank, int band, bool coarse) { return Stem(rank, band, coarse) + ".NEC"; }
std::string BandReportFileName(int rank, int band, bool coarse) { return Stem(rank, band, coarse) + ".OUT"; }
std::string DesignTouchstoneFileName(int rank) { return "SV_OPT" + std::to_string(rank) + ".S1P"; }

int BandCheck::FailedCount() const {
  return static_cast<int>(std::count_if(frequencies.begin(), frequencies.end(),
                                        [](const FrequencyCheck& check) { return !check.ok(); }));
}

// The lowest gain of the band, or nothing when even one frequency failed: a minimum over the
// others could hide the true worst.
std::optional<double> BandCheck::WorstWantedGain() const {
  if (frequencies.empty() || FailedCount() > 0) return std::nullopt;
  double worst = frequencies.front().wanted_gain_dbi;
  for (const FrequencyCheck& check : frequencies) worst = std::min(worst, check.wanted_gain_dbi);
  return worst;
}

// Here the worst is the largest value, under the same all-or-nothing rule.
std::optional<double> BandCheck::WorstSwr() const {
  if (frequencies.empty() || FailedCount() > 0) return std::nullopt;
  double worst = frequencies.front().swr;
  for (const FrequencyCheck& check : frequencies) worst = std::max(worst, check.swr);
  return worst;
}

// Compares the fine and coarse solves of the band's centre in wanted gain, lobe gain and take-off
// angle. A difference equal to the tolerance passes, and a NaN does not, as its comparison is
// false. The empty test has to come before Centre() is asked for a frequency.
bool BandCheck::Converged() const {
  if (frequencies.empty()) return false;
  const FrequencyCheck& fine = Centre();
  if (!fine.ok() || !coarse_centre.ok()) return false;
  return std::abs(fine.wanted_gain_dbi - coarse_centre.wanted_gain_dbi) <= kBandConvergedGainDb &&
         std::abs(fine.lobe.gain_dbi - coarse_centre.lobe.gain_dbi) <= kBandConvergedGainDb &&
         std::abs(fine.lobe.TakeoffDeg() - coarse_centre.lobe.TakeoffDeg()) <= kBandConvergedTakeoffDeg;
}

// The worst band decides: worst gains of 5, 3 and 4 dBi give a merit of 3. A band without a worst
// gain withholds the merit, so that no design is ranked on part of its bands.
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

// Sorts indices, not the designs, and then inverts the order so that ranks line up with the input.
// Merits of 4, 6 and none give the order 1, 0, 2 and so the ranks 2, 1, 3.
std::vector<int> NecRanks(std::span<const DesignCheck> designs) {
  std::vector<size_t> order(designs.size());
  std::iota(order.begin(), order.end(), size_t{0});
  std::vector<std::optional<double>> merits;
  for (const DesignCheck& design : designs) merits.push_back(design.Merit());
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    // A design with a merit goes before one without. Two without compare as equal, and the stable
    // sort keeps them as given.
    if (!merits[a] || !merits[b]) return merits[a].has_value() && !merits[b].has_value();
    return *merits[a] > *merits[b] + kTieDb;
  });
  std::vector<int> ranks(designs.size());
  for (size_t position = 0; position < order.size(); ++position) ranks[order[position]] = static_cast<int>(position) + 1;
  return ranks;
}

// The mean is taken of linear power, not of decibels: 0 and 10 dBi are 1 and 10, whose mean 5.5 is
// about 7.4 dBi. The index into gain_by_eta is the angle in whole degrees, and both end angles
// count, hence the + 1 in the divisor.
double WantedGainDbi(std::span<const double> gain_by_eta, int lowest_deg, int highest_deg) {
  if (lowest_deg < 0 || highest_deg < lowest_deg || static_cast<size_t>(highest_deg) >= gain_by_eta.size()) {
    Fail(kIllegalFunctionCall, "the wanted take-off angles lie outside the cut");
  }
  double sum = 0;
  for (int eta = lowest_deg; eta <= highest_deg; ++eta) sum += std::pow(10.0, gain_by_eta[static_cast<size_t>(eta)] / 10);
  return 10 * std::log10(sum / (highest_deg - lowest_deg + 1));
}

FrequencyCheck JudgeFrequency(const NecFrequencySolve& answer, const CheckProblem& problem) {
  if (!answer.ok()) return Failed(answer.frequency_mhz, answer.failure);
  const NecSolve& solve = *answer.solve;
  FrequencyCheck check;
  check.frequency_mhz = answer.frequency_mhz;
  check.feed_r_ohm = solve.resistance_ohm;
  check.feed_x_ohm = solve.reactance_ohm;
  check.swr = StandingWaveRatio({solve.resistance_ohm, solve.reactance_ohm}, problem.line_ohm);
  check.wanted_gain_dbi = WantedGainDbi(solve.gain_dbi, problem.lowest_deg, problem.highest_deg);
  // The lobe is looked for in entries 0 to 90 alone, and first() needs both arrays to hold at
  // least those 91. FrontToBackDb below gets the whole cut.
  const std::span<const double> gains(solve.gain_dbi), fields(solve.field_v_per_m);
  check.lobe = FindMainLobe(gains.first(kFrontDirections), fields.first(kFrontDirections));
  check.front_to_back_db = FrontToBackDb(solve.gain_dbi, problem.lowest_deg, problem.highest_deg);
  return check;
}

// Adds the wire currents to a frequency that has already passed. Trouble here is noted in
// wires_failure and leaves check.failure alone, so the gain and SWR of the frequency still count.
void JudgeWires(FrequencyCheck& check, std::optional<std::string_view> block, const NecPowerBudget& budget,
                std::string_view report_name) {
  check.wires.reset();
  if (!block) {
    check.wires_failure = "not in the report";
    return;
  }
  const std::string where = std::string(report_name) + " at " + NecCardNumber(check.frequency_mhz) + " MHz";
  try {
    const NecCurrents currents = ReadNecCurrents(*block, where);
    // Filled as a local and moved into the check once complete: a FatalError halfway leaves
    // check.wires empty, as reset above, and not half filled.
    FrequencyCheck::Wires wires;
    wires.leg_profile = LegCurrentProfile(currents);
    wires.input_power_w = budget.input_power_w;
    wires.leg_current_ratio = LegCurrentRatio(currents);
    wires.termination = TerminationPowerOf(currents, budget, where);
    check.wires = std::move(wires);
    check.wires_failure.clear();
  } catch (const FatalError& error) {
    check.wires_failure = error.what_failed();
  }
}

// The order is design, then band, then fine before coarse, so two designs on three bands give 12
// decks. RunBandCheckKeepingFinished relies on it when it looks at plan[k - 1] for the fine deck
// of a coarse one. Designs beyond kMaxCheckedDesigns are passed over without an error.
std::vector<PlannedDeck> PlanBandDecks(const CheckProblem& problem, std::span<const CheckDesign> designs,
                                       double termination_ohm) {
  if (problem.bands.empty()) Fail(kIllegalFunctionCall, "a NEC-2 check without bands");
  // Written as a negated test so that a NaN, which compares false with everything, is refused
  // along with zero, negative and infinite values.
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

// Ranks and bands count from 1 and become indices here; at() throws for a deck outside the designs
// or bands given. Where answers is shorter than the plan, the decks beyond its end are judged as
// having no answer.
std::vector<DesignCheck> JudgeBandDecks(std::span<const PlannedDeck> plan, std::span<const NecBatchAnswer> answers,
                                        const CheckProblem& problem, size_t design_count) {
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
                                                     const CheckProblem& problem, std::span<const CheckDesign> designs,
                                                     double termination_ohm, unsigned parallel,
                                                     const std::function<bool(const NecBatchProgress&)>& keep_going) {
  BandCheckResult result =
      RunBandCheckKeepingFinished(solver, files, problem, designs, termination_ohm, parallel, keep_going);
  // A stopped run is dropped whole, even the decks that had finished. A caller who wants those
  // uses RunBandCheckKeepingFinished.
  if (result.stopped) return std::nullopt;
  return std::move(result.checks);
}

BandCheckResult RunBandCheckKeepingFinished(const NecSolver& solver, const WorkingDirectory& files,
                                            const CheckProblem& problem, std::span<const CheckDesign> designs,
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
  // 200 segments at one frequency cost 8,000,000 and go before 100 segments at five, which cost
  // 5,000,000. The product is taken in double because the cube alone passes the range of a 32-bit
  // int from 1291 segments on.
  auto cost = [&](size_t k) {
    const double segments = plan[k].segments;
    return segments * segments * segments * static_cast<double>(plan[k].frequencies_mhz.size());
  };
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return cost(a) > cost(b); });
  std::vector<NecBatchDeck> batch;
  // The batch is built in the sorted order, so solved.answers[i] belongs to plan[order[i]]. The
  // loop after the solves uses this to undo the sort.
  for (size_t k : order) {
    files.ReplaceFile(plan[k].deck_name, plan[k].text);
    batch.push_back(NecBatchDeck{plan[k].deck_name, plan[k].report_name});
  }
  NecBatchResult solved = SolveNecDecksKeepingFinished(solver, files, batch, parallel, keep_going);
  std::vector<NecBatchAnswer> answers(plan.size());
  // Preset for all decks and overwritten for those solved. It ends up shown just for a coarse deck
  // whose fine one has no text, as JudgeDeck gives cannot_model for a deck without text of its
  // own.
  for (NecBatchAnswer& answer : answers) answer.failure = "not solved: its swept deck cannot be made";
  for (size_t i = 0; i < order.size(); ++i) answers[order[i]] = std::move(solved.answers[i]);
  return BandCheckResult{JudgeBandDecks(plan, answers, problem, designs.size()), solved.stopped};
}

namespace {

// The points of `bands`' frequencies, failed ones left out with the reason;
// `failed` counts those.
std::vector<TouchstonePoint> TouchstonePointsOf(std::span<const BandCheck> bands, double line_ohm, int& failed) {
  std::vector<TouchstonePoint> points;
  for (const BandCheck& band : bands) {
    for (const FrequencyCheck& check : band.frequencies) {
      TouchstonePoint point;
      point.frequency_mhz = check.frequency_mhz;
      if (check.ok()) {
        point.reflection = ReflectionCoefficient({check.feed_r_ohm, check.feed_x_ohm}, line_ohm);
      } else {
        point.left_out_because = "NEC-2 failed (" + check.failure + ")";
        // Added to and not reset, so the caller has to start the count at zero.
        ++failed;
      }
      points.push_back(std::move(point));
    }
  }
  return points;
}

std::string TouchstoneOf(std::span<const BandCheck> bands, std::string first_comment, const std::string& reports,
                         const CheckProblem& problem, double termination_ohm) {
  int failed = 0;
  // The points come first because making them also sets failed, which decides whether the extra
  // comment line is added.
  const std::vector<TouchstonePoint> points = TouchstonePointsOf(bands, problem.line_ohm, failed);
  std::vector<std::string> comments{
      std::move(first_comment),
      "reference: the feed line, " + PlainNumber(problem.line_ohm) + " ohms; terminations " +
          PlainNumber(termination_ohm) + " ohms; decks and reports " + reports,
  };
  if (failed > 0) {
    comments.push_back(std::to_string(failed) + " frequenc" + (failed == 1 ? "y" : "ies") +
                       " where NEC-2 failed left out (comment lines below)");
  }
  return TouchstoneText(points, problem.line_ohm, comments);
}

}  // namespace

// The b in the file name below is a plain letter in the place of the band number, as this text
// covers all bands of the design.
std::string DesignTouchstoneText(const DesignCheck& design, int rank, const CheckProblem& problem,
                                 double termination_ohm) {
  return TouchstoneOf(design.bands,
                      "Sloping V, design " + std::to_string(rank) + " of bandopt: feed-point reflection by NEC-2 (nec2c)",
                      "SV_OPT" + std::to_string(rank) + "b.NEC/.OUT", problem, termination_ohm);
}

// Band 3 of design 2 gives SV_OPT23.S1P, beside SV_OPT2.S1P for the whole design.
std::string BandTouchstoneFileName(int rank, int band) {
  return "SV_OPT" + std::to_string(rank) + std::to_string(band) + ".S1P";
}

std::string BandTouchstoneText(const DesignCheck& design, int rank, int band, const CheckProblem& problem,
                               double termination_ohm) {
  const CheckBand& edges = problem.bands.at(static_cast<size_t>(band - 1));
  // The one band is viewed as a span of length 1, so it takes the same path as a whole design. The
  // band number counts from 1, and at() throws when the design has no such band.
  return TouchstoneOf(std::span<const BandCheck>(&design.bands.at(static_cast<size_t>(band - 1)), 1),
                      "Sloping V, design " + std::to_string(rank) + " of bandopt on band " + std::to_string(band) + ", " +
                          PlainNumber(edges.low_mhz) + "-" + PlainNumber(edges.high_mhz) +
                          " MHz: feed-point reflection by NEC-2 (nec2c)",
                      BandDeckFileName(rank, band, false) + "/.OUT", problem, termination_ohm);
}

}  // namespace sv
