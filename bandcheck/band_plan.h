#pragma once
// The decks of NEC-2's check (band_check.h): for each design (at most
// three, best first) and band one deck sweeping the band (SV_OPTdb.NEC,
// 1/40 wavelength at the band's high edge) and one coarser deck at the
// band's centre alone (SV_OPTdbC.NEC, 1/20), each with what it is asked.
#include <span>
#include <string>
#include <vector>

#include "bandproblem/band_problem.h"
#include "nec/nec_deck.h"

namespace sv {

inline constexpr int kMaxCheckedDesigns = 3;

// The antenna of a design for NEC-2, its wires cut for `segment_frequency_mhz`.
NecDesign NecDesignOf(const BandProblem& problem, const Design& design, double segment_frequency_mhz);

// "SV_OPT12.NEC", "SV_OPT12C.NEC" (coarse), "SV_OPT12.OUT", ...
std::string BandDeckFileName(int rank, int band, bool coarse);
std::string BandReportFileName(int rank, int band, bool coarse);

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

// What one swept deck is: its design's number and band (1-based), coarse
// (one frequency at the centre, 1/20 wave) or fine (the band's sweep, 1/40
// wave), its loads, the stem of its deck and report names (stem.NEC,
// stem.OUT) and its title line.
struct SweptDeckAsked {
  int rank = 1, band = 1;
  bool coarse = false;
  double termination_ohm = kTerminationOhm;
  LoadLayout layout = LoadLayout::kLegEnd;
  std::string stem, title;
};
// A deck NEC-2 cannot model is planned with the reason instead of a text.
PlannedDeck PlanSweptDeck(const BandProblem& problem, const Design& design, const SweptDeckAsked& asked);

// The decks of `designs` (at most three, best first) on every band of
// `problem`, the loads of `termination_ohm`; a deck NEC-2 cannot model is
// planned with the reason instead of a text. Fatal only for a problem or
// resistance that is no problem at all (no bands, a resistance <= 0).
std::vector<PlannedDeck> PlanBandDecks(const BandProblem& problem, std::span<const Design> designs,
                                       double termination_ohm);

}  // namespace sv
