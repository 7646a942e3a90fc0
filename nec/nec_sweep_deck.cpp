/*
 * Builds the NEC-2 input text for one antenna over one band, and works out the frequencies that
 * text makes nec2c solve. NecBandDeckText and NecSweepFrequencies both check the sweep first and
 * take the start and step through the same helpers, so the FR card and the list describe the same
 * numbers. A change to how either value is written must reach both.
 */
#include "nec/nec_sweep_deck.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "console/fatal_error.h"

namespace sv {
namespace {

// The FR card's numbers: 15 significant digits, so that a step of 0.02 is
// written as such, not as the 0.019999999999999997 that 2.0 - 1.8 gives.
// nec2c reads them with atof, and so do the frequencies below.
std::string FrequencyCardText(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.15g", value);
  return text;
}
double AsNec2cReadsIt(double value) { return std::atof(FrequencyCardText(value).c_str()); }

// Both edges count, so 11 frequencies from 14 to 15 MHz have 10 gaps of 0.1. A single frequency
// gets step 0 instead of a division by zero.
double Step(const NecSweep& sweep) {
  return sweep.count > 1 ? (sweep.high_mhz - sweep.low_mhz) / (sweep.count - 1) : 0.0;
}

void CheckSweep(const NecSweep& sweep) {
  auto fail = [](const std::string& what) { Fail(kIllegalFunctionCall, "NEC-2 cannot sweep this band: " + what); };
  // NaN compares false with everything and would slip past the edge comparison below, so this test
  // comes first. high_mhz needs no sign test: it may not be below low_mhz, which is positive.
  if (!(std::isfinite(sweep.low_mhz) && std::isfinite(sweep.high_mhz) && sweep.low_mhz > 0)) {
    fail("its edges are not positive finite frequencies");
  }
  if (sweep.high_mhz < sweep.low_mhz) fail("its high edge is below its low edge");
  if (sweep.low_mhz == sweep.high_mhz ? sweep.count != 1 : sweep.count < 2) {
    fail(std::to_string(sweep.count) + " frequencies for a band of " +
         (sweep.low_mhz == sweep.high_mhz ? "one frequency" : "two edges"));
  }
}

}  // namespace

NecSweep BandSweep(double low_mhz, double high_mhz) {
  return NecSweep{low_mhz, high_mhz, low_mhz == high_mhz ? 1 : kBandSweepFrequencies};
}

std::vector<double> NecSweepFrequencies(const NecSweep& sweep) {
  CheckSweep(sweep);
  const double step = AsNec2cReadsIt(Step(sweep));
  std::vector<double> frequencies_mhz;
  // Kept as a running sum, not as low + k * step: the two can differ in their last bits. For the
  // same reason the last entry may miss high_mhz by a rounding error.
  double frequency_mhz = AsNec2cReadsIt(sweep.low_mhz);
  for (int k = 0; k < sweep.count; ++k) {
    frequencies_mhz.push_back(frequency_mhz);
    frequency_mhz += step;
  }
  return frequencies_mhz;
}

std::string NecBandDeckText(const NecBandDeck& band_deck) {
  CheckSweep(band_deck.sweep);
  const NecDesign& design = band_deck.design;
  const NecStructure structure =
      NecStructureOf(design, band_deck.segments_per_wavelength, band_deck.termination_ohm, band_deck.layout);
  const NecSweep& sweep = band_deck.sweep;
  std::string deck;
  deck += "CM " + band_deck.title + "\r\n";
  deck += "CM F=" + NecCardNumber(sweep.low_mhz) + " to " + NecCardNumber(sweep.high_mhz) + " MHz in " +
          std::to_string(sweep.count) + " steps  Apex=" + NecCardNumber(design.apex_deg) +
          " deg  L=" + NecCardNumber(design.leg_length_m) + " m  D=" + NecCardNumber(design.wire_diameter_cm) +
          " cm\r\n";
  deck += "CM Hf=" + NecCardNumber(design.feed_height_m) + " m  Ht=" + NecCardNumber(design.term_height_m) +
          " m  Er=" + NecCardNumber(design.ground_epsilon_r) + "  S=" + NecCardNumber(design.ground_sigma) +
          " S/m  Azimuth=" + NecCardNumber(design.azimuth_deg) + " deg\r\n";
  deck += "CM Segments of at most 1/" + std::to_string(band_deck.segments_per_wavelength) + " wavelength at " +
          NecCardNumber(design.frequency_mhz) + " MHz (" + std::to_string(structure.total_segments) +
          " segments)\r\n";
  deck += "CM One elevation cut at the azimuth: every take-off angle at every frequency\r\n";
  deck += "CE Feed wire 1 at the apex; legs 2 and 3; " + NecCardNumber(band_deck.termination_ohm) +
          (band_deck.layout == LoadLayout::kGround ? " ohm loads at the ground ends of the down-leads\r\n"
                                                   : " ohm loads to ground\r\n");
  deck += structure.cards;
  // Start and step go through FrequencyCardText, not the NecCardNumber of the comment cards,
  // because NecSweepFrequencies reads back exactly this text.
  deck += "FR 0 " + std::to_string(sweep.count) + " 0 0 " + FrequencyCardText(sweep.low_mhz) + " " +
          FrequencyCardText(Step(sweep)) + "\r\n";
  // Theta starts at -90 and grows by 1 degree at a single azimuth, so elevation 30, which is theta
  // 60, comes 150 steps after the first direction.
  deck += NecCard("RP", {0, kCutDirections, 1, 1000, -90, design.azimuth_deg, 1, 0});
  deck += "EN\r\n";
  return deck;
}

}  // namespace sv
