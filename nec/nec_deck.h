#pragma once
// NEC-2 card decks of one sloping V over real ground: the two legs as wires
// fed at the apex through a one-segment feed wire, each far end taken to
// ground by a vertical wire whose top segment carries the terminating
// resistance, the Sommerfeld/Norton ground of the run, and the elevation cut
// of the run's azimuth from horizon to horizon in 1-degree steps.
//
// The load sits at the top of the vertical wire, where the leg ends, unless
// a deck asks for it at the ground (LoadLayout). (On the segment that
// touches the ground, a nec2c with the ground-wave fault gave -491 ohms for
// a 45 m leg at 21.2 MHz sloping from 15 to 3 m; the fixed solver gives 740
// +j53 there, but the top keeps the load beside the leg it terminates.)
#include <initializer_list>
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
// Each length is solved twice, with the legs and the termination wires cut
// into segments of at most a twentieth and at most a fortieth of a
// wavelength: the finer solve is the answer, the coarser shows whether it
// has converged.
inline constexpr int kCoarseSegmentsPerWavelength = 20;
inline constexpr int kFineSegmentsPerWavelength = 40;
// The two solves agree (NEC-2 has converged) when they differ by at most
// this in the main lobe's gain (and, for bandopt's check, the wanted-angle
// gain) and by at most this in its take-off angle.
inline constexpr double kConvergedGainDb = 0.5;
inline constexpr int kConvergedTakeoffDeg = 1;
// The limits as the screens and usage texts word them: "0.5 dB or 1 deg",
// `degrees` the word for degrees.
std::string ConvergenceLimitsText(std::string_view degrees);
// A deck of more segments is refused: one solve of 1500 takes about 5 s
// here (the time grows with the cube), 3000 half a minute.
inline constexpr int kMaxTotalSegments = 1500;
// The elevation cut: zenith angles -90 to 90 (negative ones look towards the
// back), so row k (0-based) is Eta = k degrees from the front horizon.
inline constexpr int kCutDirections = 181;

// The fine decks "SV_NEC1.NEC" .. "SV_NEC3.NEC" and their reports
// "SV_NEC1.OUT" ..; the coarse decks "SV_NEC1C.NEC" .. and their reports
// "SV_NEC1C.OUT" ...
std::string NecDeckFileName(int length_number, int segments_per_wavelength = kFineSegmentsPerWavelength);
std::string NecReportFileName(int length_number, int segments_per_wavelength = kFineSegmentsPerWavelength);

// Wire tags of the deck: the feed wire, the two legs from the apex out (in
// the order of their segments), and the two wires down to the ground, each
// from the ground up to its leg's end (none when the ends are on the
// ground).
inline constexpr int kFeedWireTag = 1;
inline constexpr int kLegTags[2] = {2, 3};
inline constexpr int kDownLeadTags[2] = {4, 5};

// Where each terminating load sits on its down-lead (wires 4 and 5, which
// run up from the ground): on the top segment, where the leg ends, or on
// the lowest, at the ground. Without down-leads (terminations on the
// ground) it is the leg's last segment either way.
enum class LoadLayout { kLegEnd, kGround };
// "E" and "G", as the files and prompts name them.
char LoadLayoutLetter(LoadLayout layout);

// The cards of the antenna itself, from the first wire to the source: the
// feed wire, the legs and the wires down to the ground (GW, GE), the two
// loads of `termination_ohm` (LD), the run's ground (GN) and the source on
// the feed wire (EX), the wires cut into segments of at most
// 1/`segments_per_wavelength` of the wavelength at design.frequency_mhz.
struct NecStructure {
  std::string cards;  // lines ended by CR LF
  int total_segments = 0;
};
// The geometry NEC-2 cannot model is fatal as for NecDeckText below, and so
// is a termination resistance that is not a positive finite number.
NecStructure NecStructureOf(const NecDesign& design, int segments_per_wavelength, double termination_ohm,
                            LoadLayout layout = LoadLayout::kLegEnd);

// A number of a card in the deck's free format, without a leading blank.
std::string NecCardNumber(double value);
// One card: its name and fields, ended by CR LF.
std::string NecCard(std::string_view name, std::initializer_list<double> fields);

// The deck text with the wires cut into `segments_per_wavelength`, lines
// ended by CR LF. A geometry NEC-2 cannot model is the fatal "illegal
// function call" with the reason: a feed point on or below the ground, a
// termination below it, a leg shorter than the height difference, legs that
// cannot meet at the apex angle at that slope, or more segments than
// kMaxTotalSegments.
std::string NecDeckText(const NecDesign& design, int segments_per_wavelength);

// The length of the one-segment feed wire across the apex of the deck of
// `design` (the gap between the legs at the feed point): a hundredth of the
// wavelength at design.frequency_mhz, at least eight wire radii.
double NecFeedWireM(const NecDesign& design);

// The segments the deck of `design` cut into `segments_per_wavelength` has
// (feed wire, legs, termination wires), whether or not that is more than
// kMaxTotalSegments; a geometry NEC-2 cannot model is fatal as above.
int NecTotalSegments(const NecDesign& design, int segments_per_wavelength);

}  // namespace sv
