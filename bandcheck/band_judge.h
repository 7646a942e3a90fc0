#pragma once
// The answers of NEC-2's check (band_check.h) judged: each frequency of a
// swept report as a one-frequency solve is, then the values a user compares
// with the model's: the wanted-angle gain (the mean of NEC-2's linear total
// gain over the wanted whole-degree take-off angles at the azimuth of
// interest, in dBi), the main lobe's take-off angle, the feed impedance and
// its standing-wave ratio against the feed line; per band its worst values
// and whether NEC-2 has converged, per design NEC-2's merit and rank.
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "bandcheck/band_plan.h"
#include "bandcheck/wire_figures.h"
#include "bandproblem/band_problem.h"
#include "nec/nec_batch.h"
#include "nec/nec_cut.h"
#include "nec/nec_sweep_report.h"

namespace sv {

// The feed line as the check computes with it: in double.
double CheckLineOhm(const BandProblem& problem);

// Where the check of one frequency failed.
enum class CheckFailure {
  kNone,
  kCannotModel,  // no deck: NEC-2 cannot model the design or sweep the band
  kNotSolved,    // its deck was not solved
  kSolve,        // the solver failed on its deck
  kStopped,      // the check was stopped before its deck was solved
  kNotInReport,  // the deck's report holds no block for it
  kUnreadable,   // its block of the report cannot be read
  kNotPhysical,  // its solve is not physical
};

struct FrequencyCheck {
  double frequency_mhz = 0;
  // Why NEC-2 gave nothing meaningful here, or "" when it did; the numbers
  // below are set only then. For a failed solve (kSolve) also the solver's
  // message as a row that names the deck already says it
  // (NecBatchAnswer::failure_cause).
  std::string failure;
  CheckFailure failure_kind = CheckFailure::kNone;
  std::string failure_cause;
  double feed_r_ohm = 0, feed_x_ohm = 0;
  double swr = 0;
  double wanted_gain_dbi = 0;
  // The largest gain from the front horizon to the zenith at the azimuth.
  MainLobe lobe;
  // The wanted-angle gain less the same mean over those angles behind.
  double front_to_back_db = 0;
  // What the report's currents and loads say, when they could be read
  // (else `wires_failure` says why): a solve is judged without them.
  struct Wires {
    std::vector<CurrentPoint> leg_profile;  // for the deck's 1 V at the feed
    double input_power_w = 0;               // that 1 V's, from the budget
    double leg_current_ratio = 0;
    TerminationPower termination;
  };
  std::optional<Wires> wires;
  std::string wires_failure;
  bool ok() const { return failure.empty(); }
};

struct BandCheck {
  std::vector<FrequencyCheck> frequencies;  // the sweep, ascending
  FrequencyCheck coarse_centre;             // the 1/20-wave deck at the centre
  const FrequencyCheck& Centre() const { return frequencies.at(frequencies.size() / 2); }
  int FailedCount() const;
  // Over the band's frequencies; nothing when one of them failed.
  std::optional<double> WorstWantedGain() const;
  std::optional<double> WorstSwr() const;
  // Both centre solves physical and within NEC-2's convergence limits
  // (kConvergedGainDb, kConvergedTakeoffDeg of nec/nec_deck.h) in the
  // wanted-angle gain, the main lobe's gain and its take-off angle.
  bool Converged() const;
};

struct DesignCheck {
  std::vector<BandCheck> bands;
  // NEC-2's merit: the lowest wanted-angle gain over all the bands'
  // frequencies; nothing when one of them failed.
  std::optional<double> Merit() const;
};

// NEC-2's rank (1-based) of each design, in the order given: by merit,
// highest first; a tie (within kMeritTieDb) and a design without a merit keep
// the model's order, those without a merit after all the others.
std::vector<int> NecRanks(std::span<const DesignCheck> designs);

// One frequency of a swept report judged: the solve's numbers, or its
// failure, with the wanted-angle gain, the take-off angle and the SWR.
FrequencyCheck JudgeFrequency(const NecFrequencySolve& answer, const BandProblem& problem);

// The wires of a physical solve's block of the report (nothing for a
// frequency the report lacks): its currents, loads and power budget.
void JudgeWires(FrequencyCheck& check, std::optional<std::string_view> block, const NecPowerBudget& budget,
                std::string_view report_name);

// The wanted-angle gain of a cut (gain by Eta 0..180): WantedAngleMeanDbi
// of the gains at Eta = lowest..highest.
double WantedGainDbi(std::span<const double> gain_by_eta, int lowest_deg, int highest_deg);

// The frequencies of one planned deck judged from its answer (nothing, or
// an answer without a report: every frequency failed with its reason),
// with what its currents say (JudgeWires).
std::vector<FrequencyCheck> JudgePlannedDeck(const PlannedDeck& deck, const NecBatchAnswer* answer,
                                             const BandProblem& problem);

// The planned decks' answers judged, per design and band.
std::vector<DesignCheck> JudgeBandDecks(std::span<const PlannedDeck> plan, std::span<const NecBatchAnswer> answers,
                                        const BandProblem& problem, size_t design_count);

}  // namespace sv
