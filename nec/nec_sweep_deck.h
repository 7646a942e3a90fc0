#pragma once
// NEC-2 decks that sweep a band: the antenna of nec_deck.h (feed wire, legs,
// the wires down to the ground with the terminating loads, the run's
// Sommerfeld/Norton ground), an FR card stepping across the band with both
// edges among its frequencies, and one RP card: the elevation cut at the
// azimuth of interest from horizon to horizon in 1-degree steps. The cut
// holds every whole-degree take-off angle (the wanted ones, theta = 90 - E,
// and those the main lobe is searched over) at every frequency: nec2c
// computes the first RP card after an FR card at each frequency of the
// sweep but a second one only at the last, so one card serves both.
#include <string>
#include <string_view>
#include <vector>

#include "nec/nec_deck.h"

namespace sv {

// A band of the sweep: `count` frequencies from low_mhz to high_mhz in equal
// steps, the edges included (one frequency when low = high).
struct NecSweep {
  double low_mhz = 0;
  double high_mhz = 0;
  int count = 1;
};

// The frequencies of a band's deck: odd, so that the band centre is one.
inline constexpr int kBandSweepFrequencies = 11;

NecSweep BandSweep(double low_mhz, double high_mhz);

// The frequencies nec2c solves for the FR card of `sweep`, in its order:
// the first, then the step added again and again, as nec2c adds it (the
// card's numbers are written so that nec2c reads back the same doubles).
std::vector<double> NecSweepFrequencies(const NecSweep& sweep);

// One deck of one design and band.
struct NecBandDeck {
  // The antenna; its frequency_mhz is the one whose wavelength cuts the
  // segments (for the band's decks, its high edge).
  NecDesign design;
  NecSweep sweep;
  int segments_per_wavelength = kFineSegmentsPerWavelength;
  double termination_ohm = kTerminationOhm;
  LoadLayout layout = LoadLayout::kLegEnd;
  // The deck's first comment line: what it is and who wrote it.
  std::string title;
};

// The deck text, lines ended by CR LF. Fatal as NecStructureOf for a design
// NEC-2 cannot model, and ("illegal function call") for a sweep without a
// positive finite low edge, with high below low, or with fewer than two
// frequencies across a band of two edges (or more than one on one frequency).
std::string NecBandDeckText(const NecBandDeck& deck);

}  // namespace sv
