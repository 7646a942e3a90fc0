#pragma once
// NEC-2 card decks of one sloping V over real ground: the two legs as wires
// fed at the apex through a one-segment feed wire, each far end taken to
// ground by a vertical wire whose top segment carries the terminating
// resistance, the Sommerfeld/Norton ground of the run, and the elevation cut
// of the run's azimuth from horizon to horizon in 1-degree steps.
//
// The load sits at the top of the vertical wire, where the leg ends: with it
// on the segment that touches a Sommerfeld ground, nec2c returns a negative
// input resistance for some designs (a 45 m leg at 21.2 MHz sloping from 15
// to 3 m: -491 ohms), a solve with no meaning.
#include <string>
#include <string_view>

namespace sv {

// One antenna: one leg length of a run.
struct NecDesign {
  double frequency_mhz = 0;
  double apex_deg = 0;
  double wire_diameter_cm = 0;
  double ground_epsilon_r = 0;
  double ground_sigma = 0;  // S/m
  double azimuth_deg = 0;   // of the elevation cut
  double feed_height_m = 0;
  double term_height_m = 0;
  double leg_length_m = 0;
};

inline constexpr double kTerminationOhm = 600;
// Segments of the legs and the termination wires are at most a twentieth of
// a wavelength long.
inline constexpr int kSegmentsPerWavelength = 20;
// The elevation cut: zenith angles -90 to 90 (negative ones look towards the
// back), so row k (0-based) is Eta = k degrees from the front horizon.
inline constexpr int kCutDirections = 181;

// "SV_NEC1.NEC" .. "SV_NEC3.NEC" and their reports "SV_NEC1.OUT" ..
std::string NecDeckFileName(int length_number);
std::string NecReportFileName(int length_number);

// Wire tags of the deck.
inline constexpr int kFeedWireTag = 1;

// The deck text, lines ended by CR LF. A geometry NEC-2 cannot model is the
// fatal "illegal function call" with the reason: a feed point on or below the
// ground, a termination below it, a leg shorter than the height difference,
// or legs that cannot meet at the apex angle at that slope.
std::string NecDeckText(const NecDesign& design);

}  // namespace sv
