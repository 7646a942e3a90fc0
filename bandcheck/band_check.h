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
// impedance and its standing-wave ratio against the feed line.
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "bandcheck/wire_figures.h"
#include "nec/nec_batch.h"
#include "nec/nec_cut.h"
#include "nec/nec_deck.h"
#include "nec/nec_sweep_report.h"

namespace sv {

struct CheckBand {
  double low_mhz = 0;
  double high_mhz = 0;
};

struct CheckProblem {
  std::vector<CheckBand> bands;  // 1 to 6
  int lowest_deg = 0;            // the wanted take-off angles, 1 <= lowest <= highest <= 89
  int highest_deg = 0;
  double azimuth_deg = 0;
  double ground_epsilon_r = 0;
  double ground_sigma = 0;  // S/m
  double wire_diameter_cm = 0;
  double line_ohm = 600;  // the feed line of the standing-wave ratio
};

struct CheckDesign {
  double apex_deg = 0;
  double leg_length_m = 0;
  double feed_height_m = 0;
  double term_height_m = 0;
};

inline constexpr int kMaxCheckedDesigns = 3;

// The antenna of a design for NEC-2, its wires cut for `segment_frequency_mhz`.
NecDesign NecDesignOf(const CheckProblem& problem, const CheckDesign& design, double segment_frequency_mhz);

// "SV_OPT12.NEC", "SV_OPT12C.NEC" (coarse), "SV_OPT12.OUT", ...; "SV_OPT1.S1P".
std::string BandDeckFileName(int rank, int band, bool coarse);
std::string BandReportFileName(int rank, int band, bool coarse);
std::string DesignTouchstoneFileName(int rank);

// The coarse and fine solves of a band are taken to agree (NEC-2 to have
// converged) within these, as veecheck takes them.
inline constexpr double kBandConvergedGainDb = 0.5;
inline constexpr int kBandConvergedTakeoffDeg = 1;

struct FrequencyCheck {
  double frequency_mhz = 0;
  // Why NEC-2 gave nothing meaningful here, or "" when it did; the numbers
  // below are set only then.
  std::string failure;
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
  // Both centre solves physical and within the limits above in the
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
// highest first; a tie (within 1e-9 dB) and a design without a merit keep
// the model's order, those without a merit after all the others.
std::vector<int> NecRanks(std::span<const DesignCheck> designs);

// One frequency of a swept report judged: the solve's numbers, or its
// failure, with the wanted-angle gain, the take-off angle and the SWR.
FrequencyCheck JudgeFrequency(const NecFrequencySolve& answer, const CheckProblem& problem);

// The wires of a physical solve's block of the report (nothing for a
// frequency the report lacks): its currents, loads and power budget.
void JudgeWires(FrequencyCheck& check, std::optional<std::string_view> block, const NecPowerBudget& budget,
                std::string_view report_name);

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
std::vector<PlannedDeck> PlanBandDecks(const CheckProblem& problem, std::span<const CheckDesign> designs,
                                       double termination_ohm);

// The planned decks' answers judged, per design and band.
std::vector<DesignCheck> JudgeBandDecks(std::span<const PlannedDeck> plan, std::span<const NecBatchAnswer> answers,
                                        const CheckProblem& problem, size_t design_count);

// Writes every deck that can be made, solves them (`parallel` at a time,
// the largest first) and judges them; nothing when `keep_going` stopped
// the solves.
std::optional<std::vector<DesignCheck>> RunBandCheck(const NecSolver& solver, const WorkingDirectory& files,
                                                     const CheckProblem& problem, std::span<const CheckDesign> designs,
                                                     double termination_ohm, unsigned parallel,
                                                     const std::function<bool(const NecBatchProgress&)>& keep_going);
// The same, judging after a stop what the solves that ended answered: the
// frequencies of a deck a stop left unsolved fail with kStoppedFailure.
struct BandCheckResult {
  std::vector<DesignCheck> checks;
  bool stopped = false;
};
BandCheckResult RunBandCheckKeepingFinished(const NecSolver& solver, const WorkingDirectory& files,
                                            const CheckProblem& problem, std::span<const CheckDesign> designs,
                                            double termination_ohm, unsigned parallel,
                                            const std::function<bool(const NecBatchProgress&)>& keep_going);

// "SV_OPTd.S1P" of one design: the reflection coefficient against the feed
// line at every NEC-2 frequency of its bands, failed ones left out.
std::string DesignTouchstoneText(const DesignCheck& design, int rank, const CheckProblem& problem,
                                 double termination_ohm);

// "SV_OPTdb.S1P" of one design's band b (from 1): the same for that band's
// frequencies alone, so that a chart of it has one trace per band.
std::string BandTouchstoneFileName(int rank, int band);
std::string BandTouchstoneText(const DesignCheck& design, int rank, int band, const CheckProblem& problem,
                               double termination_ohm);

}  // namespace sv
