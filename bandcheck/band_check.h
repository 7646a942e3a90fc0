#pragma once
// NEC-2's check of a few designs across the bands of a problem: for each
// design and band one deck sweeping the band ("SV_OPTdb.NEC", d the
// design's rank 1-3, b the band 1-6; legs and down-leads in segments of at
// most 1/40 wavelength at the band's high edge) and one coarser deck at the
// band's centre alone ("SV_OPTdbC.NEC", 1/20), solved side by side; each
// frequency judged as a one-frequency solve is, then the values a user
// compares with the model's: the wanted-angle gain (the mean of NEC-2's
// linear total gain over the wanted whole-degree take-off angles at the
// azimuth of interest, in dBi), the main lobe's take-off angle, the feed
// impedance and its standing-wave ratio against the feed line. The check
// takes the search's records (bandproblem/band_problem.h) and computes in
// double, as NEC-2 does: each extended value is rounded to double where it
// is handed to NEC-2.
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "bandproblem/band_problem.h"
#include "nec/nec_batch.h"
#include "nec/nec_cut.h"
#include "nec/nec_sweep_report.h"

namespace sv {

inline constexpr int kMaxCheckedDesigns = 3;

// "SV_OPT12.NEC", "SV_OPT12C.NEC" (coarse), "SV_OPT12.OUT", ...; "SV_OPT1.S1P".
std::string BandDeckFileName(int rank, int band, bool coarse);
std::string BandReportFileName(int rank, int band, bool coarse);
std::string DesignTouchstoneFileName(int rank);

// Where the check of one frequency failed.
enum class CheckFailure {
  kNone,
  kCannotModel,  // no deck: NEC-2 cannot model the design or sweep the band
  kNotSolved,    // its deck was not solved
  kSolve,        // the solver failed on its deck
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

// The wanted-angle gain of a cut (gain by Eta 0..180): 10 log10 of the mean
// of 10^(G/10) over Eta = lowest..highest.
double WantedGainDbi(std::span<const double> gain_by_eta, int lowest_deg, int highest_deg);

// One deck of the check.
struct PlannedDeck {
  int rank = 0, band = 0;  // 1-based
  bool coarse = false;
  std::string deck_name, report_name;
  std::vector<double> frequencies_mhz;  // as the deck's FR card gives them
  std::string text;                     // empty when NEC-2 cannot model it
  std::string cannot_model;             // why not
  int segments = 0;
};

// The decks of `designs` (at most three, best first) on every band of
// `problem`, the loads of `termination_ohm`; a deck NEC-2 cannot model is
// planned with the reason instead of a text. Fatal only for a problem or
// resistance that is no problem at all (no bands, a resistance <= 0).
std::vector<PlannedDeck> PlanBandDecks(const BandProblem& problem, std::span<const Design> designs,
                                       double termination_ohm);

// The planned decks' answers judged, per design and band.
std::vector<DesignCheck> JudgeBandDecks(std::span<const PlannedDeck> plan, std::span<const NecBatchAnswer> answers,
                                        const BandProblem& problem, size_t design_count);

// Writes every deck that can be made, solves them (`parallel` at a time,
// the largest first) and judges them; nothing when `keep_going` stopped
// the solves.
std::optional<std::vector<DesignCheck>> RunBandCheck(const NecSolver& solver, const WorkingDirectory& files,
                                                     const BandProblem& problem, std::span<const Design> designs,
                                                     double termination_ohm, unsigned parallel,
                                                     const std::function<bool(const NecBatchProgress&)>& keep_going);

// "SV_OPTd.S1P" of one design: the reflection coefficient against the feed
// line at every NEC-2 frequency of its bands, failed ones left out.
std::string DesignTouchstoneText(const DesignCheck& design, int rank, const BandProblem& problem,
                                 double termination_ohm);

}  // namespace sv
