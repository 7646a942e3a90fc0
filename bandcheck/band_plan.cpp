/*
 * Turns a problem's bands and designs into NEC-2 decks held in memory, with their names,
 * frequencies, segment count and text. PlanBandDecks checks its arguments, then goes through Plan
 * to PlanSweptDeck, which builds a deck and can also be called directly with another stem and
 * title. A FatalError raised while a deck is being built is kept in that deck as its reason, so
 * one impossible design does not stop the others.
 */
#include "bandcheck/band_plan.h"

#include <cmath>

#include "console/fatal_error.h"
#include "nec/nec_deck.h"
#include "nec/nec_sweep_deck.h"

namespace sv {
namespace {

// Rank 1 on band 2 gives "SV_OPT12", or "SV_OPT12C" when coarse. The numbers are joined without a
// separator, so the names stay distinct only while the rank is a single digit.
std::string Stem(int rank, int band, bool coarse) {
  return "SV_OPT" + std::to_string(rank) + std::to_string(band) + (coarse ? "C" : "");
}

// NEC-2 computes in double: the band's edges as it takes them.
struct NecBandEdges {
  double low_mhz = 0, high_mhz = 0;
};
NecBandEdges EdgesOf(const Band& band) {
  return {static_cast<double>(band.low_mhz), static_cast<double>(band.high_mhz)};
}

}  // namespace

PlannedDeck PlanSweptDeck(const BandProblem& problem, const Design& design, const SweptDeckAsked& asked) {
  const int band = asked.band;
  const bool coarse = asked.coarse;
  // The band counts from 1 and the vector from 0. at() throws for a band the problem lacks, and as
  // this is outside the try below, that error reaches the caller.
  const NecBandEdges edges = EdgesOf(problem.bands.at(static_cast<size_t>(band - 1)));
  PlannedDeck planned;
  planned.rank = asked.rank;
  planned.band = band;
  planned.coarse = coarse;
  planned.deck_name = asked.stem + ".NEC";
  planned.report_name = asked.stem + ".OUT";
  NecBandDeck deck;
  // Cut for the high edge, where the wave is shortest, so the segments are fine enough lower in
  // the band too. The coarse deck is also cut for this edge, not for its centre.
  deck.design = NecDesignOf(problem, design, edges.high_mhz);
  deck.termination_ohm = asked.termination_ohm;
  deck.layout = asked.layout;
  try {
    const NecSweep sweep = BandSweep(edges.low_mhz, edges.high_mhz);
    if (coarse) {
      // The centre of the fine sweep (as its FR card writes it, to 15
      // digits): the two solves compared are of one frequency.
      const std::vector<double> fine = NecSweepFrequencies(sweep);
      // Of 5 frequencies this takes index 2, of 4 also index 2. BandCheck::Centre uses the same
      // rule, so both must change together.
      const double centre_mhz = fine[fine.size() / 2];
      deck.sweep = NecSweep{centre_mhz, centre_mhz, 1};
      deck.segments_per_wavelength = kCoarseSegmentsPerWavelength;
    } else {
      deck.sweep = sweep;
      deck.segments_per_wavelength = kFineSegmentsPerWavelength;
    }
    deck.title = asked.title;
    // Set before the steps below that can fail, so a deck refused there still lists its real
    // frequencies.
    planned.frequencies_mhz = NecSweepFrequencies(deck.sweep);
    planned.segments =
        NecStructureOf(deck.design, deck.segments_per_wavelength, deck.termination_ohm, deck.layout).total_segments;
    planned.text = NecBandDeckText(deck);
  } catch (const FatalError& error) {
    planned.text.clear();
    planned.cannot_model = error.what_failed();
    // Empty when the sweep itself was refused. One frequency is then put in to carry the failure:
    // for edges 14 and 15 MHz, 14.5 in the coarse deck and 14 in the fine one.
    if (planned.frequencies_mhz.empty()) planned.frequencies_mhz = {coarse ? (edges.low_mhz + edges.high_mhz) / 2 : edges.low_mhz};
  }
  return planned;
}

namespace {

PlannedDeck Plan(const BandProblem& problem, const Design& design, int rank, int band, bool coarse,
                 double termination_ohm) {
  SweptDeckAsked asked;
  asked.rank = rank;
  asked.band = band;
  asked.coarse = coarse;
  asked.termination_ohm = termination_ohm;
  asked.stem = Stem(rank, band, coarse);
  asked.title = "Sloping V over real ground: design " + std::to_string(rank) + " on band " + std::to_string(band) +
                (coarse ? " at its centre (coarse)" : "") + ", written by bandopt";
  return PlanSweptDeck(problem, design, asked);
}

}  // namespace

NecDesign NecDesignOf(const BandProblem& problem, const Design& design, double segment_frequency_mhz) {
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

std::string BandDeckFileName(int rank, int band, bool coarse) { return Stem(rank, band, coarse) + ".NEC"; }
std::string BandReportFileName(int rank, int band, bool coarse) { return Stem(rank, band, coarse) + ".OUT"; }

std::vector<PlannedDeck> PlanBandDecks(const BandProblem& problem, std::span<const Design> designs,
                                       double termination_ohm) {
  if (problem.bands.empty()) Fail(kIllegalFunctionCall, "a NEC-2 check without bands");
  // The negated test also refuses NaN, for which every comparison is false.
  if (!(termination_ohm > 0 && std::isfinite(termination_ohm))) {
    Fail(kIllegalFunctionCall, "a termination resistance that is not positive");
  }
  std::vector<PlannedDeck> plan;
  // Designs beyond the limit are left out without an error.
  for (size_t d = 0; d < designs.size() && d < kMaxCheckedDesigns; ++d) {
    for (size_t b = 0; b < problem.bands.size(); ++b) {
      // Fine comes before coarse, so counting from 0, design d on band b has its decks at 2 * (d *
      // bands + b) and the index after it.
      for (bool coarse : {false, true}) {
        plan.push_back(Plan(problem, designs[d], static_cast<int>(d) + 1, static_cast<int>(b) + 1, coarse,
                            termination_ohm));
      }
    }
  }
  return plan;
}

}  // namespace sv
